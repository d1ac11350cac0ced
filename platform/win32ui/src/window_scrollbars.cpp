// The scroll bars of a window: the state Windows keeps for SB_HORZ and SB_VERT
// (range, page, position, track position, shown, disabled arrows) and a Qt
// scroll bar for each, placed along the right and the bottom edge of the
// window's widget. The client area is the widget less the bars shown, so
// client coordinates keep their origin at the widget's top left.
//
// The state is the truth; the Qt bars only show it. A person's action on a bar
// is undone on the Qt bar and reported to the window, which sets the position
// it wants, as on Windows.
#include "window_scrollbars.h"

#include <QEvent>
#include <QScrollBar>
#include <algorithm>
#include <limits>

#include "gui_thread.h"
#include "native_event.h"
#include "system_procedures.h"
#include "win32ui/application.h"
#include "win32ui/scrollbars.h"
#include "win32ui/styles.h"

namespace win32::ui {
namespace {

constexpr int kCreationMaximum = 100;  // the range a window made with the style starts with

struct BarState {
    int minimum = 0;
    int maximum = 0;
    UINT page = 0;
    int position = 0;
    int trackPosition = 0;
    bool shown = false;
    UINT disabledArrows = ESB_ENABLE_BOTH;
    bool tracking = false;  // the person drags the thumb

    // The last position the page still fits in the range from.
    int highestPosition() const {
        if (page == 0) return maximum;
        return std::max(minimum, static_cast<int>(static_cast<long long>(maximum) - page + 1));
    }
    bool canScroll() const { return highestPosition() > minimum; }
};

int barSize() { return GetSystemMetrics(SM_CXVSCROLL); }

class WindowScrollBars : public QObject {
public:
    WindowScrollBars(HWND window, QWidget* owner) : QObject(owner), window_(window), owner_(owner) {
        owner->installEventFilter(this);
    }

    BarState& state(int bar) { return bar == SB_VERT ? vertical_ : horizontal_; }
    const BarState& state(int bar) const { return bar == SB_VERT ? vertical_ : horizontal_; }

    QSize clientSize() const {
        if (!owner_) return {};
        const int width = owner_->width() - (vertical_.shown ? barSize() : 0);
        const int height = owner_->height() - (horizontal_.shown ? barSize() : 0);
        return QSize(std::max(0, width), std::max(0, height));
    }

    // Shows the state on the Qt bar and places the bars.
    void show(int bar) {
        const BarState& s = state(bar);
        QScrollBar* widget = s.shown ? widgetFor(bar) : existingWidget(bar);
        if (widget) {
            QSignalBlocker quiet(widget);
            widget->setRange(s.minimum, s.highestPosition());
            widget->setPageStep(std::max<int>(1, static_cast<int>(std::min<UINT>(s.page, std::numeric_limits<int>::max()))));
            if (!s.tracking) widget->setValue(s.position);
            widget->setEnabled(s.disabledArrows != ESB_DISABLE_BOTH);
        }
        layOut();
    }

    void layOut() {
        if (!owner_) return;
        const QSize client = clientSize();
        if (QScrollBar* bar = existingWidget(SB_VERT)) {
            bar->setVisible(vertical_.shown);
            bar->setGeometry(client.width(), 0, barSize(), client.height());
            bar->raise();
        }
        if (QScrollBar* bar = existingWidget(SB_HORZ)) {
            bar->setVisible(horizontal_.shown);
            bar->setGeometry(0, client.height(), client.width(), barSize());
            bar->raise();
        }
        const bool both = vertical_.shown && horizontal_.shown;
        if (both && !corner_) {
            corner_ = new QWidget(owner_);
            corner_->setAutoFillBackground(true);
            corner_->setBackgroundRole(QPalette::Button);
        }
        if (corner_) {
            corner_->setGeometry(client.width(), client.height(), barSize(), barSize());
            corner_->setVisible(both);
            corner_->raise();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == owner_ && event->type() == QEvent::Resize) layOut();
        if (event->type() == QEvent::MouseButtonRelease) {
            // An arrow or the page area let go of; the thumb's release ends through sliderReleased.
            auto* bar = qobject_cast<QScrollBar*>(watched);
            if (bar && !bar->isSliderDown()) tell(barOf(bar), SB_ENDSCROLL, 0);
        }
        return false;
    }

private:
    QScrollBar* existingWidget(int bar) const { return bar == SB_VERT ? vertical_widget_.data() : horizontal_widget_.data(); }
    int barOf(const QScrollBar* widget) const { return widget == vertical_widget_.data() ? SB_VERT : SB_HORZ; }

