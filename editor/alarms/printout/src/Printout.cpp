// The line model of the printout, its fonts, the page-break routine with the
// footer, and the print request that the controller plug-ins receive.
#include "Printout.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <vector>

#include "afxui/ResourceChain.h"
#include "printout/resource.h"
#include "sPROJECT.h"
#include "win32/heaptext.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/print_abort.h"

namespace printout {
namespace {

const int kModuleAnchor = 0;
CDynLinkLibrary extensionModule(&kModuleAnchor);

Printout* running = nullptr;

// The page-break routine as the plug-ins call it.
// It prints on the new sheet straight after.
int PageBreakProc(HDC, int*) {
    if (running == nullptr || running->pageBreak() != 0) return 1;
    return running->openSheet() ? 0 : 1;
}
using PageBreakPointer = int (*)(HDC, int*);

constexpr std::size_t kTextBuffer = 40, kOutputBuffer = 256;

// One font the printer offers, with its type and metrics.
struct OfferedFont {
    LOGFONT font;
    TEXTMETRIC metrics;
    DWORD type;
};
struct FontSearch {
    HDC dc;
    std::vector<std::string> faces;
    std::vector<OfferedFont> fonts;
};
int collectFace(const LOGFONT* font, const TEXTMETRIC*, DWORD, LPARAM data) {
    reinterpret_cast<FontSearch*>(data)->faces.emplace_back(font->lfFaceName);
    return 1;
}
int collectFont(const LOGFONT* font, const TEXTMETRIC* metrics, DWORD type, LPARAM data) {
    reinterpret_cast<FontSearch*>(data)->fonts.push_back({*font, *metrics, type});
    return 1;
}

// The first fixed-pitch font with a count of characters across strictly
// between the bounds, device fonts first.
const OfferedFont* findFont(const std::vector<OfferedFont>& fonts, int pageWidth, int low, int high) {
    for (const bool device : {true, false}) {
        for (const OfferedFont& offered : fonts) {
            if (((offered.type & DEVICE_FONTTYPE) != 0) != device) continue;
            if ((offered.metrics.tmPitchAndFamily & 0x01) != 0 || offered.metrics.tmAveCharWidth <= 0) continue;
            const int across = pageWidth / offered.metrics.tmAveCharWidth;
            if (across > low && across < high) return &offered;
        }
    }
    return nullptr;
}

std::string loadText(HINSTANCE module, UINT id) {
    char buffer[1024] = {};
    if (module == nullptr || LoadString(module, id, buffer, sizeof buffer) <= 0) return {};
    return buffer;
}

}  // namespace

HINSTANCE OwnInstance() { return win32::moduleOfAddress(&kModuleAnchor); }
std::string OwnText(UINT id) { return loadText(OwnInstance(), id); }

std::string AboutText(UINT id) {
    // The about-box library stays loaded once the printout needed it.
    static const HMODULE about = LoadLibrary("PavAbout.dll");
    return loadText(about, id);
}

std::string TabsAsBlanks(std::string text) {
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}

Printout* RunningPrintout() { return running; }
void SetRunningPrintout(Printout* printout) { running = printout; }

RequestBlocks::RequestBlocks() {
    const VADDR request = add(sizeof(PlcPrintRequest));
    const VADDR callback = add(sizeof(PageBreakPointer));
    const VADDR dc = add(sizeof(HDC));
    const VADDR counter = add(sizeof(int));
    const VADDR height = add(sizeof(int));
    std::vector<VADDR> texts;
    for (int i = 0; i < 6; ++i) texts.push_back(add(kTextBuffer));
    const VADDR output = add(kOutputBuffer);
    const VADDR field = add(sizeof(tagFIELDREC));
    const VADDR setup = add(sizeof(uPLCSETUP));
    const VADDR number = add(sizeof(int));
    valid_ = std::none_of(blocks_.begin(), blocks_.end(), [](VADDR block) { return block == 0; });
    if (!valid_) return;
    request_ = win32::resolveAs<PlcPrintRequest>(request);
    lineCounter_ = win32::resolveAs<int>(counter);
    lineHeight_ = win32::resolveAs<int>(height);
    const PageBreakPointer proc = PageBreakProc;
    std::memcpy(win32::resolve(callback).data(), &proc, sizeof proc);
    PlcPrintRequest& r = *request_;
    r.size = sizeof(PlcPrintRequest);
    r.newLine = callback;
    r.deviceContext = dc;
    r.lineCounter = counter;
    r.lineHeight = height;
    r.field = field;
    r.typeText = texts[0];
    r.formatName = texts[1];
    r.minimumText = texts[2];
    r.maximumText = texts[3];
    r.reserved48 = texts[4];
    r.attributeText = texts[5];
    r.output = output;
    r.nodeSetup = setup;
    r.runningNumber = number;
}

RequestBlocks::~RequestBlocks() {
    for (const VADDR block : blocks_)
        if (block != 0) win32::heapFree(block);
}

VADDR RequestBlocks::add(std::size_t size) {
    blocks_.push_back(win32::heapCalloc(size));
    return blocks_.back();
}

char* RequestBlocks::text(VADDR block) {
    const std::span<BYTE> bytes = win32::resolve(block);
    return bytes.empty() ? nullptr : reinterpret_cast<char*>(bytes.data());
}

void RequestBlocks::setText(VADDR block, const std::string& text) {
    const std::span<BYTE> bytes = win32::resolve(block);
    if (bytes.empty()) return;
    const std::size_t length = std::min(text.size(), bytes.size() - 1);
    std::memset(bytes.data(), 0, bytes.size());
    std::memcpy(bytes.data(), text.data(), length);
}

std::string RequestBlocks::readText(VADDR block) { return win32::textAt(block); }

void RequestBlocks::setField(const tagFIELDREC& field) {
    std::memcpy(win32::resolve(request_->field, sizeof field).data(), &field, sizeof field);
}
void RequestBlocks::setNodeSetup(const uPLCSETUP& setup) {
    std::memcpy(win32::resolve(request_->nodeSetup, sizeof setup).data(), &setup, sizeof setup);
}
void RequestBlocks::setRunningNumber(int number) { *win32::resolveAs<int>(request_->runningNumber) = number; }

Printout::Printout(HDC dc, PrintoutHost& host, int sections, const PrintMode& mode)
    : dc_(dc), host_(host), sections_(sections), mode_(mode) {
    lastPage_ = host.Project() != nullptr ? host.Project()->pageCount : 0;
}

bool Printout::chooseFonts() {
    FontSearch search{dc_, {}, {}};
    try {
        EnumFontFamilies(dc_, nullptr, collectFace, reinterpret_cast<LPARAM>(&search));
        for (const std::string& face : search.faces)
            EnumFontFamilies(dc_, face.c_str(), collectFont, reinterpret_cast<LPARAM>(&search));
    } catch (const std::bad_alloc&) {
        return false;  // the enumeration could not be stored
    }
    const int width = GetDeviceCaps(dc_, HORZRES);
    if (const OfferedFont* found = findFont(search.fonts, width, 125, 200)) wide_ = CreateFontIndirect(&found->font);
    if (const OfferedFont* found = findFont(search.fonts, width, 77, 83)) normal_ = CreateFontIndirect(&found->font);
    selectNormalFont();
    applyLineModel();
    return true;
}

void Printout::applyLineModel() {
    TEXTMETRIC metrics{};
    GetTextMetrics(dc_, &metrics);
    blocks_.lineHeight() = std::max<LONG>(1, metrics.tmHeight + metrics.tmExternalLeading);
    linesPerSheet_ = std::max(1, GetDeviceCaps(dc_, VERTRES) / blocks_.lineHeight() - 7);
}

void Printout::selectNormalFont() {
    HFONT font = normal_ != nullptr ? normal_ : wide_;
    if (font == nullptr) return;
    const HGDIOBJ previous = SelectObject(dc_, reinterpret_cast<HGDIOBJ>(font));
    if (original_ == nullptr) original_ = previous;
    current_ = reinterpret_cast<HGDIOBJ>(font);
}

void Printout::selectWideFont() {
    if (wide_ == nullptr) return;
    const HGDIOBJ previous = SelectObject(dc_, reinterpret_cast<HGDIOBJ>(wide_));
    if (original_ == nullptr) original_ = previous;
    current_ = reinterpret_cast<HGDIOBJ>(wide_);
}

int Printout::charactersAcross() const {
    TEXTMETRIC metrics{};
    if (!GetTextMetrics(dc_, &metrics) || metrics.tmAveCharWidth <= 0) return 0;
    return GetDeviceCaps(dc_, HORZRES) / metrics.tmAveCharWidth;
}

void Printout::releaseFonts() {
    if (original_ != nullptr) SelectObject(dc_, original_);
    if (normal_ != nullptr) DeleteObject(reinterpret_cast<HGDIOBJ>(normal_));
    if (wide_ != nullptr) DeleteObject(reinterpret_cast<HGDIOBJ>(wide_));
    normal_ = wide_ = nullptr;
    original_ = current_ = nullptr;
}

bool Printout::prepareRequest(HINSTANCE instance) {
    if (!blocks_.valid()) return false;
    PlcPrintRequest& request = blocks_.request();
    request.project = host_.ProjectAddress();
    request.reserved16 = 0;
    (void)instance;  // the plug-ins find the editor's resources through the chain
    const HDC dc = dc_;
    std::memcpy(win32::resolve(request.deviceContext).data(), &dc, sizeof dc);
    blocks_.lineCounter() = 1;
    sheet_ = 1;
    return true;
}

void Printout::setColours() {
    SetTextColor(dc_, RGB(0, 0, 0));
    SetBkColor(dc_, RGB(255, 255, 255));
    SetBkMode(dc_, OPAQUE);
}

std::string Printout::description() {
    const sPROJECT* project = host_.Project();
    if (project != nullptr) {
        if (const std::optional<std::string> text = host_.ProjectText(project->targetSetup.appDescriptionText)) return *text;
    }
    return FormattedOwn(IDS_DEFAULT_DESCRIPTION, host_.ApplicationTitle().c_str());
}

// The name of the first section asked for, in the footer's order.
std::string sectionName(int sections) {
    struct Name {
        int bit;
        UINT text;
    };
    static const Name kOrder[] = {{kSectionAll, IDS_SECTION_ALL},         {kSectionSummary, IDS_SECTION_SUMMARY},
                                  {kSectionPages, IDS_SECTION_PAGES},     {kSectionAlarms, IDS_SECTION_ALARMS},
                                  {kSectionPasswords, IDS_SECTION_PASSWORDS}, {kSectionVariables, IDS_SECTION_VARIABLES},
                                  {kSectionMacros, IDS_SECTION_MACROS}};
    for (const Name& name : kOrder)
        if (sections & name.bit) return OwnText(name.text);
    return {};
}

void Printout::footer() {
    // The footer is wider than the normal font's line; it is printed in the
    // wide font so that the section name and the sheet number stay on the
    // sheet.
    const HGDIOBJ before = current_;
    if (wide_ != nullptr) selectWideFont();
    else selectNormalFont();
    const std::string file = std::filesystem::path(host_.ProjectFileName()).filename().string();
    const std::string text = Formatted("%-50s %-25s %19s %-20s %-3d", description().c_str(), file.c_str(),
                                       OwnText(IDS_PRINT_WORD).c_str(), sectionName(sections_).c_str(), sheet_);
    TextOut(dc_, 0, (linesPerSheet_ + 4) * lineHeight(), text.c_str(), static_cast<int>(text.size()));
    ++sheet_;
    current_ = before;
}

int Printout::pageBreak() {
    if (counter() <= linesPerSheet_) return 0;
    // A block taller than a sheet still fills one.
    if (!openSheet()) return 1;
    footer();
    counter() = 1;
    if (EndPage(dc_) < 0) return 1;
    sheetOpen_ = false;
    if (abort_) return 1;
    // A field list that runs over the sheet end starts the new sheet with
    // its header, once a row of it is printed there.
    headerDue_ = inFieldList_;
    return 0;
}

bool Printout::openSheet() {
    if (sheetOpen_) return true;
    if (StartPage(dc_) < 0) return false;
    sheetOpen_ = true;
    setColours();
    if (current_ != nullptr) SelectObject(dc_, current_);
    const bool header = headerDue_ && inFieldList_ && !reprintingHeader_;
    headerDue_ = false;
    if (header) {
        reprintingHeader_ = true;
        const bool stop = printFieldHeader();
        reprintingHeader_ = false;
        if (stop) return false;
    }
    return !abort_;
}

bool Printout::line(const std::string& text) {
    if (!openSheet()) return true;
    TextOut(dc_, 0, counter() * lineHeight(), text.c_str(), static_cast<int>(text.size()));
    return step();
}

bool Printout::step() {
    ++counter();
    return pageBreak() != 0;
}

bool Printout::keepTogether(int k, int takeBack) {
    counter() += k;
    if (pageBreak() != 0) return true;
    if (counter() != 1) counter() -= takeBack < 0 ? k : takeBack;
    return false;
}

DWORD Printout::callDriver(PlcPrintProc print, WORD section) {
    if (print == nullptr) return 0;
    // The plug-in may print on the sheet.
    if (!openSheet()) return 0;
    blocks_.request().section = section;
    return print(&blocks_.request());
}

void Printout::finish() {
    // The last sheet gets its footer and ends; no empty sheet follows it.
    if (!sheetOpen_) return;
    footer();
    counter() = 1;
    EndPage(dc_);
}

}  // namespace printout
