/*
 * Draws and drags the frames around selected page objects and the rubber bands that create objects
 * or select a block. CObTracker keeps one object's frame in client pixels and converts through the
 * view mapping whenever page units are needed for snapping or the object's own rules.
 * CMultiObTracker owns one such tracker per selected object and moves or resizes them together
 * from the rectangles they had at the press. The drags run their own message loop under mouse
 * capture and change tracker rectangles, not the objects, so the caller has to apply the result.
 * CSelectTracker adjusts and draws the selection band.
 */
#include "pageview/trackers/ObTrackers.h"

#include <algorithm>
#include <map>

#include "afxui/afxwin.h"
#include "pageview/commands/PageEditStrings.h"
#include "pageview/views/PageViewFrameLink.h"
#include "kernel/objects/PanelWindow.h"
#include "win32/resources.h"
#include "win32ui/messages.h"

namespace {

constexpr int kGraphicHandle = 6;
constexpr int kInvalidPanelMargin = 8;
constexpr int kInvalidClientMargin = 3;

CRect ToCRect(const model::Rect& r) { return CRect(r.left, r.top, r.right, r.bottom); }

// The cast to short keeps the sign: with the mouse captured, points left of or above the client
// area are negative, and a plain LOWORD would turn -5 into 65531.
CPoint PointOf(LPARAM lParam) { return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))); }

// The grid the drag snaps to: the editor's grid steps, else one cell.
model::Size GridStep(model::Size cell) {
    const sPANELWINDOW& panel = PanelWindow();
    return {panel.gridSizeX > 0 ? panel.gridSizeX : cell.cx, panel.gridSizeY > 0 ? panel.gridSizeY : cell.cy};
}


}  // namespace

CObTracker::CObTracker(const ViewMapping& mapping, int handleSize) : m_mapping(mapping) {
    m_nStyle = solidLine | resizeOutside;
    m_nHandleSize = handleSize;
}

// The smallest frame is one cell, zoomed because m_rect is in client pixels. Graphic panels set no
// minimum here.
void CObTracker::SetPanelCell(model::Size cell, bool graphicPanel) {
    m_cell = cell;
    m_sizeMin = graphicPanel ? CSize(0, 0) : CSize(m_mapping.Zoom(cell.cx), m_mapping.Zoom(cell.cy));
}

void CObTracker::SetObject(CPavOb* object) {
    m_pObject = object;
    RefreshFromObject();
}

model::Rect CObTracker::GetPanelRect() const {
    return m_mapping.ClientToPanel(model::Rect{m_rect.left, m_rect.top, m_rect.right, m_rect.bottom});
}

// Overwrites the frame with the object's present place, so a drag result that was not applied to
// the object is lost. Without an object the rectangle stays as it is.
void CObTracker::RefreshFromObject() {
    if (m_pObject) m_rect = ToCRect(m_mapping.PanelToClient(m_pObject->GetRect().Normalized()));
}

bool CObTracker::GetHandleRect(int handle, CRect* out) const {
    if (handle < hitTopLeft || handle > hitLeft || !out) return false;
    RECT end{};
    // An object may place its own end handles, which then replace the eight standard squares. An
    // empty rectangle from it means that this handle does not exist, so neither drawing nor hit
    // testing sees it.
    if (m_pObject && m_pObject->GetEndHandleRect(handle, &end)) {
        if (end.right <= end.left || end.bottom <= end.top) return false;
        *out = ToCRect(m_mapping.PanelToClient(model::Rect{end.left, end.top, end.right, end.bottom}));
        return true;
    }
    if (!(GetHandleMask() & (1u << handle))) return false;
    *out = HandleRect(handle);
    return true;
}

int CObTracker::HitTest(CPoint point) const {
    // A handle is hit a little outside its square too, so small handles
    // are easy to grab.
    constexpr int kHandleSlack = 3;
    // Handles are tried before the body, because they overlap it. Where two grown boxes overlap on
    // a small frame, the one with the lower number wins.
    for (int handle = hitTopLeft; handle <= hitLeft; ++handle) {
        CRect box;
        if (!GetHandleRect(handle, &box)) continue;
        box.InflateRect(kHandleSlack, kHandleSlack);
        if (box.PtInRect(point)) return handle;
    }
    // The frame's last row and column belong to the body too.
    const CRect body(std::min(m_rect.left, m_rect.right), std::min(m_rect.top, m_rect.bottom),
                     std::max(m_rect.left, m_rect.right) + 1, std::max(m_rect.top, m_rect.bottom) + 1);
    return body.PtInRect(point) ? hitMiddle : hitNothing;
}

