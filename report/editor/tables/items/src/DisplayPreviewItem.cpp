/*
 * Builds a set of tables for each panel page and each special page of a project and picks from
 * them what a print needs. The lists run in parallel: one index names the same page in all of
 * them, and the variables list merely ends sooner, after the panel pages. RebuildFromProject fills
 * the lists, and AppendPrintTables turns page list entries into indexes and hands plain pointers
 * to the container. The item stays the owner, so a rebuild ends the life of page tables handed out
 * earlier. Serialize stores the layout and data set choices, not the lists.
 */
#include "reporttableitems/DisplayPreviewItem.h"

#include "TableSheet.h"
#include "afx/CArchive.h"
#include "afxui/CWinApp.h"
#include "reportlayout/CTableContainer.h"
#include "reportshell/CFontContainer.h"
#include "reportshell/ReportText.h"
#include "reporttableitems/TableItems.h"
#include "reporttables/CTableTouchCellsList.h"
#include "reporttables/CTableVariableList.h"
#include "reporttables/DataTable.h"
#include "reporttables/KeyMacroGroups.h"
#include "reporttables/PageViewTables.h"
#include "reporttables/RecipeTables.h"
#include "reporttables/ResourceTables.h"
#include "reporttables/SimpleTables.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"

IMPLEMENT_SERIAL(CTableMirakPageViewItem, CBasicItem, 1)

namespace {

// The status line's progress bar, driven through the main window.
constexpr UINT WM_PROGRESS_POSITION = 9984;
constexpr UINT WM_PROGRESS_SHOW = 9985;
constexpr UINT WM_PROGRESS_RANGE = 9986;

// Sent rather than posted, so the window has handled one step before the next begins. Without a
// main window the call does nothing.
void progress(UINT message, WPARAM wParam, LPARAM lParam) {
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(message, wParam, lParam);
}

// The one range test behind the getters: -1, an index past the end and, in the variables list, the
// index of a special page all give null.
template <class Table>
CRpTable* entryOf(const std::vector<std::unique_ptr<Table>>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)].get() : nullptr;
}

// The reference names the table on the heap, not its slot in the vector, so it stays good when the
// list grows. The break is switched off so that the tables of one page can follow each other.
template <class Table>
Table& appended(std::vector<std::unique_ptr<Table>>& list, int page) {
    auto& table = *list.emplace_back(std::make_unique<Table>());
    table.SetPage(page);
    table.SetPageBreakAfter(0);
    return table;
}

}  // namespace

// Leaves the lists empty and the page count at -1 until a rebuild. The data sets page keeps a
// pointer to m_dataSets, which is declared before it and therefore outlives it.
CTableMirakPageViewItem::CTableMirakPageViewItem() {
    SetName(GetTableTypeName(kKind));
    m_nType = tableitems::kFirstTableCode + kKind;
    m_nTreeImage = tableitems::kTableTreeImage;
    m_specialPages.m_nAllPages = 1;
    m_dataSetsPage.SetDataSets(&m_dataSets);
}

// The delegated constructor has finished all the set-up by now, which the rebuild relies on when
// it reads m_dataSets.layout.
CTableMirakPageViewItem::CTableMirakPageViewItem(CProject* project) : CTableMirakPageViewItem() {
    m_specialPages.m_nAllPages = 0;
    RebuildFromProject(project);
}

// Defined here because the header only declares the table classes, and the unique pointers need
// the complete types to delete them.
CTableMirakPageViewItem::~CTableMirakPageViewItem() = default;

CRpTable* CTableMirakPageViewItem::GetPageViewTable(int i) { return entryOf(m_pageViews, i); }
CRpTable* CTableMirakPageViewItem::GetPicturesTable(int i) { return entryOf(m_pictures, i); }
CRpTable* CTableMirakPageViewItem::GetVariablesTable(int i) { return entryOf(m_variables, i); }
CRpTable* CTableMirakPageViewItem::GetTouchCellsTable(int i) { return entryOf(m_touchCells, i); }
CRpTable* CTableMirakPageViewItem::GetKeyMacrosTable(int i) { return entryOf(m_keyMacros, i); }
CRpTable* CTableMirakPageViewItem::GetRecipesTable(int i) { return entryOf(m_recipes, i); }

