// The canvas's painting tools: mouse strokes, the airbrush and the keys.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "paint/CPntCtrl.h"
#include "paint/CPntRectTracker.h"
#include "win32ui/messages.h"

namespace {

// Reads the button from the message's own flags, so the answer fits the moment the mouse moved and
// not the moment of handling.
bool buttonHeld(UINT flags) { return (flags & MK_LBUTTON) != 0; }
// The high bit of GetKeyState means the key is down; the low bit is the toggle state and must be
// masked off.
bool keyHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

// Goes from device to logical to image coordinates, in that order, since scrolling has to be
// undone before the magnification. The GET_ macros keep the sign, which matters when a captured
// drag leaves the window to the left or the top.
CPoint CPntCtrl::ImagePointFromMouse(LPARAM lParam) const {
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    DPtoLP(point);
    LPtoIP(point);
    return CPoint(point.x, point.y);
}

// The way back from ImagePointFromMouse: the image's rectangle in client coordinates, with
// magnification and scrolling applied.
CRect CPntCtrl::ImageDeviceRect() const {
    RECT rect{0, 0, m_Image.GetWidth(), m_Image.GetHeight()};
    IPtoLP(rect);
    LPtoDP(rect);
    return CRect(rect);
}

// Widened by the handle size on each side, so that a press on a handle just outside the image
// still counts.
BOOL CPntCtrl::InWidenedImage(CPoint devicePoint) const {
    CRect widened = ImageDeviceRect();
    widened.InflateRect(CPntRectTracker::m_nMyHandleSize, CPntRectTracker::m_nMyHandleSize);
    return widened.PtInRect(devicePoint);
}

// A stroke that has not moved yet is a dot of the pen's width.
BOOL CPntCtrl::drawStroke(POINT from, POINT to, int width, COLORREF colour) {
    if (from.x == to.x && from.y == to.y) return m_Image.DrawPoint(from, width, colour);
    return m_Image.DrawLine(from, to, width, colour);
}

// Applies the current tool to the image for all mouse handlers. Modes that do not paint from two
// points, the airbrush among them, give FALSE and leave the image alone.
BOOL CPntCtrl::DoDrawShape(POINT from, POINT to) {
    if (!m_Image.IsValid()) return FALSE;
    switch (m_nToolMode) {
    // The fill needs just the starting point; `to` is ignored.
    case modeFloodFill: return m_Image.FloodFill(from, m_crFill);
    case modeFreehandDraw:
    case modeLine: return drawStroke(from, to, m_nPenWidth, m_crDraw);
    case modeFreehandErase:
        // Erasing paints with the transparent colour when one is set, so erased pixels become
        // transparent, and with the erase colour otherwise.
        return drawStroke(from, to, m_nEraserWidth, m_crTransparent != 0xFFFFFFFF ? m_crTransparent : m_crErase);
    case modeRectangle: return m_Image.DrawRectangle(from, to, m_nPenWidth, m_crDraw, FALSE, FALSE);
    case modeRoundRectangle: return m_Image.DrawRectangle(from, to, m_nPenWidth, m_crDraw, FALSE, TRUE);
    case modeEllipse: return m_Image.DrawEllipse(from, to, m_nPenWidth, m_crDraw, FALSE);
    case modeFilledRectangle: return m_Image.DrawRectangle(from, to, m_nPenWidth, m_crDraw, TRUE, FALSE);
    case modeFilledRoundRectangle: return m_Image.DrawRectangle(from, to, m_nPenWidth, m_crDraw, TRUE, TRUE);
    case modeFilledEllipse: return m_Image.DrawEllipse(from, to, m_nPenWidth, m_crDraw, TRUE);
    default: return FALSE;
    }
}

void CPntCtrl::SprayAirBrush(POINT point) {
    if (!m_Image.IsValid()) return;
    // A pen width below 1 would give a radius of 0 and a division by zero:
    // the spray keeps at least a radius of one pixel.
    const int radius = std::max(1, m_nAirbrushRadiusFactor * m_nPenWidth);
    for (int dot = 0; dot < m_nAirbrushDots; ++dot) {
        // A whole number of degrees turned into radians, so 90 becomes about 1.5708.
        const double angle = (std::rand() % 360) * 0.017453292519494328;
        // Distances run from 0 to radius - 1: a factor of 2 and a pen of 3 give 0 to 5. They are
        // spread evenly along the radius and not over the area, so the dots lie denser near the
        // centre.
        const int distance = std::rand() % radius;
        const POINT at{point.x + static_cast<LONG>(distance * std::cos(angle)),
                       point.y + static_cast<LONG>(distance * std::sin(angle))};
        m_Image.DrawPoint(at, 1, m_crDraw);
    }
}

void CPntCtrl::OnLButtonDown(UINT flags, CPoint point) {
    Default();
    // A new press ends the effect of an earlier Escape.
    m_bCancelled = FALSE;
    // A canvas that is for display only still lets the user select an area.
    if (m_bDisplayOnly && m_nToolMode != modeSelectArea) return;
    // At magnification 0 a mouse position has no matching image point.
    if (GetMagnification() == 0) return;
    const int mode = m_nToolMode;
    // Magnifying and picking colours are done when the button is released, so the press does
    // nothing for them.
    if (mode == modeNone || mode == modeMagnify || mode == modeSelectColor || mode == modeSelectTransparentColor) return;
    m_ptStrokeStart = m_ptStrokeLast = ImagePointFromMouse(MAKELPARAM(point.x, point.y));
    if (mode == modeSelectArea || mode == modeDragSelection || mode == modeAddText) {
        if (m_bShowSelectionRect && InWidenedImage(point)) {
            CPntRectTracker tracker(this, point);
            BOOL done = FALSE;
            if (mode == modeSelectArea) done = DragSelectImage(tracker);
            else if (mode == modeAddText) done = DragEditText(tracker);
            // Dragging a selection runs no tracker here and therefore ends in the reset, as does a
            // tracker that was not completed.
            if (done && mode != modeDragSelection) m_rectSelection = tracker.m_rect;
            else ResetSelectionRect();
        }
    } else {
        m_bStrokeInProgress = TRUE;
        if (mode == modeFloodFill || mode == modeFreehandDraw || mode == modeFreehandErase) {
            // Called before the first pixel changes, once for the whole stroke; OnMouseMove then
            // paints on without calling it again.
            PreImageChange();
            DoDrawShape(m_ptStrokeStart, m_ptStrokeStart);
            m_bImageChanged = TRUE;
        } else if (mode == modeAirBrush) {
            PreImageChange();
            // The timer keeps the paint flowing while the mouse stands still. SetTimer returns 0
            // on failure, and then the old identifier is kept for KillTimer.
            const UINT_PTR timer = ::SetTimer(m_hWnd, m_nAirbrushTimer, m_nAirbrushInterval, nullptr);
            if (timer) m_nAirbrushTimer = timer;
        } else if (IsRubberBandMode(mode)) {
            // Rubber band shapes are drawn onto the image itself, so a copy is saved first and
            // OnMouseMove goes back to it before each new shape. PreImageChange waits until the
            // button is released.
            if (!SaveState()) return;
            DoDrawShape(m_ptStrokeStart, m_ptStrokeStart);
        }
    }
    RedrawNow();
}

void CPntCtrl::OnMouseMove(UINT flags, CPoint point) {
    Default();
    // While text is being edited the focus belongs to the text bar or one of its children, else to
    // the canvas, so that keys reach the right window.
    if (m_nToolMode == modeAddText && m_TextBar.IsVisible()) {
        const HWND focus = ::GetFocus();
        if (focus != m_TextBar.m_hWnd && !::IsChild(m_TextBar.m_hWnd, focus)) m_TextBar.SetFocusOnEdit();
    } else if (::GetFocus() != m_hWnd) {
        SetFocus();
    }
    // After Escape the button may still be down; m_bCancelled keeps these moves from painting
    // until it is released.
    if (!buttonHeld(flags) || m_bCancelled || m_bDisplayOnly || GetMagnification() == 0) return;
    const int mode = m_nToolMode;
    if (mode == modeNone || mode == modeSelectArea || mode == modeMagnify || mode == modeFloodFill ||
        mode == modeSelectColor || mode == modeSelectTransparentColor || mode == modeAddText) {
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        return;
    }
    // With the capture the stroke goes on receiving moves outside the window.
    if (::GetCapture() != m_hWnd) ::SetCapture(m_hWnd);
    const CPoint at = ImagePointFromMouse(MAKELPARAM(point.x, point.y));
    if (IsRubberBandMode(mode)) {
        // Removes the shape drawn for the previous position, else each move would leave one
        // behind. FALSE is passed while the drag goes on and TRUE at its end.
        if (!RestoreState(FALSE)) return;
        DoDrawShape(m_ptStrokeStart, at);
    } else if (mode == modeFreehandDraw || mode == modeFreehandErase) {
        // Each move adds a piece from the last point to this one, so a fast hand leaves no gaps;
        // m_ptStrokeLast is moved on below.
        DoDrawShape(m_ptStrokeLast, at);
        m_bImageChanged = TRUE;
    } else if (mode == modeAirBrush) {
        SprayAirBrush(at);
        m_bImageChanged = TRUE;
    }
    m_ptStrokeLast = at;
    RedrawNow();
}

// Passing -1 asks for the step from the current magnification. A negative answer means there is
// none further that way, as when going up from 600, and the view stays as it is.
void CPntCtrl::ApplyMagnifyClick(BOOL up) {
    const int level = GetNextMagLevel(-1, up);
    if (level < 0) return;
    SetMagnification(static_cast<UINT>(level));
    if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CPntCtrl::OnLButtonUp(UINT flags, CPoint point) {
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_bStrokeInProgress = FALSE;
    const int mode = m_nToolMode;
    if (mode == modeMagnify) {
        // A plain click enlarges, and one with Alt held reduces.
        ApplyMagnifyClick(!keyHeld(VK_MENU));
    } else if (mode == modeAirBrush) {
        ::KillTimer(m_hWnd, m_nAirbrushTimer);
    } else if (!m_bDisplayOnly && GetMagnification() != 0 && !m_bCancelled &&
               (mode == modeSelectColor || mode == modeSelectTransparentColor || IsRubberBandMode(mode))) {
        const CPoint at = ImagePointFromMouse(MAKELPARAM(point.x, point.y));
        if (mode == modeSelectColor) {
            const COLORREF colour = m_Image.GetPixel(at);
            // A picked colour serves for both drawing and filling, after which the tool used
            // before comes back.
            SetDrawColor(colour);
            m_crFill = colour;
            OnColourSampleChanged();
            SetToolMode(m_nPrevToolMode);
        } else if (mode == modeSelectTransparentColor) {
            SetTransparentColor(m_Image.GetPixel(at));
            OnColourSampleChanged();
            SetToolMode(m_nPrevToolMode);
        } else if (RestoreState(TRUE)) {
            // The saved copy has just been put back, so PreImageChange meets the image without the
            // provisional shape, and the final shape counts as a single change.
            PreImageChange();
            DoDrawShape(m_ptStrokeStart, at);
            m_bImageChanged = TRUE;
            RedrawNow();
        }
    }
    // The stroke is over, so an Escape during it must not block the next one.
    m_bCancelled = FALSE;
}

// With the magnifier the right button always reduces, with or without Alt.
void CPntCtrl::OnRButtonUp(UINT, CPoint) {
    if (m_nToolMode == modeMagnify) ApplyMagnifyClick(FALSE);
}

// One tick of the airbrush, started in OnLButtonDown and stopped by releasing the button or by
// Escape. A timer message carries no mouse position, so the cursor is asked for and turned from
// screen into client coordinates.
void CPntCtrl::OnTimer(UINT_PTR) {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    SprayAirBrush(ImagePointFromMouse(MAKELPARAM(cursor.x, cursor.y)));
    // FALSE leaves out erasing the background, which would flicker at each tick.
    InvalidateRect(nullptr, FALSE);
    UpdateWindow();
    m_bImageChanged = TRUE;
}

void CPntCtrl::OnKeyDown(UINT key, UINT repeat) {
    const bool textTool = m_nToolMode == modeAddText;
    // With the text tool Delete must reach the text and not clear the image.
    if (key == VK_DELETE && !textTool) {
        ClearRect(nullptr, TRUE);
        ResetSelectionRect();
        return;
    }
    // Undo and redo are held back during a stroke, which is still changing the image. Virtual key
    // codes of letters are the capitals, so 'Z' matches with or without Shift.
    if (keyHeld(VK_CONTROL) && !m_bStrokeInProgress) {
        if (key == 'Z') Undo();
        else if (key == 'Y') Redo();
        if (textTool) m_TextBar.Clear();
        return;
    }
    if (textTool && m_TextBar.IsVisible() && m_bFloating) {
        // Keys that arrive at the canvas while text is open are passed on, and the focus is moved
        // so that the next ones go there directly.
        m_TextBar.SetFocusOnEdit();
        m_TextBar.SendMessage(WM_KEYDOWN, key, repeat);
    }
}

void CPntCtrl::OnChar(UINT character, UINT repeat) {
    if (character == VK_ESCAPE) {
        // A second Escape during the same press is ignored; it would otherwise undo an earlier
        // change as well.
        if (m_bCancelled) return;
        // Remembered so that the airbrush branch undoes only a spray that was in progress.
        const BOOL wasStroke = m_bStrokeInProgress;
        if (m_bStrokeInProgress) m_bCancelled = TRUE;
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        const int mode = m_nToolMode;
        if (mode == modeSelectColor || mode == modeSelectTransparentColor || IsRubberBandMode(mode)) {
            // Puts back the copy saved at the press. Undo would be wrong for these shapes, since
            // PreImageChange has not been called for them yet.
            RestoreState(TRUE);
            if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        } else if (mode == modeAirBrush) {
            ::KillTimer(m_hWnd, m_nAirbrushTimer);
            if (wasStroke) Undo();
        } else {
            // The remaining tools paint directly into the image, so taking a stroke back means an
            // undo.
            Undo();
        }
        return;
    }
    if (m_nToolMode == modeAddText && m_bFloating && m_TextBar.IsVisible()) {
        m_TextBar.SetFocusOnEdit();
        m_TextBar.SendMessage(WM_CHAR, character, repeat);
    }
}
