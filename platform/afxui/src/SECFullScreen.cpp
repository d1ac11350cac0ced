/*
 * Enlarges a frame window until its client area covers the screen and later puts it back. Enter
 * saves the placement before it resizes, Leave restores it, and LimitMinMax answers size queries
 * in between.
 */
#include "afxui/SECFullScreen.h"

#include "win32ui/menus.h"
#include "win32ui/sysparams.h"

// The work area's corner is the origin, so that the frame's edges and caption
// lie outside the screen.
CRect SECFullScreen::ScreenRect() {
    RECT work{};
    if (!SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0)) {
        CRect desktop;
        ::GetWindowRect(::GetDesktopWindow(), &desktop);
        return desktop;
    }
    // With a 1920x1080 screen whose work area starts at 0, 40 the result runs from 0, -40 to 1920,
    // 1040.
    return CRect(-work.left, -work.top, GetSystemMetrics(SM_CXSCREEN) - work.left, GetSystemMetrics(SM_CYSCREEN) - work.top);
}

void SECFullScreen::Enter(CWnd* frame) {
    if (frame == nullptr || frame->m_hWnd == nullptr) return;
    m_pFrame = frame;
    m_before = WINDOWPLACEMENT{};
    m_before.length = sizeof m_before;
    frame->GetWindowPlacement(&m_before);
    m_rect = ScreenRect();
    ::AdjustWindowRectEx(&m_rect, frame->GetStyle(), ::GetMenu(frame->m_hWnd) != nullptr, frame->GetExStyle());
    m_rect.bottom += GetSystemMetrics(SM_CYBORDER);
    frame->SetWindowPos(nullptr, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void SECFullScreen::Leave() {
    if (m_pFrame == nullptr) return;
    if (m_pFrame->m_hWnd != nullptr) m_pFrame->SetWindowPlacement(&m_before);
    m_pFrame = nullptr;
}

void SECFullScreen::LimitMinMax(MINMAXINFO* info) const {
    if (!IsActive() || info == nullptr) return;
    // The frame is larger than the screen, so the default tracking limit would cut it.
    info->ptMaxSize = POINT{m_rect.Width(), m_rect.Height()};
    info->ptMaxTrackSize = info->ptMaxSize;
}
