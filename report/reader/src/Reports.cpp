// The panel printer's report folder and the pass-through settings as the
// report prints them. The folder's lists come from the project file: every
// walk stops at the list's count and at a null or dangling next pointer, so
// a damaged or circular chain ends.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>

#include "LibraryResources.h"
#include "ProjectRecordOffsets.h"
#include "_sReportFolder.h"
#include "rpproject/resource.h"
#include "rpproject/CProject.h"

using rpproject::BlockView;
using rpproject::resourceText;
using namespace projectrecord;

namespace {

// The offsets the report reads, where the image codec lays the records out.
static_assert(offsetof(_sReportFolder, pageLength) == 22 && offsetof(_sReportFolder, pageWidth) == 24);
static_assert(offsetof(_sReportFolder, parity) == 26 && offsetof(_sReportFolder, dataBits) == 28 &&
              offsetof(_sReportFolder, stopBits) == 30 && offsetof(_sReportFolder, baudRateIndex) == 34);
static_assert(offsetof(_sReportFolder, lineEnd) == 36 && offsetof(_sReportFolder, pageEnd) == 38);
static_assert(offsetof(_sReportFolder, ratioNumerator) == 214 && offsetof(_sReportFolder, ratioDenominator) == 216);
static_assert(offsetof(_sReportFolder, printerName) == 224 && offsetof(_sReportFolder, triggerCount) == 232 &&
              offsetof(_sReportFolder, firstTrigger) == 236 && offsetof(_sReportFolder, firstReport) == 244);
static_assert(offsetof(_sReportFolder, printerName) % 4 == 0 && offsetof(_sReportFolder, firstTrigger) % 4 == 0 &&
              offsetof(_sReportFolder, firstReport) % 4 == 0);
static_assert(offsetof(_sTriggerRecord, mode) == 2 && offsetof(_sTriggerRecord, hour) == 4 &&
              offsetof(_sTriggerRecord, minute) == 6);
static_assert(offsetof(_sReport, flags) == 8 && offsetof(_sReport, lineOptions) == 10 &&
              offsetof(_sReport, attributeTranslations) == 12 && offsetof(_sReport, reportValues) == 14 &&
              offsetof(_sReport, margins) == 20);
static_assert(offsetof(_sPrintRecord, blankLinesBefore) == 4 && offsetof(_sPrintRecord, firstRow) == 8 &&
              offsetof(_sPrintRecord, rowCount) == 10);
static_assert(offsetof(_sHFrecord, type) == 4);

constexpr std::size_t kFieldAttributes = offsetof(_sReport, reportValues);  // numeric, message, ASCII fields
constexpr std::size_t kSeparator = 18;                                     // low byte of the third report value
constexpr std::size_t kHeader = offsetof(_sReport, header), kFooter = offsetof(_sReport, footer);
constexpr std::size_t kRecordFont = offsetof(_sPrintRecord, recordValue);
constexpr BYTE kRecordPageBreak = 0x01;
// Texts in the folder are zero-ended; a missing end stops here.
constexpr std::size_t kTextLimit = 4096;

// The pass-through settings in the root record.
constexpr std::size_t kRptOption = 865, kRptBaud = 866, kRptParity = 868, kRptDataBits = 869, kRptStopBits = 870,
                      kRptModem = 871, kRptDelay = 872;

const char* const kEscapeNames[REPORT_ESCAPE_SEQUENCES] = {
    "Initial setting", "Bold set",        "Bold clear",          "Italic set",      "Italic clear",
    "Underline set",   "Underline clear", "Condensed set",       "Condensed clear", "Enlarged set",
    "Enlarged clear",  "Start graphics mode", "Set graphics LF", "Select font 1",   "Select font 2",
    "Select font 3",   "Select font 4",   "Select font 5",       "Select font 6",   "Select font 7",
    "Select font 8"};

// Follows `next` from `first` up to `steps` times within `count` elements.
BlockView walk(VADDR first, std::size_t nextOffset, std::size_t recordSize, int steps, unsigned count) {
    if (steps < 0 || static_cast<unsigned>(steps) >= count) return {};
    BlockView element = BlockView::at(first);
    for (int i = 0; i < steps && !element.empty(); ++i) element = element.follow(nextOffset);
    return element.holds(0, recordSize) ? element : BlockView();
}

CString numberText(const char* format, int value) {
    CString text;
    text.Format(format, value);
    return text;
}

}  // namespace

// ---- walkers

BlockView CProject::reportFolder() const {
    if (!loaded_) return {};
    const BlockView folder = image_.follow(kReportSettings);
    return folder.holds(0, sizeof(_sReportFolder)) ? folder : BlockView();
}

