// CTrendCurveDraw: the editor has no sampled data to show in a trend
// window, so every trend curve carries a small invented series of samples
// (10 to 19 values of 0 to 99, read as per cent of the plot height) and
// draws it as a preview of the curve's type, width and colour. The series
// is made once and copied with its curve, so a copied curve looks the same.
// Drawing goes through a painter, so the geometry needs no window layer;
// colours are COLORREF values.
#pragma once

#include <vector>

#include "modelservices/Geometry.h"
#include "win32/types.h"
#include "pavimomodel_export.h"

namespace model {

// Pen styles of the preview lines; the numbers are the GDI's pen styles.
enum TrendPenStyle { kTrendPenSolid = 0, kTrendPenDash = 1, kTrendPenDot = 2, kTrendPenDashDot = 3, kTrendPenDashDotDot = 4 };

// Curve types as stored in a curve's style byte.
enum TrendCurveType {
    kTrendCurveLine = 0,
    kTrendCurveSteps = 1,
    kTrendCurveBars = 2,
    kTrendCurveDotted = 3,
    kTrendCurveDashed = 4,
    kTrendCurveDashDot = 5,
    kTrendCurveDashDotDot = 6,
};

class TrendCurvePainter {
public:
    virtual ~TrendCurvePainter() = default;
    // Segments drawn between BeginLines and EndLines use that pen, with a
    // transparent background for the gaps of broken pens.
    virtual void BeginLines(TrendPenStyle style, int width, DWORD colour) = 0;
    virtual void Segment(Point from, Point to) = 0;
    virtual void EndLines() = 0;
    // A rectangle filled in the colour, without outline.
    virtual void FillBar(const Rect& bar, DWORD colour) = 0;
};

}  // namespace model

class PAVIMOMODEL_EXPORT CTrendCurveDraw {
public:
    CTrendCurveDraw();
    CTrendCurveDraw(const CTrendCurveDraw& other);
    virtual ~CTrendCurveDraw() = default;
    // Takes the other series' samples; this series' flags stay.
    CTrendCurveDraw& operator=(const CTrendCurveDraw& other);

    // Fills the series once in the life of the curve.
    void GenerateSamples();
    void SetVertical(bool vertical) { vertical_ = vertical ? 1 : 0; }
    bool IsVertical() const { return vertical_ != 0; }
    const std::vector<LONG>& Samples() const { return samples_; }
    // For tests and for curves made from a stored look.
    void SetSamples(const std::vector<LONG>& samples);

    // Width index 0, 1, 2 draws 1, 2, 3 pixels wide; type 1 steps, 2 bars,
    // any other type a line in the type's pen.
    void Draw(model::TrendCurvePainter& painter, const model::Rect& rect, DWORD colour, int widthIndex,
              int curveType) const;
    // Turns a point a quarter turn in a vertical window: the time axis runs
    // from the bottom edge up, values grow from the right edge to the left.
    model::Point MapPoint(model::Point point, const model::Rect& rect) const;

    // What the series adds to the seed of the next one made.
    static constexpr LONG kSeedStep = 20;

private:
    void DrawLine(model::TrendCurvePainter& painter, const model::Rect& rect, DWORD colour, int width,
                  model::TrendPenStyle style) const;
    void DrawSteps(model::TrendCurvePainter& painter, const model::Rect& rect, DWORD colour, int width) const;
    void DrawBars(model::TrendCurvePainter& painter, const model::Rect& rect, DWORD colour, int width) const;
    LONG SampleY(int index, const model::Rect& rect) const;
    bool CanMap(const model::Rect& rect) const;

    LONG vertical_ = 0;
    LONG count_ = 0;
    std::vector<LONG> samples_;
    LONG generated_ = 0;
    LONG seed_ = 0;
};
