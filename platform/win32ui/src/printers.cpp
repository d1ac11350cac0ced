// The installed printers and their papers. Besides what Qt reports, every
// machine has the virtual printer "PDF", so a report can always be laid out
// and printed to a file. Paper codes are those that printer settings store;
// each maps to one of Qt's page sizes.
#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <span>

#include "device_context.h"
#include "print_job.h"
#include "win32/memory.h"
#include "win32ui/application.h"

namespace win32 {
namespace {

// Guards the test list. Each function here holds it only for its own look at the list and lets go
// before calling another one, because the mutex is not recursive and installed() reaches
// installedPrinters(), which locks it.
std::mutex printersMutex;
// An unset optional means the machine's real printers, while a set but empty list means a machine
// with no printer at all. Callers hold printersMutex while they use the reference.
std::optional<std::vector<std::string>>& testPrinters() {
    static std::optional<std::vector<std::string>> printers;
    return printers;
}

struct Paper {
    short code;
    const char* name;
    int width, length;  // tenths of a millimetre, portrait
    QPageSize::PageSizeId id;
};

// The order is visible to callers: papersOf keeps it, so DeviceCapabilities lists papers in it.
// Sizes are in the unit paper settings use, so A4 is 2100 by 2970 for 210 by 297 mm.
constexpr Paper kPapers[] = {
    {1, "Letter", 2159, 2794, QPageSize::Letter},
    {3, "Tabloid", 2794, 4318, QPageSize::Tabloid},
    {4, "Ledger", 4318, 2794, QPageSize::Ledger},
    {5, "Legal", 2159, 3556, QPageSize::Legal},
    {6, "Statement", 1397, 2159, QPageSize::Statement},
    {7, "Executive", 1842, 2667, QPageSize::ExecutiveStandard},
    {8, "A3", 2970, 4200, QPageSize::A3},
    {9, "A4", 2100, 2970, QPageSize::A4},
    {11, "A5", 1480, 2100, QPageSize::A5},
    {12, "B4 (JIS)", 2570, 3640, QPageSize::JisB4},
    {13, "B5 (JIS)", 1820, 2570, QPageSize::JisB5},
    {14, "Folio", 2159, 3302, QPageSize::FanFoldGermanLegal},
    {20, "Envelope #10", 1048, 2413, QPageSize::Envelope10},
    {27, "Envelope DL", 1100, 2200, QPageSize::EnvelopeDL},
    {28, "Envelope C5", 1620, 2290, QPageSize::EnvelopeC5},
    {34, "Envelope B5", 1760, 2500, QPageSize::EnvelopeB5},
    {37, "Envelope Monarch", 984, 1905, QPageSize::EnvelopeMonarch},
};
constexpr short kA4 = 9;

// The result points into the constant table and stays valid for the whole run. A code the table
// lacks, such as 0 or 2, gives null.
const Paper* paperOfCode(int code) {
    const auto found = std::find_if(std::begin(kPapers), std::end(kPapers), [&](const Paper& p) { return p.code == code; });
    return found == std::end(kPapers) ? nullptr : found;
}

// The papers a printer offers, in the table's order.
std::vector<const Paper*> papersOf(const std::string& device) {
    std::vector<const Paper*> papers;
    // A PDF file has no tray to limit it, so a virtual printer takes the whole table.
    if (ui::isVirtualPrinter(device)) {
        for (const Paper& paper : kPapers) papers.push_back(&paper);
        return papers;
    }
    // Qt's sizes are matched by id alone, so a size with no row in the table is left out and the
    // result can be shorter than Qt's own list.
    const QList<QPageSize> sizes = QPrinterInfo::printerInfo(QString::fromStdString(device)).supportedPageSizes();
    for (const Paper& paper : kPapers)
        if (std::any_of(sizes.begin(), sizes.end(), [&](const QPageSize& size) { return size.id() == paper.id; }))
            papers.push_back(&paper);
    return papers;
}

// The name must match exactly, case included. Do not call this with printersMutex held, since
// installedPrinters takes it.
bool installed(const std::string& device) {
    const std::vector<std::string> printers = ui::installedPrinters();
    return std::find(printers.begin(), printers.end(), device) != printers.end();
}

// A name at an offset of a block, cut at the block's end.
std::string nameAt(std::span<const BYTE> block, std::size_t offset) {
    // Without this test the subtraction below would wrap for an offset past the end. With a
    // 100-byte block and offset 90, at most 10 bytes are looked at, so a name without its
    // terminator still ends at the block.
    if (offset >= block.size()) return {};
    const char* start = reinterpret_cast<const char*>(block.data() + offset);
    return std::string(start, strnlen(start, block.size() - offset));
}

}  // namespace

// Passing an unset optional brings the real printers back. While a list is set, every device name
// counts as virtual, so printing goes to PDF.
void setInstalledPrintersForTesting(std::optional<std::vector<std::string>> printers) {
    std::lock_guard lock(printersMutex);
    testPrinters() = std::move(printers);
}

}  // namespace win32

