// The two-arrow spin control: each press (and each 150 ms while the mouse
// holds an arrow, and each arrow key) tells the parent of one step; the
// parent changes and shows the value.
#include <algorithm>

#include "CustomControlSupport.h"
#include "CustomControls.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/gdi.h"

namespace {

constexpr int kPressedSlot = 0;
constexpr int kArrowSlot = 4;
constexpr const char* kFocusPartnerProperty = "FocHwnd";

int arrowOf(HWND spin) { return static_cast<int>(GetWindowLong(spin, kArrowSlot)); }
bool isPressed(HWND spin) { return GetWindowLong(spin, kPressedSlot) != 0; }
bool isHorizontal(HWND spin) { return (GetWindowLong(spin, GWL_STYLE) & kSpinHorizontal) != 0; }

// Stores the arrow; true when it changed.
bool setArrow(HWND spin, int arrow) {
    return SetWindowLong(spin, kArrowSlot, arrow) != arrow;
}

void repaintNow(HWND spin) {
    InvalidateRect(spin, nullptr, FALSE);
    UpdateWindow(spin);
}

int arrowUnder(HWND spin, LPARAM lParam) {
    RECT client{};
    GetClientRect(spin, &client);
    return pavutil1::spinArrowAt(client, isHorizontal(spin), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

void tellParent(HWND spin, int arrow) {
    SendMessage(GetParent(spin), kSpinStepMessage, reinterpret_cast<WPARAM>(spin), arrow);
}

void pressArrow(HWND spin, LPARAM lParam) {
    SetFocus(spin);
    SetCapture(spin);
    setArrow(spin, arrowUnder(spin, lParam));
    SetWindowLong(spin, kPressedSlot, 1);
    repaintNow(spin);
    tellParent(spin, arrowOf(spin));
    SetTimer(spin, kSpinRepeatTimer, kSpinRepeatMilliseconds, nullptr);
}

void release(HWND spin, bool repaint) {
    KillTimer(spin, kSpinRepeatTimer);
    ReleaseCapture();
    setArrow(spin, pavutil1::kNoArrow);
    SetWindowLong(spin, kPressedSlot, 0);
    if (repaint) repaintNow(spin);
}

void arrowKey(HWND spin, WPARAM key) {
    int arrow = pavutil1::kNoArrow;
    if (key == VK_UP || key == VK_LEFT) arrow = 0;
    if (key == VK_DOWN || key == VK_RIGHT) arrow = 1;
    if (arrow == pavutil1::kNoArrow) return;
    if (setArrow(spin, arrow)) repaintNow(spin);
    PostMessage(GetParent(spin), kSpinStepMessage, reinterpret_cast<WPARAM>(spin), arrow);
}

// The frame goes around the partner window ("FocHwnd"), else the dialog's
// control 2000, else the spin itself.
RECT focusFrameOf(HWND spin) {
    const HWND parent = GetParent(spin);
    HWND partner = reinterpret_cast<HWND>(GetProp(spin, kFocusPartnerProperty));
    if (!IsWindow(partner)) partner = GetDlgItem(parent, kSpinFocusFrameId);
    RECT frame{};
    if (partner) {
        frame = pavutil1::rectInParent(partner);
        InflateRect(&frame, -2, -2);
    } else {
        frame = pavutil1::rectInParent(spin);
        InflateRect(&frame, GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME));
    }
    return frame;
}

void drawTriangle(HDC dc, const RECT& face, int arrow, bool horizontal, int shift) {
    const int cx = (face.left + face.right) / 2 + shift;
    const int cy = (face.top + face.bottom) / 2 + shift;
    const int half = std::max(1, std::min(face.right - face.left, face.bottom - face.top) / 4);
    const int tip = (arrow == 0) ? -half : half;
    POINT points[3];
    if (horizontal) {
        points[0] = {cx + tip / 2, cy};
        points[1] = {cx - tip / 2, cy - half};
        points[2] = {cx - tip / 2, cy + half};
    } else {
        points[0] = {cx, cy + tip / 2};
        points[1] = {cx - half, cy - tip / 2};
        points[2] = {cx + half, cy - tip / 2};
    }
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Polygon(dc, points, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}

void drawArrowButton(HDC dc, RECT face, int arrow, bool horizontal, bool pressed) {
    FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &face, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    drawTriangle(dc, face, arrow, horizontal, pressed ? 1 : 0);
}

void paint(HWND spin) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(spin, &ps);
    RECT client{};
    GetClientRect(spin, &client);
    FrameRect(dc, &client, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InflateRect(&client, -1, -1);
    const bool horizontal = isHorizontal(spin);
    RECT first = client;
    RECT second = client;
    if (horizontal)
        first.right = second.left = (client.left + client.right) / 2;
    else
        first.bottom = second.top = (client.top + client.bottom) / 2;
    drawArrowButton(dc, first, 0, horizontal, arrowOf(spin) == 0);
    drawArrowButton(dc, second, 1, horizontal, arrowOf(spin) == 1);
    EndPaint(spin, &ps);
}

}  // namespace

namespace pavutil1 {

int spinArrowAt(const RECT& client, bool horizontal, POINT point) {
    if (!PtInRect(&client, point)) return kNoArrow;
    if (horizontal) return point.x < (client.left + client.right) / 2 ? 0 : 1;
    return point.y < (client.top + client.bottom) / 2 ? 0 : 1;
}

}  // namespace pavutil1

extern "C" LRESULT SpinControlProc(HWND spin, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        setArrow(spin, pavutil1::kNoArrow);
        SetWindowLong(spin, kPressedSlot, 0);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: pressArrow(spin, lParam); return 0;
    case WM_TIMER:
        if (wParam == kSpinRepeatTimer && (arrowOf(spin) == 0 || arrowOf(spin) == 1)) tellParent(spin, arrowOf(spin));
        return 0;
    case WM_MOUSEMOVE:
        if (isPressed(spin) && setArrow(spin, arrowUnder(spin, lParam))) repaintNow(spin);
        return 0;
    case WM_LBUTTONUP: release(spin, true); return 0;
    case WM_CANCELMODE: release(spin, false); return 0;
    case WM_KEYDOWN: arrowKey(spin, wParam); return 0;
    case WM_KEYUP:
        setArrow(spin, pavutil1::kNoArrow);
        repaintNow(spin);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: pavutil1::toggleFocusFrame(GetParent(spin), focusFrameOf(spin)); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(spin); return 0;
    case WM_DESTROY: RemoveProp(spin, kFocusPartnerProperty); return 0;
    default: return DefWindowProc(spin, message, wParam, lParam);
    }
}