    QScrollBar* widgetFor(int bar) {
        if (QScrollBar* existing = existingWidget(bar)) return existing;
        if (!owner_) return nullptr;
        auto* widget = new QScrollBar(bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, owner_);
        widget->setFocusPolicy(Qt::NoFocus);
        widget->installEventFilter(this);
        (bar == SB_VERT ? vertical_widget_ : horizontal_widget_) = widget;
        QObject::connect(widget, &QAbstractSlider::actionTriggered, this, [this, bar, widget](int action) {
            onAction(bar, *widget, action);
        });
        QObject::connect(widget, &QAbstractSlider::sliderReleased, this, [this, bar] { onThumbReleased(bar); });
        return widget;
    }

    void onAction(int bar, QScrollBar& widget, int action) {
        const int code = scrollCodeOfAction(action);
        if (code < 0) return;
        BarState& s = state(bar);
        if (code == SB_THUMBTRACK) {
            if (!widget.isSliderDown()) return;  // Qt's own settling after a release
            s.tracking = true;
            s.trackPosition = widget.sliderPosition();
            tell(bar, SB_THUMBTRACK, s.trackPosition);
            return;
        }
        widget.setSliderPosition(s.position);  // the window decides where the bar goes
        tell(bar, code, 0);
    }

    void onThumbReleased(int bar) {
        BarState& s = state(bar);
        if (s.tracking) tell(bar, SB_THUMBPOSITION, s.trackPosition);
        s.tracking = false;
        tell(bar, SB_ENDSCROLL, 0);
        if (findWindow(window_)) show(bar);  // where the window put it, not where the thumb was let go
    }

    void tell(int bar, int code, int position) {
        const WidgetEventScope scope;
        SendMessage(window_, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
                    MAKEWPARAM(code, static_cast<WORD>(position)), 0);
    }

