/*
 * Runs the paint canvas as a window: it registers the window class, turns window messages into
 * calls to the painting, scrolling, mouse and key handlers, and answers the framework's edit
 * commands. The tool mode is the main shared state; it decides the cursor, the status text and
 * whether the selection rectangle is forced on. Mode, colour sample, magnification and image
 * changes are reported to the owner or parent window as WM_NOTIFY messages. Those are sent
 * synchronously, so the receiver may call back into the canvas before the sending method has
 * finished. The window class must be registered before a window or dialog template can use it.
 */
#include "paint/CPntCtrl.h"

#include "afxui/CFrameWnd.h"
#include "afxui/CResourceException.h"
#include "afxui/ResourceChain.h"
#include "paint/CPntRectTracker.h"
#include "paint/resource.h"
#include "win32ui/messages.h"

IMPLEMENT_DYNCREATE(CPntCtrl, CWnd)

namespace {

// A dialog template that holds a canvas must give its control this class name.
constexpr const char* kClassName = "MFCPaintCtrl";
#ifndef WM_SETTINGCHANGE
constexpr UINT WM_SETTINGCHANGE = 0x001A;
#endif
#ifndef HTCLIENT
constexpr UINT HTCLIENT = 1;
#endif
// The frame message that sets the status bar's message text.
constexpr UINT kSetMessageString = 0x0362;

// The cursors in the order LoadCursors keeps them.
constexpr UINT kCursorIds[7] = {IDC_PNT_ERASER, IDC_PNT_FILL, IDC_PNT_MAGNIFY, IDC_PNT_AIRBRUSH,
                                IDC_PNT_PEN,    IDC_PNT_CROSS, IDC_PNT_PICKER};

// Returns -1 for an ID that is not in the list; ToolCursor relies on that for tools without a
// cursor.
int cursorSlot(UINT id) {
    for (int i = 0; i < 7; ++i)
        if (kCursorIds[i] == id) return i;
    return -1;
}

}  // namespace

const CPntCtrl::ColourEntries CPntCtrl::ms_StdColours[16] = {
    {RGB(0, 0, 0), "Black"},           {RGB(255, 255, 255), "White"},      {RGB(0, 0, 255), "Blue"},
    {RGB(0, 255, 0), "Bright green"},  {RGB(0, 255, 255), "Cyan"},         {RGB(255, 0, 0), "Red"},
    {RGB(255, 0, 255), "Magenta"},     {RGB(255, 255, 0), "Yellow"},       {RGB(0, 0, 128), "Dark Blue"},
    {RGB(0, 128, 0), "Dark Green"},    {RGB(0, 128, 128), "Dark Cyan"},    {RGB(128, 0, 0), "Dark red"},
    {RGB(128, 0, 128), "Dark Magenta"}, {RGB(128, 128, 0), "Dark yellow"}, {RGB(128, 128, 128), "Grey - 50%"},
    {RGB(192, 192, 192), "Light grey"},
};

// The same string gives the same number throughout the session, so another module can obtain a
// code by registering its string. Changing a string breaks such listeners.
UINT CPntCtrl::m_nImageChangedMessage = RegisterWindowMessage("_PAINT_CONTROL_IMAGE_CHANGED_");
UINT CPntCtrl::m_nMagnificationChangedMessage = RegisterWindowMessage("_PAINT_CONTROL_MAG_CHANGED_");
UINT CPntCtrl::m_nColourSamplerMessage = RegisterWindowMessage("_PAINT_CONTROL_COLOUR_SAMPLER");
UINT CPntCtrl::m_nModeChangeMessage = RegisterWindowMessage("_PAINT_CONTROL_MODE_CHANGED");

