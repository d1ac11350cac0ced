// The busy cursor with the window layer loaded: its frames as real cursors,
// stepped by a tick source the test drives, and the one message it lets
// through while a long operation runs.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Hourglass.h"
#include "win32/time.h"
#include "win32ui/application.h"
#include "win32ui/windows.h"

using namespace pavutil2mfc;

namespace {

class Hourglass : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        win32::setTickSource([this] { return now_; });
        LoadHourglass();
    }
    void TearDown() override {
        UnloadHourglass();
        win32::setTickSource({});
    }

    // The frame whose cursor is showing; -1 for none of them.
    static int shownFrame() {
        for (int frame = 0; frame < kHourglassFrames; ++frame)
            if (GetCursor() == hourglassCursor(frame)) return frame;
        return -1;
    }

    DWORD now_ = 0;
};

TEST_F(Hourglass, LoadsTenDistinctFramesFromItsOwnResources) {
    std::set<HCURSOR> frames;
    for (int frame = 0; frame < kHourglassFrames; ++frame) {
        ASSERT_NE(hourglassCursor(frame), nullptr) << frame;
        frames.insert(hourglassCursor(frame));
    }
    EXPECT_EQ(frames.size(), static_cast<std::size_t>(kHourglassFrames));
    const HCURSOR first = hourglassCursor(0);
    LoadHourglass();  // loading again keeps the frames it has
    EXPECT_EQ(hourglassCursor(0), first);
}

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
        EXPECT_EQ(shownFrame(), step.shown) << "at tick " << step.tick;
    }
}

TEST_F(Hourglass, FramesWrapAfterTheTenth) {
    for (int i = 0; i < kHourglassFrames; ++i) {
        now_ += kHourglassFrameMs;
        RotateHourglass();
    }
    EXPECT_EQ(shownFrame(), 9);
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
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
    for (int frame = 0; frame < kHourglassFrames; ++frame) EXPECT_EQ(hourglassCursor(frame), nullptr);
    LoadHourglass();
    EXPECT_NE(hourglassCursor(0), nullptr);
}

// Windows whose procedure records the user messages it gets.
std::vector<std::pair<HWND, UINT>> received;

LRESULT CALLBACK recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_USER) received.emplace_back(window, message);
    return DefWindowProc(window, message, wParam, lParam);
}

class HourglassYield : public Hourglass {
protected:
    void SetUp() override {
        Hourglass::SetUp();
        WNDCLASS recording{};
        recording.lpfnWndProc = recordingProcedure;
        recording.lpszClassName = "HourglassTestWindow";
        RegisterClass(&recording);
        drain();
        received.clear();
    }
    void TearDown() override {
        drain();
        Hourglass::TearDown();
    }
    static HWND newWindow() {
        return CreateWindowEx(0, "HourglassTestWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }
    static bool queueIsEmpty() {
        MSG message{};
        return !PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE);
    }
    static void drain() {
        MSG message{};
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
};

TEST_F(HourglassYield, DispatchesAtMostOneWaitingMessageForALiveWindow) {
    const HWND window = newWindow();
    ASSERT_NE(window, nullptr);
    PostMessage(window, WM_USER + 1, 0, 0);
    PostMessage(window, WM_USER + 2, 0, 0);
    using Received = std::vector<std::pair<HWND, UINT>>;
    RotateHourglassAndYield(window);
    EXPECT_EQ(received, (Received{{window, WM_USER + 1}}));
    RotateHourglassAndYield(window);
    EXPECT_EQ(received, (Received{{window, WM_USER + 1}, {window, WM_USER + 2}}));
    RotateHourglassAndYield(window);
    EXPECT_EQ(received.size(), 2u);
    DestroyWindow(window);
}

TEST_F(HourglassYield, DropsTheMessageOnceTheWindowIsGone) {
    const HWND gone = newWindow();
    const HWND other = newWindow();
    ASSERT_TRUE(gone && other);
    DestroyWindow(gone);
    drain();
    PostMessage(other, WM_USER + 3, 0, 0);
    RotateHourglassAndYield(gone);
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(queueIsEmpty());
    DestroyWindow(other);
}

TEST_F(HourglassYield, TakesNothingWithoutAWindowAndLeavesAQuitRequest) {
    const HWND window = newWindow();
    ASSERT_NE(window, nullptr);
    PostMessage(window, WM_USER + 4, 0, 0);
    RotateHourglassAndYield(nullptr);
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(queueIsEmpty());
    drain();

    PostQuitMessage(7);
    RotateHourglassAndYield(window);
    MSG message{};
    ASSERT_TRUE(PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 7u);
    DestroyWindow(window);
}

// The pump a windowless coder uses directly: with no window it drops the
// waiting message (RotateHourglassAndYield takes nothing then), but still
// leaves a quit request.
TEST_F(HourglassYield, PassingWithoutAWindowDropsTheMessageButNotAQuitRequest) {
    const HWND window = newWindow();
    ASSERT_NE(window, nullptr);
    PostMessage(window, WM_USER + 5, 0, 0);
    passOneWaitingMessage(nullptr);
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(queueIsEmpty());

    PostQuitMessage(8);
    passOneWaitingMessage(nullptr);
    MSG message{};
    ASSERT_TRUE(PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    DestroyWindow(window);
}

}  // namespace
