/*
 * Plays a list of DIB memory blocks as an animation in a window. Start sets a timer whose ticks go
 * through step, which advances current_ and invalidates the window, and paint then draws that
 * frame. The manual frame calls share the same current_, so they also work while the animation
 * runs.
 */
#include "controls/CDibAnimation.h"

#include <algorithm>

#include "controls/PictureFitting.h"
#include "draw/DibDrawing.h"
#include "win32/memory.h"
#include "win32ui/gdi_dib.h"
#include "win32ui/window.h"

CDibAnimation::~CDibAnimation() {
    if (m_hWnd) ::KillTimer(m_hWnd, kTimerId);
    RemoveAllFrames();
}

void CDibAnimation::AddFrame(HGLOBAL dib) { frames_.push_back(dib); }

void CDibAnimation::RemoveAllFrames() {
    // The blocks are freed only if this object owns them; otherwise the list just drops its
    // handles and their owner must free them.
    if (ownsFrames_)
        for (HGLOBAL frame : frames_)
            if (frame) GlobalFree(frame);
    frames_.clear();
    current_ = 0;
}

HGLOBAL CDibAnimation::GetFrame(int index) const {
    return index >= 0 && index < GetFrameCount() ? frames_[static_cast<std::size_t>(index)] : HGLOBAL{};
}

void CDibAnimation::SetFrame(int index) {
    if (index < 0 || index >= GetFrameCount()) return;
    current_ = index;
    if (m_hWnd) Invalidate(TRUE);
}

void CDibAnimation::SelectFrame(int index) {
    // The check must come first: with no frames the upper bound would be -1, and clamp needs it to
    // be no less than 0.
    if (!frames_.empty()) SetFrame(std::clamp(index, 0, GetFrameCount() - 1));
}

// Wraps at the end: with 3 frames and current_ at 2, 2 + 1 >= 3 selects frame 0.
void CDibAnimation::NextFrame() { SelectFrame(current_ + 1 >= GetFrameCount() ? 0 : current_ + 1); }

void CDibAnimation::PreviousFrame() { SelectFrame(current_ <= 0 ? GetFrameCount() - 1 : current_ - 1); }

void CDibAnimation::Start() {
    if (running_ || frames_.empty()) return;
    running_ = TRUE;
    if (m_hWnd) ::SetTimer(m_hWnd, kTimerId, delay_, nullptr);
}

void CDibAnimation::Stop() {
    running_ = FALSE;
    if (m_hWnd) ::KillTimer(m_hWnd, kTimerId);
}

void CDibAnimation::SetImageRect(int left, int top, int right, int bottom) {
    imageRect_ = RECT{left, top, right, bottom};
    RECT client{};
    if (m_hWnd) ::GetClientRect(m_hWnd, &client);
    displayRect_ = controls::FitPicture(SIZE{right - left, bottom - top}, client);
}

// After the last frame the animation shows the first again; played once,
// it stops there. A tick already queued when the animation stopped is dropped.
void CDibAnimation::step() {
    if (!running_) return;
    ++current_;
    if (current_ >= GetFrameCount()) {
        current_ = 0;
        if (!repeat_) Stop();
    }
    if (m_hWnd) Invalidate(TRUE);
}

void CDibAnimation::paint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (!dc) return;
    if (!frames_.empty()) {
        if (current_ < 0 || current_ >= GetFrameCount()) current_ = 0;
        RECT target = displayRect_;
        // An empty display rectangle makes the frame fill the client area.
        if (::IsRectEmpty(&target)) ::GetClientRect(m_hWnd, &target);
        const HGLOBAL frame = frames_[static_cast<std::size_t>(current_)];
        // A null frame, or one that fails to draw, shows as a white rectangle.
        if (!frame || !draw::DrawDib(dc, target, frame, nullptr, COLORONCOLOR, false))
            ::FillRect(dc, &target, reinterpret_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    }
    ::EndPaint(m_hWnd, &ps);
}

LRESULT CDibAnimation::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: paint(); return 0;
    case WM_TIMER:
        if (wParam == kTimerId) {
            step();
            return 0;
        }
        break;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