// The image offset and margin start at one tracker handle's size, which leaves room for handles
// around the image's edge. m_UndoPos is initialised from m_UndoList, so the list must be declared
// before it in the class.
CPntCtrl::CPntCtrl()
    : m_crErase(PALETTERGB(255, 255, 255)),
      m_ptImageOffset{CPntRectTracker::m_nMyHandleSize, CPntRectTracker::m_nMyHandleSize},
      m_ptMargin{CPntRectTracker::m_nMyHandleSize, CPntRectTracker::m_nMyHandleSize},
      m_strClipboardPrompt("Clipboard image is larger than the\nSelection area. Crop to selection area?"),
      m_UndoPos(m_UndoList.end()) {
    RegisterWindowClass();
    LoadCursors();
    ResetSelectionRect();
    // The text font is built from a copy of the system font's description, not from the stock
    // object itself. The control therefore owns m_TextFont and can delete it.
    LOGFONT system{};
    ::GetObject(GetStockObject(SYSTEM_FONT), sizeof(system), &system);
    m_TextFont.Attach(reinterpret_cast<HGDIOBJ>(CreateFontIndirect(&system)));
}

CPntCtrl::~CPntCtrl() {
    // The saved state and the undo snapshots are held by plain pointers, so they must be released
    // by hand here and in ClearUndoList.
    delete m_pSavedState;
    m_pSavedState = nullptr;
    m_FloatingImage.DeleteObject();
    ClearUndoList();
    m_Mask.DeleteObject();
    m_TextFont.DeleteObject();
    if (m_TextBar.m_hWnd) m_TextBar.DestroyWindow();
    DestroyCursors();
    m_Image.DeleteObject();
    if (m_hWnd) DestroyWindow();
}

void CPntCtrl::RegisterWindowClass() { RegisterWindowClass(AfxGetResourceHandle()); }

// Window classes belong to a module, so the canvas may be registered once for each module that
// uses it. A class that already exists ends the call early, which makes repeated calls harmless.
// Failure throws, and so the constructor can throw too.
void CPntCtrl::RegisterWindowClass(HINSTANCE instance) {
    WNDCLASS windowClass{};
    if (GetClassInfo(instance, kClassName, &windowClass)) return;
    windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    // The class itself has only default behaviour. Messages reach WindowProc once the framework
    // subclasses the window, on creation or when DDX_Control attaches a template control.
    windowClass.lpfnWndProc = &::DefWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    // Windows takes a system colour index plus one in place of a brush handle.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = kClassName;
    if (!RegisterClass(&windowClass)) AfxThrowResourceException();
}

BOOL CPntCtrl::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style) {
    if (!CreateEx(0, kClassName, nullptr, style, rect, parent, id)) return FALSE;
    ResetScrollBars();
    return TRUE;
}

// Makes the present image the new starting point: unchanged, without undo steps and selected as a
// whole. This part works without a window; the scroll bars and repainting need one.
void CPntCtrl::Reset() {
    SetImageChanged(FALSE);
    ClearUndoList();
    ResetSelectionRect();
    if (!m_hWnd) return;
    ResetScrollBars();
    Invalidate();
}

void CPntCtrl::LoadCursors() {
    DestroyCursors();
    for (int i = 0; i < 7; ++i) {
        const LPCSTR name = MAKEINTRESOURCE(kCursorIds[i]);
        // The handle is looked up for each cursor so that it comes from the module that holds that
        // resource. Cursors are found by their group resource, hence RT_GROUP_CURSOR.
        m_hCursors[i] = ::LoadCursor(AfxFindResourceHandle(name, RT_GROUP_CURSOR), name);
    }
}

// LoadCursor returns shared cursors that must not be destroyed, so there is nothing to release.
// Loading them in a way that gives ownership would need a body here.
void CPntCtrl::DestroyCursors() {}

