// A static control subclassed to show the bitmap of its property "SBmp" 1:1
// inside a 2-pixel margin, or white when it has none.
#include <algorithm>

#include "CustomControlSupport.h"
#include "CustomControls.h"
#include "win32ui/gdi.h"

namespace {

constexpr const char* kBitmapProperty = "SBmp";

void paint(HWND frame) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(frame, &ps);
    RECT inside{};
    GetClientRect(frame, &inside);
    InflateRect(&inside, -2, -2);
    const auto bitmap = reinterpret_cast<HBITMAP>(GetProp(frame, kBitmapProperty));
    const HDC source = bitmap ? CreateCompatibleDC(dc) : nullptr;
    if (source) {
        // The part of the margin's inside that a smaller bitmap leaves is white.
        FillRect(dc, &inside, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        BITMAP info{};
        GetObject(reinterpret_cast<HGDIOBJ>(bitmap), sizeof info, &info);
        const HGDIOBJ old = SelectObject(source, reinterpret_cast<HGDIOBJ>(bitmap));
        BitBlt(dc, inside.left, inside.top, std::min<int>(inside.right - inside.left, info.bmWidth),
               std::min<int>(inside.bottom - inside.top, info.bmHeight), source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    } else {
        FillRect(dc, &inside, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    EndPaint(frame, &ps);
}

}  // namespace

extern "C" LRESULT StaticBmpFrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: paint(frame); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_DESTROY:
        if (HANDLE bitmap = RemoveProp(frame, kBitmapProperty)) DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        break;
    default: break;
    }
    return pavutil1::forwardTo(pavutil1::systemStaticProcedure(), frame, message, wParam, lParam);
}
