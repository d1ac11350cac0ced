/*
 * Draws a rectangle with its frame and resize handles, finds which part a point hits, and lets the
 * mouse move or resize it. Track picks the handle by hit test, while TrackRubberBand starts from
 * an empty rectangle; both then run the modal message loop in TrackHandle. That loop updates
 * m_rect, applies the minimum size through AdjustRect and shows feedback through DrawTrackerRect.
 * The last drawn frame and the two erase flags are members shared between the loop and
 * DrawTrackerRect, so they must be set before each drawing call. A drag that is not committed puts
 * the starting rectangle back.
 */
#include "afxui/CRectTracker.h"

#include <algorithm>
#include <cstdlib>

#include "win32ui/messages.h"

namespace {

CRect normalised(const RECT& r) {
    return CRect(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom));
}

// Coordinates are signed 16-bit values: with the mouse captured, the pointer can be left of or
// above the window, and 0xFFFF must read as -1 rather than 65535.
POINT pointOf(LPARAM lParam) {
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

}  // namespace

// The flags stand in the order left, top, right, bottom. The default covers hitMiddle, where all
// four edges move together.
CRectTracker::MovedEdges CRectTracker::EdgesOfHandle(int handle) {
    switch (handle) {
    case CRectTracker::hitTopLeft: return {true, true, false, false};
    case CRectTracker::hitTopRight: return {false, true, true, false};
    case CRectTracker::hitBottomRight: return {false, false, true, true};
    case CRectTracker::hitBottomLeft: return {true, false, false, true};
    case CRectTracker::hitTop: return {false, true, false, false};
    case CRectTracker::hitRight: return {false, false, true, false};
    case CRectTracker::hitBottom: return {false, false, false, true};
    case CRectTracker::hitLeft: return {true, false, false, false};
    default: return {true, true, true, true};
    }
}

CRectTracker::CRectTracker(const RECT* rect, UINT style) : m_nStyle(style) {
    if (rect) m_rect = *rect;
}

UINT CRectTracker::GetHandleMask() const {
    UINT mask = 0x0F;
    const CRect r = normalised(m_rect);
    // Corner handles are always present. A middle handle needs a side longer than three handles:
    // with a handle size of 5, a width of 16 adds the top and bottom ones and a width of 15 does
    // not.
    const int room = 3 * m_nHandleSize;
    if (r.Width() > room) mask |= (1u << hitTop) | (1u << hitBottom);
    if (r.Height() > room) mask |= (1u << hitLeft) | (1u << hitRight);
    return mask;
}

CRect CRectTracker::HandleRect(int handle) const {
    const CRect r = normalised(m_rect);
    const int h = m_nHandleSize;
    const bool outside = (m_nStyle & resizeOutside) != 0;
    const int left = outside ? r.left - h : r.left, right = outside ? r.right : r.right - h;
    const int top = outside ? r.top - h : r.top, bottom = outside ? r.bottom : r.bottom - h;
    // Centres the handle on its side: left 10, width 50 and handle size 6 give 10 + 44 / 2 = 32.
    const int midX = r.left + (r.Width() - h) / 2, midY = r.top + (r.Height() - h) / 2;
    switch (handle) {
    case hitTopLeft: return CRect(left, top, left + h, top + h);
    case hitTopRight: return CRect(right, top, right + h, top + h);
    case hitBottomRight: return CRect(right, bottom, right + h, bottom + h);
    case hitBottomLeft: return CRect(left, bottom, left + h, bottom + h);
    case hitTop: return CRect(midX, top, midX + h, top + h);
    case hitRight: return CRect(right, midY, right + h, midY + h);
    case hitBottom: return CRect(midX, bottom, midX + h, bottom + h);
    case hitLeft: return CRect(left, midY, left + h, midY + h);
    default: return CRect();
    }
}

void CRectTracker::GetTrueRect(LPRECT rect) const {
    CRect r = normalised(m_rect);
    // The area grows by one handle size on every side for outside handles and also for a hatched
    // border.
    if (m_nStyle & (resizeOutside | hatchedBorder)) r.InflateRect(m_nHandleSize, m_nHandleSize);
    *rect = r;
}

int CRectTracker::HitTest(CPoint point) const {
    if (m_nStyle & (resizeInside | resizeOutside)) {
        // Handles are tried before the body, so a point on an inside handle resizes instead of
        // moving. The mask is the one Draw uses, so handles that are not drawn cannot be hit.
        const UINT mask = GetHandleMask();
        for (int handle = hitTopLeft; handle <= hitLeft; ++handle)
            if ((mask & (1u << handle)) && HandleRect(handle).PtInRect(point)) return handle;
    }
    CRect r = normalised(m_rect);
    // The frame's last row and column belong to it too.
    r.right += 1;
    r.bottom += 1;
    return r.PtInRect(point) ? hitMiddle : hitNothing;
}

