// The selection tracker of the paint canvas: a rectangle tracker working in
// window pixels that snaps every edge to whole image pixels, keeps the
// rectangle near the image, shows the selection live on the canvas while it
// is dragged and hands the result back in image pixels.
#pragma once

#include "afxui/CRectTracker.h"
#include "mpnt_export.h"

class CPntCtrl;

class MPNT_EXPORT CPntRectTracker : public CRectTracker {
public:
    static int m_nMyHandleSize;
    static int HandleDrawSize() { return m_nMyHandleSize; }

    // A tracker for a press at `start` (client coordinates of the canvas).
    CPntRectTracker(CPntCtrl* canvas, CPoint start);
    CPntRectTracker(const CPntRectTracker&) = default;
    CPntRectTracker& operator=(const CPntRectTracker&) = default;

    // Afterwards m_rect holds the new selection in image pixels; the whole
    // image stands for no selection.
    BOOL Track(BOOL erase);
    BOOL TrackRubberBand(BOOL erase);
    int GetHitTest() const { return m_nHitTest; }
    // The selection frame: a dotted blue outline and the handles.
    void Draw(CDC* dc) const;

    void DrawTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* window) override;
    void AdjustRect(int handle, LPRECT rect) override;

protected:
    void SnapToGrid(LPRECT rect) const;
    CPoint SnapPoint(CPoint point) const;
    void KeepNearImage(LPRECT rect) const;
    CRect ConvertToImageCoords(const RECT& windowRect) const;
    BOOL Finalise(BOOL tracked);

    int m_nHitTest = hitNothing;
    CPntCtrl* m_pCanvas = nullptr;
    CRect m_rectLastShown;
    CRect m_rectSelection;
    CRect m_rectImage;
    CPoint m_ptStart;
    BOOL m_bEraseFrames = FALSE;
};
