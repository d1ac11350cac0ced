/*
 * Turns the window messages of a page view into selecting, drawing, moving and editing objects,
 * and paints the page. Mouse positions arrive in client pixels and pass through m_mapping to panel
 * units, in which the caret, the block, the screen frame and the objects' rectangles are kept.
 * Moves, deletions and property changes go to the edit host as commands, which the host owns once
 * RunCommand has succeeded and which are deleted here when it refuses. RecalcPanelWindow derives
 * the scroll position, visible area and screen frame from size and zoom, so it has to run after
 * either changes and before scrolling or painting reads them. Zoom, scroll, caret and block are
 * also written to the shared PanelWindow() record.
 */
#include "pageview/views/PageViewBase.h"

#include <algorithm>
#include <cstdlib>

#include "model/project/GroupData.h"
#include "model/chunks/ObDataChunk.h"
#include "pageview/views/ContextMenus.h"
#include "model/pages/ShapeData.h"
#include "kernel/objects/ObjectKindTable.h"
#include "pageview/clipboard/ObjectClipboard.h"
#include "modelservices/PavimoDocServices.h"
#include "pageview/commands/ObjectInsertion.h"
#include "pageview/clipboard/ObjectPaste.h"
#include "pageview/views/PanelDisplayGdi.h"
#include "kernel/objects/PanelWindow.h"
#include "pageview/trackers/PlacementChecks.h"
#include "pageview/views/PageViewFrameLink.h"
#include "pageview/views/PageViewToolTip.h"

namespace {

constexpr int kCaretSize = 6;
constexpr COLORREF kCaretColour = RGB(128, 128, 128);
constexpr COLORREF kBehindPageColour = RGB(128, 128, 128);

CRect ToCRect(const model::Rect& r) { return CRect(r.left, r.top, r.right, r.bottom); }
model::Rect ToRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// The high bit of GetKeyState tells whether the key is down; the low bit is the toggle state and
// must be masked out. The state is that of the message being handled, not of the keyboard at this
// instant.
bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Takes a colour where the Win32 function of the same name takes a brush, and paints nothing for
// an empty rectangle. A call meant for the brush version is written ::FillRect.
void FillRect(CDC* dc, const CRect& rect, COLORREF colour) {
    if (!rect.IsRectEmpty()) dc->FillSolidRect(&rect, colour);
}

}  // namespace

// Gives the class run-time type information but no creation by class name or template; a derived
// view adds that with IMPLEMENT_DYNCREATE.
IMPLEMENT_DYNAMIC(CPageViewBase, CView)

BEGIN_MESSAGE_MAP(CPageViewBase, CView)
    ON_MESSAGE(WM_PAINT, OnPaintMessage)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBackground)
    ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDownMessage)
    ON_MESSAGE(WM_KEYDOWN, OnKeyDownMessage)
    ON_MESSAGE(WM_CHAR, OnCharMessage)
    ON_MESSAGE(WM_SIZE, OnSizeMessage)
    ON_MESSAGE(WM_VSCROLL, OnVScrollMessage)
    ON_MESSAGE(WM_RBUTTONDOWN, OnRButtonDownMessage)
    ON_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDblClkMessage)
    ON_MESSAGE(WM_HSCROLL, OnHScrollMessage)
    ON_MESSAGE(WM_SETFOCUS, OnSetFocusMessage)
    ON_MESSAGE(WM_KILLFOCUS, OnKillFocusMessage)
    ON_MESSAGE(WM_MOUSEMOVE, OnMouseMoveMessage)
    ON_MESSAGE(WM_SETCURSOR, OnSetCursorMessage)
END_MESSAGE_MAP()

CPageViewBase::CPageViewBase() {
    RegisterObjectFormats();
    const sPANELWINDOW& panel = PanelWindow();
    // The zoom in the shared record is limited here as well as in SetZoom, and it is set before
    // m_mapping is handed to the object collection below.
    m_mapping.zoom = std::clamp(panel.zoom, kMinZoom, kMaxZoom);
    // No document is attached yet while the view is being constructed, so the collection starts
    // with a null host. It exists from the start, which lets the other methods use m_pObjects
    // without testing it; GetEditHost replaces it later.
    m_pObjects = std::make_unique<PageViewObjects>(nullptr, m_mapping, IsGraphicPanel(), GetCellSize());
}

CPageViewBase::~CPageViewBase() = default;

// The collection is built anew, not rebound, so the loaded objects and the selection of the former
// one are gone afterwards. The caller has to load the page again, and a reference from
// GetSelection() taken before the call must not be used after it.
void CPageViewBase::SetEditHost(PageEditHost* host) {
    m_pHost = host;
    m_pObjects = std::make_unique<PageViewObjects>(host, m_mapping, IsGraphicPanel(), GetCellSize());
}

// Finds the host on first use by asking whether the document is also a PageEditHost. The result is
// null without a document or with one of another kind, and the next call tries again. Because a
// first success replaces m_pObjects, fetch the host before taking a reference to the selection, as
// TrackSelection does.
PageEditHost* CPageViewBase::GetEditHost() {
    if (!m_pHost)
        if (auto* host = dynamic_cast<PageEditHost*>(GetDocument())) SetEditHost(host);
    return m_pHost;
}

bool CPageViewBase::IsGraphicPanel() const { return (PanelWindow().display.capabilities & SETUP_GRAPHIC_PANEL) != 0; }

// At least 1 by 1, even while the display record holds zeros: GetGridStep falls back on this size
// and DrawGrid divides by the step.
model::Size CPageViewBase::GetCellSize() const {
    const sDISPLAYREC& display = PanelWindow().display;
    return {std::max<LONG>(1, display.charWidth), std::max<LONG>(1, display.charHeight)};
}

// The axes fall back to the character cell independently. With a grid of 0 by 4 and a cell of 8 by
// 16 the step is 8 by 4.
model::Size CPageViewBase::GetGridStep() const {
    const sPANELWINDOW& panel = PanelWindow();
    const model::Size cell = GetCellSize();
    return {panel.gridSizeX > 0 ? panel.gridSizeX : cell.cx, panel.gridSizeY > 0 ? panel.gridSizeY : cell.cy};
}

// A page with a row count of its own overrides the rows of the display; the width comes from the
// display in both cases. With 40 columns, 25 rows and a cell of 8 by 16 the page is 320 by 400
// panel units.
model::Rect CPageViewBase::GetPageRectPanel() const {
    const sPANELWINDOW& panel = PanelWindow();
    const model::Size cell = GetCellSize();
    const int rows = CurrentPageRowCount() > 0 ? CurrentPageRowCount() : panel.display.rows;
    return {0, 0, static_cast<LONG>(panel.display.columns) * cell.cx, static_cast<LONG>(rows) * cell.cy};
}

CRect CPageViewBase::GetPageClientRect() const { return ToCRect(m_mapping.PanelToClient(GetPageRectPanel())); }

// The part of the window in which clicks and rubber bands count as being on the page. With a
// window 500 pixels high and a page mapped to -40 through 360, it runs from 0 to 360. The left
// side stays that of the window. PtInRect treats the right and bottom edges as outside.
CRect CPageViewBase::GetVisiblePageRect() const {
    CRect client;
    GetClientRect(&client);
    const CRect page = GetPageClientRect();
    client.top = std::max(client.top, page.top);
    client.right = std::min(client.right, page.right);
    client.bottom = std::min(client.bottom, page.bottom);
    return client;
}

model::Rect CPageViewBase::GetScreenFrame() const { return m_screenFrame; }

// The index must be one of the PANEL_ colour constants, since it is used on the table as it comes.
COLORREF CPageViewBase::panelColour(int index) const {
    const auto& c = PanelWindow().colours[static_cast<std::size_t>(index)];
    return RGB(c[0], c[1], c[2]);
}

// --- selection ---------------------------------------------------------

CPavOb* CPageViewBase::GetFirstSelectedOb() const {
    const auto objects = m_pObjects->GetSelection().GetObjects();
    return objects.empty() ? nullptr : objects.front();
}

CPavOb* CPageViewBase::GetLastSelectedOb() const {
    const auto objects = m_pObjects->GetSelection().GetObjects();
    return objects.empty() ? nullptr : objects.back();
}

BOOL CPageViewBase::HasSingleSelection() const { return m_pObjects->GetSelection().GetCount() == 1; }

BOOL CPageViewBase::IsObSelected(const CPavOb* object) const {
    return m_pObjects->GetSelection().FindTracker(object) != nullptr;
}

model::Rect CPageViewBase::GetSelectionBounds() const { return m_pObjects->GetSelection().GetBounds(); }

