/*
 * Shows a row of text panes along the bottom of a parent window and keeps them up to date.
 * SetIndicators builds the pane list, and GetItemRect works out a pane's place from the stored
 * widths whenever it is asked, so painting and the tooltip lookup agree. UpdatePanes asks a
 * command target about the panes and passes changes on to SetPaneText and setPaneEnabled, which
 * invalidate the window only where something differs. Create makes the bar without a size;
 * RepositionInParent gives it one.
 */
#include "afxui/CStatusBar.h"

#include <algorithm>

#include "afxui/CCmdUI.h"
#include "win32ui/application.h"
#include "win32ui/gdi.h"

IMPLEMENT_DYNAMIC(CStatusBar, CWnd)

namespace {

constexpr const char* kStatusClass = "AfxStatusBar";
constexpr int kPaneGap = 2;
constexpr int kTextMargin = 3;

void registerStatusClass() {
    // No background brush is set, because DrawPanes fills the whole client area itself.
    WNDCLASS windowClass{};
    if (GetClassInfo(nullptr, kStatusClass, &windowClass)) return;
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.lpszClassName = kStatusClass;
    windowClass.style = CS_GLOBALCLASS;
    RegisterClass(&windowClass);
}

int textWidth(HWND window, const CString& text) {
    HDC dc = ::GetDC(window);
    // Without a device context the width is estimated at 7 pixels a character.
    if (dc == nullptr) return static_cast<int>(text.GetLength()) * 7;
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    ::GetTextExtentPoint32(dc, text.GetString(), text.GetLength(), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    return size.cx;
}

// The picture at the left of the pane's inside, centred upright.
void drawIcon(HDC dc, HBITMAP icon, const RECT& inside) {
    BITMAP picture{};
    // A handle that is no bitmap gives 0 here, and nothing is drawn.
    if (::GetObject(reinterpret_cast<HGDIOBJ>(icon), sizeof picture, &picture) == 0) return;
    HDC source = ::CreateCompatibleDC(dc);
    if (source == nullptr) return;
    HGDIOBJ old = ::SelectObject(source, reinterpret_cast<HGDIOBJ>(icon));
    // A 16 pixel picture in a 20 pixel pane starts 2 pixels down; one taller than the pane starts
    // at its top.
    const int top = inside.top + std::max(0, static_cast<int>(inside.bottom - inside.top - picture.bmHeight) / 2);
    ::BitBlt(dc, inside.left, top, picture.bmWidth, picture.bmHeight, source, 0, 0, SRCCOPY);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

}  // namespace

BEGIN_MESSAGE_MAP(CStatusBar, CWnd)
    ON_MESSAGE(WM_PAINT, OnPaint)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBackground)
    ON_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
END_MESSAGE_MAP()

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
    registerStatusClass();
    return CreateEx(0, kStatusClass, nullptr, style | WS_CHILD, CRect(0, 0, 0, 0), parent, id);
}

// Replaces the panes, so texts, icons and tips set before are lost. A string that fails to load
// makes the result FALSE, but its pane is added all the same and the rest follow.
BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
    if (ids == nullptr || count < 0) return FALSE;
    m_panes.clear();
    BOOL all = TRUE;
    for (int i = 0; i < count; ++i) {
        Pane pane;
        pane.id = ids[i];
        if (pane.id != ID_SEPARATOR) {
            // The indicator's string sets its width and is its first text.
            if (!pane.text.LoadString(pane.id)) all = FALSE;
            // A text 30 pixels wide gives 30 + 2 * 3 = 36; an empty one still gives 7.
            pane.width = std::max(textWidth(m_hWnd, pane.text), 1) + 2 * kTextMargin;
        }
        m_panes.push_back(pane);
    }
    Invalidate(TRUE);
    return all;
}

UINT CStatusBar::GetItemID(int index) const {
    return index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)].id : 0;
}

int CStatusBar::CommandToIndex(UINT id) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[static_cast<std::size_t>(i)].id == id) return i;
    return -1;
}

