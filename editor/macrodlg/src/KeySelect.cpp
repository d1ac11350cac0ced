// The key strip window: its state, scrolling, clicking and drawing.
#include "macrodlg/KeySelect.h"

#include <memory>
#include <string>

#include "macrodlg/MacroEditorIds.h"
#include "win32/module.h"
#include "win32ui/controls.h"
#include "win32ui/gdi.h"
#include "win32ui/gdi_dib.h"
#include "win32ui/messages.h"
#include "win32ui/styles.h"

namespace {

constexpr int kScrollBarId = 1;
constexpr int kDrawingId = 2;
constexpr int kInset = 4;
constexpr int kCorner = 7;
constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;
constexpr int kFirstDarkImageKey = 97;

// Only the address of this constant matters: it lies in this module and so leads OwnModule to the
// module's handle.
const int kModuleAnchor = 0;
// Zero until RegisterKeySelectClass has run, which CreateKeySelectWindow uses to tell whether it
// must register first.
UINT keyChangeMessage = 0;

// Owned by the strip and freed when it is destroyed.
struct KeyStripState {
    sPANELKEYMAPENTRY map[PANEL_KEY_MAP_SIZE]{};
    // Holds the selected position and the first visible one. Both are positions in the map, not
    // key codes.
    model::KeyStripView view;
    BOOL interactive = TRUE;
    // With notify set, the parent gets a message and result is not written; send then chooses
    // between waiting for the parent and posting.
    BOOL notify = FALSE;
    BOOL send = TRUE;
    // Belongs to the caller and is written on each change of selection, so it must stay valid as
    // long as the strip exists.
    WORD* result = nullptr;
    HWND scrollBar = nullptr;
    HWND drawing = nullptr;
    // The drawing child's procedure before it was replaced; messages not handled here go on to it.
    WNDPROC staticProcedure = nullptr;
    HBRUSH blue = nullptr, lightBlue = nullptr, yellow = nullptr, grey = nullptr;
    HBRUSH darkGrey = nullptr, lightGrey = nullptr;
    HBITMAP keys = nullptr, keysDisabled = nullptr;
};

HINSTANCE OwnModule() { return win32::moduleOfAddress(&kModuleAnchor); }

// Null before WM_CREATE has stored the pointer and again once WM_DESTROY has cleared it, so
// callers have to test it.
KeyStripState* StateOf(HWND strip) { return reinterpret_cast<KeyStripState*>(GetWindowLongPtr(strip, 0)); }

// Deletes the brushes and bitmaps along with the state. Handles that were never created are null
// and skipped. Paint gives up its device contexts before it returns, so no object is still
// selected at this point.
void FreeState(KeyStripState* state) {
    if (!state) return;
    for (HGDIOBJ object : {reinterpret_cast<HGDIOBJ>(state->blue), reinterpret_cast<HGDIOBJ>(state->lightBlue),
                           reinterpret_cast<HGDIOBJ>(state->yellow), reinterpret_cast<HGDIOBJ>(state->grey),
                           reinterpret_cast<HGDIOBJ>(state->darkGrey), reinterpret_cast<HGDIOBJ>(state->lightGrey),
                           reinterpret_cast<HGDIOBJ>(state->keys), reinterpret_cast<HGDIOBJ>(state->keysDisabled)})
        if (object) DeleteObject(object);
    delete state;
}

// Passes on the key code at the selected position, cut to 16 bits. With neither notify nor a
// result pointer, the change is visible only through KeyStripSelection.
void Report(HWND strip, const KeyStripState& state) {
    const WORD code = static_cast<WORD>(state.map[state.view.selected].keyCode);
    if (state.notify) {
        const HWND parent = GetParent(strip);
        if (state.send)
            SendMessage(parent, keyChangeMessage, code, 0);
        else
            PostMessage(parent, keyChangeMessage, code, 0);
    } else if (state.result) {
        *state.result = code;
    }
}

// The one way to a new selection, shared by scrolling and clicking. When MoveKeyStripSelection
// refuses, there is no repaint and no report; otherwise the view is already updated before the
// drawing, the scroll bar and the parent learn of it.
void Select(HWND strip, KeyStripState& state, int position) {
    if (!model::MoveKeyStripSelection(state.view, position)) return;
    InvalidateRect(state.drawing, nullptr, FALSE);
    SendMessage(state.scrollBar, SBM_SETPOS, static_cast<WPARAM>(state.view.selected), TRUE);
    Report(strip, state);
}

// Turns a scroll code into the wanted position without limiting it: one step left from position 0
// gives -1, which goes to MoveKeyStripSelection as it is. The scroll bar stands for the selected
// key, not for the first visible one.
int ScrollTarget(const KeyStripState& state, WORD code, int thumb, bool& known) {
    known = true;
    switch (code) {
    case SB_LINELEFT: return state.view.selected - 1;
    case SB_LINERIGHT: return state.view.selected + 1;
    case SB_PAGELEFT: return state.view.selected - PANEL_KEY_VISIBLE;
    case SB_PAGERIGHT: return state.view.selected + PANEL_KEY_VISIBLE;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return thumb;
    case SB_TOP: return 0;
    case SB_BOTTOM: return PANEL_KEY_LAST_POSITION;
    // Codes without a target of their own, such as the end of scrolling, go to the default
    // procedure.
    default: known = false; return state.view.selected;
    }
}

void CreateChildren(HWND strip, KeyStripState& state) {
    RECT client{};
    GetClientRect(strip, &client);
    // The bar takes the bottom of the strip and the drawing the rest. In a strip 60 high with a
    // bar of 21, the drawing is 39 high.
    const int barHeight = GetSystemMetrics(SM_CYHSCROLL) + 4 * GetSystemMetrics(SM_CXBORDER);
    state.scrollBar = CreateWindowEx(0, WC_SCROLLBAR, "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0,
                                     client.bottom - barHeight, client.right, barHeight, strip,
                                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kScrollBarId)), OwnModule(), nullptr);
    SendMessage(state.scrollBar, SBM_SETRANGE, 0, PANEL_KEY_LAST_POSITION);
    SendMessage(state.scrollBar, SBM_SETPOS, static_cast<WPARAM>(state.view.selected), TRUE);
    state.drawing = CreateWindowEx(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                                   client.bottom - barHeight, strip,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kDrawingId)), OwnModule(), nullptr);
    // From here on KeyDrawWndProc serves the child and finds the state through the parent, so the
    // strip must already hold its pointer.
    state.staticProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(state.drawing, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KeyDrawWndProc)));
    state.blue = CreateSolidBrush(RGB(0, 0, 255));
    state.lightBlue = CreateSolidBrush(RGB(127, 127, 255));
    state.yellow = CreateSolidBrush(RGB(255, 255, 0));
    state.grey = CreateSolidBrush(RGB(128, 128, 128));
    state.darkGrey = CreateSolidBrush(RGB(64, 64, 64));
    state.lightGrey = CreateSolidBrush(RGB(160, 160, 160));
    state.keys = LoadBitmap(OwnModule(), MAKEINTRESOURCE(IDB_PANEL_KEYS));
    state.keysDisabled = LoadBitmap(OwnModule(), MAKEINTRESOURCE(IDB_PANEL_KEYS_DISABLED));
    // With the focus on the scroll bar, the arrow keys arrive at the strip as WM_HSCROLL and move
    // the selection.
    SetFocus(state.scrollBar);
}