// Without MK_SHIFT the object replaces the selection, with it the object joins. The object must
// not be null. The caret is hidden while something is selected, and the tool falls back to the
// selection cursor unless it is sticky.
void CPageViewBase::SelectOb(CPavOb* object, UINT keyFlags) {
    CMultiObTracker& selection = m_pObjects->GetSelection();
    if ((keyFlags & MK_SHIFT) == 0) {
        // The old trackers' area has to be asked for before RemoveAll, after which there is
        // nothing left to tell which pixels to repaint.
        if (m_hWnd && !selection.IsEmpty()) InvalidateRect(selection.GetInvalidRect());
        selection.RemoveAll();
    }
    selection.Add(object);
    if (m_hWnd) InvalidateRect(selection.GetInvalidRect());
    const model::Rect rect = object->GetRect().Normalized();
    // Written directly, not through SetCaret, so the caret keeps the object's exact corner even
    // where that lies off the grid. editObjectProperties later uses this point to stand for a
    // click on the object.
    m_caret = {rect.left, rect.top};
    HideTextCaret();
    resetToolUnlessSticky();
}

// Null means the whole selection. Text being edited in place is committed first, while its object
// is still selected.
void CPageViewBase::DeselectOb(CPavOb* object) {
    if (object) CommitInPlaceEdit(object);
    else CommitPendingEdit();
    // The tooltip forgets an object that leaves the selection.
    for (CPavOb* removed : object ? std::vector<CPavOb*>{object} : m_pObjects->GetSelection().GetObjects())
        if (removed->GetId() == m_nToolTipObject) m_nToolTipObject = 0;
    CMultiObTracker& selection = m_pObjects->GetSelection();
    // Taken before the removal, so that the area of the trackers about to vanish is repainted.
    if (m_hWnd && !selection.IsEmpty()) InvalidateRect(selection.GetInvalidRect());
    if (object)
        selection.Remove(object);
    else
        selection.RemoveAll();
}

void CPageViewBase::InvalidateOb(const CPavOb* object) {
    if (!m_hWnd || !object) return;
    // A selected object is repainted together with its tracker, for which the area of the whole
    // selection is used.
    if (IsObSelected(object)) {
        InvalidateRect(m_pObjects->GetSelection().GetInvalidRect());
        return;
    }
    CRect area = ToCRect(m_mapping.PanelToClient(object->GetRect().Normalized()));
    // Two client pixels more on each side cover edges that land a pixel further out when the
    // rectangle is converted at the current zoom.
    area.InflateRect(2, 2);
    InvalidateRect(&area);
}

BOOL CPageViewBase::HitTestOb(const CPavOb* object, CPoint client) const {
    return object && object->HitTest(m_mapping.ClientToPanel(model::Point{client.x, client.y}));
}

// Tab walks the drawn objects in drawing order, wrapping around.
void CPageViewBase::SelectNextOb() {
    const auto& drawn = m_pObjects->GetDrawn();
    if (drawn.empty()) return;
    // With nothing selected the search is for null, finds nothing, and the walk starts at the
    // first object. With several selected it goes on from the last: of objects 1, 2 and 3 with 1
    // and 2 selected, 3 comes next.
    const auto at = std::find(drawn.begin(), drawn.end(), GetLastSelectedOb());
    CPavOb* next = at == drawn.end() || at + 1 == drawn.end() ? drawn.front() : *(at + 1);
    SelectOb(next, 0);
}

void CPageViewBase::SelectPreviousOb() {
    const auto& drawn = m_pObjects->GetDrawn();
    if (drawn.empty()) return;
    // This walk also starts from the last selected object. With 2 and 3 of three objects selected
    // it goes to 2; with 1 or nothing selected it goes to 3.
    const auto at = std::find(drawn.begin(), drawn.end(), GetLastSelectedOb());
    CPavOb* previous = at == drawn.end() || at == drawn.begin() ? drawn.back() : *(at - 1);
    SelectOb(previous, 0);
}

// --- block and caret -----------------------------------------------------

void CPageViewBase::invalidatePanelRect(const model::Rect& panel) {
    if (!m_hWnd) return;
    CRect area = ToCRect(m_mapping.PanelToClient(panel.Normalized()));
    area.InflateRect(2, 2);
    InvalidateRect(&area);
}

// Replaces the block and repaints both the old and the new place. The rectangle may come with its
// corners swapped; it is stored normalized, and the same values go to the shared record so the two
// agree.
void CPageViewBase::SetBlock(const model::Rect& block) {
    invalidatePanelRect(m_block);
    m_block = block.Normalized();
    PanelWindow().markedBlock = {m_block.left, m_block.top, m_block.right, m_block.bottom};
    invalidatePanelRect(m_block);
}

// Dropping the key selector too ends a block being extended from the keyboard, so the next
// Ctrl+arrow starts a new one at the caret.
void CPageViewBase::ClearBlock() {
    if (HasBlock()) invalidatePanelRect(m_block);
    m_block = {};
    m_blockSelector.reset();
    PanelWindow().markedBlock = {};
}

// Moves the caret in panel units and repaints its old place. The new place is repainted only when
// the caret is shown; showing or hiding it is left to ShowTextCaret and HideTextCaret.
void CPageViewBase::SetCaret(int x, int y) {
    invalidatePanelRect(model::Rect::FromPointSize(m_caret, {kCaretSize, kCaretSize}));
    sPANELWINDOW& panel = PanelWindow();
    const model::Size grid = GetGridStep();
    if (panel.editOptions & EDIT_SNAP_TO_GRID) {
        x = RoundToGrid(x, grid.cx);
        y = RoundToGrid(y, grid.cy);
    }
    const model::Rect page = GetPageRectPanel();
    // Limited after snapping, so that one whole grid step still fits between caret and page edge
    // whatever the snapping gave. On a page 320 wide with a step of 8, x = 320 becomes 312. On a
    // page smaller than a step the outer max wins and the caret sits at 0.
    y = std::max(0, std::min<int>(y, page.bottom - grid.cy));
    x = std::max(0, std::min<int>(x, page.right - grid.cx));
    m_caret = {x, y};
    panel.caretX = x;
    panel.caretY = y;
    if (m_bCaretShown) invalidatePanelRect(model::Rect::FromPointSize(m_caret, {kCaretSize, kCaretSize}));
}

// Returns whether the caret was shown before, as HideTextCaret does, so a caller can put the
// former state back.
BOOL CPageViewBase::ShowTextCaret() {
    const BOOL was = m_bCaretShown;
    m_bCaretShown = TRUE;
    invalidatePanelRect(model::Rect::FromPointSize(m_caret, {kCaretSize, kCaretSize}));
    return was;
}

BOOL CPageViewBase::HideTextCaret() {
    const BOOL was = m_bCaretShown;
    m_bCaretShown = FALSE;
    invalidatePanelRect(model::Rect::FromPointSize(m_caret, {kCaretSize, kCaretSize}));
    return was;
}

// --- scrolling and zoom --------------------------------------------------

void CPageViewBase::ScrollView(int frameDy, int dx, int dy) {
    // All distances are in panel units: frameDy moves the screen frame over the page, dx and dy
    // move the view. Passing the same value for frameDy and dy keeps the frame at the same place
    // in the window. Nothing is limited here; the scrolling handlers work out how far there is
    // room to go.
    if (frameDy == 0 && dx == 0 && dy == 0) return;
    if (frameDy != 0) {
        const model::Rect old = m_screenFrame;
        m_screenFrame.top += frameDy;
        m_screenFrame.bottom += frameDy;
        // A frame that moves changes the shade at both its old and new edges, so the strip
        // spanning the two positions is repainted over the full page width.
        invalidatePanelRect({0, std::min(old.top, m_screenFrame.top), GetPageRectPanel().right,
                             std::max(old.bottom, m_screenFrame.bottom)});
    }
    if (dx == 0 && dy == 0) return;
    // The visible area and the scroll position describe the same thing, so they must shift by the
    // same amount; hit testing uses one and the scroll limits use both.
    m_visible = {m_visible.left + dx, m_visible.top + dy, m_visible.right + dx, m_visible.bottom + dy};
    m_mapping.scroll = {m_mapping.scroll.x + dx, m_mapping.scroll.y + dy};
    PanelWindow().scrollX = m_mapping.scroll.x;
    PanelWindow().scrollY = m_mapping.scroll.y;
    if (m_hWnd) Invalidate(TRUE);
}

