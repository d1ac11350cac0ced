#include "controls/CDibAnimation.h"

#include <algorithm>
#include <cstdlib>

#include "win32/memory.h"
#include "win32ui/gdi_dib.h"
#include "win32ui/window.h"

namespace {

// Where the pixels of a packed DIB start: after the header, its masks and
// its colour table.
std::size_t BitsOffset(const BITMAPINFOHEADER& header) {
    std::size_t colours = header.biClrUsed;
    if (colours == 0 && header.biBitCount <= 8) colours = std::size_t{1} << header.biBitCount;
    const std::size_t masks = header.biCompression == BI_BITFIELDS ? 3 : 0;
    return header.biSize + (masks + colours) * sizeof(RGBQUAD);
}

}  // namespace

CDibAnimation::~CDibAnimation() {
    if (m_hWnd) ::KillTimer(m_hWnd, kTimerId);
    RemoveAllFrames();
}

void CDibAnimation::AddFrame(HGLOBAL dib) { frames_.push_back(dib); }

void CDibAnimation::RemoveAllFrames() {
    for (HGLOBAL frame : frames_)
        if (frame) GlobalFree(frame);
    frames_.clear();
    current_ = 0;
}

HGLOBAL CDibAnimation::GetFrame(int index) const {
    return index >= 0 && index < GetFrameCount() ? frames_[static_cast<std::size_t>(index)] : HGLOBAL{};
}

void CDibAnimation::SelectFrame(int index) {
    current_ = frames_.empty() ? 0 : std::clamp(index, 0, GetFrameCount() - 1);
    if (m_hWnd) Invalidate(TRUE);
}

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

void CDibAnimation::SetDelay(UINT milliseconds) {
    delay_ = milliseconds;
    if (running_ && m_hWnd) ::SetTimer(m_hWnd, kTimerId, delay_, nullptr);
}

// Without repetition the animation stops on its last frame.
void CDibAnimation::step() {
    if (current_ + 1 >= GetFrameCount() && !repeat_) {
        Stop();
        return;
    }
    NextFrame();
}

void CDibAnimation::paint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (!dc) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::FillRect(dc, &client, reinterpret_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    if (HGLOBAL frame = GetFrame(current_)) {
        const auto bytes = win32::resolve(frame);
        const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes.data());
        if (bytes.size() >= sizeof(BITMAPINFOHEADER)) {
            const LONG width = info->bmiHeader.biWidth, height = std::abs(info->bmiHeader.biHeight);
            const int shownWidth = std::min<LONG>(width, client.right), shownHeight = std::min<LONG>(height, client.bottom);
            const int x = (client.right - shownWidth) / 2, y = (client.bottom - shownHeight) / 2;
            const std::size_t offset = BitsOffset(info->bmiHeader);
            const BYTE* bits = bytes.data() + offset;
            if (offset < bytes.size())
                ::StretchDIBits(dc, x, y, shownWidth, shownHeight, 0, 0, width, height, bits, info, DIB_RGB_COLORS,
                                SRCCOPY);
        }
    }
    ::EndPaint(m_hWnd, &ps);
}

LRESULT CDibAnimation::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: paint(); return 0;
    case WM_ERASEBKGND: return 1;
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
