/*
 * Prints recipe data from the project: one table lists the sets of pages that share multipage
 * recipes, the other shows the fields and data sets of a single page in one of three layouts. Both
 * start a SlowFill, build a grid of three or six columns, have the project prepare its recipes and
 * then append rows. If the listing reports nothing printed, a notice row follows and the table is
 * marked empty. Finish must close each fill that was not skipped, since it decides whether the
 * table is frozen.
 */
#include "reporttables/RecipeTables.h"

#include <algorithm>
#include <cstdio>

#include "reportshell/ReportText.h"
#include "reporttables/DataTable.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"

IMPLEMENT_SERIAL(CTableRecipes, CRpTable, 1)
IMPLEMENT_SERIAL(CTableRecipesList, CRpTable, 1)

namespace {

// The three layouts of the page list, and the grouping modes of the sets.
enum { kByDataSet = 0, kGrid = 1, kByField = 2 };
// Values occupy columns 2 to 5 of the six-column grid, after the field name in column 1.
constexpr int kValuesPerGridRow = 4;

// A value read from a template: outside 0 to 2 it is the default.
int storedChoice(LONG value, int fallback) { return value >= 0 && value <= 2 ? static_cast<int>(value) : fallback; }

// Column widths add up to 180 in the narrow form and 230 in the wide one.
void columns(CRpTable& table, bool wide) {
    table.CreateGrid(2, wide ? 6 : 3);
    table.SetColumnWidth(0, 30);
    if (wide) {
        for (int column = 1; column < 6; ++column) table.SetColumnWidth(column, 40);
    } else {
        table.SetColumnWidth(1, 40);
        table.SetColumnWidth(2, 110);
    }
    table.SetKeepWithNext(0, 0, 1, 1);
}

// Runs the reader's recipe preparation; whether the multipage sets are ready.
bool prepareRecipes(CProject& project, bool& ready) {
    // Two results are reported: the return value says whether recipe data can be read at all,
    // while ready covers only the multipage sets. A page can thus be listed without its multipage
    // state.
    ready = false;
    if (!datatable::IsLoaded(&project) || !project.RCPPrepareAll()) return false;
    // Prepared only if not done before; the flag is read again afterwards because the preparation
    // may leave it unset.
    if (!project.multiPagePrepared) project.RCPPrepareMultipageRecipes();
    ready = project.multiPagePrepared != 0;
    return true;
}

// The recipe page of a page identifier; -1 when the page has none.
int recipePageOf(CProject& project, int page) {
    // The index array may be shorter than the page count, so its size is checked before each
    // access.
    for (int k = 0; k < project.RCPGetNumOfPagesWithRecipes(); ++k)
        if (k < project.recipePageIndexes.GetSize() && project.recipePageIndexes.GetAt(k) == page) return k;
    return -1;
}

// The panel page number a recipe page's name gives; 0 when it gives none.
int pageNumberOfName(const CString& name) {
    // sscanf returns 1 only if a number was converted: "Page 12" gives 12, any other wording gives
    // 0.
    int number = 0;
    return std::sscanf(name.GetString(), "Page %i", &number) == 1 ? number : 0;
}

CString fieldValue(const CStringArray& list, int set) {
    return set < list.GetSize() ? list.GetAt(set) : CString();
}

}  // namespace

// ---- multipage recipe sets

CTableRecipes::CTableRecipes() {
    m_strTitle = LoadReportText(IDS_MULTIPAGE_RECIPES_TITLE);
    m_bFrozen = 0;
    m_nNotFilled = 1;
}

// The mode is stored as a LONG and checked on reading, so an unknown value becomes the default.
// Older templates leave the member as it was.
void CTableRecipes::Serialize(CArchive& ar) {
    CRpTable::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_nGroupingMode);
        return;
    }
    if (GetTemplateFileVersion() < kFirstStoredVersion) return;
    LONG mode = kDefaultGrouping;
    ar >> mode;
    m_nGroupingMode = storedChoice(mode, kDefaultGrouping);
}

