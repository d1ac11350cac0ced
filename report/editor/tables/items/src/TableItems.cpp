/*
 * Implements the report items that each own one data table, and the factory that makes them by
 * kind number. CTableItem holds the common course of loading, rebuilding and editing, and calls
 * virtual hooks where kinds differ. TableItemOf answers those hooks at compile time from the table
 * class, so a kind's special cases stand together in one template. A rebuild replaces the table
 * object and carries its settings over; the property sheet copies settings out to its pages and
 * takes them back after OK. The panel page selection is one pointer shared by all items.
 */
#include "reporttableitems/TableItems.h"

#include "TableSheet.h"
#include "afx/CArchive.h"
#include "reportshell/CFieldContainer.h"
#include "reportshell/CFontContainer.h"
#include "reportshell/ReportText.h"
#include "reporttables/DataTable.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"

// CTableItem is abstract, so it gets run-time class information but no way to be created from an
// archive; the concrete classes have that.
IMPLEMENT_DYNAMIC(CTableItem, CBasicItem)

namespace {
// Borrowed, never deleted here. While it is null, no sheet offers the panel pages page, so it has
// to be set back to null before the list it names goes away.
CPanelPageList* g_pSharedPanelPages = nullptr;
}  // namespace

namespace tableitems {

void SetSharedPanelPageList(CPanelPageList* list) { g_pSharedPanelPages = list; }
CPanelPageList* GetSharedPanelPageList() { return g_pSharedPanelPages; }

}  // namespace tableitems

// The table comes in ready made because a base constructor cannot reach the derived class's
// NewTable. From here on m_pTable is never null. Kind 4, for example, gets the type code 204, and
// its tree interface the same number.
CTableItem::CTableItem(int kind, std::unique_ptr<CRpTable> table, CProject* project)
    : m_nKind(kind), m_pTable(std::move(table)), m_xTreeItem(tableitems::kFirstTableCode + kind),
      m_pProject(project) {
    SetName(GetTableTypeName(kind));
    m_nType = tableitems::kFirstTableCode + kind;
    m_nTreeImage = tableitems::kTableTreeImage;
}

CTableItem::~CTableItem() = default;

// With a version 45 template a global key macros item reads nothing at all, not even the base
// record, and keeps its defaults. Storing has no such exception, so the record is written every
// time.
void CTableItem::Serialize(CArchive& ar) {
    // Templates before this version hold an empty record for this kind.
    if (m_nKind == CTableGlobalMacros::kKind && !ar.IsStoring() &&
        GetTemplateFileVersion() < tableitems::kFirstGlobalMacrosVersion)
        return;
    CBasicItem::Serialize(ar);
    // The stored class decides the kind; a type code that disagrees with it
    // would make the item answer for another table.
    m_nType = tableitems::kFirstTableCode + m_nKind;
    // The table's record follows the base record directly, both when storing and when loading.
    m_pTable->Serialize(ar);
}

// Replaces the table instead of refilling it, so a pointer got from GetTable earlier is dead
// afterwards, except for the report contents. The order matters: copy the layout values, make the
// successor, carry over the kind's settings while both tables exist, then prepare the new table
// and lay the old layout over it.
void CTableItem::RebuildFromProject(CProject* project) {
    // The report contents keep their table: it is filled by the layout.
    if (m_nKind == CTableReportContents::kKind) return;
    // The cross reference takes the project over here and the project information at the end. The
    // other kinds keep the one their constructor got and only pass this one to PrepareTable.
    if (m_nKind == CTableCrossReference::kKind) m_pProject = project;
    // This reference dies with the move into m_pTable below, so everything wanted from the old
    // table has to be read before that.
    const CRpTable& old = *m_pTable;
    const int pageBreak = old.GetPageBreakAfter();
    const int fullWidth = old.GetFullPageWidth();
    const int alignment = old.GetAlignment();
    const int spacing = old.GetLineSpacing();
    const int percent = old.GetWidthPercent();
    // Made before the old table goes: a failed allocation leaves the item whole.
    std::unique_ptr<CRpTable> table = NewTable();
    KeepOwnSettings(old, *table);
    m_pTable = std::move(table);
    PrepareTable(*m_pTable, project);
    // Applied after PrepareTable, so the user's layout wins over anything the preparation sets.
    m_pTable->SetWidthPercent(percent);
    // Any value other than 0 becomes 1 here and for the full width; the remaining settings pass
    // unchanged.
    m_pTable->SetPageBreakAfter(pageBreak != 0 ? 1 : 0);
    m_pTable->SetFullPageWidth(fullWidth != 0 ? 1 : 0);
    m_pTable->SetAlignment(alignment);
    m_pTable->SetLineSpacing(spacing);
    m_pTable->MakeSettingsOwn();
    if (m_nKind == CTableProjectInformation::kKind) m_pProject = project;
}

