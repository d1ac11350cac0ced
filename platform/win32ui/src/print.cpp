// The print dialog and printer DCs over QPrinter.
#include "win32ui/print.h"

#include <QComboBox>
#include <QEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <algorithm>
#include <cstring>
#include <mutex>

#include "device_context.h"
#include "dialog_placement.h"
#include "print_job.h"
#include "win32/file.h"
#include "win32/memory.h"
#include "win32ui/application.h"
#include "win32ui/gdi_dib.h"

namespace win32 {
namespace {

std::mutex presenterMutex;
PrintDialogPresenter& presenterSlot() {
    static PrintDialogPresenter presenter;
    return presenter;
}

// The printer the system's dialog starts on: a system printer by its name,
// the "PDF" printer as printing to its file.
void startOn(QPrinter& printer, const std::string& device, const std::string& file) {
    if (device.empty()) return;
    if (ui::isVirtualPrinter(device)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        if (!file.empty()) printer.setOutputFileName(QString::fromStdString(file));
    } else {
        printer.setPrinterName(QString::fromStdString(device));
    }
}

// The dialog's entry for printing to a file follows the system's printers.
void chooseFilePrinter(QPrintDialog& dialog) {
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    if (!printers || printers->count() == 0) return;
    const QStringList system = QPrinterInfo::availablePrinterNames();
    const int last = printers->count() - 1;
    if (!system.contains(printers->itemText(last))) printers->setCurrentIndex(last);
}

class FilePrinterOnShow : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QPrintDialog*>(watched)) chooseFilePrinter(*dialog);
        return false;
    }
};

// The system's print dialog: its printers (CUPS), with printing to a PDF
// file among them as the "PDF" printer, copies, and the page range when the
// caller offers one.
PrintDialogAnswer systemPrintDialog(const PrintDialogRequest& request) {
    QPrinter printer(QPrinter::ScreenResolution);
    startOn(printer, request.printer, request.outputFile);
    printer.setCopyCount(std::max(1, request.copies));
    if (const auto size = ui::pageSizeOfCode(request.paperSize)) printer.setPageSize(*size);
    if (request.orientation != 0)
        printer.setPageOrientation(request.orientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait);
    const QPageLayout offered = printer.pageLayout();
    // The dialog's own start takes the printer off the file.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    QPrintDialog dialog(&printer, widgetOfWindow(request.owner));
    // In setup mode the dialog chooses the printer and its paper, and prints nothing.
    if (request.flags & PD_PRINTSETUP) {
        dialog.setWindowTitle(QStringLiteral("Print Setup"));
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
    }
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    const bool offersRange = !(request.flags & PD_NOPAGENUMS);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, offersRange);
    if (offersRange) {
        dialog.setMinMax(request.minPage, std::max(request.minPage, request.maxPage));
        printer.setFromTo(request.fromPage, std::max(request.fromPage, request.toPage));
        if (request.flags & PD_PAGENUMS) printer.setPrintRange(QPrinter::PageRange);
    }
    // It shows the system's default printer then (and sets its list again
    // when shown); the PDF file is the list's last entry.
    FilePrinterOnShow filePrinter;
    if (toFile) dialog.installEventFilter(&filePrinter);
    PrintDialogAnswer answer;
    ui::keepDialogSize(dialog);
    ui::placeOverOwner(dialog, request.owner);
    if (dialog.exec() != QDialog::Accepted) return answer;
    answer.ok = true;
    // Print Setup chooses a printer and its paper, not a file to print to:
    // the file printer keeps the file it had, or none (the name the dialog
    // offers of itself is no choice of the user's).
    if (printer.outputFormat() == QPrinter::PdfFormat)
        answer.outputFile = (request.flags & PD_PRINTSETUP) && toFile ? request.outputFile
                                                                     : printer.outputFileName().toStdString();
    else answer.printer = printer.printerName().toStdString();
    answer.copies = printer.copyCount();
    answer.pageRange = offersRange && printer.printRange() == QPrinter::PageRange;
    answer.fromPage = printer.fromPage();
    answer.toPage = printer.toPage();
    // What the page setup changed; the rest stays the caller's (a paper of
    // its own size among it).
    const QPageLayout layout = printer.pageLayout();
    if (!layout.pageSize().isEquivalentTo(offered.pageSize())) answer.paperSize = ui::paperCodeOf(layout.pageSize());
    if (layout.orientation() != offered.orientation())
        answer.orientation = layout.orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    return answer;
}

}  // namespace

PrintDialogPresenter setPrintDialogPresenter(PrintDialogPresenter presenter) {
    std::lock_guard lock(presenterMutex);
    return std::exchange(presenterSlot(), std::move(presenter));
}

}  // namespace win32

