// Progress bars: range (0 to 100 at first), position and step (10 at first);
// PBM_STEPIT starts over from the bottom of the range once it passes the top.
#include <QProgressBar>

#include "system_procedures.h"
#include "widget_bridge.h"

namespace win32::ui {
namespace {

// Window.control holds the range, position and step, and the QProgressBar only mirrors them.
// ProgressProcedure changes that state on PBM messages. New positions pass through setPosition,
// which clamps them, redraws through show and returns the old position for the reply.
class ProgressWidget : public Bridged<QProgressBar> {
public:
    using Bridged<QProgressBar>::Bridged;
};

void show(Window& window) {
    if (auto* bar = qobject_cast<QProgressBar*>(window.widget.data())) {
        // The range goes first because QProgressBar ignores a value outside its current range.
        bar->setRange(window.control.rangeMin, std::max(window.control.rangeMin, window.control.rangeMax));
        bar->setValue(window.control.position);
    }
}

LRESULT setPosition(Window& window, int position) {
    ControlState& state = window.control;
    const int previous = state.position;
    // std::clamp needs low <= high, so a reversed range such as 50 to 20 counts as 50 to 50.
    state.position = std::clamp(position, state.rangeMin, std::max(state.rangeMin, state.rangeMax));
    show(window);
    return previous;
}

}  // namespace

QWidget* createProgressWidget(Window& window, QWidget* parent) {
    auto* bar = new ProgressWidget(window.handle, parent);
    bar->setTextVisible(false);
    bar->setFocusPolicy(Qt::NoFocus);
    if (window.style & PBS_VERTICAL) bar->setOrientation(Qt::Vertical);
    window.control.rangeMin = 0;
    window.control.rangeMax = 100;
    window.control.position = 0;
    window.control.step = 10;
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}

LRESULT ProgressProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = windowForKind(handle, Kind::Progress);
    if (!window || !window->widget) return DefWindowProc(handle, message, wParam, lParam);
    ControlState& state = window->control;
    switch (message) {
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
        // Packed before the limits are overwritten; only the low 16 bits of each fit.
        const LRESULT previous = MAKELONG(state.rangeMin, state.rangeMax);
        if (message == PBM_SETRANGE) {
            state.rangeMin = LOWORD(lParam);
            state.rangeMax = HIWORD(lParam);
        } else {
            state.rangeMin = static_cast<int>(wParam);
            state.rangeMax = static_cast<int>(lParam);
        }
        // Fits the old position into the new range (80 becomes 50 in 0 to 50) and redraws.
        setPosition(*window, state.position);
        return previous;
    }
    case PBM_GETRANGE: return wParam ? state.rangeMin : state.rangeMax;
    case PBM_SETPOS: return setPosition(*window, static_cast<int>(wParam));
    case PBM_GETPOS: return state.position;
    case PBM_DELTAPOS: return setPosition(*window, state.position + static_cast<int>(wParam));
    case PBM_SETSTEP: {
        const int previous = state.step;
        state.step = static_cast<int>(wParam);
        return previous;
    }
    case PBM_STEPIT: {
        const int previous = state.position;
        int next = state.position + state.step;
        // With 0 to 100 and step 10, 90 goes to 100 and stays there, while 95 gives 105 and wraps
        // to 5.
        if (next > state.rangeMax) next = state.rangeMin + (next - state.rangeMax);
        // A negative step wraps the other way: 5 - 10 = -5 becomes 95. Whatever still lies outside
        // after one wrap is clamped by setPosition.
        if (next < state.rangeMin) next = state.rangeMax - (state.rangeMin - next);
        setPosition(*window, next);
        return previous;
    }
    default: return DefWindowProc(handle, message, wParam, lParam);
    }
}

}  // namespace win32::ui