// Tests only for a loaded project; whether sets exist is found out during the fill, which may then
// set m_bEmpty itself.
BOOL CTableRecipes::CheckEmpty(CProject* project) {
    m_bEmpty = datatable::IsLoaded(project) ? 0 : 1;
    return m_bEmpty;
}

// Limits a merge to the grid in use: a wanted column 3 becomes 2 in the three-column form and
// stays 3 in the six-column one.
int CTableRecipes::lastMergedColumn(int wanted) const { return std::min(wanted, GetColumnCount() - 1); }

void CTableRecipes::FillFromProject(CProject* project) {
    datatable::SlowFill timing(*this);
    // Must come before any change to the grid, so that a skipped fill leaves the finished rows
    // untouched.
    if (timing.Skip()) return;
    m_nNotFilled = 0;
    m_bEmpty = 0;
    const bool grid = storedChoice(m_nGroupingMode, kDefaultGrouping) == kByField;
    columns(*this, grid);
    const int widest = grid ? 5 : 3;
    MergeCells(0, 0, 0, lastMergedColumn(widest));
    m_nContentsLevel = 1;
    datatable::PostTitle(*this, GetTableTypeName(kKind));
    datatable::BordersOff(*this);
    datatable::FinishTitleRow(*this, 0);
    // A missing project, failed preparation and an empty set list all count as not printed; the
    // notice below then depends only on whether the project is loaded.
    const bool printed = project && listSets(*project);
    if (!printed) {
        const int row = datatable::AppendRow(*this);
        MergeCells(row, 0, row, lastMergedColumn(widest));
        MergeCells(1, 0, 1, lastMergedColumn(5));
        SetCellText(row, 0,
                    datatable::IsLoaded(project) ? LoadReportText(IDS_RECIPES_NOT_DEFINED).GetString() : kNotLoadedText);
        m_bEmpty = 1;
    }
    datatable::FinishSettings(*this, 1);
    timing.Finish();
}

bool CTableRecipes::listSets(CProject& project) {
    bool ready = false;
    // ready is filled by the call on the left, so it may be tested only after it.
    if (!prepareRecipes(project, ready) || !ready) return false;
    const int sets = project.RCPGetNumOfMultiPageGroups();
    // Each set takes two rows: its number counted from 1, then its pages joined by commas, so
    // pages 1 and 3 read "1,3" after the label. A null group counts as no pages and gets the
    // plural label.
    for (int g = 0; g < sets; ++g) {
        int row = datatable::AppendRow(*this);
        MergeCells(row, 0, row, 1);
        SetTextStyle(kScopeCell, row, 0, 2);
        SetCellText(row, 0, datatable::FormatNumber(IDS_MULTIPAGE_SET, g + 1).GetString());
        SetTextAlignment(kScopeRow, row, 0, 36);

        const CStringArray* pages = project.RCPGetMultiPageGroup(g);
        const int count = pages ? static_cast<int>(pages->GetSize()) : 0;
        CString list = LoadReportText(count == 1 ? IDS_RECIPE_PAGE : IDS_RECIPE_PAGES);
        for (int i = 0; i < count; ++i) {
            if (i > 0) list += ",";
            list += pages->GetAt(i);
        }
        row = datatable::AppendRow(*this);
        SetTextStyle(kScopeCell, row, 1, 3);
        MergeCells(row, 0, row, lastMergedColumn(3));
        SetCellText(row, 0, list.GetString());
        SetTextAlignment(kScopeRow, row, 0, 36);
    }
    return sets > 0;
}

// ---- recipes of one page

CTableRecipesList::CTableRecipesList() {
    m_strTitle = GetTableTypeName(kKind);
    m_bFrozen = 0;
    m_nNotFilled = 1;
}

void CTableRecipesList::Serialize(CArchive& ar) {
    CRpTable::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_nLayout);
        return;
    }
    if (GetTemplateFileVersion() < kFirstStoredVersion) return;
    LONG stored = kDefaultLayout;
    ar >> stored;
    m_nLayout = storedChoice(stored, kDefaultLayout);
}

