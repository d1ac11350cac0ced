// The scrolling view: the window's own scroll bars (SetScrollInfo) follow the
// contents' size and the window's, and the drawing is moved by the scroll
// position. Positions kept by the bars are window pixels.
#include <algorithm>
#include <climits>

#include "afxui/CFrameWnd.h"
#include "afxui/Gdi.h"
#include "afxui/MessageMap.h"
#include "afxui/SharedScrollBars.h"

// Zero page or line sizes select the defaults worked out in GetDevicePageSize and
// GetDeviceLineSize.
const SIZE CScrollView::sizeDefault = {0, 0};

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_MESSAGE(WM_HSCROLL, OnHScrollMessage)
    ON_MESSAGE(WM_VSCROLL, OnVScrollMessage)
    ON_MESSAGE(WM_SIZE, OnSizeMessage)
    ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheelMessage)
END_MESSAGE_MAP()

namespace {

// OnScroll packs two codes into one value, the horizontal in the low byte and the vertical in the
// high byte.
constexpr BYTE kNoScroll = 0xFF;  // the bar of OnScroll's code that does not move
constexpr int kWheelDelta = 120;
constexpr int kWheelLines = 3;  // lines a wheel notch scrolls

bool showsBar(HWND window, DWORD bit) { return (::GetWindowLong(window, GWL_STYLE) & bit) != 0; }

// The next position along one bar for a scroll code.
int nextPosition(int code, int current, int line, int page, int track) {
    // Results may lie outside the range, such as INT_MAX for the bottom; OnScrollBy clamps them to
    // what the bar allows.
    switch (code) {
    case SB_TOP: return 0;
    case SB_BOTTOM: return INT_MAX;
    case SB_LINEUP: return current - line;
    case SB_LINEDOWN: return current + line;
    case SB_PAGEUP: return current - page;
    case SB_PAGEDOWN: return current + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return track;
    default: return current;
    }
}

}  // namespace

// Sizes set again unchanged (a view does it from its drawing) leave the
// picture alone: invalidating then would paint the view for ever.
void CScrollView::SetScrollSizes(int mapMode, SIZE total, const SIZE& page, const SIZE& line) {
    const auto same = [](SIZE a, SIZE b) { return a.cx == b.cx && a.cy == b.cy; };
    const bool changed = m_nMapMode != mapMode || !same(m_totalSize, total) || !same(m_pageSize, page) ||
                         !same(m_lineSize, line);
    m_nMapMode = mapMode;
    m_totalSize = total;
    m_pageSize = page;
    m_lineSize = line;
    // Before the window exists the sizes are only stored. They are stored ahead of UpdateBars
    // because it computes the ranges from them.
    if (m_hWnd != nullptr && changed) {
        UpdateBars();
        Invalidate();
    }
}

CSize CScrollView::toDevice(SIZE logical) const {
    // The product is formed in 64 bits so large documents do not overflow. Fractions are dropped:
    // 101 at 150 percent gives 151.
    const long long percent = DeviceScalePercent();
    return CSize(static_cast<int>(logical.cx * percent / 100), static_cast<int>(logical.cy * percent / 100));
}

CSize CScrollView::GetDevicePageSize() const {
    const CSize total = GetDeviceTotalSize();
    const CSize given = toDevice(m_pageSize);
    // Each direction falls back on its own to a tenth of the total, so a total of 1000 pixels
    // gives a page of 100 and, through GetDeviceLineSize, a line of 10.
    return CSize(given.cx > 0 ? given.cx : total.cx / 10, given.cy > 0 ? given.cy : total.cy / 10);
}

CSize CScrollView::GetDeviceLineSize() const {
    const CSize page = GetDevicePageSize();
    const CSize given = toDevice(m_lineSize);
    // At least one pixel, so that a line command still moves when the contents are very small.
    return CSize(std::max(1, given.cx > 0 ? given.cx : page.cx / 10), std::max(1, given.cy > 0 ? given.cy : page.cy / 10));
}

// The bars hold the only copy of the position, so drawing and scrolling both read it from here.
CPoint CScrollView::GetDeviceScrollPosition() const {
    if (m_hWnd == nullptr) return CPoint(0, 0);
    return CPoint(AfxGetScrollPos(m_hWnd, SB_HORZ), AfxGetScrollPos(m_hWnd, SB_VERT));
}

CPoint CScrollView::GetScrollPosition() const {
    const CPoint device = GetDeviceScrollPosition();
    // The lower bound of 1 keeps the division valid. Converting back may lose a unit: 151 pixels
    // at 150 percent give 100.
    const long long percent = std::max(1, DeviceScalePercent());
    return CPoint(static_cast<int>(device.x * 100LL / percent), static_cast<int>(device.y * 100LL / percent));
}

