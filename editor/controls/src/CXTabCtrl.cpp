/*
 * Draws its own tabs and shows the page window that belongs to the selected one. Each tab keeps
 * its page pointer as item data, while m_tabStates runs parallel to the tabs and tells which are
 * enabled, so adding and removing must change both. A click on a tab comes in as reflected
 * notifications, and a disabled tab gives the selection back; the Activate methods switch from
 * code and do not switch to a disabled tab. WindowProc feeds mouse moves and the hover timer into
 * m_nHotTab, which textColour reads when a tab is drawn.
 */
#include "controls/CXTabCtrl.h"

#include <algorithm>
#include <cstring>

#include "win32ui/commctrl.h"
#include "win32ui/styles.h"
#include "win32ui/window.h"

namespace {

// Texts are compared and drawn up to these lengths.
constexpr int kCompareLength = 64;
// One less than the buffer in DrawItem, which also holds the terminator.
constexpr int kDrawLength = 63;

}  // namespace

BEGIN_MESSAGE_MAP(CXTabCtrl, CTabCtrl)
    ON_NOTIFY_REFLECT(TCN_SELCHANGING, OnSelChanging)
    ON_NOTIFY_REFLECT(TCN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

void CXTabCtrl::PreSubclassWindow() {
    CTabCtrl::PreSubclassWindow();
    // With this style the control asks for each tab to be drawn, which leads to DrawItem.
    ModifyStyle(0, TCS_OWNERDRAWFIXED);
}

// Takes effect for pages appended or replaced afterwards; those already placed are not moved.
void CXTabCtrl::SetPageOrigin(int x, int y) { m_pageOrigin = POINT{x, y}; }
// The flag beside the colour marks it as chosen; without it textColour takes another colour, so
// black (0) remains a usable choice.
void CXTabCtrl::SetActiveTextColor(COLORREF colour) { m_active = {colour, true}; }
void CXTabCtrl::SetIdleTextColor(COLORREF colour) { m_idle = {colour, true}; }
void CXTabCtrl::SetGreyTextColor(COLORREF colour) { m_grey = {colour, true}; }
// Also switches on the mouse tracking, which onMouseMove skips while this colour is not set.
void CXTabCtrl::SetHotTextColor(COLORREF colour) { m_hot = {colour, true}; }

// Null for a bad index as well as for a tab that was added without a page, so callers check before
// use.
CWnd* CXTabCtrl::GetPage(int index) const {
    TCITEM item{};
    item.mask = TCIF_PARAM;
    if (!GetItem(index, &item)) return nullptr;
    return reinterpret_cast<CWnd*>(item.lParam);
}

void CXTabCtrl::AppendPage(CWnd* page, LPCSTR text, int image) {
    TCITEM item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    item.pszText = const_cast<LPSTR>(text != nullptr ? text : "");
    item.iImage = image;
    item.lParam = reinterpret_cast<LPARAM>(page);
    const int count = GetItemCount();
    // Returns before the state is added, so m_tabStates stays as long as the row of tabs.
    if (SendMessage(TCM_INSERTITEM, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&item)) < 0) return;
    m_tabStates.push_back(1);
    if (page == nullptr || page->GetSafeHwnd() == nullptr) return;
    page->SetWindowPos(nullptr, m_pageOrigin.x, m_pageOrigin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The first tab of an empty control becomes the selected one, so its page is the one to show.
    page->ShowWindow(count == 0 ? SW_SHOW : SW_HIDE);
}

// The tab becomes enabled again whatever its state was. The window of the former page is neither
// hidden nor destroyed here.
void CXTabCtrl::ReplacePage(int index, CWnd* page, LPCSTR text, int image) {
    if (index < 0 || index >= GetItemCount()) return;
    TCITEM item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    item.pszText = const_cast<LPSTR>(text != nullptr ? text : "");
    item.iImage = image;
    item.lParam = reinterpret_cast<LPARAM>(page);
    SendMessage(TCM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    if (page != nullptr && page->GetSafeHwnd() != nullptr) {
        page->SetWindowPos(nullptr, m_pageOrigin.x, m_pageOrigin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Hidden first, then the page of the current tab is shown; the new page therefore appears
        // just when it replaced the current one.
        page->ShowWindow(SW_HIDE);
    }
    m_tabStates[static_cast<std::size_t>(index)] = 1;
    if (CWnd* current = GetPage(GetCurSel()); current != nullptr && current->GetSafeHwnd() != nullptr)
        current->ShowWindow(SW_SHOW);
}

void CXTabCtrl::SetTabState(int index, BOOL enable) {
    if (index < 0 || index >= static_cast<int>(m_tabStates.size())) return;
    const int state = enable ? 1 : 0;
    // An unchanged state causes no repaint.
    if (m_tabStates[static_cast<std::size_t>(index)] == state) return;
    m_tabStates[static_cast<std::size_t>(index)] = state;
    repaintTab(index);
}

BOOL CXTabCtrl::GetTabState(int index) const {
    return index >= 0 && index < static_cast<int>(m_tabStates.size()) && m_tabStates[static_cast<std::size_t>(index)] != 0;
}

// Removes the tab and its state together, so later indices still match. The page window itself is
// not touched.
void CXTabCtrl::RemovePage(int index) {
    if (index < 0 || index >= static_cast<int>(m_tabStates.size())) return;
    DeleteItem(index);
    m_tabStates.erase(m_tabStates.begin() + index);
}

void CXTabCtrl::RemoveAllPages() {
    DeleteAllItems();
    m_tabStates.clear();
}

void CXTabCtrl::showOnly(int index) {
    for (int tab = 0; tab < GetItemCount(); ++tab)
        if (CWnd* page = GetPage(tab); page != nullptr && page->GetSafeHwnd() != nullptr)
            page->ShowWindow(tab == index ? SW_SHOW : SW_HIDE);
}

// Asking for the current tab succeeds even when it is disabled. SetCurSel sends no change
// notification, so the pages have to be switched here.
BOOL CXTabCtrl::ActivatePage(int index) {
    if (index == GetCurSel()) return TRUE;
    if (!GetTabState(index)) return FALSE;
    SetCurSel(index);
    showOnly(index);
    return TRUE;
}

// The first tab with this text decides, even if it is disabled and the call fails. A text over 64
// characters matches nothing, and a longer tab text is compared by its first 64.
BOOL CXTabCtrl::ActivateByText(LPCSTR text) {
    if (text == nullptr) return FALSE;
    for (int tab = 0; tab < GetItemCount(); ++tab) {
        char buffer[kCompareLength + 1] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = kCompareLength + 1;
        if (GetItem(tab, &item) && std::strncmp(buffer, text, kCompareLength) == 0 && std::strlen(text) <= kCompareLength)
            return ActivatePage(tab);
    }
    return FALSE;
}

// Skips disabled tabs and stops at either end without wrapping: with tab 1 of three disabled,
// going forward from 0 reaches 2, and from there returns FALSE.
BOOL CXTabCtrl::ActivateAdjacent(BOOL forward) {
    const int step = forward ? 1 : -1;
    for (int tab = GetCurSel() + step; tab >= 0 && tab < GetItemCount(); tab += step)
        if (GetTabState(tab)) return ActivatePage(tab);
    return FALSE;
}

// The user's change of tab: a disabled tab gives the selection back.
void CXTabCtrl::OnSelChanging(NMHDR*, LRESULT* result) {
    // Kept because OnSelChange runs after the selection has moved. The result of 0 lets the change
    // go on.
    m_nPreviousTab = GetCurSel();
    *result = 0;
}

void CXTabCtrl::OnSelChange(NMHDR*, LRESULT* result) {
    // The control has already selected the new tab. Giving the selection back leaves the pages
    // alone, since the former one is still showing.
    const int chosen = GetCurSel();
    if (GetTabState(chosen)) showOnly(chosen);
    else SetCurSel(m_nPreviousTab);
    *result = 0;
}

// The order ranks the states: disabled wins over current, current over hovered, so a hovered
// current tab keeps its active colour.
COLORREF CXTabCtrl::textColour(int index, bool current) const {
    if (!GetTabState(index)) return m_grey.set ? m_grey.colour : ::GetSysColor(COLOR_GRAYTEXT);
    if (current) return m_active.set ? m_active.colour : ::GetSysColor(COLOR_BTNTEXT);
    if (m_hot.set && index == m_nHotTab) return m_hot.colour;
    return m_idle.set ? m_idle.colour : ::GetSysColor(COLOR_BTNTEXT);
}

void CXTabCtrl::DrawItem(LPDRAWITEMSTRUCT item) {
    if (item == nullptr) return;
    const int index = static_cast<int>(item->itemID);
    RECT r = item->rcItem;
    const int edge = ::GetSystemMetrics(SM_CYEDGE);
    // Spares the top edge while the background and image are drawn; it is added back before the
    // text, which is centred over the full height.
    r.top += edge;
    ::FillRect(item->hDC, &r, ::GetSysColorBrush(COLOR_BTNFACE));
    ::SetBkMode(item->hDC, TRANSPARENT);
    char text[kDrawLength + 1] = {};
    TCITEM tab{};
    tab.mask = TCIF_TEXT | TCIF_IMAGE;
    tab.pszText = text;
    tab.cchTextMax = kDrawLength + 1;
    GetItem(index, &tab);
    const HIMAGELIST images = GetImageList();
    int cx = 0, cy = 0;
    if (images != nullptr && tab.iImage >= 0 && ImageList_GetIconSize(images, &cx, &cy)) {
        SIZE blank{};
        ::GetTextExtentPoint32(item->hDC, " ", 1, &blank);
        // The image stands one blank from the left, and moving the left side past it centres the
        // text in the space that remains.
        r.left += blank.cx;
        ImageList_Draw(images, tab.iImage, item->hDC, r.left, r.top, ILD_TRANSPARENT);
        r.left += cx;
    }
    ::SetTextColor(item->hDC, textColour(index, index == GetCurSel()));
    r.top -= edge;
    ::DrawText(item->hDC, text, static_cast<int>(std::strlen(text)), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

int CXTabCtrl::tabAt(POINT client) const {
    for (int tab = 0; tab < GetItemCount(); ++tab) {
        RECT r{};
        if (GetItemRect(tab, &r) && ::PtInRect(&r, client)) return tab;
    }
    return -1;
}

void CXTabCtrl::repaintTab(int index) {
    RECT r{};
    if (m_hWnd != nullptr && GetItemRect(index, &r)) ::InvalidateRect(m_hWnd, &r, TRUE);
}

// Tracking runs only with a mouse-over colour; each move restarts the timer
// that notices the mouse leaving.
BOOL CXTabCtrl::onMouseMove(POINT at) {
    if (!m_hot.set) return TRUE;
    ::SetTimer(m_hWnd, kHoverTimer, kHoverPeriod, nullptr);
    if (m_nHotTab >= 0) {
        RECT r{};
        // Leaving the highlighted tab only clears the highlight. FALSE makes WindowProc swallow
        // this one move.
        if (!GetItemRect(m_nHotTab, &r) || !::PtInRect(&r, at)) {
            const int left = m_nHotTab;
            m_nHotTab = -1;
            repaintTab(left);
            return FALSE;
        }
        return TRUE;
    }
    // The flag limits the search to the first move after the timer stopped. Moving on from a
    // highlighted tab therefore lights the next one only after a pause has let the timer run out.
    if (!m_bHoverTimer) {
        m_bHoverTimer = TRUE;
        const int under = tabAt(at);
        if (under >= 0 && GetTabState(under)) {
            m_nHotTab = under;
            repaintTab(under);
        }
    }
    return TRUE;
}

// The timer goes on while the cursor rests on the highlighted tab; otherwise it stops and
// onMouseMove may search again.
void CXTabCtrl::onHoverTimer() {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    RECT r{};
    if (m_nHotTab >= 0 && GetItemRect(m_nHotTab, &r) && ::PtInRect(&r, cursor)) return;
    ::KillTimer(m_hWnd, kHoverTimer);
    m_bHoverTimer = FALSE;
    const int left = m_nHotTab;
    // Cleared before the repaint, so that textColour no longer picks the hover colour.
    m_nHotTab = -1;
    if (left >= 0) repaintTab(left);
}

LRESULT CXTabCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEMOVE) {
        // The casts keep the sign: coordinates left of or above the window are negative.
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (!onMouseMove(at)) return 0;
    } else if (message == WM_TIMER && wParam == kHoverTimer) {
        onHoverTimer();
        return 0;
    }
    return CTabCtrl::WindowProc(message, wParam, lParam);
}