void CObTracker::Draw(CDC* dc) const {
    if (!dc || !dc->m_hDC) return;
    RECT probe{};
    // Asking for one handle is enough to learn whether the object has end handles; the probe
    // rectangle itself is not used. Such an object gets no frame around it.
    const bool endHandles = m_pObject && m_pObject->GetEndHandleRect(hitTopLeft, &probe);
    if (!endHandles) {
        // The frame only: the handles follow in their own look.
        CRectTracker frame(*this);
        // Works on a copy, since this method is const and the tracker must keep its handle style
        // for hit testing.
        frame.m_nStyle &= ~static_cast<UINT>(resizeInside | resizeOutside);
        frame.CRectTracker::Draw(dc);
    }
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    HBRUSH fill = CreateSolidBrush(RGB(180, 180, 180));
    HGDIOBJ previousPen = dc->SelectObject(reinterpret_cast<HGDIOBJ>(pen));
    HGDIOBJ previousBrush = dc->SelectObject(reinterpret_cast<HGDIOBJ>(fill));
    for (int handle = hitTopLeft; handle <= hitLeft; ++handle) {
        CRect box;
        if (GetHandleRect(handle, &box)) ::Rectangle(*dc, box.left, box.top, box.right, box.bottom);
    }
    // The old objects go back into the DC first: GDI does not delete a pen or brush properly while
    // it is still selected.
    dc->SelectObject(previousBrush);
    dc->SelectObject(previousPen);
    DeleteObject(reinterpret_cast<HGDIOBJ>(fill));
    DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
}

// The object gets the first chance to draw its feedback. When it declines, or there is none, the
// standard tracker frame is drawn.
void CObTracker::DrawTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* window) {
    if (m_pObject && dc && rect) {
        const model::Rect r = model::Rect{rect->left, rect->top, rect->right, rect->bottom}.Normalized();
        // Feedback an object draws itself is taken away by drawing it again.
        if (m_pObject->DrawTrackFeedback(dc, &r, m_bErase)) return;
    }
    CRectTracker::DrawTrackerRect(rect, clipTo, dc, window);
}

bool CObTracker::DrawObjectFeedback(CDC* dc) const {
    if (!m_pObject || !dc || !dc->m_hDC) return false;
    const model::Rect r = model::Rect{m_rect.left, m_rect.top, m_rect.right, m_rect.bottom}.Normalized();
    return m_pObject->DrawTrackFeedback(dc, &r, FALSE) != FALSE;
}

// Corrects only the edges the handle moves, in the same units as the minimum, so the opposite
// edges stay put. A move passes through untouched.
void CObTracker::LimitResize(int handle, CRect& r, CSize minimum, bool allowInvert) {
    if (handle == hitMiddle || handle == hitNothing) return;
    const MovedEdges moved = EdgesOfHandle(handle);
    // A moved edge comes no nearer to the fixed one than the minimum; without
    // inversion it stays on its own side of it.
    const auto limit = [allowInvert](LONG& edge, LONG fixed, LONG minimum, LONG side) {
        // The side factor makes the length positive while the edge is on its own side of the fixed
        // one. With a minimum of 8 and the left edge at 100, a right edge dragged to 103 becomes
        // 108. Dragged to 97 it becomes 92 if inversion is allowed, else 108.
        const LONG length = (edge - fixed) * side;
        if (length >= minimum) return;
        if (allowInvert && length <= -minimum) return;
        const LONG towards = allowInvert && length < 0 ? -side : side;
        edge = fixed + towards * minimum;
    };
    if (moved.right) limit(r.right, r.left, minimum.cx, 1);
    if (moved.left) limit(r.left, r.right, minimum.cx, -1);
    if (moved.bottom) limit(r.bottom, r.top, minimum.cy, 1);
    if (moved.top) limit(r.top, r.bottom, minimum.cy, -1);
}

// Returns how many timer ticks pass between two scroll steps, 0 for none. In a client area 200
// wide and 100 high, a mouse at (15,50) is 15 pixels from the nearest edge and scrolls on every
// third tick.
int CObTracker::AutoScrollPeriod(CPoint mouse, const CRect& client) {
    if (!client.PtInRect(mouse)) return 1;
    const LONG inside = std::min({mouse.x - client.left, client.right - 1 - mouse.x, mouse.y - client.top,
                                  client.bottom - 1 - mouse.y});
    if (inside < 10) return 2;
    if (inside < 20) return 3;
    if (inside < 30) return 4;
    return 0;
}

void CObTracker::redrawFeedback(CDC& dc, CWnd* view, const CRect& before) {
    // The old feedback is removed by drawing it a second time, so the rectangle passed as before
    // must be the one drawn last. On the first call nothing is on screen yet, and an erase step
    // would leave a stray frame.
    if (m_bShown) {
        m_bErase = TRUE;
        DrawTrackerRect(&before, nullptr, &dc, view);
    }
    m_bErase = FALSE;
    DrawTrackerRect(&m_rect, nullptr, &dc, view);
    m_bShown = true;
    ReportTrackedRect(view->m_hWnd, m_rect);
}

