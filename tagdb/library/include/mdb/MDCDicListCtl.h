// A list of dictionaries (name, driver, model) with whole-row selection,
// sorting by a column click, type-ahead on the first column, and a double
// click that confirms the parent dialog.
#pragma once

#include <vector>

#include "mdb_export.h"
#include "afxui/afxwin.h"
#include "mdb/MDCDicItem.h"

class MDB_EXPORT MDCDicListCtl : public CListCtrl {
    DECLARE_DYNAMIC(MDCDicListCtl)
public:
    MDCDicListCtl();
    ~MDCDicListCtl() override;

    int Init(std::vector<MDCDicItem*>& dictionaries);
    int ReInit(std::vector<MDCDicItem*>& dictionaries);
    // The width is always a third of the list (less the scroll bar).
    int AddColumn(LPCSTR text, int column, int subItem = -1, int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM,
                  int format = LVCFMT_LEFT);
    void AddColumnHeaders();
    int AddCBListItems();
    int SetDictionary(CString name);
    MDCDicItem* GetSelectedDicItem() { return m_pSelected; }
    void SetImageList(HIMAGELIST images, int type);

    int GetSortColumn() const { return m_nSortColumn; }
    int GetSortDirection() const { return m_nSortDirection; }
    // Sorts by a column's texts as a column click does.
    void SortByColumn(int column);
    // Selects the next row whose name starts with the character, as typing does.
    void SelectByCharacter(char ch);

protected:
    void OnColumnclick(NMHDR* header, LRESULT* result);
    void OnGetdispinfo(NMHDR* header, LRESULT* result);
    void OnItemchanged(NMHDR* header, LRESULT* result);
    void OnDblclk(NMHDR* header, LRESULT* result);
    LRESULT OnChar(WPARAM wParam, LPARAM lParam);
    static CString columnText(const MDCDicItem* item, int column);
    void selectRow(int row);

    std::vector<MDCDicItem*> m_DicVector;
    int m_nSortColumn = 0;
    int m_nSortDirection = 1;
    MDCDicItem* m_pSelected = nullptr;

    DECLARE_MESSAGE_MAP()
};
