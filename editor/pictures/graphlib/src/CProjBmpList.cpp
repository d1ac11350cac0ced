/*
 * Shows a project's bitmaps as a tree with one root and the bitmaps as its children. Fill builds
 * it from m_pBitmaps and stores the address of a bitmap as the data of its item, which selection,
 * refilling and name drawing later read back. The bitmaps are not freed here and must outlive
 * their items, because a name is fetched through the stored address at drawing time. Selection
 * changes are passed on to the parent window.
 */
#include "graphlib/CProjBmpList.h"

#include <cstring>

#include "model/pages/BitmapData.h"
#include "graphlib/resource.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/commctrl.h"

namespace {

// Its address lies in the module this code is linked into, so the title and the images are loaded
// from that module's resources.
const int kModuleAnchor = 0;
constexpr int kRootImage = 0;
constexpr int kBitmapImage = 1;

CString ModuleString(UINT id) {
    char text[256] = {};
    ::LoadString(win32::moduleOfAddress(&kModuleAnchor), id, text, sizeof text);
    return CString(text);
}

}  // namespace

BEGIN_MESSAGE_MAP(CProjBmpList, CTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_GETDISPINFO, OnGetDispInfo)
    ON_NOTIFY_REFLECT_EX(TVN_SELCHANGED, OnSelChanged)
END_MESSAGE_MAP()

CProjBmpList::~CProjBmpList() {
    if (m_hImages) ImageList_Destroy(m_hImages);
}

BOOL CProjBmpList::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (!CTreeCtrl::CreateEx(0, WC_TREEVIEW, "", style, rect, parent, id)) return FALSE;
    m_hImages = ImageList_LoadBitmap(win32::moduleOfAddress(&kModuleAnchor),
                                     MAKEINTRESOURCE(IDB_GRAPHLIB_PROJECT_IMAGES), 16, 2, RGB(255, 255, 255));
    if (m_hImages) SetImageList(m_hImages, TVSIL_NORMAL);
    return TRUE;
}

void CProjBmpList::Fill() {
    DeleteAllItems();
    m_nAdded = 0;
    TVINSERTSTRUCT root{};
    root.hParent = TVI_ROOT;
    root.hInsertAfter = TVI_LAST;
    root.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    const CString title = ModuleString(IDS_GRAPHLIB_PROJECT);
    root.item.pszText = const_cast<LPSTR>(title.GetString());
    root.item.iImage = root.item.iSelectedImage = kRootImage;
    root.item.cChildren = 1;
    m_hRoot = InsertItem(&root);
    if (m_pBitmaps)
        for (CBitmapData* bitmap : *m_pBitmaps) {
            // A null slot gets no item and is not counted: a list of A, null, B leaves m_nAdded at
            // 2.
            if (!bitmap) continue;
            TVINSERTSTRUCT entry{};
            entry.hParent = m_hRoot;
            entry.hInsertAfter = TVI_LAST;
            entry.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
            entry.item.pszText = LPSTR_TEXTCALLBACK;
            entry.item.iImage = entry.item.iSelectedImage = kBitmapImage;
            entry.item.lParam = reinterpret_cast<LPARAM>(bitmap);
            if (InsertItem(&entry)) ++m_nAdded;
        }
    Expand(m_hRoot, TVE_EXPAND);
    SelectItem(m_hRoot);
}

// Fill destroys the items, so the selection is remembered by bitmap address and not by item
// handle. The address is only compared, so if that bitmap has left the list, no item matches and
// the root stays selected as Fill left it.
void CProjBmpList::Refill() {
    const HTREEITEM selected = GetSelectedItem();
    const CBitmapData* bitmap = selected ? GetItemBitmap(selected) : nullptr;
    SendMessage(WM_SETREDRAW, FALSE, 0);
    Fill();
    if (const HTREEITEM again = bitmap ? FindBitmapItem(bitmap) : nullptr) SelectItem(again);
    SendMessage(WM_SETREDRAW, TRUE, 0);
}

CBitmapData* CProjBmpList::GetItemBitmap(HTREEITEM item) const {
    // Fill leaves TVIF_PARAM out of the root's mask, so the root has no bitmap address to read and
    // is answered here.
    if (!item || item == m_hRoot) return nullptr;
    return reinterpret_cast<CBitmapData*>(GetItemData(item));
}

HTREEITEM CProjBmpList::FindBitmapItem(const CBitmapData* bitmap) const {
    for (HTREEITEM item = m_hRoot ? GetChildItem(m_hRoot) : nullptr; item; item = GetNextSiblingItem(item))
        if (GetItemBitmap(item) == bitmap) return item;
    return nullptr;
}

// The bitmap's name is asked for whenever the item is drawn, so a renamed
// bitmap shows its new name at once.
void CProjBmpList::OnGetDispInfo(NMHDR* header, LRESULT* result) {
    auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
    *result = 0;
    if (!(info->item.mask & TVIF_TEXT) || !info->item.pszText || info->item.cchTextMax <= 0) return;
    const auto* bitmap = reinterpret_cast<const CBitmapData*>(info->item.lParam);
    const std::string name = bitmap ? bitmap->GetBitmapName() : std::string();
    // One byte is held back for the terminator: with a cchTextMax of 4, "valve" is stored as "val"
    // and a zero.
    const std::size_t room = static_cast<std::size_t>(info->item.cchTextMax) - 1;
    const std::size_t length = name.size() < room ? name.size() : room;
    std::memcpy(info->item.pszText, name.data(), length);
    info->item.pszText[length] = '\0';
}

// The change goes on to the dialog. The dialog reflects what it receives
// back to the control of that id, which it lets through to its own handler.
BOOL CProjBmpList::OnSelChanged(NMHDR* header, LRESULT* result) {
    *result = 0;
    if (m_bForwarding) return FALSE;
    m_bForwarding = TRUE;
    Notify(header);
    m_bForwarding = FALSE;
    return TRUE;
}
