// The grid window's scroll bars and magnification. Scroll positions count
// rows and columns, not pixels: the vertical bar runs over the data rows
// (position: the top row), the horizontal bar over the columns (position: the
// left column), and a page is the rows or columns the window shows whole.
#include <algorithm>

#include "afxui/SharedScrollBars.h"
#include "grid/CGXGridWnd.h"

namespace {

constexpr int kLowestZoom = 25;
constexpr int kHighestZoom = 400;
constexpr int kWheelDelta = 120;
constexpr int kWheelRows = 3;  // rows a wheel notch scrolls

}  // namespace

ROWCOL CGXGridWnd::leftColumnShowing(ROWCOL col, int room) const {
    int used = 0;
    ROWCOL first = col;
    for (ROWCOL c = col; c >= 1; --c) {
        used += GetZoomedColWidth(c);
        if (used > room && c != col) break;
        first = c;
    }
    return first;
}

int CGXGridWnd::GetZoomedRowHeight() const { return std::max(1, m_nRowHeight * m_nZoom / 100); }

int CGXGridWnd::GetZoomedColWidth(ROWCOL col) const {
    const int width = GetColWidth(col);
    return width == 0 ? 0 : std::max(1, width * m_nZoom / 100);
}

// The data rows the window shows whole below the header rows (at least 1).
static int wholeRows(const CGXGridWnd& grid, int clientHeight, ROWCOL headerRows) {
    const int height = grid.GetZoomedRowHeight();
    return std::max(1, (clientHeight - static_cast<int>(headerRows) * height) / height);
}

void CGXGridWnd::UpdateScrollbars() {
    // Showing a bar changes the client size, which comes back here through WM_SIZE.
    if (m_hWnd == nullptr || m_bUpdatingBars) return;
    m_bUpdatingBars = true;
    for (int pass = 0; pass < 2; ++pass) {  // the second pass sees the room the first bars took
        CRect client;
        GetClientRect(&client);
        const ROWCOL lastRow = std::max(m_nRows, m_nHeaderRows);
        const int rowsPage = wholeRows(*this, client.Height(), m_nHeaderRows);
        const ROWCOL highestTop = std::max<ROWCOL>(m_nHeaderRows, lastRow >= static_cast<ROWCOL>(rowsPage) + m_nHeaderRows
                                                                      ? lastRow - static_cast<ROWCOL>(rowsPage) + 1
                                                                      : m_nHeaderRows);
        m_nTopRow = std::clamp(m_nTopRow, m_nHeaderRows, highestTop);
        // The first column from which the last one still fits: the page reaches it.
        const ROWCOL highestLeft = leftColumnShowing(std::max<ROWCOL>(m_nCols, 1), client.Width() - GetZoomedColWidth(0));
        m_nLeftCol = std::clamp<ROWCOL>(m_nLeftCol, 1, highestLeft);
        const int cols = static_cast<int>(std::max<ROWCOL>(m_nCols, 1));
        SCROLLINFO vertical{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, static_cast<int>(m_nHeaderRows),
                            static_cast<int>(lastRow), static_cast<UINT>(rowsPage), static_cast<int>(m_nTopRow), 0};
        SCROLLINFO horizontal{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 1, cols,
                              static_cast<UINT>(cols - static_cast<int>(highestLeft) + 1), static_cast<int>(m_nLeftCol), 0};
        AfxSetScrollInfo(m_hWnd, SB_VERT, vertical);
        AfxSetScrollInfo(m_hWnd, SB_HORZ, horizontal);
    }
    m_bUpdatingBars = false;
}

void CGXGridWnd::OnGridScroll(int bar, UINT code, int thumb) {
    if (m_hWnd == nullptr) return;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    if (!AfxGetScrollInfo(m_hWnd, bar, info)) return;
    const int page = std::max(1, static_cast<int>(info.nPage));
    // The message holds 16 bits of the thumb's position; a longer range asks the bar.
    const int track = info.nMax > 0xFFFF ? info.nTrackPos : thumb;
    long long position = info.nPos;
    switch (code) {
        case SB_LINEUP: --position; break;
        case SB_LINEDOWN: ++position; break;
        case SB_PAGEUP: position -= page; break;
        case SB_PAGEDOWN: position += page; break;
        case SB_TOP: position = info.nMin; break;
        case SB_BOTTOM: position = info.nMax; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: position = track; break;
        default: return;
    }
    const long long highest = std::max<long long>(info.nMin, static_cast<long long>(info.nMax) - page + 1);
    const ROWCOL next = static_cast<ROWCOL>(std::clamp<long long>(position, info.nMin, highest));
    ROWCOL& first = bar == SB_VERT ? m_nTopRow : m_nLeftCol;
    if (next == first) return;
    first = next;
    const SCROLLINFO moved{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, static_cast<int>(next), 0};
    AfxSetScrollInfo(m_hWnd, bar, moved);
    Invalidate();
}

void CGXGridWnd::SetZoom(int percent) {
    m_nZoom = std::clamp(percent, kLowestZoom, kHighestZoom);
    if (m_hWnd == nullptr) return;
    UpdateScrollbars();
    Invalidate();
}

// A wheel notch scrolls three rows.
static void scrollByWheel(CGXGridWnd& grid, WPARAM wParam) {
    const int notches = static_cast<short>(HIWORD(wParam)) / kWheelDelta;
    for (int n = 0; n < std::abs(notches) * kWheelRows; ++n) grid.OnGridScroll(SB_VERT, notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
}

BOOL CGXGridWnd::onScrollMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE: UpdateScrollbars(); return FALSE;  // the view may size its columns too
        case WM_VSCROLL:
        case WM_HSCROLL:
            // Another scroll-bar control is not the grid's scrolling; its own bar or the frame's shared one is.
            if (!AfxIsOwnScrollMessage(m_hWnd, message == WM_VSCROLL ? SB_VERT : SB_HORZ, lParam)) return FALSE;
            OnGridScroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        case WM_MOUSEWHEEL: scrollByWheel(*this, wParam); return TRUE;
        default: return FALSE;
    }
}
