// Choosing the kind of a new table, the general page of every table's sheet
// (placement, width, page break), and the two pages of the panel page
// picture table: the data sets it prints and the panel pages it covers.
#pragma once

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "reportitemdialogs_export.h"
#include "afxui/CPropertySheet.h"
#include "afxui/afxwin.h"
class CRpTable;
namespace itemdialogs {
class PictureSet;
}

// The table kinds offered for insertion, in list order, as item type codes.
// The inserting command turns a returned index back into its code here.
inline constexpr int kOfferedTableCodes[] = {200, 201, 202, 203, 205, 206, 208, 209, 210,
                                             211, 212, 213, 214, 215, 218, 219, 216};
inline constexpr int kOfferedTableCount = static_cast<int>(std::size(kOfferedTableCodes));
// The code of a list index; -1 outside the list.
REPORTITEMDIALOGS_EXPORT int OfferedTableCode(int index);

// Picks one table kind, or asks for all of them ("Insert &all").
class REPORTITEMDIALOGS_EXPORT CTableSelectDialog : public CDialog {
    DECLARE_DYNAMIC(CTableSelectDialog)

public:
    explicit CTableSelectDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

    // The list index chosen, -1 when none was.
    int m_nSelection = -1;
    // 1 when "Insert &all" closed the dialog.
    int m_nInsertAll = 0;

protected:
    void OnInsertAll();
    void OnListDoubleClicked();

    DECLARE_MESSAGE_MAP()
};

// Where a table stands on the page, how wide it is and whether a page break
// follows each data set. Written to the table on OK.
class REPORTITEMDIALOGS_EXPORT CTablePropertiesDialog : public CPropertyPage {
    DECLARE_DYNAMIC(CTablePropertiesDialog)

public:
    CTablePropertiesDialog();
    ~CTablePropertiesDialog() override;
    void SetTable(CRpTable* table) { m_pTable = table; }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    // The width is checked here: the sheet's OK runs every page's Apply.
    BOOL OnApply() override;
    void OnOK() override;

    // The placement chosen: 0 left margin, 1 centre, 2 right margin, 3 full width.
    int m_nPlacement = 0;
    UINT m_nWidthPercent = 100;
    BOOL m_bPageBreak = FALSE;

protected:
    void OnPlacementChosen(UINT id);
    void OnSpacingChosen();
    void showWidthEdit();

    CRpTable* m_pTable = nullptr;
    std::unique_ptr<itemdialogs::PictureSet> m_pPictures;

    DECLARE_MESSAGE_MAP()
};

// The data sets of a panel page picture table: six flags and the layout,
// in the item's record, edited in place.
struct PageViewDataSets {
    static constexpr int kFlagCount = 6;
    // Pictures list, graphical page view, variables list, touch cells
    // list, panel key macros, recipes data: 0 or 1 each.
    int flags[kFlagCount] = {1, 1, 1, 1, 1, 1};
    // 0 group by data set, 1 the main editor's look.
    int layout = 1;
};

class REPORTITEMDIALOGS_EXPORT CPageViewDataSets : public CPropertyPage {
    DECLARE_DYNAMIC(CPageViewDataSets)

public:
    CPageViewDataSets();
    void SetDataSets(PageViewDataSets* sets) { m_pSets = sets; }
    BOOL OnInitDialog() override;

protected:
    void OnFlagClicked(UINT id);
    void OnAllClicked();
    void OnLayoutChosen();
    void enableFlags(bool enable);
    void enableLayout();

    PageViewDataSets* m_pSets = nullptr;

    DECLARE_MESSAGE_MAP()
};

// The panel pages of a loaded project, in page order, each marked when it
// is printed; kept while the program runs.
class REPORTITEMDIALOGS_EXPORT CPanelPageList {
public:
    struct Entry {
        std::string name;
        BYTE selected = 0;
    };
    BYTE m_bShowNames = 0;
    std::vector<Entry> m_entries;

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    bool IsSelected(int index) const;
    std::string GetName(int index) const;
    // The numbers (index + 1) of the selected pages.
    std::vector<int> GetSelectedNumbers() const;
};

// Moves panel pages between the available and the selected list; every
// change reaches the list at once.
class REPORTITEMDIALOGS_EXPORT CPageViewMirakPages : public CPropertyPage {
    DECLARE_DYNAMIC(CPageViewMirakPages)

public:
    CPageViewMirakPages();
    void SetPageList(CPanelPageList* list) { m_pList = list; }
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

protected:
    void OnSelectPage();
    void OnDeselectPage();
    void OnSelectAll();
    void OnDeselectAll();
    void OnNamesClicked();
    // Marks the k-th page shown in `list` (the pages whose mark is `shown`).
    void moveFrom(UINT list, BYTE shown);
    void setAll(BYTE selected);
    void fillLists();

    CPanelPageList* m_pList = nullptr;

    DECLARE_MESSAGE_MAP()
};