// A null text counts as empty. The result tells whether the index exists, not whether the text
// changed; with update FALSE the new text waits for the next repaint.
BOOL CStatusBar::SetPaneText(int index, LPCSTR text, BOOL update) {
    if (index < 0 || index >= GetCount()) return FALSE;
    CString& shown = m_panes[static_cast<std::size_t>(index)].text;
    // The idle update sets every pane's text again: only a change repaints.
    if (shown == (text ? text : "")) return TRUE;
    shown = text ? text : "";
    if (update && m_hWnd != nullptr) Invalidate(TRUE);
    return TRUE;
}

BOOL CStatusBar::IsPaneEnabled(int index) const {
    return index >= 0 && index < GetCount() && (m_panes[static_cast<std::size_t>(index)].style & SBPS_DISABLED) == 0;
}

// The index is not checked here; UpdatePanes passes only valid ones.
void CStatusBar::setPaneEnabled(int index, BOOL enabled) {
    UINT& style = m_panes[static_cast<std::size_t>(index)].style;
    const UINT wanted = enabled ? (style & ~static_cast<UINT>(SBPS_DISABLED)) : (style | SBPS_DISABLED);
    if (wanted == style) return;
    style = wanted;
    if (m_hWnd != nullptr) Invalidate(TRUE);
}

CString CStatusBar::GetPaneText(int index) const {
    return index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)].text : CString();
}

void CStatusBar::SetPaneIcon(int index, HBITMAP icon) {
    if (index < 0 || index >= GetCount()) return;
    Pane& pane = m_panes[static_cast<std::size_t>(index)];
    BITMAP picture{};
    // GetObject both tests the handle and yields the width, which is kept so that shownWidth needs
    // no GDI call. The pane stores the handle itself, not a copy, so the bitmap has to live as
    // long as the pane shows it.
    const bool sized = icon != nullptr && ::GetObject(reinterpret_cast<HGDIOBJ>(icon), sizeof picture, &picture) != 0;
    pane.icon = sized ? icon : nullptr;
    pane.iconWidth = sized ? static_cast<int>(picture.bmWidth) : 0;
    if (m_hWnd != nullptr) Invalidate(TRUE);
}

HBITMAP CStatusBar::GetPaneIcon(int index) const {
    return index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)].icon : nullptr;
}

void CStatusBar::SetPaneTipText(int index, LPCSTR text) {
    if (index >= 0 && index < GetCount()) m_panes[static_cast<std::size_t>(index)].tip = text != nullptr ? text : "";
}

CString CStatusBar::GetPaneTipText(int index) const {
    return index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)].tip : CString();
}

// The pointer over a pane shows the pane's tooltip, elsewhere none.
LRESULT CStatusBar::OnMouseMove(WPARAM, LPARAM lParam) {
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    CString tip;
    for (int i = 0; i < GetCount(); ++i) {
        RECT pane{};
        GetItemRect(i, &pane);
        if (::PtInRect(&pane, point)) tip = m_panes[static_cast<std::size_t>(i)].tip;
    }
    // Setting the tooltip only when it differs leaves a tip already on show alone while the
    // pointer moves within a pane.
    if (CString(win32::windowToolTip(m_hWnd).c_str()) != tip) win32::setWindowToolTip(m_hWnd, tip.GetString());
    return 0;
}

// A pane 36 wide with a 16 pixel icon takes 36 + 16 + 3 = 55.
int CStatusBar::shownWidth(const Pane& pane) {
    return pane.width + (pane.icon != nullptr ? pane.iconWidth + kTextMargin : 0);
}

