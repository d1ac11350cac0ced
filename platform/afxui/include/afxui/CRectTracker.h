// The rectangle tracker of the class library: a rectangle with resize
// handles that the user moves, resizes or draws anew with the mouse.
// Track and TrackRubberBand run their own message loop with the mouse
// captured until the left button goes up (the change is kept) or Escape,
// the right button or a cancel ends it (the rectangle comes back).
#pragma once

#include "afxui/CWnd.h"
#include "afxui/Gdi.h"
#include "platform_afxui_export.h"

class PLATFORM_AFXUI_EXPORT CRectTracker {
public:
    enum StyleFlags {
        solidLine = 1,
        dottedLine = 2,
        hatchedBorder = 4,
        resizeInside = 8,
        resizeOutside = 16,
        hatchInside = 32,
    };
    enum TrackerHit {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight = 1,
        hitBottomRight = 2,
        hitBottomLeft = 3,
        hitTop = 4,
        hitRight = 5,
        hitBottom = 6,
        hitLeft = 7,
        hitMiddle = 8,
    };

    // Which edges of the rectangle a handle moves; every edge for the middle
    // (a move) and for no handle.
    struct MovedEdges {
        bool left, top, right, bottom;
    };
    static MovedEdges EdgesOfHandle(int handle);

    CRectTracker() = default;
    CRectTracker(const RECT* rect, UINT style);
    virtual ~CRectTracker() = default;
    CRectTracker(const CRectTracker&) = default;
    CRectTracker& operator=(const CRectTracker&) = default;

    UINT m_nStyle = 0;
    CRect m_rect;
    CSize m_sizeMin;
    int m_nHandleSize = 7;

    // The frame by its style, and the handles the mask names.
    void Draw(CDC* dc) const;
    // The rectangle with its handles and border.
    void GetTrueRect(LPRECT rect) const;
    int HitTest(CPoint point) const;
    BOOL Track(CWnd* window, CPoint point, BOOL allowInvert = FALSE, CWnd* clipTo = nullptr);
    BOOL TrackRubberBand(CWnd* window, CPoint point, BOOL allowInvert = TRUE);

    // Draws (or erases) the frame shown while tracking; by default a drag
    // frame one pixel thick, erasing the last one.
    virtual void DrawTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* window);
    // Every step of the pointer: by default keeps the minimum size.
    virtual void AdjustRect(int handle, LPRECT rect);
    virtual void OnChangedRect(const CRect& oldRect);
    // Bit i names handle i; side handles are left out of a rectangle too
    // small to hold them.
    virtual UINT GetHandleMask() const;

protected:
    BOOL m_bAllowInvert = FALSE;
    CRect m_rectLast;
    CSize m_sizeLast;
    BOOL m_bErase = FALSE;
    BOOL m_bFinalErase = FALSE;

    CRect HandleRect(int handle) const;
    BOOL TrackHandle(int handle, CWnd* window, CPoint point, CWnd* clipTo);
};