void CPageViewBase::UpdateScrollBars(int width, int height) {
    const model::Rect page = GetPageRectPanel();
    // The current scroll position is no input here: the new one follows from page size, client
    // size, zoom and caret. It goes to m_mapping at once, because RecalcPanelWindow converts the
    // client area with it next.
    m_scrollBars = LayoutScrollBars(page.GetSize(), {width, height}, m_mapping.zoom, m_caret);
    m_mapping.scroll = m_scrollBars.scroll;
    sPANELWINDOW& panel = PanelWindow();
    panel.verticalScrollBar = m_scrollBars.vertical;
    panel.horizontalScrollBar = m_scrollBars.horizontal;
    panel.scrollX = m_mapping.scroll.x;
    panel.scrollY = m_mapping.scroll.y;
}

void CPageViewBase::RecalcPanelWindow(int cx, int cy) {
    // A nested call, such as one from a WM_SIZE arriving while this one is at work, returns at
    // once and leaves the outer call to finish.
    if (m_bInRecalc) return;
    m_bInRecalc = true;
    sPANELWINDOW& panel = PanelWindow();
    const model::Size cell = GetCellSize();
    panel.screenWidth = panel.display.columns * cell.cx;
    panel.screenHeight = panel.display.rows * cell.cy;
    // Has to come before the conversion below, which uses the scroll position this call sets.
    UpdateScrollBars(cx, cy);
    m_visible = m_mapping.ClientToPanel(model::Rect{0, 0, cx, cy});
    // The frame is put back at the top of the visible area, whatever part of the page it covered
    // before. With 25 rows of 16 units and a visible top of 32 it spans 32 to 432.
    m_screenFrame = {0, m_visible.top, panel.screenWidth, m_visible.top + panel.screenHeight};
    panel.visible = {m_visible.left, m_visible.top, m_visible.right, m_visible.bottom};
    panel.screenFrame = {m_screenFrame.left, m_screenFrame.top, m_screenFrame.right, m_screenFrame.bottom};
    HideTextCaret();
    m_bInRecalc = false;
}

void CPageViewBase::SetZoom(int zoom) {
    // An edit box on the page would stay at the old scale.
    CommitPendingEdit();
    // The limited value is what goes back to the shared record, so a zoom out of range does not
    // survive there.
    m_mapping.zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    PanelWindow().zoom = m_mapping.zoom;
    CRect client;
    // Without a window only the zoom is stored; the first WM_SIZE brings the rest up to date.
    if (m_hWnd) {
        GetClientRect(&client);
        RecalcPanelWindow(client.Width(), client.Height());
        // The trackers work in client pixels, so they are refreshed after the new scroll position
        // is known.
        m_pObjects->GetSelection().RefreshAll();
        Invalidate(TRUE);
    }
}

// Scrolls vertically for a scroll bar code or a drag near the edge. A line step first moves the
// screen frame inside the window and scrolls the page only when the frame has reached the window's
// edge. Returns FALSE for codes it does not handle, which the message handler passes on.
BOOL CPageViewBase::OnVScrollAt(UINT code, int position) {
    const int step = GetGridStep().cy;
    const int scrollY = m_mapping.scroll.y;
    // Panel units still hidden below the window, never negative. With a page 800 high, 400 visible
    // and a scroll position of 100 there is room for 300.
    const int room = std::max<int>(0, GetPageRectPanel().Height() - m_visible.Height() - scrollY);
    switch (code) {
        case SB_LINEUP:
            if (m_screenFrame.top <= m_visible.top) {
                // The frame touches the top of the view or lies above it, so page and frame scroll
                // together, at most back to the start of the page.
                const int d = std::min(step, scrollY);
                ScrollView(-d, 0, -d);
            } else {
                // The frame is still lower than the view's top, so it alone moves up. With a frame
                // top of 48, a visible top of 32 and a step of 8, two steps bring it to 32 and the
                // third scrolls the page.
                ScrollView(-std::min<int>(step, m_screenFrame.top - m_visible.top), 0, 0);
            }
            return TRUE;
        case SB_LINEDOWN:
            if (m_screenFrame.bottom >= m_visible.bottom) {
                const int d = std::min(step, room);
                ScrollView(d, 0, d);
            } else {
                // The mirrored case: the frame goes down alone until its bottom meets that of the
                // view.
                ScrollView(std::min<int>(step, m_visible.bottom - m_screenFrame.bottom), 0, 0);
            }
            return TRUE;
        case SB_PAGEUP: {
            // A page is the height now visible, cut to what is left above; the frame keeps its
            // place in the window.
            const int d = std::min<int>(scrollY, m_visible.Height());
            ScrollView(-d, 0, -d);
            return TRUE;
        }
        case SB_PAGEDOWN: {
            const int d = std::min<int>(m_visible.Height(), room);
            ScrollView(d, 0, d);
            return TRUE;
        }
        // The thumb position is taken in panel units, so its difference from the present scroll
        // position is the distance to go. The codes sent while the thumb is being dragged are not
        // handled.
        case SB_THUMBPOSITION: ScrollView(position - scrollY, 0, position - scrollY); return TRUE;
        default: return FALSE;
    }
}

// The screen frame spans the page's width: only the view scrolls.
BOOL CPageViewBase::OnHScrollAt(UINT code, int position) {
    const int step = GetGridStep().cx;
    const int scrollX = m_mapping.scroll.x;
    // A window wider than the page gives 0, not a negative room: with 320 of page and 400 visible,
    // scrolling right does nothing.
    const int room = std::max<int>(0, GetPageRectPanel().Width() - m_visible.Width() - scrollX);
    switch (code) {
        case SB_LINELEFT: ScrollView(0, -std::min(step, scrollX), 0); return TRUE;
        case SB_LINERIGHT: ScrollView(0, std::min(step, room), 0); return TRUE;
        case SB_PAGELEFT: ScrollView(0, -std::min<int>(m_visible.Width(), scrollX), 0); return TRUE;
        case SB_PAGERIGHT: ScrollView(0, std::min<int>(m_visible.Width(), room), 0); return TRUE;
        case SB_THUMBPOSITION: ScrollView(0, position - scrollX, 0); return TRUE;
        default: return FALSE;
    }
}

LRESULT CPageViewBase::OnVScrollMessage(WPARAM w, LPARAM) {
    // The position travels in the high word and is sign-extended. Codes that OnVScrollAt declines
    // go to the default handling.
    if (!OnVScrollAt(LOWORD(w), static_cast<short>(HIWORD(w)))) return Default();
    return 0;
}

LRESULT CPageViewBase::OnHScrollMessage(WPARAM w, LPARAM) {
    if (!OnHScrollAt(LOWORD(w), static_cast<short>(HIWORD(w)))) return Default();
    return 0;
}

// --- painting ------------------------------------------------------------

void CPageViewBase::DrawGrid(CDC* dc, const model::Rect& area) const {
    const sPANELWINDOW& panel = PanelWindow();
    // Mode 0 draws no grid, mode 1 draws a dot at each crossing, and other values draw lines.
    if (panel.gridMode == 0) return;
    const model::Size step = GetGridStep();
    // The first position is rounded down to a multiple of the step, and the end lies one step past
    // the last, so the grid hangs on the page's origin whatever area is asked for. With a step of
    // 8 and an area from 10 to 50, the loop visits 8, 16 and so on up to 48, with an end of 56.
    const int firstX = step.cx * (area.left / step.cx), endX = step.cx * (area.right / step.cx + 1);
    const int firstY = step.cy * (area.top / step.cy), endY = step.cy * (area.bottom / step.cy + 1);
    const COLORREF colour = panelColour(PANEL_GRID);
    if (panel.gridMode == 1) {
        for (int y = firstY; y < endY; y += step.cy)
            for (int x = firstX; x < endX; x += step.cx) ::SetPixel(*dc, x, y, colour);
        return;
    }
    // Lines with the model's grid pen; one of the grid colour until it has made it.
    HPEN modelPen = PanelGdi().gridPen;
    HPEN pen = modelPen ? modelPen : CreatePen(PS_SOLID, 0, colour);
    HGDIOBJ previous = dc->SelectObject(reinterpret_cast<HGDIOBJ>(pen));
    // LineTo leaves out its end point, hence the 1 added. With an end of 56 and a step of 8 the
    // line runs through 48, the last grid position, and not beyond.
    for (int x = firstX; x < endX; x += step.cx) {
        ::MoveToEx(*dc, x, firstY, nullptr);
        ::LineTo(*dc, x, endY - step.cy + 1);
    }
    for (int y = firstY; y < endY; y += step.cy) {
        ::MoveToEx(*dc, firstX, y, nullptr);
        ::LineTo(*dc, endX - step.cx + 1, y);
    }
    dc->SelectObject(previous);
    // Only a pen made here is deleted; the model's pen is shared. The former pen has to be
    // selected again first, since GDI does not delete a pen that is still selected in a device
    // context.
    if (!modelPen) DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
}