// The pages are added in the order general, styles, then the kind's own.
bool CTableItem::EditProperties() {
    TableSheet sheet(LoadReportText(IDS_TABLE_SHEET_FIRST + static_cast<UINT>(m_nKind)));
    sheet.general.SetTable(m_pTable.get());
    sheet.AddPage(&sheet.general);
    CFontContainer* styles = GetFontContainer();
    if (HasStylesPage() && styles != nullptr) sheet.AddPage(&styles->GetStylePage());
    AddOwnPages(sheet);
    // Any other ending leaves before TakeOwnPages, so the values in the kind's own pages are not
    // copied to the table.
    if (sheet.DoModal() != IDOK) return false;
    TakeOwnPages(sheet);
    // The chosen fields change what the table holds at once.
    if (m_nKind == CTableProjectInformation::kKind) RebuildFromProject(m_pProject);
    return true;
}

bool CTableItem::OffersPanelPages() const {
    return datatable::IsLoaded(m_pProject) && tableitems::GetSharedPanelPageList() != nullptr;
}

// Tests the condition itself, so the kinds call it without asking first.
void CTableItem::AddPanelPages(TableSheet& sheet) {
    if (!OffersPanelPages()) return;
    sheet.panelPages.SetPageList(tableitems::GetSharedPanelPageList());
    sheet.AddPage(&sheet.panelPages);
}

// The kinds' differences, chosen by their table class.

template <class Table, int Kind>
TableItemOf<Table, Kind>::TableItemOf(CProject* project) : CTableItem(Kind, std::make_unique<Table>(), nullptr) {
    // Without a project the table keeps its plain defaults; the placeholder of the macro
    // definitions, for instance, is then built only by a later rebuild.
    if (project == nullptr) return;
    // During construction this call ends in this template's own PrepareTable, so an override in a
    // class derived from it would not take part.
    PrepareTable(*m_pTable, project);
    m_pProject = project;
}

// Kind is a compile-time constant, so each class contains just one of the two branches.
template <class Table, int Kind>
HTREEITEM TableItemOf<Table, Kind>::InsertIntoTree(CTreeCtrl& tree, HTREEITEM parent, HTREEITEM after) {
    // The draft page view stands in no node of the tree.
    if constexpr (Kind == CTableDraftPageView::kKind) {
        return nullptr;
    } else {
        return CBasicItem::InsertIntoTree(tree, parent, after);
    }
}

// For all kinds but these three the call does nothing.
template <class Table, int Kind>
void TableItemOf<Table, Kind>::ResetTableState() {
    // The slow tables, filled once and then kept until this.
    if constexpr (Kind == 0 || Kind == 9 || Kind == 19) {
        m_pTable->m_bBuilt = 0;
        m_pTable->m_bFrozen = 0;
    }
}

