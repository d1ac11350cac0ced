// The selection of the page view: one tracker per selected object, in the
// order of selection, with handles sized to the panel (6 x 6 pixels on
// graphic panels, one character cell on character panels) at the zoom.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "pavimopageview_export.h"
#include "afxui/CRectTracker.h"
#include "pageview/views/PageViewGeometry.h"
#include "kernel/objects/PavOb.h"

// The tracker of one selected object, in client pixels.
class PAVIMOPAGEVIEW_EXPORT CObTracker : public CRectTracker {
public:
    // Scrolls the view towards a client point near or beyond its edge
    // during a drag; answers how far the page moved in client pixels.
    using AutoScroll = std::function<CSize(CPoint mouse)>;

    CObTracker(const ViewMapping& mapping, int handleSize);
    // The panel's cell, which sets the smallest size a resize leaves: none
    // on graphic panels (the object's own rule decides), else one cell, at
    // the zoom; snapping without a grid step of its own takes the cell.
    void SetPanelCell(model::Size cell, bool graphicPanel);
    // The object's rectangle becomes the tracker's.
    void SetObject(CPavOb* object);
    CPavOb* GetObject() const { return m_pObject; }
    // The tracker's rectangle in panel units.
    model::Rect GetPanelRect() const;
    // Back to the object's rectangle.
    void RefreshFromObject();
    // The handle's square in client pixels: the object's end-point handle
    // when it answers one (an empty one: no such handle), else the
    // tracker's own; false when the handle does not exist.
    bool GetHandleRect(int handle, CRect* out) const;
    // A handle code 0-7 under the point, 8 for the body, -1 outside.
    int HitTest(CPoint point) const;
    // A move from a hatched border, which the cursors tell from one inside.
    static constexpr int kHitBorderMove = 9;
    // The trackers' own cursor of a hit code: the double arrow of the
    // handle's direction, the four-way arrow inside (and with a box on a
    // hatched border); null for no hit.
    static HCURSOR CursorOfHit(int hit);
    // Shows the cursor of what lies under the client point; false over
    // nothing of the tracker.
    bool SetCursor(CPoint point) const;
    // The frame (objects without end-point handles) and every handle, grey
    // squares with a black border.
    void Draw(CDC* dc) const;
    // The object's own drag feedback at the tracker's rectangle, drawn once
    // (the next paint takes it away); false when the object draws none.
    bool DrawObjectFeedback(CDC* dc) const;
    // The drag feedback: the object's own when it draws one (character
    // lines invert their band), else the tracker's frame.
    void DrawTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* window) override;
    // A resize step at a handle: the edges it moves keep the minimum size,
    // and without inversion stop there instead of crossing the opposite
    // edge.
    void LimitResize(int handle, CRect& r, CSize minimum, bool allowInvert);
    // Drags out the rectangle of a new object from a client point by its
    // bottom-right corner, as the mouse moves, until the left button goes
    // up (true when the mouse opened it) or Esc, the right button or a lost
    // capture end it (false, the rectangle empty at the point). Each step
    // takes the object's own rule at that corner (Shift square, lines keep
    // their thickness). Every
    // 100 ms a mouse near or beyond the view's edge scrolls it and the
    // start corner moves with the page.
    bool TrackNew(CWnd* view, CPoint point, bool allowInvert, const AutoScroll& scroll = {});
    // Resizes the object from the handle under a client point, as the mouse
    // moves, until the left button goes up: true when the rectangle
    // changed. Each step keeps the minimum size (crossing the opposite edge
    // only with allowInvert), lands the moved edges on the grid when
    // snapping is on and takes the object's own rule (Shift square, lines
    // keep their thickness). No handle under the point, Esc, the right
    // button or a lost capture: false, the rectangle where it was. Every
    // 100 ms a mouse near or beyond the view's edge scrolls it and the
    // fixed edges move with the page.
    bool Track(CWnd* view, CPoint point, bool allowInvert, const AutoScroll& scroll = {});
    // Every how many ticks a single object's drag scrolls with the mouse at
    // a client point: every tick outside the window, every 2nd within 10
    // pixels of its edge, every 3rd within 20, every 4th within 30; 0
    // further inside.
    static int AutoScrollPeriod(CPoint mouse, const CRect& client);
    static constexpr UINT_PTR kAutoScrollTimer = 0x7E02;

    // The rectangle at a handle after a step: the minimum size, the grid
    // and the object's own rule.
    CRect AdjustedAt(int handle, CRect r, CSize minimum, bool allowInvert) const;
    // The object's own rule alone for the rectangle at a handle.
    CRect ObjectRuleAt(int handle, CRect r) const;

private:
    enum class DragEnd { Released, Cancelled };
    // The drag's message loop on the view: every mouse move and the
    // release update `mouse` and call `follow`; every timer tick at which
    // the mouse's place asks for scrolling calls `scrolled` with the
    // distance the page moved. The feedback is taken away at the end.
    DragEnd runDrag(CWnd* view, CPoint& mouse, const std::function<void()>& follow, const AutoScroll& scroll,
                    const std::function<void(CSize)>& scrolled);
    // Draws the feedback at the tracker's rectangle, taking the one at
    // `before` away first.
    void redrawFeedback(CDC& dc, CWnd* view, const CRect& before);

    const ViewMapping& m_mapping;
    CPavOb* m_pObject = nullptr;
    model::Size m_cell{1, 1};
    bool m_bShown = false;
};

// The status bar shows the position and size of what a drag moves: the
// rectangle, in the view's client pixels, goes to the main frame.
void ReportTrackedRect(HWND view, const CRect& client);

class PAVIMOPAGEVIEW_EXPORT CMultiObTracker {
public:
    CMultiObTracker(const ViewMapping& mapping, bool graphicPanel, model::Size cell);