// The page is drawn in panel units into a bitmap of the page's size, which
// is then stretched to the zoom; trackers, block, caret and the screen frame
// shade are drawn over it in client pixels.
void CPageViewBase::OnDraw(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    const model::Rect page = GetPageRectPanel();
    // With no page area there is nothing to make a bitmap of, and the surroundings are left
    // unpainted too.
    if (page.IsEmpty()) return;
    FillRect(dc, client, kBehindPageColour);
    const CRect pageClient = GetPageClientRect();
    // Painted over the grey just laid down, and only when the page starts below the window's top
    // edge.
    if (pageClient.top > 0) FillRect(dc, CRect(0, 0, client.right, std::min(pageClient.top, client.bottom)), kAbovePageColour);

    HDC memory = CreateCompatibleDC(*dc);
    // The bitmap has the page's unscaled size, so objects draw at their own panel coordinates and
    // know nothing of zoom or scrolling.
    HBITMAP bitmap = CreateCompatibleBitmap(*dc, page.Width(), page.Height());
    HGDIOBJ oldBitmap = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
    CDC pageDc;
    pageDc.Attach(memory);
    const CRect whole(0, 0, page.Width(), page.Height());
    // The order sets what covers what: background, grid, objects in drawing order, then the
    // block's outline.
    fillPageBackground(&pageDc, whole);
    DrawGrid(&pageDc, page);
    pageDc.SetTextColor(panelColour(PANEL_SCREEN_TEXT));
    HPEN pen = CreatePen(PS_SOLID, 0, panelColour(PANEL_SCREEN_TEXT));
    HGDIOBJ oldPen = pageDc.SelectObject(reinterpret_cast<HGDIOBJ>(pen));
    for (CPavOb* object : m_pObjects->GetDrawn()) object->Draw(&pageDc, nullptr, 0);
    if (HasBlock()) {
        HPEN dotted = CreatePen(PS_DOT, 0, RGB(0, 0, 0));
        HGDIOBJ before = pageDc.SelectObject(reinterpret_cast<HGDIOBJ>(dotted));
        // With the null brush Rectangle draws the outline alone and the objects inside the block
        // stay visible.
        HGDIOBJ brush = pageDc.SelectObject(GetStockObject(NULL_BRUSH));
        // An object drawn before may have left another drawing mode behind; the outline needs
        // plain pen copying.
        SetROP2(memory, R2_COPYPEN);
        ::Rectangle(memory, m_block.left, m_block.top, m_block.right, m_block.bottom);
        pageDc.SelectObject(brush);
        pageDc.SelectObject(before);
        DeleteObject(reinterpret_cast<HGDIOBJ>(dotted));
    }
    // Brings back the pen the context came with, so that the one made above can be deleted.
    pageDc.SelectObject(oldPen);
    DeleteObject(reinterpret_cast<HGDIOBJ>(pen));

    // The whole page is mapped, including what is scrolled out of the window. Its left and top may
    // be negative, and GDI clips the rest.
    const model::Rect shown = m_mapping.PanelToClient(page);
    StretchBlt(*dc, shown.left, shown.top, shown.Width(), shown.Height(), memory, 0, 0, page.Width(), page.Height(),
               SRCCOPY);
    // Detached before DeleteDC, or pageDc's destructor would delete the same context a second
    // time. The old bitmap goes back in first so that the page's bitmap is free to be deleted.
    pageDc.Detach();
    SelectObject(memory, oldBitmap);
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    DeleteDC(memory);

    // These come after the stretch because they are drawn in client pixels: on the bitmap they
    // would be scaled with the page.
    m_pObjects->GetSelection().Draw(dc);
    drawCaret(dc);
    drawScreenFrameShade(dc, client);
}

// The page takes the panel display model's background brush (the panel
// screen's background colour); until the model has made its brushes, the
// same colour from its table.
void CPageViewBase::fillPageBackground(CDC* dc, const CRect& area) const {
    if (HBRUSH brush = PanelGdi().pageBackground) {
        ::FillRect(*dc, &area, brush);
        return;
    }
    dc->FillSolidRect(&area, panelColour(PANEL_SCREEN_BACKGROUND));
}

void CPageViewBase::drawCaret(CDC* dc) const {
    if (!m_bCaretShown) return;
    const model::Point at = m_mapping.PanelToClient(m_caret);
    // Only the position is converted. The size is in client pixels, so the caret looks equally
    // large at every zoom.
    const CRect caret(at.x, at.y, at.x + kCaretSize, at.y + kCaretSize);
    dc->FillSolidRect(&caret, kCaretColour);
}

