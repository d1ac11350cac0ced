// The table items: one report item per table kind, each owning the data
// table of its kind. An item keeps the user's layout settings of its table
// across a rebuild from a project, stores itself and its table in the
// template, stands in the report tree and opens its kind's property sheet.
#pragma once

#include <concepts>
#include <memory>

#include "reporttableitems_export.h"
#include "reportlayout/CRpTable.h"
#include "reportlayout/ReportTree.h"
#include "reporttables/CTableAlarmList.h"
#include "reporttables/CTableCrossReference.h"
#include "reporttables/CTablePLCSetup.h"
#include "reporttables/CTablePanelPrinterSetup.h"
#include "reporttables/CTablePanelSetup.h"
#include "reporttables/CTablePasswordList.h"
#include "reporttables/CTableReportContents.h"
#include "reporttables/CTableTouchCellsList.h"
#include "reporttables/CTableUsedMemory.h"
#include "reporttables/CTableVariableList.h"
#include "reporttables/KeyMacroGroups.h"
#include "reporttables/PageViewTables.h"
#include "reporttables/RecipeTables.h"
#include "reporttables/ResourceTables.h"
#include "reporttables/SimpleTables.h"
#include "reporttables/TransferTables.h"

class CProject;
class CPanelPageList;
class CDraftViewPropertiesPage;
class TableSheet;
class CTableItem;

namespace tableitems {
// Item type codes are the table kind plus this.
inline constexpr int kFirstTableCode = 200;
// The tree picture of every table item.
inline constexpr int kTableTreeImage = 6;
// The template version from which a global key macros item has a record.
inline constexpr int kFirstGlobalMacrosVersion = 46;

// The panel page selection the document keeps for the whole program; the
// sheets of the cross reference and the draft view edit it.
REPORTTABLEITEMS_EXPORT void SetSharedPanelPageList(CPanelPageList* list);
REPORTTABLEITEMS_EXPORT CPanelPageList* GetSharedPanelPageList();

// A new item of the kind (0 to 25), or null for a kind with no item class.
REPORTTABLEITEMS_EXPORT CTableItem* CreateTableItem(int kind, CProject* project = nullptr);
}  // namespace tableitems

// What every table item shares: the owned table, the borrowed project, the
// tree interface, the rebuild that keeps the layout settings and the sheet.
class REPORTTABLEITEMS_EXPORT CTableItem : public CBasicItem {
    DECLARE_DYNAMIC(CTableItem)

public:
    using XTreeItem = TreeInterface;

    ~CTableItem() override;
    int GetKind() const { return m_nKind; }
    CProject* GetProject() const { return m_pProject; }
    CRpTable* GetTable() override { return m_pTable.get(); }
    TreeInterface* GetTreeInterface() override { return &m_xTreeItem; }
    // The item base record, then the table's.
    void Serialize(CArchive& ar) override;
    void RebuildFromProject(CProject* project) override;
    // Opens the kind's sheet, modal; true when it ended with OK.
    bool EditProperties();

protected:
    CTableItem(int kind, std::unique_ptr<CRpTable> table, CProject* project);

    // A fresh table of the kind with its defaults.
    virtual std::unique_ptr<CRpTable> NewTable() const = 0;
    // The kind's own settings, from the table being replaced to its successor.
    virtual void KeepOwnSettings(const CRpTable& from, CRpTable& to) const = 0;
    // What the kind's table does with a project once it is made.
    virtual void PrepareTable(CRpTable& table, CProject* project) const = 0;
    // The kind's own pages of the sheet; copied back after OK.
    virtual void AddOwnPages(TableSheet& sheet) = 0;
    virtual void TakeOwnPages(TableSheet& sheet) = 0;
    // Whether the kind's sheet has the styles page.
    virtual bool HasStylesPage() const { return true; }

    // Whether the item can show the panel pages page: a loaded project.
    bool OffersPanelPages() const;
    void AddPanelPages(TableSheet& sheet);

    int m_nKind;
    std::unique_ptr<CRpTable> m_pTable;
    XTreeItem m_xTreeItem;
    CProject* m_pProject = nullptr;
};

namespace tableitems {
// The yes and no symbol styles of the kinds that print check marks.
template <class Table>
concept HasSymbolStyles = requires(Table table) {
    table.m_nYesSymbolStyle;
    table.m_nNoSymbolStyle;
};
}  // namespace tableitems

// One table kind: its table class and kind number. The kind's differences
// are chosen here by its table class.
template <class Table, int Kind>
class TableItemOf : public CTableItem {
public:
    static constexpr int kKind = Kind;