// The first pane takes the room the others leave (at least its own width).
void CStatusBar::GetItemRect(int index, LPRECT rect) const {
    if (rect == nullptr) return;
    *rect = RECT{0, 0, 0, 0};
    if (index < 0 || index >= GetCount() || m_hWnd == nullptr) return;
    CRect client;
    GetClientRect(&client);
    int others = 0;
    for (int i = 1; i < GetCount(); ++i) others += shownWidth(m_panes[static_cast<std::size_t>(i)]) + kPaneGap;
    int left = 0;
    for (int i = 0; i < GetCount(); ++i) {
        const int own = shownWidth(m_panes[static_cast<std::size_t>(i)]);
        // In a client area 300 wide with own widths 40, 50 and 60, others is 52 + 62 = 114, so the
        // first pane gets 300 - 114 - 2 = 184 and the panes start at 0, 186 and 238.
        const int width = i == 0 ? std::max(own, static_cast<int>(client.Width()) - others - kPaneGap) : own;
        if (i == index) {
            *rect = RECT{left, 2, left + width, client.bottom};
            return;
        }
        left += width + kPaneGap;
    }
}

// Overwrites the whole style, SBPS_DISABLED included, but leaves text, icon and tip alone. The
// width is taken as given, so it has to include the text margins that SetIndicators adds by
// itself.
void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
    if (index < 0 || index >= GetCount()) return;
    Pane& pane = m_panes[static_cast<std::size_t>(index)];
    pane.id = id;
    pane.style = style;
    pane.width = width;
    if (m_hWnd) Invalidate();
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
    id = 0, style = 0, width = 0;
    if (index < 0 || index >= GetCount()) return;
    const Pane& pane = m_panes[static_cast<std::size_t>(index)];
    id = pane.id, style = pane.style, width = pane.width;
}

// Has to be called again whenever the parent's size changes, since the place is computed from its
// client area at that moment.
void CStatusBar::RepositionInParent() {
    const HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (!parent) return;
    RECT client{};
    ::GetClientRect(parent, &client);
    const int height = GetBarHeight();
    SetWindowPos(nullptr, 0, client.bottom - height, client.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The height of the font plus 8 pixels; without a window or a device context it is 16 + 8 = 24.
int CStatusBar::GetBarHeight() const {
    HDC dc = m_hWnd ? ::GetDC(m_hWnd) : nullptr;
    int height = 16;
    if (dc != nullptr) {
        HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        SIZE size{};
        ::GetTextExtentPoint32(dc, "Xg", 2, &size);
        ::SelectObject(dc, old);
        ::ReleaseDC(m_hWnd, dc);
        height = size.cy;
    }
    return height + 8;
}

void CStatusBar::UpdatePanes(CCmdTarget* target) {
    for (int i = 0; i < GetCount(); ++i) {
        const UINT id = m_panes[static_cast<std::size_t>(i)].id;
        if (id == ID_SEPARATOR) continue;
        CCmdUI state;
        state.m_nID = id;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_pOther = this;
        // FALSE leaves a pane without a handler as it is instead of disabling it.
        state.DoUpdate(target, FALSE);
        if (state.m_bTextChanged) SetPaneText(i, state.m_strText.GetString());
        if (state.m_bEnableChanged) setPaneEnabled(i, state.m_bEnabled);
    }
}

LRESULT CStatusBar::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    if (dc != nullptr) {
        CRect client;
        GetClientRect(&client);
        DrawPanes(dc, client);
    }
    EndPaint(m_hWnd, &paint);
    return 0;
}

// The rectangle passed in only bounds the fill; the panes' places come from GetItemRect, which
// measures the window.
void CStatusBar::DrawPanes(HDC dc, const RECT& client) {
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    for (int i = 0; i < GetCount(); ++i) {
        RECT pane{};
        GetItemRect(i, &pane);
        ::DrawEdge(dc, &pane, BDR_SUNKENOUTER, BF_RECT);
        RECT text{pane.left + kTextMargin, pane.top, pane.right - kTextMargin, pane.bottom};
        const Pane& drawn = m_panes[static_cast<std::size_t>(i)];
        if (drawn.icon != nullptr) {
            drawIcon(dc, drawn.icon, text);
            text.left += drawn.iconWidth + kTextMargin;
        }
        // A disabled pane keeps its border and icon and loses only its text.
        if ((drawn.style & SBPS_DISABLED) != 0) continue;
        const CString& shown = drawn.text;
        ::DrawText(dc, shown.GetString(), shown.GetLength(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    ::SelectObject(dc, old);
}
