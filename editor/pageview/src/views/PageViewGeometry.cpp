/*
 * Converts between client pixels and panel units, and does the arithmetic for grid snapping,
 * scroll ranges, zoom steps and arranging. Nothing here keeps state: each result depends on the
 * arguments and, for the mapping, on its zoom percentage and its scroll, which is held in panel
 * units.
 */
#include "pageview/views/PageViewGeometry.h"

#include <algorithm>
#include <array>

#include "win32ui/geometry.h"

namespace {

constexpr std::array<int, 10> kZoomSteps = {50, 100, 150, 200, 250, 300, 350, 400, 500, 600};

}  // namespace

int ViewMapping::Zoom(int value) const { return MulDiv(value, zoom, 100); }
int ViewMapping::Unzoom(int value) const { return MulDiv(value, 100, zoom); }

// Scroll is added after unzooming, and PanelToClient undoes the steps in reverse. At zoom 200 and
// scroll 10, client 50 becomes 25 + 10 = 35, and 35 goes back to (35 - 10) * 2 = 50.
model::Point ViewMapping::ClientToPanel(model::Point client) const {
    return {Unzoom(client.x) + scroll.x, Unzoom(client.y) + scroll.y};
}

model::Point ViewMapping::PanelToClient(model::Point panel) const {
    return {Zoom(panel.x - scroll.x), Zoom(panel.y - scroll.y)};
}

model::Rect ViewMapping::ClientToPanel(const model::Rect& client) const {
    const model::Point topLeft = ClientToPanel(model::Point{client.left, client.top});
    const model::Point bottomRight = ClientToPanel(model::Point{client.right, client.bottom});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

model::Rect ViewMapping::PanelToClient(const model::Rect& panel) const {
    const model::Point topLeft = PanelToClient(model::Point{panel.left, panel.top});
    const model::Point bottomRight = PanelToClient(model::Point{panel.right, panel.bottom});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// Half a step is added before the integer division: with step 8, 11 gives 8 and 12 gives 16. Step
// 0 means no grid and avoids a division by zero.
int RoundToGrid(int value, int step) { return step == 0 ? value : step * ((value + step / 2) / step); }

model::Point SnapPointToGrid(model::Point point, int stepX, int stepY) {
    return {RoundToGrid(point.x, stepX), RoundToGrid(point.y, stepY)};
}

// Edges snap separately, so the size can change: with step 8, 3 to 12 becomes 0 to 16.
model::Rect SnapRectToGrid(const model::Rect& rect, int stepX, int stepY) {
    return {RoundToGrid(rect.left, stepX), RoundToGrid(rect.top, stepY), RoundToGrid(rect.right, stepX),
            RoundToGrid(rect.bottom, stepY)};
}

ScrollBarLayout LayoutScrollBars(model::Size page, model::Size client, int zoom, model::Point caret) {
    const ViewMapping mapping{{}, zoom};
    const int width = mapping.Unzoom(client.cx), height = mapping.Unzoom(client.cy);
    ScrollBarLayout layout;
    layout.vertical = page.cy > height;
    // One pixel more than the window still fits without a bar.
    layout.horizontal = page.cx > width + 1;
    layout.rangeX = layout.horizontal ? page.cx - width : 0;
    layout.rangeY = layout.vertical ? page.cy - height : 0;
    // Centres the caret, then clamps to the range. With page 1000 and visible width 400 the range
    // is 600: caret 500 scrolls to 300, caret 950 stops at 600.
    layout.scroll.x = std::min(layout.rangeX, std::max(0, static_cast<int>(caret.x) - width / 2));
    layout.scroll.y = std::min(layout.rangeY, std::max(0, static_cast<int>(caret.y) - height / 2));
    return layout;
}

int ZoomInStep(int zoom) {
    if (zoom >= kTopZoomStep) return zoom;
    // First step above the zoom: 120 and 100 both give 150. The check above keeps the search from
    // ending past the table.
    return *std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom);
}

int ZoomOutStep(int zoom) {
    if (zoom > kTopZoomStep) return kTopZoomStep;
    if (zoom <= kMinZoom) return zoom;
    // Last step below the zoom: 120 and 150 both give 100. The kMinZoom check keeps this from
    // stepping before the table.
    return *(std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom) - 1);
}

// Fits o to the reference r. The alignments move o without resizing it; the Same kinds keep its
// top left corner.
model::Rect ArrangedRect(ArrangeKind kind, const model::Rect& o, const model::Rect& r) {
    auto moved = [&](LONG dx, LONG dy) { return model::Rect{o.left + dx, o.top + dy, o.right + dx, o.bottom + dy}; };
    switch (kind) {
        case ArrangeKind::Left:
            return moved(r.left - o.left, 0);
        case ArrangeKind::Right:
            return moved(r.right - o.right, 0);
        case ArrangeKind::Top:
            return moved(0, r.top - o.top);
        case ArrangeKind::Bottom:
            return moved(0, r.bottom - o.bottom);
        case ArrangeKind::HorizCenter:
            // Centres on a shared horizontal line, so only the vertical position changes: o from
            // 10 to 30 against r from 100 to 200 moves by 130, to 140 to 160.
            return moved(0, r.top + (r.bottom - r.top) / 2 - (o.bottom - o.top) / 2 - o.top);
        case ArrangeKind::VertCenter:
            return moved(r.left + (r.right - r.left) / 2 - (o.right - o.left) / 2 - o.left, 0);
        case ArrangeKind::SameWidth:
            return {o.left, o.top, o.left + r.Width(), o.bottom};
        case ArrangeKind::SameHeight:
            return {o.left, o.top, o.right, o.top + r.Height()};
        case ArrangeKind::SameSize:
            return {o.left, o.top, o.left + r.Width(), o.top + r.Height()};
    }
    return o;
}

// A plain move gives equal left and right offsets and equal top and bottom ones; a resize makes
// them differ.
EdgeOffsets OffsetsBetween(const model::Rect& from, const model::Rect& to) {
    return {to.left - from.left, to.top - from.top, to.right - from.right, to.bottom - from.bottom};
}
