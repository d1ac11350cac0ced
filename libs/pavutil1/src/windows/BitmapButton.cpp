// The bitmap push button: the button procedure draws the button, then the
// bitmap of property "BBmp" ("BBmpD" when disabled, or "BBmp" embossed in
// grey) is drawn on its face as property "BmpOp" says.
#include <QImage>
#include <algorithm>

#include "CustomControlSupport.h"
#include "CustomControls.h"
#include "win32ui/controls.h"
#include "win32ui/gdi.h"

namespace {

// Holds the button's heap-allocated ButtonState, from WM_NCCREATE until destroy() takes it out and
// deletes it.
constexpr const char* kStateProperty = "HL";
constexpr const char* kBitmapProperty = "BBmp";
constexpr const char* kDisabledBitmapProperty = "BBmpD";
// The option bits are stored in the property value itself, not behind a pointer. A missing
// property reads as 0, which paintBitmap takes as "draw nothing extra".
constexpr const char* kOptionsProperty = "BmpOp";

// The button's own copy of what paintBitmap needs to know: BM_SETSTATE keeps pressed up to date,
// WM_CREATE and WM_ENABLE keep enabled.
struct ButtonState {
    BOOL pressed = FALSE;
    BOOL enabled = FALSE;
    BYTE reserved[16] = {};
};
// Two 4-byte BOOLs and 16 reserved bytes give 24; a new field has to come out of the reserve to
// keep that size.
static_assert(sizeof(ButtonState) == 24);

ButtonState* stateOf(HWND button) { return static_cast<ButtonState*>(GetProp(button, kStateProperty)); }

DWORD optionsOf(HWND button) {
    return static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(GetProp(button, kOptionsProperty)));
}

// The bitmap reduced to a mask (the button-face colour is background) and
// painted twice: in white one pixel right and down, then in grey on top.
HBITMAP embossed(HBITMAP bitmap) {
    const QImage* source = win32::imageOfBitmap(bitmap);
    if (!source) return nullptr;
    const QImage image = source->convertToFormat(QImage::Format_RGB32);
    const COLORREF faceColour = GetSysColor(COLOR_BTNFACE);
    const QRgb face = qRgb(GetRValue(faceColour), GetGValue(faceColour), GetBValue(faceColour));
    const COLORREF greyColour = GetSysColor(COLOR_BTNSHADOW);
    const QRgb grey = qRgb(GetRValue(greyColour), GetGValue(greyColour), GetBValue(greyColour));
    // One pixel wider and taller, for the white relief of the last row and column.
    QImage result(image.width() + 1, image.height() + 1, QImage::Format_RGB32);
    result.fill(face);
    auto paintMask = [&](int shift, QRgb colour) {
        // Only the colour bytes are compared, as the top byte of a QRgb is alpha. The extra row
        // and column of the result leave room for the shifted pass.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != (face & 0xFFFFFF) && result.valid(x + shift, y + shift))
                    result.setPixel(x + shift, y + shift, colour);
    };
    // A lone mask pixel at (3,2) ends as grey there with white at (4,3). If (4,3) belongs to the
    // mask too, the grey pass covers that white, so the relief survives only along lower right
    // edges.
    paintMask(1, qRgb(255, 255, 255));
    paintMask(0, grey);
    // The caller owns the new bitmap; paintBitmap deletes it after drawing.
    return win32::bitmapFromImage(result);
}

// With a border of 1, an 80 by 30 client area gives (4,4)-(76,26), and (6,6)-(78,28) while
// pressed, so the picture moves with the button face.
RECT bitmapTarget(HWND button, bool pressed) {
    RECT target{};
    GetClientRect(button, &target);
    const int border = GetSystemMetrics(SM_CXBORDER);
    InflateRect(&target, -4 * border, -4 * border);
    if (pressed) OffsetRect(&target, 2 * border, 2 * border);
    return target;
}

