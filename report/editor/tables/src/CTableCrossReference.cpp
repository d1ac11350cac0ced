/*
 * Fills a two-column table showing where a project's pictures and controller variables are used,
 * after a list of its pages. FillFromProject runs fill under a SlowFill timer; fill chooses the
 * pages and hands them to writePages, writePictures and writeReferences, which append their rows
 * in that order. The project keeps state between calls: its picture list must be prepared before
 * descriptors are fetched, and its references collected, compacted and, if wanted, sorted before
 * the variables are read. Serialize keeps the sort flag, which decides on that sorting.
 */
#include "reporttables/CTableCrossReference.h"

#include <cstring>
#include <memory>
#include <string>

#include "reportshell/CStoredSetting.h"
#include "reportshell/ReportText.h"
#include "reporttables/DataTable.h"
#include "reporteditor/resource.h"
#include "rpproject/CMacroPosDesc.h"
#include "rpproject/CProject.h"

IMPLEMENT_SERIAL(CTableCrossReference, CRpTable, 1)

namespace {

// Without stored settings nothing is hidden.
bool hideEmptyTables() { return g_pStoredSetting && g_pStoredSetting->GetHideEmptyTables(); }

// The variable descriptors the reader hands out belong to the array's user.
struct OwnedReferences {
    CMacroPosDescArray refs;
    // As a destructor this frees the descriptors on every way out of writeReferences, including an
    // exception from one of the collecting calls.
    ~OwnedReferences() {
        for (INT_PTR i = 0; i < refs.GetSize(); ++i) delete refs.GetAt(i);
    }
};

}  // namespace

CTableCrossReference::CTableCrossReference() {
    m_nNotFilled = 1;
    m_strTitle = GetTableTypeName(kKind);
}

void CTableCrossReference::Serialize(CArchive& ar) {
    CRpTable::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_nSortFlag);
        return;
    }
    // Files of these versions hold no sort flag. Nothing may be read here, or the next record
    // would start in the wrong place; the references stay unsorted.
    if (GetTemplateFileVersion() < kFirstSortedVersion) {
        m_nSortFlag = 0;
        return;
    }
    LONG flag = 1;
    ar >> flag;
    m_nSortFlag = flag;
}

BOOL CTableCrossReference::CheckEmpty(CProject* project) {
    // Only an unloaded project counts as empty.
    m_bEmpty = datatable::IsLoaded(project) ? 0 : 1;
    return m_bEmpty;
}

void CTableCrossReference::FillFromProject(CProject* project) {
    datatable::SlowFill timing(*this);
    if (timing.Skip()) return;
    fill(project);
    timing.Finish();
}

void CTableCrossReference::fill(CProject* project) {
    m_nNotFilled = 0;
    const bool loaded = datatable::IsLoaded(project);
    // A loaded project starts with the title row alone, while the other case needs a second row
    // for the notice.
    CreateGrid(loaded ? 1 : 2, 2);
    for (int row = 0; row < GetRowCount(); ++row) SetRowHeight(row, 6, 0);
    SetRowHeight(0, 20, 0);
    SetColumnWidth(0, 40);
    SetColumnWidth(1, 120);
    MergeCells(0, 0, 0, 1);
    datatable::PostTitle(*this, GetTableTypeName(kKind));
    datatable::BordersOff(*this);
    if (!loaded) {
        datatable::WriteMergedNotice(*this, kNotLoadedText);
    } else {
        CUIntArray allPages;
        // Without a selection all pages are taken, numbered from 1.
        if (!m_pPageSelection)
            for (int page = 1; page <= project->GetNumOfPages(); ++page) allPages.Add(static_cast<UINT>(page));
        // Refers to either the selection or the local list without copying, so allPages must live
        // until the three writers are done.
        CUIntArray& pages = m_pPageSelection ? *m_pPageSelection : allPages;
        const bool hideEmpty = hideEmptyTables();
        writePages(*project, pages);
        writePictures(*project, pages, hideEmpty);
        writeReferences(*project, pages, hideEmpty);
    }
    datatable::FinishTitleRow(*this);
    datatable::FinishSettings(*this, 1);
}

void CTableCrossReference::sectionHeading(const CString& text) {
    const int row = datatable::AppendRow(*this);
    MergeCells(row, 0, row, 1);
    SetTextStyle(kScopeRow, row, 0, 1);
    SetCellText(row, 0, text.GetString());
    SetTextAlignment(kScopeRow, row, 0, 36);
}

void CTableCrossReference::mergedRow(const CString& text) {
    const int row = datatable::AppendRow(*this);
    MergeCells(row, 0, row, 1);
    SetCellText(row, 0, text.GetString());
}

