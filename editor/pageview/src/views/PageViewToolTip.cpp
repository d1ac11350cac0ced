/*
 * Shows a small popup tip below the pointer, driven by relayed mouse moves and two window timers.
 * A move starts the first timer; when it fires, the tip asks a callback for its text, measures it
 * and appears without taking the focus, and the second timer hides it again. Deactivating also
 * hides it and notes whether it was showing, which picks the delay before the next tip.
 */
#include "pageview/views/PageViewToolTip.h"

#include <algorithm>

namespace {

// The class of plain frames and views: the window object does everything.
constexpr const char* kTipClass = "AfxFrameOrView";
// Room around the text, and the tip's distance below the pointer.
constexpr int kMargin = 3;
constexpr int kBelowPointer = 20;

}  // namespace

CPageViewToolTip::~CPageViewToolTip() {
    // Destroyed here, while the members WindowProc works with still exist.
    if (m_hWnd) DestroyWindow();
}

BOOL CPageViewToolTip::Create(CWnd* owner, TextSource text, Painter painter) {
    m_source = std::move(text);
    m_painter = std::move(painter);
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kTipClass, "", WS_POPUP | WS_BORDER, CRect(0, 0, 1, 1), owner, 0);
}

void CPageViewToolTip::SetDelays(UINT initial, UINT autoPop, UINT reshow) {
    m_nInitial = initial;
    m_nAutoPop = autoPop;
    m_nReshow = reshow;
}

void CPageViewToolTip::Activate(BOOL active) {
    m_bActive = active;
    if (active) return;
    // The next tip follows a shown one after the shorter reshow delay.
    m_bReshow = IsShowing();
    hide();
}

void CPageViewToolTip::RelayMouseMove(CPoint screen) {
    // Windows can send mouse moves without any movement; dropping them keeps a resting pointer
    // from restarting the wait over and over.
    if (!m_hWnd || !m_bActive || (screen.x == m_pointer.x && screen.y == m_pointer.y)) return;
    m_pointer = screen;
    if (IsShowing()) return;
    ::SetTimer(m_hWnd, kInitialTimer, m_bReshow ? m_nReshow : m_nInitial, nullptr);
}

void CPageViewToolTip::hide() {
    if (!m_hWnd) return;
    ::KillTimer(m_hWnd, kInitialTimer);
    ::KillTimer(m_hWnd, kAutoPopTimer);
    ShowWindow(SW_HIDE);
}

// Asks the view for the text now, so it describes the object under the
// pointer as it is when the tip appears.
void CPageViewToolTip::show() {
    ::KillTimer(m_hWnd, kInitialTimer);
    m_bReshow = FALSE;
    if (!m_bActive || !m_source) return;
    m_text = m_source();
    // The callback may run code that deactivates the tip, so the flag is tested again.
    if (m_text.IsEmpty() || !m_bActive) return;
    CRect text(0, 0, m_nMaxWidth, 0);
    HDC measure = ::GetDC(m_hWnd);
    ::DrawText(measure, m_text.GetString(), -1, &text, DT_CALCRECT | DT_LEFT | DT_NOPREFIX);
    ::ReleaseDC(m_hWnd, measure);
    // Both margins and a one pixel border on each side are added: a text 100 wide gives 100 + 6 +
    // 2 = 108.
    const int width = std::min<int>(m_nMaxWidth, text.Width()) + 2 * kMargin + 2;
    const int height = text.Height() + 2 * kMargin + 2;
    SetWindowPos(nullptr, m_pointer.x, m_pointer.y + kBelowPointer, width, height, SWP_NOACTIVATE | SWP_NOZORDER);
    ShowWindow(SW_SHOWNOACTIVATE);
    Invalidate(TRUE);
    ::SetTimer(m_hWnd, kAutoPopTimer, m_nAutoPop, nullptr);
}

void CPageViewToolTip::paint() {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(m_hWnd, &ps);
    if (hdc) {
        CDC dc;
        dc.Attach(hdc);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, GetSysColor(COLOR_INFOBK));
        if (m_painter) m_painter(&dc, client, TOOLTIP_PREPAINT);
        CRect text = client;
        text.DeflateRect(kMargin, kMargin);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
        dc.DrawText(m_text.GetString(), -1, &text, DT_LEFT | DT_NOPREFIX);
        if (m_painter) m_painter(&dc, client, TOOLTIP_POSTPAINT);
        // The device context belongs to BeginPaint; without the detach, the CDC destructor would
        // delete it before EndPaint.
        dc.Detach();
    }
    EndPaint(m_hWnd, &ps);
}

LRESULT CPageViewToolTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            if (wParam == kInitialTimer) show();
            else if (wParam == kAutoPopTimer) hide();
            else break;
            return 0;
        case WM_PAINT: paint(); return 0;
        // paint() fills the whole client area, so erasing first would only flicker.
        case WM_ERASEBKGND: return TRUE;
        default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
