#include "paint/CPntRectTracker.h"

#include <algorithm>

#include "paint/CPntCtrl.h"

int CPntRectTracker::m_nMyHandleSize = 5;

namespace {

CRect normalised(const RECT& r) {
    return CRect(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom));
}

}  // namespace

CPntRectTracker::CPntRectTracker(CPntCtrl* canvas, CPoint start) : m_pCanvas(canvas) {
    m_nStyle = dottedLine | resizeOutside;
    m_sizeMin = CSize(1, 1);
    m_nHandleSize = m_nMyHandleSize;
    m_rectImage = CRect(0, 0, canvas->GetDIBsection().GetWidth(), canvas->GetDIBsection().GetHeight());
    RECT selection{};
    canvas->GetSelectionRect(selection);
    m_rectSelection = selection;
    canvas->IPtoLP(selection);
    canvas->LPtoDP(selection);
    m_rect = selection;
    m_rectLastShown = selection;
    m_ptStart = SnapPoint(start);
    m_nHitTest = HitTest(m_ptStart);
    const bool wholeImage = m_rectSelection == m_rectImage;
    if ((m_nHitTest == hitMiddle && wholeImage) || canvas->GetDisplayOnly()) m_nHitTest = hitNothing;
}

CPoint CPntRectTracker::SnapPoint(CPoint point) const {
    POINT p = point;
    m_pCanvas->DPtoLP(p);
    m_pCanvas->LPtoIP(p);
    m_pCanvas->IPtoLP(p);
    m_pCanvas->LPtoDP(p);
    return CPoint(p.x, p.y);
}

BOOL CPntRectTracker::Track(BOOL erase) {
    m_bEraseFrames = erase;
    const BOOL tracked = CRectTracker::Track(m_pCanvas, m_ptStart, TRUE, m_pCanvas);
    return Finalise(tracked);
}

BOOL CPntRectTracker::TrackRubberBand(BOOL erase) {
    m_bEraseFrames = erase;
    // A new rectangle: every edge comes from the pointer.
    m_nHitTest = hitNothing;
    const BOOL tracked = CRectTracker::TrackRubberBand(m_pCanvas, m_ptStart, TRUE);
    return Finalise(tracked);
}

void CPntRectTracker::SnapToGrid(LPRECT rect) const {
    auto snapCorner = [this](LONG& x, LONG& y) {
        const CPoint snapped = SnapPoint(CPoint(x, y));
        x = snapped.x;
        y = snapped.y;
    };
    LONG ignored = 0;
    switch (m_nHitTest) {
    case hitTopLeft: snapCorner(rect->left, rect->top); break;
    case hitTopRight: snapCorner(rect->right, rect->top); break;
    case hitBottomRight:
    case hitNothing: snapCorner(rect->right, rect->bottom); break;
    case hitBottomLeft: snapCorner(rect->left, rect->bottom); break;
    case hitTop: ignored = rect->left, snapCorner(ignored, rect->top); break;
    case hitRight: ignored = rect->top, snapCorner(rect->right, ignored); break;
    case hitBottom: ignored = rect->left, snapCorner(ignored, rect->bottom); break;
    case hitLeft: ignored = rect->top, snapCorner(rect->left, ignored); break;
    case hitMiddle: {
        snapCorner(rect->left, rect->top);
        SIZE size{m_rectSelection.Width(), m_rectSelection.Height()};
        m_pCanvas->IPtoLP(size);
        rect->right = rect->left + size.cx;
        rect->bottom = rect->top + size.cy;
        break;
    }
    default: break;
    }
}

// The pointer stays within the handle size of the image. Where the display
// cannot move the pointer, the moved edges are held there instead, which
// gives the same rectangle.
void CPntRectTracker::KeepNearImage(LPRECT rect) const {
    RECT image = m_rectImage;
    m_pCanvas->IPtoLP(image);
    m_pCanvas->LPtoDP(image);
    CRect widened(image);
    widened.InflateRect(m_nMyHandleSize, m_nMyHandleSize);
    POINT pointer{};
    if (::GetCursorPos(&pointer)) {
        m_pCanvas->ScreenToClient(&pointer);
        const POINT held{std::clamp(pointer.x, widened.left, widened.right), std::clamp(pointer.y, widened.top, widened.bottom)};
        if (held.x != pointer.x || held.y != pointer.y) {
            POINT screen = held;
            m_pCanvas->ClientToScreen(&screen);
            ::SetCursorPos(screen.x, screen.y);
        }
    }
    auto clampX = [&](LONG& x) { x = std::clamp(x, widened.left, widened.right); };
    auto clampY = [&](LONG& y) { y = std::clamp(y, widened.top, widened.bottom); };
    switch (m_nHitTest) {
    case hitTopLeft: clampX(rect->left), clampY(rect->top); break;
    case hitTopRight: clampX(rect->right), clampY(rect->top); break;
    case hitBottomRight:
    case hitNothing: clampX(rect->right), clampY(rect->bottom); break;
    case hitBottomLeft: clampX(rect->left), clampY(rect->bottom); break;
    case hitTop: clampY(rect->top); break;
    case hitRight: clampX(rect->right); break;
    case hitBottom: clampY(rect->bottom); break;
    case hitLeft: clampX(rect->left); break;
    default: break;
    }
}