    Table& GetKindTable() { return static_cast<Table&>(*m_pTable); }
    HTREEITEM InsertIntoTree(CTreeCtrl& tree, HTREEITEM parent, HTREEITEM after) override;
    void ResetTableState() override;

protected:
    explicit TableItemOf(CProject* project = nullptr);
    std::unique_ptr<CRpTable> NewTable() const override { return std::make_unique<Table>(); }
    void KeepOwnSettings(const CRpTable& from, CRpTable& to) const override;
    void PrepareTable(CRpTable& table, CProject* project) const override;
    void AddOwnPages(TableSheet& sheet) override;
    void TakeOwnPages(TableSheet& sheet) override;
    bool HasStylesPage() const override { return Kind != 19 && Kind != 17; }
};

// The classes by kind, each stored in templates under its own name. Each
// kind's base is instantiated once, in the library, and exported from there.
#define PAV_TABLE_ITEM(ItemClass, Table, Kind)                                     \
    extern template class REPORTTABLEITEMS_EXPORT TableItemOf<Table, Kind>;        \
    class REPORTTABLEITEMS_EXPORT ItemClass : public TableItemOf<Table, Kind> {    \
        DECLARE_SERIAL(ItemClass)                                                  \
                                                                                   \
    public:                                                                        \
        ItemClass() = default;                                                     \
        explicit ItemClass(CProject* project) : TableItemOf<Table, Kind>(project) {} \
    };

PAV_TABLE_ITEM(CTableAlarmListItem, CTableAlarmList, 0)
PAV_TABLE_ITEM(CTableCrossReferenceItem, CTableCrossReference, 1)
PAV_TABLE_ITEM(CTableDataTransferItem, CTableDataTransfer, 2)
PAV_TABLE_ITEM(CTableInterlockMailboxItem, CTableInterlockMailbox, 3)
PAV_TABLE_ITEM(CTableNetworkConfigurationItem, CTableNetworkConfiguration, 5)
PAV_TABLE_ITEM(CTablePanelPrinterSetupItem, CTablePanelPrinterSetup, 6)
PAV_TABLE_ITEM(CTablePanelResourcesItem, CTablePanelResources, 7)
PAV_TABLE_ITEM(CTablePanelSetupItem, CTablePanelSetup, 8)
PAV_TABLE_ITEM(CTablePasswordListItem, CTablePasswordList, 9)
PAV_TABLE_ITEM(CTableRemotePassThroughItem, CTableRemotePassThrough, 10)
PAV_TABLE_ITEM(CTableReportContentsItem, CTableReportContents, 11)
PAV_TABLE_ITEM(CTableReservedDataAreaItem, CTableReservedDataArea, 12)
PAV_TABLE_ITEM(CTableUsedMemoryItem, CTableUsedMemory, 14)
PAV_TABLE_ITEM(CTableProjectInformationItem, CTableProjectInformation, 15)
PAV_TABLE_ITEM(CTablePLCSetupItem, CTablePLCSetup, 16)
PAV_TABLE_ITEM(CTableMacroDefinitionsItem, CTableMacroDefinitions, 17)
PAV_TABLE_ITEM(CTableGlobalMacrosItem, CTableGlobalMacros, 18)
PAV_TABLE_ITEM(CTableRecipesItem, CTableRecipes, 19)
PAV_TABLE_ITEM(CTablePanelKeyMacrosItem, CTablePanelKeyMacros, 20)
PAV_TABLE_ITEM(CTablePicturesListItem, CTablePicturesList, 21)
PAV_TABLE_ITEM(CTableTouchCellsListItem, CTableTouchCellsList, 22)
PAV_TABLE_ITEM(CTableVariableListItem, CTableVariableList, 23)
PAV_TABLE_ITEM(CTablePavimoSetupItem, CTablePavimoSetup, 25)

// The draft page view keeps its thumbnails page for its life, so the page
// survives between two openings of the sheet.
extern template class REPORTTABLEITEMS_EXPORT TableItemOf<CTableDraftPageView, 4>;
class REPORTTABLEITEMS_EXPORT CTableDraftPageViewItem : public TableItemOf<CTableDraftPageView, 4> {
    DECLARE_SERIAL(CTableDraftPageViewItem)

public:
    CTableDraftPageViewItem();
    explicit CTableDraftPageViewItem(CProject* project);
    ~CTableDraftPageViewItem() override;
    CDraftViewPropertiesPage& GetThumbnailsPage() { return *m_pThumbnailsPage; }

protected:
    void AddOwnPages(TableSheet& sheet) override;
    void TakeOwnPages(TableSheet& sheet) override;

private:
    std::unique_ptr<CDraftViewPropertiesPage> m_pThumbnailsPage;
};
