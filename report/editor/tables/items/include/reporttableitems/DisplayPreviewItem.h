// The display preview item: for every panel page and each special page a
// set of tables (the page's picture and the lists of its pictures,
// variables, touch cells, key macros and recipes), of which a print takes
// the chosen data sets of the chosen pages.
#pragma once

#include <memory>
#include <vector>

#include "reporttableitems_export.h"
#include "afx/TypedArrays.h"
#include "reportitemdialogs/TableDialogs.h"
#include "reportitemdialogs/TablePages.h"
#include "reportlayout/CRpTable.h"
#include "reportlayout/ReportTree.h"

class CTableContainer;
class CTableDummy;
class CTableMirakPageView;
class CTablePicturesList;
class CTableVariableList;
class CTableTouchCellsList;
class CTablePanelKeyMacros;
class CTableRecipesList;

class REPORTTABLEITEMS_EXPORT CTableMirakPageViewItem : public CBasicItem {
    DECLARE_SERIAL(CTableMirakPageViewItem)

public:
    using XTreeItem = TreeInterface;
    static constexpr int kKind = 13;
    static constexpr int kSpecialPages = 9;
    // Page list entries of special pages carry this bit.
    static constexpr UINT kSpecialEntry = 0x8000;
    // Templates from this version on store the recipes setting and layout.
    static constexpr int kFirstRecipesVersion = 48;
    // The order of the data-set selection handed to AppendPrintTables.
    enum DataSet { kPictures, kPagePicture, kVariables, kTouchCells, kKeyMacros, kRecipes, kDataSetCount };

    CTableMirakPageViewItem();
    explicit CTableMirakPageViewItem(CProject* project);
    ~CTableMirakPageViewItem() override;

    void Serialize(CArchive& ar) override;
    // The table of page entry i of the list; null outside it.
    CRpTable* GetPageViewTable(int i) override;
    CRpTable* GetPicturesTable(int i) override;
    CRpTable* GetVariablesTable(int i) override;
    CRpTable* GetTouchCellsTable(int i) override;
    CRpTable* GetKeyMacrosTable(int i) override;
    CRpTable* GetRecipesTable(int i) override;
    void ResetTableState() override;
    void RebuildFromProject(CProject* project) override;
    TreeInterface* GetTreeInterface() override { return &m_xTreeItem; }

    // Puts the chosen data sets of the listed pages into the container,
    // after adding the chosen special pages to the page list.
    void AppendPrintTables(CTableContainer& container, const int selection[kDataSetCount], CUIntArray& pageList,
                           CProject* project);
    // The first printed page of the entry's page picture; -1 outside the list.
    int GetPageViewStartPage(int entry) const;
    bool EditProperties();

    int GetPageCount() const { return m_nPageCount; }
    PageViewDataSets& GetDataSets() { return m_dataSets; }
    CSpecialMirPGPage& GetSpecialPagesPage() { return m_specialPages; }
    CRpTable& GetLayoutSettings() { return m_layout; }
    const std::vector<std::unique_ptr<CTableDummy>>& GetMadeTables() const { return m_made; }

private:
    void clearLists();
    void appendPageSet(int page, bool withVariables);
    std::vector<CRpTable*> pageTables(int entry) const;

    XTreeItem m_xTreeItem{213};
    CProject* m_pProject = nullptr;
    int m_nPageCount = -1;
    std::vector<std::unique_ptr<CTableMirakPageView>> m_pageViews;
    std::vector<std::unique_ptr<CTablePicturesList>> m_pictures;
    std::vector<std::unique_ptr<CTableVariableList>> m_variables;
    std::vector<std::unique_ptr<CTableTouchCellsList>> m_touchCells;
    std::vector<std::unique_ptr<CTablePanelKeyMacros>> m_keyMacros;
    std::vector<std::unique_ptr<CTableRecipesList>> m_recipes;
    std::vector<std::unique_ptr<CTableDummy>> m_made;
    PageViewDataSets m_dataSets;
    CTablePropertiesDialog m_generalPage;
    CPageViewDataSets m_dataSetsPage;
    CSpecialMirPGPage m_specialPages;
    CRpTable m_layout;
};