void drawBitmap(HDC dc, HBITMAP bitmap, const RECT& target, DWORD options) {
    const HDC source = CreateCompatibleDC(dc);
    if (!source) return;
    const HGDIOBJ old = SelectObject(source, reinterpret_cast<HGDIOBJ>(bitmap));
    // The operation field must be exactly 1 for SRCAND; any other value copies the bitmap.
    const DWORD rop = ((options & kBmpOpAndMask) >> 8) == 1 ? SRCAND : SRCCOPY;
    const int width = target.right - target.left;
    const int height = target.bottom - target.top;
    if (options & kBmpOpStretch) {
        BITMAP info{};
        GetObject(reinterpret_cast<HGDIOBJ>(bitmap), sizeof info, &info);
        SetStretchBltMode(dc, (options & kBmpOpMonochromeStretch) ? BLACKONWHITE : COLORONCOLOR);
        StretchBlt(dc, target.left, target.top, width, height, source, 0, 0, info.bmWidth, info.bmHeight, rop);
    } else {
        // 1:1: never more than the bitmap holds.
        BITMAP info{};
        GetObject(reinterpret_cast<HGDIOBJ>(bitmap), sizeof info, &info);
        // A 100 by 16 bitmap in a 72 by 22 target copies 72 by 16 pixels: it is cut at the right
        // and leaves the rows below untouched.
        BitBlt(dc, target.left, target.top, std::min<int>(width, info.bmWidth), std::min<int>(height, info.bmHeight),
               source, 0, 0, rop);
    }
    // The bitmap must leave the memory context first, because GDI does not delete a bitmap that is
    // still selected and the caller may delete it next.
    SelectObject(source, old);
    DeleteDC(source);
}

void paintBitmap(HWND button) {
    const ButtonState* state = stateOf(button);
    const DWORD options = optionsOf(button);
    if (!state || options == 0) return;
    const auto normal = reinterpret_cast<HBITMAP>(GetProp(button, kBitmapProperty));
    const auto disabled = reinterpret_cast<HBITMAP>(GetProp(button, kDisabledBitmapProperty));
    // An enabled button never falls back to the disabled bitmap. A disabled one without its own
    // bitmap gets an embossed copy, made for this paint alone and remembered in greyed so that the
    // property bitmaps are not deleted with it.
    HBITMAP shown = state->enabled ? normal : (disabled ? disabled : nullptr);
    HBITMAP greyed = nullptr;
    if (!state->enabled && !disabled && normal) shown = greyed = embossed(normal);
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(button, &ps);
    const RECT target = bitmapTarget(button, state->pressed);
    if (shown) drawBitmap(dc, shown, target, options);
    if (!(options & kBmpOpNoFocusFrame) && GetFocus() == button) {
        // The frame follows target, so it shifts with the bitmap when pressed.
        RECT frame = target;
        InflateRect(&frame, 1, 1);
        DrawFocusRect(dc, &frame);
    }
    EndPaint(button, &ps);
    if (greyed) DeleteObject(reinterpret_cast<HGDIOBJ>(greyed));
}

// RemoveProp hands back the stored handle, so the bitmap is taken from the window before it is
// deleted and a second call finds nothing.
void deleteBitmapProperty(HWND button, const char* name) {
    if (HANDLE bitmap = RemoveProp(button, name)) DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
}

void destroy(HWND button) {
    deleteBitmapProperty(button, kBitmapProperty);
    deleteBitmapProperty(button, kDisabledBitmapProperty);
    RemoveProp(button, kOptionsProperty);
    delete static_cast<ButtonState*>(RemoveProp(button, kStateProperty));
}

// Comparing as bool treats any nonzero BOOL as pressed; an unchanged state causes no repaint.
void setPushed(HWND button, bool pushed) {
    ButtonState* state = stateOf(button);
    if (!state || (state->pressed != FALSE) == pushed) return;
    state->pressed = pushed;
    InvalidateRect(button, nullptr, FALSE);
}

}  // namespace

extern "C" LRESULT QuenButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    // The button procedure runs first for every message, so its drawing lies under the bitmap and
    // its result is what the caller gets.
    const LRESULT result = pavutil1::forwardTo(pavutil1::systemButtonProcedure(), button, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE:
        if (!stateOf(button)) SetProp(button, kStateProperty, new ButtonState);
        break;
    case WM_CREATE:
        if (ButtonState* state = stateOf(button)) *state = ButtonState{FALSE, TRUE, {}};
        break;
    case WM_ENABLE:
        if (ButtonState* state = stateOf(button)) state->enabled = wParam != 0;
        break;
    case BM_SETSTATE: setPushed(button, wParam != 0); break;
    case WM_PAINT: paintBitmap(button); break;
    case WM_DESTROY: destroy(button); break;
    default: break;
    }
    return result;
}
