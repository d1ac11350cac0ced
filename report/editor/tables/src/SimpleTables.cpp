/*
 * Builds the small tables of the report: the editor setup, a placeholder for macro definitions,
 * and the one-cell tables that serve as page headings and spacers. The setup table shows the
 * communication port, or a notice when no project is loaded. CTableDummy chooses its layout from
 * m_nMode: a spacer needs no project, while a heading falls back to a preview text without one.
 * Page headings are one row, or one row per selected language in the long form.
 */
#include "reporttables/SimpleTables.h"

#include "reportshell/ReportText.h"
#include "reporttables/DataTable.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"

IMPLEMENT_SERIAL(CTablePavimoSetup, CRpTable, 1)

namespace {

constexpr int kSpecialPageBit = 0x8000;

// Page -1 has every bit set and would pass the bit test, so it is excluded first. 0x8001 is
// special, 5 is not.
bool isSpecialPage(int page) { return page != -1 && (page & kSpecialPageBit) != 0; }

}  // namespace

// ---- editor setup

CTablePavimoSetup::CTablePavimoSetup() {
    m_nNotFilled = 1;
    m_strTitle = LoadReportText(IDS_PAVIMO_SETUP);
}

void CTablePavimoSetup::FillFromProject(CProject* project) {
    m_nNotFilled = 0;
    const bool loaded = datatable::IsLoaded(project);
    // With a project the port row is appended below the title; without one, row 1 must exist for
    // the notice.
    CreateGrid(loaded ? 1 : 2, 2);
    for (int row = 0; row < GetRowCount(); ++row) SetRowHeight(row, 6, 0);
    SetRowHeight(0, 20, 0);
    SetColumnWidth(0, 45);
    SetColumnWidth(1, 100);
    MergeCells(0, 0, 0, 1);
    datatable::PostTitle(*this, LoadReportText(IDS_PAVIMO_SETUP));
    datatable::BordersOff(*this);
    if (!loaded) {
        datatable::WriteMergedNotice(*this, kNotLoadedText);
    } else {
        const int row = datatable::AppendRow(*this);
        SetCellTextId(row, 0, IDS_COMMUNICATION_PORT);
        SetCellText(row, 1, project->GPICommunicationPort().GetString());
        SetTextStyle(kScopeColumn, 0, 0, 2);
    }
    datatable::FinishTitleRow(*this);
    datatable::FinishSettings(*this, 1);
}

BOOL CTablePavimoSetup::CheckEmpty(CProject* project) {
    m_bEmpty = datatable::IsLoaded(project) ? 0 : 1;
    return m_bEmpty;
}

// ---- key macro definitions placeholder

CTableMacroDefinitions::CTableMacroDefinitions() { m_strTitle = LoadReportText(IDS_MACRO_DEFINITIONS); }

void CTableMacroDefinitions::BuildPlaceholder() {
    CreateGrid(2, 2);
    for (int row = 0; row < 2; ++row) SetRowHeight(row, 8, 0);
    for (int column = 0; column < 2; ++column) SetColumnWidth(column, 60);
    MergeCells(0, 0, 0, 1);
    SetTableBorders(31, 0, 1, 0);
    SetCellTextId(0, 0, IDS_MACRO_NOT_IMPLEMENTED);
    SetTextAlignment(kScopeRow, 0, 0, 40);
    SetTextStyle(kScopeRow, 0, 0, 0);
    SetPageBreakAfter(1).SetAlignment(0).SetFullPageWidth(0);
}

// ---- page headings and spacers

CTableDummy::CTableDummy(int mode, int page) : m_nMode(mode), m_nPage(page) { m_nTableKind = kRefilledKind; }

void CTableDummy::FillFromProject(CProject* project) {
    // The spacer is handled before the project is looked at, so it is built even for a null
    // project.
    if (m_nMode == kSpacer) {
        fillSpacer();
        return;
    }
    if (!project || project->IsProjectLoaded() == 0) {
        FillPreviewPlaceholder();
        return;
    }
    fillHeading(*project);
}

void CTableDummy::fillSpacer() {
    CreateGrid(1, 1);
    SetRowHeight(0, 1, 0);
    SetColumnWidth(0, 100);
    datatable::BordersOff(*this);
    SetPageBreakAfter(0);
    SetAlignment(0).SetFullPageWidth(1);
}

// Shared start of the headings and the preview text. It formats row 0 only, so rows appended later
// must be formatted by whoever adds them.
void CTableDummy::beginHeadingGrid() {
    CreateGrid(1, 1);
    SetRowHeight(0, 5, 0);
    SetColumnWidth(0, 180);
    SetAutoHeight(kScopeCell, 0, 0, 1);
    SetKeepWithNext(0, 0, 0, 1);
    SetTextAlignment(kScopeRow, 0, 0, 36);
    SetTextStyle(kScopeRow, 0, 0, 0);
}

void CTableDummy::FillPreviewPlaceholder() {
    beginHeadingGrid();
    SetCellTextId(0, 0, IDS_DISPLAY_PREVIEW);
    m_bEmpty = 1;
}

void CTableDummy::fillHeading(CProject& project) {
    beginHeadingGrid();
    const bool special = isSpecialPage(m_nPage);
    CString text;
    if (m_nMode == kShortPageHeading) {
        // Special pages are shown by name, ordinary ones by number counted from 1, so page 0 is
        // printed as 1.
        if (special) text.Format(LoadReportText(IDS_SPECIAL_PAGE_HEADING), CProject::GetSpecialPageName(m_nPage).GetString());
        else text.Format(LoadReportText(IDS_SHORT_PAGE_HEADING), m_nPage + 1);
        SetCellText(0, 0, text.GetString());
    } else {
        // The array belongs to this method and is deleted after the loop. Special pages have no
        // array, and deleting the null pointer is harmless.
        CStringArray* names = special ? nullptr : project.GetPageNameExt(m_nPage);
        const int languages = project.EnumSelectedLanguages();
        for (int k = 0; k < languages; ++k) {
            // The first language uses the row made by beginHeadingGrid, and each further language
            // appends one.
            const int row = k == 0 ? 0 : AppendRows(1, -1);
            const CString suffix = datatable::LanguageSuffix(project, k);
            if (special) {
                text.Format("%s %s", CProject::GetSpecialPageName(m_nPage).GetString(), suffix.GetString());
            } else {
                // A missing array, or one shorter than the language list, gives an empty name, and
                // the heading still shows number and language suffix.
                const CString name = names && k < names->GetSize() ? names->GetAt(k) : CString();
                text.Format(LoadReportText(IDS_PAGE_HEADING), m_nPage + 1, name.GetString(), suffix.GetString());
            }
            SetCellText(row, 0, text.GetString());
            // Repeats the row formatting of beginHeadingGrid, which appended rows would otherwise
            // lack.
            SetKeepWithNext(0, row, row, 1);
            SetTextAlignment(kScopeRow, row, 0, 36);
            SetTextStyle(kScopeRow, row, 0, 0);
        }
        delete names;
    }
    SetPageBreakAfter(0);
    datatable::BordersOff(*this);
    SetAlignment(0).SetFullPageWidth(1);
}
