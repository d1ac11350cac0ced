/*
 * Checks the baud rate, memory, trend memory and timer managers without windows. A manager is
 * handed a fake pair of controls, gets a range and a value, and is then driven by spin steps or
 * typed text; the tests compare the value it holds and the text it wrote back. Typed text reaches
 * a manager when the box loses focus or at the next spin step. The managers differ at the ends of
 * their ranges: baud rates and timers wrap, while both kinds of memory size stay at the limit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mec/MECBaudRateMgr.h"
#include "mec/MECMemoryMgr.h"
#include "mec/MECTimerMgr.h"
#include "mec/MECTrendMemoryMgr.h"

namespace {

// An edit box and spin button pair without windows: the test types into the
// box and reads what the manager wrote.
class FakeControls : public mec::SpinEditControls {
public:
    // The manager reads typed text through this getter, so whatever a test puts in the text field
    // counts as the user's typing.
    CString GetEditText() const override { return text; }
    void SetEditText(const CString& value) override { text = value; }
    void Enable(BOOL value) override { enabled = value; }
    void SetSpinRange(int, int) override {}
    // Keeps the step that the manager passes on, so that a test can compare it with the one given
    // to SetRangeStep.
    void SetAccelerations(int value) override { step = value; }

    CString text;
    BOOL enabled = TRUE;
    int step = 0;
};

// Ownership of the fake passes to the manager while the test keeps a plain reference. The
// reference is taken before the move, because the unique_ptr is empty afterwards, and it may be
// used only as long as the manager holds the controls.
template <typename Manager>
FakeControls& attach(Manager& manager) {
    auto controls = std::make_unique<FakeControls>();
    FakeControls& view = *controls;
    manager.AttachControls(std::move(controls));
    return view;
}

// Typing a text and leaving the box.
template <typename Manager>
void type(Manager& manager, FakeControls& view, const char* text) {
    // Writes the field directly, as a user would, so the manager learns of the new text only
    // through the focus call that follows.
    view.text = text;
    manager.OnEditFocusLost();
}

// --- baud rates ---------------------------------------------------------------

TEST(BaudRateMgrTest, NearestRateOfTheTable) {
    // A rate halfway between two entries goes to the higher one: 900 is 300 away from both 600 and
    // 1200 and gives 1200, and 48000 is 9600 away from both 38400 and 57600 and gives 57600.
    // Values beyond the table end at its first or last rate, so -5 gives 150 and 115200 gives
    // 57600.
    struct Case {
        LONG value;
        LONG rate;
    } cases[] = {{0, 150}, {150, 150}, {800, 600}, {900, 1200}, {1000, 1200}, {20000, 19200},
                 {48000, 57600}, {57600, 57600}, {115200, 57600}, {-5, 150}};
    for (const Case& c : cases) EXPECT_EQ(MECBaudRateMgr::AdjustValue(c.value), c.rate) << c.value;
}

TEST(BaudRateMgrTest, StepsThroughTheTableWith57600) {
    MECBaudRateMgr manager;
    FakeControls& view = attach(manager);
    manager.SetBaudRateRange(150, 57600);
    manager.SetBaudRate(150);
    std::vector<CString> seen;
    // The text is recorded before the step, so the first entry is the starting rate and the tenth
    // step is the one that leaves 57600 and wraps to 150.
    for (int i = 0; i < 10; ++i) {
        seen.push_back(view.text);
        manager.OnSpinDelta(1);
    }
    const std::vector<CString> expected = {"150",  "300",  "600",   "1200",  "2400",
                                           "4800", "9600", "19200", "38400", "57600"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(view.text, "150") << "past the maximum wraps to the minimum";
    // The value is 150 after the wrap, so a step down goes round the other way to 57600, and the
    // next one goes on normally to 38400.
    manager.OnSpinDelta(-1);
    EXPECT_EQ(manager.GetBaudRate(), 57600);
    manager.OnSpinDelta(-1);
    EXPECT_EQ(manager.GetBaudRate(), 38400);
}

TEST(BaudRateMgrTest, RangeWrapsAndTypedRatesSnap) {
    MECBaudRateMgr manager;
    FakeControls& view = attach(manager);
    // Three rates of the table lie in this range: 9600, 19200 and 38400. Wrapping takes place at
    // these limits and not at the ends of the table.
    manager.SetBaudRateRange(9600, 38400);
    manager.SetBaudRate(38400);
    manager.OnSpinDelta(1);
    EXPECT_EQ(manager.GetBaudRate(), 9600);
    manager.OnSpinDelta(-1);
    EXPECT_EQ(manager.GetBaudRate(), 38400);
    // 20000 is 800 away from 19200 and far from 38400. The snapped rate is also written back, so
    // the box does not go on showing what was typed.
    type(manager, view, "20000");
    EXPECT_EQ(manager.GetBaudRate(), 19200);
    EXPECT_EQ(view.text, "19200");
    // Snapping alone would give 57600, the last rate of the table; the range then brings it down
    // to 38400.
    type(manager, view, "115200");
    EXPECT_EQ(manager.GetBaudRate(), 38400) << "limited to the maximum";
    type(manager, view, "fast");
    EXPECT_EQ(manager.GetBaudRate(), 9600) << "no number reads as 0, then limited";
}

TEST(BaudRateMgrTest, TypedTextWinsOverASpinStep) {
    MECBaudRateMgr manager;
    FakeControls& view = attach(manager);
    manager.SetBaudRateRange(150, 57600);
    manager.SetBaudRate(9600);
    // The text changes with no focus call, as when the user types and goes straight to the spin
    // button. The step finds text that differs from the held rate and takes it over without moving
    // on: the result is 2400, neither 4800 nor 19200.
    view.text = "2400";
    manager.OnSpinDelta(1);
    EXPECT_EQ(manager.GetBaudRate(), 2400);
}

TEST(BaudRateMgrTest, IndexMode) {
    MECBaudRateMgr manager;
    FakeControls& view = attach(manager);
    // In this mode the value and the range are positions in the rate table counted from 0, while
    // the box still shows the rate: 5 is 4800, 7 is 19200 and 9 is 57600.
    manager.SetBaudRateMode(BAUDRATE_INDEX);
    manager.SetBaudRateRange(5, 9);
    manager.SetBaudRate(9);
    EXPECT_EQ(view.text, "57600");
    manager.OnSpinDelta(1);
    EXPECT_EQ(manager.GetBaudRate(), 5);
    EXPECT_EQ(view.text, "4800");
    type(manager, view, "19200");
    EXPECT_EQ(manager.GetBaudRate(), 7);
    // 300 is in the table at index 1, below the minimum of 5. Index mode refuses such a rate and
    // keeps 7, whereas a typed rate in the normal mode is limited to the range.
    type(manager, view, "300");
    EXPECT_EQ(manager.GetBaudRate(), 7) << "a name outside the range keeps the value";
    // SetBaudRate does not fail on an index with no rate behind it; the box simply goes empty.
    manager.SetBaudRate(42);
    EXPECT_EQ(view.text, "") << "an index past the table shows nothing";
}

// --- memory sizes ---------------------------------------------------------------

TEST(MemoryMgrTest, TypedSizesSnapToSteps) {
    MECMemoryMgr manager;
    FakeControls& view = attach(manager);
    // Setting the range already moves the value to the minimum, 64, and hands the step to the spin
    // button.
    manager.SetRangeStep(64, 512, 32);
    EXPECT_EQ(manager.GetMemValue(), 64);
    EXPECT_EQ(view.step, 32);
    // Texts are read in K, with M counting 1024 of them, then snapped and limited: 1M is 1024 and
    // ends at 512. A tie goes down here, unlike with baud rates: 112 is 16 away from both 96 and
    // 128 and gives 96, while 113 gives 128. Text without a number reads as 0 and ends at the
    // minimum, and a number too large for an int ends at the maximum.
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"1M", 512}, {"100", 96}, {"112", 96}, {"113", 128}, {"0.25M", 256},
                 {"junk", 64}, {"  200 K", 192}, {"99999999999999", 512}};
    for (const Case& c : cases) {
        type(manager, view, c.text);
        EXPECT_EQ(manager.GetMemValue(), c.value) << c.text;
    }
    // Values set by code snap too: 300 is 12 away from 288 and 20 away from 320.
    manager.SetMemPos(300);
    EXPECT_EQ(view.text, "288 K");
}

TEST(MemoryMgrTest, StepsStopAtTheLimits) {
    MECMemoryMgr manager;
    FakeControls& view = attach(manager);
    manager.SetRangeStep(64, 128, 32);
    // The value already stands at the minimum, so this step must leave it at 64. Of the three
    // steps up that follow, the first two reach 96 and 128 and the third changes nothing.
    manager.OnSpinDelta(-1);
    EXPECT_EQ(manager.GetMemValue(), 64);
    manager.OnSpinDelta(1);
    manager.OnSpinDelta(1);
    manager.OnSpinDelta(1);
    EXPECT_EQ(manager.GetMemValue(), 128);
    // Disabling replaces the shown size with a fixed text that has no space before the K, unlike
    // the sizes shown otherwise.
    manager.Enable(FALSE);
    EXPECT_EQ(view.text, "0K");
    EXPECT_FALSE(view.enabled);
}

TEST(MemoryMgrTest, ZeroStepDoesNotDivideByZero) {
    MECMemoryMgr manager;
    attach(manager);
    // A step of 0 gives no grid to snap to, so a value within the range is kept as it is.
    manager.SetRangeStep(0, 100, 0);
    manager.SetMemPos(57);
    EXPECT_EQ(manager.GetMemValue(), 57);
}

TEST(TrendMemoryMgrTest, DefaultValueBelowTheSteps) {
    // The constructor argument is the default size. With 0 it coincides with the lower limit, and
    // the sizes run 0, 32, 64 and so on.
    MECTrendMemoryMgr manager(0);
    FakeControls& view = attach(manager);
    manager.SetRangeStep(0, 256, 32);
    manager.SetMemPos(32);
    manager.OnSpinDelta(-1);
    EXPECT_EQ(manager.GetMemValue(), 0);
    manager.OnSpinDelta(1);
    EXPECT_EQ(manager.GetMemValue(), 32);
    // 10 is nearer to 0 than to 32, and a result of 0 selects the default, which is 0 here as
    // well.
    type(manager, view, "10");
    EXPECT_EQ(manager.GetMemValue(), 0) << "a snapped 0 is the default";
    manager.Enable(FALSE);
    EXPECT_EQ(view.text, "0 K");
}

TEST(TrendMemoryMgrTest, NonZeroDefault) {
    MECTrendMemoryMgr manager;
    // With a default other than 0, the value 0 is no size of its own but stands for the default.
    // SetMemPos(0) therefore gives 8, and the sizes run 8, 32, 64 and so on.
    manager.InitDefaultDatFileValue(8);
    FakeControls& view = attach(manager);
    manager.SetRangeStep(0, 256, 32);
    manager.SetMemPos(0);
    EXPECT_EQ(manager.GetMemValue(), 8);
    manager.OnSpinDelta(1);
    EXPECT_EQ(manager.GetMemValue(), 32);
    manager.OnSpinDelta(-1);
    EXPECT_EQ(manager.GetMemValue(), 8);
    manager.OnSpinDelta(-1);
    EXPECT_EQ(manager.GetMemValue(), 8) << "never below the default";
    // The default can be typed although it is no multiple of 32. Other numbers snap as usual, so
    // 70 gives 64.
    type(manager, view, "8");
    EXPECT_EQ(manager.GetMemValue(), 8);
    type(manager, view, "70");
    EXPECT_EQ(manager.GetMemValue(), 64);
}

// The spin button walks the sizes in their order both ways: the default
// stands among the steps where its size puts it, and a step past the end
// stays at the end.
TEST(TrendMemoryMgrTest, SpinStepsThroughTheSizesBothWays) {
    // The start, the direction and the expected size for one single step; the default and the
    // upper limit shape the list that is walked. With a default of 500, for example, the sizes
    // around it run 480, 500, 512.
    struct Case {
        int defaultKb;
        int upper;
        int from;
        int delta;
        int to;
    } cases[] = {
        {512, 864, 512, 1, 544},   // up from the default
        {512, 864, 512, -1, 480},  // down from the default
        {512, 864, 256, 1, 288},   // up from a smaller size
        {512, 864, 256, -1, 224},
        {512, 864, 480, 1, 512},   // onto the default from either side
        {512, 864, 544, -1, 512},
        {512, 864, 32, -1, 32},    // the smallest size (0 stands for the default)
        {512, 864, 864, 1, 864},   // the largest
        {500, 864, 480, 1, 500},   // a default between two steps
        {500, 864, 500, 1, 512},
        {500, 864, 500, -1, 480},
        {8, 256, 8, 1, 32},        // a default below the first step
        {8, 256, 32, -1, 8},
        {8, 256, 8, -1, 8},
        {0, 256, 32, -1, 0},       // the default 0 is the first size
        {0, 256, 0, 1, 32},
        {0, 256, 0, -1, 0},
        {960, 864, 864, 1, 960},   // a default above the largest step
        {960, 864, 960, -1, 864},
        {960, 864, 960, 1, 960},
    };
    for (const Case& c : cases) {
        MECTrendMemoryMgr manager(c.defaultKb);
        FakeControls& view = attach(manager);
        manager.SetRangeStep(0, c.upper, 32);
        manager.SetMemPos(c.from);
        // The start must be held exactly, even when it is a default off the steps (500) or above
        // the upper limit (960). Otherwise the step would be judged from the wrong size, so the
        // test stops here instead of going on.
        ASSERT_EQ(manager.GetMemValue(), c.from) << "default " << c.defaultKb;
        manager.OnSpinDelta(c.delta);
        EXPECT_EQ(manager.GetMemValue(), c.to) << "default " << c.defaultKb << ", from " << c.from << ", delta "
                                               << c.delta;
        CString shown;
        shown.Format("%d K", c.to);
        EXPECT_EQ(view.text, shown);
    }
}

// --- timers ---------------------------------------------------------------------

TEST(TimerMgrTest, BothUnitsWalkIntoEachOther) {
    MECTimerMgr manager;
    FakeControls& view = attach(manager);
    // 990 is the last millisecond step, since 10 more make a full second. The walk goes on into
    // the seconds, and after 127 sec it closes the circle at 10 msec.
    manager.SetTimerPos(990, TIMER_MILLISECONDS);
    EXPECT_EQ(view.text, "990 msec");
    manager.OnSpinDelta(1);
    EXPECT_EQ(view.text, "1 sec");
    manager.OnSpinDelta(-1);
    EXPECT_EQ(view.text, "990 msec");
    manager.SetTimerPos(127, TIMER_SECONDS);
    manager.OnSpinDelta(1);
    EXPECT_EQ(view.text, "10 msec");
    manager.OnSpinDelta(-1);
    EXPECT_EQ(view.text, "127 sec");
}

TEST(TimerMgrTest, SingleUnitModesWrapWithinTheUnit) {
    MECTimerMgr manager;
    FakeControls& view = attach(manager);
    manager.SetTimerMode(TIMER_SECONDS_ONLY);
    // The mode wins over the unit passed in: 127 is held as seconds. The step up then returns to 1
    // sec and does not cross into milliseconds as it does with both units.
    manager.SetTimerPos(127, TIMER_MILLISECONDS);
    EXPECT_EQ(manager.GetTimerUnit(), TIMER_SECONDS);
    manager.OnSpinDelta(1);
    EXPECT_EQ(view.text, "1 sec");
}

TEST(TimerMgrTest, MillisecondModeShowsWholeSeconds) {
    MECTimerMgr manager;
    FakeControls& view = attach(manager);
    manager.SetTimerMode(TIMER_MILLISECONDS_ONLY);
    // The range is in milliseconds, and typed text is converted to them before snapping and
    // limiting. A bare number counts as milliseconds, and 2s becomes 2000. A tie goes down, so 250
    // gives 200 while 260 gives 300. The box shows seconds only when the value divides evenly:
    // 3000 appears as 3 sec but 3500 as 3500 msec.
    manager.SetRangeStepMiliSec(100, 5000, 100);
    struct Case {
        const char* typed;
        int value;
        const char* shown;
    } cases[] = {{"3000", 3000, "3 sec"}, {"3500", 3500, "3500 msec"}, {"2s", 2000, "2 sec"},
                 {"250 msec", 200, "200 msec"}, {"260 msec", 300, "300 msec"}, {"1.5s", 1500, "1500 msec"}, {"9999", 5000, "5 sec"}};
    for (const Case& c : cases) {
        type(manager, view, c.typed);
        EXPECT_EQ(manager.GetTimerValue(), c.value) << c.typed;
        EXPECT_EQ(view.text, c.shown) << c.typed;
    }
}

TEST(TimerMgrTest, TypedUnitsSwitchInTheMixedMode) {
    MECTimerMgr manager;
    FakeControls& view = attach(manager);
    // With both units allowed, the typed unit decides which one the manager holds from then on;
    // nothing is converted.
    type(manager, view, "250 msec");
    EXPECT_EQ(manager.GetTimerUnit(), TIMER_MILLISECONDS);
    EXPECT_EQ(manager.GetTimerValue(), 250);
    type(manager, view, "5 s");
    EXPECT_EQ(manager.GetTimerUnit(), TIMER_SECONDS);
    EXPECT_EQ(view.text, "5 sec");
}

TEST(TimerMgrTest, PanelEncodings) {
    MECTimerMgr manager;
    // In the flagged byte the top bit marks seconds and the lower seven bits hold the count, in
    // seconds or in tens of milliseconds. 5 sec is 0x80 + 5 = 0x85, and 250 msec is 25 = 0x19.
    // Each byte is also read back and must restore both value and unit.
    struct Case {
        int value;
        TIMER_UNIT unit;
        BYTE flagged;
    } cases[] = {{5, TIMER_SECONDS, 0x85}, {127, TIMER_SECONDS, 0xFF}, {250, TIMER_MILLISECONDS, 0x19},
                 {10, TIMER_MILLISECONDS, 0x01}};
    for (const Case& c : cases) {
        manager.SetTimerPos(c.value, c.unit);
        EXPECT_EQ(manager.GetMirakFlaggedByte(), c.flagged) << c.value;
        manager.SetMirakByte(c.flagged);
        EXPECT_EQ(manager.GetTimerValue(), c.value);
        EXPECT_EQ(manager.GetTimerUnit(), c.unit);
    }
    manager.SetMirakByte(0);
    EXPECT_EQ(manager.GetMirakFlaggedByte(), 0) << "0 milliseconds";
    // The range is widened first so that 25600 fits. The plain byte counts hundreds of
    // milliseconds, and 256 of them no longer fit, while the word carries the milliseconds
    // themselves.
    manager.SetRangeStepMiliSec(0, 60000, 100);
    manager.SetTimerPos(25600, TIMER_MILLISECONDS);
    EXPECT_EQ(manager.GetMirakByte(), 0) << "256 hundreds wrap in a byte";
    EXPECT_EQ(manager.GetMirakWord(), 25600);
}

// A manager bound to one unit reads a byte of the other unit in its own:
// a page scroll frequency never set (0) comes back as the least second.
TEST(TimerMgrTest, PanelBytesOfTheOtherUnitInSingleUnitModes) {
    // In seconds mode, 0x64 is 100 tens of milliseconds, exactly 1 sec, and 0x32 is 500 msec,
    // which also ends at 1 sec. In milliseconds mode, 0x85 is 5 sec or 5000 msec, which is limited
    // to 990 and goes back as 99 tens, 0x63. With both units, 0 stays 0 msec.
    struct Case {
        TIMER_MODE mode;
        BYTE flagged;
        const char* shown;
        BYTE back;
    } cases[] = {
        {TIMER_SECONDS_ONLY, 0x00, "1 sec", 0x81},      {TIMER_SECONDS_ONLY, 0x85, "5 sec", 0x85},
        {TIMER_SECONDS_ONLY, 0x64, "1 sec", 0x81},      {TIMER_SECONDS_ONLY, 0x32, "1 sec", 0x81},
        {TIMER_MILLISECONDS_ONLY, 0x19, "250 msec", 0x19}, {TIMER_MILLISECONDS_ONLY, 0x85, "990 msec", 0x63},
        {TIMER_BOTH_UNITS, 0x00, "0 msec", 0x00},
    };
    for (const Case& c : cases) {
        MECTimerMgr manager;
        FakeControls& view = attach(manager);
        manager.SetTimerMode(c.mode);
        // The other modes keep the range the manager starts with, and the expected 990 msec rests
        // on its upper limit.
        if (c.mode == TIMER_SECONDS_ONLY) manager.SetRangeStepSec(1, 127, 1);
        manager.SetMirakByte(c.flagged);
        // The cast makes a failure print the byte as a number; a BYTE would be streamed as a
        // character.
        EXPECT_EQ(view.text, c.shown) << int(c.flagged);
        EXPECT_EQ(manager.GetMirakFlaggedByte(), c.back) << int(c.flagged);
    }
}

}  // namespace
