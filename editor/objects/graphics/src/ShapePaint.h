// The pen and brush of a vector shape selected for one drawing: a solid pen
// of the line width and colour, no brush or a solid one of the fill colour,
// transparent background; everything restored and freed afterwards.
#pragma once

#include "afxui/Gdi.h"
#include "sOBHDR.h"

namespace graphics {

class ShapePaint {
public:
    ShapePaint(CDC* dc, const sOBHDR& head, BYTE fillIndex);
    ~ShapePaint();
    ShapePaint(const ShapePaint&) = delete;
    ShapePaint& operator=(const ShapePaint&) = delete;

    int Width() const { return m_width; }

private:
    CDC* m_dc;
    int m_width;
    int m_previousMode;
    HBRUSH m_brush = nullptr;
    HPEN m_pen = nullptr;
    HGDIOBJ m_previousBrush = nullptr;
    HGDIOBJ m_previousPen = nullptr;
};

}  // namespace graphics
