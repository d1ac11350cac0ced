#include "Hourglass.h"

#include <utility>

#include "win32/time.h"

namespace pavutil2mfc {
namespace {

struct HourglassState {
    int frame = 0;
    DWORD lastChange = 0;
    HourglassDisplay display;
};

HourglassState& state() {
    static HourglassState shared;
    return shared;
}

void show(int frame) {
    if (state().display) state().display(frame);
}

}  // namespace

HourglassDisplay setHourglassDisplay(HourglassDisplay display) {
    return std::exchange(state().display, std::move(display));
}

int currentHourglassFrame() { return state().frame; }

}  // namespace pavutil2mfc

using namespace pavutil2mfc;

// The cursor images come with the window layer, which draws each frame
// through the display hook; loading restarts the animation.
extern "C" void LoadHourglass() {
    state().frame = 0;
    state().lastChange = 0;
}

extern "C" void RotateHourglass() {
    HourglassState& busy = state();
    show(busy.frame);
    const DWORD now = GetTickCount();
    if (now - busy.lastChange >= kHourglassFrameMs) {
        busy.lastChange = now;
        busy.frame = (busy.frame + 1) % kHourglassFrames;
    }
}

extern "C" void RotateHourglassAndYield(HWND window) {
    RotateHourglass();
    // Letting one pending message of the window through needs the window
    // layer's message queue; until it exists there is nothing to dispatch.
    (void)window;
}

extern "C" void UnloadHourglass() {
    show(kArrowCursor);
}
