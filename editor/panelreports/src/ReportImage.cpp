#include "panelreports/ReportImage.h"

#include <algorithm>
#include <cstring>

#include "CLightMLStringBasic.h"
#include "ReportLists.h"
#include "win32/memory.h"

using namespace reportimage;

namespace {

constexpr std::size_t kPrinterSetUp = 822;

std::function<void()>& OutOfMemoryHandler() {
    static std::function<void()> handler;
    return handler;
}

void ReportOutOfMemory() {
    if (OutOfMemoryHandler()) OutOfMemoryHandler()();
}

// The report the image operations work on.
struct CurrentReport {
    bool valid = false;
    int index = -1;
    VADDR report = 0;
};
CurrentReport g_current;

sREPORT* ReportAt(VADDR address) { return At<sREPORT>(address); }

std::vector<VADDR> Reports(const sREPORTIMAGE& image) { return Walk<sREPORT>(image.firstReport, image.reportCount); }
std::vector<VADDR> Triggers(const sREPORTIMAGE& image) { return Walk<sTRIGGER>(image.firstTrigger, image.triggerCount); }
std::vector<VADDR> Records(const sREPORT& report) {
    return Walk<sPRINTRECORD>(report.firstRecord, report.printRecordCount);
}

void FreeFields(const sHFLIST& list) {
    for (VADDR field : Walk<sHFRECORD>(list.first)) {
        win32::heapFree(At<sHFRECORD>(field)->text);
        win32::heapFree(field);
    }
}

// A report with its name, fields and print records.
void FreeReportNode(VADDR address) {
    const sREPORT* report = ReportAt(address);
    win32::heapFree(report->name);
    FreeFields(report->header);
    FreeFields(report->footer);
    for (VADDR record : Walk<sPRINTRECORD>(report->firstRecord)) win32::heapFree(record);
    win32::heapFree(address);
}

void RemoveRecord(sREPORT& report, VADDR record) {
    const Ends ends = Unlink<sPRINTRECORD>({report.firstRecord, report.lastRecord}, record);
    report.firstRecord = ends.first;
    report.lastRecord = ends.last;
    if (report.printRecordCount > 0) --report.printRecordCount;
    win32::heapFree(record);
}

void AppendRecordNode(sREPORT& report, VADDR record) {
    const Ends ends = Append<sPRINTRECORD>({report.firstRecord, report.lastRecord}, record);
    report.firstRecord = ends.first;
    report.lastRecord = ends.last;
    ++report.printRecordCount;
}

void RemoveTriggerNode(sREPORTIMAGE& image, VADDR trigger) {
    const Ends ends = Unlink<sTRIGGER>({image.firstTrigger, image.lastTrigger}, trigger);
    image.firstTrigger = ends.first;
    image.lastTrigger = ends.last;
    if (image.triggerCount > 0) --image.triggerCount;
    win32::heapFree(trigger);
}

// The name as the report stores it: in a project with several languages a
// multi-language text holding it in the current language.
std::string StoredName(const std::string& name, const ReportPageContext& context) {
    if (context.languages <= 1) return name;
    CLightMLStringBasic text(context.languages);
    text.PutLanguage(context.currentLanguage, CString(name.c_str()));
    return static_cast<const char*>(text.GetNormalized());
}

// The first print record of a new report: the page being edited, centred in
// the free paper height.
sPRINTRECORD FirstRecord(const sREPORTIMAGE& image, const sREPORT& report, const ReportPageContext& context) {
    sPRINTRECORD record{};
    const int free = image.paperHeight - context.panelRows - report.header.height - report.footer.height -
                     report.settings.topMargin - report.settings.bottomMargin;
    record.page = static_cast<WORD>(context.page);
    record.flags = PRINT_PAGE_BREAK;
    record.startRow = 1;
    record.rows = static_cast<WORD>(context.panelRows);
    record.spacingBefore = static_cast<WORD>(free / 2);
    record.spacingAfter = static_cast<WORD>(free - free / 2);
    return record;
}

bool Fail(FILE* stream, const char* message) {
    if (stream != nullptr) std::fprintf(stream, "%s\n", message);
    return false;
}

// Counts the records a list really holds, following links to their end.
std::size_t ChainLength(VADDR first) { return Walk<sREPORT>(first).size(); }

bool CheckSection(const sHFLIST& section, FILE* stream, const char* zeroHeight, const char* outside,
                  const char* badType) {
    const auto fields = Walk<sHFRECORD>(section.first, section.fieldCount);
    if (section.height == 0 && !fields.empty()) return Fail(stream, zeroHeight);
    for (VADDR address : fields) {
        const sHFRECORD* field = At<sHFRECORD>(address);
        if (field->row > section.height) return Fail(stream, outside);
        if (field->type > REPORT_ITEM_ALL_PANEL_PAGES) return Fail(stream, badType);
    }
    return true;
}

bool CheckReport(const sPROJECT& project, const sREPORTIMAGE& image, const sREPORT& report, FILE* stream) {
    if (!CheckSection(report.header, stream, "   Header height is 0 but it has records!",
                      "   Header record not inside limits!", "   Header record type not inside limits!"))
        return false;
    if (!CheckSection(report.footer, stream, "   Footer height is 0 but 1t has records!",
                      "   Footer record not inside limits!", "   Footer record type not inside limits!"))
        return false;
    for (VADDR address : Records(report)) {
        const sPRINTRECORD* record = At<sPRINTRECORD>(address);
        if (record->page >= project.pageCount)
            return Fail(stream, "   Print record points to Mirak page that doesn't exist!");
        const int needed = record->rows + record->spacingAfter + record->spacingBefore + report.footer.height +
                           report.header.height;
        if (image.paperHeight < needed) return Fail(stream, "   Print record height too big for paper!");
    }
    return true;
}

}  // namespace