// Both arguments must be of class Table, which holds because the constructor and NewTable make no
// other. The compile-time tests are needed, not just quicker: the members named in a branch do not
// exist in every table class. A setting not copied here or by RebuildFromProject falls back to its
// default at each rebuild.
template <class Table, int Kind>
void TableItemOf<Table, Kind>::KeepOwnSettings(const CRpTable& from, CRpTable& to) const {
    const auto& old = static_cast<const Table&>(from);
    auto& table = static_cast<Table&>(to);
    if constexpr (tableitems::HasSymbolStyles<Table>) {
        table.m_nYesSymbolStyle = old.m_nYesSymbolStyle;
        table.m_nNoSymbolStyle = old.m_nNoSymbolStyle;
    }
    if constexpr (std::same_as<Table, CTableCrossReference>) table.m_nSortFlag = old.m_nSortFlag;
    if constexpr (std::same_as<Table, CTableDraftPageView>) {
        table.m_nPicturesPerRow = old.m_nPicturesPerRow;
        table.m_bShowNormalPages = old.m_bShowNormalPages;
        table.m_bShowSpecialPages = old.m_bShowSpecialPages;
    }
    if constexpr (std::same_as<Table, CTableRecipes>) table.SetGroupingMode(old.GetGroupingMode());
}

// Just two kinds have work to do here: the draft page view sets up its pages and the macro
// definitions build their placeholder.
template <class Table, int Kind>
void TableItemOf<Table, Kind>::PrepareTable(CRpTable& to, CProject* project) const {
    auto& table = static_cast<Table&>(to);
    if constexpr (std::same_as<Table, CTableDraftPageView>) table.PreparePages(project, nullptr);
    if constexpr (std::same_as<Table, CTableMacroDefinitions>) table.BuildPlaceholder();
    (void)table;
    (void)project;
}

// Fills the pages from the table; TakeOwnPages is the way back. A setting added to one of them
// needs its line in the other and, to survive a rebuild, in KeepOwnSettings.
template <class Table, int Kind>
void TableItemOf<Table, Kind>::AddOwnPages(TableSheet& sheet) {
    Table& table = GetKindTable();
    if constexpr (tableitems::HasSymbolStyles<Table>) {
        sheet.marks.SetYesStyle(table.m_nYesSymbolStyle);
        sheet.marks.SetNoStyle(table.m_nNoSymbolStyle);
        sheet.AddPage(&sheet.marks);
    }
    if constexpr (std::same_as<Table, CTableCrossReference>) {
        AddPanelPages(sheet);
        // The flag passes through a yes or no: a stored 2 shows as TRUE and comes back as 1 after
        // OK.
        sheet.crossReference.m_bSortByName = table.m_nSortFlag != 0 ? TRUE : FALSE;
        sheet.AddPage(&sheet.crossReference);
    }
    // This page belongs to the field container, so TakeOwnPages has nothing to copy for it.
    // EditProperties rebuilds the table after OK instead.
    if constexpr (std::same_as<Table, CTableProjectInformation>) {
        if (CFieldContainer* fields = GetFieldContainer()) sheet.AddPage(&fields->GetProjectInfoFieldsPage());
    }
    (void)table;
}

template <class Table, int Kind>
void TableItemOf<Table, Kind>::TakeOwnPages(TableSheet& sheet) {
    Table& table = GetKindTable();
    if constexpr (tableitems::HasSymbolStyles<Table>) {
        using Style = decltype(table.m_nYesSymbolStyle);
        // The casts turn the page's values back into the type of the table's members, which is
        // taken from the yes style and used for both.
        table.m_nYesSymbolStyle = static_cast<Style>(sheet.marks.GetYesStyle());
        table.m_nNoSymbolStyle = static_cast<Style>(sheet.marks.GetNoStyle());
    }
    if constexpr (std::same_as<Table, CTableCrossReference>) table.m_nSortFlag = sheet.crossReference.m_bSortByName ? 1 : 0;
    (void)table;
    (void)sheet;
}

// The draft page view's own page stays with the item.