    HWND window_;
    QPointer<QWidget> owner_;
    BarState horizontal_;
    BarState vertical_;
    QPointer<QScrollBar> horizontal_widget_;
    QPointer<QScrollBar> vertical_widget_;
    QPointer<QWidget> corner_;
};

WindowScrollBars* barsOf(const Window& window) { return static_cast<WindowScrollBars*>(window.scrollBars.data()); }

// The bars of a window, made (both hidden, range 0 to 0) on first use.
WindowScrollBars* ensureBars(Window& window) {
    if (WindowScrollBars* bars = barsOf(window)) return bars;
    if (!window.widget) return nullptr;
    auto* bars = new WindowScrollBars(window.handle, window.widget);
    window.scrollBars = bars;
    return bars;
}

bool isWindowBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

DWORD styleBitOf(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// Applies what changed to the Qt bars, the style bits and, when the client area
// changed size, tells the window with WM_SIZE and paints the client again.
void settle(HWND handle, int bar, QSize clientBefore) {
    Window* window = findWindow(handle);
    WindowScrollBars* bars = window ? barsOf(*window) : nullptr;
    if (!bars) return;
    const DWORD bit = styleBitOf(bar);
    window->style = bars->state(bar).shown ? (window->style | bit) : (window->style & ~bit);
    bars->show(bar);
    const QSize clientAfter = bars->clientSize();
    if (clientAfter == clientBefore) return;
    InvalidateRect(handle, nullptr, TRUE);
    SendMessage(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(clientAfter.width(), clientAfter.height()));
}

// Holds the position in the range and shows or hides the bar as the range and
// the page allow (only when they were set, as SetScrollInfo does).
void applyInfo(BarState& s, const SCROLLINFO& info) {
    if (info.fMask & SIF_RANGE) {
        s.minimum = info.nMin;
        s.maximum = std::max(info.nMin, info.nMax);
    }
    if (info.fMask & SIF_PAGE) s.page = info.nPage;
    const long long span = static_cast<long long>(s.maximum) - s.minimum + 1;
    if (s.page > span) s.page = static_cast<UINT>(span);
    if (info.fMask & SIF_POS) s.position = info.nPos;
    s.position = std::clamp(s.position, s.minimum, s.highestPosition());
    if (!(info.fMask & (SIF_RANGE | SIF_PAGE))) return;
    if (s.canScroll()) {
        s.shown = true;
        if (info.fMask & SIF_DISABLENOSCROLL) s.disabledArrows = ESB_ENABLE_BOTH;
    } else if (info.fMask & SIF_DISABLENOSCROLL) {
        s.shown = true;
        s.disabledArrows = ESB_DISABLE_BOTH;
    } else {
        s.shown = false;
    }
}

// A scroll-bar control keeps its range and position in its Qt bar, whose
// highest position is the last one the page still fits from; a control whose
// page covers its range is greyed (it keeps its place in its parent's layout).
int setControlInfo(HWND control, const SCROLLINFO& info) {
    Window* window = findWindow(control);
    auto* bar = window && window->kind == Kind::ScrollBar ? qobject_cast<QScrollBar*>(window->widget.data()) : nullptr;
    if (!bar) return 0;
    BarState s;
    s.minimum = bar->minimum();
    s.page = window->control.page;
    s.maximum = s.page ? bar->maximum() + static_cast<int>(s.page) - 1 : bar->maximum();
    s.position = bar->value();
    applyInfo(s, info);
    window->control.page = s.page;
    SendMessage(control, SBM_SETRANGE, static_cast<WPARAM>(s.minimum), s.highestPosition());
    SendMessage(control, SBM_SETPOS, static_cast<WPARAM>(s.position), TRUE);
    bar->setPageStep(std::max<int>(1, static_cast<int>(std::min<UINT>(s.page, std::numeric_limits<int>::max()))));
    if (info.fMask & (SIF_RANGE | SIF_PAGE)) EnableWindow(control, s.canScroll());
    return s.position;
}

BOOL getControlInfo(HWND control, SCROLLINFO& info) {
    const Window* window = findWindow(control);
    if (!window) return FALSE;
    int minimum = 0;
    int maximum = 0;
    SendMessage(control, SBM_GETRANGE, reinterpret_cast<WPARAM>(&minimum), reinterpret_cast<LPARAM>(&maximum));
    const int position = static_cast<int>(SendMessage(control, SBM_GETPOS, 0, 0));
    const UINT page = window->control.page;
    if (info.fMask & SIF_RANGE) {
        info.nMin = minimum;
        info.nMax = page ? maximum + static_cast<int>(page) - 1 : maximum;
    }
    if (info.fMask & SIF_PAGE) info.nPage = page;
    if (info.fMask & SIF_POS) info.nPos = position;
    if (info.fMask & SIF_TRACKPOS) info.nTrackPos = position;
    return TRUE;
}

}  // namespace

int scrollCodeOfAction(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    default: return -1;
    }
}

QSize clientSizeOf(const Window& window) {
    if (!window.widget) return {};
    if (const WindowScrollBars* bars = barsOf(window)) return bars->clientSize();
    return window.widget->size();
}

void attachCreationScrollBars(Window& window) {
    if (!(window.style & (WS_HSCROLL | WS_VSCROLL))) return;
    if (window.kind != Kind::Generic && window.kind != Kind::Dialog) return;  // the controls scroll themselves
    WindowScrollBars* bars = ensureBars(window);
    if (!bars) return;
    for (int bar : {SB_HORZ, SB_VERT}) {
        if (!(window.style & styleBitOf(bar))) continue;
        BarState& s = bars->state(bar);
        s.maximum = kCreationMaximum;
        s.shown = true;
        bars->show(bar);
    }
}

}  // namespace win32::ui

using namespace win32::ui;

extern "C" int SetScrollInfo(HWND handle, int bar, LPCSCROLLINFO info, BOOL) {
    if (!info) return 0;
    return onGuiThread([&]() -> int {
        if (bar == SB_CTL) return setControlInfo(handle, *info);
        Window* window = findWindow(handle);
        WindowScrollBars* bars = window && isWindowBar(bar) ? ensureBars(*window) : nullptr;
        if (!bars) return 0;
        const QSize before = bars->clientSize();
        BarState& s = bars->state(bar);
        applyInfo(s, *info);
        const int position = s.position;
        settle(handle, bar, before);
        return position;
    });
}