BlockView CProject::REPReport(int report) const {
    const BlockView folder = reportFolder();
    return walk(folder.dword(offsetof(_sReportFolder, firstReport)), offsetof(_sReport, next), sizeof(_sReport),
                report, folder.word(offsetof(_sReportFolder, reportCount)));
}

BlockView CProject::REPTrigger(int trigger) const {
    return walk(reportFolder().dword(offsetof(_sReportFolder, firstTrigger)), offsetof(_sTriggerRecord, next),
                sizeof(_sTriggerRecord), trigger, static_cast<unsigned>(REPGetNumOfTriggers()));
}

BlockView CProject::REPRecord(int report, int record) const {
    const BlockView owner = REPReport(report);
    return walk(owner.dword(offsetof(_sReport, firstRecord)), offsetof(_sPrintRecord, next), sizeof(_sPrintRecord),
                record, owner.word(offsetof(_sReport, printRecordCount)));
}

BlockView CProject::REPHFRecord(int report, int which, int item) const {
    const BlockView owner = REPReport(report);
    const std::size_t list = which == 1 ? kHeader : kFooter;
    return walk(owner.dword(list + offsetof(_sHFList, first)), offsetof(_sHFrecord, next), sizeof(_sHFrecord), item,
                owner.word(list + offsetof(_sHFList, itemCount)));
}

// ---- folder and printer

bool CProject::REPIsReportFolder() const {
    if (!loaded_) return false;
    for (std::size_t mark : kReportMarks)
        if (image_.dword(mark) != 0) return true;
    return false;
}

int CProject::REPGetNumOfReports() const { return reportFolder().word(offsetof(_sReportFolder, reportCount)); }

CString CProject::REPGetPrinterName() const {
    if (!loaded_) return "";
    const std::string name = reportFolder().follow(offsetof(_sReportFolder, printerName)).text(0, kTextLimit);
    return name.empty() ? resourceText(IDS_REP_GENERIC_PRINTER) : CString(name.c_str());
}

CString CProject::REPGraphicCapabilities() const {
    if (!loaded_) return "";
    return resourceText(reportFolder().word(offsetof(_sReportFolder, graphicCapabilities)) ? IDS_REP_YES : IDS_REP_NO);
}

CString CProject::REPPaperDimensions() const {
    if (!loaded_) return "";
    const BlockView folder = reportFolder();
    CString text;
    text.Format(resourceText(IDS_REP_PAPER), folder.word(offsetof(_sReportFolder, pageWidth)),
                folder.word(offsetof(_sReportFolder, pageLength)));
    return text;
}

CString CProject::REPCommunicationPort() const {
    if (!loaded_) return "";
    const BlockView folder = reportFolder();
    return SerialPortText(folder.word(offsetof(_sReportFolder, baudRateIndex)),
                          folder.word(offsetof(_sReportFolder, dataBits)), folder.word(offsetof(_sReportFolder, parity)),
                          folder.word(offsetof(_sReportFolder, stopBits)));
}

CString CProject::REPLineTermination() const {
    if (!loaded_) return "";
    return resourceText(reportFolder().word(offsetof(_sReportFolder, pageEnd)) ? IDS_REP_FORM_FEED_CHAR
                                                                                : IDS_REP_LINE_FEEDS);
}

CString CProject::REPAutoLF() const {
    if (!loaded_) return "";
    return reportFolder().word(offsetof(_sReportFolder, lineEnd)) ? "CR/LF" : "CR";
}

CString CProject::REPGraphicsToTextRatio() const {
    if (!loaded_) return "";
    const BlockView folder = reportFolder();
    CString text;
    text.Format("%d / %d", folder.word(offsetof(_sReportFolder, ratioNumerator)),
                folder.word(offsetof(_sReportFolder, ratioDenominator)));
    return text;
}

CString CProject::REPEscapeSequenceName(int index) const {
    if (!loaded_ || index < 0 || index >= REPORT_ESCAPE_SEQUENCES) return "";
    return CString(kEscapeNames[index]) + ":";
}

CString CProject::EscapeSequenceText(const BYTE* bytes, std::size_t length, int mode) {
    if (length == 0) return "n.a.";
    if (mode < 0 || mode > 2) return "";
    CString text;
    for (std::size_t i = 0; i < length; ++i) {
        const BYTE b = bytes[i];
        CString item;
        if (mode == 0) item.Format("0x%02X", b);
        else if (mode == 1) item.Format("%02d", b);
        else if (b == 27) item = "[Esc]";
        else if (b < 32 || b > 127) item.Format("[0x%02X]", b);
        else if (b == '&') item = "&&";  // a label would take a single one as a mnemonic
        else {
            const char single[2] = {static_cast<char>(b), '\0'};
            item = single;
        }
        if (mode != 2 && i > 0) text += ", ";
        text += item;
    }
    return text;
}

