// Scroll-bar controls. As on Windows the bar does not move by itself: each
// user action goes to the parent as WM_HSCROLL/WM_VSCROLL, and the parent sets
// the new position with SBM_SETPOS.
#include <QScrollBar>

#include "system_procedures.h"
#include "widget_bridge.h"
#include "window_scrollbars.h"

namespace win32::ui {
namespace {

// Turns Qt's slider actions into scroll messages for the parent and answers the SBM messages. The
// position and range live in the QScrollBar itself. User input travels from the Qt signals through
// tellParent, and the bar moves only when a position is set in reply.
class ScrollBarWidget : public Bridged<QScrollBar> {
public:
    using Bridged<QScrollBar>::Bridged;
};

// The scroll code travels in the low word of wParam and the position in the high word, so 16 bits
// of the position arrive.
void tellParent(HWND handle, int code, int position) {
    const Window* window = peekWindow(handle);
    if (!window) return;
    const UINT message = (window->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    const WidgetEventScope scope;
    SendMessage(window->parent, message, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(handle));
}

}  // namespace

QWidget* createScrollBarWidget(Window& window, QWidget* parent) {
    auto* bar = new ScrollBarWidget(window.handle, (window.style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    // QScrollBar would otherwise start with 0 to 99.
    bar->setRange(0, 0);
    const HWND handle = window.handle;
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar, handle](int action) {
        const int code = scrollCodeOfAction(action);
        if (code < 0) return;
        // Qt emits actionTriggered after moving the slider position but before changing the value.
        // At value 10 with a page of 10, this reads 20, and the next line puts the slider back to
        // 10.
        const int proposed = bar->sliderPosition();
        bar->setSliderPosition(bar->value());  // the parent decides
        tellParent(handle, code, proposed);
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [bar, handle] {
        tellParent(handle, SB_THUMBPOSITION, bar->sliderPosition());
        tellParent(handle, SB_ENDSCROLL, 0);
    });
    return bar;
}

LRESULT ScrollBarProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = windowForKind(handle, Kind::ScrollBar);
    auto* bar = window ? qobject_cast<QScrollBar*>(window->widget.data()) : nullptr;
    if (!bar) return DefWindowProc(handle, message, wParam, lParam);
    switch (message) {
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        // Read before setRange, which may pull the value into the new limits.
        const int previous = bar->value();
        bar->setRange(static_cast<int>(wParam), static_cast<int>(lParam));
        return previous;
    }
    case SBM_GETRANGE:
        if (wParam) *reinterpret_cast<int*>(wParam) = bar->minimum();
        if (lParam) *reinterpret_cast<int*>(lParam) = bar->maximum();
        return 0;
    case SBM_SETPOS: {
        const int previous = bar->value();
        // setValue keeps to the range and does not emit actionTriggered, so the parent gets no
        // scroll message for its own change.
        bar->setValue(static_cast<int>(wParam));
        return previous;
    }
    case SBM_GETPOS: return bar->value();
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE: deliverInput(*window, message, wParam, lParam, true); return 0;
    default: return DefWindowProc(handle, message, wParam, lParam);
    }
}

}  // namespace win32::ui