// Leaves m_made alone: the headings and spacers go at the next AppendPrintTables.
void CTableMirakPageViewItem::clearLists() {
    m_pageViews.clear();
    m_pictures.clear();
    m_variables.clear();
    m_touchCells.clear();
    m_keyMacros.clear();
    m_recipes.clear();
}

// Leaving out the variables table is harmless to the shared index only while all sets without one
// come after all sets with one.
void CTableMirakPageViewItem::appendPageSet(int page, bool withVariables) {
    appended(m_pageViews, page);
    if (withVariables) appended(m_variables, page);
    appended(m_pictures, page);
    appended(m_touchCells, page);
    appended(m_keyMacros, page);
    appended(m_recipes, page).SetLayout(m_dataSets.layout);
}

// A null project means the one from the last call, so the lists can be made anew without naming it
// again.
void CTableMirakPageViewItem::RebuildFromProject(CProject* project) {
    if (project) m_pProject = project;
    clearLists();
    const int pages = m_pProject ? m_pProject->GetNumOfPages() : 0;
    if (pages <= 0) {
        // The placeholder set, so the print shows that there is no data.
        m_nPageCount = -1;
        appendPageSet(-1, true);
        return;
    }
    progress(WM_PROGRESS_SHOW, 1, 0);
    progress(WM_PROGRESS_RANGE, 0, pages - 1);
    for (int page = 0; page < pages; ++page) {
        appendPageSet(page, true);
        progress(WM_PROGRESS_POSITION, static_cast<WPARAM>(page), 0);
    }
    // With 3 panel pages these sets take indexes 3 to 11 and carry the page numbers 0x8001 to
    // 0x8009, while the variables list stays at 3 tables.
    for (int special = 1; special <= kSpecialPages; ++special)
        appendPageSet(static_cast<int>(kSpecialEntry) + special, false);
    progress(WM_PROGRESS_POSITION, 0, 0);
    m_nPageCount = pages;
}

// Clearing both flags lets the recipes tables be filled again. The layout is handed over anew
// because it may have changed since they were made, for example when Serialize loaded it.
void CTableMirakPageViewItem::ResetTableState() {
    for (const auto& table : m_recipes) {
        table->m_bBuilt = 0;
        table->m_bFrozen = 0;
        table->SetLayout(m_dataSets.layout);
    }
}

// The five tables of an entry that are asked whether they are empty, in
// the order pictures, page picture, (no variables), touch cells, key macros, recipes.
std::vector<CRpTable*> CTableMirakPageViewItem::pageTables(int entry) const {
    // The positions must match the DataSet enum, since AppendPrintTables indexes the result with
    // it. The variables slot is null because that table is looked up separately.
    return {entryOf(m_pictures, entry), entryOf(m_pageViews, entry), nullptr, entryOf(m_touchCells, entry),
            entryOf(m_keyMacros, entry), entryOf(m_recipes, entry)};
}

