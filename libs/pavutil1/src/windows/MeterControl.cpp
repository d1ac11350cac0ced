// The percentage meter: a bar filled to position ÷ range, with the percentage
// written across it in colours that swap where the bar ends.
#include <algorithm>
#include <cstdint>

#include "CustomControls.h"
#include "MeterGeometry.h"
#include "win32ui/controls.h"
#include "win32ui/gdi.h"

namespace {

constexpr int kRangeSlot = 0;
constexpr int kPositionSlot = 4;
constexpr COLORREF kBarColour = RGB(0, 0, 255);
constexpr COLORREF kLightGrey = RGB(192, 192, 192);

void drawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
    const HPEN pen = CreatePen(PS_SOLID, 1, colour);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    SelectObject(dc, old);
    DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
}

// Left and top lines in one colour, right and bottom in the other.
void drawBorder(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    drawLine(dc, r.left, r.bottom - 1, r.left, r.top, topLeft);
    drawLine(dc, r.left, r.top, r.right, r.top, topLeft);
    drawLine(dc, r.right - 1, r.top, r.right - 1, r.bottom, bottomRight);
    drawLine(dc, r.left, r.bottom - 1, r.right, r.bottom - 1, bottomRight);
}

void drawFrames(HDC dc, RECT client, DWORD style) {
    if (style & (kMeterSunken | kMeterRaised)) {
        const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
        const COLORREF white = RGB(255, 255, 255);
        if (style & kMeterSunken)
            drawBorder(dc, client, shadow, white);
        else
            drawBorder(dc, client, white, shadow);
        InflateRect(&client, -1, -1);
    }
    if (style & kMeterBlackFrame) FrameRect(dc, &client, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// The text centred in the area, drawn on its background clipped to `part`.
void drawPart(HDC dc, const pavutil1::MeterLayout& layout, const RECT& part, COLORREF back, COLORREF fore) {
    SIZE extent{};
    const int length = static_cast<int>(layout.text.size());
    GetTextExtentPoint32(dc, layout.text.c_str(), length, &extent);
    const int x = (layout.area.left + layout.area.right - extent.cx) / 2;
    const int y = (layout.area.top + layout.area.bottom - extent.cy) / 2;
    SetBkColor(dc, back);
    SetTextColor(dc, fore);
    ExtTextOut(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &part, layout.text.c_str(), static_cast<UINT>(length), nullptr);
}

void paint(HWND meter) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(meter, &ps);
    const LONG range = GetWindowLong(meter, kRangeSlot);
    if (range != 0) {
        RECT client{};
        GetClientRect(meter, &client);
        const DWORD style = static_cast<DWORD>(GetWindowLong(meter, GWL_STYLE));
        drawFrames(dc, client, style);
        const auto layout = pavutil1::meterLayout(client, style, range, GetWindowLong(meter, kPositionSlot));
        const auto font = reinterpret_cast<HGDIOBJ>(SendMessage(meter, WM_GETFONT, 0, 0));
        const HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
        if (!IsRectEmpty(&layout.filled)) drawPart(dc, layout, layout.filled, kBarColour, kLightGrey);
        if (!IsRectEmpty(&layout.rest)) drawPart(dc, layout, layout.rest, kLightGrey, kBarColour);
        if (oldFont) SelectObject(dc, oldFont);
    }
    EndPaint(meter, &ps);
}

}  // namespace

namespace pavutil1 {

MeterLayout meterLayout(const RECT& client, DWORD style, LONG range, LONG position) {
    MeterLayout layout{client, client, client, {}};
    if (style & (kMeterSunken | kMeterRaised)) InflateRect(&layout.area, -1, -1);
    if (style & kMeterBlackFrame) InflateRect(&layout.area, -1, -1);
    const std::int64_t percent = range == 0 ? 0 : std::int64_t(position) * 100 / range;
    layout.text = std::to_string(std::min<std::int64_t>(percent, 100)) + "%";
    // A negative position (or range) leaves the bar empty rather than inverted.
    const std::int64_t shown = std::clamp<std::int64_t>(percent, 0, 100);
    const RECT& a = layout.area;
    layout.filled = layout.rest = a;
    if (style & kMeterVertical) {
        const LONG height = static_cast<LONG>((a.bottom - a.top) * shown / 100);
        layout.filled.top = a.bottom - height;
        layout.rest.bottom = layout.filled.top;
    } else {
        const LONG width = static_cast<LONG>((a.right - a.left) * shown / 100);
        layout.filled.right = a.left + width;
        layout.rest.left = layout.filled.right;
    }
    return layout;
}

}  // namespace pavutil1

extern "C" LRESULT XORMeterWndFn(HWND meter, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        SetWindowLong(meter, kRangeSlot, 100);
        SetWindowLong(meter, kPositionSlot, 0);
        return 0;
    case kMeterSetRange: SetWindowLong(meter, kRangeSlot, static_cast<LONG>(wParam)); return 0;
    case kMeterGetRange: return GetWindowLong(meter, kRangeSlot);
    case kMeterSetPosition:
        SetWindowLong(meter, kPositionSlot, static_cast<LONG>(wParam));
        InvalidateRect(meter, nullptr, FALSE);
        UpdateWindow(meter);
        return 0;
    case kMeterGetPosition: return GetWindowLong(meter, kPositionSlot);
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_PAINT: paint(meter); return 0;
    default: return DefWindowProc(meter, message, wParam, lParam);
    }
}