// The message loop that TrackNew and Track share. It keeps the mouse point current, calls follow
// after each mouse message and reports how the drag ended. The result stays Cancelled unless the
// left button is released while the view still has the capture.
CObTracker::DragEnd CObTracker::runDrag(CWnd* view, CPoint& mouse, const std::function<void()>& follow,
                                        const AutoScroll& scroll, const std::function<void(CSize)>& scrolled) {
    const HWND window = view->m_hWnd;
    SetCapture(window);
    SetTimer(window, kAutoScrollTimer, CMultiObTracker::kAutoScrollInterval, nullptr);
    int ticks = 0;
    DragEnd end = DragEnd::Cancelled;
    bool running = true;
    MSG message{};
    while (running && GetMessage(&message, nullptr, 0, 0)) {
        // Another window took the capture, so the button release may never arrive here. The
        // message just fetched is dropped and the drag counts as cancelled.
        if (GetCapture() != window) break;
        switch (message.message) {
            case WM_MOUSEMOVE:
            case WM_LBUTTONUP:
                mouse = PointOf(message.lParam);
                // Runs for the button release as well, so that the final rectangle matches the
                // point of release and not the last move before it.
                follow();
                if (message.message == WM_LBUTTONUP) {
                    end = DragEnd::Released;
                    running = false;
                }
                break;
            case WM_KEYDOWN:
                if (message.wParam == VK_ESCAPE) running = false;
                break;
            case WM_RBUTTONDOWN:
            case WM_CANCELMODE: running = false; break;
            case WM_TIMER:
                if (message.wParam == kAutoScrollTimer) {
                    CRect client;
                    GetClientRect(window, &client);
                    const int period = AutoScrollPeriod(mouse, client);
                    // Ticks are counted only while the mouse is in a scrolling zone. What the
                    // scroll callback returns goes to scrolled, which shifts the drag's starting
                    // points by that amount.
                    if (period > 0 && ++ticks % period == 0 && scroll) scrolled(scroll(mouse));
                    break;
                }
                // Timers other than the drag's own still reach their windows.
                [[fallthrough]];
            default:
                TranslateMessage(&message);
                DispatchMessage(&message);
        }
    }
    KillTimer(window, kAutoScrollTimer);
    // Releases only a capture this loop still holds; one taken over by another window is left
    // alone.
    if (GetCapture() == window) ReleaseCapture();
    return end;
}

// Draws out the rectangle of a new object from the pressed point and returns true if the mouse
// left that point and the button was released. The rectangle is set before the checks, so a
// refused or cancelled drag leaves it empty at the point.
bool CObTracker::TrackNew(CWnd* view, CPoint point, bool allowInvert, const AutoScroll& scroll) {
    m_rect = CRect(point.x, point.y, point.x, point.y);
    if (!view || !view->m_hWnd || GetCapture()) return false;
    const HWND window = view->m_hWnd;
    UpdateWindow(window);
    m_bAllowInvert = allowInvert ? TRUE : FALSE;
    CPoint anchor = point, mouse = point;
    CDC dc;
    dc.Attach(GetDC(window));
    m_rectLast = CRect();
    m_sizeLast = CSize();
    m_bErase = m_bFinalErase = FALSE;
    m_bShown = false;
    bool opened = false;
    // The band follows the mouse; its feedback is drawn anew when it changed.
    const auto follow = [&] {
        const CRect before = m_rect;
        m_rect = CRect(anchor.x, anchor.y, mouse.x, mouse.y);
        // Without inversion the corners are sorted, so a drag up and to the left still gives a
        // normal rectangle. With it, the direction of the drag stays readable in the rectangle.
        if (!m_bAllowInvert)
            m_rect = CRect(std::min(anchor.x, mouse.x), std::min(anchor.y, mouse.y), std::max(anchor.x, mouse.x),
                           std::max(anchor.y, mouse.y));
        // The new object is drawn out by its bottom-right corner.
        m_rect = ObjectRuleAt(hitBottomRight, m_rect);
        // Once set it stays set: a drag that returns to its start still counts as opened, while a
        // plain click does not.
        opened = opened || mouse.x != anchor.x || mouse.y != anchor.y;
        if (before != m_rect) redrawFeedback(dc, view, before);
    };
    // The start corner stays on the page point it was pressed on.
    const auto scrolled = [&](CSize moved) {
        // Content that scrolled 16 pixels to the right edge's side moves 16 to the left on screen,
        // so an anchor at x 100 goes to 84.
        anchor.x -= moved.cx;
        anchor.y -= moved.cy;
        follow();
    };
    const DragEnd end = runDrag(view, mouse, follow, scroll, scrolled);
    // The band must be erased before the DC is released, and only if it was drawn at all.
    if (m_bShown) {
        m_bErase = m_bFinalErase = TRUE;
        DrawTrackerRect(&m_rect, nullptr, &dc, view);
    }
    // Detach hands the DC back for ReleaseDC, which has to pair with the GetDC above.
    ReleaseDC(window, dc.Detach());
    if (end == DragEnd::Cancelled || !opened) {
        m_rect = CRect(point.x, point.y, point.x, point.y);
        return false;
    }
    return true;
}