void CTableCrossReference::writePages(CProject& project, CUIntArray& pages) {
    SetStatusText(2, LoadReportText(IDS_XREF_PAGES_STATUS));
    sectionHeading("Panel Pages");
    for (INT_PTR i = 0; i < pages.GetSize(); ++i) {
        const UINT page = pages.GetAt(i);
        // Entries with the top bit set, such as 0x8003, get no row here, but they remain in the
        // list passed to the other two writers.
        if (page & 0x8000) continue;
        // The returned array is freed here, and it may be null. Page numbers start at 1 and the
        // project's index at 0, so page 1 is asked for as 0.
        const std::unique_ptr<CStringArray> names(project.GetPageNameExt(static_cast<int>(page) - 1));
        const int first = datatable::AppendLanguageRows(*this, project, 1, [&](int k) {
            // A language without a name still gets its row, with only the suffix in it.
            const CString name = names && k < names->GetSize() ? names->GetAt(k) : CString();
            return name + datatable::LanguageSuffix(project, k);
        });
        CString number;
        number.Format("%03u", page);
        // The number, 7 as 007, goes only into the first of the page's language rows.
        SetCellText(first, 0, number.GetString());
        SetTextStyle(kScopeCell, first, 0, 7);
    }
}

void CTableCrossReference::writePictures(CProject& project, CUIntArray& pages, bool hideEmpty) {
    SetStatusText(2, LoadReportText(IDS_XREF_BITMAPS_STATUS));
    const int count = project.PreparePagePicturesList(0xFFFF, 0xFFFF, true, true);
    bool headed = false;
    // Writes the heading at most once. When empty tables are hidden it waits for the first picture
    // in use, so a section without rows leaves no heading.
    auto heading = [&] {
        if (!headed) sectionHeading(LoadReportText(IDS_XREF_PICTURES));
        headed = true;
    };
    if (!hideEmpty) heading();
    int printed = 0;
    for (int m = 0; m < count; ++m) {
        bmp_desc picture;
        // A list that ends early ends the rows there.
        if (project.GetNextBitmapDescriptor(picture) < 0) break;
        const CString used = project.GetListOfPicturesPages(m, &pages);
        if (used.IsEmpty()) continue;
        heading();
        const int row = datatable::AppendRow(*this);
        // The name may fill its array without a terminator, so the length is limited to the
        // array's size.
        SetCellText(row, 0, std::string(picture.name, strnlen(picture.name, sizeof picture.name)));
        SetTextStyle(kScopeCell, row, 0, 7);
        SetCellText(row, 1, used.GetString());
        ++printed;
    }
    if (printed == 0 && !hideEmpty) mergedRow(LoadReportText(IDS_XREF_BITMAPS_NOT_DEFINED));
}

void CTableCrossReference::writeReferences(CProject& project, CUIntArray& pages, bool hideEmpty) {
    OwnedReferences owned;
    auto step = [](UINT status) { SetStatusText(2, LoadReportText(status)); };
    step(IDS_XREF_PAGES_STATUS);
    // The calls from here to the recipes, alarms and the rest all add to the same array, so
    // CompactData must wait until the last of them.
    project.PrepareVariablesCrossReference(&pages, owned.refs);
    step(IDS_XREF_TOUCHES_STATUS);
    project.AddTouchesReferencesToList(owned.refs);
    step(IDS_XREF_MACROS_STATUS);
    project.AddMacrosReferencesToList(owned.refs);
    step(IDS_XREF_RECIPES_STATUS);
    project.AddRecipeReferencesToList(owned.refs);
    step(IDS_XREF_GLOBAL_STATUS);
    project.AddAlarmReferencesToList(owned.refs);
    project.AddRDAReferencesToList(owned.refs);
    project.AddTJobReferencesToList(owned.refs);
    step(IDS_XREF_COMPACTING_STATUS);
    // The compacted result goes into the project's own variable list, which is what the loop below
    // reads through GetDiffVariableName and GetDiffVariablePages.
    const int count = owned.refs.CompactData(project.GetVariableListArray(), LoadReportText(IDS_XREF_PAGES_PREFIX));
    step(IDS_XREF_SORTING_STATUS);
    // Must come before the rows are written, since they follow the order of the list. Any flag
    // other than 1 leaves the list as compacted.
    if (m_nSortFlag == 1) project.SortReferencesList(project.GetVariableListArray());
    step(IDS_XREF_FINALIZING_STATUS);
    if (count > 0) {
        sectionHeading(LoadReportText(IDS_XREF_CONTROLLER_REFERENCES));
        CString previous;
        for (int v = 0; v < project.GetNumOfDiffVariables(); ++v) {
            const int row = datatable::AppendRow(*this);
            SetTextStyle(kScopeCell, row, 0, 7);
            // Consecutive references of one variable form one group under its name.
            const CString name = project.GetDiffVariableName(v);
            // Names A, A, B print as A, blank, B. The test for v == 0 covers a first name that is
            // empty and so equals the initial previous.
            if (v == 0 || name != previous) SetCellText(row, 0, name.GetString());
            previous = name;
            SetCellText(row, 1, project.GetDiffVariablePages(v).GetString());
        }
    } else if (!hideEmpty) {
        sectionHeading(LoadReportText(IDS_XREF_CONTROLLER_REFERENCES));
        mergedRow(LoadReportText(IDS_XREF_NO_VARIABLES));
    }
}
