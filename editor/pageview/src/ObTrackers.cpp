/*
 * Keeps one tracker frame for each selected object and drags or resizes them all together. A frame
 * is held in client pixels and derived from its object's panel rectangle through the view mapping;
 * hit tests use the pixels, while bounds and results are converted back to panel units. Track runs
 * its own message loop until the drag ends and changes only the frames and the copy mode, not the
 * objects. ResetAll puts the frames back on the objects' rectangles. Snapping takes its switch and
 * grid steps from the shared panel window record.
 */
#include "pageview/ObTrackers.h"

#include <algorithm>

#include "afxui/afxwin.h"
#include "pageview/PageEditStrings.h"
#include "pageview/PanelWindow.h"
#include "win32/resources.h"
#include "win32ui/messages.h"

namespace {

constexpr int kGraphicHandle = 6;
constexpr int kInvalidPanelMargin = 8;
constexpr int kInvalidClientMargin = 3;

CRect ToCRect(const model::Rect& r) { return CRect(r.left, r.top, r.right, r.bottom); }

// With the mouse captured the pointer can be left of or above the window, so the coordinates are
// signed: a low word of 0xFFF6 has to come out as -10, not 65526.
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

void CObTracker::Attach(CPavOb* object) {
    m_pObject = object;
    Reset();
}

// Converted back from the frame, so during and after a drag this is the dragged place, not the
// object's own rectangle.
model::Rect CObTracker::GetPanelRect() const {
    return m_mapping.ClientToPanel(model::Rect{m_rect.left, m_rect.top, m_rect.right, m_rect.bottom});
}

// Discards whatever a drag did to the frame. The rectangle is normalized first, so that an object
// with swapped corners still gets a frame with left before right and top before bottom.
void CObTracker::Reset() {
    if (m_pObject) m_rect = ToCRect(m_mapping.PanelToClient(m_pObject->GetRect().Normalized()));
}

CMultiObTracker::CMultiObTracker(const ViewMapping& mapping, bool graphicPanel, model::Size cell)
    : m_mapping(mapping), m_bGraphic(graphicPanel), m_cell(cell) {}

model::Size CMultiObTracker::GetHandleSize() const {
    const model::Size unzoomed = m_bGraphic ? model::Size{kGraphicHandle, kGraphicHandle} : m_cell;
    return {m_mapping.Zoom(unzoomed.cx), m_mapping.Zoom(unzoomed.cy)};
}

// A null or already tracked object is ignored, which keeps one frame per object. The handle size
// is worked out at this moment from the zoom, with at least 1 pixel in case a small zoom rounds it
// to 0.
void CMultiObTracker::Add(CPavOb* object) {
    if (!object || Find(object)) return;
    auto tracker = std::make_unique<CObTracker>(m_mapping, std::max<int>(1, GetHandleSize().cx));
    tracker->Attach(object);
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

// Objects without a chunk are skipped, so the result can be shorter than that of GetObjects and
// the two must not be matched by index.
CObDataChunkVector CMultiObTracker::GetChunks() const {
    CObDataChunkVector chunks;
    for (const auto& tracker : m_trackers)
        if (CObDataChunk* chunk = tracker->GetObject()->GetChunk()) chunks.push_back(chunk);
    return chunks;
}

// Where frames overlap, the object added first wins; trackerAt searches in the same order, so both
// settle on the same one.
CPavOb* CMultiObTracker::HitTest(CPoint client) const {
    for (const auto& tracker : m_trackers)
        if (tracker->HitTest(client) != CRectTracker::hitNothing) return tracker->GetObject();
    return nullptr;
}

CObTracker* CMultiObTracker::Find(const CPavOb* object) const {
    for (const auto& tracker : m_trackers)
        if (tracker->GetObject() == object) return tracker.get();
    return nullptr;
}

model::Rect CMultiObTracker::GetBounds() const {
    if (m_trackers.empty()) return {};
    // The union starts from the first frame, not from an empty rectangle, which would pull the
    // page origin into the bounds.
    model::Rect bounds = m_trackers.front()->GetPanelRect();
    for (const auto& tracker : m_trackers) {
        const model::Rect r = tracker->GetPanelRect();
        bounds = {std::min(bounds.left, r.left), std::min(bounds.top, r.top), std::max(bounds.right, r.right),
                  std::max(bounds.bottom, r.bottom)};
    }
    return bounds;
}

// The panel margin is converted with the bounds and so follows the zoom, while the client margin
// is a fixed number of pixels. Where one panel unit is one pixel and nothing is scrolled, bounds
// of 10,10,50,30 grow to 2,2,58,38 and then to -1,-1,61,41.
CRect CMultiObTracker::GetInvalidArea() const {
    const model::Rect b = GetBounds();
    const model::Rect grown{b.left - kInvalidPanelMargin, b.top - kInvalidPanelMargin, b.right + kInvalidPanelMargin,
                            b.bottom + kInvalidPanelMargin};
    CRect area = ToCRect(m_mapping.PanelToClient(grown));
    area.InflateRect(kInvalidClientMargin, kInvalidClientMargin);
    return area;
}

void CMultiObTracker::Draw(CDC* dc) const {
    for (const auto& tracker : m_trackers) tracker->Draw(dc);
}

void CMultiObTracker::ResetAll() {
    for (const auto& tracker : m_trackers) tracker->Reset();
}

// A single object that cannot be resized makes the whole selection move-only; an empty selection
// counts as resizable.
bool CMultiObTracker::CanResizeAll() const {
    return std::all_of(m_trackers.begin(), m_trackers.end(),
                       [](const auto& tracker) { return tracker->GetObject()->CanResize() != FALSE; });
}

HCURSOR CMultiObTracker::GetCursorAt(CPoint client) const {
    const CObTracker* tracker = trackerAt(client);
    if (!tracker) return nullptr;
    // Over a selection that cannot be resized as a whole, a handle shows the move cursor, because
    // Track turns such a drag into a move.
    const int handle = CanResizeAll() ? tracker->HitTest(client) : CRectTracker::hitMiddle;
    LPCSTR shape = IDC_SIZEALL;
    switch (handle) {
        case CRectTracker::hitTopLeft:
        case CRectTracker::hitBottomRight: shape = IDC_SIZENWSE; break;
        case CRectTracker::hitTopRight:
        case CRectTracker::hitBottomLeft: shape = IDC_SIZENESW; break;
        case CRectTracker::hitTop:
        case CRectTracker::hitBottom: shape = IDC_SIZENS; break;
        case CRectTracker::hitLeft:
        case CRectTracker::hitRight: shape = IDC_SIZEWE; break;
        default: break;
    }
    return ::LoadCursor(nullptr, shape);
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

// With snapping on, the edges the handle moves land on the grid in page
// units; a move snaps the top-left corner and keeps the size.
void CMultiObTracker::dragBy(const std::vector<CRect>& start, CSize offset) {
    const CRectTracker::MovedEdges edges = CRectTracker::EdgesOfHandle(m_nDragHandle);
    const bool snap = (PanelWindow().editOptions & EDIT_SNAP_TO_GRID) != 0;
    const model::Size grid = GridStep(m_cell);
    for (std::size_t i = 0; i < m_trackers.size(); ++i) {
        // The offset is the whole distance since the drag began and is applied to the starting
        // rectangle, so rounding and snapping do not add up from one mouse message to the next.
        // The start list must hold one entry per tracker, in tracker order.
        CRect r = start[i];
        if (edges.left) r.left += offset.cx;
        if (edges.right) r.right += offset.cx;
        if (edges.top) r.top += offset.cy;
        if (edges.bottom) r.bottom += offset.cy;
        if (snap) {
            model::Rect panel = m_mapping.ClientToPanel(model::Rect{r.left, r.top, r.right, r.bottom});
            if (m_nDragHandle == CRectTracker::hitMiddle) {
                const model::Point corner = SnapPointToGrid({panel.left, panel.top}, grid.cx, grid.cy);
                panel = {corner.x, corner.y, corner.x + panel.Width(), corner.y + panel.Height()};
            } else {
                // Only the edges being dragged are rounded; an opposite edge that lies off the
                // grid is not pulled onto it.
                if (edges.left) panel.left = RoundToGrid(panel.left, grid.cx);
                if (edges.right) panel.right = RoundToGrid(panel.right, grid.cx);
                if (edges.top) panel.top = RoundToGrid(panel.top, grid.cy);
                if (edges.bottom) panel.bottom = RoundToGrid(panel.bottom, grid.cy);
            }
            r = ToCRect(m_mapping.PanelToClient(panel));
        }
        m_trackers[i]->m_rect = r;
    }
}

// Gives the number of timer ticks per scroll step, 0 for no scrolling. In a client area of
// 0,0,200,100 the point 15,50 is 15, 184, 50 and 49 pixels from the edges; the smallest, 15, gives
// 2, a step on every second tick.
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

// The copy cursor of the module that holds it; null when none does. The
// resource chain names the program itself by a null handle, which to
// LoadCursor would mean the system's cursors.
HCURSOR CopyCursor() {
    static const HCURSOR cursor = [] {
        HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(IDC_COPY_CURSOR), RT_GROUP_CURSOR);
        if (!module) module = AfxGetInstanceHandle();
        return ::LoadCursor(module, MAKEINTRESOURCE(IDC_COPY_CURSOR));
    }();
    return cursor;
}

}  // namespace

// Returns true only when some frame ends on a different panel rectangle, so dragging back to the
// start counts as no change. No drag starts without a window, while the capture is already held,
// or when the point hits no frame.
bool CMultiObTracker::Track(CWnd* view, CPoint point, bool resize, const AutoScroll& scroll) {
    if (!view || !view->m_hWnd || GetCapture()) return false;
    const HWND window = view->m_hWnd;
    // Paint what is pending first: the drag repaints only what it moves.
    UpdateWindow(window);
    CObTracker* hit = trackerAt(point);
    if (!hit) return false;
    const int handle = hit->HitTest(point);
    m_nDragHandle = resize && CanResizeAll() ? handle : CRectTracker::hitMiddle;
    m_nMode = 0;
    // These pixel rectangles are both the base for dragBy and the state restored after a lost
    // capture.
    std::vector<CRect> start;
    for (const auto& tracker : m_trackers) start.push_back(tracker->m_rect);
    const std::vector<model::Rect> before = panelRects();

    SetCapture(window);
    SetTimer(window, kAutoScrollTimer, kAutoScrollInterval, nullptr);
    CPoint mouse = point;
    int ticks = 0;
    bool ended = false, cancelled = false;
    MSG message{};
    while (!ended && !cancelled && GetMessage(&message, nullptr, 0, 0)) {
        // Without the capture the button-up may go to another window, so waiting for it could keep
        // this loop running.
        if (GetCapture() != window) break;
        switch (message.message) {
            case WM_MOUSEMOVE:
            case WM_LBUTTONUP:
                // The area is computed from the current frames, so it is invalidated before the
                // move to erase the old place and again afterwards to paint the new one.
                view->InvalidateRect(GetInvalidArea());
                mouse = PointOf(message.lParam);
                dragBy(start, CSize(mouse.x - point.x, mouse.y - point.y));
                view->InvalidateRect(GetInvalidArea());
                if (message.message == WM_LBUTTONUP) {
                    // Copy when Ctrl is held as the button goes up.
                    m_nMode = (message.wParam & MK_CONTROL) ? 1 : 0;
                    ended = true;
                }
                break;
            case WM_KEYDOWN:
            case WM_KEYUP:
                if (message.wParam == VK_CONTROL) {
                    // Ctrl shows that the drop copies; letting go shows the move again.
                    m_nMode = message.message == WM_KEYDOWN ? 1 : 0;
                    const HCURSOR shown = m_nMode == 1 ? CopyCursor() : GetCursorAt(mouse);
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
                    // Ticks are counted only while the pointer is near an edge or outside.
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
    // Esc and the right button end the drag where it stands; only a lost
    // capture puts the trackers back.
    if (cancelled) return panelRects() != before;
    if (!ended) {
        view->InvalidateRect(GetInvalidArea());
        for (std::size_t i = 0; i < m_trackers.size(); ++i) m_trackers[i]->m_rect = start[i];
        m_nMode = 0;
        view->InvalidateRect(GetInvalidArea());
        return false;
    }
    return panelRects() != before;
}