// Resizes by one of the eight handles; a press on the body or outside is refused. The return value
// says whether the frame differs from its start in page units, and m_rect then holds the new
// frame.
bool CObTracker::Track(CWnd* view, CPoint point, bool allowInvert, const AutoScroll& scroll) {
    if (!view || !view->m_hWnd || GetCapture()) return false;
    const int handle = HitTest(point);
    if (handle < hitTopLeft || handle > hitLeft) return false;
    const HWND window = view->m_hWnd;
    UpdateWindow(window);
    m_bAllowInvert = allowInvert ? TRUE : FALSE;
    // Two copies of the frame: start shifts with auto-scrolling and is the base for each step,
    // original stays fixed for the cancel and the final comparison.
    CRect start = m_rect;
    const CRect original = m_rect;
    CPoint origin = point, mouse = point;
    CDC dc;
    dc.Attach(GetDC(window));
    m_bErase = m_bFinalErase = FALSE;
    m_bShown = false;
    const MovedEdges edges = EdgesOfHandle(handle);
    const auto follow = [&] {
        const CRect before = m_rect;
        // Computed from the start rectangle and the whole mouse offset each time. Building on the
        // last result would add up the corrections of snapping and limits.
        CRect r = start;
        const CSize offset(mouse.x - origin.x, mouse.y - origin.y);
        if (edges.left) r.left += offset.cx;
        if (edges.right) r.right += offset.cx;
        if (edges.top) r.top += offset.cy;
        if (edges.bottom) r.bottom += offset.cy;
        m_rect = AdjustedAt(handle, r, m_sizeMin, allowInvert);
        // The first mouse message draws the feedback even if nothing moved, because nothing is
        // shown yet.
        if (before != m_rect || !m_bShown) redrawFeedback(dc, view, before);
    };
    // The edges the mouse does not hold stay on their page points.
    const auto scrolled = [&](CSize moved) {
        start.OffsetRect(-moved.cx, -moved.cy);
        origin.x -= moved.cx;
        origin.y -= moved.cy;
        follow();
    };
    const DragEnd end = runDrag(view, mouse, follow, scroll, scrolled);
    if (m_bShown) {
        m_bErase = m_bFinalErase = TRUE;
        DrawTrackerRect(&m_rect, nullptr, &dc, view);
    }
    ReleaseDC(window, dc.Detach());
    // A drag that ends otherwise than by the release changes nothing, so
    // the caller makes no empty undo step of it.
    if (end == DragEnd::Cancelled) m_rect = original;
    return GetPanelRect() != m_mapping.ClientToPanel(model::Rect{original.left, original.top, original.right,
                                                                   original.bottom});
}

// The order matters: the minimum works on client pixels, the grid on page units, and the object's
// rule has the last word, so that snapping cannot undo it.
CRect CObTracker::AdjustedAt(int handle, CRect r, CSize minimum, bool allowInvert) const {
    const CRectTracker::MovedEdges edges = CRectTracker::EdgesOfHandle(handle);
    const_cast<CObTracker*>(this)->LimitResize(handle, r, minimum, allowInvert);
    // With snapping on, the edges the handle moves land on the grid in page
    // units; a move snaps the top-left corner and keeps the size.
    if (PanelWindow().editOptions & EDIT_SNAP_TO_GRID) {
        const model::Size grid = GridStep(m_cell);
        model::Rect panel = m_mapping.ClientToPanel(model::Rect{r.left, r.top, r.right, r.bottom});
        if (handle == hitMiddle) {
            const model::Point corner = SnapPointToGrid({panel.left, panel.top}, grid.cx, grid.cy);
            panel = {corner.x, corner.y, corner.x + panel.Width(), corner.y + panel.Height()};
        } else {
            // Edges the handle does not hold are left off the grid. Snapping them too would shift
            // the side that should stay fixed.
            if (edges.left) panel.left = RoundToGrid(panel.left, grid.cx);
            if (edges.right) panel.right = RoundToGrid(panel.right, grid.cx);
            if (edges.top) panel.top = RoundToGrid(panel.top, grid.cy);
            if (edges.bottom) panel.bottom = RoundToGrid(panel.bottom, grid.cy);
        }
        r = ToCRect(m_mapping.PanelToClient(panel));
    }
    // Last the object's own rule.
    return ObjectRuleAt(handle, r);
}

// Shift makes it square, lines keep their thickness.
CRect CObTracker::ObjectRuleAt(int handle, CRect r) const {
    // A move keeps the size, so no shape rule applies to it. The way back from page units is taken
    // only when the object changed the rectangle; otherwise the client rectangle returns without a
    // rounding round trip.
    if (handle != hitMiddle && m_pObject) {
        model::Rect panel = m_mapping.ClientToPanel(model::Rect{r.left, r.top, r.right, r.bottom});
        if (m_pObject->AdjustTrackRect(handle, &panel)) r = ToCRect(m_mapping.PanelToClient(panel));
    }
    return r;
}

void ReportTrackedRect(HWND view, const CRect& client) {
    POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
    // Without a view the corners are reported as they are, in client coordinates.
    if (view) {
        ClientToScreen(view, &corners[0]);
        ClientToScreen(view, &corners[1]);
    }
    CurrentPageViewFrameLink().SetTrackingRect(RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y});
}

CMultiObTracker::CMultiObTracker(const ViewMapping& mapping, bool graphicPanel, model::Size cell)
    : m_mapping(mapping), m_bGraphic(graphicPanel), m_cell(cell) {}

model::Size CMultiObTracker::GetHandleSize() const {
    const model::Size unzoomed = m_bGraphic ? model::Size{kGraphicHandle, kGraphicHandle} : m_cell;
    return {m_mapping.Zoom(unzoomed.cx), m_mapping.Zoom(unzoomed.cy)};
}

