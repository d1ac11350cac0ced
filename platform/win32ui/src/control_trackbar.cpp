// Trackbars over QSlider: range (0 to 100 at first), position, line and page
// steps. A move by the user is reported to the parent with WM_HSCROLL (or
// WM_VSCROLL for TBS_VERT): TB_THUMBTRACK while it moves, TB_ENDTRACK when
// it ends; positions set by messages are reported to nobody.
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <vector>
#include <algorithm>
#include <functional>

#include "system_procedures.h"
#include "widget_bridge.h"
#include "win32ui/commctrl.h"

namespace win32::ui {
namespace {

// Lets a QSlider act as a trackbar window. TrackbarProcedure hands mouse and key messages to the
// widget, which moves by itself, and the slider's signals then go through report to the parent.
// Messages that set the position or range run inside setQuietly, whose flag keeps the same signals
// silent. Painting and TBM_GETTICPOS both use positionOf, so a drawn mark and its reported
// coordinate agree.
int positionOf(const QSlider& bar, int value);

// A slider that draws the marks TBM_SETTIC placed, at their values; Qt's own
// marks stand at even steps from the minimum only.
class TickedSlider : public QSlider {
public:
    using QSlider::QSlider;
    // Kept in the order of placing, which is the index TBM_GETTICPOS uses. Values outside the
    // range stay here undrawn and show once the range covers them.
    std::vector<int> ticks;  // the marks TBM_SETTIC placed

protected:
    void paintEvent(QPaintEvent* event) override {
        if (ticks.empty()) {
            QSlider::paintEvent(event);
            return;
        }
        QPainter painter(this);
        QStyleOptionSlider option;
        initStyleOption(&option);
        // Keeps the style from adding its evenly spaced marks to the placed ones.
        option.tickPosition = QSlider::NoTicks;
        option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
        style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
        painter.setPen(palette().color(QPalette::WindowText));
        const bool vertical = orientation() == Qt::Vertical;
        for (const int tick : ticks) {
            if (tick < minimum() || tick > maximum()) continue;
            const int at = positionOf(*this, tick);
            // A mark is 3 pixels long and stops one short of the edge: at a width of 30 it covers
            // x 26 to 28.
            if (vertical) painter.drawLine(width() - kTickLength - 1, at, width() - 2, at);
            else painter.drawLine(at, height() - kTickLength - 1, at, height() - 2);
        }
    }

private:
    static constexpr int kTickLength = 3;
};

class TrackbarWidget : public Bridged<TickedSlider> {
public:
    using Bridged<TickedSlider>::Bridged;
    bool quiet = false;  // a change a message made
};

// The client coordinate of a value along the bar: the centre of the thumb
// standing at it.
int positionOf(const QSlider& bar, int value) {
    // The thumb's centre travels only the length less one thumb. A bar 210 long with a thumb of 10
    // and range 0 to 100 puts value 50 at 5 + 100 = 105. Vertical bars count from the bottom, so
    // 25 lies at 5 + 150 = 155. A bar shorter than its thumb gives half the thumb.
    const int thumb = bar.style()->pixelMetric(QStyle::PM_SliderLength, nullptr, &bar);
    const bool vertical = bar.orientation() == Qt::Vertical;
    const int length = vertical ? bar.height() : bar.width();
    return thumb / 2 + QStyle::sliderPositionFromValue(bar.minimum(), bar.maximum(), value, std::max(length - thumb, 0),
                                                       vertical);
}

TrackbarWidget* widgetOf(const Window& window) { return dynamic_cast<TrackbarWidget*>(window.widget.data()); }

// The position travels in the high word, so only its low 16 bits reach the parent; TBM_GETPOS
// gives the full value.
void report(HWND handle, int code, int position) {
    const Window* window = peekWindow(handle);
    if (!window || !window->isChild()) return;
    const UINT message = (window->style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    const WidgetEventScope scope;
    SendMessage(window->parent, message, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(handle));
}

// Works because Qt emits valueChanged during the change itself. The flag is no counter: a nested
// call would clear it too early. The 0 returned is the answer of the message.
LRESULT setQuietly(TrackbarWidget& bar, const std::function<void()>& change) {
    bar.quiet = true;
    change();
    bar.quiet = false;
    return 0;
}

}  // namespace

QWidget* createTrackbarWidget(Window& window, QWidget* parent) {
    auto* bar = new TrackbarWidget(window.handle, (window.style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    bar->setRange(0, 100);
    bar->setPageStep(20);
    bar->setSingleStep(1);
    const HWND handle = window.handle;
    // Steps by key arrive here as well as drags, and both are reported as TB_THUMBTRACK.
    QObject::connect(bar, &QSlider::valueChanged, bar, [bar, handle](int value) {
        if (!bar->quiet) report(handle, TB_THUMBTRACK, value);
    });
    QObject::connect(bar, &QSlider::sliderReleased, bar, [bar, handle] { report(handle, TB_ENDTRACK, bar->value()); });
    return bar;
}

LRESULT TrackbarProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = windowForKind(handle, Kind::Trackbar);
    TrackbarWidget* bar = window ? widgetOf(*window) : nullptr;
    if (!bar) return DefWindowProc(handle, message, wParam, lParam);
    switch (message) {
    // Keeps a dialog from using the arrow keys to move the focus, as they move the thumb.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_KEYDOWN:
    case WM_KEYUP: deliverInput(*window, message, wParam, lParam, true); return 0;
    case TBM_GETPOS: return bar->value();
    case TBM_GETRANGEMIN: return bar->minimum();
    case TBM_GETRANGEMAX: return bar->maximum();
    // Qt holds the value within the range: 150 in 0 to 100 becomes 100.
    case TBM_SETPOS: return setQuietly(*bar, [&] { bar->setValue(static_cast<int>(lParam)); });
    case TBM_SETRANGE:
        // The ends are signed 16-bit halves: without the SHORT cast a minimum of -10 would arrive
        // as 65526. A narrower range can also move the position, hence the quiet call.
        return setQuietly(*bar, [&] { bar->setRange(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))); });
    // A minimum above the maximum pulls the maximum up with it, and TBM_SETRANGEMAX does the
    // reverse.
    case TBM_SETRANGEMIN: return setQuietly(*bar, [&] { bar->setMinimum(static_cast<int>(lParam)); });
    case TBM_SETRANGEMAX: return setQuietly(*bar, [&] { bar->setMaximum(static_cast<int>(lParam)); });
    // These even marks show only while no mark was placed by TBM_SETTIC, as paintEvent then draws
    // its own.
    case TBM_SETTICFREQ:
        bar->setTickPosition(QSlider::TicksBelow);
        bar->setTickInterval(static_cast<int>(wParam));
        return 0;
    case TBM_SETTIC:
        bar->ticks.push_back(static_cast<int>(lParam));
        // Qt knows nothing of this list, so the repaint has to be asked for.
        bar->update();
        if (bar->tickPosition() == QSlider::NoTicks) bar->setTickPosition(QSlider::TicksBelow);
        return TRUE;
    case TBM_GETTICPOS:
        if (wParam >= bar->ticks.size()) return -1;
        return positionOf(*bar, bar->ticks[wParam]);
    case TBM_SETPAGESIZE: {
        const int previous = bar->pageStep();
        bar->setPageStep(static_cast<int>(lParam));
        return previous;
    }
    case TBM_SETLINESIZE: {
        const int previous = bar->singleStep();
        bar->setSingleStep(static_cast<int>(lParam));
        return previous;
    }
    default: return DefWindowProc(handle, message, wParam, lParam);
    }
}

}  // namespace win32::ui
