/*
 * Shows dictionary items in a three-column list whose rows hold only a pointer to their item. The
 * control asks for each text when it draws, and the same column lookup serves drawing, sorting and
 * selection by first letter. Init is for the first filling, since it also adds the columns; ReInit
 * replaces the rows later. The items are not deleted here and must outlive the rows that point to
 * them.
 */
#include "mdb/MDCDicListCtl.h"

#include <cstdio>

#include "MDBStrings.h"
#include "mdb/resource.h"

IMPLEMENT_DYNAMIC(MDCDicListCtl, CListCtrl)

BEGIN_MESSAGE_MAP(MDCDicListCtl, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnclick)
    ON_NOTIFY_REFLECT(LVN_GETDISPINFO, OnGetdispinfo)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemchanged)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblclk)
    ON_MESSAGE(WM_CHAR, OnChar)
END_MESSAGE_MAP()

namespace {

// Carries the sort settings to the comparison function, which captures nothing and gets only one
// extra argument.
struct SortOrder {
    int column;
    int direction;
};

}  // namespace

MDCDicListCtl::MDCDicListCtl() = default;

MDCDicListCtl::~MDCDicListCtl() = default;

CString MDCDicListCtl::columnText(const MDCDicItem* item, int column) {
    if (item == nullptr) return CString();
    switch (column) {
        case 0: return item->m_strDictionary;
        case 1: return item->m_strDriver;
        case 2: return item->m_strModel;
        default: return CString();
    }
}

int MDCDicListCtl::Init(std::vector<MDCDicItem*>& dictionaries) {
    m_DicVector = dictionaries;
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    AddColumnHeaders();
    return AddCBListItems();
}

int MDCDicListCtl::ReInit(std::vector<MDCDicItem*>& dictionaries) {
    m_DicVector = dictionaries;
    DeleteAllItems();
    // AddCBListItems leaves the selection untouched when there are no items, so the old pointer
    // has to be cleared here.
    m_pSelected = nullptr;
    return AddCBListItems();
}

int MDCDicListCtl::AddColumn(LPCSTR text, int column, int subItem, int mask, int format) {
    CRect client;
    GetClientRect(&client);
    LVCOLUMN info{};
    info.mask = static_cast<UINT>(mask);
    info.fmt = format;
    // Each column gets a third of the width left beside a vertical scroll bar: a client width of
    // 320 and a bar of 17 give 303 / 3 = 101.
    info.cx = (client.Width() - GetSystemMetrics(SM_CXVSCROLL)) / 3;
    info.pszText = const_cast<LPSTR>(text);
    info.iSubItem = subItem == -1 ? column : subItem;
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info)));
}

void MDCDicListCtl::AddColumnHeaders() {
    AddColumn(mdb::loadString(IDS_MDB_DICTIONARY), 0);
    AddColumn(mdb::loadString(IDS_MDB_CONTROLLER_DRIVER), 1);
    AddColumn(mdb::loadString(IDS_MDB_CONTROLLER_MODEL), 2);
}

int MDCDicListCtl::AddCBListItems() {
    if (m_DicVector.empty()) return 0;
    for (std::size_t i = 0; i < m_DicVector.size(); ++i) {
        LVITEM item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = static_cast<int>(i);
        // No text is stored in the row; the control requests it through OnGetdispinfo, so an item
        // renamed in place shows its new name at the next redraw.
        item.pszText = LPSTR_TEXTCALLBACK;
        item.lParam = reinterpret_cast<LPARAM>(m_DicVector[i]);
        InsertItem(&item);
    }
    selectRow(0);
    m_pSelected = m_DicVector.front();
    return 1;
}

void MDCDicListCtl::selectRow(int row) {
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EnsureVisible(row, FALSE);
}