void CScrollView::ScrollToPosition(POINT position) {
    const CSize device = toDevice(CSize(position.x, position.y));
    ScrollToDevicePosition(CPoint(device.cx, device.cy));
}

void CScrollView::ScrollToDevicePosition(POINT position) {
    const CPoint current = GetDeviceScrollPosition();
    OnScrollBy(CSize(position.x - current.x, position.y - current.y), TRUE);
}

// Adds back the room of the bars now showing, so that UpdateBars decides which bars are needed
// without depending on the present ones.
CSize CScrollView::GetSizeWithoutBars() const {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    CSize size(client.right - client.left, client.bottom - client.top);
    if (showsBar(m_hWnd, WS_VSCROLL)) size.cx += ::GetSystemMetrics(SM_CXVSCROLL);
    if (showsBar(m_hWnd, WS_HSCROLL)) size.cy += ::GetSystemMetrics(SM_CYHSCROLL);
    return size;
}

void CScrollView::UpdateBars() {
    // Showing a bar sends WM_SIZE, which comes back here.
    if (m_bInsideUpdate || m_hWnd == nullptr) return;
    m_bInsideUpdate = true;
    const CSize total = GetDeviceTotalSize();
    const CSize room = GetSizeWithoutBars();
    // Shared bars lie beside the view: they take none of its room.
    const int across = AfxSharedScrollBar(m_hWnd, SB_VERT) ? 0 : ::GetSystemMetrics(SM_CXVSCROLL);
    const int down = AfxSharedScrollBar(m_hWnd, SB_HORZ) ? 0 : ::GetSystemMetrics(SM_CYHSCROLL);
    // Each direction is first judged against the full room, then again if the other bar takes
    // space. With room 200 by 200, contents 190 by 300 and bars 17 wide, the vertical bar leaves
    // 183, so the horizontal one is needed as well.
    bool needsHorizontal = total.cx > room.cx;
    bool needsVertical = total.cy > room.cy;
    // One bar takes room from the other direction.
    if (needsVertical && !needsHorizontal) needsHorizontal = total.cx > room.cx - across;
    if (needsHorizontal && !needsVertical) needsVertical = total.cy > room.cy - down;
    const CSize client(std::max(0, room.cx - (needsVertical ? across : 0)),
                       std::max(0, room.cy - (needsHorizontal ? down : 0)));

    const CPoint before = GetDeviceScrollPosition();
    // A larger window or smaller contents can leave the old position too far along: with a total
    // of 1000 and 300 visible, 800 is pulled back to 700. A direction without a bar returns to 0.
    const CPoint after(needsHorizontal ? std::clamp(before.x, 0, std::max(0, total.cx - client.cx)) : 0,
                       needsVertical ? std::clamp(before.y, 0, std::max(0, total.cy - client.cy)) : 0);
    // The range ends at total - 1 because it is inclusive; with the visible size as the page, the
    // furthest position is total - client.
    SCROLLINFO horizontal{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, needsHorizontal ? total.cx - 1 : 0,
                          needsHorizontal ? static_cast<UINT>(client.cx) : 0, after.x, 0};
    SCROLLINFO vertical{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, needsVertical ? total.cy - 1 : 0,
                        needsVertical ? static_cast<UINT>(client.cy) : 0, after.y, 0};
    AfxSetScrollInfo(m_hWnd, SB_HORZ, horizontal);
    AfxSetScrollInfo(m_hWnd, SB_VERT, vertical);
    // A changed position shifts the whole picture, and no ScrollWindow call moves the pixels here.
    if (after.x != before.x || after.y != before.y) Invalidate();
    m_bInsideUpdate = false;
}

void CScrollView::OnPrepareDC(CDC* dc) {
    if (dc == nullptr || dc->m_hDC == nullptr) return;
    // The origin moves by the negative position: at a vertical position of 700, drawing at y 700
    // lands on the window's top row.
    const CPoint position = GetDeviceScrollPosition();
    ::SetViewportOrgEx(dc->m_hDC, -position.x, -position.y, nullptr);
}