void SetReportOutOfMemoryHandler(std::function<void()> handler) { OutOfMemoryHandler() = std::move(handler); }

sREPORTIMAGE* GetReportImage(const sPROJECT& project) { return At<sREPORTIMAGE>(project.reportDefinitions); }

void SetReportImage(sPROJECT& project, VADDR image) { project.reportDefinitions = image; }

VADDR NewReportImage() {
    const VADDR block = win32::heapCalloc(sizeof(sREPORTIMAGE));
    sREPORTIMAGE* image = At<sREPORTIMAGE>(block);
    if (image == nullptr) return 0;
    image->paperHeight = 60;
    image->paperWidth = 80;
    image->dataBits = 1;
    image->baudRateIndex = 6;
    sPRINTERDEF& printer = image->printer;
    printer.autoLineFeed = 1;
    printer.formFeedEject = 1;
    printer.formFeedDelay = 100;
    printer.ratioText = 1;
    printer.ratioGraphic = 1;
    printer.printerFlags = 12;
    for (sESCSEQ& sequence : printer.escapes) {
        sequence.bytes = win32::heapCalloc(1);
        if (sequence.bytes == 0) {
            FreeReportImageBlock(block);
            return 0;
        }
    }
    return block;
}

int CreateReportImage(sPROJECT& project) {
    const VADDR image = NewReportImage();
    if (image == 0) {
        ReportOutOfMemory();
        return 0;
    }
    SetReportImage(project, image);
    const DWORD one = 1;
    std::memcpy(reinterpret_cast<BYTE*>(&project) + kPrinterSetUp, &one, sizeof one);
    return 1;
}

void FreeReportImageBlock(VADDR address) {
    sREPORTIMAGE* image = At<sREPORTIMAGE>(address);
    if (image == nullptr) {
        win32::heapFree(address);
        return;
    }
    for (const sESCSEQ& sequence : image->printer.escapes) win32::heapFree(sequence.bytes);
    win32::heapFree(image->printer.name);
    for (VADDR trigger : Walk<sTRIGGER>(image->firstTrigger)) win32::heapFree(trigger);
    for (VADDR report : Walk<sREPORT>(image->firstReport)) FreeReportNode(report);
    g_current = {};
    win32::heapFree(address);
}

void FreeReportImage(sPROJECT& project) { FreeReportImageBlock(project.reportDefinitions); }

int GetReportCount(const sPROJECT& project) {
    const sREPORTIMAGE* image = GetReportImage(project);
    return image != nullptr ? image->reportCount : 0;
}

