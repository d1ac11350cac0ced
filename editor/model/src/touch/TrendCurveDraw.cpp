/*
 * Makes a short random series for previewing a curve and draws it through a painter as a line, as
 * steps or as bars. Draw picks the form; each drawing routine works out its points for a
 * horizontal layout and sends them through MapPoint, which turns them when vertical_ is set.
 * Samples count as percentages of the rectangle's height. count_ and samples_ have to stay in
 * step, because the loops run to count_ and SampleY indexes with at(), which throws past the end.
 */
#include "model/touch/TrendCurveDraw.h"

#include <atomic>
#include <ctime>
#include <random>
#include <utility>

namespace {

// Starts at 20 and grows with every series made, so that series made in the
// same second still differ.
std::atomic<LONG> g_seedOffset{20};

constexpr int kMinSamples = 10;
constexpr int kSampleCountSpread = 20;
constexpr int kValueSpread = 100;

// Steps and bars need no case, since Draw sends them elsewhere before asking for a pen.
model::TrendPenStyle PenOfType(int curveType) {
    switch (curveType) {
    case model::kTrendCurveDotted: return model::kTrendPenDot;
    case model::kTrendCurveDashed: return model::kTrendPenDash;
    case model::kTrendCurveDashDot: return model::kTrendPenDashDot;
    case model::kTrendCurveDashDotDot: return model::kTrendPenDashDotDot;
    default: return model::kTrendPenSolid;
    }
}

}  // namespace

// fetch_add returns the value before the addition, so the step is added once more to get this
// object's seed. Two objects made at once on different threads still get different seeds.
CTrendCurveDraw::CTrendCurveDraw() : seed_(g_seedOffset.fetch_add(kSeedStep) + kSeedStep) {}

CTrendCurveDraw::CTrendCurveDraw(const CTrendCurveDraw& other) : CTrendCurveDraw() { *this = other; }

// Copies the series but neither seed_ nor generated_. A target that has already generated keeps
// the copied samples when GenerateSamples is called again; one that has not would replace them.
CTrendCurveDraw& CTrendCurveDraw::operator=(const CTrendCurveDraw& other) {
    if (this == &other) return *this;
    count_ = other.count_;
    samples_ = other.samples_;
    return *this;
}

void CTrendCurveDraw::GenerateSamples() {
    if (generated_) return;
    // A generator of the series' own: seeding the process-wide one would
    // disturb every other user of it.
    std::minstd_rand generator(static_cast<unsigned>(std::time(nullptr)) + static_cast<unsigned>(seed_));
    int count = 0;
    // The remainder lies in 0 to 19 and anything below 10 is drawn again, so a 7 is rejected and
    // the series ends up with 10 to 19 samples.
    while ((count = static_cast<int>(generator() % kSampleCountSpread)) < kMinSamples) {
    }
    samples_.clear();
    for (int i = 0; i < count; ++i) samples_.push_back(static_cast<LONG>(generator() % kValueSpread));
    count_ = count;
    generated_ = 1;
}

void CTrendCurveDraw::SetSamples(const std::vector<LONG>& samples) {
    samples_ = samples;
    count_ = static_cast<LONG>(samples.size());
}

// Only the vertical layout divides by width and height, so only there does an empty rectangle rule
// out drawing.
bool CTrendCurveDraw::CanMap(const model::Rect& rect) const {
    return !vertical_ || (rect.Width() != 0 && rect.Height() != 0);
}

// Turns the plot so that the horizontal axis runs upwards from the bottom. In a rectangle from 0,0
// to 200,100 the point 50,25 becomes x = 25 / 100 * 200 = 50 and y = 100 - 100 * 50 / 200 = 75.
model::Point CTrendCurveDraw::MapPoint(model::Point point, const model::Rect& rect) const {
    if (!vertical_ || !CanMap(rect)) return point;
    const long double width = rect.Width();
    const long double height = rect.Height();
    const auto x = static_cast<LONG>(static_cast<long double>(point.y - rect.top) / height * width);
    const auto y = static_cast<LONG>(height * static_cast<long double>(point.x - rect.left) / width);
    return {rect.left + x, rect.bottom - y};
}