extern "C" BOOL GetScrollInfo(HWND handle, int bar, LPSCROLLINFO info) {
    if (!info) return FALSE;
    return onGuiThread([&]() -> BOOL {
        if (bar == SB_CTL) return getControlInfo(handle, *info);
        const Window* window = findWindow(handle);
        const WindowScrollBars* bars = window && isWindowBar(bar) ? barsOf(*window) : nullptr;
        if (!bars || !(info->fMask & SIF_ALL)) return FALSE;  // a window with no bar has no scroll state
        const BarState& s = bars->state(bar);
        if (info->fMask & SIF_RANGE) {
            info->nMin = s.minimum;
            info->nMax = s.maximum;
        }
        if (info->fMask & SIF_PAGE) info->nPage = s.page;
        if (info->fMask & SIF_POS) info->nPos = s.position;
        if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s.tracking ? s.trackPosition : s.position;
        return TRUE;
    });
}

extern "C" int SetScrollPos(HWND handle, int bar, int position, BOOL redraw) {
    if (bar == SB_CTL) return static_cast<int>(SendMessage(handle, SBM_SETPOS, static_cast<WPARAM>(position), redraw));
    const int previous = GetScrollPos(handle, bar);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, position, 0};
    SetScrollInfo(handle, bar, &info, redraw);
    return previous;
}

extern "C" int GetScrollPos(HWND handle, int bar) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(handle, bar, &info) ? info.nPos : 0;
}

extern "C" BOOL SetScrollRange(HWND handle, int bar, int minimum, int maximum, BOOL redraw) {
    // Windows refuses a range wider than a LONG holds.
    if (static_cast<long long>(maximum) - minimum > std::numeric_limits<LONG>::max()) return FALSE;
    if (!IsWindow(handle)) return FALSE;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minimum, maximum, 0, 0, 0};
    SetScrollInfo(handle, bar, &info, redraw);
    return TRUE;
}

extern "C" BOOL GetScrollRange(HWND handle, int bar, int* minimum, int* maximum) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    const BOOL known = GetScrollInfo(handle, bar, &info);
    if (minimum) *minimum = known ? info.nMin : 0;
    if (maximum) *maximum = known ? info.nMax : 0;
    return IsWindow(handle);
}

extern "C" BOOL ShowScrollBar(HWND handle, int bar, BOOL show) {
    if (bar == SB_CTL) {
        ShowWindow(handle, show ? SW_SHOW : SW_HIDE);
        return IsWindow(handle);
    }
    return onGuiThread([&]() -> BOOL {
        Window* window = findWindow(handle);
        WindowScrollBars* bars = window && (isWindowBar(bar) || bar == SB_BOTH) ? ensureBars(*window) : nullptr;
        if (!bars) return FALSE;
        for (int each : {SB_HORZ, SB_VERT}) {
            if (bar != SB_BOTH && bar != each) continue;
            const QSize before = bars->clientSize();
            bars->state(each).shown = show != FALSE;
            settle(handle, each, before);
            window = findWindow(handle);  // WM_SIZE may have destroyed it
            bars = window ? barsOf(*window) : nullptr;
            if (!bars) return FALSE;
        }
        return TRUE;
    });
}

extern "C" BOOL EnableScrollBar(HWND handle, UINT bar, UINT arrows) {
    if (bar == SB_CTL) {
        EnableWindow(handle, arrows != ESB_DISABLE_BOTH);
        return IsWindow(handle);
    }
    return onGuiThread([&]() -> BOOL {
        Window* window = findWindow(handle);
        const int which = static_cast<int>(bar);
        WindowScrollBars* bars = window && (isWindowBar(which) || which == SB_BOTH) ? ensureBars(*window) : nullptr;
        if (!bars) return FALSE;
        bool changed = false;
        for (int each : {SB_HORZ, SB_VERT}) {
            if (which != SB_BOTH && which != each) continue;
            BarState& s = bars->state(each);
            changed = changed || s.disabledArrows != (arrows & ESB_DISABLE_BOTH);
            s.disabledArrows = arrows & ESB_DISABLE_BOTH;
            bars->show(each);
        }
        return changed ? TRUE : FALSE;
    });
}