namespace win32::ui {

std::vector<std::string> installedPrinters() {
    {
        std::lock_guard lock(printersMutex);
        // The list is copied while the lock is still held, so a later change to it does not reach
        // the caller's copy.
        if (testPrinters()) return *testPrinters();
    }
    // Qt's printer queries need the application object, so it has to exist before the names are
    // asked for.
    win32::ensureGuiApplication();
    std::vector<std::string> printers{"PDF"};
    // A system printer that is itself called "PDF" is skipped. The name then appears once and
    // means the virtual printer, as isVirtualPrinter takes it.
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        if (name != QLatin1String("PDF")) printers.push_back(name.toStdString());
    return printers;
}

std::string defaultPrinter() {
    {
        std::lock_guard lock(printersMutex);
        if (testPrinters()) return testPrinters()->empty() ? std::string() : testPrinters()->front();
    }
    const QString system = QPrinterInfo::defaultPrinterName();
    // With no system default the virtual printer steps in, so an empty answer comes only from an
    // empty test list.
    return system.isEmpty() ? std::string("PDF") : system.toStdString();
}

bool isVirtualPrinter(const std::string& device) {
    {
        std::lock_guard lock(printersMutex);
        // The device name is not looked at here, not even to see whether it is in the list.
        if (testPrinters()) return true;
    }
    return device == "PDF";
}

DEVMODEA defaultDevMode(const std::string& device) {
    DEVMODEA mode{};
    // The structure starts zeroed and at most CCHDEVICENAME - 1 characters are copied, so the name
    // stays terminated and a longer one is cut.
    std::strncpy(reinterpret_cast<char*>(mode.dmDeviceName), device.c_str(), CCHDEVICENAME - 1);
    mode.dmSpecVersion = 0x0401;
    mode.dmSize = sizeof(DEVMODEA);
    // Only orientation and paper are marked as set. The copy count below is a neutral value that
    // takeSettings passes over without its DM_COPIES bit.
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
    mode.dmOrientation = DMORIENT_PORTRAIT;
    mode.dmPaperSize = kA4;
    mode.dmScale = 100;
    mode.dmCopies = 1;
    if (!isVirtualPrinter(device)) {
        const QPageSize size = QPrinterInfo::printerInfo(QString::fromStdString(device)).defaultPageSize();
        const auto known = std::find_if(std::begin(kPapers), std::end(kPapers),
                                        [&](const Paper& p) { return p.id == size.id(); });
        // When the printer's own default page has no code in the table, A4 from above remains.
        if (known != std::end(kPapers)) mode.dmPaperSize = known->code;
    }
    return mode;
}

namespace {

// The copies, resolution, paper and orientation of the settings.
void takeSettings(QPrinter& printer, const DEVMODEA& mode) {
    // Copies and resolution count only when their field bit is set. A negative print quality is
    // one of the named quality levels and not dots per inch, so the printer then keeps its own
    // resolution.
    if ((mode.dmFields & DM_COPIES) && mode.dmCopies > 1) printer.setCopyCount(mode.dmCopies);
    if ((mode.dmFields & DM_PRINTQUALITY) && mode.dmPrintQuality > 0) printer.setResolution(mode.dmPrintQuality);
    // Paper code 0 with both sides given means a custom sheet in tenths of a millimetre: 1000 by
    // 1500 becomes 100 by 150 mm. ExactMatch keeps Qt from swapping it for a standard size that is
    // merely close. A code missing from the table leaves the printer's page size alone.
    if (mode.dmPaperSize == 0 && mode.dmPaperWidth > 0 && mode.dmPaperLength > 0) {
        printer.setPageSize(QPageSize(QSizeF(mode.dmPaperWidth / 10.0, mode.dmPaperLength / 10.0),
                                      QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    } else if (const win32::Paper* paper = win32::paperOfCode(mode.dmPaperSize)) {
        printer.setPageSize(QPageSize(paper->id));
    }
    // Any value other than landscape, 0 included, gives portrait.
    printer.setPageOrientation(mode.dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
}

// The printer's least margins on the page as it is turned. The toolkit
// gives them for the upright paper whatever the orientation (and refuses
// smaller ones); turned to landscape, the paper's bottom edge is the page's
// left one (a quarter turn anticlockwise, as the print system turns it).
QMarginsF leastMarginsOnPage(const QPageLayout& layout) {
    const QMarginsF upright = layout.minimumMargins();
    if (layout.orientation() != QPageLayout::Landscape) return upright;
    // QMarginsF takes left, top, right, bottom. Upright margins of 1, 2, 3, 4 in that order become
    // 4, 1, 2, 3 on the turned page.
    return {upright.bottom(), upright.left(), upright.top(), upright.right()};
}

}  // namespace

QRect printableRect(const QPrinter& printer) {
    // This is a copy, so the changes below do not touch the printer's own layout.
    QPageLayout layout = printer.pageLayout();
    const QMarginsF margins = leastMarginsOnPage(layout);
    // Outside full page mode setMargins refuses margins below the upright minimums, which the
    // turned ones can be on some sides. The mode therefore has to change first.
    layout.setMode(QPageLayout::FullPageMode);
    layout.setMargins(margins);
    // The full rectangle starts at 0,0, so the result's corner is the left and top margin. A page
    // of 800 by 600 pixels with margins 10, 20, 30, 40 gives 760 by 540 at 10,20.
    return layout.fullRectPixels(printer.resolution()).marginsRemoved(layout.marginsPixels(printer.resolution()));
}

namespace {

// The painter covers the whole paper; the printer DC puts its origin at the
// printable area's corner itself (placeOriginAtPrintableCorner), since the
// toolkit's own margins cannot follow a turned page.
void drawOnTheWholePaper(QPrinter& printer) { printer.setFullPage(true); }

}  // namespace

std::optional<QPageSize> pageSizeOfCode(int code) {
    if (const win32::Paper* paper = win32::paperOfCode(code)) return QPageSize(paper->id);
    return std::nullopt;
}

// The answer 0 is also the code that sends takeSettings to the width and length fields, so
// settings that store it need those two filled in.
short paperCodeOf(const QPageSize& size) {
    const auto known = std::find_if(std::begin(win32::kPapers), std::end(win32::kPapers),
                                    [&](const win32::Paper& p) { return p.id == size.id(); });
    return known != std::end(win32::kPapers) ? known->code : 0;
}

// The device is not checked against the installed printers here; CreateDC does that before
// calling. Without settings the printer keeps its own paper and orientation.
std::unique_ptr<QPrinter> makePrinter(const std::string& device, const std::string& port, const DEVMODEA* mode) {
    auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    if (isVirtualPrinter(device)) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        // "FILE:" is the port EnumPrinters reports for each printer. It is a placeholder and not a
        // file name, so no output name is set for it.
        if (!port.empty() && port != "FILE:") printer->setOutputFileName(QString::fromStdString(port));
    } else {
        printer->setPrinterName(QString::fromStdString(device));
    }
    // The settings come after the output format or printer name, because the papers and
    // resolutions on offer depend on the device chosen.
    if (mode) takeSettings(*printer, *mode);
    drawOnTheWholePaper(*printer);
    return printer;
}

bool readDevMode(HGLOBAL block, DEVMODEA& mode) {
    // A larger block passes, since drivers append private data, but only the public part is
    // copied. On failure the caller's structure is left as it was.
    if (!block || GlobalSize(block) < sizeof(DEVMODEA)) return false;
    const void* bytes = GlobalLock(block);
    if (!bytes) return false;
    std::memcpy(&mode, bytes, sizeof mode);
    GlobalUnlock(block);
    return true;
}

DeviceNames readDevNames(HGLOBAL block) {
    const std::size_t size = block ? GlobalSize(block) : 0;
    if (size < sizeof(DEVNAMES)) return {};
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    if (!bytes) return {};
    DEVNAMES names;
    std::memcpy(&names, bytes, sizeof names);
    const std::span<const BYTE> all(bytes, size);
    // Offsets count bytes from the start of the block. Each is checked separately, so one bad
    // offset empties only its own name. The names are copied out before the unlock, after which
    // the bytes may move.
    DeviceNames result{win32::nameAt(all, names.wDriverOffset), win32::nameAt(all, names.wDeviceOffset),
                       win32::nameAt(all, names.wOutputOffset)};
    GlobalUnlock(block);
    return result;
}

HGLOBAL makeDevModeBlock(const DEVMODEA& mode) {
    return win32::globalCopy(std::span(reinterpret_cast<const BYTE*>(&mode), sizeof mode));
}

HGLOBAL makeDevNamesBlock(const DeviceNames& names, bool isDefault) {
    // Room for the header comes first and is filled in last, once the offsets are known. With an
    // 8-byte header, "winspool", "PDF" and "FILE:" land at 8, 17 and 21, and the block is 27 bytes
    // long.
    std::vector<BYTE> bytes(sizeof(DEVNAMES));
    auto append = [&](const std::string& text) {
        // The clamp keeps a large offset from wrapping to a small, plausible one. Such a block is
        // then refused by the size test before the copy.
        const auto offset = static_cast<WORD>(std::min<std::size_t>(bytes.size(), 0xFFFF));
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
        return offset;
    };
    DEVNAMES header{};
    header.wDriverOffset = append(names.driver);
    header.wDeviceOffset = append(names.device);
    header.wOutputOffset = append(names.port);
    header.wDefault = isDefault ? DN_DEFAULTPRN : 0;
    std::memcpy(bytes.data(), &header, sizeof header);
    if (bytes.size() > 0xFFFF) return 0;
    return win32::globalCopy(bytes);
}

}  // namespace win32::ui

// The buffer holds the array of records followed by the strings they point to. A caller can ask
// first with size 0, read the byte count from needed, and call again with that much room.
extern "C" BOOL EnumPrinters(DWORD, LPSTR, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
    if ((level != 4 && level != 5) || !needed || !returned) return FALSE;
    const std::vector<std::string> printers = win32::ui::installedPrinters();
    const std::size_t record = level == 4 ? sizeof(PRINTER_INFO_4A) : sizeof(PRINTER_INFO_5A);
    const std::string port = "FILE:";
    std::size_t total = record * printers.size();
    // This sum must match what place writes below, terminators included. For one printer "PDF" it
    // is a record plus 4 bytes at level 4, and a record plus 10 at level 5, where each record gets
    // its own copy of the port.
    for (const std::string& name : printers) total += name.size() + 1 + (level == 5 ? port.size() + 1 : 0);
    *needed = static_cast<DWORD>(total);
    *returned = 0;
    // With no printers the total is 0, so even a null buffer succeeds and reports none.
    if (size < total || (!buffer && total)) return FALSE;
    char* text = reinterpret_cast<char*>(buffer) + record * printers.size();
    // Returns where the string was put and moves on past its terminator. The pointers lead into
    // the caller's buffer and last only as long as it does.
    auto place = [&](const std::string& value) {
        char* at = text;
        std::memcpy(at, value.c_str(), value.size() + 1);
        text += value.size() + 1;
        return at;
    };
    for (std::size_t i = 0; i < printers.size(); ++i) {
        if (level == 4) {
            auto* info = reinterpret_cast<PRINTER_INFO_4A*>(buffer) + i;
            *info = PRINTER_INFO_4A{place(printers[i]), nullptr, PRINTER_ATTRIBUTE_LOCAL};
        } else {
            auto* info = reinterpret_cast<PRINTER_INFO_5A*>(buffer) + i;
            *info = PRINTER_INFO_5A{place(printers[i]), nullptr, PRINTER_ATTRIBUTE_LOCAL, 15000, 45000};
            info->pPortName = place(port);
        }
    }
    *returned = static_cast<DWORD>(printers.size());
    return TRUE;
}

// The result is the number of papers, or -1 for an unknown printer or capability. With no output
// buffer only the count is returned. No buffer size is passed, so the caller must allow a WORD, a
// POINT or 64 bytes for each paper.
extern "C" int DeviceCapabilities(LPCSTR device, LPCSTR, WORD capability, LPSTR output, const DEVMODEA*) {
    if (!device || !win32::installed(device)) return -1;
    // All three capabilities walk this same list, so entry i of the codes, sizes and names is the
    // same paper.
    const std::vector<const win32::Paper*> papers = win32::papersOf(device);
    if (capability != DC_PAPERS && capability != DC_PAPERSIZE && capability != DC_PAPERNAMES) return -1;
    if (output) {
        for (std::size_t i = 0; i < papers.size(); ++i) {
            const win32::Paper& paper = *papers[i];
            switch (capability) {
            case DC_PAPERS: {
                const WORD code = static_cast<WORD>(paper.code);
                // Copied bytewise because a char buffer need not be aligned for WORD; the sizes
                // below are handled alike.
                std::memcpy(output + i * sizeof(WORD), &code, sizeof code);
                break;
            }
            case DC_PAPERSIZE: {
                const POINT size{paper.width, paper.length};
                std::memcpy(output + i * sizeof(POINT), &size, sizeof size);
                break;
            }
            default: {
                // Names sit in fixed 64-byte slots, so the third starts at byte 128. Copying at
                // most 63 characters into a zeroed slot keeps each one terminated.
                char* name = output + i * 64;
                std::memset(name, 0, 64);
                std::strncpy(name, paper.name, 63);
                break;
            }
            }
        }
    }
    return static_cast<int>(papers.size());
}

extern "C" HDC CreateDC(LPCSTR, LPCSTR device, LPCSTR port, const DEVMODEA* mode) {
    if (!device || !win32::installed(device)) return nullptr;
    // The application object must exist before the QPrinter is built.
    win32::ensureGuiApplication();
    auto job = std::make_shared<win32::ui::PrintJob>();
    job->printer = win32::ui::makePrinter(device, port ? port : "", mode);
    const HDC dc = win32::ui::createPainterDC(nullptr, nullptr);
    // The DC keeps the job, and with it the printer. No document is open yet: inDocument is false
    // and the page count is 0.
    win32::ui::findDC(dc)->printJob = std::move(job);
    return dc;
}
