// The invented preview series of trend curves and its geometry: lines,
// steps and bars, in horizontal and turned windows.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/touch/TrendCurveData.h"
#include "model/touch/TrendCurveDraw.h"
#include "model/touch/TrendWndData.h"

namespace {

using model::Point;
using model::Rect;

// Trend curves are drawn into a painter that records segments, bars and pen settings instead of
// painting, so the geometry can be compared point by point. The drawing tests fix the samples
// through SeriesOf, call Draw with a plot rectangle, colour, line width and line type, and then
// read the recorder. The others cover how samples are invented and whether a copied curve or
// window keeps its series.
struct Recorder : model::TrendCurvePainter {
    void BeginLines(model::TrendPenStyle style, int width, DWORD colour) override {
        penStyle = style;
        penWidth = width;
        penColour = colour;
        ++begun;
    }
    void Segment(Point from, Point to) override { segments.push_back({from, to}); }
    void EndLines() override { ++ended; }
    void FillBar(const Rect& bar, DWORD colour) override {
        bars.push_back(bar);
        penColour = colour;
    }
    struct Line {
        Point from, to;
    };
    std::vector<Line> segments;
    std::vector<Rect> bars;
    int penStyle = -1, penWidth = 0, begun = 0, ended = 0;
    DWORD penColour = 0;
};

CTrendCurveDraw SeriesOf(std::vector<LONG> samples, bool vertical = false) {
    CTrendCurveDraw series;
    series.SetSamples(samples);
    series.SetVertical(vertical);
    return series;
}

TEST(TrendCurveDraw, AGeneratedSeriesHas10To19SamplesOf0To99AndSeriesMadeTogetherDiffer) {
    std::vector<std::vector<LONG>> seen;
    // The series are made in quick succession, so a generator seeded afresh from a coarse clock
    // would show up as equal neighbours.
    for (int i = 0; i < 50; ++i) {
        CTrendCurveDraw series;
        series.GenerateSamples();
        const auto& samples = series.Samples();
        ASSERT_GE(samples.size(), 10u);
        ASSERT_LE(samples.size(), 19u);
        for (LONG v : samples) {
            ASSERT_GE(v, 0);
            ASSERT_LE(v, 99);
        }
        // This must be a copy: samples may refer to the series' own storage, and would then
        // compare equal to itself after the second call.
        const auto before = samples;
        series.GenerateSamples();
        EXPECT_EQ(series.Samples(), before) << "a series is made once";
        seen.push_back(samples);
    }
    int sameAsPrevious = 0;
    for (std::size_t i = 1; i < seen.size(); ++i) sameAsPrevious += seen[i] == seen[i - 1];
    EXPECT_EQ(sameAsPrevious, 0);
}

TEST(TrendCurveDraw, ALineOfTenSamplesStartsBottomLeftAndEndsAtTheRightEdge) {
    // Ten samples over a width of 100 take 10 each. The line starts in the corner, so ten samples
    // give ten segments; 99 ends at y = 220 - 99 * 200 / 100 = 22.
    const auto series = SeriesOf({0, 10, 20, 30, 40, 50, 60, 70, 80, 99});
    Recorder recorder;
    const Rect plot{10, 20, 110, 220};
    series.Draw(recorder, plot, 0x0000FF, 2, model::kTrendCurveLine);
    ASSERT_EQ(recorder.segments.size(), 10u);
    EXPECT_EQ(recorder.segments.front().from, (Point{10, 220}));
    EXPECT_EQ(recorder.segments.front().to, (Point{20, 220})) << "a sample of 0 lies on the bottom edge";
    EXPECT_EQ(recorder.segments.back().to, (Point{110, 22})) << "99 lies 99 % of the height above it";
    for (std::size_t i = 1; i < recorder.segments.size(); ++i)
        EXPECT_EQ(recorder.segments[i].from, recorder.segments[i - 1].to);
    // The pen is one wider than the line width passed: 2 gives 3 here, and 0 still gives 1 below.
    EXPECT_EQ(recorder.penWidth, 3);
    EXPECT_EQ(recorder.penStyle, model::kTrendPenSolid);
    EXPECT_EQ(recorder.penColour, 0x0000FFu);
    EXPECT_EQ(recorder.begun, 1);
    EXPECT_EQ(recorder.ended, 1);
}

TEST(TrendCurveDraw, EachLineTypeHasItsPen) {
    const struct {
        int type;
        int pen;
    } cases[] = {{0, model::kTrendPenSolid}, {3, model::kTrendPenDot},     {4, model::kTrendPenDash},
                 {5, model::kTrendPenDashDot}, {6, model::kTrendPenDashDotDot}, {7, model::kTrendPenSolid}};
    for (const auto& c : cases) {
        // A fresh recorder for each case keeps the pen of the case before from satisfying the
        // check.
        Recorder recorder;
        SeriesOf({1, 2}).Draw(recorder, {0, 0, 10, 10}, 0, 0, c.type);
        EXPECT_EQ(recorder.penStyle, c.pen) << "type " << c.type;
        EXPECT_EQ(recorder.penWidth, 1);
    }
}

TEST(TrendCurveDraw, StepsRiseThenRunToTheNextSample) {
    Recorder recorder;
    // Each sample takes 50 of the width and two segments, one upright and one level: up to y = 50,
    // along to x = 50, down to y = 100 for the 0, along to x = 100.
    SeriesOf({50, 0}).Draw(recorder, {0, 0, 100, 100}, 0, 1, model::kTrendCurveSteps);
    ASSERT_EQ(recorder.segments.size(), 4u);
    EXPECT_EQ(recorder.segments[0].from, (Point{0, 100}));
    EXPECT_EQ(recorder.segments[0].to, (Point{0, 50}));
    EXPECT_EQ(recorder.segments[1].to, (Point{50, 50}));
    EXPECT_EQ(recorder.segments[2].to, (Point{50, 100}));
    EXPECT_EQ(recorder.segments[3].to, (Point{100, 100}));
    EXPECT_EQ(recorder.penWidth, 2);
}

TEST(TrendCurveDraw, BarsStandOnTheBottomEdgeAsWideAsTheLineWidth) {
    Recorder recorder;
    // Bars start 100 / 2 = 50 apart, at x = 10 and 60, and line width 2 makes them 3 wide. A
    // sample of 25 puts the top at 100 - 25 = 75.
    SeriesOf({50, 25}).Draw(recorder, {10, 0, 110, 100}, 0x00FF00, 2, model::kTrendCurveBars);
    ASSERT_EQ(recorder.bars.size(), 2u);
    EXPECT_EQ(recorder.bars[0], (Rect{10, 50, 13, 100}));
    EXPECT_EQ(recorder.bars[1], (Rect{60, 75, 63, 100}));
    EXPECT_TRUE(recorder.segments.empty());
}

TEST(TrendCurveDraw, ATurnedWindowMapsTheTimeAxisFromTheBottomUp) {
    const auto series = SeriesOf({0}, true);
    const Rect plot{10, 20, 110, 220};
    // Time runs up the height, y = 220 - (x - 10) * 200 / 100, and the value runs across, x = 10 +
    // (y - 20) * 100 / 200. The bottom left corner therefore lands at the bottom right.
    EXPECT_EQ(series.MapPoint({10, 220}, plot), (Point{110, 220}));
    EXPECT_EQ(series.MapPoint({110, 220}, plot), (Point{110, 20}));
    EXPECT_EQ(series.MapPoint({10, 20}, plot), (Point{10, 220}));
    const auto flat = SeriesOf({0});
    EXPECT_EQ(flat.MapPoint({33, 44}, plot), (Point{33, 44}));
    Recorder recorder;
    // Left equals right, and scaling a time offset by height over width would divide by zero.
    series.Draw(recorder, {10, 20, 10, 220}, 0, 0, model::kTrendCurveLine);
    EXPECT_TRUE(recorder.segments.empty()) << "no mapping for a plot without width";
}

TEST(TrendCurveDraw, CopiedCurvesAndWindowsKeepTheirSeries) {
    CTrendCurveData curve;
    curve.GetPreview().SetSamples({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const CTrendCurveData copy(curve);
    EXPECT_EQ(copy.GetPreview().Samples(), curve.GetPreview().Samples());

    CTrendWndData window;
    window.AddCurve(std::make_unique<CTrendCurveData>(curve));
    // The copy starts without curves, so the series it shows can only have come across with the
    // copied curve.
    CTrendWndData windowCopy;
    windowCopy.CopyFrom(window);
    ASSERT_EQ(windowCopy.GetCurveCount(), 1);
    EXPECT_EQ(windowCopy.GetCurve(0)->GetPreview().Samples(), curve.GetPreview().Samples());
}

}  // namespace