namespace win32::ui {

// The DC's mapping is the painter's world transform; the printable corner
// lies beneath it, in the view transform.
void placeOriginAtPrintableCorner(QPainter& painter, const QPrinter& printer) {
    const QRect printable = printableRect(printer);
    painter.setViewport(printable);
    painter.setWindow(QRect(QPoint(0, 0), printable.size()));
}

int printerDeviceCaps(const DeviceContext& context, int index) {
    const QPrinter& printer = *context.printJob->printer;
    // HORZRES and VERTRES are the printable area, where the DC's origin is.
    const QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
    const QRect printable = printableRect(printer);
    switch (index) {
    case HORZRES: return printable.width();
    case VERTRES: return printable.height();
    case PHYSICALWIDTH: return paper.width();
    case PHYSICALHEIGHT: return paper.height();
    case PHYSICALOFFSETX: return printable.left() - paper.left();
    case PHYSICALOFFSETY: return printable.top() - paper.top();
    case LOGPIXELSX:
    case LOGPIXELSY: return printer.resolution();
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    // Pictures are drawn onto the page as on the screen.
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    default: return 0;
    }
}

}  // namespace win32::ui

using namespace win32::ui;

namespace {

// What the dialog starts with: the printer of the names block, the
// caller's page limits and range, the copies of the settings.
win32::PrintDialogRequest requestOf(const PRINTDLG& dialog, const DEVMODEA* mode) {
    win32::PrintDialogRequest request;
    request.owner = dialog.hwndOwner;
    request.flags = dialog.Flags;
    const DeviceNames names = readDevNames(dialog.hDevNames);
    request.printer = names.device;
    if (isVirtualPrinter(names.device) && names.port != "FILE:") request.outputFile = names.port;
    if (request.printer.empty() && mode)
        request.printer.assign(reinterpret_cast<const char*>(mode->dmDeviceName),
                               strnlen(reinterpret_cast<const char*>(mode->dmDeviceName), CCHDEVICENAME));
    request.minPage = std::max<int>(1, dialog.nMinPage);
    request.maxPage = std::max<int>(request.minPage, dialog.nMaxPage);
    request.fromPage = std::clamp<int>(dialog.nFromPage, request.minPage, request.maxPage);
    request.toPage = std::clamp<int>(dialog.nToPage, request.fromPage, request.maxPage);
    request.copies = mode && (mode->dmFields & DM_COPIES) && mode->dmCopies > 0 ? mode->dmCopies : 1;
    if (mode) {
        request.paperSize = mode->dmPaperSize;
        request.orientation = mode->dmOrientation;
    }
    return request;
}

// The range chosen, kept inside the caller's limits; all pages clears it.
void takeRange(PRINTDLG& dialog, const win32::PrintDialogAnswer& answer) {
    dialog.Flags &= ~DWORD(PD_PAGENUMS | PD_SELECTION);
    if (!answer.pageRange || (dialog.Flags & PD_NOPAGENUMS)) return;
    const int low = std::max<int>(1, dialog.nMinPage), high = std::max<int>(low, dialog.nMaxPage);
    const int from = std::clamp(answer.fromPage, low, high);
    dialog.nFromPage = static_cast<WORD>(from);
    dialog.nToPage = static_cast<WORD>(std::clamp(answer.toPage, from, high));
    dialog.Flags |= PD_PAGENUMS;
}

PrintJob* jobOf(HDC dc, DeviceContext** context = nullptr) {
    DeviceContext* found = findDC(dc);
    if (context) *context = found;
    return found && found->printJob ? found->printJob.get() : nullptr;
}

}  // namespace

