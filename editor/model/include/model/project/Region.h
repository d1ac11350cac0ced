// A region of panel pixels: the union of a list of rectangles. It stands in
// for a GDI region where the data model only needs to know whether two
// objects' areas meet; shapes that are not rectangles (ovals, lines) build
// theirs from several rectangles.
#pragma once

#include <vector>

#include "modelservices/Geometry.h"
#include "pavimomodel_export.h"

namespace model {

class PAVIMOMODEL_EXPORT Region {
public:
    Region() = default;
    explicit Region(const Rect& rect) { SetRect(rect); }

    // Replaces the region by one rectangle (normalised; an empty one leaves
    // the region empty).
    void SetRect(const Rect& rect);
    // Adds a rectangle to the union; empty rectangles add nothing.
    void AddRect(const Rect& rect);
    void Clear() { rects_.clear(); }

    bool IsEmpty() const { return rects_.empty(); }
    bool Contains(Point p) const;
    // The smallest rectangle around the region; empty for an empty region.
    Rect Bounds() const;
    // True when the two regions share at least one pixel.
    bool Intersects(const Region& other) const;
    // The pixels both regions hold.
    Region Intersection(const Region& other) const;
    void Offset(LONG dx, LONG dy);

    const std::vector<Rect>& Rects() const { return rects_; }

private:
    std::vector<Rect> rects_;
};

}  // namespace model
