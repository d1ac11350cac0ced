#include "shell/document/SpecialPageTable.h"

#include <algorithm>
#include <set>

#include "model/text/LanguagePageTables.h"
#include "model/pages/PageData.h"
#include "model/pages/PageLayers.h"
#include "model/pages/SpecialPages.h"
#include "kernel/objects/PanelWindow.h"
#include "shell/project/TouchFolder.h"
#include "win32/memory.h"

namespace {

constexpr int kFirstCommand = 32812;
constexpr int kDataEntryCode = 1;
constexpr int kSystemCode = 3;
constexpr int kEventCode = 9;
constexpr int kPlainSystemRows = 7;
constexpr int kOtherReservedRows = 2;
constexpr int kNoCodeKey = 0xFFFF;

int systemRows = kPlainSystemRows;

sOVLTABLE* Table(const sPROJECT& project) {
    if (!project.overlayTablePresent) return nullptr;
    return win32::resolveAs<sOVLTABLE>(project.overlayTable);
}

long long MultiplyDivide(long long value, long long numerator, long long denominator) {
    return (value * numerator + denominator / 2) / denominator;
}

bool Fits(int zoom, int clientWidth, int clientHeight, int pageWidth, int pageHeight) {
    return MultiplyDivide(pageWidth, zoom, 100) <= clientWidth && MultiplyDivide(pageHeight, zoom, 100) <= clientHeight;
}

}  // namespace

int SpecialPageIndexFromCommand(int command) {
    return command >= kFirstCommand && command < kFirstCommand + kSpecialPageCount ? command - kFirstCommand : -1;
}

int SpecialPageIndexFromCode(int code) { return code >= 1 && code <= kSpecialPageCount ? code - 1 : -1; }
int SpecialPageCodeFromCommand(int command) { return model::SpecialPageCodeFromCommand(command); }
int CommandFromSpecialPageCode(int code) { return model::CommandFromSpecialPageCode(code); }

BOOL CreateSpecialPageTable(sPROJECT& project) {
    if (project.overlayTablePresent) return TRUE;
    if (!model::AllocSpecialTables(&project)) return FALSE;
    const VADDR table = win32::heapCalloc(sizeof(sOVLTABLE));
    if (!table) {
        model::FreeSpecialTables(&project);
        return FALSE;
    }
    project.overlayTable = table;
    project.overlayTablePresent = 1;
    return TRUE;
}

BOOL FreeSpecialPage(sPROJECT& project, sOVLREC* record, int index, BOOL flag) {
    (void)flag;
    sOVLTABLE* table = Table(project);
    if (!record || !table || index < 0 || index >= kSpecialPageCount) return FALSE;
    RemoveTouchFolderEntry(project, record->typeCode, kNoCodeKey, FALSE, 0);
    std::set<VADDR> planes{record->colourLayer};
    if (model::LanguageCount(project) >= 2)
        model::FreeSpecialBuffers(&project, index);
    else
        planes.insert({record->charLayer, record->attributeLayer});
    for (VADDR plane : planes) model::FreeLayer(plane);
    win32::heapFree(table->records[index]);
    table->records[index] = 0;
    if (table->count) --table->count;
    return TRUE;
}

BOOL FreeSpecialPageTable(sPROJECT& project, BOOL flag) {
    sOVLTABLE* table = Table(project);
    if (!table) return TRUE;
    for (int index = 0; index < kSpecialPageCount; ++index)
        FreeSpecialPage(project, win32::resolveAs<sOVLREC>(table->records[index]), index, flag);
    model::FreeSpecialTables(&project);
    win32::heapFree(project.overlayTable);
    project.overlayTable = 0;
    project.overlayTablePresent = 0;
    return TRUE;
}

sOVLREC* GetSpecialPage(const sPROJECT& project, int code) {
    const int index = SpecialPageIndexFromCode(code);
    const sOVLTABLE* table = Table(project);
    return index < 0 || !table ? nullptr : win32::resolveAs<sOVLREC>(table->records[index]);
}

sOVLREC* CreateSpecialPage(sPROJECT& project, int code) {
    if (SpecialPageIndexFromCode(code) < 0 || !CreateSpecialPageTable(project)) return nullptr;
    sOVLREC* record = model::CreateSpecialPage(project, code);
    if (!record) return nullptr;
    // The record's rows follow the reserved rows known here.
    const DWORD first = static_cast<DWORD>(ReservedRowsOfCode(code, &project));
    record->firstRow = first;
    if (code != kDataEntryCode) record->entryColumn = 0;
    for (int language = 0; model::LanguageCount(project) >= 2 && language < model::LanguageCount(project); ++language)
        if (sLANGTEXTENTRY* entry = model::GetSpecialTextEntry(project, code - 1, language))
            entry->firstRow = static_cast<WORD>(first);
    return record;
}

int SystemPageReservedRows() { return systemRows; }
void SetSystemPageReservedRows(int rows) { systemRows = rows; }

int EventPageReservedRows(const sPROJECT* project) { return project && (project->alarmFlags & 0x01) ? 2 : 3; }

int ReservedRowsOfCode(int code, const sPROJECT* project) {
    switch (code) {
        case kDataEntryCode: return 0;
        case kSystemCode: return SystemPageReservedRows();
        case kEventCode: return EventPageReservedRows(project);
        default: return kOtherReservedRows;
    }
}

int GetSpecialPageReservedRows(const sPROJECT* project) {
    const sPANELWINDOW& panel = PanelWindow();
    if ((panel.editOptions & EDIT_SPECIAL_PAGE) == 0) return 0;
    return ReservedRowsOfCode(panel.specialPage, project);
}

PageArea GetPageRect(const sPROJECT* project) {
    const sPANELWINDOW& panel = PanelWindow();
    const int cellWidth = panel.display.charWidth;
    const int cellHeight = panel.display.charHeight;
    return {0, cellHeight * GetSpecialPageReservedRows(project), cellWidth * panel.display.columns,
            cellHeight * CurrentPageRowCount()};
}

int FitZoom(int clientWidth, int clientHeight, int pageWidth, int pageHeight) {
    constexpr int kLeast = 50, kMost = 800, kMargin = 20;
    clientWidth -= kMargin;
    clientHeight -= kMargin;
    int zoom = kLeast;
    while (zoom < kMost && Fits(zoom + 1, clientWidth, clientHeight, pageWidth, pageHeight)) ++zoom;
    return zoom;
}