// An object has at most one tracker. Adding it again only renews its frame, and the order of first
// adding is kept, which decides who is hit first.
void CMultiObTracker::Add(CPavOb* object) {
    if (!object) return;
    if (CObTracker* tracker = FindTracker(object)) {
        tracker->RefreshFromObject();
        return;
    }
    // At small zoom the handle size can round down to 0, so it is held at one pixel at least.
    auto tracker = std::make_unique<CObTracker>(m_mapping, std::max<int>(1, GetHandleSize().cx));
    tracker->SetPanelCell(m_cell, m_bGraphic);
    tracker->SetObject(object);
    m_trackers.push_back(std::move(tracker));
}

bool CMultiObTracker::Remove(CPavOb* object) {
    const auto it = std::find_if(m_trackers.begin(), m_trackers.end(),
                                 [object](const auto& tracker) { return tracker->GetObject() == object; });
    if (it == m_trackers.end()) return false;
    m_trackers.erase(it);
    return true;
}

std::vector<CPavOb*> CMultiObTracker::GetObjects() const {
    std::vector<CPavOb*> objects;
    for (const auto& tracker : m_trackers) objects.push_back(tracker->GetObject());
    return objects;
}

CObDataChunkVector CMultiObTracker::GetChunks() const {
    CObDataChunkVector chunks;
    // Objects without a chunk are left out, so the result can be shorter than GetObjects and must
    // not be matched to it by index.
    for (const auto& tracker : m_trackers)
        if (CObDataChunk* chunk = tracker->GetObject()->GetChunk()) chunks.push_back(chunk);
    return chunks;
}

CPavOb* CMultiObTracker::ObjectAt(CPoint client) const {
    for (const auto& tracker : m_trackers)
        if (tracker->HitTest(client) != CRectTracker::hitNothing) return tracker->GetObject();
    return nullptr;
}

CObTracker* CMultiObTracker::FindTracker(const CPavOb* object) const {
    for (const auto& tracker : m_trackers)
        if (tracker->GetObject() == object) return tracker.get();
    return nullptr;
}

// The union starts from the first tracker and not from an empty rectangle, which would pull the
// bounds to the page origin. No trackers give an empty rectangle.
model::Rect CMultiObTracker::GetBounds() const {
    if (m_trackers.empty()) return {};
    model::Rect bounds = m_trackers.front()->GetPanelRect();
    for (const auto& tracker : m_trackers) {
        const model::Rect r = tracker->GetPanelRect();
        bounds = {std::min(bounds.left, r.left), std::min(bounds.top, r.top), std::max(bounds.right, r.right),
                  std::max(bounds.bottom, r.bottom)};
    }
    return bounds;
}

CRect CMultiObTracker::GetInvalidRect() const {
    const model::Rect b = GetBounds();
    // The margin leaves room for what is painted outside the frames. Bounds from 100 to 200 grow
    // to 92 and 208 in page units, then by 3 more pixels after mapping.
    const model::Rect grown{b.left - kInvalidPanelMargin, b.top - kInvalidPanelMargin, b.right + kInvalidPanelMargin,
                            b.bottom + kInvalidPanelMargin};
    CRect area = ToCRect(m_mapping.PanelToClient(grown));
    area.InflateRect(kInvalidClientMargin, kInvalidClientMargin);
    return area;
}

void CMultiObTracker::Draw(CDC* dc) const {
    for (const auto& tracker : m_trackers)
        if (!m_bDragging || !tracker->DrawObjectFeedback(dc)) tracker->Draw(dc);
}

// Call this after the objects themselves changed, so the frames match them again.
void CMultiObTracker::RefreshAll() {
    for (const auto& tracker : m_trackers) tracker->RefreshFromObject();
}

bool CMultiObTracker::CanResizeAll() const {
    return std::all_of(m_trackers.begin(), m_trackers.end(),
                       [](const auto& tracker) { return tracker->GetObject()->CanResize() != FALSE; });
}

bool CMultiObTracker::AllowInvert() const {
    return std::all_of(m_trackers.begin(), m_trackers.end(),
                       [](const auto& tracker) { return tracker->GetObject()->MayInvert() != FALSE; });
}

// In client pixels, as LimitResize expects it. One minimum serves the whole selection, whereas a
// single tracker's Track uses its own m_sizeMin.
CSize CMultiObTracker::GetMinimumSize() const {
    constexpr int kGraphicMinimum = 4;
    const model::Size unzoomed = m_bGraphic ? model::Size{kGraphicMinimum, kGraphicMinimum} : m_cell;
    return CSize(m_mapping.Zoom(unzoomed.cx), m_mapping.Zoom(unzoomed.cy));
}

HCURSOR CMultiObTracker::GetCursorAt(CPoint client) const {
    const CObTracker* tracker = trackerAt(client);
    if (!tracker) return nullptr;
    // If one selected object cannot be resized, each handle shows the move cursor, matching what
    // Track would then do.
    return CObTracker::CursorOfHit(CanResizeAll() ? tracker->HitTest(client) : CRectTracker::hitMiddle);
}

CObTracker* CMultiObTracker::trackerAt(CPoint client) const {
    for (const auto& tracker : m_trackers)
        if (tracker->HitTest(client) != CRectTracker::hitNothing) return tracker.get();
    return nullptr;
}

