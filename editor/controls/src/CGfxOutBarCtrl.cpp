#include "controls/CGfxOutBarCtrl.h"

#include <algorithm>

#include "win32ui/menus.h"
#include "win32ui/styles.h"

namespace {

constexpr int kListId = 1;
constexpr int kFirstFolderButton = 100;
constexpr int kButtonHeight = 20;
constexpr UINT kMenuAddKey = 1;
constexpr UINT kMenuDeleteKey = 2;
constexpr WORD kDeleteKey = 0x2E;

// The key notice of a list view.
struct ListKeyDown {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};

}  // namespace

BOOL CGfxOutBarCtrl::Create(CWnd* dialog, int placeholderId) {
    CWnd* placeholder = dialog ? dialog->GetDlgItem(placeholderId) : nullptr;
    if (!placeholder) return FALSE;
    CRect rect;
    placeholder->GetWindowRect(&rect);
    dialog->ScreenToClient(&rect);
    // The bar takes the placeholder's place and id.
    placeholder->DestroyWindow();
    if (!CreateEx(WS_EX_CLIENTEDGE, "Static", "", WS_CHILD | WS_VISIBLE, rect, dialog,
                  static_cast<UINT>(placeholderId)))
        return FALSE;
    const CRect inside(0, 0, rect.Width(), rect.Height());
    return m_list.CreateEx(0, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_SINGLESEL | LVS_SHAREIMAGELISTS |
                                                   LVS_SHOWSELALWAYS | LVS_AUTOARRANGE,
                           inside, this, kListId);
}

void CGfxOutBarCtrl::SetImageList(HIMAGELIST images, int type) {
    (type == 1 ? m_small : m_large) = images;
    m_list.SendMessage(LVM_SETIMAGELIST, type == 1 ? LVSIL_SMALL : LVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
}

int CGfxOutBarCtrl::AddFolder(const std::string& text, DWORD data) {
    m_folders.push_back({text, data, {}});
    auto button = std::make_unique<CButton>();
    const int index = static_cast<int>(m_folders.size()) - 1;
    button->CreateEx(0, "Button", text.c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 10, 10), this,
                     static_cast<UINT>(kFirstFolderButton + index));
    m_folderButtons.push_back(std::move(button));
    if (m_selFolder < 0) m_selFolder = 0;
    LayOut();
    return index;
}

int CGfxOutBarCtrl::InsertItem(int folder, int position, const std::string& text, int image, DWORD data) {
    if (folder < 0 || folder >= GetFolderCount()) return -1;
    auto& items = m_folders[static_cast<std::size_t>(folder)].items;
    const auto at = static_cast<std::size_t>(std::clamp(position, 0, static_cast<int>(items.size())));
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), Item{text, image, data});
    if (folder == m_selFolder) Redraw();
    return static_cast<int>(at);
}

BOOL CGfxOutBarCtrl::RemoveItem(int index) {
    if (m_selFolder < 0) return FALSE;
    auto& items = m_folders[static_cast<std::size_t>(m_selFolder)].items;
    if (index < 0 || index >= static_cast<int>(items.size())) return FALSE;
    items.erase(items.begin() + index);
    Redraw();
    return TRUE;
}

std::string CGfxOutBarCtrl::GetItemText(int index) const {
    if (index < 0 || index >= GetItemCount()) return {};
    return m_folders[static_cast<std::size_t>(m_selFolder)].items[static_cast<std::size_t>(index)].text;
}

DWORD CGfxOutBarCtrl::GetItemData(int index) const {
    if (index < 0 || index >= GetItemCount()) return 0;
    return m_folders[static_cast<std::size_t>(m_selFolder)].items[static_cast<std::size_t>(index)].data & 0xFFFF;
}

int CGfxOutBarCtrl::GetItemCount() const {
    if (m_selFolder < 0 || m_selFolder >= GetFolderCount()) return 0;
    return static_cast<int>(m_folders[static_cast<std::size_t>(m_selFolder)].items.size());
}

void CGfxOutBarCtrl::RemoveAllFolders() {
    for (auto& button : m_folderButtons) button->DestroyWindow();
    m_folderButtons.clear();
    m_folders.clear();
    m_selFolder = -1;
    m_clickedItem = -1;
    Redraw();
}

void CGfxOutBarCtrl::SetSelFolder(int folder) {
    if (folder < 0 || folder >= GetFolderCount()) return;
    m_selFolder = folder;
    m_clickedItem = -1;
    LayOut();
}

