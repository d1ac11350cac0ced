#include <gtest/gtest.h>

#include <vector>

#include "Hourglass.h"
#include "win32/time.h"

using namespace pavutil2mfc;

namespace {

class Hourglass : public ::testing::Test {
protected:
    void SetUp() override {
        win32::setTickSource([this] { return now_; });
        previous_ = setHourglassDisplay([this](int frame) { shown_.push_back(frame); });
        LoadHourglass();
    }
    void TearDown() override {
        setHourglassDisplay(previous_);
        win32::setTickSource({});
    }

    DWORD now_ = 0;
    std::vector<int> shown_;
    HourglassDisplay previous_;
};

TEST_F(Hourglass, StepsOneFrameEveryTwoHundredTicks) {
    struct Step {
        DWORD tick;
        int shown;
    };
    // The first rotation moves on at once: the last change counts from tick 0.
    const Step steps[] = {{1000, 0}, {1100, 1}, {1199, 1}, {1200, 1}, {1399, 2}, {1400, 2}, {1400, 3}};
    for (const Step& step : steps) {
        now_ = step.tick;
        RotateHourglass();
        EXPECT_EQ(shown_.back(), step.shown) << "at tick " << step.tick;
    }
}

TEST_F(Hourglass, FramesWrapAfterTheTenth) {
    for (int i = 0; i < kHourglassFrames; ++i) {
        now_ += kHourglassFrameMs;
        RotateHourglassAndYield(nullptr);
    }
    EXPECT_EQ(shown_.back(), 9);
    EXPECT_EQ(currentHourglassFrame(), 0);
}

TEST_F(Hourglass, TickWrapAroundStillAdvances) {
    now_ = 0xFFFFFF00u;
    RotateHourglass();
    now_ = 0x00000010u;  // 0x110 ticks later
    RotateHourglass();
    EXPECT_EQ(currentHourglassFrame(), 2);
}

TEST_F(Hourglass, LoadRestartsAndUnloadRestoresTheArrow) {
    now_ = 500;
    RotateHourglass();
    LoadHourglass();
    EXPECT_EQ(currentHourglassFrame(), 0);
    UnloadHourglass();
    EXPECT_EQ(shown_.back(), kArrowCursor);
}

}  // namespace