    // Handle size in client pixels at the current zoom.
    model::Size GetHandleSize() const;
    // A tracker for the object, or its tracker refreshed when it has one.
    void Add(CPavOb* object);
    bool Remove(CPavOb* object);
    void RemoveAll() { m_trackers.clear(); }
    bool IsEmpty() const { return m_trackers.empty(); }
    std::size_t GetCount() const { return m_trackers.size(); }
    std::vector<CPavOb*> GetObjects() const;
    CObDataChunkVector GetChunks() const;
    // The object of the first tracker under the client point (its handles
    // included); null for none.
    CPavOb* ObjectAt(CPoint client) const;
    CObTracker* FindTracker(const CPavOb* object) const;
    // The union of the trackers' rectangles in panel units; empty when
    // nothing is selected.
    model::Rect GetBounds() const;
    // What to repaint: the bounds grown by 8 panel units, in client pixels,
    // grown by 3 more.
    CRect GetInvalidRect() const;
    // Every tracker; while the selection is dragged, an object that draws
    // its own feedback shows that instead of its tracker.
    void Draw(CDC* dc) const;
    void RefreshAll();
    // 0 after a move, 1 after a copy (Ctrl held when the drag ended).
    int GetModeAfterDrag() const { return m_nMode; }
    void SetModeAfterDrag(int mode) { m_nMode = mode; }
    bool CanResizeAll() const;
    // Whether a resize may turn the rectangles inside out: only when every
    // selected object allows it.
    bool AllowInvert() const;
    // The smallest size a resize leaves, in client pixels: 4 x 4 on graphic
    // panels, else one character cell, at the zoom.
    CSize GetMinimumSize() const;
    // The cursor a drag from the client point would show: moving inside a
    // tracker, resizing on a handle when every object may be resized; null
    // off the trackers.
    HCURSOR GetCursorAt(CPoint client) const;

    // Scrolls the view towards a client point outside it during a drag.
    using AutoScroll = std::function<void(CPoint outside)>;
    // Drags the selection from a client point over one of the trackers:
    // captures the mouse and follows it in its own message loop until the
    // left button goes up. The trackers move by the mouse's offset, or,
    // when resizing is allowed for all and a handle was hit, that handle's
    // edges of every tracker do; with snapping on the moved edges land on
    // the grid. Every 100 ms a mouse near or outside the view's edge
    // scrolls it; Ctrl switches to copy and back; Esc or the right button
    // end the drag where it stands, a lost capture puts the trackers back.
    // True when the trackers' panel rectangles changed.
    bool Track(CWnd* view, CPoint point, bool resize, const AutoScroll& scroll = {});
    // Whether the last drag moved the selection from inside a tracker
    // rather than by a resize handle.
    bool DraggedInside() const { return m_nDragHandle == CRectTracker::hitMiddle; }
    // The page, in panel units, that a move of the selection stays inside:
    // the drag stops the selection at its edges (an empty rectangle: no
    // limit). A resize is not limited here.
    void SetMoveLimit(const model::Rect& page) { m_moveLimit = page; }

    // The timer of the drag's auto-scroll.
    static constexpr UINT_PTR kAutoScrollTimer = 0x7E01;
    // Every how many ticks the drag scrolls with the mouse at a client
    // point: every tick outside the window and within 10 pixels of its
    // edge, every 2nd within 20, every 3rd within 30; 0 further inside.
    static int AutoScrollPeriod(CPoint mouse, const CRect& client);
    static constexpr UINT kAutoScrollInterval = 100;

private:
    CObTracker* trackerAt(CPoint client) const;
    std::vector<model::Rect> panelRects() const;
    // Every tracker from its rectangle at the start, shifted by the offset.
    void dragBy(const std::vector<CRect>& start, CSize offset);
    // The offset of a move (client pixels) cut to the room the limit leaves.
    CSize limitMove(CSize offset) const;

    const ViewMapping& m_mapping;
    bool m_bGraphic;
    model::Size m_cell;
    std::vector<std::unique_ptr<CObTracker>> m_trackers;
    int m_nMode = 0;
    int m_nDragHandle = CRectTracker::hitNothing;
    bool m_bDragging = false;
    model::Rect m_moveLimit{};
    // While a drag runs: the least and most offsets (left/top, right/bottom)
    // that keep the selection on the page, in client pixels.
    bool m_bMoveLimited = false;
    CRect m_moveRoom;
};

// The rubber band with which the page view selects objects or marks a
// block of character cells, in client pixels: at least 4 x 4, held inside
// the page, on the grid when snapping is on, and with Shift keeping the
// proportions it had. With the block style (Ctrl held at the press) it is
// drawn as a dotted XOR frame.
class PAVIMOPAGEVIEW_EXPORT CSelectTracker : public CRectTracker {
public:
    // The style the page view sets for a band that marks a block.
    static constexpr UINT kBlockStyle = 8;

    // page: the page's rectangle in client pixels; grid: the snapping step
    // in panel units, or empty for no snapping.
    CSelectTracker(const ViewMapping& mapping, const CRect& page, model::Size grid);

    void AdjustRect(int handle, LPRECT rect) override;
    void DrawTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* window) override;
    // Edges beyond the page are set on it; a move keeps the size.
    void ClampToPage(int handle, LPRECT rect) const;
    // The four edges rounded to the grid in panel units.
    void SnapToGrid(int handle, LPRECT rect) const;

private:
    void keepProportions(int handle, LPRECT rect) const;

    const ViewMapping& m_mapping;
    CRect m_page;
    model::Size m_grid;
    // The band after the previous adjustment, whose proportions Shift keeps.
    CRect m_previous;
    // The dotted band drawn last, to be drawn again to erase it.
    CRect m_drawn;
    bool m_bDrawn = false;
};
