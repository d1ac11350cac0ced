// How a viewport measures a model: logical units per panel pixel along each
// axis. The keypad editor keeps one unit per pixel; the conversions exist so
// that every place that turns units into pixels says which axis it means.
#pragma once

#include <cstdint>

namespace diagram {

// A ruler along one edge of a viewport: its measure (logical units per
// pixel, as the viewport's), whether it shows, and the zoom percentages
// above and below which it shows finer or coarser ticks.
struct ODRuler {
    double unitsPerPixel = 1.0;
    bool visible = true;
    int upperDetail = 0;
    int lowerDetail = 0;
};

class CODViewport {
public:
    // A shown ruler takes this many screen pixels at the canvas's edge.
    static constexpr int kRulerSize = 20;
    ODRuler& HorzRuler() { return m_horzRuler; }
    ODRuler& VertRuler() { return m_vertRuler; }
    const ODRuler& HorzRuler() const { return m_horzRuler; }
    const ODRuler& VertRuler() const { return m_vertRuler; }
    // Where the canvas starts in the window: right of the vertical ruler
    // and below the horizontal one, when they show.
    int32_t CanvasLeft() const { return m_vertRuler.visible ? kRulerSize : 0; }
    int32_t CanvasTop() const { return m_horzRuler.visible ? kRulerSize : 0; }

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

    // The snap grid's spacing in pixels; below 1 pixel is taken as 1, since
    // the grid divides every position snapped to it.
    void SetGridSpacing(int width, int height) {
        m_gridWidth = width < 1 ? 1 : width;
        m_gridHeight = height < 1 ? 1 : height;
    }
    int GetGridWidth() const { return m_gridWidth; }
    int GetGridHeight() const { return m_gridHeight; }
    // Whether the grid's points show; moves and sizes snap to it either way.
    void SetGridVisible(bool visible) { m_gridVisible = visible; }
    bool IsGridVisible() const { return m_gridVisible; }

    // The scrollable canvas in logical units.
    void SetVirtualSize(int32_t width, int32_t height) {
        m_virtualWidth = width < 0 ? 0 : width;
        m_virtualHeight = height < 0 ? 0 : height;
    }
    int32_t GetVirtualWidth() const { return m_virtualWidth; }
    int32_t GetVirtualHeight() const { return m_virtualHeight; }

    // The zoom of the screen mapping in percent: logical units stay what
    // they are, only their size on the screen changes. Kept within
    // kMinZoom to kMaxZoom, so a point never collapses or overflows.
    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 1000;
    void SetZoom(int percent) { m_zoom = percent < kMinZoom ? kMinZoom : percent > kMaxZoom ? kMaxZoom : percent; }
    int GetZoom() const { return m_zoom; }
    // Logical units to screen pixels and back; a screen pixel belongs to the
    // unit it falls in.
    int32_t LogicalToDevice(int32_t units) const { return static_cast<int32_t>(int64_t(units) * m_zoom / 100); }
    int32_t DeviceToLogical(int32_t pixels) const {
        const int64_t scaled = int64_t(pixels) * 100;
        return static_cast<int32_t>(scaled >= 0 ? scaled / m_zoom : -((-scaled + m_zoom - 1) / m_zoom));
    }

private:
    ODRuler m_horzRuler;
    ODRuler m_vertRuler;
    double m_unitsX = 1.0;
    double m_unitsY = 1.0;
    int m_gridWidth = 1;
    int m_gridHeight = 1;
    bool m_gridVisible = true;
    int32_t m_virtualWidth = 0;
    int32_t m_virtualHeight = 0;
    int m_zoom = 100;
};

}  // namespace diagram