void CPntRectTracker::AdjustRect(int handle, LPRECT rect) {
    if (m_rectImage.Width() > 0 && m_rectImage.Height() > 0) {
        KeepNearImage(rect);
        SnapToGrid(rect);
        if (!(CRect(*rect) == m_rectLastShown)) {
            m_pCanvas->SetSelectionRect(ConvertToImageCoords(*rect), TRUE);
            m_rectLastShown = *rect;
        }
    }
    CRectTracker::AdjustRect(handle, rect);
}

CRect CPntRectTracker::ConvertToImageCoords(const RECT& windowRect) const {
    if (m_rectImage.IsRectEmpty()) return m_rectSelection;
    RECT converted = windowRect;
    m_pCanvas->DPtoLP(converted);
    m_pCanvas->LPtoIP(converted);
    CRect result = m_rectSelection;
    switch (m_nHitTest) {
    case hitTopLeft: result.left = converted.left, result.top = converted.top; break;
    case hitTopRight: result.top = converted.top, result.right = converted.right; break;
    case hitBottomRight: result.right = converted.right, result.bottom = converted.bottom; break;
    case hitBottomLeft: result.left = converted.left, result.bottom = converted.bottom; break;
    case hitTop: result.top = converted.top; break;
    case hitRight: result.right = converted.right; break;
    case hitBottom: result.bottom = converted.bottom; break;
    case hitLeft: result.left = converted.left; break;
    case hitMiddle:
        result = CRect(converted.left, converted.top, converted.left + m_rectSelection.Width(),
                       converted.top + m_rectSelection.Height());
        break;
    default: result = converted; break;
    }
    if (m_nHitTest != hitMiddle) {
        result.left = std::clamp(result.left, m_rectImage.left, m_rectImage.right);
        result.right = std::clamp(result.right, m_rectImage.left, m_rectImage.right);
        result.top = std::clamp(result.top, m_rectImage.top, m_rectImage.bottom);
        result.bottom = std::clamp(result.bottom, m_rectImage.top, m_rectImage.bottom);
    }
    return result;
}

BOOL CPntRectTracker::Finalise(BOOL tracked) {
    m_pCanvas->SetSelectionRect(m_rectSelection, FALSE);
    if (tracked) {
        const CRect converted = normalised(ConvertToImageCoords(m_rect));
        m_rect = converted.IsRectEmpty() ? m_rectImage : converted;
    } else {
        m_rect = m_rectImage;
    }
    return tracked;
}

void CPntRectTracker::DrawTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* window) {
    if (m_pCanvas->GetToolMode() == CPntCtrl::modeDragSelection) return;
    CRect r = normalised(*rect);
    if (clipTo && window && clipTo != window) {
        POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        for (POINT& p : corners) {
            ClientToScreen(*window, &p);
            ScreenToClient(*clipTo, &p);
        }
        r = CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    }
    // One image pixel thick, and never thinner than 2.
    SIZE pixel{1, 1};
    m_pCanvas->IPtoLP(pixel);
    const CSize size(std::max<LONG>(pixel.cx, 2), std::max<LONG>(pixel.cy, 2));
    if (m_bFinalErase || !m_bErase) {
        const bool hadLast = m_bEraseFrames && (m_sizeLast.cx > 0 || m_sizeLast.cy > 0);
        dc->DrawDragRect(&r, size, hadLast ? &m_rectLast : nullptr, m_sizeLast);
    }
    m_rectLast = r;
    m_sizeLast = size;
}

void CPntRectTracker::Draw(CDC* dc) const {
    if (!dc || !dc->m_hDC) return;
    const int saved = SaveDC(*dc);
    CRect r = normalised(m_rect);
    r.InflateRect(1, 1);
    const HPEN pen = CreatePen(PS_DOT, 1, PALETTERGB(0, 0, 255));
    const HGDIOBJ oldPen = SelectObject(*dc, reinterpret_cast<HGDIOBJ>(pen));
    const HGDIOBJ oldBrush = SelectObject(*dc, GetStockObject(NULL_BRUSH));
    Rectangle(*dc, r.left, r.top, r.right, r.bottom);
    if (m_nStyle & (resizeInside | resizeOutside)) {
        SelectObject(*dc, GetStockObject(WHITE_PEN));
        SelectObject(*dc, GetStockObject(BLACK_BRUSH));
        const UINT mask = GetHandleMask();
        for (int handle = hitTopLeft; handle <= hitLeft; ++handle) {
            if (!(mask & (1u << handle))) continue;
            const CRect box = HandleRect(handle);
            Rectangle(*dc, box.left, box.top, box.right, box.bottom);
        }
    }
    SelectObject(*dc, oldBrush);
    SelectObject(*dc, oldPen);
    DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
    RestoreDC(*dc, saved);
}
