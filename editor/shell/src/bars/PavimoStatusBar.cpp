/*
 * Draws a status bar that can cover its project panes with one wide text pane, with an optional
 * progress bar in the right half of that pane. Mode and text are set either by window messages or
 * by the progress calls; both paths change the same members, and DrawPanes reads them at the next
 * paint. BeginProgress saves the mode and text it finds, SetProgress works only until EndProgress,
 * and EndProgress puts the saved pair back.
 */
#include "shell/bars/PavimoStatusBar.h"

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
    // Any nonzero mode counts as text mode, so a mode of 7 is stored as 1.
    m_nMode = mode == 0 ? 0 : 1;
    Invalidate(TRUE);
    return 0;
}

LRESULT CPavimoStatusBar::OnSetText(WPARAM pane, LPARAM text) {
    if (pane != PAVSTATUS_TEXT_PANE) return 0;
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

void CPavimoStatusBar::BeginProgress(const CString& text, int low, int high) {
    // A second call while progress is running must not save again: the members then hold the
    // progress text, and EndProgress would restore that instead of the text from before.
    if (!m_bProgress) {
        m_nModeBefore = m_nMode;
        m_strTextBefore = m_strText;
    }
    m_bProgress = true;
    m_nProgressLow = low;
    // A high below low shrinks the range to a single point. std::clamp in SetProgress needs low <=
    // high, so this line is its precondition.
    m_nProgressHigh = std::max(high, low);
    m_nProgressPos = low;
    m_nMode = 1;
    m_strText = text;
    if (m_hWnd != nullptr) {
        Invalidate(TRUE);
        // Paints at once, since a caller in the middle of long work may not return to the message
        // loop for a while.
        UpdateWindow();
    }
}

void CPavimoStatusBar::SetProgress(int position) {
    if (!m_bProgress) return;
    const int clamped = std::clamp(position, m_nProgressLow, m_nProgressHigh);
    if (clamped == m_nProgressPos) return;
    m_nProgressPos = clamped;
    if (m_hWnd != nullptr) {
        Invalidate(FALSE);
        UpdateWindow();
    }
}

void CPavimoStatusBar::EndProgress() {
    if (!m_bProgress) return;
    m_bProgress = false;
    m_nMode = m_nModeBefore;
    m_strText = m_strTextBefore;
    if (m_hWnd != nullptr) Invalidate(TRUE);
}

int CPavimoStatusBar::GetProgressPercent() const {
    const int range = m_nProgressHigh - m_nProgressLow;
    // With a range of 0 to 200 and a position of 50 this gives 25. An empty range gives 0 instead
    // of a division by zero.
    return range > 0 ? (m_nProgressPos - m_nProgressLow) * 100 / range : 0;
}

void CPavimoStatusBar::DrawPanes(HDC dc, const RECT& client) {
    CStatusBar::DrawPanes(dc, client);
    if (m_nMode == 0) return;
    // Text mode: one pane over the project panes, up to the key indicators.
    const int keys = CommandToIndex(kFirstKeyIndicator);
    // If the first key indicator is pane 3, the text covers panes 0 to 2. Without a positive index
    // it runs to the last pane.
    RECT first{}, last{};
    GetItemRect(0, &first);
    GetItemRect(keys > 0 ? keys - 1 : GetCount() - 1, &last);
    RECT pane{first.left, first.top, last.right, first.bottom};
    ::FillRect(dc, &pane, ::GetSysColorBrush(COLOR_BTNFACE));
    ::DrawEdge(dc, &pane, BDR_SUNKENOUTER, BF_RECT);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    RECT text{pane.left + 3, pane.top, pane.right - 3, pane.bottom};
    ::DrawText(dc, m_strText.GetString(), m_strText.GetLength(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, old);
    if (m_bProgress) DrawProgress(dc, pane);
}

// The bar takes the right half of the text pane.
void CPavimoStatusBar::DrawProgress(HDC dc, const RECT& pane) {
    RECT bar{pane.left + (pane.right - pane.left) / 2, pane.top + 2, pane.right - 2, pane.bottom - 2};
    if (bar.right <= bar.left) return;
    ::DrawEdge(dc, &bar, BDR_SUNKENOUTER, BF_RECT);
    // A bar from 10 to 112 has 100 pixels inside its edge, so 25 percent fills from 11 to 36.
    RECT filled{bar.left + 1, bar.top + 1, bar.left + 1 + (bar.right - bar.left - 2) * GetProgressPercent() / 100,
                bar.bottom - 1};
    if (filled.right > filled.left) ::FillRect(dc, &filled, ::GetSysColorBrush(COLOR_HIGHLIGHT));
}