std::vector<model::Rect> CMultiObTracker::panelRects() const {
    std::vector<model::Rect> rects;
    for (const auto& tracker : m_trackers) rects.push_back(tracker->GetPanelRect());
    return rects;
}

CSize CMultiObTracker::limitMove(CSize offset) const {
    if (!m_bMoveLimited) return offset;
    // A selection wider (or taller) than the page keeps its place that way.
    const auto cut = [](LONG wanted, LONG least, LONG most) {
        // With a page 640 wide and a selection from 100 to 200, the room runs from -100 to 440, so
        // a wanted offset of 500 becomes 440. A selection wider than the page turns the limits
        // around, and the offset becomes 0.
        if (least > most) return LONG{0};
        return std::max(least, std::min(wanted, most));
    };
    return CSize(cut(offset.cx, m_moveRoom.left, m_moveRoom.right), cut(offset.cy, m_moveRoom.top, m_moveRoom.bottom));
}

// Places the trackers from their start rectangles plus the total offset. The start list must have
// one entry per tracker in the same order, so the selection must not change during a drag.
void CMultiObTracker::dragBy(const std::vector<CRect>& start, CSize offset) {
    const CRectTracker::MovedEdges edges = CRectTracker::EdgesOfHandle(m_nDragHandle);
    // The move is limited once for all, before the trackers are placed, so the objects keep their
    // distances at the page edge. Snapping follows per object in AdjustedAt.
    if (m_nDragHandle == CRectTracker::hitMiddle) offset = limitMove(offset);
    const CSize minimum = GetMinimumSize();
    const bool invert = AllowInvert();
    for (std::size_t i = 0; i < m_trackers.size(); ++i) {
        CRect r = start[i];
        if (edges.left) r.left += offset.cx;
        if (edges.right) r.right += offset.cx;
        if (edges.top) r.top += offset.cy;
        if (edges.bottom) r.bottom += offset.cy;
        m_trackers[i]->m_rect = m_trackers[i]->AdjustedAt(m_nDragHandle, r, minimum, invert);
    }
}

// Scrolls faster than CObTracker: in each of the inner zones one tick fewer passes between two
// steps. At 15 pixels from the edge it scrolls on every second tick instead of every third.
int CMultiObTracker::AutoScrollPeriod(CPoint mouse, const CRect& client) {
    if (!client.PtInRect(mouse)) return 1;
    const LONG inside = std::min({mouse.x - client.left, client.right - 1 - mouse.x, mouse.y - client.top,
                                  client.bottom - 1 - mouse.y});
    if (inside < 10) return 1;
    if (inside < 20) return 2;
    if (inside < 30) return 3;
    return 0;
}

namespace {

// A cursor of the module that holds it, found through the resource chain;
// null when none does. The chain names the program itself by a null handle,
// which to LoadCursor would mean the system's cursors.
// Each is loaded once.
HCURSOR OwnCursor(UINT id) {
    // A failed load is remembered as null too and is not tried again.
    static std::map<UINT, HCURSOR> loaded;
    const auto known = loaded.find(id);
    if (known != loaded.end()) return known->second;
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_GROUP_CURSOR);
    if (!module) module = AfxGetInstanceHandle();
    return loaded[id] = ::LoadCursor(module, MAKEINTRESOURCE(id));
}

HCURSOR CopyCursor() { return OwnCursor(IDC_COPY_CURSOR); }

}  // namespace

// Opposite handles share a cursor, since they resize along the same line. Hits without a case give
// null, which callers take as "leave the cursor alone".
HCURSOR CObTracker::CursorOfHit(int hit) {
    UINT id = 0;
    switch (hit) {
        case hitTopLeft:
        case hitBottomRight: id = AFX_IDC_TRACKNWSE; break;
        case hitTopRight:
        case hitBottomLeft: id = AFX_IDC_TRACKNESW; break;
        case hitTop:
        case hitBottom: id = AFX_IDC_TRACKNS; break;
        case hitLeft:
        case hitRight: id = AFX_IDC_TRACKWE; break;
        case hitMiddle: id = AFX_IDC_TRACK4WAY; break;
        case kHitBorderMove: id = AFX_IDC_MOVE4WAY; break;
        default: return nullptr;
    }
    return OwnCursor(id);
}

bool CObTracker::SetCursor(CPoint point) const {
    const HCURSOR cursor = CursorOfHit(HitTest(point));
    if (!cursor) return false;
    ::SetCursor(cursor);
    return true;
}