void MDCDicListCtl::OnGetdispinfo(NMHDR* header, LRESULT* result) {
    auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    if ((info->item.mask & LVIF_TEXT) != 0 && info->item.pszText != nullptr && info->item.cchTextMax > 0) {
        const CString text = columnText(reinterpret_cast<const MDCDicItem*>(info->item.lParam), info->item.iSubItem);
        // The buffer belongs to the control; snprintf cuts a longer text to fit and still
        // terminates it.
        std::snprintf(info->item.pszText, static_cast<std::size_t>(info->item.cchTextMax), "%s", text.GetString());
    }
    *result = 0;
}

void MDCDicListCtl::SortByColumn(int column) {
    // Sorting by the same column again reverses the order, since the sign multiplies each
    // comparison result.
    if (column == m_nSortColumn)
        m_nSortDirection = -m_nSortDirection;
    m_nSortColumn = column;
    SortOrder order{column, m_nSortDirection};
    // The comparison receives the rows' item pointers, not row numbers. SortItems finishes before
    // it returns, so the address of the local order stays good throughout.
    SortItems(
        [](LPARAM a, LPARAM b, LPARAM data) -> int {
            const auto* sort = reinterpret_cast<const SortOrder*>(data);
            const int compared = columnText(reinterpret_cast<const MDCDicItem*>(a), sort->column)
                                     .Compare(columnText(reinterpret_cast<const MDCDicItem*>(b), sort->column));
            return compared * sort->direction;
        },
        reinterpret_cast<DWORD_PTR>(&order));
}

void MDCDicListCtl::OnColumnclick(NMHDR* header, LRESULT* result) {
    SortByColumn(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
    *result = 0;
}

void MDCDicListCtl::SelectByCharacter(char ch) {
    const int count = GetItemCount();
    if (count == 0) return;
    const int selected = GetNextItem(-1, LVNI_SELECTED);
    for (int step = 1; step <= count; ++step) {
        // The search begins below the selected row and wraps round to end on that row itself: with
        // 5 rows and row 3 selected it visits 4, 0, 1, 2, 3. With no selection, -1 makes it begin
        // at row 0.
        const int row = (selected + step + count) % count;
        const CString name = columnText(reinterpret_cast<const MDCDicItem*>(GetItemData(row)), 0);
        if (!name.IsEmpty() && name.GetAt(0) == ch) {
            selectRow(row);
            return;
        }
    }
}

LRESULT MDCDicListCtl::OnChar(WPARAM wParam, LPARAM) {
    SelectByCharacter(static_cast<char>(wParam));
    return 0;
}

void MDCDicListCtl::OnItemchanged(NMHDR* header, LRESULT* result) {
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    // Rows losing their selection are ignored, so m_pSelected keeps the last item chosen even when
    // no row is selected.
    if ((change->uNewState & LVIS_SELECTED) != 0 && change->iItem >= 0)
        m_pSelected = reinterpret_cast<MDCDicItem*>(GetItemData(change->iItem));
    *result = 0;
}

void MDCDicListCtl::OnDblclk(NMHDR* header, LRESULT* result) {
    // A double click on a row acts as the parent's OK button; on empty space iItem is -1 and
    // nothing is sent.
    if (reinterpret_cast<NMITEMACTIVATE*>(header)->iItem >= 0)
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, IDOK, 0);
    *result = 0;
}

// An empty name clears m_pSelected but leaves the row highlighting alone. An unknown name changes
// nothing and returns 0.
int MDCDicListCtl::SetDictionary(CString name) {
    if (name.IsEmpty()) {
        m_pSelected = nullptr;
        return 0;
    }
    for (int row = 0; row < GetItemCount(); ++row) {
        auto* item = reinterpret_cast<MDCDicItem*>(GetItemData(row));
        if (item != nullptr && item->m_strDictionary == name) {
            selectRow(row);
            m_pSelected = item;
            return 1;
        }
    }
    return 0;
}

void MDCDicListCtl::SetImageList(HIMAGELIST images, int type) {
    SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(type), reinterpret_cast<LPARAM>(images));
}
