// Points, sizes and rectangles of page objects, in panel pixels or in
// character cells. Rectangles are half-open: right and bottom lie outside.
#pragma once

#include <algorithm>
#include <limits>

#include "win32/types.h"

namespace model {

struct Point {
    LONG x = 0;
    LONG y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    LONG cx = 0;
    LONG cy = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;

    // Edges past the 32-bit range (sizes read from damaged records) stop at its ends.
    static Rect FromPointSize(Point p, Size s) { return {p.x, p.y, ClampedSum(p.x, s.cx), ClampedSum(p.y, s.cy)}; }
    static LONG ClampedSum(LONG a, LONG b) {
        const long long sum = static_cast<long long>(a) + b;
        return static_cast<LONG>(std::clamp<long long>(sum, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
    }
    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    Point TopLeft() const { return {left, top}; }
    Size GetSize() const { return {Width(), Height()}; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    Rect Normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    // True when the two rectangles share at least one pixel.
    bool Intersects(const Rect& other) const {
        return std::max(left, other.left) < std::min(right, other.right) &&
               std::max(top, other.top) < std::min(bottom, other.bottom);
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace model