// Moves or resizes the whole selection and returns true if any frame ended elsewhere in page
// units. Afterwards m_nMode is 1 for a copy and 0 for a move, and the caller reads the new places
// from the trackers.
bool CMultiObTracker::Track(CWnd* view, CPoint point, bool resize, const AutoScroll& scroll) {
    if (!view || !view->m_hWnd || GetCapture()) return false;
    const HWND window = view->m_hWnd;
    // Paint what is pending first: the drag repaints only what it moves.
    UpdateWindow(window);
    CObTracker* hit = trackerAt(point);
    if (!hit) return false;
    const int handle = hit->HitTest(point);
    // A handle resizes only if the caller allows it and every selected object can be resized;
    // otherwise the same press moves the selection.
    m_nDragHandle = resize && CanResizeAll() ? handle : CRectTracker::hitMiddle;
    m_nMode = 0;
    std::vector<CRect> start;
    // Two snapshots with different uses: the client rectangles are the base for dragBy and the way
    // back after a lost capture, the page rectangles decide at the end whether anything changed.
    for (const auto& tracker : m_trackers) start.push_back(tracker->m_rect);
    const std::vector<model::Rect> before = panelRects();
    // How far the selection may move, page and selection both seen through
    // the view's mapping now, the frame the start rectangles are in.
    m_bMoveLimited = !m_moveLimit.IsEmpty() && !m_trackers.empty();
    if (m_bMoveLimited) {
        const model::Rect page = m_mapping.PanelToClient(m_moveLimit);
        const model::Rect bounds = m_mapping.PanelToClient(GetBounds().Normalized());
        // Each side is the offset that brings the selection flush with that page edge: left and
        // top are the least allowed offsets, right and bottom the greatest.
        m_moveRoom = CRect(page.left - bounds.left, page.top - bounds.top, page.right - bounds.right,
                           page.bottom - bounds.bottom);
    }

    SetCapture(window);
    SetTimer(window, kAutoScrollTimer, kAutoScrollInterval, nullptr);
    // The view repaints what the drag moves; its trackers then show the
    // objects' own feedback where they draw one.
    m_bDragging = true;
    CPoint mouse = point;
    int ticks = 0;
    bool ended = false, cancelled = false;
    MSG message{};
    while (!ended && !cancelled && GetMessage(&message, nullptr, 0, 0)) {
        if (GetCapture() != window) break;
        switch (message.message) {
            case WM_MOUSEMOVE:
            case WM_LBUTTONUP:
                // Invalidated before and after the step: first the area the trackers leave, then
                // the one they reach. Without the first, old frames would stay on screen.
                view->InvalidateRect(GetInvalidRect());
                mouse = PointOf(message.lParam);
                dragBy(start, CSize(mouse.x - point.x, mouse.y - point.y));
                view->InvalidateRect(GetInvalidRect());
                // Each tracker tells its rectangle in turn; the last stands.
                for (const auto& tracker : m_trackers) ReportTrackedRect(window, tracker->m_rect);
                if (message.message == WM_LBUTTONUP) {
                    // Copy when Ctrl is held as the button goes up.
                    m_nMode = (message.wParam & MK_CONTROL) ? 1 : 0;
                    ended = true;
                }
                break;
            case WM_KEYDOWN:
            case WM_KEYUP:
                if (message.wParam == VK_CONTROL) {
                    // Ctrl shows that the drop copies; letting go shows the drag's own
                    // cursor again.
                    m_nMode = message.message == WM_KEYDOWN ? 1 : 0;
                    // The cursor changes at once, without waiting for the next mouse move. The
                    // button release reads Ctrl anew from its own message and so has the final say
                    // on the mode.
                    const HCURSOR shown = m_nMode == 1 ? CopyCursor() : CObTracker::CursorOfHit(m_nDragHandle);
                    if (shown) ::SetCursor(shown);
                }
                if (message.wParam == VK_ESCAPE && message.message == WM_KEYDOWN) cancelled = true;
                break;
            case WM_RBUTTONDOWN:
            case WM_CANCELMODE: cancelled = true; break;
            case WM_TIMER:
                if (message.wParam == kAutoScrollTimer) {
                    // Nearer the edge, more often.
                    CRect client;
                    GetClientRect(window, &client);
                    const int period = AutoScrollPeriod(mouse, client);
                    if (period > 0 && ++ticks % period == 0 && scroll) scroll(mouse);
                    break;
                }
                [[fallthrough]];
            default:
                TranslateMessage(&message);
                DispatchMessage(&message);
        }
    }
    KillTimer(window, kAutoScrollTimer);
    ReleaseCapture();
    // Cleared before the last invalidation, so the repaint shows the normal frames and handles
    // again in place of the objects' drag feedback.
    m_bDragging = false;
    view->InvalidateRect(GetInvalidRect());
    // Esc and the right button end the drag where it stands; only a lost
    // capture puts the trackers back.
    if (cancelled) return panelRects() != before;
    if (!ended) {
        // The trackers are put back between two invalidations, covering both where the drag left
        // them and where they started.
        view->InvalidateRect(GetInvalidRect());
        for (std::size_t i = 0; i < m_trackers.size(); ++i) m_trackers[i]->m_rect = start[i];
        m_nMode = 0;
        view->InvalidateRect(GetInvalidRect());
        return false;
    }
    return panelRects() != before;
}

CSelectTracker::CSelectTracker(const ViewMapping& mapping, const CRect& page, model::Size grid)
    : m_mapping(mapping), m_page(page), m_grid(grid) {
    m_nStyle = dottedLine;
}