void CTableMirakPageViewItem::AppendPrintTables(CTableContainer& container, const int selection[kDataSetCount],
                                                CUIntArray& pageList, CProject* project) {
    const INT_PTR listed = pageList.GetSize();
    // A list that already ends in a special entry counts as complete, so a second call with the
    // same list does not add the special pages twice.
    if (listed == 0 || (pageList.GetAt(listed - 1) & kSpecialEntry) == 0) {
        m_specialPages.SetProject(project);
        for (int special = 1; special <= kSpecialPages; ++special)
            if (m_specialPages.PrintsSpecialPage(special))
                pageList.Add(static_cast<UINT>(m_nPageCount + special) | kSpecialEntry);
    }
    // Without project data the one placeholder set is printed once, whatever the page list holds.
    // Otherwise entries count from 1: with 3 panel pages, special page 2 is entered as 5 with the
    // special bit, which gives index 4, right after special page 1 at 3.
    const INT_PTR count = m_nPageCount == -1 ? 1 : pageList.GetSize();
    // Destroys the headings and spacers of the previous call, so a container filled by it must not
    // be used any more.
    m_made.clear();
    for (INT_PTR i = 0; i < count; ++i) {
        const int entry = m_nPageCount == -1 ? 0 : static_cast<int>(pageList.GetAt(i) & ~kSpecialEntry) - 1;
        const std::vector<CRpTable*> tables = pageTables(entry);
        // A damaged or stale page list names no entry of this item.
        if (tables[kPagePicture] == nullptr) continue;
        const bool panelPage = entry < m_nPageCount || (m_nPageCount == -1 && entry == 0);
        // Chosen variables count as content on a panel page without a look at the table. The other
        // sets are asked in turn until one has something; their pointers are valid because those
        // five lists grow together, and the page picture was found above.
        bool content = selection[kVariables] && panelPage;
        for (const int set : {kPictures, kPagePicture, kTouchCells, kKeyMacros, kRecipes})
            content = content || (selection[set] && !tables[set]->CheckEmpty(project));
        // Headings and spacers name the page by the identifier its own tables carry.
        const int page = static_cast<CTableMirakPageView*>(tables[kPagePicture])->GetPage();
        // A chosen page picture goes in even when the page has no content, and takes the place of
        // the heading.
        if (selection[kPagePicture]) {
            container.AddTable(tables[kPagePicture]);
        } else if (content) {
            container.AddTable(m_made.emplace_back(std::make_unique<CTableDummy>(CTableDummy::kPageHeading, page)).get());
        }
        // Whether a set is empty decides about heading and spacer only; a chosen list is added
        // either way.
        for (const int set : {kPictures, kTouchCells, kKeyMacros, kRecipes})
            if (selection[set]) container.AddTable(tables[set]);
        CRpTable* variables = panelPage ? entryOf(m_variables, entry) : nullptr;
        if (selection[kVariables] && variables) container.AddTable(variables);
        if (content) container.AddTable(m_made.emplace_back(std::make_unique<CTableDummy>(CTableDummy::kSpacer, page)).get());
        // Covers the tables that were not chosen as well, and skips the null variables slot.
        for (CRpTable* table : tables)
            if (table) table->SetPageBreakAfter(0);
        if (variables && entry < m_nPageCount) variables->SetPageBreakAfter(0);
    }
}

// Takes the index into the lists, counted from 0, not a page list entry.
int CTableMirakPageViewItem::GetPageViewStartPage(int entry) const {
    const CRpTable* table = entryOf(m_pageViews, entry);
    return table ? table->GetFirstPage() : -1;
}

// The base record, the layout and the setting bytes must keep this order, as loading reads them
// back in the same sequence. The type is set again to 213, whatever the base record held.
void CTableMirakPageViewItem::Serialize(CArchive& ar) {
    CBasicItem::Serialize(ar);
    m_nType = tableitems::kFirstTableCode + kKind;
    m_layout.Serialize(ar);
    int* const flags = m_dataSets.flags;
    // This is the order in the template, which differs from the enum in its first two places. The
    // recipes flag and the layout stand last, so that the older, shorter record is simply the
    // first five.
    int* const stored[] = {&flags[kPagePicture], &flags[kPictures], &flags[kVariables], &flags[kTouchCells],
                           &flags[kKeyMacros], &flags[kRecipes], &m_dataSets.layout};
    if (ar.IsStoring()) {
        for (const int* setting : stored) ar << static_cast<BYTE>(*setting);
        return;
    }
    // For a version 47 template only 5 bytes are read. The last two settings keep their present
    // values, and the archive stands at the start of whatever follows.
    const int settings = GetTemplateFileVersion() >= kFirstRecipesVersion ? 7 : 5;
    for (int i = 0; i < settings; ++i) {
        BYTE value = 0;
        ar >> value;
        *stored[i] = value;
    }
}

// The general page works on m_layout, the settings that Serialize stores, and not on the tables in
// the lists.
bool CTableMirakPageViewItem::EditProperties() {
    TableSheet sheet(LoadReportText(IDS_TABLE_SHEET_FIRST + kKind));
    m_generalPage.SetTable(&m_layout);
    sheet.AddPage(&m_generalPage);
    if (CFontContainer* styles = GetFontContainer()) sheet.AddPage(&styles->GetStylePage());
    sheet.AddPage(&m_dataSetsPage);
    m_specialPages.SetProject(m_pProject);
    sheet.AddPage(&m_specialPages);
    // The page needs both a loaded project and the shared selection; otherwise the sheet opens
    // without it.
    if (datatable::IsLoaded(m_pProject) && tableitems::GetSharedPanelPageList()) {
        sheet.panelPages.SetPageList(tableitems::GetSharedPanelPageList());
        sheet.AddPage(&sheet.panelPages);
    }
    return sheet.DoModal() == IDOK;
}