CString CProject::REPEscapeSequence(int index, int mode) const {
    if (!loaded_ || index < 0 || index >= REPORT_ESCAPE_SEQUENCES) return "";
    const BlockView folder = reportFolder();
    const std::size_t entry = offsetof(_sReportFolder, escapes) + static_cast<std::size_t>(index) * sizeof(_sEscapeSequence);
    const WORD length = folder.word(entry + offsetof(_sEscapeSequence, length));
    const BlockView bytes = folder.follow(entry + offsetof(_sEscapeSequence, bytes));
    // A length past the bytes' block shows the bytes that are there.
    return EscapeSequenceText(bytes.data(), std::min<std::size_t>(length, bytes.size()), mode);
}

// ---- triggers

int CProject::REPGetNumOfTriggers() const {
    if (!loaded_ || image_.dword(kReportMarks[2]) == 0) return 0;
    return reportFolder().word(offsetof(_sReportFolder, triggerCount));
}

CString CProject::REPGetTriggerType(int trigger) const {
    const BlockView record = REPTrigger(trigger);
    if (record.empty()) return "";
    return resourceText(record.word(offsetof(_sTriggerRecord, mode)) == 0 ? IDS_REP_CYCLIC : IDS_REP_DAILY);
}

CString CProject::REPGetTriggerTime(int trigger) const {
    const BlockView record = REPTrigger(trigger);
    if (record.empty()) return "";
    CString text;
    text.Format("%02d:%02d.00", record.word(offsetof(_sTriggerRecord, hour)),
                record.word(offsetof(_sTriggerRecord, minute)));
    return text;
}

int CProject::REPGetAttachedReport(int trigger) const {
    return REPTrigger(trigger).word(offsetof(_sTriggerRecord, report));
}

CString CProject::REPGetAttachedReportName(int trigger) {
    if (REPTrigger(trigger).empty()) return "";
    return REPGetReportName(REPGetAttachedReport(trigger));
}

CStringArray* CProject::REPGetAttachedReportNameExt(int trigger) {
    if (REPTrigger(trigger).empty()) return nullptr;
    return REPGetReportNameExt(REPGetAttachedReport(trigger));
}

// ---- reports

CString CProject::REPGetReportName(int report) {
    const std::string name = REPReport(report).follow(offsetof(_sReport, name)).text(0, kTextLimit);
    return name.empty() ? CString() : GetLangString(name.c_str(), currentLanguage_);
}

CStringArray* CProject::REPGetReportNameExt(int report) {
    if (!loaded_) return nullptr;
    const std::string name = REPReport(report).follow(offsetof(_sReport, name)).text(0, kTextLimit);
    auto* names = new CStringArray;
    const int selected = EnumSelectedLanguages();
    for (int n = 0; n < selected; ++n) names->Add(GetLangString(name.c_str(), GetNextSelectedLanguage()));
    return names;
}

CString CProject::REPGetFormFeed(int report) const {
    const BlockView record = REPReport(report);
    if (record.empty()) return "";
    switch (record.word(offsetof(_sReport, flags)) & REPORT_FORM_FEED_MASK) {
        case 1: return resourceText(IDS_REP_FF_EACH_PAGE);
        case 2: return resourceText(IDS_REP_FF_REPORT);
        default: return resourceText(IDS_REP_FF_NONE);
    }
}

CString CProject::REPGetSpecialFormats(int report) const {
    const BlockView record = REPReport(report);
    if (record.empty()) return "";
    switch (record.word(offsetof(_sReport, flags)) & REPORT_SPECIAL_FORMAT) {
        case 8: return resourceText(IDS_REP_CONDENSED);
        case 16: return resourceText(IDS_REP_ENLARGED);
        default: return resourceText(IDS_REP_NO_FORMATS);
    }
}

CString CProject::REPGetNonPrintableTrans(int report) const {
    const BlockView record = REPReport(report);
    if (record.empty()) return "";
    switch (record.word(offsetof(_sReport, flags)) & REPORT_NON_PRINTABLE) {
        case 32: return resourceText(IDS_REP_TO_BLANKS);
        case 64: return resourceText(IDS_REP_TO_ASTERISKS);
        default: return resourceText(IDS_REP_NO_TRANSFORM);
    }
}

