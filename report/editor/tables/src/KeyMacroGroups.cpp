/*
 * Lists the key macros of a report page or of the global page as rows of key code, state and
 * command. Both tables build the same three-column grid, select a page in the project and let
 * ListKeys walk its keys, leaving out touch keys. The project holds the current page and key as a
 * selection, so a page must be selected before its keys are read. When nothing is listed, a merged
 * notice row is appended and the table is marked empty.
 */
#include "reporttables/KeyMacroGroups.h"

#include "reportshell/ReportText.h"
#include "reporttables/DataTable.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"

IMPLEMENT_SERIAL(CTablePanelKeyMacros, CRpTable, 1)
IMPLEMENT_SERIAL(CTableGlobalMacros, CRpTable, 1)

namespace {

// Key code, state and command columns; title row 20 mm, row 1 10 mm.
void macroGrid(CRpTable& table) {
    table.CreateGrid(2, 3);
    table.SetRowHeight(0, 20, 0);
    table.SetRowHeight(1, 10, 0);
    table.SetColumnWidth(0, 30);
    table.SetColumnWidth(1, 40);
    table.SetColumnWidth(2, 110);
    table.MergeCells(0, 0, 0, 2);
}

// Compares only the leading characters, so a code shorter than the prefix does not match.
bool isTouchKey(const CString& code) {
    const CString prefix = LoadReportText(IDS_TOUCH_KEY_PREFIX);
    return std::string(code.GetString()).compare(0, prefix.GetLength(), prefix.GetString()) == 0;
}

// An appended row over all columns holding `text`; the table counts as empty.
void noMacrosRow(CRpTable& table, const CString& text) {
    const int row = datatable::AppendRow(table);
    table.MergeCells(row, 0, row, 2);
    table.SetCellText(row, 0, text.GetString());
    table.SetTextAlignment(kScopeRow, row, 0, 36);
    table.m_bEmpty = 1;
}

// A row for the next line of a key's group: the current one for the first entry.
int groupRow(CRpTable& table, int current, bool first) {
    const int row = first ? current : datatable::AppendRow(table);
    table.SetTextAlignment(kScopeRow, row, 0, 36);
    return row;
}

// The first state shares the key's row and the first command shares its state's row. A key whose
// two states have 2 and 1 commands therefore takes three rows: state 0 with its first command, its
// second command, then state 1 with its command. A state without commands still gets a row for its
// name.
void listKey(CRpTable& table, CProject& project, const CString& code) {
    int row = datatable::AppendRow(table);
    table.SetTextStyle(kScopeCell, row, 0, 7);
    table.SetCellText(row, 0, code.GetString());
    table.SetTextAlignment(kScopeRow, row, 0, 36);
    for (int state = 0; state < project.GetNumOfKeyStates(); ++state) {
        row = groupRow(table, row, state == 0);
        table.SetTextStyle(kScopeCell, row, 1, 2);
        table.SetCellText(row, 1, project.GetStateName(state).GetString());
        for (int command = 0; command < project.GetNumberOfDefinedPrimitives(state); ++command) {
            row = groupRow(table, row, command == 0);
            table.SetCellText(row, 2, project.GetPrimitiveName(state, command).GetString());
        }
    }
}

void finishMacroTable(CRpTable& table) { datatable::FinishSettings(table, 0); }

}  // namespace

