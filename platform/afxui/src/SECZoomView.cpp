/*
 * Scales a scroll view's drawing by a percentage that is fixed at 100, set by the caller or worked
 * out to fit the window. The setters change their state inside keepingPosition, which refreshes
 * the bars and the picture only if the resulting percentage differs. Painting applies the same
 * percentage through OnPrepareDC before OnDraw runs.
 */
#include "afxui/SECZoomView.h"

#include <algorithm>

#include "afxui/Gdi.h"
#include "afxui/MessageMap.h"

IMPLEMENT_DYNAMIC(SECZoomView, CScrollView)

BEGIN_MESSAGE_MAP(SECZoomView, CScrollView)
    ON_MESSAGE(WM_PAINT, OnPaintMessage)
END_MESSAGE_MAP()

template <class Change>
void SECZoomView::keepingPosition(Change change) {
    const int before = GetZoomPercent();
    const CPoint corner = GetScrollPosition();
    change();
    if (m_hWnd == nullptr || GetZoomPercent() == before) return;
    // The bars need the range of the new zoom before the old position is put back.
    UpdateBars();
    ScrollToPosition(corner);
    Invalidate();
}

void SECZoomView::SetZoomMode(int mode) {
    keepingPosition([&] { m_nZoomMode = mode; });
}

void SECZoomView::SetZoomMinMaxPercent(int lowest, int highest) {
    keepingPosition([&] {
        m_nLowest = std::min(lowest, highest);
        m_nHighest = std::max(lowest, highest);
        m_nPercent = std::clamp(m_nPercent, m_nLowest, m_nHighest);
    });
}

void SECZoomView::ZoomPercent(int percent, CPoint) {
    keepingPosition([&] { m_nPercent = std::clamp(percent, m_nLowest, m_nHighest); });
}

int SECZoomView::GetZoomPercent() const {
    if (m_nZoomMode != SEC_ZOOMFIT) return m_nZoomMode == SEC_ZOOMOFF ? 100 : m_nPercent;
    if (m_hWnd == nullptr || m_totalSize.cx <= 0 || m_totalSize.cy <= 0) return m_nPercent;
    // The whole contents fit, so no scroll bar takes room.
    const CSize room = GetSizeWithoutBars();
    // With room for 300 by 200 and contents of 600 by 800, this gives 50 across and 25 down, so 25
    // is used. The lower limit of 1 keeps the scale from becoming zero, and 100LL avoids int
    // overflow.
    const int across = static_cast<int>(100LL * room.cx / m_totalSize.cx);
    const int down = static_cast<int>(100LL * room.cy / m_totalSize.cy);
    return std::max(1, std::min(across, down));
}

CSize SECZoomView::GetZoomedTotalSize() const {
    const int percent = GetZoomPercent();
    return CSize(m_totalSize.cx * percent / 100, m_totalSize.cy * percent / 100);
}

void SECZoomView::OnPrepareDC(CDC* dc) {
    CScrollView::OnPrepareDC(dc);
    const int percent = GetZoomPercent();
    if (dc == nullptr || dc->m_hDC == nullptr || percent == 100) return;
    ::SetMapMode(dc->m_hDC, MM_ANISOTROPIC);
    ::SetWindowExtEx(dc->m_hDC, 100, 100, nullptr);
    ::SetViewportExtEx(dc->m_hDC, percent, percent, nullptr);
}

LRESULT SECZoomView::OnPaintMessage(WPARAM, LPARAM) {
    PAINTSTRUCT paint{};
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    CDC drawing;
    drawing.Attach(dc);
    OnPrepareDC(&drawing);
    OnDraw(&drawing);
    // Without Detach the CDC would delete a device context that EndPaint has to release.
    drawing.Detach();
    ::EndPaint(m_hWnd, &paint);
    return 0;
}