CString CProject::REPGetMargins(int report) const {
    const BlockView record = REPReport(report);
    if (record.empty()) return "";
    const std::size_t m = offsetof(_sReport, margins);
    CString text;
    text.Format(resourceText(IDS_REP_MARGINS), record.word(m), record.word(m + 6), record.word(m + 2),
                record.word(m + 4));
    return text;
}

CString CProject::REPGetSeparator(int report) const {
    const BlockView record = REPReport(report);
    if (record.empty()) return "";
    const BYTE separator = record.byte(kSeparator);
    CString text;
    text.Format("ASCII = '%c', Hex = %02x, Dec = %03d", separator, separator, separator);
    return text;
}

CString CProject::REPGetWrapping(int report) const {
    const BlockView record = REPReport(report);
    if (record.empty()) return "";
    return resourceText((record.word(offsetof(_sReport, lineOptions)) & 1) ? IDS_REP_WRAP : IDS_REP_TRUNCATE);
}

CString CProject::REPGetPacking(int report) const {
    const BlockView record = REPReport(report);
    if (record.empty()) return "";
    const int packing = (record.word(offsetof(_sReport, lineOptions)) >> 1) & 0x07;
    return packing == 0 ? resourceText(IDS_REP_NO_PACKING) : numberText(resourceText(IDS_REP_PACKING), packing);
}

CString CProject::REPGetAttrTrans(int report, int kind) const {
    const BlockView record = REPReport(report);
    if (record.empty() || kind < 0 || kind > 5) return "";
    const WORD word = record.word(kind < 3 ? offsetof(_sReport, attributeTranslations) : kFieldAttributes);
    static const UINT kTexts[4] = {IDS_REP_ATTR_SKIP, IDS_REP_ATTR_BOLD, IDS_REP_ATTR_ITALIC, IDS_REP_ATTR_UNDERLINE};
    return resourceText(kTexts[(word >> (2 * (kind % 3))) & 0x03]);
}

CString CProject::REPGetHeight(int report, int which) const {
    const BlockView record = REPReport(report);
    if (record.empty()) return "";
    return numberText(resourceText(IDS_REP_HEIGHT),
                      record.word((which == 1 ? kHeader : kFooter) + offsetof(_sHFList, height)));
}

// ---- header and footer items

int CProject::REPEnumHeaderItems(int report, int which) {
    REPFreeHFItemsList();
    const BlockView owner = REPReport(report);
    const std::size_t list = which == 1 ? kHeader : kFooter;
    const int count = owner.word(list + offsetof(_sHFList, itemCount));
    for (int i = 0; i < count; ++i) {
        const BlockView item = REPHFRecord(report, which, i);
        if (item.empty()) break;
        auto desc = std::make_unique<CRepHFItem>();
        const int first = item.word(offsetof(_sHFrecord, row)), second = item.word(offsetof(_sHFrecord, column));
        desc->side = resourceText(IDS_REP_SIDE);
        desc->firstPosition = numberText("%d", first);
        desc->secondPosition = numberText("%d", second);
        desc->position.Format("%d, %d", first, second);
        struct Kind {
            UINT type, argument;
            BYTE present;
        };
        static const Kind kKinds[] = {
            {IDS_REP_ITEM_PRINTED_PAGE, 0, 0},       {IDS_REP_ITEM_DATE, IDS_REP_ARG_AMERICAN, 1},
            {IDS_REP_ITEM_DATE, IDS_REP_ARG_EUROPEAN, 1}, {IDS_REP_ITEM_TIME, IDS_REP_ARG_12H, 1},
            {IDS_REP_ITEM_TIME, IDS_REP_ARG_24H, 1},  {IDS_REP_ITEM_LABEL, 0, 1},
            {IDS_REP_ITEM_REPORT_NAME, 0, 0},         {IDS_REP_ITEM_LOGO, 0, 1},
            {IDS_REP_ITEM_PANEL_PAGE, IDS_REP_ARG_FIRST_PAGE, 1}, {IDS_REP_ITEM_PANEL_PAGE, IDS_REP_ARG_LAST_PAGE, 1},
            {IDS_REP_ITEM_PANEL_PAGE, IDS_REP_ARG_ALL_PAGES, 1}};
        const WORD type = item.word(offsetof(_sHFrecord, type));
        if (type < std::size(kKinds)) {
            const Kind& kind = kKinds[type];
            desc->type = resourceText(kind.type);
            if (kind.argument) desc->argument = resourceText(kind.argument);
            desc->argumentPresent = kind.present;
        }
        if (type == REPORT_ITEM_LABEL) {
            const std::string label = item.follow(offsetof(_sHFrecord, text)).text(0, kTextLimit);
            desc->argument = GetLangString(label.c_str(), currentLanguage_);
            desc->languageTexts = new CStringArray;
            const int selected = EnumSelectedLanguages();
            for (int n = 0; n < selected; ++n)
                desc->languageTexts->Add(GetLangString(label.c_str(), GetNextSelectedLanguage()));
        }
        hfItems_.push_back(std::move(desc));
    }
    return static_cast<int>(hfItems_.size());
}