int GetPaperHeight(const sPROJECT& project) {
    const sREPORTIMAGE* image = GetReportImage(project);
    return image != nullptr ? image->paperHeight : 0;
}

int GetPaperWidth(const sPROJECT& project) {
    const sREPORTIMAGE* image = GetReportImage(project);
    return image != nullptr ? image->paperWidth : 0;
}

int AddReport(sPROJECT& project, const sREPORTSETTINGS& settings, const sHFLIST& header, const sHFLIST& footer,
              const std::string& name, const ReportPageContext& context) {
    sREPORTIMAGE* image = GetReportImage(project);
    if (image == nullptr) return 0;
    const VADDR address = win32::heapCalloc(sizeof(sREPORT));
    const VADDR nameText = address ? CopyText(StoredName(name, context)) : 0;
    if (nameText == 0) {
        win32::heapFree(address);
        ReportOutOfMemory();
        return 0;
    }
    sREPORT* report = ReportAt(address);
    report->name = nameText;
    report->reserved6 = 0xFFFF;
    report->settings = settings;
    report->header = header;
    report->footer = footer;
    const Ends ends = Append<sREPORT>({image->firstReport, image->lastReport}, address);
    image->firstReport = ends.first;
    image->lastReport = ends.last;
    g_current = {true, image->reportCount, address};
    ++image->reportCount;
    if (const VADDR record = CopyNode(FirstRecord(*image, *report, context))) AppendRecordNode(*report, record);
    else ReportOutOfMemory();
    return 1;
}

int DeleteReport(sPROJECT& project, int index) {
    sREPORTIMAGE* image = GetReportImage(project);
    if (image == nullptr || index < 0) return 0;
    const auto reports = Reports(*image);
    if (static_cast<std::size_t>(index) >= reports.size()) return 0;
    const Ends ends = Unlink<sREPORT>({image->firstReport, image->lastReport}, reports[index]);
    image->firstReport = ends.first;
    image->lastReport = ends.last;
    FreeReportNode(reports[index]);
    DeleteTriggersOfReport(project, index);
    g_current.report = 0;
    --image->reportCount;
    return 1;
}

void SetCurrentReport(sPROJECT& project, int index) {
    const sREPORTIMAGE* image = GetReportImage(project);
    const auto reports = image != nullptr ? Reports(*image) : std::vector<VADDR>();
    if (index >= 0 && static_cast<std::size_t>(index) < reports.size()) g_current = {true, index, reports[index]};
    else g_current = {};
}

int AppendPrintRecord(sPROJECT&, const sPRINTRECORD& source) {
    sREPORT* report = g_current.valid ? ReportAt(g_current.report) : nullptr;
    if (report == nullptr) return 0;
    const VADDR record = CopyNode(source);
    if (record == 0) {
        ReportOutOfMemory();
        return 0;
    }
    AppendRecordNode(*report, record);
    return 1;
}

int DeletePrintRecord(sPROJECT&, int index) {
    sREPORT* report = g_current.valid ? ReportAt(g_current.report) : nullptr;
    if (report == nullptr || index < 0) return 0;
    const auto records = Records(*report);
    if (static_cast<std::size_t>(index) >= records.size()) return 0;
    RemoveRecord(*report, records[index]);
    return 1;
}

int AppendTrigger(sPROJECT& project, const sTRIGGER& source) {
    sREPORTIMAGE* image = GetReportImage(project);
    if (image == nullptr) return 0;
    const VADDR trigger = CopyNode(source);
    if (trigger == 0) {
        ReportOutOfMemory();
        return 0;
    }
    const Ends ends = Append<sTRIGGER>({image->firstTrigger, image->lastTrigger}, trigger);
    image->firstTrigger = ends.first;
    image->lastTrigger = ends.last;
    ++image->triggerCount;
    return 1;
}

int DeleteTrigger(sPROJECT& project, int index) {
    sREPORTIMAGE* image = GetReportImage(project);
    if (image == nullptr || index < 0) return 0;
    const auto triggers = Triggers(*image);
    if (static_cast<std::size_t>(index) >= triggers.size()) return 0;
    RemoveTriggerNode(*image, triggers[index]);
    return 1;
}

