/*
 * A status bar with two modes: 0 shows the ordinary panes, 1 lays a single text over the project
 * panes. The two messages only store the mode or the text and ask for a repaint; DrawPanes then
 * decides what is seen. Text set in mode 0 is therefore kept and appears once the mode changes.
 */
#include "shell/PavimoStatusBar.h"

#include <algorithm>

#include "win32ui/gdi.h"

IMPLEMENT_DYNAMIC(CPavimoStatusBar, CStatusBar)

namespace {

// The key indicators stay in both modes.
constexpr UINT kFirstKeyIndicator = 59137;

}  // namespace

BEGIN_MESSAGE_MAP(CPavimoStatusBar, CStatusBar)
    ON_MESSAGE(WM_PAVSTATUS_MODE, OnSetMode)
    ON_MESSAGE(WM_PAVSTATUS_TEXT, OnSetText)
END_MESSAGE_MAP()

LRESULT CPavimoStatusBar::OnSetMode(WPARAM mode, LPARAM) {
    // Every non-zero mode counts as text mode.
    m_nMode = mode == 0 ? 0 : 1;
    Invalidate(TRUE);
    return 0;
}

LRESULT CPavimoStatusBar::OnSetText(WPARAM pane, LPARAM text) {
    if (pane != PAVSTATUS_TEXT_PANE) return 0;
    // The text is copied, so the sender's buffer need only last for the call; null clears it.
    m_strText = text != 0 ? reinterpret_cast<LPCSTR>(text) : "";
    Invalidate(TRUE);
    return 0;
}

BOOL CPavimoStatusBar::SetPaneIcon(int index, UINT pictureId) {
    if (index < 0 || index >= GetCount()) return FALSE;
    m_icon.DeleteObject();
    if (!m_icon.LoadBitmap(pictureId)) return FALSE;
    m_nIconPane = index;
    m_nIconId = pictureId;
    // The pane grows by the picture and its text starts after it.
    CStatusBar::SetPaneIcon(index, reinterpret_cast<HBITMAP>(m_icon.GetSafeHandle()));
    if (m_hWnd != nullptr) Invalidate(TRUE);
    return TRUE;
}

UINT CPavimoStatusBar::GetPaneIcon(int index) const { return index == m_nIconPane ? m_nIconId : 0; }

void CPavimoStatusBar::DrawPanes(HDC dc, const RECT& client) {
    // The base class draws all panes first, so the key indicators are there in text mode too.
    CStatusBar::DrawPanes(dc, client);
    if (m_nMode == 0) return;
    // Text mode: one pane over the project panes, up to the key indicators.
    const int keys = CommandToIndex(kFirstKeyIndicator);
    RECT first{}, last{};
    GetItemRect(0, &first);
    // With the first key indicator at index 6 the text covers panes 0 to 5; if it is not found,
    // the text runs to the last pane.
    GetItemRect(keys > 0 ? keys - 1 : GetCount() - 1, &last);
    RECT pane{first.left, first.top, last.right, first.bottom};
    ::FillRect(dc, &pane, ::GetSysColorBrush(COLOR_BTNFACE));
    ::DrawEdge(dc, &pane, BDR_SUNKENOUTER, BF_RECT);
    // The context belongs to the caller, so its font is put back after drawing.
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    RECT text{pane.left + 3, pane.top, pane.right - 3, pane.bottom};
    ::DrawText(dc, m_strText.GetString(), m_strText.GetLength(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, old);
}
