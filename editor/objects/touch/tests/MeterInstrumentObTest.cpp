// The meter instrument on a canvas: where its scale puts values, which value
// ranges and labels it draws, what the panel picture leaves out, and what
// its description says.
#include "model/touch/MeterInstrumentData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LookFixture.h"
#include "touchobjects/MeterInstrumentOb.h"

using namespace touch;

namespace {

// A meter record with the scale given and the rest as a new meter has it.
sMETERREC Scale(LONG minimum, LONG maximum, SHORT start = 0, SHORT range = 270, LONG origin = 0, LONG direction = 0) {
    // The record is taken by value because data is a local that ends with this function; a
    // reference would dangle in the tests.
    CMeterInstrumentData data;
    data.SetDefaults();
    sMETERREC meter = data.GetMeterRecord();
    meter.displayMin = minimum;
    meter.displayMax = maximum;
    meter.startAngle = start;
    meter.angleRange = range;
    meter.origin = origin;
    meter.direction = direction;
    // The copy must not own the chunk's heap texts.
    for (int i = 0; i < METER_CAPTIONS; ++i) meter.captions[i] = 0;
    for (int i = 0; i < METER_STATES; ++i) meter.pictureNames[i] = meter.altPictureNames[i] = meter.pictures[i] = 0;
    meter.variableName = 0;
    return meter;
}

// Angles compared as directions on the screen.
long double Direction(long double degrees) {
    // fmod keeps the sign of its dividend, so -90 stays -90 and needs the extra 360 to become 270,
    // while 630 becomes 270 directly. Without this step, equal directions a whole turn apart would
    // compare as different.
    const long double turned = std::fmod(degrees, 360.0L);
    return turned < 0 ? turned + 360 : turned;
}

// The scale divides by 1 instead of its empty range.
TEST(MeterScale, AnEmptyRangePutsEveryValueAtTheMinimumsAngle) {
    // Value 50 lies 0 above the minimum, and 0 / 1 of the 180 degrees adds nothing to the start
    // angle of 30. The label step is 0 as well, so the labels all repeat the minimum.
    sMETERREC meter = Scale(50, 50, 30, 180);
    meter.labelCount = 3;
    EXPECT_EQ(MeterAngleOf(meter, 50), MeterStartAngle(meter));
    EXPECT_EQ(MeterStartAngle(meter), 30);
    for (const MeterLabel& label : MeterLabels(meter)) EXPECT_EQ(label.text, "50");
}

// Angles grow clockwise on the screen from 0 at the right, which makes 270 straight up. Four steps
// over 0 to 100 give 0, 25, 50 and 75; on a full circle 100 would land on top of 0 and is left
// out, while the 270-degree scale has a separate place for it.
TEST(MeterScale, AFullCircleFromNorthPutsMinimumAndMaximumStraightUpAndLabelsEachPlaceOnce) {
    sMETERREC meter = Scale(0, 100, 0, 360, 1, 0);
    meter.labelCount = 4;
    EXPECT_EQ(Direction(MeterAngleOf(meter, 0)), 270);
    EXPECT_EQ(Direction(MeterAngleOf(meter, 100)), 270);
    const std::vector<MeterLabel> labels = MeterLabels(meter);
    ASSERT_EQ(labels.size(), 4u) << "no label is drawn twice";
    EXPECT_EQ(labels.back().text, "75");
    meter.angleRange = 270;
    EXPECT_EQ(MeterLabels(meter).size(), 5u) << "an open scale labels its maximum too";
}

// Direction 1 makes the angles run negative: the scale starts at -180, the left, and half of its
// 180 degrees further on is -270, the same direction as 90, straight down.
TEST(MeterScale, CounterClockwiseScalesTurnTheOtherWay) {
    const sMETERREC meter = Scale(0, 100, 0, 180, 2, 1);
    EXPECT_EQ(MeterAngleOf(meter, 0), -180);
    EXPECT_EQ(MeterAngleOf(meter, 50), -270);
}

// A start below the minimum is moved up to it and the end is then kept as given, so 10..90 on a
// scale of 20..80 yields 20..90. An end above the maximum is cut when the start already lies on
// the scale. A range wholly off the scale yields nullopt, which differs from an empty span.
TEST(MeterScale, ValueRangesAreClippedToTheScale) {
    struct Case {
        LONG start, end, minimum, maximum;
        std::optional<std::pair<LONG, LONG>> drawn;
    } cases[] = {
        {10, 90, 20, 80, std::pair<LONG, LONG>{20, 90}},
        {50, 100, 50, 80, std::pair<LONG, LONG>{50, 80}},
        {30, 60, 20, 80, std::pair<LONG, LONG>{30, 60}},
        {0, 10, 20, 80, std::nullopt},
        {90, 120, 20, 80, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeterArcSpan(c.start, c.end, c.minimum, c.maximum), c.drawn) << c.start << ".." << c.end;
}

// The rectangle is 100 by 80, so 50 percent would be exactly 50 and 40; the centre lies one pixel
// beyond each, even with no fraction to round. The radius is half of 60 percent of 80, the shorter
// side here: 24.
TEST(MeterScale, TheCentreIsRoundedUpFromTheGaugePosition) {
    sMETERREC meter = Scale(0, 100);
    meter.gaugeX = 50;
    meter.gaugeY = 50;
    meter.gaugeSize = 60;
    const MeterFrame frame = MeterFrameIn(meter, {10, 20, 110, 100});
    EXPECT_EQ(frame.cx - 10, 51);
    EXPECT_EQ(frame.cy - 20, 41);
    EXPECT_EQ(frame.radius, 80 * 60 / 200);
}

// The first radius is where the tick begins, so style 3 counts down from 40 to 30 and the pair is
// not sorted. In the last case 4 - 10 would be -6, which is held to 1.
TEST(MeterScale, TicksLieOutsideAcrossOrInsideTheScale) {
    EXPECT_EQ(MeterTickRadii(40, 10, 1), std::make_pair(40, 50));
    EXPECT_EQ(MeterTickRadii(40, 10, 2), std::make_pair(35, 45));
    EXPECT_EQ(MeterTickRadii(40, 10, 3), std::make_pair(40, 30));
    EXPECT_EQ(MeterTickRadii(4, 10, 3), std::make_pair(4, 1)) << "a radius stays at least 1";
}

// Values stay whole numbers and the decimals only shift the point: five steps of 200, each divided
// by 100 for display, turn 200 into 2.00.
TEST(MeterScale, LabelsShowTheirDecimals) {
    sMETERREC meter = Scale(0, 1000);
    meter.labelCount = 5;
    meter.labelDecimals = 2;
    const std::vector<MeterLabel> labels = MeterLabels(meter);
    ASSERT_EQ(labels.size(), 6u);
    EXPECT_EQ(labels.front().text, "0.00");
    EXPECT_EQ(labels[1].text, "2.00");
    EXPECT_EQ(labels.back().text, "10.00");
}

// Values a record may bring that the scale must survive: decimals beyond
// what a divisor holds, counts beyond the record's arrays, a signed range
// whose 32-bit difference wraps.
TEST(MeterScale, RecordValuesOutOfRangeAreKeptInBounds) {
    // The range is 4000000000, above the signed 32-bit limit of 2147483647. A quarter of it is
    // 1000000000, so the third label is exactly 0. Nine decimals are the limit because 10 to the
    // ninth is the largest power of ten that fits 32 bits.
    sMETERREC meter = Scale(-2000000000, 2000000000);
    meter.labelCount = 4;
    meter.labelDecimals = 40;
    meter.arcCount = 200;
    meter.captionCount = 9;
    EXPECT_EQ(MeterDecimals(meter), 9);
    EXPECT_EQ(MeterArcCount(meter), METER_ARCS);
    EXPECT_EQ(MeterTitleCount(meter), METER_CAPTIONS);
    const std::vector<MeterLabel> labels = MeterLabels(meter);
    ASSERT_EQ(labels.size(), 5u);
    EXPECT_EQ(labels.front().text, "-2.000000000");
    EXPECT_EQ(labels[2].text, "0.000000000") << "the step is taken in 64 bits";
    EXPECT_EQ(labels.back().text, "2.000000000");
    EXPECT_LT(MeterAngleOf(meter, -2000000000.0L), MeterAngleOf(meter, 2000000000.0L));
}

// A meter 120 pixels square with its labels, ticks, ranges and captions switched off, and
// different colours for frame, hub and needle, so that a pixel's colour tells which part drew it.
// Each test turns on what it needs.
class MeterDrawing : public LookTest {
protected:
    MeterDrawing() {
        data = new CMeterInstrumentData;
        cellOwner.reset(data);
        data->SetDefaults();
        data->SetRectExact({10, 10, 130, 130});
        sMETERREC& meter = data->GetMeterRecord();
        meter.touch.head.paletteKind = 0;
        meter.touch.head.colour2 = 15;  // white background
        meter.frameColour = 0;
        meter.needleColour = 12;
        meter.needleCentreColour = 9;
        meter.needleCentreSize = 20;
        meter.labelCount = 0;
        meter.majorTicks = 0;
        meter.arcCount = 0;
        meter.captionCount = 0;
        // Attached only once: the tests change the record through data afterwards and rely on Draw
        // seeing those changes.
        object.AttachData(data);
    }
    // The rectangle must match the one set in the constructor, or the sampled points miss the
    // drawn meter. The frame is worked out anew on each call, so it follows changes to the record.
    MeterFrame Frame() const { return MeterFrameIn(data->GetMeterRecord(), {10, 10, 130, 130}); }

    // Declared before object so that it is destroyed after it; data is a plain pointer to the same
    // meter and owns nothing.
    std::unique_ptr<CMeterInstrumentData> cellOwner;
    CMeterInstrumentData* data = nullptr;
    CMeterInstrumentOb object;
    DrawCanvas canvas{160, 160};
};

TEST_F(MeterDrawing, AnOpaqueMeterIsFramedAndShowsNeedleAndHubOnlyInTheEditor) {
    object.Draw(&canvas.dc, nullptr, 0);
    EXPECT_EQ(canvas.At(10, 60), Colour(0)) << "the frame";
    EXPECT_EQ(canvas.At(Frame().cx, Frame().cy), Colour(9)) << "the hub";
    canvas.Clear();
    object.Draw(&canvas.dc, nullptr, 1);
    EXPECT_EQ(canvas.At(10, 60), Colour(0));
    EXPECT_NE(canvas.At(Frame().cx, Frame().cy), Colour(9)) << "the panel draws the hub itself";
    // The search starts one pixel inside the rectangle, which leaves out the frame, and covers the
    // whole inside because the needle's position does not matter here.
    const std::set<COLORREF> found = ColoursIn(canvas, {11, 11, 129, 129});
    EXPECT_EQ(found.count(Colour(12)), 0u) << "the panel draws the needle itself";
}

TEST_F(MeterDrawing, ATransparentMeterHasNoFrameInTheEditorAndTheTransparentColourInThePanelPicture) {
    data->GetMeterRecord().touch.head.drawMode = 1;
    // Green is used by no other part of this meter, so finding it on the edge and inside shows
    // that the transparent colour replaced both frame and fill.
    data->SetColour5Value(RGB(0, 255, 0));
    object.Draw(&canvas.dc, nullptr, 0);
    EXPECT_FALSE(canvas.Painted(10, 60));
    EXPECT_FALSE(canvas.Painted(20, 20)) << "nor a fill";
    canvas.Clear();
    object.Draw(&canvas.dc, nullptr, 1);
    EXPECT_EQ(canvas.At(10, 60), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(20, 20), RGB(0, 255, 0));
}

TEST_F(MeterDrawing, ValueRangesAndTicksAreDrawnOnTheScale) {
    sMETERREC& meter = data->GetMeterRecord();
    meter.displayMin = 0;
    meter.displayMax = 100;
    meter.origin = 0;
    meter.direction = 0;
    meter.startAngle = 0;
    meter.angleRange = 90;
    // Style 3 runs inwards from the scale, so with size 8 the samples at radius - 4 fall in the
    // middle of the band. The range 0..50 covers half of the 90 degrees, ending at 45, between the
    // two sampled angles.
    meter.tickStyle = 3;
    meter.tickSize = 8;
    meter.arcCount = 1;
    meter.arcStarts[0] = 0;
    meter.arcEnds[0] = 50;
    meter.arcColours[0] = 10;
    meter.needleCentreSize = 0;
    meter.needleLength = 50;
    object.Draw(&canvas.dc, nullptr, 1);
    const MeterFrame frame = Frame();
    // Inside the band at 20 degrees (value 22), and not at 70 (value 77).
    const auto [x, y] = MeterPoint(frame.cx, frame.cy, 20, frame.radius - 4);
    EXPECT_EQ(canvas.At(x, y), Colour(10));
    const auto [x2, y2] = MeterPoint(frame.cx, frame.cy, 70, frame.radius - 4);
    EXPECT_NE(canvas.At(x2, y2), Colour(10));
}

// A value range far beyond an empty scale turns the band many times round:
// it is drawn once round, and the drawing ends.
TEST_F(MeterDrawing, AValueRangeFarBeyondTheScaleIsDrawnOnceRound) {
    sMETERREC& meter = data->GetMeterRecord();
    // With an empty range each unit of value is a full 360 degrees, so 2000000000 would mean
    // 720000000000 degrees, far more than an int holds.
    meter.displayMin = meter.displayMax = 0;
    meter.angleRange = 360;
    meter.tickSize = 8;
    meter.arcCount = 1;
    // The start must lie below the minimum: only then is the end kept as given. A start of 0 would
    // have the end cut to the maximum of 0, and the band would never turn far.
    meter.arcStarts[0] = -1;
    meter.arcEnds[0] = 2000000000;
    meter.arcColours[0] = 10;
    EXPECT_LE(MeterAngleOf(meter, 2000000000.0L), std::numeric_limits<int>::max()) << "held to an int";
    object.Draw(&canvas.dc, nullptr, 1);
    const MeterFrame frame = Frame();
    const auto [x, y] = MeterPoint(frame.cx, frame.cy, 90, frame.radius - 4);
    EXPECT_EQ(canvas.At(x, y), Colour(10));
}

TEST(MeterDescription, NamesTheVariableOrTheControllerReference) {
    ModelEnvironment env;
    CMeterInstrumentData data;
    data.SetDefaults();
    data.GetMeterRecord().valueSource = METER_SOURCE_VARIABLE;
    data.SetVariableName("Speed");
    CMeterInstrumentOb object(&data);
    CString text;
    object.GetDescription(text);
    EXPECT_EQ(std::string(text.GetString()), " Meter Instrument \r\n Variable value : Speed ");
    data.GetMeterRecord().valueSource = METER_SOURCE_REFERENCE;
    // The same text is passed again, so the description has to replace its content rather than
    // append to it. rfind from position 0 tests for a prefix, which leaves the reference itself
    // unchecked.
    object.GetDescription(text);
    EXPECT_EQ(std::string(text.GetString()).rfind(" Meter Instrument \r\n PLC Ref : ", 0), 0u);
}

}  // namespace