// Turns a mode into its string by arithmetic, so the mode numbers and string IDs must keep the
// same order. Mode n reads offset n - 1 in the first range and n - 2 from the line tool on,
// because the transparent colour tool has a separate string. Other modes give an empty text.
CString CPntCtrl::GetStatusMessage(int mode) {
    UINT id = 0;
    if (mode >= modeSelectArea && mode <= modeSelectColor) id = IDS_PNT_TOOL_FIRST + mode - 1;
    else if (mode == modeSelectTransparentColor) id = IDS_PNT_TOOL_SELECT_TRANSPARENT;
    else if (mode >= modeLine && mode <= modeFilledEllipse) id = IDS_PNT_TOOL_FIRST + mode - 2;
    char text[256] = "";
    if (id) AfxLoadString(id, text, sizeof(text));
    return CString(text);
}

void CPntCtrl::OnSetStatusMessage(LPCSTR text) {
    // Without a frame window as the main window, as in a dialog-based program, the text goes
    // nowhere. The message is sent and not posted, so callers may pass a local buffer.
    CWnd* main = AfxGetMainWnd();
    if (main && main->m_hWnd && main->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        main->SendMessage(kSetMessageString, 0, reinterpret_cast<LPARAM>(text));
}

void CPntCtrl::ClearStatusMessage() {
    char text[256] = "";
    AfxLoadString(AFX_IDS_IDLEMESSAGE, text, sizeof(text));
    OnSetStatusMessage(text);
}

void CPntCtrl::SendNotification(UINT code) {
    if (!m_hWnd) return;
    // A child window has no owner, so the parent is used for an ordinary control. Notifications
    // raised before the window exists are dropped.
    HWND target = ::GetWindow(m_hWnd, GW_OWNER);
    if (!target) target = ::GetParent(m_hWnd);
    if (!target || !::IsWindow(target)) return;
    NMHDR header{};
    header.hwndFrom = m_hWnd;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    header.code = code;
    ::SendMessage(target, WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&header));
}

void CPntCtrl::OnImageChanged() { SendNotification(m_nImageChangedMessage); }
void CPntCtrl::OnMagnificationChanged() { SendNotification(m_nMagnificationChangedMessage); }
void CPntCtrl::OnColourSampleChanged() { SendNotification(m_nColourSamplerMessage); }

// Switches tools and ends whatever the old one had in progress. Text or a moved piece already
// drawn stays in the image, but can no longer be dragged as a floating one.
void CPntCtrl::SetToolMode(int mode) {
    // This is cleared before the text bar, because DoModifyText returns early when nothing floats.
    // A text change raised by clearing the bar would otherwise take the drawn text back out of the
    // image.
    m_bFloating = FALSE;
    m_strUserText.Empty();
    m_TextBar.Clear();
    ResetSelectionRect();
    // The user's own setting is put back before it may be saved again below. If it was FALSE,
    // going from area selection to text restores FALSE and saves FALSE; without this step the
    // forced TRUE would be saved as the user's choice.
    if (m_nToolMode == modeSelectArea || m_nToolMode == modeAddText) m_bShowSelectionRect = m_bSavedShowSelectionRect;
    m_nPrevToolMode = m_nToolMode;
    m_nToolMode = mode;
    OnSetStatusMessage(GetStatusMessage(mode));
    if (mode == modeSelectArea || mode == modeAddText) {
        m_bSavedShowSelectionRect = m_bShowSelectionRect;
        m_bShowSelectionRect = TRUE;
        if (m_hWnd) Invalidate();
    }
    // The receiver already sees the new mode here, but for the text tool the bar is not yet shown
    // and m_bFloating is still off.
    SendNotification(m_nModeChangeMessage);
    if (mode == modeAddText) {
        m_TextBar.Show(this);
        m_bFloating = TRUE;
    } else {
        m_TextBar.Hide();
    }
}

void CPntCtrl::SetDrawColor(COLORREF colour) {
    m_crDraw = colour;
    // Redraws the text being edited in the new colour.
    if (m_nToolMode == modeAddText) DoModifyText(m_strUserText);
}

void CPntCtrl::SetTransparent(BOOL transparent) {
    m_bTransparent = transparent;
    if (m_hWnd) Invalidate();
}

void CPntCtrl::SetTransparentColor(COLORREF colour) {
    m_crTransparent = colour;
    if (m_bTransparent && m_hWnd) Invalidate();
}