// With a height and bottom of 200, a sample of 25 lies 50 above the bottom, at 150.
LONG CTrendCurveDraw::SampleY(int index, const model::Rect& rect) const {
    const float scale = static_cast<float>(rect.Height()) * 0.01f;
    return static_cast<LONG>(static_cast<float>(rect.bottom) - static_cast<float>(samples_.at(index)) * scale);
}

void CTrendCurveDraw::Draw(model::TrendCurvePainter& painter, const model::Rect& rect, DWORD colour,
                           int widthIndex, int curveType) const {
    // An empty series has to stop here, because the drawing routines divide the width by count_.
    if (count_ <= 0 || !CanMap(rect)) return;
    const int width = widthIndex + 1;
    if (curveType == model::kTrendCurveSteps)
        DrawSteps(painter, rect, colour, width);
    else if (curveType == model::kTrendCurveBars)
        DrawBars(painter, rect, colour, width);
    else
        DrawLine(painter, rect, colour, width, PenOfType(curveType));
}

void CTrendCurveDraw::DrawLine(model::TrendCurvePainter& painter, const model::Rect& rect, DWORD colour,
                               int width, model::TrendPenStyle style) const {
    const float step = static_cast<float>(rect.Width()) / static_cast<float>(count_);
    painter.BeginLines(style, width, colour);
    // The line starts in the bottom left corner and sample i lies at (i + 1) steps. With 10
    // samples over a width of 100 the first is at 10 and the last at the right edge.
    model::Point previous{rect.left, rect.bottom};
    for (int i = 0; i < count_; ++i) {
        const model::Point next{static_cast<LONG>(static_cast<float>(i + 1) * step + static_cast<float>(rect.left)),
                                SampleY(i, rect)};
        painter.Segment(MapPoint(previous, rect), MapPoint(next, rect));
        previous = next;
    }
    painter.EndLines();
}

void CTrendCurveDraw::DrawSteps(model::TrendCurvePainter& painter, const model::Rect& rect, DWORD colour,
                                int width) const {
    const float step = static_cast<float>(rect.Width()) / static_cast<float>(count_);
    painter.BeginLines(model::kTrendPenSolid, width, colour);
    model::Point previous{rect.left, rect.bottom};
    for (int i = 0; i < count_; ++i) {
        const LONG y = SampleY(i, rect);
        const LONG nextX = static_cast<LONG>(static_cast<float>(i + 1) * step + static_cast<float>(rect.left));
        // Each sample gives two segments: up or down at the old x, then across to the new one.
        const model::Point riser{previous.x, y};
        const model::Point tread{nextX, y};
        painter.Segment(MapPoint(previous, rect), MapPoint(riser, rect));
        painter.Segment(MapPoint(riser, rect), MapPoint(tread, rect));
        previous = tread;
    }
    painter.EndLines();
}

void CTrendCurveDraw::DrawBars(model::TrendCurvePainter& painter, const model::Rect& rect, DWORD colour,
                               int width) const {
    const long double step = static_cast<long double>(rect.Width()) / count_;
    for (int i = 0; i < count_; ++i) {
        const LONG x = static_cast<LONG>(i * step) + rect.left;
        const model::Point top = MapPoint({x, SampleY(i, rect)}, rect);
        const model::Point foot = MapPoint({x + width, rect.bottom}, rect);
        // Turning can swap the corners. In the 200 by 100 example a bar of width 2 with its top at
        // 50,25 maps to 50,75 and its foot to 200,74, so the edges need sorting before the fill.
        painter.FillBar(model::Rect{top.x, top.y, foot.x, foot.y}.Normalized(), colour);
    }
}
