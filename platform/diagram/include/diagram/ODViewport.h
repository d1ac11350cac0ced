// How a viewport measures a model: logical units per panel pixel along each
// axis. The keypad editor keeps one unit per pixel; the conversions exist so
// that every place that turns units into pixels says which axis it means.
#pragma once

namespace diagram {

class CODViewport {
public:
    // Non-positive measures are refused: they would make every conversion
    // divide by zero or flip the canvas.
    void SetMeasure(double unitsPerPixelX, double unitsPerPixelY) {
        if (unitsPerPixelX > 0) m_unitsX = unitsPerPixelX;
        if (unitsPerPixelY > 0) m_unitsY = unitsPerPixelY;
    }
    double LogicalToPixelX(double units) const { return units / m_unitsX; }
    double LogicalToPixelY(double units) const { return units / m_unitsY; }
    double PixelToLogicalX(double pixels) const { return pixels * m_unitsX; }
    double PixelToLogicalY(double pixels) const { return pixels * m_unitsY; }

private:
    double m_unitsX = 1.0;
    double m_unitsY = 1.0;
};

}  // namespace diagram