void CPntCtrl::SetShowSelectionRect(BOOL show) {
    m_bShowSelectionRect = show;
    if (m_hWnd) Invalidate();
}

// Marking the image unchanged also throws away the undo steps, so earlier changes can't be taken
// back afterwards. Marking it changed notifies the parent, which setting m_bImageChanged directly
// does not.
void CPntCtrl::SetImageChanged(BOOL changed) {
    m_bImageChanged = changed;
    if (!changed) ClearUndoList();
    else OnImageChanged();
}

HCURSOR CPntCtrl::ToolCursor(int mode) const {
    UINT id = 0;
    switch (mode) {
    case modeMagnify: id = IDC_PNT_MAGNIFY; break;
    case modeFloodFill: id = IDC_PNT_FILL; break;
    case modeFreehandDraw: id = IDC_PNT_PEN; break;
    case modeFreehandErase: id = IDC_PNT_ERASER; break;
    case modeSelectColor:
    case modeSelectTransparentColor: id = IDC_PNT_PICKER; break;
    case modeAirBrush: id = IDC_PNT_AIRBRUSH; break;
    default: id = IsRubberBandMode(mode) ? IDC_PNT_CROSS : 0;
    }
    // An ID of 0 finds no slot, so the caller gets null and leaves the cursor to default handling.
    const int slot = cursorSlot(id);
    return slot < 0 ? nullptr : m_hCursors[slot];
}

// FALSE means that the cursor was not set, and WindowProc then passes the message on to the base
// class.
BOOL CPntCtrl::OnSetCursor(UINT hitTest) {
    if (hitTest != HTCLIENT || m_bCancelled) return FALSE;
    if (m_bDisplayOnly && m_nToolMode != modeSelectArea) return FALSE;
    if (m_nToolMode == modeSelectArea || m_nToolMode == modeDragSelection || m_nToolMode == modeAddText) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        // With the rectangle hidden or the pointer beyond the widened image there is nothing to
        // grab.
        if (!m_bShowSelectionRect || !InWidenedImage(point)) return FALSE;
        const CPntRectTracker tracker(this, point);
        // It stays null where the pointer is on neither a handle nor the selection's inside, and
        // the cross is shown to mark that a new area can be drawn.
        LPCSTR shape = nullptr;
        switch (tracker.GetHitTest()) {
        case CRectTracker::hitTopLeft:
        case CRectTracker::hitBottomRight: shape = IDC_SIZENWSE; break;
        case CRectTracker::hitTopRight:
        case CRectTracker::hitBottomLeft: shape = IDC_SIZENESW; break;
        case CRectTracker::hitTop:
        case CRectTracker::hitBottom: shape = IDC_SIZENS; break;
        case CRectTracker::hitLeft:
        case CRectTracker::hitRight: shape = IDC_SIZEWE; break;
        case CRectTracker::hitMiddle: shape = IDC_SIZEALL; break;
        default: break;
        }
        ::SetCursor(shape ? ::LoadCursor(nullptr, shape) : m_hCursors[cursorSlot(IDC_PNT_CROSS)]);
        return TRUE;
    }
    const HCURSOR cursor = ToolCursor(m_nToolMode);
    if (!cursor) return FALSE;
    ::SetCursor(cursor);
    return TRUE;
}

bool CPntCtrl::IsRubberBandMode(int mode) { return mode == modeLine || (mode >= modeRectangle && mode <= modeFilledEllipse); }