CRepHFItem* CProject::REPGetNextHFItem() {
    return hfCursor_ < hfItems_.size() ? hfItems_[hfCursor_++].get() : nullptr;
}

void CProject::REPFreeHFItemsList() {
    hfItems_.clear();
    hfCursor_ = 0;
}

// ---- records

int CProject::REPEnumReportRecords(int report) {
    REPFreeReportRecordsList();
    REPFreeHFItemsList();
    const int count = REPReport(report).word(offsetof(_sReport, printRecordCount));
    for (int i = 0; i < count; ++i) {
        const BlockView record = REPRecord(report, i);
        if (record.empty()) break;
        auto desc = std::make_unique<CRepRecord>();
        const WORD page = record.word(offsetof(_sPrintRecord, panelPage));
        const BYTE flags = record.byte(offsetof(_sPrintRecord, flags));
        desc->panelPage.Format("Page %d: '%s'", page + 1, GetPageName(page).GetString());
        desc->pageBreak = resourceText((flags & kRecordPageBreak) ? IDS_REP_YES : IDS_REP_NO);
        desc->printMode = resourceText((flags & PRINT_RECORD_GRAPHICS) ? IDS_REP_GRAPHICS : IDS_REP_TEXT);
        desc->pageNumber = page;
        desc->fontNumber = record.word(kRecordFont);
        desc->spacingBefore = record.word(offsetof(_sPrintRecord, blankLinesBefore));
        desc->startLine = record.word(offsetof(_sPrintRecord, firstRow));
        desc->endLine = desc->startLine + record.word(offsetof(_sPrintRecord, rowCount)) - 1;
        desc->spacingAfter = record.word(offsetof(_sPrintRecord, blankLinesAfter));
        reportRecords_.push_back(std::move(desc));
    }
    return static_cast<int>(reportRecords_.size());
}

CRepRecord* CProject::REPGetNextReportRecord() {
    return recordCursor_ < reportRecords_.size() ? reportRecords_[recordCursor_++].get() : nullptr;
}

void CProject::REPFreeReportRecordsList() {
    reportRecords_.clear();
    recordCursor_ = 0;
}

// ---- pass-through

CString CProject::RPTCommunicationPort() const {
    if (!loaded_) return "";
    const WORD baud = image_.word(kRptBaud);
    if (baud == 0) return resourceText(IDS_RPT_NOT_SPECIFIED);
    CString text;
    text.Format(resourceText(IDS_RPT_PORT), baud, image_.byte(kRptDataBits), image_.byte(kRptStopBits),
                ParityText(image_.byte(kRptParity)).GetString());
    return text;
}

CString CProject::RPTOptions() const {
    if (!loaded_) return "";
    return resourceText(image_.byte(kRptOption) == 1 ? IDS_RPT_REMOTE : IDS_RPT_HARDWARE);
}

CString CProject::RPTModemConnection() const {
    if (!loaded_) return "";
    return resourceText(image_.byte(kRptModem) ? IDS_REP_YES : IDS_REP_NO);
}

CString CProject::RPTMirNETDelay() const { return loaded_ ? numberText("%d", image_.word(kRptDelay)) : CString(); }

CString CProject::rptString(std::size_t offset) {
    if (!loaded_) return "";
    const CString text = GetMLStringFromProject(image_.word(offset), 0);
    return text.IsEmpty() ? resourceText(IDS_RPT_NOT_SPECIFIED) : text;
}

CString CProject::RPTDialString() { return rptString(kModemStrings); }
CString CProject::RPTEscapeString() { return rptString(kModemStrings + 2); }
CString CProject::RPTHangoffString() { return rptString(kModemStrings + 4); }
CString CProject::RPTStartResponseString() { return rptString(kModemStrings + 6); }
CString CProject::RPTStartRequestString() { return rptString(kModemStrings + 8); }
CString CProject::RPTStopResponseString() { return rptString(kModemStrings + 10); }
CString CProject::RPTStopRequestString() { return rptString(kModemStrings + 12); }
CString CProject::RPTConfigurationModeResponse() { return rptString(kModemStrings + 14); }
CString CProject::RPTConfigurationModeRequest() { return rptString(kModemStrings + 16); }
