/*
 * Shows network nodes as rows of a report list view, with the node key as each row's item data.
 * Sorting, searching and selection work on that key and not on the displayed text. The columns
 * must be set up before filling, because the cell positions depend on the same two column flags.
 * Filling rebuilds the rows unmarked and in the order the row builder gives, so a mark or a sort
 * direction has to be applied again afterwards.
 */
#include "networkdialogs/PlcNodeList.h"

#include "networkdialogs/resource.h"
#include "win32/module.h"
#include "win32ui/commctrl.h"

namespace {

// The marks are this library's own bitmap 233: another module of the
// editor has a bitmap with the same number.
const int kModuleAnchor = 0;

constexpr COLORREF kMaskGreen = RGB(0, 255, 0);

// Compares the item data as unsigned node keys. For keys 1 and 3 the result is -1 ascending and 1
// descending; a key such as 0x2002 comes after 3 in ascending order.
int byKey(LPARAM first, LPARAM second, LPARAM ascending) {
    const WORD a = static_cast<WORD>(first), b = static_cast<WORD>(second);
    if (a == b) return 0;
    return (ascending ? a < b : a > b) ? -1 : 1;
}

}  // namespace

CPlcNodeList::CPlcNodeList(network::DriverNameLookup drivers, bool internalColumn)
    : m_drivers(std::move(drivers)), m_bInternalColumn(internalColumn) {}

CPlcNodeList::~CPlcNodeList() {
    if (m_images != nullptr) ImageList_Destroy(m_images);
}

void CPlcNodeList::SetupColumns() {
    const LPCSTR name = MAKEINTRESOURCE(IDB_NODE_MARKS);
    // The bitmap is cut into pictures 16 pixels wide, with green as the transparent colour. The
    // picture index is what SetMark stores in a row.
    m_images = ImageList_LoadImage(win32::moduleOfAddress(&kModuleAnchor), name, 16, 4, kMaskGreen, IMAGE_BITMAP, 0);
    ::SendMessage(m_hWnd, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_images));
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // The columns share this width exactly. A client width of 400 leaves 396, then 336 after the
    // node number and 291 after the internal column.
    int rest = client.right - client.left - 4;  // no horizontal scroll bar
    int column = 0;
    InsertColumn(column++, "Node#", LVCFMT_LEFT, 60);
    rest -= 60;
    if (m_bInternalColumn) {
        InsertColumn(column++, "dORO", LVCFMT_LEFT, 45);
        rest -= 45;
    }
    // The model column takes what the halving leaves over, so an odd pixel is not lost: 291 splits
    // into 145 and 146.
    const int driverWidth = m_bModelColumn ? rest / 2 : rest;
    InsertColumn(column++, "Controller Driver", LVCFMT_LEFT, driverWidth);
    if (m_bModelColumn) InsertColumn(column, "Controller Model", LVCFMT_LEFT, rest - driverWidth);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
}

// Text goes in by running column index, in the order SetupColumns inserted the columns; changing
// one order requires changing the other.
void CPlcNodeList::addRow(int index, const network::NodeRow& row) {
    const int at = InsertItem(index, row.number.c_str());
    SetItemData(at, row.key);
    int column = 1;
    if (m_bInternalColumn) SetItemText(at, column++, row.internalController ? "   +" : "");
    SetItemText(at, column++, row.driver.c_str());
    if (m_bModelColumn) SetItemText(at, column, row.model.c_str());
    SetMark(at, false);
}

// Keeps the pointer, not a copy of the network. Null empties the list and stops there.
void CPlcNodeList::Fill(const sNETCONFIG* network, const network::MessageSink& message) {
    m_pNetwork = network;
    DeleteAllItems();
    if (network == nullptr) return;
    const auto rows = network::BuildNodeRows(network->root, m_bHideClients, m_drivers, message);
    for (std::size_t i = 0; i < rows.size(); ++i) addRow(static_cast<int>(i), rows[i]);
}

// The comparison receives the rows' item data, so marks and texts move along with their keys.
void CPlcNodeList::Sort(bool ascending) {
    m_bAscending = ascending;
    SortItems(byKey, ascending ? 1 : 0);
}

// Returns false and leaves the key untouched when no row is selected.
bool CPlcNodeList::SelectedKey(WORD& key) const {
    const int row = GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return false;
    key = static_cast<WORD>(GetItemData(row));
    return true;
}

// Gives -1 for an unlisted key. The row number holds only until the next sort or fill.
int CPlcNodeList::FindRow(WORD key) const {
    for (int i = 0; i < GetItemCount(); ++i)
        if (static_cast<WORD>(GetItemData(i)) == key) return i;
    return -1;
}

// The mark is the row's picture: 1 the panel's own node, 0 the others.
void CPlcNodeList::SetMark(int row, bool marked) {
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iImage = marked ? 1 : 0;
    ::SendMessage(m_hWnd, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
}

bool CPlcNodeList::IsMarked(int row) const {
    // The zeroed item makes a row that cannot be read count as unmarked.
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    ::SendMessage(m_hWnd, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
    return item.iImage == 1;
}

// The keys come in display order, so they follow the current sorting.
std::vector<WORD> CPlcNodeList::Keys() const {
    std::vector<WORD> keys;
    for (int i = 0; i < GetItemCount(); ++i) keys.push_back(static_cast<WORD>(GetItemData(i)));
    return keys;
}