// Checks the member again at use, so the fill can rely on one of the three layouts even if the
// value did not come through Serialize.
int CTableRecipesList::layout() const { return storedChoice(m_nLayout, kDefaultLayout); }

int CTableRecipesList::lastColumn(int wanted) const { return std::min(wanted, GetColumnCount() - 1); }

// Assumes empty and clears that only if the page is found among the recipe pages and has at least
// one field. m_bHasData is the exact opposite of m_bEmpty here.
BOOL CTableRecipesList::CheckEmpty(CProject* project) {
    m_bHasData = 0;
    m_bEmpty = 1;
    bool ready = false;
    if (project && m_nPage != -1 && prepareRecipes(*project, ready)) {
        const int k = recipePageOf(*project, m_nPage);
        if (k >= 0 && project->RCPGetNumOfFieldsOnPage(k) >= 1) {
            m_bHasData = 1;
            m_bEmpty = 0;
        }
    }
    return m_bEmpty;
}

// Replaces the normal grid with the two-row notice grid, whose title row shows the m_strTitle
// already set.
void CTableRecipesList::FillNoPage() {
    datatable::FillNotLoadedGrid(*this, 6);
    m_bEmpty = 1;
    m_nNotFilled = 0;
    datatable::FinishSettings(*this, 0);
}

// A negative style leaves the cell's text style alone. The last column is limited to the grid, so
// callers can pass the same number for narrow and wide tables.
int CTableRecipesList::appendMergedRow(int firstColumn, int last, int style, const CString& text) {
    const int row = datatable::AppendRow(*this);
    MergeCells(row, firstColumn, row, lastColumn(last));
    if (style >= 0) SetTextStyle(kScopeCell, row, firstColumn, style);
    SetCellText(row, firstColumn, text.GetString());
    SetTextAlignment(kScopeRow, row, 0, 36);
    return row;
}

void CTableRecipesList::FillFromProject(CProject* project) {
    datatable::SlowFill timing(*this);
    if (timing.Skip()) return;
    m_nNotFilled = 0;
    m_bEmpty = 0;
    if (m_nPage == -1) {
        FillNoPage();
        // This early exit needs its own Finish, or the timer started by SlowFill would not be
        // stopped here.
        timing.Finish();
        return;
    }
    const int chosen = layout();
    const int widest = chosen == kGrid ? 5 : 3;
    columns(*this, chosen == kGrid);
    MergeCells(0, 0, 0, lastColumn(widest));
    m_nContentsLevel = 2;
    datatable::PostTitle(*this, GetTableTypeName(kKind));
    datatable::BordersOff(*this);
    datatable::FinishTitleRow(*this, 1);

    bool printed = false, ready = false;
    if (project && prepareRecipes(*project, ready)) {
        // The page identifier is turned into a recipe page index k, which the field and value
        // calls below expect; -1 skips the layouts and leads to the notice.
        const int k = recipePageOf(*project, m_nPage);
        CString state;
        // Membership in a multipage set is looked up by the number in the page's name, not by k.
        // If the sets are not ready, state stays empty and the layouts leave out its row.
        if (ready && k >= 0)
            state = LoadReportText(project->RCPIsPageInMultiPageGroup(pageNumberOfName(project->recipePageNames.GetAt(k)))
                                       ? IDS_MULTIPAGE_ON
                                       : IDS_MULTIPAGE_OFF);
        if (k >= 0) {
            // chosen is one of the three values, so exactly one layout runs.
            if (chosen == kByDataSet) printed = byDataSet(*project, k, state, ready);
            if (chosen == kGrid) printed = asGrid(*project, k, state, ready);
            if (chosen == kByField) printed = byField(*project, k, state, ready);
        }
    }
    if (!printed) {
        appendMergedRow(0, widest, -1,
                        datatable::IsLoaded(project) ? LoadReportText(IDS_RECIPES_NOT_DEFINED) : CString(kNotLoadedText));
        m_bEmpty = 1;
    }
    datatable::FinishSettings(*this, 0);
    timing.Finish();
}