// Paints before returning instead of waiting for the message queue, so the screen is current when
// a drag starts tracking or shows its next step.
void CPntCtrl::RedrawNow() {
    if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

LRESULT CPntCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_SIZE: {
        // The base class handles the new size first, and the scroll bars are then worked out
        // again.
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        ResetScrollBars();
        return result;
    }
    // Keeps the tool's prompt from staying in the status bar after the canvas is gone.
    case WM_DESTROY: ClearStatusMessage(); break;
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return OnEraseBkgnd(reinterpret_cast<HDC>(wParam));
    case WM_HSCROLL:
    case WM_VSCROLL:
        OnScroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        break;
    case WM_CONTEXTMENU: OnRightMouseButton(point); return 0;
    case WM_MOUSEMOVE: OnMouseMove(static_cast<UINT>(wParam), point); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(static_cast<UINT>(wParam), point); return 0;
    case WM_LBUTTONUP: OnLButtonUp(static_cast<UINT>(wParam), point); return 0;
    // This goes on to default handling, which turns a right button release into WM_CONTEXTMENU.
    // Returning here would stop that message.
    case WM_RBUTTONUP: OnRButtonUp(static_cast<UINT>(wParam), point); break;
    case WM_SETCURSOR:
        if (OnSetCursor(LOWORD(lParam))) return TRUE;
        break;
    case WM_SETFOCUS:
        if (wParam && reinterpret_cast<HWND>(wParam) != m_hWnd) InvalidateRect(nullptr, FALSE);
        break;
    // Asks the dialog manager to deliver typed characters to the canvas, which the text tool
    // needs.
    case WM_GETDLGCODE: return CWnd::WindowProc(message, wParam, lParam) | DLGC_WANTCHARS;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam)); return 0;
    case WM_CHAR: OnChar(static_cast<UINT>(wParam), LOWORD(lParam)); return 0;
    case WM_TIMER:
        // Timers other than the airbrush's go to the base class.
        if (wParam == m_nAirbrushTimer) {
            OnTimer(wParam);
            return 0;
        }
        break;
    case WM_QUERYNEWPALETTE:
        Invalidate();
        break;
    case WM_PALETTECHANGED: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        // A palette change that this window caused itself is ignored; answering it with a repaint
        // could set off another change and repeat without end.
        if (reinterpret_cast<HWND>(wParam) != m_hWnd) Invalidate();
        return result;
    }
    case WM_SETTINGCHANGE: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        m_Image.CreatePalette();
        return result;
    }
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// Takes the five edit commands and leaves the rest to the base class. A command counts as handled
// even if its operation fails, so it is not routed further.
BOOL CPntCtrl::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    const bool editCommand =
        id == ID_EDIT_UNDO || id == ID_EDIT_REDO || id == ID_EDIT_COPY || id == ID_EDIT_CUT || id == ID_EDIT_PASTE;
    if (!editCommand) return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
    if (code == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
        UpdateEditCommand(id, static_cast<CCmdUI*>(extra));
        return TRUE;
    }
    if (code != CN_COMMAND) return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
    // With handlerInfo given, the framework asks whether a handler exists and does not want the
    // command carried out.
    if (handlerInfo) return TRUE;
    switch (id) {
    case ID_EDIT_UNDO: Undo(); break;
    case ID_EDIT_REDO: Redo(); break;
    case ID_EDIT_COPY: Copy(); break;
    case ID_EDIT_CUT: Cut(); break;
    // The check on editCommand leaves ID_EDIT_PASTE as the one ID that can get here.
    default: Paste(); break;
    }
    return TRUE;
}

void CPntCtrl::UpdateEditCommand(UINT id, CCmdUI* ui) {
    if (!ui) return;
    switch (id) {
    case ID_EDIT_UNDO: ui->Enable(CanUndo()); return;
    case ID_EDIT_REDO: ui->Enable(CanRedo()); return;
    case ID_EDIT_PASTE: ui->Enable(IsDataAvailable()); return;
    default: break;
    }
    // Copy and Cut share this test: there must be a valid image and a selection that is not empty
    // and is visible, either through the tool or through the user's setting.
    const CRect selection(m_rectSelection);
    const bool toolShowsSelection = m_nToolMode == modeAddText || m_nToolMode == modeSelectArea || m_bShowSelectionRect;
    ui->Enable(m_Image.IsValid() && toolShowsSelection && !selection.IsRectEmpty());
}