void CRectTracker::Draw(CDC* dc) const {
    if (!dc || !dc->m_hDC) return;
    const CRect r = normalised(m_rect);
    if (m_nStyle & (solidLine | dottedLine)) {
        const HPEN pen = CreatePen((m_nStyle & dottedLine) ? PS_DOT : PS_SOLID, 1, RGB(0, 0, 0));
        const HGDIOBJ oldPen = SelectObject(*dc, reinterpret_cast<HGDIOBJ>(pen));
        const HGDIOBJ oldBrush = SelectObject(*dc, GetStockObject(NULL_BRUSH));
        // Rectangle leaves out its right and bottom coordinates; adding 1 puts the frame on the
        // same last row and column that HitTest accepts.
        Rectangle(*dc, r.left, r.top, r.right + 1, r.bottom + 1);
        // The old objects go back in first, because a pen must not be deleted while it is selected
        // into a device context.
        SelectObject(*dc, oldBrush);
        SelectObject(*dc, oldPen);
        DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
    }
    if (m_nStyle & (resizeInside | resizeOutside)) {
        const UINT mask = GetHandleMask();
        for (int handle = hitTopLeft; handle <= hitLeft; ++handle) {
            if (!(mask & (1u << handle))) continue;
            const CRect box = HandleRect(handle);
            FillRect(*dc, &box, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
    }
}

void CRectTracker::DrawTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* window) {
    CRect r = normalised(*rect);
    if (clipTo && window && clipTo != window) {
        // The two windows have different client origins, so the corners travel through screen
        // coordinates to reach those of clipTo, whose device context is drawn on.
        POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        for (POINT& p : corners) {
            ClientToScreen(*window, &p);
            ScreenToClient(*clipTo, &p);
        }
        r = CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    }
    // The final erase draws no new frame: it only inverts the last one away.
    const CSize size = m_bFinalErase ? CSize(0, 0) : CSize(1, 1);
    // An erase that is not final draws nothing, since the next DrawDragRect call removes the
    // previous frame while drawing the new one.
    if (m_bFinalErase || !m_bErase) {
        // A zero last size means no frame is on screen, as at the start of a drag.
        const bool hadLast = m_sizeLast.cx > 0 || m_sizeLast.cy > 0;
        dc->DrawDragRect(&r, size, hadLast ? &m_rectLast : nullptr, m_sizeLast);
    }
    m_rectLast = r;
    m_sizeLast = size;
}

void CRectTracker::AdjustRect(int handle, LPRECT rect) {
    if (handle == hitMiddle) return;
    const MovedEdges moved = EdgesOfHandle(handle);
    // Keep the minimum size by moving the edges the handle moves.
    auto keep = [](LONG& movedEdge, LONG fixedEdge, int minimum, bool allowInvert) {
        const LONG length = movedEdge - fixedEdge;
        if (std::abs(length) >= minimum) return;
        // A length of zero counts as positive. With the fixed edge at 100 and a minimum of 10, a
        // moved edge at 103 goes to 110; one at 97 goes to 90 if inverting is allowed, otherwise
        // to 110.
        const LONG sign = length < 0 && allowInvert ? -1 : 1;
        movedEdge = fixedEdge + sign * minimum;
    };
    if (moved.right) keep(rect->right, rect->left, m_sizeMin.cx, m_bAllowInvert);
    if (moved.left) {
        LONG width = rect->right - rect->left;
        // Here the moved edge is the one subtracted, so the signs are reversed: right 100, left 95
        // and a minimum of 10 put left at 90.
        if (std::abs(width) < m_sizeMin.cx) rect->left = rect->right - ((width < 0 && m_bAllowInvert) ? -m_sizeMin.cx : m_sizeMin.cx);
    }
    if (moved.bottom) keep(rect->bottom, rect->top, m_sizeMin.cy, m_bAllowInvert);
    if (moved.top) {
        LONG height = rect->bottom - rect->top;
        if (std::abs(height) < m_sizeMin.cy) rect->top = rect->bottom - ((height < 0 && m_bAllowInvert) ? -m_sizeMin.cy : m_sizeMin.cy);
    }
}

void CRectTracker::OnChangedRect(const CRect&) {}

BOOL CRectTracker::Track(CWnd* window, CPoint point, BOOL allowInvert, CWnd* clipTo) {
    const int handle = HitTest(point);
    if (handle < 0) return FALSE;
    m_bAllowInvert = allowInvert;
    return TrackHandle(handle, window, point, clipTo);
}

// The rectangle starts empty at the pointer, so the grab offset is zero and the bottom-right
// corner follows the pointer exactly.
BOOL CRectTracker::TrackRubberBand(CWnd* window, CPoint point, BOOL allowInvert) {
    m_bAllowInvert = allowInvert;
    m_rect = CRect(point.x, point.y, point.x, point.y);
    return TrackHandle(hitBottomRight, window, point, nullptr);
}

BOOL CRectTracker::TrackHandle(int handle, CWnd* window, CPoint point, CWnd* clipTo) {
    // A capture already held by any window of this thread means another mouse operation is
    // running, so tracking does not start.
    if (!window || !window->m_hWnd || GetCapture()) return FALSE;
    const CRect saved = m_rect;
    const MovedEdges moved = EdgesOfHandle(handle);
    // Where the pointer is against the edges it moves, kept while it moves.
    const POINT offsetStart{point.x - (moved.left ? m_rect.left : m_rect.right), point.y - (moved.top ? m_rect.top : m_rect.bottom)};
    // A move rebuilds the rectangle from this starting size, so its dimensions do not drift during
    // the drag.
    const CSize size(m_rect.Width(), m_rect.Height());
    SetCapture(*window);
    CDC dc;
    dc.Attach(GetDC(clipTo ? clipTo->m_hWnd : window->m_hWnd));
    m_rectLast = CRect();
    m_sizeLast = CSize();
    m_bErase = m_bFinalErase = FALSE;
    bool shown = false;
    BOOL committed = FALSE;
    MSG message{};
    while (GetMessage(&message, nullptr, 0, 0)) {
        // Losing the capture ends the drag uncommitted; a button release is still handled, as it
        // finishes the drag normally.
        if (GetCapture() != window->m_hWnd && message.message != WM_LBUTTONUP) break;
        if (message.message == WM_MOUSEMOVE || message.message == WM_LBUTTONUP) {
            const CRect before = m_rect;
            const POINT at = pointOf(message.lParam);
            // Subtracting the offset prevents a jump at the first movement: an edge at 100 grabbed
            // at 103 goes to 147 when the pointer is at 150.
            const LONG x = at.x - offsetStart.x, y = at.y - offsetStart.y;
            if (handle == hitMiddle) {
                m_rect = CRect(x, y, x + size.cx, y + size.cy);
            } else {
                if (moved.left) m_rect.left = x;
                if (moved.right) m_rect.right = x;
                if (moved.top) m_rect.top = y;
                if (moved.bottom) m_rect.bottom = y;
            }
            AdjustRect(handle, &m_rect);
            if (!m_bAllowInvert) m_rect = normalised(m_rect);
            m_bFinalErase = message.message == WM_LBUTTONUP;
            // The release passes even without a change, because the frame on screen still has to
            // be erased.
            if (!(before == m_rect) || m_bFinalErase) {
                if (shown) {
                    m_bErase = TRUE;
                    DrawTrackerRect(&before, clipTo, &dc, window);
                }
                // m_rect already holds the new rectangle when the hook runs; the argument is the
                // previous one.
                if (!(before == m_rect)) OnChangedRect(before);
            }
            if (m_bFinalErase) {
                // A drag that showed a frame counts as committed even if it ends where it began,
                // while a plain click returns FALSE.
                committed = shown || !(saved == m_rect);
                break;
            }
            if (!(before == m_rect)) {
                m_bErase = FALSE;
                DrawTrackerRect(&m_rect, clipTo, &dc, window);
                shown = true;
            }
        } else if ((message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) ||
                   message.message == WM_RBUTTONDOWN || message.message == WM_CANCELMODE) {
            // Cancelling erases the visible frame and leaves committed FALSE, so the saved
            // rectangle is restored below.
            if (shown) {
                m_bErase = m_bFinalErase = TRUE;
                DrawTrackerRect(&m_rect, clipTo, &dc, window);
            }
            break;
        } else {
            // Other messages are still dispatched, so windows go on painting during the drag.
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
    }
    // Detach takes the handle from the CDC object first, so that only ReleaseDC gives it back, to
    // the same window it was obtained from.
    ReleaseDC(clipTo ? clipTo->m_hWnd : window->m_hWnd, dc.Detach());
    ReleaseCapture();
    if (!committed) m_rect = saved;
    return committed;
}