// Text keys other than function keys, and image keys above 96, are dark.
bool IsDarkKey(const sPANELKEYMAPENTRY& entry) {
    if (entry.kind & PANEL_KEY_TEXT) return !model::IsFunctionKey(entry);
    return entry.keyCode >= kFirstDarkImageKey;
}

void DrawKey(HDC dc, HDC images, const KeyStripState& state, int position, RECT cell, bool enabled) {
    const sPANELKEYMAPENTRY& entry = state.map[position];
    const bool selected = position == state.view.selected;
    // Dark keys ignore the disabled state and still show the selection. Any other key turns grey
    // when the strip is disabled, even the selected one.
    HBRUSH face = IsDarkKey(entry) ? (selected ? state.lightGrey : state.darkGrey)
                                   : (!enabled ? state.grey : selected ? state.lightBlue : state.blue);
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(face));
    RoundRect(dc, cell.left, cell.top, cell.right, cell.bottom, kCorner, kCorner);
    if (model::IsFunctionKey(entry)) {
        // Function keys get a yellow dot, 8 pixels across, in the upper left corner.
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(state.yellow));
        Ellipse(dc, cell.left + 2, cell.top + 2, cell.left + 10, cell.top + 10);
    }
    if (entry.kind & PANEL_KEY_TEXT) {
        const std::string text = model::PanelKeyText(entry, position);
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return;
    }
    // Centres the image in the cell: in a cell from 40 to 80 it starts at (40 + 80 - 16) / 2 = 52.
    const int x = (cell.left + cell.right - kImageWidth) / 2;
    const int y = (cell.top + cell.bottom - kImageHeight) / 2;
    // The images lie side by side in one bitmap and the entry's id picks one; id 3 starts at x =
    // 48.
    BitBlt(dc, x, y, kImageWidth, kImageHeight, images, static_cast<int>(entry.id) * kImageWidth, 0, SRCCOPY);
}