CTableDraftPageViewItem::CTableDraftPageViewItem() : m_pThumbnailsPage(std::make_unique<CDraftViewPropertiesPage>()) {}

// The base constructor runs first and already prepares the table, so nothing called from there may
// use the thumbnails page, which does not exist yet.
CTableDraftPageViewItem::CTableDraftPageViewItem(CProject* project)
    : TableItemOf(project), m_pThumbnailsPage(std::make_unique<CDraftViewPropertiesPage>()) {}

// Defined here, where the page's class is complete; the header only declares it.
CTableDraftPageViewItem::~CTableDraftPageViewItem() = default;

// Replaces the template's version for this kind and does not call it, so all of the kind's pages
// must be added here.
void CTableDraftPageViewItem::AddOwnPages(TableSheet& sheet) {
    CTableDraftPageView& table = GetKindTable();
    // The page counts from 0 where the table counts from 2: 5 pictures per row show as 3, and
    // TakeOwnPages adds the 2 again.
    m_pThumbnailsPage->m_nPagesPerRow = table.m_nPicturesPerRow - 2;
    m_pThumbnailsPage->m_bCommonPages = table.m_bShowNormalPages != 0 ? TRUE : FALSE;
    m_pThumbnailsPage->m_bSpecialPages = table.m_bShowSpecialPages != 0 ? TRUE : FALSE;
    // The sheet gets a plain pointer; the item keeps the page, and with it the page's state, after
    // the sheet is gone.
    sheet.AddPage(m_pThumbnailsPage.get());
    AddPanelPages(sheet);
}

void CTableDraftPageViewItem::TakeOwnPages(TableSheet&) {
    CTableDraftPageView& table = GetKindTable();
    table.m_nPicturesPerRow = m_pThumbnailsPage->m_nPagesPerRow + 2;
    table.m_bShowNormalPages = m_pThumbnailsPage->m_bCommonPages ? 1 : 0;
    table.m_bShowSpecialPages = m_pThumbnailsPage->m_bSpecialPages ? 1 : 0;
}

// Every kind's class and its record in the class registry.

#define PAV_IMPLEMENT_TABLE_ITEM(ItemClass, Table, Kind) \
    template class TableItemOf<Table, Kind>;             \
    IMPLEMENT_SERIAL(ItemClass, CTableItem, 1)

