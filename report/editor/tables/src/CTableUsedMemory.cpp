/*
 * Builds a two-column summary of the project: file size and the counts of pictures, pages, touch
 * cells and variables. FillFromProject writes the title, then one row per figure, or a single
 * notice when no project is loaded.
 */
#include "reporttables/CTableUsedMemory.h"

#include "reportshell/ReportText.h"
#include "reporttables/DataTable.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"

IMPLEMENT_SERIAL(CTableUsedMemory, CRpTable, 1)

CFileStatus& GetProjectFileStatus() {
    // One object shared by all callers: whatever is stored through the returned reference is what
    // the size row prints.
    static CFileStatus status;
    return status;
}

CTableUsedMemory::CTableUsedMemory() {
    m_nNotFilled = 1;
    m_strTitle = GetTableTypeName(kKind);
}

BOOL CTableUsedMemory::CheckEmpty(CProject* project) {
    m_bEmpty = datatable::IsLoaded(project) ? 0 : 1;
    return m_bEmpty;
}

void CTableUsedMemory::FillFromProject(CProject* project) {
    m_nNotFilled = 0;
    const bool loaded = datatable::IsLoaded(project);
    // A loaded project needs only the title row at first, because each figure appends its own.
    // Otherwise a second row is created along with the notice.
    CreateGrid(loaded ? 1 : 2, 2);
    for (int row = 0; row < GetRowCount(); ++row) SetRowHeight(row, 6, 0);
    SetRowHeight(0, 20, 0);
    SetColumnWidth(0, 45);
    SetColumnWidth(1, 100);
    MergeCells(0, 0, 0, 3);
    datatable::PostTitle(*this, GetTableTypeName(kKind));
    datatable::BordersOff(*this);
    if (loaded) {
        CString size;
        size.Format("%ld [bytes]", static_cast<long>(GetProjectFileStatus().m_size));
        auto figure = [](int number) {
            CString text;
            text.Format("%d", number);
            return text;
        };
        const struct {
            UINT label;
            CString value;
        } rows[] = {
            {IDS_PROJECT_SIZE, size},
            {IDS_PICTURES_USED, figure(project->GetNumOfPicturesInProject())},
            {IDS_PAGES_DEFINED, figure(project->GetNumOfPages())},
            {IDS_TOUCH_CELLS_DEFINED, figure(project->GetNumOfTouches())},
            {IDS_VARIABLES_DEFINED, figure(project->GetNumOfVariables())},
        };
        // Rows appear in the order of the array above, so a further figure needs only an entry
        // there.
        for (const auto& r : rows) {
            const int row = datatable::AppendRow(*this);
            SetCellTextId(row, 0, r.label);
            SetCellText(row, 1, r.value.GetString());
        }
        SetTextStyle(kScopeColumn, 0, 0, 2);
    } else {
        datatable::WriteMergedNotice(*this, kNotLoadedText);
    }
    datatable::FinishTitleRow(*this);
    datatable::FinishSettings(*this, 1);
}
