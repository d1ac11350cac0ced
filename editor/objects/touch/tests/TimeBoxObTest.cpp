// The trend time field: the template its items and arrangement make, where
// its text lies in the box, the commands it takes and its description.
#include "model/touch/TimeBoxData.h"

#include <gtest/gtest.h>

#include "LookFixture.h"
#include "touchobjects/TimeBoxOb.h"

using namespace touch;

namespace {

// Neither mask holds TIMEBOX_12_HOUR, so a row built from them expects no AM/PM; a row that wants
// the suffix adds that flag itself.
constexpr WORD kTime = TIMEBOX_HOURS | TIMEBOX_MINUTES | TIMEBOX_SECONDS;
constexpr WORD kDate = TIMEBOX_DAY | TIMEBOX_MONTH | TIMEBOX_YEAR;

TEST(TimeBoxTemplate, ItemsArrangementAndDateOrderMakeTheText) {
    // The '|' passed below marks the line break, so a stacked layout reads differently from a
    // side-by-side one. monthFirst decides the separator as well as the order: day and year alone
    // still give "DD/YY" when it is true, though there is no month to move.
    const struct {
        WORD items;
        LONG placement;
        bool monthFirst;
        const char* text;
    } cases[] = {
        {kTime | kDate, TIMEBOX_DATE_FIRST, false, "DD-MM-YY hh:mm:ss"},
        {kTime | kDate, TIMEBOX_DATE_FIRST, true, "MM/DD/YY hh:mm:ss"},
        {kTime | kDate, TIMEBOX_TIME_FIRST, false, "hh:mm:ss DD-MM-YY"},
        {kTime | kDate, TIMEBOX_DATE_ABOVE, false, "DD-MM-YY|hh:mm:ss"},
        {kTime | kDate, TIMEBOX_TIME_ABOVE, true, "hh:mm:ss|MM/DD/YY"},
        {TIMEBOX_HOURS | TIMEBOX_SECONDS, TIMEBOX_DATE_FIRST, false, "hh:ss"},
        {kTime, TIMEBOX_DATE_ABOVE, false, "hh:mm:ss"},  // one line: no date below
        {kDate, TIMEBOX_TIME_FIRST, false, "DD-MM-YY"},
        {TIMEBOX_DAY | TIMEBOX_YEAR, TIMEBOX_DATE_FIRST, true, "DD/YY"},
        {TIMEBOX_MONTH | TIMEBOX_YEAR, TIMEBOX_DATE_FIRST, false, "MM-YY"},
        {TIMEBOX_DAY | TIMEBOX_MONTH, TIMEBOX_DATE_FIRST, true, "MM/DD"},
        {TIMEBOX_HOURS | TIMEBOX_MINUTES | TIMEBOX_12_HOUR, TIMEBOX_DATE_FIRST, false, "hh:mm AM"},
        {TIMEBOX_DAY | TIMEBOX_12_HOUR, TIMEBOX_DATE_FIRST, false, "DD"},  // AM/PM without a time adds nothing
        {0, TIMEBOX_DATE_ABOVE, false, ""},
    };
    // The streamed items, placement and monthFirst identify the failing row, since every row fails
    // at the same source line.
    for (const auto& c : cases)
        EXPECT_EQ(TimeBoxTemplate(c.items, c.placement, c.monthFirst, '|'), c.text)
            << c.items << " " << c.placement << " " << c.monthFirst;
}

class TimeBoxDrawing : public LookTest {
protected:
    // Hours and minutes alone keep the text short, so in a box 200 wide it can touch one outer
    // quarter and leave the other empty. The rectangle matches the canvas size, so box and pixel
    // coordinates agree.
    TimeBoxDrawing() {
        data.SetDefaults();
        sTIMEBOXREC& r = data.GetTimeBoxRecord();
        r.items = TIMEBOX_HOURS | TIMEBOX_MINUTES;
        r.placement = TIMEBOX_DATE_FIRST;
        r.touch.head.paletteKind = 0;
        r.touch.head.colour1 = 15;  // white background
        r.touch.head.colour2 = 0;   // black text
        data.UsePanelFont();
        data.SetRectExact({0, 0, 200, 16});
    }
    // Where the text's ink lies: in the left or the right quarter of the box.
    std::pair<bool, bool> InkLeftAndRight() {
        object.AttachData(&data);
        // Clearing first matters because a test calls this twice on one canvas: ink left by the
        // first drawing would otherwise count in the second.
        canvas.Clear();
        object.Draw(&canvas.dc, nullptr, 0);
        // Only pixels of exactly this colour count as ink; blended edge pixels are ignored.
        const COLORREF ink = Colour(0);
        const auto inkIn = [&](int from, int to) {
            for (int y = 0; y < 16; ++y)
                for (int x = from; x < to; ++x)
                    if (canvas.At(x, y) == ink) return true;
            return false;
        };
        // The ranges are half-open, columns 0-49 and 150-199. Centred short text would give
        // {false, false}, and text across the whole box {true, true}, so neither passes for an
        // aligned field.
        return {inkIn(0, 50), inkIn(150, 200)};
    }

    // Declared before object, so it is destroyed after the object that is attached to it.
    CTimeBoxData data;
    CTimeBoxOb object;
    DrawCanvas canvas{200, 16};
};

TEST_F(TimeBoxDrawing, AnOpaqueFieldIsLeftAlignedAndATransparentOneRightAligned) {
    data.GetTimeBoxRecord().touch.head.drawMode = 2;
    EXPECT_EQ(InkLeftAndRight(), std::make_pair(true, false)) << "opaque";
    data.GetTimeBoxRecord().touch.head.drawMode = 1;
    EXPECT_EQ(InkLeftAndRight(), std::make_pair(false, true)) << "transparent";
}

TEST(TimeBoxObject, CommandsAndDescription) {
    ModelEnvironment env;
    CTimeBoxData data;
    data.SetDefaults();
    data.SetVariableName("Clock1");
    data.GetTimeBoxRecord().items = kTime;
    CTimeBoxOb object(&data);
    EXPECT_EQ(object.GetKind(), 32989u);
    EXPECT_EQ(std::string(object.GetDisplayText().GetString()), "hh:mm:ss");
    CString text;
    object.GetDescription(text);
    EXPECT_EQ(std::string(text.GetString()), " Trend Time Field \r\n Variable value : Clock1 ");
    // The record changes after the object was built on it, so the answers below must follow the
    // current drawMode; of these commands, only fill is checked in both modes.
    data.GetTimeBoxRecord().touch.head.drawMode = 1;
    EXPECT_FALSE(object.CanApplyCommand(ID_OB_LINE_COLOUR));
    EXPECT_FALSE(object.CanApplyCommand(ID_OB_FILL_COLOUR)) << "a transparent field has no fill";
    EXPECT_TRUE(object.CanApplyCommand(ID_OB_TEXT_COLOUR));
    EXPECT_TRUE(object.CanApplyCommand(ID_OB_BACKGROUND_COLOUR));
    data.GetTimeBoxRecord().touch.head.drawMode = 2;
    EXPECT_TRUE(object.CanApplyCommand(ID_OB_FILL_COLOUR));
}

}  // namespace