namespace keymacros {

// The test for -1 must come first, because -1 also has bit 0x8000 set. 0x8003 selects special page
// 3; a plain 4 is zero-based and selects normal page 5.
bool SelectPageMacros(CProject& project, int page) {
    if (page == -1) return false;
    if (page & 0x8000) return project.SelectPage(page & 0x7FFF, kSpecialPageKind);
    return project.SelectPage(page + 1, kNormalPageKind);
}

// Returns the number of keys written, not the number on the page; 0 tells the callers to append
// their notice.
int ListKeys(CRpTable& table, CProject& project) {
    int listed = 0;
    for (int key = 0; key < project.GetNumOfKeysOnPage(); ++key) {
        if (!project.SelectKey(key)) continue;
        project.Update();
        const CString code = project.GetKeyCodeString();
        if (isTouchKey(code)) continue;
        listKey(table, project, code);
        ++listed;
    }
    return listed;
}

// Applies the same touch key filter as ListKeys and stops at the first match, leaving that key
// selected in the project.
bool HasListedKey(CProject& project) {
    for (int key = 0; key < project.GetNumOfKeysOnPage(); ++key)
        if (project.SelectKey(key) && !isTouchKey(project.GetKeyCodeString())) return true;
    return false;
}

}  // namespace keymacros

// ---- macros of one page

CTablePanelKeyMacros::CTablePanelKeyMacros() {
    m_nNotFilled = 1;
    m_strTitle = GetTableTypeName(kKind);
}

// The order of the tests matters: a null or unloaded project ends the chain before it is
// dereferenced, and keys are looked at only once the page is selected.
BOOL CTablePanelKeyMacros::CheckEmpty(CProject* project) {
    m_bEmpty = !datatable::IsLoaded(project) || !keymacros::SelectPageMacros(*project, m_nPage) ||
                       !keymacros::HasListedKey(*project)
                   ? 1
                   : 0;
    return m_bEmpty;
}

void CTablePanelKeyMacros::FillNoPage() {
    // Set before the grid is filled, because FillNotLoadedGrid writes m_strTitle into the title
    // row.
    m_strTitle = GetTableTypeName(kKind);
    datatable::FillNotLoadedGrid(*this, 6);
    m_bEmpty = 1;
    finishMacroTable(*this);
}

void CTablePanelKeyMacros::FillFromProject(CProject* project) {
    m_nNotFilled = 0;
    m_bEmpty = 0;
    if (m_nPage == -1 || !datatable::IsLoaded(project)) {
        FillNoPage();
        return;
    }
    macroGrid(*this);
    m_nContentsLevel = 2;
    datatable::PostTitle(*this, GetTableTypeName(kKind));
    datatable::BordersOff(*this);
    datatable::FinishTitleRow(*this, 1);
    // A page that cannot be selected and a page with no listed key end in the same notice.
    if (!keymacros::SelectPageMacros(*project, m_nPage) || keymacros::ListKeys(*this, *project) == 0)
        noMacrosRow(*this, LoadReportText(IDS_PAGE_MACROS_NOT_DEFINED));
    finishMacroTable(*this);
}

// ---- global macros

CTableGlobalMacros::CTableGlobalMacros() {
    m_nNotFilled = 1;
    m_strTitle = GetTableTypeName(kKind);
}

// Tests only that the global page can be selected; FillFromProject still marks the table empty if
// no key is listed.
BOOL CTableGlobalMacros::CheckEmpty(CProject* project) {
    m_bEmpty = !datatable::IsLoaded(project) ||
                       !project->SelectPage(keymacros::kGlobalNumber, keymacros::kSpecialPageKind)
                   ? 1
                   : 0;
    return m_bEmpty;
}

void CTableGlobalMacros::FillFromProject(CProject* project) {
    m_nNotFilled = 0;
    m_bEmpty = 0;
    macroGrid(*this);
    SetKeepWithNext(0, 0, 1, 1);
    m_nContentsLevel = 1;
    datatable::PostTitle(*this, GetTableTypeName(kKind));
    datatable::BordersOff(*this);
    datatable::FinishTitleRow(*this);
    if (!datatable::IsLoaded(project)) {
        // Row 1 stays empty; the notice follows it.
        noMacrosRow(*this, kNotLoadedText);
    } else if (!project->SelectPage(keymacros::kGlobalNumber, keymacros::kSpecialPageKind) ||
               keymacros::ListKeys(*this, *project) == 0) {
        noMacrosRow(*this, LoadReportText(IDS_GLOBAL_MACROS_NOT_DEFINED));
    }
    finishMacroTable(*this);
}