void Paint(HWND drawing, const KeyStripState& state) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(drawing, &paint);
    RECT area{};
    GetClientRect(drawing, &area);
    // The division rounds down, so a few pixels at the right edge may belong to no cell.
    const int cellWidth = area.right / PANEL_KEY_VISIBLE;
    // The strip is the window that callers enable or disable, so its state decides and not that of
    // the drawing child.
    const bool enabled = IsWindowEnabled(GetParent(drawing));
    HDC images = CreateCompatibleDC(dc);
    SelectObject(images, reinterpret_cast<HGDIOBJ>(enabled ? state.keys : state.keysDisabled));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    // The second condition ends the row at the end of the map, so no entry beyond it is read.
    for (int i = 0; i < PANEL_KEY_VISIBLE && state.view.firstVisible + i < PANEL_KEY_MAP_SIZE; ++i) {
        const RECT cell{i * cellWidth, 0, (i + 1) * cellWidth, area.bottom};
        DrawKey(dc, images, state, state.view.firstVisible + i, cell, enabled);
    }
    // Deleting the memory context also releases the bitmap selected into it, which FreeState could
    // not delete otherwise.
    DeleteDC(images);
    EndPaint(drawing, &paint);
}

}  // namespace

WIN32_EXPORT void BuildPanelKeyMap(sPANELKEYMAPENTRY* map) {
    model::FillPanelKeyMap(map, model::LoadPanelKeyMapVariant());
}

// The strip's window procedure: it sets up the state, turns scroll messages into selections and
// frees the state at the end. A strip that is not interactive swallows scroll messages.
WIN32_EXPORT LRESULT KeySelectWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    KeyStripState* state = StateOf(window);
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        const auto* given = create ? static_cast<const KeyStripState*>(create->lpCreateParams) : nullptr;
        // Without a start state there is nothing to show, and -1 makes CreateWindowEx fail.
        if (!given) return -1;
        // The strip needs its own copy because CreateKeySelectWindow frees the one it passed when
        // it returns. Handles in that one are still null, so nothing ends up with two owners.
        auto* own = new KeyStripState(*given);
        // The pointer must be stored before the children are created, since the drawing child
        // looks it up in its parent.
        SetWindowLongPtr(window, 0, reinterpret_cast<LONG_PTR>(own));
        CreateChildren(window, *own);
        return 0;
    }
    // The two children cover the whole client area, so erasing would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_HSCROLL: {
        if (!state || !state->interactive) return 0;
        bool known = false;
        // The thumb position comes as a signed 16-bit value in the high word and matters only for
        // the two thumb codes.
        const int target = ScrollTarget(*state, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)), known);
        if (!known) return DefWindowProc(window, message, wParam, lParam);
        Select(window, *state, target);
        return 0;
    }
    case WM_DESTROY:
        // The pointer is cleared before the state is freed. The children are destroyed after this
        // message, and what they still receive then finds no state and goes to the default
        // procedure.
        SetWindowLongPtr(window, 0, 0);
        FreeState(state);
        return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