BOOL CScrollView::OnScroll(UINT scrollCode, UINT position, BOOL doScroll) {
    const CPoint current = GetDeviceScrollPosition();
    const CSize line = GetDeviceLineSize();
    const CSize page = GetDevicePageSize();
    // The message carries 16 bits of the thumb's position; a longer range asks the bar.
    auto track = [&](int bar) {
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_TRACKPOS, 0, 0, 0, 0, 0};
        // Up to 65535 the position in the message is complete, so the bar's own tracking value is
        // not needed. It is also the fallback when the bar cannot be queried.
        if (!AfxGetScrollInfo(m_hWnd, bar, info) || info.nMax <= 0xFFFF) return static_cast<int>(position);
        return info.nTrackPos;
    };
    CPoint next = current;
    if (LOBYTE(scrollCode) != kNoScroll)
        next.x = nextPosition(LOBYTE(scrollCode), current.x, line.cx, page.cx, track(SB_HORZ));
    if (HIBYTE(scrollCode) != kNoScroll)
        next.y = nextPosition(HIBYTE(scrollCode), current.y, line.cy, page.cy, track(SB_VERT));
    // Differences are taken in 64 bits and clamped, because CSize holds only int values.
    const long long dx = static_cast<long long>(next.x) - current.x;
    const long long dy = static_cast<long long>(next.y) - current.y;
    return OnScrollBy(CSize(static_cast<int>(std::clamp<long long>(dx, INT_MIN, INT_MAX)),
                            static_cast<int>(std::clamp<long long>(dy, INT_MIN, INT_MAX))),
                      doScroll);
}

// The result tells whether the position would change after clamping. With doScroll FALSE nothing
// moves, so a caller can use this as a test.
BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL doScroll) {
    if (m_hWnd == nullptr) return FALSE;
    const CPoint current = GetDeviceScrollPosition();
    auto limit = [&](int bar) {
        // A bar that is not shown has a limit of 0, which keeps its direction at the start.
        if (!AfxScrollBarShown(m_hWnd, bar)) return 0;
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
        if (!AfxGetScrollInfo(m_hWnd, bar, info)) return 0;
        // Matches the limit in UpdateBars: nMax 999 with a page of 300 gives 700. A page of 0
        // counts as 1, so the limit is then nMax itself.
        return std::max(0, info.nMax - std::max(static_cast<int>(info.nPage), 1) + 1);
    };
    const CPoint next(static_cast<int>(std::clamp<long long>(static_cast<long long>(current.x) + sizeScroll.cx, 0,
                                                             limit(SB_HORZ))),
                      static_cast<int>(std::clamp<long long>(static_cast<long long>(current.y) + sizeScroll.cy, 0,
                                                             limit(SB_VERT))));
    if (next.x == current.x && next.y == current.y) return FALSE;
    if (doScroll) {
        // Only the position is set, leaving range and page alone. The bars are updated before the
        // pixels move, so that painting the uncovered strip finds the new position in OnPrepareDC.
        const SCROLLINFO across{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, next.x, 0};
        const SCROLLINFO down{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, next.y, 0};
        AfxSetScrollInfo(m_hWnd, SB_HORZ, across);
        AfxSetScrollInfo(m_hWnd, SB_VERT, down);
        ::ScrollWindow(m_hWnd, current.x - next.x, current.y - next.y, nullptr, nullptr);
    }
    return TRUE;
}

LRESULT CScrollView::OnHScrollMessage(WPARAM wParam, LPARAM lParam) {
    // Another scroll-bar control of the view's is not its scrolling.
    if (!AfxIsOwnScrollMessage(m_hWnd, SB_HORZ, lParam)) return 0;
    // The filler in the high byte leaves the vertical position unchanged; the high word of wParam
    // is the thumb position.
    OnScroll(MAKEWORD(LOWORD(wParam), kNoScroll), HIWORD(wParam));
    return 0;
}

LRESULT CScrollView::OnVScrollMessage(WPARAM wParam, LPARAM lParam) {
    if (!AfxIsOwnScrollMessage(m_hWnd, SB_VERT, lParam)) return 0;
    // The bytes are swapped compared with the horizontal case, so only the vertical code takes
    // effect.
    OnScroll(MAKEWORD(kNoScroll, LOWORD(wParam)), HIWORD(wParam));
    return 0;
}

LRESULT CScrollView::OnSizeMessage(WPARAM, LPARAM) {
    // The new client size can change which bars are needed and how far the view may scroll.
    UpdateBars();
    return 0;
}

// A wheel notch scrolls three lines down the view, or across when it only scrolls across.
LRESULT CScrollView::OnMouseWheelMessage(WPARAM wParam, LPARAM) {
    // The high word is signed, and positive means the wheel turned away from the user, which
    // scrolls up. A value of 240 is 2 notches; with 10-pixel lines the view moves by -60 pixels.
    const int notches = static_cast<short>(HIWORD(wParam)) / kWheelDelta;
    if (notches == 0) return 0;
    const CSize line = GetDeviceLineSize();
    if (AfxScrollBarShown(m_hWnd, SB_VERT)) OnScrollBy(CSize(0, -notches * kWheelLines * line.cy), TRUE);
    else if (AfxScrollBarShown(m_hWnd, SB_HORZ)) OnScrollBy(CSize(-notches * kWheelLines * line.cx, 0), TRUE);
    return 0;
}