int RemoveTrigger(sPROJECT& project, const sTRIGGER* trigger) {
    sREPORTIMAGE* image = GetReportImage(project);
    if (image == nullptr || trigger == nullptr) return 0;
    for (VADDR address : Triggers(*image))
        if (At<sTRIGGER>(address) == trigger) {
            RemoveTriggerNode(*image, address);
            return 1;
        }
    return 0;
}

void DeleteTriggersOfReport(sPROJECT& project, int report) {
    sREPORTIMAGE* image = GetReportImage(project);
    if (image == nullptr) return;
    for (VADDR address : Triggers(*image)) {
        sTRIGGER* trigger = At<sTRIGGER>(address);
        if (trigger->report == report) RemoveTriggerNode(*image, address);
        else if (trigger->report > report) --trigger->report;
    }
}

void OnPageInserted(sPROJECT& project, int page) {
    const sREPORTIMAGE* image = GetReportImage(project);
    if (image == nullptr) return;
    for (VADDR report : Reports(*image))
        for (VADDR address : Records(*ReportAt(report))) {
            sPRINTRECORD* record = At<sPRINTRECORD>(address);
            if (record->page >= page) ++record->page;
        }
}

void OnPageDeleted(sPROJECT& project, int page) {
    const sREPORTIMAGE* image = GetReportImage(project);
    if (image == nullptr) return;
    const CurrentReport saved = g_current;
    for (VADDR address : Reports(*image)) {
        sREPORT& report = *ReportAt(address);
        for (VADDR recordAddress : Records(report)) {
            sPRINTRECORD* record = At<sPRINTRECORD>(recordAddress);
            if (record->page == page) RemoveRecord(report, recordAddress);
            else if (record->page > page) --record->page;
        }
    }
    g_current = saved;
}

void OnPageMoved(sPROJECT& project, int from, int to) {
    const sREPORTIMAGE* image = GetReportImage(project);
    if (image == nullptr || from == to) return;
    for (VADDR report : Reports(*image))
        for (VADDR address : Records(*ReportAt(report))) {
            sPRINTRECORD* record = At<sPRINTRECORD>(address);
            const int page = record->page;
            if (page == from) record->page = static_cast<WORD>(to);
            else if (from < to && page > from && page <= to) --record->page;
            else if (to < from && page >= to && page < from) ++record->page;
        }
}

void ClipPrintRecordsToRows(sPROJECT& project, int rows) {
    const sREPORTIMAGE* image = GetReportImage(project);
    if (image == nullptr) return;
    for (VADDR report : Reports(*image))
        for (VADDR address : Records(*ReportAt(report))) {
            sPRINTRECORD* record = At<sPRINTRECORD>(address);
            if (record->startRow + record->rows - 1 > rows) {
                record->startRow = 1;
                record->rows = static_cast<WORD>(rows);
            }
        }
}

int CheckReportImage(const sPROJECT& project, FILE* stream) {
    const sREPORTIMAGE* image = GetReportImage(project);
    if (image == nullptr) return 1;
    if (image->paperWidth > 500) return Fail(stream, "   Paper width not in limits!");
    if (image->paperHeight > 1000) return Fail(stream, "   Paper Height not in limits!");
    for (VADDR report : Reports(*image))
        if (!CheckReport(project, *image, *ReportAt(report), stream)) return 0;
    if (ChainLength(image->firstReport) != image->reportCount)
        return Fail(stream, "   Nr of reports in report file not correct!");
    for (VADDR address : Triggers(*image)) {
        const sTRIGGER* trigger = At<sTRIGGER>(address);
        if (trigger->report >= image->reportCount) return Fail(stream, "   Trigger points to non existing report!");
        if (trigger->type > 8) return Fail(stream, "   Trigger type does not exist!");
    }
    return 1;
}

void CopyLanguageText(const char* source, char* destination, std::size_t size, int language, int languages) {
    if (destination == nullptr || size == 0) return;
    std::string text = source != nullptr ? source : "";
    if (languages > 1)
        text = static_cast<const char*>(CLightMLStringBasic(CString(text.c_str()), languages).GetLanguage(language));
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
}