// Each line instantiates the kind's template where its member bodies are visible, to match the
// extern declaration in the header. CTableItem is named as the base because TableItemOf has no
// class record of its own. A new kind needs a line here, a declaration in the header and a case in
// CreateTableItem.
PAV_IMPLEMENT_TABLE_ITEM(CTableAlarmListItem, CTableAlarmList, 0)
PAV_IMPLEMENT_TABLE_ITEM(CTableCrossReferenceItem, CTableCrossReference, 1)
PAV_IMPLEMENT_TABLE_ITEM(CTableDataTransferItem, CTableDataTransfer, 2)
PAV_IMPLEMENT_TABLE_ITEM(CTableInterlockMailboxItem, CTableInterlockMailbox, 3)
PAV_IMPLEMENT_TABLE_ITEM(CTableDraftPageViewItem, CTableDraftPageView, 4)
PAV_IMPLEMENT_TABLE_ITEM(CTableNetworkConfigurationItem, CTableNetworkConfiguration, 5)
PAV_IMPLEMENT_TABLE_ITEM(CTablePanelPrinterSetupItem, CTablePanelPrinterSetup, 6)
PAV_IMPLEMENT_TABLE_ITEM(CTablePanelResourcesItem, CTablePanelResources, 7)
PAV_IMPLEMENT_TABLE_ITEM(CTablePanelSetupItem, CTablePanelSetup, 8)
PAV_IMPLEMENT_TABLE_ITEM(CTablePasswordListItem, CTablePasswordList, 9)
PAV_IMPLEMENT_TABLE_ITEM(CTableRemotePassThroughItem, CTableRemotePassThrough, 10)
PAV_IMPLEMENT_TABLE_ITEM(CTableReportContentsItem, CTableReportContents, 11)
PAV_IMPLEMENT_TABLE_ITEM(CTableReservedDataAreaItem, CTableReservedDataArea, 12)
PAV_IMPLEMENT_TABLE_ITEM(CTableUsedMemoryItem, CTableUsedMemory, 14)
PAV_IMPLEMENT_TABLE_ITEM(CTableProjectInformationItem, CTableProjectInformation, 15)
PAV_IMPLEMENT_TABLE_ITEM(CTablePLCSetupItem, CTablePLCSetup, 16)
PAV_IMPLEMENT_TABLE_ITEM(CTableMacroDefinitionsItem, CTableMacroDefinitions, 17)
PAV_IMPLEMENT_TABLE_ITEM(CTableGlobalMacrosItem, CTableGlobalMacros, 18)
PAV_IMPLEMENT_TABLE_ITEM(CTableRecipesItem, CTableRecipes, 19)
PAV_IMPLEMENT_TABLE_ITEM(CTablePanelKeyMacrosItem, CTablePanelKeyMacros, 20)
PAV_IMPLEMENT_TABLE_ITEM(CTablePicturesListItem, CTablePicturesList, 21)
PAV_IMPLEMENT_TABLE_ITEM(CTableTouchCellsListItem, CTableTouchCellsList, 22)
PAV_IMPLEMENT_TABLE_ITEM(CTableVariableListItem, CTableVariableList, 23)
PAV_IMPLEMENT_TABLE_ITEM(CTablePavimoSetupItem, CTablePavimoSetup, 25)

namespace tableitems {

namespace {
// The item comes from new as a plain pointer, so whoever receives it has to take over its
// ownership.
template <class Item>
CTableItem* make(CProject* project) {
    return project != nullptr ? new Item(project) : new Item();
}
}  // namespace

// The numbers must agree with the Kind arguments in the header, or an item would be made for
// another table than the one asked for.
CTableItem* CreateTableItem(int kind, CProject* project) {
    switch (kind) {
    case 0: return make<CTableAlarmListItem>(project);
    case 1: return make<CTableCrossReferenceItem>(project);
    case 2: return make<CTableDataTransferItem>(project);
    case 3: return make<CTableInterlockMailboxItem>(project);
    case 4: return make<CTableDraftPageViewItem>(project);
    case 5: return make<CTableNetworkConfigurationItem>(project);
    case 6: return make<CTablePanelPrinterSetupItem>(project);
    case 7: return make<CTablePanelResourcesItem>(project);
    case 8: return make<CTablePanelSetupItem>(project);
    case 9: return make<CTablePasswordListItem>(project);
    case 10: return make<CTableRemotePassThroughItem>(project);
    case 11: return make<CTableReportContentsItem>(project);
    case 12: return make<CTableReservedDataAreaItem>(project);
    case 14: return make<CTableUsedMemoryItem>(project);
    case 15: return make<CTableProjectInformationItem>(project);
    case 16: return make<CTablePLCSetupItem>(project);
    case 17: return make<CTableMacroDefinitionsItem>(project);
    case 18: return make<CTableGlobalMacrosItem>(project);
    case 19: return make<CTableRecipesItem>(project);
    case 20: return make<CTablePanelKeyMacrosItem>(project);
    case 21: return make<CTablePicturesListItem>(project);
    case 22: return make<CTableTouchCellsListItem>(project);
    case 23: return make<CTableVariableListItem>(project);
    case 25: return make<CTablePavimoSetupItem>(project);
    // Kind 13 ends here too: the display preview item is derived from CBasicItem, not CTableItem,
    // and cannot be returned by this function. Kind 24 and numbers outside 0 to 25 also give null.
    default: return nullptr;
    }
}

}  // namespace tableitems
