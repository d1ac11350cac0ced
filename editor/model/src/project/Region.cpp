/*
 * Keeps an area as a list of rectangles that may overlap one another. AddRect is the way in for
 * each of them, also for SetRect and Intersection, so the list holds just normalized, non-empty
 * rectangles and the queries need no such checks.
 */
#include "model/project/Region.h"

#include <algorithm>

namespace model {

void Region::SetRect(const Rect& rect) {
    rects_.clear();
    AddRect(rect);
}

void Region::AddRect(const Rect& rect) {
    const Rect normal = rect.Normalized();
    if (!normal.IsEmpty()) rects_.push_back(normal);
}

bool Region::Contains(Point p) const {
    return std::any_of(rects_.begin(), rects_.end(), [p](const Rect& r) { return r.Contains(p); });
}

Rect Region::Bounds() const {
    if (rects_.empty()) return {};
    // Starts from a real rectangle, since starting from a zero one would pull the origin into the
    // bounds.
    Rect bounds = rects_.front();
    for (const Rect& r : rects_) {
        bounds.left = std::min(bounds.left, r.left);
        bounds.top = std::min(bounds.top, r.top);
        bounds.right = std::max(bounds.right, r.right);
        bounds.bottom = std::max(bounds.bottom, r.bottom);
    }
    return bounds;
}

bool Region::Intersects(const Region& other) const {
    for (const Rect& mine : rects_)
        for (const Rect& theirs : other.rects_)
            if (mine.Intersects(theirs)) return true;
    return false;
}

// Pairs every rectangle with every other one, so overlapping sources can give overlapping results.
// {0,0,10,10} with {5,5,20,20} gives {5,5,10,10}.
Region Region::Intersection(const Region& other) const {
    Region common;
    for (const Rect& mine : rects_) {
        for (const Rect& theirs : other.rects_) {
            const Rect overlap{std::max(mine.left, theirs.left), std::max(mine.top, theirs.top),
                               std::min(mine.right, theirs.right), std::min(mine.bottom, theirs.bottom)};
            // Checked before AddRect, which would turn a crossed rectangle around.
            if (!overlap.IsEmpty()) common.AddRect(overlap);
        }
    }
    return common;
}

void Region::Offset(LONG dx, LONG dy) {
    for (Rect& r : rects_) r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace model