extern "C" BOOL PrintDlg(LPPRINTDLG dialog) {
    if (!dialog) return FALSE;
    win32::ensureGuiApplication();
    dialog->hDC = nullptr;
    DEVMODEA mode{};
    const bool modeGiven = readDevMode(dialog->hDevMode, mode);
    DeviceNames names;
    short copies = 1;
    win32::PrintDialogAnswer answer;
    if (dialog->Flags & PD_RETURNDEFAULT) {
        names.device = defaultPrinter();
        if (names.device.empty()) return FALSE;
        names.port = isVirtualPrinter(names.device) ? "FILE:" : "";
    } else {
        win32::PrintDialogPresenter presenter;
        {
            std::lock_guard lock(win32::presenterMutex);
            presenter = win32::presenterSlot();
        }
        const win32::PrintDialogRequest request = requestOf(*dialog, modeGiven ? &mode : nullptr);
        answer = presenter ? presenter(request) : win32::systemPrintDialog(request);
        if (!answer.ok) return FALSE;
        names.device = answer.printer.empty() ? std::string("PDF") : answer.printer;
        names.port = !answer.printer.empty() ? std::string() : answer.outputFile.empty() ? "FILE:" : answer.outputFile;
        takeRange(*dialog, answer);
        copies = static_cast<short>(std::clamp(answer.copies, 1, 9999));
    }
    names.driver = names.device;
    // The paper and orientation given stay whatever printer is chosen, as
    // the dialog's page setup does, unless the dialog chose others; the
    // default printer comes with its own.
    const bool keepMode = modeGiven && !(dialog->Flags & PD_RETURNDEFAULT);
    DEVMODEA chosen = keepMode ? mode : defaultDevMode(names.device);
    if (answer.paperSize > 0 && answer.paperSize != chosen.dmPaperSize) {
        chosen.dmPaperSize = answer.paperSize;
        chosen.dmPaperLength = chosen.dmPaperWidth = 0;
        chosen.dmFields |= DM_PAPERSIZE;
    }
    if (answer.orientation == DMORIENT_PORTRAIT || answer.orientation == DMORIENT_LANDSCAPE) {
        chosen.dmOrientation = answer.orientation;
        chosen.dmFields |= DM_ORIENTATION;
    }
    const bool settingsChosen = keepMode || answer.paperSize > 0 || answer.orientation > 0;
    std::memset(chosen.dmDeviceName, 0, CCHDEVICENAME);
    std::strncpy(reinterpret_cast<char*>(chosen.dmDeviceName), names.device.c_str(), CCHDEVICENAME - 1);
    chosen.dmSize = sizeof(DEVMODEA);
    chosen.dmDriverExtra = 0;
    chosen.dmCopies = copies;
    chosen.dmFields |= DM_COPIES;
    dialog->nCopies = 1;
    const HGLOBAL newMode = makeDevModeBlock(chosen);
    const HGLOBAL newNames = makeDevNamesBlock(names, names.device == defaultPrinter());
    if (!newMode || !newNames) {
        if (newMode) GlobalFree(newMode);
        if (newNames) GlobalFree(newNames);
        return FALSE;
    }
    if (dialog->hDevMode) GlobalFree(dialog->hDevMode);
    if (dialog->hDevNames) GlobalFree(dialog->hDevNames);
    dialog->hDevMode = newMode;
    dialog->hDevNames = newNames;
    if (dialog->Flags & PD_RETURNDC) {
        auto job = std::make_shared<PrintJob>();
        job->printer = makePrinter(names.device, names.port, settingsChosen ? &chosen : nullptr);
        job->printer->setCopyCount(copies);
        const HDC dc = createPainterDC(nullptr, dialog->hwndOwner);
        findDC(dc)->printJob = std::move(job);
        dialog->hDC = dc;
    }
    return TRUE;
}

extern "C" int StartDoc(HDC dc, const DOCINFO* document) {
    DeviceContext* context = nullptr;
    PrintJob* job = jobOf(dc, &context);
    if (!job || job->inDocument) return SP_ERROR;
    if (document && document->lpszDocName) job->printer->setDocName(QString::fromLocal8Bit(document->lpszDocName));
    if (document && document->lpszOutput) {
        job->printer->setOutputFormat(QPrinter::PdfFormat);
        job->printer->setOutputFileName(QString::fromLocal8Bit(document->lpszOutput));
    }
    // A file printer that was given no file has nowhere to print to.
    if (job->printer->outputFormat() == QPrinter::PdfFormat && job->printer->outputFileName().isEmpty()) {
        SetLastError(ERROR_INVALID_NAME);
        return SP_ERROR;
    }
    context->ownPainter = std::make_unique<QPainter>();
    if (!context->ownPainter->begin(job->printer.get())) {
        context->ownPainter.reset();
        return SP_ERROR;
    }
    context->painter = context->ownPainter.get();
    context->painter->setRenderHint(QPainter::Antialiasing, false);
    placeOriginAtPrintableCorner(*context->painter, *job->printer);
    job->inDocument = true;
    job->pages = 0;
    return 1;
}

namespace {

// The application's answer whether the job goes on.
bool jobContinues(HDC dc, const PrintJob& job) { return job.abortProc == nullptr || job.abortProc(dc, 0) != FALSE; }

}  // namespace

extern "C" int SetAbortProc(HDC dc, ABORTPROC proc) {
    PrintJob* job = jobOf(dc);
    if (!job) return SP_ERROR;
    job->abortProc = proc;
    return 1;
}

extern "C" int StartPage(HDC dc) {
    PrintJob* job = jobOf(dc);
    if (!job || !job->inDocument || !jobContinues(dc, *job)) return SP_ERROR;
    // The painter's first page is open from the start; later ones are added.
    if (job->pages > 0 && !job->printer->newPage()) return SP_ERROR;
    ++job->pages;
    return 1;
}

extern "C" int EndPage(HDC dc) {
    PrintJob* job = jobOf(dc);
    if (!job || !job->inDocument || job->pages == 0) return SP_ERROR;
    return jobContinues(dc, *job) ? 1 : SP_ERROR;
}

namespace {

int finishDocument(HDC dc, bool abort) {
    DeviceContext* context = nullptr;
    PrintJob* job = jobOf(dc, &context);
    if (!job || !job->inDocument) return SP_ERROR;
    if (abort) job->printer->abort();
    if (context->ownPainter) context->ownPainter->end();
    context->ownPainter.reset();
    context->painter = nullptr;
    job->inDocument = false;
    if (abort && job->printer->outputFormat() == QPrinter::PdfFormat) QFile::remove(job->printer->outputFileName());
    return 1;
}

}  // namespace

extern "C" int EndDoc(HDC dc) { return finishDocument(dc, false); }
extern "C" int AbortDoc(HDC dc) { return finishDocument(dc, true); }
