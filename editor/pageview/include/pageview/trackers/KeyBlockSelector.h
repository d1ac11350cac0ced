// Ctrl with the arrow keys stretches the view's cursor block from where the
// caret stood when the first such key came.
#pragma once

#include <optional>

#include "pavimopageview_export.h"
#include "modelservices/Geometry.h"
#include "win32/types.h"

class PAVIMOPAGEVIEW_EXPORT CKeyBlockSelector {
public:
    // The anchor (snapped to the grid when snapping is on) and the free
    // corner start at the point.
    void Init(model::Point at, bool snap, model::Size grid);
    // Moves the free corner one step: the first step also advances the
    // other coordinate, so the block is never empty; later steps skip the
    // anchor's own column or row. The new block (anchor to corner), or
    // nothing when the step would leave the bounds (widened by one step to
    // the right and bottom) or changed nothing.
    std::optional<model::Rect> Step(UINT key, int stepX, int stepY, const model::Rect& bounds, bool snap,
                                    model::Size grid);

    model::Point GetAnchor() const { return m_anchor; }
    model::Point GetCurrent() const { return m_current; }

private:
    model::Point m_anchor{};
    model::Point m_current{};
    bool m_bFirstMove = true;
};