bool CTableRecipesList::byDataSet(CProject& project, int k, const CString& state, bool ready) {
    // In each list entry 0 is the field's name and the values follow, so the first field's list
    // gives the number of sets: three entries mean data sets 1 and 2.
    const CStringArray* names = project.RCPGetListOfDefinedValues(k, 0);
    const int sets = names ? static_cast<int>(names->GetSize()) : 0;
    if (sets <= 1) return false;
    if (ready) appendMergedRow(0, 2, 3, state);
    const int fields = project.RCPGetNumOfFieldsOnPage(k);
    for (int s = 1; s < sets; ++s) {
        appendMergedRow(0, 2, 1, datatable::FormatNumber(IDS_RECIPE_DATA_SET, s));
        for (int f = 0; f < fields; ++f) {
            const CStringArray* list = project.RCPGetListOfDefinedValues(k, f);
            // A field with only a name, or with fewer values than the first field, is left out of
            // the sets it does not reach.
            if (!list || list->GetSize() <= 1 || s >= list->GetSize()) continue;
            appendMergedRow(1, 3, 3, list->GetAt(0) + ": " + list->GetAt(s));
        }
    }
    return true;
}

// Gives each field its name in column 1 and its values beside it, four to a row. Fields without
// values are passed over.
bool CTableRecipesList::asGrid(CProject& project, int k, const CString& state, bool ready) {
    const int fields = project.RCPGetNumOfFieldsOnPage(k);
    if (fields < 1) return false;
    if (ready) appendMergedRow(1, 5, 3, state);
    for (int f = 0; f < fields; ++f) {
        const CStringArray* list = project.RCPGetListOfDefinedValues(k, f);
        if (!list || list->GetSize() <= 1) continue;
        int row = datatable::AppendRow(*this);
        SetTextStyle(kScopeCell, row, 1, 2);
        SetCellText(row, 1, list->GetAt(0).GetString());
        SetTextAlignment(kScopeRow, row, 0, 36);
        SetTextStyle(kScopeCell, row, 2, 3);
        for (int s = 1; s < list->GetSize(); ++s) {
            // Values 1 to 4 go to columns 2 to 5; value 5 returns to column 2, in the row appended
            // after value 4.
            SetCellText(row, 2 + (s - 1) % kValuesPerGridRow, list->GetAt(s).GetString());
            if (s % kValuesPerGridRow == 0) {
                row = datatable::AppendRow(*this);
                SetTextStyle(kScopeCell, row, 2, 3);
                SetTextAlignment(kScopeRow, row, 0, 36);
            }
        }
    }
    return true;
}

// Lists each field with its values below one another, marked DS1, DS2 and so on. Unlike the other
// layouts, a field without values still gets a row.
bool CTableRecipesList::byField(CProject& project, int k, const CString& state, bool ready) {
    const int fields = project.RCPGetNumOfFieldsOnPage(k);
    if (fields < 1) return false;
    if (ready) appendMergedRow(1, 2, 3, state);
    for (int f = 0; f < fields; ++f) {
        const CStringArray* list = project.RCPGetListOfDefinedValues(k, f);
        int row = datatable::AppendRow(*this);
        SetTextStyle(kScopeCell, row, 1, 2);
        SetCellText(row, 1, list && list->GetSize() > 0 ? list->GetAt(0).GetString() : "");
        SetTextAlignment(kScopeRow, row, 0, 36);
        const int sets = list ? static_cast<int>(list->GetSize()) : 0;
        for (int s = 1; s < sets; ++s) {
            SetTextStyle(kScopeCell, row, 2, 3);
            CString value;
            value.Format("DS%i: ", s);
            SetCellText(row, 2, (value + fieldValue(*list, s)).GetString());
            SetTextAlignment(kScopeRow, row, 0, 36);
            // The next row is appended after each value, so a field with two values takes three
            // rows, the last one blank before the next field.
            row = datatable::AppendRow(*this);
        }
    }
    return true;
}