// The page outside the panel screen frame is tinted: merged with the shade
// colour, or inverted through it when the panel's text is darker than its
// background.
void CPageViewBase::drawScreenFrameShade(CDC* dc, const CRect& client) const {
    if (m_screenFrame.IsEmpty()) return;
    // Distances of the frame's edges from the window's top in client pixels. With a frame from 48
    // to 448 and a visible top of 32, these are 16 and 416 units before zooming.
    const int above = m_mapping.Zoom(m_screenFrame.top - m_visible.top);
    const int below = m_mapping.Zoom(m_screenFrame.bottom - m_visible.top);
    const CRect page = GetPageClientRect();
    // The sum of the three channels, from 0 to 765. Black text on white compares 0 with 765 and
    // inverts; equal sums take the other branch.
    const auto brightness = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
    const DWORD rop = brightness(panelColour(PANEL_SCREEN_TEXT)) < brightness(panelColour(PANEL_SCREEN_BACKGROUND))
                          ? PATINVERT
                          : MERGECOPY;
    HBRUSH brush = CreateSolidBrush(kScreenFrameShade);
    HGDIOBJ previous = dc->SelectObject(reinterpret_cast<HGDIOBJ>(brush));
    dc->SetBkMode(TRANSPARENT);
    const int right = std::min(client.right, page.right);
    // The upper strip starts at the window's top and the lower one ends at the page's bottom, so
    // the rows inside the frame are left as drawn.
    if (above > 0) dc->PatBlt(page.left, 0, right - page.left, std::min<int>(above, page.bottom), rop);
    if (below < page.bottom) dc->PatBlt(page.left, below, right - page.left, page.bottom - below, rop);
    dc->SelectObject(previous);
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

LRESULT CPageViewBase::OnPaintMessage(WPARAM, LPARAM) {
    PAINTSTRUCT paint;
    // BeginPaint and EndPaint mark the window as painted; without the pair Windows would go on
    // sending WM_PAINT. EndPaint releases the context, which is why the CDC wrapped around it is
    // detached before it goes out of scope.
    HDC hdc = BeginPaint(m_hWnd, &paint);
    if (hdc) {
        CDC dc;
        dc.Attach(hdc);
        OnDraw(&dc);
        dc.Detach();
    }
    EndPaint(m_hWnd, &paint);
    return 0;
}

// Reports the background as erased without touching it. OnDraw fills the client area itself, and
// erasing first would make the page flicker.
LRESULT CPageViewBase::OnEraseBackground(WPARAM, LPARAM) { return TRUE; }

// --- mouse ---------------------------------------------------------------

std::vector<CPavOb*> CPageViewBase::selectableObjectsAt(model::Point panel) const {
    // Keeps the order of GetSelectable, on which the callers rely when they take back() as the
    // topmost object.
    std::vector<CPavOb*> under;
    for (CPavOb* object : m_pObjects->GetSelectable())
        if (object->HitTest(panel)) under.push_back(object);
    return under;
}

// Trackers are tested before objects; among objects the topmost wins.
CPavOb* CPageViewBase::hitSelect(UINT flags, CPoint client, bool tracking) {
    // Finds what a press hits and adjusts the selection. A null result tells OnLButtonDownAt to
    // treat the press as one on empty page: it clears the selection and sets the caret.
    CMultiObTracker& selection = m_pObjects->GetSelection();
    const model::Point panel = m_mapping.ClientToPanel(model::Point{client.x, client.y});
    CPavOb* hit = selection.ObjectAt(client);
    const bool shift = (flags & MK_SHIFT) != 0, ctrl = (flags & MK_CONTROL) != 0;
    // Shift on a selected object takes it out of the selection; it still counts as hit, so the
    // rest stays selected.
    if (hit && shift && !ctrl) {
        DeselectOb(hit);
        return hit;
    }
    if (hit && shift && ctrl) {
        const std::vector<CPavOb*> under = selectableObjectsAt(panel);
        // Shift and Ctrl step through objects lying on each other, which takes at least two under
        // the point.
        if (under.size() < 2) return nullptr;
        const auto at = std::find(under.begin(), under.end(), hit);
        // Takes the next object up and wraps to the lowest. With 1, 2 and 3 under the point and 2
        // selected, 3 is chosen, and after it 1.
        SelectOb(at == under.end() || at + 1 == under.end() ? under.front() : *(at + 1), 0);
        return GetFirstSelectedOb();
    }
    if (hit) {
        if (!tracking) return startInPlaceEdit(hit, client);
        // A single selection over covered objects gives way to the topmost.
        const std::vector<CPavOb*> under = selectableObjectsAt(panel);
        if (HasSingleSelection() && under.size() >= 2) SelectOb(under.back(), 0);
        HideTextCaret();
        // TrackSelection is true only when the drag changed something. A press released without
        // such a change goes on to start editing in place.
        if (TrackSelection(client)) return GetLastSelectedOb();
        return startInPlaceEdit(hit, client);
    }
    const std::vector<CPavOb*> under = selectableObjectsAt(panel);
    if (under.empty()) return nullptr;
    // The flags are passed on, so with Shift the topmost object joins the selection instead of
    // replacing it.
    SelectOb(under.back(), flags);
    HideTextCaret();
    // The press that selects can drag as well. The object counts as hit whether or not the drag
    // changed anything.
    if (tracking) TrackSelection(client);
    return under.back();
}

BOOL CPageViewBase::TrackSelection(CPoint client) {
    PageEditHost* host = GetEditHost();
    CMultiObTracker& selection = m_pObjects->GetSelection();
    if (!host || selection.IsEmpty() || !m_hWnd) return FALSE;
    const TrackingModeScope tracking(TRACKING_SELECTION);
    const std::vector<CPavOb*> objects = selection.GetObjects();
    std::vector<model::Rect> before;
    // The rectangles before the drag, in the same order as objects: dropSelection pairs the two
    // lists by index.
    for (CPavOb* object : objects) before.push_back(selection.FindTracker(object)->GetPanelRect().Normalized());
    const model::Rect oldBounds = selection.GetBounds();
    // A move stops at the page's edges while the mouse goes on.
    selection.SetMoveLimit(GetPageRectPanel());
    const bool changed =
        selection.Track(this, client, true, [this](CPoint outside) { autoScrollTowards(outside); });
    // The limit holds for this drag alone.
    selection.SetMoveLimit({});
    const bool copy = selection.GetModeAfterDrag() == 1;
    const model::Rect newBounds = selection.GetBounds();
    BOOL done = FALSE;
    // Messages dispatched during the drag (a sheet's late refresh, a page
    // rebuilt) may have changed the selection: the objects seized at the
    // press are then no longer all there to be dropped, and nothing moves.
    const bool sameSelection = selection.GetObjects() == objects;
    // A move that ends where it began is no change, but a copy dropped on the same spot is still
    // carried out.
    if (changed && sameSelection && (copy || !(newBounds == oldBounds)))
        done = dropSelection(objects, before, copy, newBounds);
    // Repaints where the drag left the trackers. RefreshAll then puts them back on the objects'
    // real rectangles, so after a refused drop they return to the old place, which is repainted in
    // turn.
    if (m_hWnd) InvalidateRect(selection.GetInvalidRect());
    selection.RefreshAll();
    if (m_hWnd) InvalidateRect(selection.GetInvalidRect());
    return done;
}

// Where a drag ended: every object's new place must pass the placement
// checks, the dragged objects themselves not counting as obstacles, or
// nothing moves.
BOOL CPageViewBase::dropSelection(const std::vector<CPavOb*>& objects, const std::vector<model::Rect>& before,
                                  bool copy, const model::Rect& newBounds) {
    PageEditHost* host = GetEditHost();
    CMultiObTracker& selection = m_pObjects->GetSelection();
    CObDataChunkVector all = pageChunks(), selected;
    // Gives selected the order of objects and before; the loop below uses one index for all three.
    for (CPavOb* object : objects) selected.push_back(object->GetChunk());
    model::PavimoDocServices* services = host->GetServices();
    const PlacementPage placement{all, GetPageRectPanel(), IsGraphicPanel(), services ? services->GetProject() : nullptr};
    std::vector<EdgeOffsets> offsets;
    bool valid = true;
    for (std::size_t i = 0; i < objects.size() && valid; ++i) {
        const CObTracker* tracker = selection.FindTracker(objects[i]);
        if (!tracker) return FALSE;
        const model::Rect after = tracker->GetPanelRect().Normalized();
        // The four edges are compared separately, so one set of offsets can express a move or a
        // resize. From 16, 16, 48, 32 to 24, 16, 64, 32 the offsets are 8, 0, 16, 0.
        offsets.push_back({after.left - before[i].left, after.top - before[i].top, after.right - before[i].right,
                           after.bottom - before[i].bottom});
        valid = ::ValidateObjectPlacement(placement, after, *selected[i], true, &selected, false);
    }
    BOOL done = FALSE;
    if (valid) clearTextBackgroundsUnder(objects);
    if (valid && copy) {
        copySelectionTo(newBounds.TopLeft());
        done = TRUE;
    } else if (valid) {
        // Offsets are given per object here, unlike in moveSelection, because resizing several
        // objects at once may shift their edges by different amounts.
        auto* command = new CMoveObListCmd(host, GetPageShown(), selected, std::move(offsets), 0,
                                           selection.DraggedInside());
        done = host->RunCommand(command);
        if (!done) delete command;
    }
    all.clear();
    selected.clear();
    return done;
}

// Towards the edges the mouse is near (within the drag's scrolling band)
// or beyond.
void CPageViewBase::autoScrollTowards(CPoint mouse) {
    constexpr int kNearEdge = 31;
    CRect client;
    GetClientRect(&client);
    // In a window 400 pixels high, a mouse above 31 scrolls up and one at 369 or lower scrolls
    // down; positions outside the window satisfy the same tests. The two axes are tested
    // separately, so near a corner the page scrolls both ways.
    if (mouse.y < client.top + kNearEdge) OnVScrollAt(SB_LINEUP, 0);
    else if (mouse.y >= client.bottom - kNearEdge) OnVScrollAt(SB_LINEDOWN, 0);
    if (mouse.x < client.left + kNearEdge) OnHScrollAt(SB_LINELEFT, 0);
    else if (mouse.x >= client.right - kNearEdge) OnHScrollAt(SB_LINERIGHT, 0);
    // Paints at once. WM_PAINT is otherwise delivered only when no other messages wait, and the
    // page would lag behind the mouse during a drag.
    UpdateWindow();
}

void CPageViewBase::TrackSelectionBand(UINT flags, CPoint client) {
    const bool snap = (PanelWindow().editOptions & EDIT_SNAP_TO_GRID) != 0;
    // An empty step size stands for a band that does not snap.
    CSelectTracker band(m_mapping, GetVisiblePageRect(), snap ? GetGridStep() : model::Size{});
    if (flags & MK_CONTROL) band.m_nStyle = CSelectTracker::kBlockStyle;
    CurrentPageViewFrameLink().SetTrackingMode(TRACKING_BAND);
    const BOOL tracked = m_hWnd ? band.TrackRubberBand(this, client, TRUE) : FALSE;
    const CRect& r = band.m_rect;
    const model::Rect area = model::Rect{r.left, r.top, r.right, r.bottom}.Normalized();
    // A press without a real drag gives an empty band and leaves selection and block alone, but
    // the tracking mode and the tool are still reset below.
    if (tracked && !area.IsEmpty()) {
        model::Rect panel = m_mapping.ClientToPanel(area);
        if (PanelWindow().editOptions & EDIT_SNAP_TO_GRID) {
            const model::Size grid = GetGridStep();
            panel = SnapRectToGrid(panel, grid.cx, grid.cy);
        }
        DeselectOb(nullptr);
        // With Ctrl or the selection tool the band marks a block; otherwise it selects the objects
        // inside. The former selection has been dropped in both cases.
        if ((flags & MK_CONTROL) || m_nTool == ID_TOOL_SELECTION) {
            SetBlock(panel);
            HideTextCaret();
        } else {
            selectEnclosed(panel);
        }
    }
    CurrentPageViewFrameLink().SetTrackingMode(TRACKING_NONE);
    resetToolUnlessSticky();
}

// Every selectable object with both its top-left and bottom-right corner
// inside the band (grown by 1) joins the selection.
void CPageViewBase::selectEnclosed(const model::Rect& band) {
    // With a band from 10 to 50 the test accepts coordinates from 9 up to but not including 51. An
    // object whose right edge is at 50 is therefore enclosed, and one ending at 51 is not.
    const model::Rect grown{band.left - 1, band.top - 1, band.right + 1, band.bottom + 1};
    const auto inside = [&grown](LONG x, LONG y) {
        return x >= grown.left && x < grown.right && y >= grown.top && y < grown.bottom;
    };
    CMultiObTracker& selection = m_pObjects->GetSelection();
    for (CPavOb* object : m_pObjects->GetSelectable()) {
        const model::Rect r = object->GetRect().Normalized();
        // Added directly: SelectOb without Shift would throw out the objects found before this
        // one.
        if (inside(r.left, r.top) && inside(r.right, r.bottom)) selection.Add(object);
    }
    if (selection.IsEmpty()) return;
    if (m_hWnd) InvalidateRect(selection.GetInvalidRect());
    HideTextCaret();
}

// The block is cleared and an edit elsewhere committed before the test for the page, so a press
// beside the page ends them too. On the page, the press goes to the objects when the selection
// cursor is active; if none is hit, it sets the caret and may begin a band or a new object.
void CPageViewBase::OnLButtonDownAt(UINT flags, int x, int y) {
    ClearBlock();
    commitEditUnlessHit(CPoint(x, y));
    m_lastClick = CPoint(x, y);
    if (!GetVisiblePageRect().PtInRect(CPoint(x, y))) return;
    if (m_hWnd) SetFocus();
    // A drag follows only while the left button is down.
    const bool buttonDown = (flags & MK_LBUTTON) != 0;
    if (m_nTool == ID_TOOL_SELECTION_CURSOR && hitSelect(flags, CPoint(x, y), buttonDown)) {
        HideTextCaret();
        return;
    }
    DeselectOb(nullptr);
    // Negative client positions are raised to 0 before the conversion.
    const model::Point panel = m_mapping.ClientToPanel(model::Point{std::max(0, x), std::max(0, y)});
    SetCaret(panel.x, panel.y);
    ShowTextCaret();
    int frameDy = 0;
    // The screen frame follows the caret. With a frame from 0 to 400, a caret at 408 and a step of
    // 8, it moves by 408 - 400 + 8 = 16 to span 16 to 416, which just takes in the caret's step.
    // The view does not scroll.
    if (m_caret.y < m_screenFrame.top) frameDy = m_caret.y - m_screenFrame.top;
    else if (m_caret.y >= m_screenFrame.bottom && !m_screenFrame.IsEmpty())
        frameDy = m_caret.y - m_screenFrame.bottom + GetGridStep().cy;
    ScrollView(frameDy, 0, 0);
    if (!buttonDown) return;
    if (m_nTool == ID_TOOL_SELECTION_CURSOR) TrackSelectionBand(flags, CPoint(x, y));
    else if (m_nTool == ID_TOOL_SELECTION) TrackSelectionBand(flags | MK_CONTROL, CPoint(x, y));
    else DrawNewObject(flags, CPoint(x, y));
}

void CPageViewBase::DrawNewObject(UINT, CPoint client) {
    if (!GetEditHost() || !m_hWnd) return;
    const CObDataChunkVector chunks = pageChunks();
    const PasteTarget target = pasteTarget(chunks);
    // Tested before the object is created, so a refusal leaves nothing to clean up.
    if (RefuseOnFullPage(target)) return;
    std::unique_ptr<CPavOb> object = CreateObjectForTool(m_nTool, PanelWindow().languageCount);
    if (!object) return;
    const bool snap = (PanelWindow().editOptions & EDIT_SNAP_TO_GRID) != 0;
    const model::Size grid = GetGridStep();
    model::Point start = m_mapping.ClientToPanel(model::Point{client.x, client.y});
    if (snap) start = SnapPointToGrid(start, grid.cx, grid.cy);
    // The snapped point is turned back into client pixels so the band starts on the grid, not
    // under the mouse.
    const model::Point from = m_mapping.PanelToClient(start);
    CObTracker band(m_mapping, 1);
    // The new object may draw its own feedback while it is drawn out.
    band.SetObject(object.get());
    CurrentPageViewFrameLink().SetTrackingMode(TRACKING_NEW_OBJECT);
    const bool tracked = band.TrackNew(this, CPoint(from.x, from.y), true, [this](CPoint mouse) {
        // How far the page moved under the window, in client pixels.
        const model::Point before = m_mapping.PanelToClient(model::Point{0, 0});
        // Scrolling moves the page beneath a band held in client pixels. The page origin's shift
        // is handed back so the band's starting corner can stay with the page: if the origin goes
        // from 0 to -8, the result is 8.
        autoScrollTowards(mouse);
        const model::Point after = m_mapping.PanelToClient(model::Point{0, 0});
        return CSize(before.x - after.x, before.y - after.y);
    });
    CurrentPageViewFrameLink().SetTrackingMode(TRACKING_NONE);
    const CRect& r = band.m_rect;
    model::Rect drawn = m_mapping.ClientToPanel(model::Rect{r.left, r.top, r.right, r.bottom});
    // Nothing is inserted when both extents are zero. A rectangle flat in one direction passes,
    // since it may be a horizontal or vertical line.
    if (!tracked || (drawn.left == drawn.right && drawn.top == drawn.bottom)) {
        // The chunk is deleted separately because destroying the view object does not free it as
        // long as it has not been inserted.
        delete object->GetChunk();
        // Set directly, so an abandoned drawing leaves even a sticky tool.
        m_nTool = ID_TOOL_SELECTION_CURSOR;
        return;
    }
    DrawnSizeRules rules;
    rules.graphicPanel = IsGraphicPanel();
    rules.line = dynamic_cast<const CLineData*>(object->GetChunk()) != nullptr;
    rules.step = snap ? grid : model::Size{1, 1};
    rules.cell = GetCellSize();
    rules.minimum = object->GetMinSize();
    // A line keeps its corners as drawn, since they hold its direction; other kinds need left
    // before right and top before bottom.
    if (!rules.line) drawn = drawn.Normalized();
    drawn = SizeDrawnRect(drawn, rules);
    // A short side can snap to nothing; it gets the size a zero drag gets.
    if (snap) drawn = SizeDrawnRect(SnapRectToGrid(drawn, grid.cx, grid.cy), rules);
    // A character line lies along the longer side of what was drawn, as its
    // band showed, and its own rule keeps it one cell thick across.
    if (auto* line = dynamic_cast<CLineData*>(object->GetChunk()); line && line->IsCharacterMode())
        line->vertical = std::abs(drawn.Height()) > std::abs(drawn.Width()) ? 1 : 0;
    // The kind may still refuse the new object (a page limit, a cancelled sheet).
    object->GetChunk()->SetRectExact(drawn);
    // The object takes over the final rectangle from its chunk before InitNew, which may open a
    // sheet for it or refuse it.
    object->UpdateFromData();
    if (!object->InitNew(this)) {
        delete object->GetChunk();
        resetToolUnlessSticky();
        return;
    }
    InsertDrawnObject(target, std::move(object));
    resetToolUnlessSticky();
}

LRESULT CPageViewBase::OnLButtonDownMessage(WPARAM w, LPARAM l) {
    // The coordinates are signed words: while the mouse is captured, positions left of or above
    // the window are negative.
    OnLButtonDownAt(static_cast<UINT>(w), static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
    return 0;
}

// Adjusts selection and caret as a click would, then builds the menu for the object or the page at
// that point. Returns null when the point is neither on an object nor on the visible page, and
// then no menu is shown.
HMENU CPageViewBase::BuildContextMenuAt(CPoint client) {
    m_lastClick = client;
    ClearBlock();
    CommitPendingEdit();
    const model::Point panel = m_mapping.ClientToPanel(model::Point{client.x, client.y});
    // With no flags, an object already selected keeps the whole selection, while one outside it
    // replaces the selection. No drag is started.
    CPavOb* hit = hitSelect(0, client);
    // The menu's object edits no more in place.
    CommitPendingEdit();
    if (!hit) {
        DeselectOb(nullptr);
        if (!GetVisiblePageRect().PtInRect(client)) return nullptr;
        const model::Point at = m_mapping.ClientToPanel(model::Point{std::max(0, client.x), std::max(0, client.y)});
        SetCaret(at.x, at.y);
        ShowTextCaret();
        PageEditHost* host = GetEditHost();
        model::PavimoDocServices* services = host ? host->GetServices() : nullptr;
        return BuildPageMenu(PageMenuDataEntries(host ? host->FindEntry(GetPageShown()) : nullptr,
                                                 services ? services->GetProject() : nullptr));
    }
    // With several selected, the first selected object under the point.
    CPavOb* clicked = hit;
    for (CPavOb* object : m_pObjects->GetSelection().GetObjects())
        if (object->HitTest(panel)) {
            clicked = object;
            break;
        }
    ObjectMenuInput input;
    input.clicked = clicked;
    input.selection = m_pObjects->GetSelection().GetObjects();
    if (PageEditHost* host = GetEditHost()) input.layers = &host->GetLayerList();
    if (auto* group = dynamic_cast<CGroupData*>(clicked->GetChunk()))
        clicked->HitTestGroupMember(group, panel, input.groupMembers);
    // This list is drawn from the page's whole object collection, not just from the selectable
    // ones.
    for (CPavOb* object : m_pObjects->GetObjects())
        if (object->HitTest(panel)) input.covered.push_back(object);
    rememberMenuLists(clicked, input.groupMembers, input.covered);
    return BuildObjectMenu(input);
}

LRESULT CPageViewBase::OnRButtonDownMessage(WPARAM, LPARAM l) {
    const CPoint client(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
    if (HMENU menu = BuildContextMenuAt(client)) {
        POINT screen = client;
        // A popup menu is placed in screen coordinates, while the message gives client ones.
        ClientToScreen(&screen);
        TrackContextMenu(menu, screen, m_hWnd);
    }
    return Default();
}

BOOL CPageViewBase::changeObject(CPavOb* object, const CObDataChunk* edited) {
    PageEditHost* host = GetEditHost();
    if (!host) return FALSE;
    // The edited chunk remains the callers' property: both hold it in a unique_ptr and free it
    // after this returns.
    auto* command = new CChangeObCmd(host, GetPageShown(), object, object->GetChunk(), edited);
    if (host->RunCommand(command)) return TRUE;
    delete command;
    return FALSE;
}

// Opens the property sheet for an object or, in a group, for the member under the point. Returns
// whether a change was carried out.
BOOL CPageViewBase::EditObProperties(CPavOb* object, CPoint client) {
    if (!object || !object->GetChunk()) return FALSE;
    CPavOb* edited = object;
    std::vector<CPavOb*> members;
    const model::Point panel = m_mapping.ClientToPanel(model::Point{client.x, client.y});
    if (auto* group = dynamic_cast<CGroupData*>(object->GetChunk()))
        if (object->HitTestGroupMember(group, panel, members) && !members.empty()) {
            // The last member found is the innermost one drawn on top.
            edited = members.back();
            SelectOb(edited, 0);
        }
    // The sheet works on a clone, so cancelling it leaves the page's data untouched. Any result
    // but 1 counts as no change.
    std::unique_ptr<CObDataChunk> copy(edited->GetChunk()->Clone());
    if (!copy || edited->EditProperties(this, copy.get()) != 1) return FALSE;
    const BOOL changed = changeObject(edited, copy.get());
    if (edited != object) {
        // A member was selected only for the time of the sheet. The group then rereads its data,
        // since the member's change may affect how the group looks.
        DeselectOb(edited);
        object->UpdateFromData();
    }
    return changed;
}

// The same clone-and-command path as for properties, but for the object's contents and without
// looking for group members.
BOOL CPageViewBase::EditOb(CPavOb* object) {
    if (!object || !object->GetChunk()) return FALSE;
    std::unique_ptr<CObDataChunk> copy(object->GetChunk()->Clone());
    if (!copy || object->EditContents(this, copy.get()) != 1) return FALSE;
    return changeObject(object, copy.get());
}

void CPageViewBase::editObjectProperties(CPavOb* object) {
    // Enter has no mouse position, so the caret stands in for it. SelectOb put it at the object's
    // top-left corner, so in a group the member at that corner would be edited.
    const model::Point at = m_mapping.PanelToClient(m_caret);
    EditObProperties(object, CPoint(at.x, at.y));
}

void CPageViewBase::OnLButtonDblClkAt(UINT flags, int x, int y) {
    // A double click on the object editing in place is its own.
    if (CPavOb* editing = GetInPlaceEditor(); editing && HitTestOb(editing, CPoint(x, y))) return;
    CommitPendingEdit();
    if (m_hWnd) SetFocus();
    if (flags & MK_CONTROL) return;
    if (!GetVisiblePageRect().PtInRect(CPoint(x, y))) return;
    // Windows sends the first press of a double click as an ordinary one, so OnLButtonDownAt has
    // normally selected the object already and asking the selection's trackers is enough. With
    // Shift held the properties are skipped.
    if ((flags & MK_SHIFT) == 0)
        if (CPavOb* hit = m_pObjects->GetSelection().ObjectAt(CPoint(x, y))) {
            EditObProperties(hit, CPoint(x, y));
            return;
        }
    DeselectOb(nullptr);
    const model::Point panel = m_mapping.ClientToPanel(model::Point{std::max(0, x), std::max(0, y)});
    SetCaret(panel.x, panel.y);
}

LRESULT CPageViewBase::OnLButtonDblClkMessage(WPARAM w, LPARAM l) {
    OnLButtonDblClkAt(static_cast<UINT>(w), static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
    return 0;
}

// --- keyboard ------------------------------------------------------------

BOOL CPageViewBase::moveSelection(const EdgeOffsets& offsets) {
    // Moves or resizes the selection by equal offsets for its objects. Either the whole selection
    // passes the checks and goes into one command, or nothing changes.
    PageEditHost* host = GetEditHost();
    CMultiObTracker& selection = m_pObjects->GetSelection();
    if (!host || selection.IsEmpty()) return FALSE;
    const model::Rect page = GetPageRectPanel();
    const model::Rect bounds = selection.GetBounds();
    const model::Rect moved{bounds.left + offsets.left, bounds.top + offsets.top, bounds.right + offsets.right,
                            bounds.bottom + offsets.bottom};
    // The bounds are tested first as the cheap check. The test for emptiness stops a resize from
    // shrinking them to nothing: bounds from 16 to 24 with the right edge moved by -8 are refused.
    if (moved.left < page.left || moved.top < page.top || moved.right > page.right || moved.bottom > page.bottom ||
        moved.IsEmpty())
        return FALSE;
    CObDataChunkVector all, selected = selection.GetChunks();
    for (CPavOb* object : m_pObjects->GetObjects()) all.push_back(object->GetChunk());
    model::PavimoDocServices* services = host->GetServices();
    const PlacementPage placement{all, page, IsGraphicPanel(), services ? services->GetProject() : nullptr};
    for (CObDataChunk* chunk : selected) {
        const model::Rect r = chunk->GetRect();
        const model::Rect target{r.left + offsets.left, r.top + offsets.top, r.right + offsets.right,
                                 r.bottom + offsets.bottom};
        if (!::ValidateObjectPlacement(placement, target, *chunk, true, &selected, true)) {
            all.clear();
            selected.clear();
            return FALSE;
        }
    }
    auto* command = new CMoveObListCmd(host, GetPageShown(), selected, offsets);
    all.clear();
    selected.clear();
    if (host->RunCommand(command)) return TRUE;
    delete command;
    return FALSE;
}

// Moves the caret one grid step and keeps it on the page; SetCaret then snaps and limits the
// result again.
void CPageViewBase::moveCaretByKey(UINT key) {
    const model::Size step = GetGridStep();
    const model::Rect page = GetPageRectPanel();
    model::Point caret = m_caret;
    switch (key) {
        case VK_LEFT: caret.x = std::max<LONG>(0, caret.x - step.cx); break;
        case VK_RIGHT: caret.x = std::min<LONG>(page.right - step.cx, caret.x + step.cx); break;
        case VK_UP: caret.y = std::max<LONG>(page.top, caret.y - step.cy); break;
        case VK_DOWN: caret.y = std::min<LONG>(page.bottom - step.cy, caret.y + step.cy); break;
        default: return;
    }
    SetCaret(caret.x, caret.y);
    int frameDy = 0;
    // The frame moves just far enough to hold the caret's whole step. With a frame from 0 to 400,
    // a caret at 400 and a step of 16, it goes down by 16.
    if (m_caret.y < m_screenFrame.top) frameDy = m_caret.y - m_screenFrame.top;
    else if (!m_screenFrame.IsEmpty() && m_caret.y + step.cy > m_screenFrame.bottom)
        frameDy = m_caret.y + step.cy - m_screenFrame.bottom;
    ScrollView(frameDy, 0, 0);
}

void CPageViewBase::deleteSelection() {
    PageEditHost* host = GetEditHost();
    CMultiObTracker& selection = m_pObjects->GetSelection();
    if (!host || selection.IsEmpty()) return;
    // Before the chunks are gathered, because committing an edit may itself change the object
    // about to be deleted.
    CommitPendingEdit();
    CObDataChunkVector chunks = selection.GetChunks();
    auto* command = new CDeleteObListCmd(host, GetPageShown(), chunks);
    chunks.clear();
    if (!host->RunCommand(command)) delete command;
}

// The pointers are borrowed from the page's objects; whoever calls this must not free them.
CObDataChunkVector CPageViewBase::pageChunks() const {
    CObDataChunkVector chunks;
    for (CPavOb* object : m_pObjects->GetObjects()) chunks.push_back(object->GetChunk());
    return chunks;
}

// Gathers what insertion and pasting need to know about the page. The callers keep chunks in a
// local variable for as long as they use the result; do the same, since the placement data is
// built on it. The host may be null, so they test it before inserting.
PasteTarget CPageViewBase::pasteTarget(const CObDataChunkVector& chunks) {
    PageEditHost* host = GetEditHost();
    model::PavimoDocServices* services = host ? host->GetServices() : nullptr;
    const sPANELWINDOW& panel = PanelWindow();
    return PasteTarget{host,
                       GetPageShown(),
                       PlacementPage{chunks, GetPageRectPanel(), IsGraphicPanel(), services ? services->GetProject() : nullptr},
                       GetCellSize(),
                       GetGridStep(),
                       (panel.editOptions & EDIT_SNAP_TO_GRID) != 0,
                       (panel.editOptions & EDIT_SPECIAL_PAGE) != 0,
                       m_block};
}

void CPageViewBase::insertFieldAtCaret() {
    if (!GetEditHost()) return;
    const CObDataChunkVector chunks = pageChunks();
    const model::Rect rect = EnterFieldRect(m_caret, m_block, GetCellSize(), std::nullopt);
    InsertObjectAtRect(pasteTarget(chunks), rect, ID_TOOL_NUMERIC_FIELD, PanelWindow().languageCount);
    // Cleared last, as both the field's rectangle and the paste target are worked out from the
    // block.
    ClearBlock();
}

// Returns TRUE for keys it has taken, even when they had no effect, and FALSE for those the
// default handling should get.
BOOL CPageViewBase::OnKeyDownAt(UINT key, UINT flags) {
    const bool shift = KeyDown(VK_SHIFT), ctrl = KeyDown(VK_CONTROL);
    const bool selected = !m_pObjects->GetSelection().IsEmpty();
    const sPANELWINDOW& panel = PanelWindow();
    // Only a graphic panel with snapping switched off moves by single units; otherwise the arrows
    // go by grid steps.
    const bool stepByGrid = !IsGraphicPanel() || (panel.editOptions & EDIT_SNAP_TO_GRID);
    const model::Size step = stepByGrid ? GetGridStep() : model::Size{1, 1};
    switch (key) {
        case VK_BACK:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            // Backspace acts as the left arrow throughout, for objects as well as for the caret.
            const UINT arrow = key == VK_BACK ? VK_LEFT : key;
            if (!ctrl) ClearBlock();
            if (selected) {
                const int dx = arrow == VK_LEFT ? -step.cx : arrow == VK_RIGHT ? step.cx : 0;
                const int dy = arrow == VK_UP ? -step.cy : arrow == VK_DOWN ? step.cy : 0;
                // With Shift only the right and bottom edges move, which resizes. For the right
                // arrow and a step of 8 the offsets are 0, 0, 8, 0 with Shift and 8, 0, 8, 0
                // without.
                const EdgeOffsets offsets = shift ? EdgeOffsets{0, 0, dx, dy} : EdgeOffsets{dx, dy, dx, dy};
                moveSelection(offsets);
            } else if (ctrl) {
                const bool snap = (panel.editOptions & EDIT_SNAP_TO_GRID) != 0;
                // The selector lives on between key presses, so the block grows from where the
                // caret was at the first Ctrl+arrow until ClearBlock drops it.
                if (!m_blockSelector) {
                    m_blockSelector = std::make_unique<CKeyBlockSelector>();
                    m_blockSelector->Init(m_caret, snap, GetGridStep());
                }
                if (const auto block = m_blockSelector->Step(arrow, step.cx, step.cy, GetPageRectPanel(), snap,
                                                             GetGridStep()))
                    SetBlock(*block);
            } else {
                moveCaretByKey(arrow);
            }
            return TRUE;
        }
        case VK_HOME:
            SetCaret(0, m_caret.y);
            ScrollView(0, -m_mapping.scroll.x, 0);
            return TRUE;
        case VK_END:
            // The page's right edge is deliberately too far; SetCaret brings it back by one grid
            // step, from 320 to 312 with a step of 8.
            SetCaret(GetPageRectPanel().right, m_caret.y);
            return TRUE;
        case VK_TAB:
            if (shift) SelectPreviousOb();
            else SelectNextOb();
            return TRUE;
        case VK_RETURN:
            // On a special page Enter is swallowed, so it neither inserts a field nor opens
            // properties.
            if (panel.editOptions & EDIT_SPECIAL_PAGE) return TRUE;
            if (!selected) insertFieldAtCaret();
            else if (HasSingleSelection()) editObjectProperties(GetFirstSelectedOb());
            return TRUE;
        case VK_ESCAPE:
            ClearBlock();
            DeselectOb(nullptr);
            ShowTextCaret();
            return TRUE;
        case VK_DELETE:
            deleteSelection();
            return TRUE;
        default: return FALSE;
    }
}

LRESULT CPageViewBase::OnKeyDownMessage(WPARAM w, LPARAM l) {
    if (OnKeyDownAt(static_cast<UINT>(w), static_cast<UINT>(HIWORD(l)))) return 0;
    return Default();
}

// A character typed at the shown caret with nothing selected becomes a text
// of one cell at the current text size.
void CPageViewBase::OnCharAt(UINT character) {
    // These keys have already been dealt with as WM_KEYDOWN, but their WM_CHAR still follows;
    // without the test Backspace would move the caret and then insert a text. A space starts no
    // text either.
    if (character == VK_BACK || character == VK_TAB || character == VK_RETURN || character == VK_ESCAPE ||
        character == ' ')
        return;
    PageEditHost* host = GetEditHost();
    if (!host || !m_pObjects->GetSelection().IsEmpty() || !m_bCaretShown) return;
    const sPANELWINDOW& panel = PanelWindow();
    // The size occupies the option bits from bit 1 up, and codes start at 1. Masked bits worth 4
    // give 4 >> 1 = 2 and so code 3.
    const int sizeCode = ((panel.editOptions & EDIT_TEXT_SIZE_MASK) >> 1) + 1;
    // The size code's cell counts are in cells of the panel's character grid.
    const model::Size cells = CObDataChunk::GetCharCellSize(sizeCode);
    const CObDataChunkVector chunks = pageChunks();
    const PasteTarget target = pasteTarget(chunks);
    // From cells to panel units: 2 by 2 cells of 8 by 16 make a rectangle of 16 by 32.
    const model::Size size{cells.cx * target.cell.cx, cells.cy * target.cell.cy};
    ClearBlock();
    InsertTypedText(target, model::Rect::FromPointSize(m_caret, size),
                    std::string(1, static_cast<char>(character)), panel.languageCount, panel.editLanguage);
}

LRESULT CPageViewBase::OnCharMessage(WPARAM w, LPARAM) {
    OnCharAt(static_cast<UINT>(w));
    return 0;
}

LRESULT CPageViewBase::OnSizeMessage(WPARAM w, LPARAM l) {
    Default();
    // A minimized window reports a size of zero, from which the visible area and the scroll
    // position would be worked out wrongly.
    if (w != SIZE_MINIMIZED) RecalcPanelWindow(LOWORD(l), HIWORD(l));
    return 0;
}

LRESULT CPageViewBase::OnSetFocusMessage(WPARAM, LPARAM) {
    // Setting the caret to its own place snaps and limits it again, in case grid or page changed
    // while the focus was elsewhere.
    SetCaret(m_caret.x, m_caret.y);
    if (m_pObjects->GetSelection().IsEmpty()) ShowTextCaret();
    return 0;
}

// Characters picked in the special-characters window go to the caret, so
// the caret stays while that window has the focus.
LRESULT CPageViewBase::OnKillFocusMessage(WPARAM w, LPARAM) {
    // The window receiving the focus; it may be null, and then the caret is simply hidden.
    if (auto next = reinterpret_cast<HWND>(w)) {
        CString caption;
        // The focus usually goes to a control inside a window, so the captions are compared all
        // the way up through the parents.
        for (CWnd* window = CWnd::FromHandle(next); window && window->GetSafeHwnd(); window = window->GetParent()) {
            window->GetWindowText(caption);
            if (caption == kSpecialCharactersCaption) return 0;
        }
    }
    HideTextCaret();
    return 0;
}

// After a drawing or a selection the tool goes back to the selection cursor
// unless a double click on its tool bar button made it sticky.
void CPageViewBase::resetToolUnlessSticky() {
    if (!CurrentPageViewFrameLink().IsToolSticky()) m_nTool = ID_TOOL_SELECTION_CURSOR;
}