void CSelectTracker::AdjustRect(int handle, LPRECT rect) {
    // A band the pointer has not opened yet stays empty, so that a click
    // without a drag selects nothing.
    if (rect->left == rect->right && rect->top == rect->bottom) return;
    // Set before the base class adjusts the rectangle, as it reads this minimum.
    m_sizeMin = CSize(4, 4);
    CRectTracker::AdjustRect(handle, rect);
    // The steps run from general to special: the band is cut to the page, then put on the grid if
    // one is set, and Shift comes last, so the proportions hold even if an edge leaves the grid.
    // The result is kept as the measure for the next step.
    ClampToPage(handle, rect);
    if (m_grid.cx > 0 && m_grid.cy > 0) SnapToGrid(handle, rect);
    if (GetKeyState(VK_SHIFT) < 0) keepProportions(handle, rect);
    m_previous = CRect(rect->left, rect->top, rect->right, rect->bottom);
    // The band's loop holds the view's capture.
    ReportTrackedRect(GetCapture(), m_previous);
}

void CSelectTracker::ClampToPage(int handle, LPRECT rect) const {
    const LONG width = rect->right - rect->left, height = rect->bottom - rect->top;
    const auto clamp = [](LONG value, LONG low, LONG high) { return std::max(low, std::min(value, high)); };
    // A move shifts the band back with its size kept: on a page from 0 to 640, a band from 600 to
    // 700 becomes 540 to 640. If the band is wider than the page, its left edge stays on the
    // page's left edge.
    if (handle == hitMiddle) {
        rect->left = clamp(rect->left, m_page.left, m_page.right - width);
        rect->top = clamp(rect->top, m_page.top, m_page.bottom - height);
        rect->right = rect->left + width;
        rect->bottom = rect->top + height;
        return;
    }
    // For a resize each edge is cut to the page by itself, so the band may shrink.
    rect->left = clamp(rect->left, m_page.left, m_page.right);
    rect->right = clamp(rect->right, m_page.left, m_page.right);
    rect->top = clamp(rect->top, m_page.top, m_page.bottom);
    rect->bottom = clamp(rect->bottom, m_page.top, m_page.bottom);
}

void CSelectTracker::SnapToGrid(int, LPRECT rect) const {
    // Rounds in page units, because the grid is defined there; rounding pixels would miss it at
    // other zooms. AdjustRect calls this only with grid steps above zero.
    const model::Rect panel = m_mapping.ClientToPanel(model::Rect{rect->left, rect->top, rect->right, rect->bottom});
    const model::Rect snapped = m_mapping.PanelToClient(
        model::Rect{RoundToGrid(panel.left, m_grid.cx), RoundToGrid(panel.top, m_grid.cy),
                    RoundToGrid(panel.right, m_grid.cx), RoundToGrid(panel.bottom, m_grid.cy)});
    *rect = RECT{snapped.left, snapped.top, snapped.right, snapped.bottom};
}

// Shift keeps the band's proportions as they were before this step.
void CSelectTracker::keepProportions(int handle, LPRECT rect) const {
    const LONG lastWidth = m_previous.Width(), lastHeight = m_previous.Height();
    // A flat or empty band has no proportions, and its sides are divisors below.
    if (lastWidth == 0 || lastHeight == 0) return;
    const LONG width = rect->right - rect->left, height = rect->bottom - rect->top;
    // The handle decides which side follows. With a previous band of 40 by 20, a new width of 60
    // gives a height of 30: the top corners move the top edge for it, the other corners and the
    // sides move the bottom. For the top and bottom handles the width follows the height.
    switch (handle) {
        case hitTopLeft:
        case hitTopRight: rect->top = rect->bottom - width * lastHeight / lastWidth; break;
        case hitTop:
        case hitBottom: rect->right = rect->left + height * lastWidth / lastHeight; break;
        default: rect->bottom = rect->top + width * lastHeight / lastWidth; break;
    }
}

// The block band is a dotted XOR frame: drawing the last one again erases
// it. The pen is white: XOR with black would leave the page unchanged.
void CSelectTracker::DrawTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* window) {
    // Other styles keep the standard tracker drawing; the XOR state below belongs to the block
    // style alone.
    if (m_nStyle != kBlockStyle) {
        CRectTracker::DrawTrackerRect(rect, clipTo, dc, window);
        return;
    }
    if (!dc || !rect) return;
    HPEN pen = CreatePen(PS_DOT, 0, RGB(255, 255, 255));
    HGDIOBJ previousPen = dc->SelectObject(reinterpret_cast<HGDIOBJ>(pen));
    HGDIOBJ previousBrush = dc->SelectObject(GetStockObject(NULL_BRUSH));
    const int previousMode = ::SetROP2(*dc, R2_XORPEN);
    // Erases the rectangle remembered from the last drawing and not the one passed in, which may
    // already differ. A wrong rectangle here would leave two half-erased frames.
    if (m_bDrawn) ::Rectangle(*dc, m_drawn.left, m_drawn.top, m_drawn.right, m_drawn.bottom);
    m_bDrawn = false;
    const CRect r(std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
                  std::max(rect->left, rect->right), std::max(rect->top, rect->bottom));
    // The loop's erase steps only take the old band away.
    if (!m_bErase) {
        ::Rectangle(*dc, r.left, r.top, r.right, r.bottom);
        // Remembered with sorted corners exactly as drawn, so the next call hits the same pixels.
        m_drawn = r;
        m_bDrawn = true;
    }
    ::SetROP2(*dc, previousMode);
    // The DC gets its brush and pen back before the pen is deleted, as a selected pen must not be.
    dc->SelectObject(previousBrush);
    dc->SelectObject(previousPen);
    DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
}
