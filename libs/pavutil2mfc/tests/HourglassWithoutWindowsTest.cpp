// The busy cursor in a program without the window layer: it does nothing,
// and it looks for the layer only once, so a windowless program's loops do
// not pay for a lookup by file name on every step. This program does not
// link the layer.
#include <gtest/gtest.h>

#include "Hourglass.h"
#include "win32/module.h"

using namespace pavutil2mfc;

namespace {

constexpr const char* kWindowLayer = "libplatform_win32ui.dll";

TEST(HourglassWithoutWindows, LooksForTheWindowLayerOnce) {
    ASSERT_EQ(GetModuleHandle(kWindowLayer), nullptr) << "this program must not link the window layer";
    LoadHourglass();
    RotateHourglass();
    RotateHourglassAndYield(reinterpret_cast<HWND>(0x10));
    EXPECT_EQ(hourglassCursor(0), nullptr);

    // The layer arriving later is not looked for again: the first answer stands.
    const HMODULE layer = LoadLibrary(kWindowLayer);
    ASSERT_NE(layer, nullptr);
    LoadHourglass();
    RotateHourglass();
    for (int frame = 0; frame < kHourglassFrames; ++frame) EXPECT_EQ(hourglassCursor(frame), nullptr) << frame;
    UnloadHourglass();
}

}  // namespace