// The folder buttons up to the open one at the top, the others at the
// bottom; the open folder's items between them.
void CGfxOutBarCtrl::LayOut() {
    CRect client;
    GetClientRect(&client);
    const int count = GetFolderCount();
    int top = 0, bottom = client.Height();
    for (int i = count - 1; i > m_selFolder; --i) {
        bottom -= kButtonHeight;
        m_folderButtons[static_cast<std::size_t>(i)]->SetWindowPos(nullptr, 0, bottom, client.Width(), kButtonHeight,
                                                                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (int i = 0; i <= m_selFolder && i < count; ++i) {
        m_folderButtons[static_cast<std::size_t>(i)]->SetWindowPos(nullptr, 0, top, client.Width(), kButtonHeight,
                                                                   SWP_NOZORDER | SWP_NOACTIVATE);
        top += kButtonHeight;
    }
    m_list.SetWindowPos(nullptr, 0, top, client.Width(), std::max(0, bottom - top), SWP_NOZORDER | SWP_NOACTIVATE);
    Redraw();
}

void CGfxOutBarCtrl::Redraw() {
    if (!m_list.GetSafeHwnd()) return;
    m_list.DeleteAllItems();
    if (m_selFolder < 0 || m_selFolder >= GetFolderCount()) return;
    const auto& items = m_folders[static_cast<std::size_t>(m_selFolder)].items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        LVITEM item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = static_cast<int>(i);
        item.pszText = const_cast<LPSTR>(items[i].text.c_str());
        item.iImage = items[i].image;
        item.lParam = static_cast<LPARAM>(items[i].data);
        m_list.InsertItem(&item);
    }
}

LRESULT CGfxOutBarCtrl::Notify(int request, int index) {
    if (!m_owner) return 0;
    OUTBAR_INFO info{index, GetDlgCtrlID()};
    return m_owner->SendMessage(WM_OUTBAR_NOTIFY, static_cast<WPARAM>(request), reinterpret_cast<LPARAM>(&info));
}

void CGfxOutBarCtrl::ActivateItem(int index) {
    if (m_role == OUTBAR_ROLE_ADD && index >= 0 && index < GetItemCount()) Notify(OUTBAR_ADD_KEY, index);
}

void CGfxOutBarCtrl::PressDelete() {
    if (m_role == OUTBAR_ROLE_DELETE && m_clickedItem >= 0 && m_clickedItem < GetItemCount())
        Notify(OUTBAR_DELETE_KEY, m_clickedItem);
}

void CGfxOutBarCtrl::ShowContextMenu(int index) {
    if (index < 0 || index >= GetItemCount() || (m_role != OUTBAR_ROLE_ADD && m_role != OUTBAR_ROLE_DELETE)) return;
    HMENU menu = CreatePopupMenu();
    const bool adds = m_role == OUTBAR_ROLE_ADD;
    AppendMenu(menu, MF_STRING, adds ? kMenuAddKey : kMenuDeleteKey, adds ? "&Add Key" : "&Delete Key");
    POINT at{};
    GetCursorPos(&at);
    const UINT chosen =
        static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTBUTTON, at.x, at.y, 0, m_hWnd, nullptr));
    DestroyMenu(menu);
    if (chosen == kMenuAddKey) Notify(OUTBAR_ADD_KEY, index);
    if (chosen == kMenuDeleteKey) Notify(OUTBAR_DELETE_KEY, index);
}

BOOL CGfxOutBarCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int folder = LOWORD(wParam) - kFirstFolderButton;
    if (HIWORD(wParam) == BN_CLICKED && folder >= 0 && folder < GetFolderCount()) {
        SetSelFolder(folder);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CGfxOutBarCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header || header->idFrom != kListId) return CWnd::OnNotify(wParam, lParam, result);
    const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
    switch (header->code) {
    case NM_CLICK:
        m_clickedItem = activate->iItem;
        if (m_clickedItem >= 0) Notify(OUTBAR_ITEM_CLICKED, m_clickedItem);
        return TRUE;
    case NM_DBLCLK: ActivateItem(activate->iItem); return TRUE;
    case NM_RCLICK: ShowContextMenu(activate->iItem); return TRUE;
    case LVN_KEYDOWN:
        if (reinterpret_cast<const ListKeyDown*>(lParam)->wVKey == kDeleteKey) PressDelete();
        return TRUE;
    default: return CWnd::OnNotify(wParam, lParam, result);
    }
}
