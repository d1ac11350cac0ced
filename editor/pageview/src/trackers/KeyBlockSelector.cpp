/*
 * Spans a block selection with the arrow keys: Init sets the fixed corner, and each accepted Step
 * moves the opposite one and returns the rectangle between them.
 */
#include "pageview/trackers/KeyBlockSelector.h"

#include <algorithm>

#include "pageview/views/PageViewGeometry.h"
#include "win32ui/messages.h"

void CKeyBlockSelector::Init(model::Point at, bool snap, model::Size grid) {
    m_anchor = snap ? SnapPointToGrid(at, grid.cx, grid.cy) : at;
    m_current = at;
    m_bFirstMove = true;
}

std::optional<model::Rect> CKeyBlockSelector::Step(UINT key, int stepX, int stepY, const model::Rect& bounds,
                                                   bool snap, model::Size grid) {
    const bool horizontal = key == VK_LEFT || key == VK_RIGHT;
    if (!horizontal && key != VK_UP && key != VK_DOWN) return std::nullopt;
    const int dx = key == VK_LEFT ? -stepX : key == VK_RIGHT ? stepX : 0;
    const int dy = key == VK_UP ? -stepY : key == VK_DOWN ? stepY : 0;
    model::Point p{m_current.x + dx, m_current.y + dy};
    // The first key opens the other direction too: from (80,80) with steps 8 and 16, Right gives
    // (88,96), not a flat band.
    if (m_bFirstMove) {
        if (horizontal) p.y += stepY;
        else p.x += stepX;
    } else if (horizontal && p.x == m_anchor.x) {
        // Steps over the anchor's column, so the block never collapses to zero width.
        p.x += dx;
    } else if (!horizontal && p.y == m_anchor.y) {
        p.y += dy;
    }
    const model::Rect allowed{bounds.left, bounds.top, bounds.right + stepX, bounds.bottom + stepY};
    if (!allowed.Contains(p)) return std::nullopt;
    if (snap) p = SnapPointToGrid(p, grid.cx, grid.cy);
    // Snapping may undo the step; nothing then changes.
    if (p.x == m_current.x && p.y == m_current.y) return std::nullopt;
    m_current = p;
    m_bFirstMove = false;
    return model::Rect{std::min(m_anchor.x, p.x), std::min(m_anchor.y, p.y), std::max(m_anchor.x, p.x),
                       std::max(m_anchor.y, p.y)};
}
