// Rectangle helpers and MulDiv.
#include <algorithm>
#include <cstdint>

#include "win32ui/geometry.h"

// Works on rectangles whose left and top edges are inside and whose right and bottom edges are
// outside, and scales integers through a 64-bit product. IsRectEmpty is the shared test behind
// IntersectRect and UnionRect, so an inverted rectangle counts as empty there too. A null pointer
// gives FALSE, except in IsRectEmpty, which takes null for an empty rectangle.
extern "C" BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect) return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}
extern "C" BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }
extern "C" BOOL CopyRect(LPRECT destination, const RECT* source) {
    if (!destination || !source) return FALSE;
    *destination = *source;
    return TRUE;
}
// A negative dx or dy shrinks the rectangle and may invert it: left 0, right 10 with dx -6 become
// 6 and 4, which IsRectEmpty reports as empty.
extern "C" BOOL InflateRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}
extern "C" BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}
extern "C" BOOL IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }
extern "C" BOOL PtInRect(const RECT* rect, POINT point) {
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}
extern "C" BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
extern "C" BOOL IntersectRect(LPRECT destination, const RECT* a, const RECT* b) {
    if (!destination || !a || !b) return FALSE;
    // Built in a local first, so destination may be the same rectangle as a or b.
    RECT result{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&result)) {
        SetRectEmpty(destination);
        return FALSE;
    }
    *destination = result;
    return TRUE;
}
extern "C" BOOL UnionRect(LPRECT destination, const RECT* a, const RECT* b) {
    if (!destination || !a || !b) return FALSE;
    // With a empty the union is b alone, and the result is FALSE only if b is empty too.
    if (IsRectEmpty(a)) return CopyRect(destination, b) && !IsRectEmpty(b);
    if (IsRectEmpty(b)) return CopyRect(destination, a);
    *destination = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                        std::max(a->bottom, b->bottom)};
    return TRUE;
}
extern "C" int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    // Rounds half away from zero, as Windows does.
    const bool negative = (product < 0) != (denominator < 0);
    const std::int64_t magnitude = (product < 0 ? -product : product);
    // Widened before the negation, because negating INT32_MIN as an int would overflow.
    const std::int64_t divisor = denominator < 0 ? -static_cast<std::int64_t>(denominator) : denominator;
    // Adding half the divisor rounds the magnitude: 5 * 1 / 2 gives (5 + 1) / 2 = 3, and -5 * 1 /
    // 2 gives -3 once the sign is restored.
    std::int64_t result = (magnitude + divisor / 2) / divisor;
    if (negative) result = -result;
    // An overflowing result shares -1 with a zero denominator, and a true quotient can be -1 as
    // well.
    if (result > INT32_MAX || result < INT32_MIN) return -1;
    return static_cast<int>(result);
}