// Takes over painting and the mouse for the drawing child; the rest goes to the static control's
// own procedure.
WIN32_EXPORT LRESULT KeyDrawWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND strip = GetParent(window);
    KeyStripState* state = StateOf(strip);
    if (!state) return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: Paint(window, *state); return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE: {
        // Moves count only while the left button is down, so dragging across the keys selects them
        // one after another.
        if (!(wParam & MK_LBUTTON) || !state->interactive) break;
        RECT area{};
        GetClientRect(window, &area);
        const auto position = model::KeyStripClickPosition(state->view, static_cast<SHORT>(LOWORD(lParam)), area.right);
        if (!position) return 0;
        // A click brings the focus back to the scroll bar, so that the arrow keys go on from the
        // clicked key.
        SetFocus(state->scrollBar);
        Select(strip, *state, *position);
        return 0;
    }
    default: break;
    }
    return CallWindowProc(state->staticProcedure, window, message, wParam, lParam);
}

namespace macrodlg {

// Registers the window class and the message. A repeated call does no harm: registering the class
// again fails without effect, and the same message name yields the same number, so a parent can
// obtain it by registering the name too.
UINT RegisterKeySelectClass() {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = &KeySelectWndProc;
    // Makes room for the state pointer that StateOf reads at offset 0.
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hInstance = OwnModule();
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    windowClass.lpszClassName = KEY_STRIP_CLASS;
    RegisterClass(&windowClass);
    keyChangeMessage = RegisterWindowMessage(KEY_STRIP_MESSAGE);
    return keyChangeMessage;
}

// Puts a key strip over the placeholder with the key of the given code selected at the start. A
// missing parent or placeholder, or a failed creation, gives FALSE, and the temporary state is
// freed in every case.
BOOL CreateKeySelectWindow(HWND parent, HWND placeholder, UINT id, BOOL interactive, int keyCode, BOOL notify,
                           WORD* result, BOOL send) {
    if (!parent || !placeholder) return FALSE;
    if (!keyChangeMessage) RegisterKeySelectClass();
    auto state = std::make_unique<KeyStripState>();
    BuildPanelKeyMap(state->map);
    state->view = model::KeyStripStart(model::PanelKeyPosition(state->map, keyCode));
    state->interactive = interactive;
    state->notify = notify;
    state->send = send;
    state->result = result;
    RECT rect{};
    GetWindowRect(placeholder, &rect);
    // The placeholder's corners come in screen coordinates, but a child window is placed in its
    // parent's. With the inset, a placeholder of 200 by 60 holds a strip of 192 by 52.
    POINT topLeft{rect.left, rect.top}, bottomRight{rect.right, rect.bottom};
    ScreenToClient(parent, &topLeft);
    ScreenToClient(parent, &bottomRight);
    const HWND strip = CreateWindowEx(0, KEY_STRIP_CLASS, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                      topLeft.x + kInset, topLeft.y + kInset,
                                      bottomRight.x - topLeft.x - 2 * kInset, bottomRight.y - topLeft.y - 2 * kInset,
                                      parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), OwnModule(),
                                      state.get());
    if (!strip) return FALSE;
    // Puts the strip right behind the placeholder in the window order, which in a dialog is also
    // the tab order.
    SetWindowPos(strip, placeholder, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

// Gives the selected position in the map, or -1 for a null handle or a strip without state. The
// handle must be that of a key strip, because the window's extra bytes are read as a state
// pointer.
int KeyStripSelection(HWND strip) {
    const KeyStripState* state = strip ? StateOf(strip) : nullptr;
    return state ? state->view.selected : -1;
}

int KeyStripFirstVisible(HWND strip) {
    const KeyStripState* state = strip ? StateOf(strip) : nullptr;
    return state ? state->view.firstVisible : -1;
}

}  // namespace macrodlg
