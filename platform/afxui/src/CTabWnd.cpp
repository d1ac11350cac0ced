/*
 * Shows one of several child windows at a time under a row of tabs. The tab control fills the
 * whole client area and the children lie over its inner part, which GetInsideRect computes and
 * layout applies. A click comes back as TCN_SELCHANGE in OnNotify and ends in ActivateTab, as a
 * call from the program does. An entry in m_tabs and the tab at the same index belong together.
 * The children are not owned here.
 */
#include "afxui/CTabWnd.h"

#include "afxui/Gdi.h"
#include "win32ui/commctrl.h"

IMPLEMENT_DYNAMIC(CTabWnd, CWnd)

namespace {

constexpr const char* kTabWndClass = "AfxTabWnd";
constexpr int kTabIconSize = 16;

void registerTabWndClass() {
    WNDCLASS windowClass{};
    if (GetClassInfo(nullptr, kTabWndClass, &windowClass)) return;
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.lpszClassName = kTabWndClass;
    windowClass.style = CS_GLOBALCLASS;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    RegisterClass(&windowClass);
}

}  // namespace

BEGIN_MESSAGE_MAP(CTabWnd, CWnd)
    ON_MESSAGE(WM_SIZE, OnSize)
END_MESSAGE_MAP()

BOOL CTabWnd::Create(CWnd* parent, DWORD style, UINT id) {
    registerTabWndClass();
    RECT client{0, 0, 0, 0};
    if (parent) parent->GetClientRect(&client);
    if (!CreateEx(0, kTabWndClass, nullptr, style | WS_CHILD | WS_CLIPCHILDREN, client, parent, id)) return FALSE;
    RECT row{0, 0, client.right, client.bottom};
    // WS_CLIPSIBLINGS keeps the tab control from painting over the children that lie on top of it.
    const HWND tabs = ::CreateWindowEx(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, row.right,
                                       row.bottom, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kTabRowId)),
                                       nullptr, nullptr);
    if (!tabs || !m_tabRow.SubclassWindow(tabs)) return FALSE;
    layout();
    return TRUE;
}

// The child should already be a child window of this one, as layout places it in this window's
// client coordinates. The first tab is activated at once; later ones start hidden.
int CTabWnd::AddTab(CWnd* child, LPCSTR label) {
    if (!child || !m_tabRow.m_hWnd) return -1;
    const int index = int(m_tabs.size());
    if (m_tabRow.InsertItem(index, label ? label : "") < 0) return -1;
    m_tabs.push_back(child);
    layout();
    if (m_nActive < 0) ActivateTab(index);
    else child->ShowWindow(SW_HIDE);
    return index;
}

CWnd* CTabWnd::GetActiveWnd() const {
    return m_nActive >= 0 && m_nActive < int(m_tabs.size()) ? m_tabs[std::size_t(m_nActive)] : nullptr;
}

BOOL CTabWnd::ActivateTab(int index) {
    if (index < 0 || index >= int(m_tabs.size())) return FALSE;
    m_nActive = index;
    // After a click the control has already switched, so only a call from the program changes the
    // selection here. SetCurSel sends no TCN_SELCHANGE, so this does not come back through
    // OnNotify.
    if (m_tabRow.GetCurSel() != index) m_tabRow.SetCurSel(index);
    for (std::size_t i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i]->m_hWnd) m_tabs[i]->ShowWindow(int(i) == index ? SW_SHOW : SW_HIDE);
    return TRUE;
}

CTabWnd::~CTabWnd() {
    // A tab control does not destroy the image list set on it, so it is done here.
    if (m_hTabIcons != nullptr) ImageList_Destroy(m_hTabIcons);
}

BOOL CTabWnd::SetTabIcon(int index, UINT bitmapId) {
    if (index < 0 || index >= int(m_tabs.size()) || !m_tabRow.m_hWnd) return FALSE;
    CBitmap picture;
    if (!picture.LoadBitmap(bitmapId)) return FALSE;
    if (m_hTabIcons == nullptr) {
        m_hTabIcons = ImageList_Create(kTabIconSize, kTabIconSize, ILC_COLOR32, 4, 4);
        m_tabRow.SetImageList(m_hTabIcons);
    }
    // ImageList_Add copies the pixels, so picture may go at the end of the call.
    const int image = ImageList_Add(m_hTabIcons, static_cast<HBITMAP>(picture), nullptr);
    if (image < 0) return FALSE;
    TCITEM item{};
    item.mask = TCIF_IMAGE;
    item.iImage = image;
    return static_cast<BOOL>(m_tabRow.SendMessage(TCM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

int CTabWnd::GetTabIcon(int index) const {
    TCITEM item{};
    item.mask = TCIF_IMAGE;
    item.iImage = -1;
    if (!m_tabRow.m_hWnd || !m_tabRow.GetItem(index, &item)) return -1;
    return item.iImage;
}

BOOL CTabWnd::ActivateTab(CWnd* child) {
    for (std::size_t i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i] == child) return ActivateTab(int(i));
    return FALSE;
}

// Without a tab control the whole client area is returned, without a window an empty rectangle.
// The pointer must not be null.
void CTabWnd::GetInsideRect(RECT* rect) const {
    RECT client{0, 0, 0, 0};
    if (m_hWnd) GetClientRect(&client);
    if (m_tabRow.m_hWnd) const_cast<CTabCtrl&>(m_tabRow).AdjustRect(FALSE, &client);
    *rect = client;
}

void CTabWnd::SetTabFont(HFONT font) {
    if (m_tabRow.m_hWnd) m_tabRow.SetFont(font);
    // Another font changes the height of the tab row, and with it the room for the children.
    layout();
}

void CTabWnd::layout() {
    if (!m_hWnd || !m_tabRow.m_hWnd) return;
    RECT client;
    GetClientRect(&client);
    m_tabRow.MoveWindow(0, 0, client.right, client.bottom, FALSE);
    RECT inside;
    GetInsideRect(&inside);
    for (CWnd* child : m_tabs)
        if (child->m_hWnd)
            child->MoveWindow(inside.left, inside.top, inside.right - inside.left, inside.bottom - inside.top, FALSE);
}

LRESULT CTabWnd::OnSize(WPARAM, LPARAM) {
    Default();
    layout();
    return 0;
}

BOOL CTabWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->idFrom == kTabRowId && header->code == UINT(TCN_SELCHANGE)) {
        ActivateTab(m_tabRow.GetCurSel());
        *result = 0;
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, result);
}

// Deletes neither the children nor the object itself; the image list waits for the destructor.
void CTabWnd::PostNcDestroy() {}
