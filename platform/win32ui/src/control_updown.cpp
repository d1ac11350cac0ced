// Up-down (spin) controls: two arrows that step a position within a range.
// Each step asks the parent first (WM_NOTIFY UDN_DELTAPOS, which may refuse
// it), then moves, writes the number into an integer buddy (UDS_SETBUDDYINT)
// and reports WM_VSCROLL/WM_HSCROLL with SB_THUMBPOSITION. With
// UDS_ARROWKEYS the Up and Down keys in the buddy step it too.
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

#include "system_procedures.h"
#include "widget_bridge.h"

namespace win32::ui {
namespace {

// Paints the two halves and turns a press on either into a step. Style and position are read
// through the native window on each use, so a style change needs no update here.
class UpDownWidget : public Bridged<QWidget> {
public:
    UpDownWidget(HWND window, QWidget* parent) : Bridged<QWidget>(window, parent) {}
    void deliverNative(QEvent* event) override {
        if (event->type() == QEvent::Paint) return paintArrows();
        // A double click counts as a press, otherwise every second click of a fast series would be
        // lost. Presses of other buttons end here without stepping.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) stepUpDown(this->window(), isFirstHalf(mouse->position().toPoint()));
            return;
        }
        Bridged<QWidget>::deliverNative(event);
    }

private:
    bool horizontal() const {
        const Window* window = peekWindow(this->window());
        // A window that can no longer be found counts as vertical.
        return window && (window->style & UDS_HORZ);
    }
    // The first half is "up" (or "right" for a horizontal control).
    bool isFirstHalf(QPoint at) const { return horizontal() ? at.x() >= width() / 2 : at.y() < height() / 2; }
    void paintArrows() {
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        const bool across = horizontal();
        // These rectangles must split the control exactly as isFirstHalf does, or a click would
        // step against the arrow drawn under it. The odd pixel goes to the right or lower half: at
        // width 17 the right arrow covers x 8 to 16 and the left one 0 to 7.
        const QRect first = across ? QRect(width() / 2, 0, width() - width() / 2, height()) : QRect(0, 0, width(), height() / 2);
        const QRect second = across ? QRect(0, 0, width() / 2, height()) : QRect(0, height() / 2, width(), height() - height() / 2);
        painter.fillRect(rect(), palette().button());
        painter.setPen(palette().mid().color());
        // drawRect's outline reaches one pixel past the rectangle's width and height, hence the -1
        // on both.
        painter.drawRect(first.adjusted(0, 0, -1, -1));
        painter.drawRect(second.adjusted(0, 0, -1, -1));
        option.rect = first;
        style()->drawPrimitive(across ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowUp, &option, &painter, this);
        option.rect = second;
        style()->drawPrimitive(across ? QStyle::PE_IndicatorArrowLeft : QStyle::PE_IndicatorArrowDown, &option, &painter, this);
    }
};

void writeBuddy(const Window& window) {
    if (!(window.style & UDS_SETBUDDYINT) || !IsWindow(window.control.buddy)) return;
    std::string number = std::to_string(window.control.position);
    if (!(window.style & UDS_NOTHOUSANDS)) {
        // The sign is taken off before grouping, since -123 would otherwise become "-,123".
        // Working from the right keeps the earlier offsets valid: 1234567 gets a comma at 4, then
        // at 1, giving 1,234,567.
        const bool negative = window.control.position < 0;
        std::string digits = negative ? number.substr(1) : number;
        for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
        number = (negative ? "-" : "") + digits;
    }
    SetWindowText(window.control.buddy, number.c_str());
}

// Takes over a number typed into the buddy as the current position. Text that is empty, not a
// number or too large for int sets failed and leaves the position as it was. The value is not
// limited to the range here; stepUpDown does that after adding its delta.
int readBuddy(Window& window, bool& failed) {
    failed = false;
    if (!(window.style & UDS_SETBUDDYINT) || !IsWindow(window.control.buddy)) return window.control.position;
    char text[64] = {};
    GetWindowText(window.control.buddy, text, sizeof text);
    std::string digits;
    for (const char* c = text; *c; ++c)
        if (*c != ',') digits += *c;
    try {
        std::size_t used = 0;
        const int value = std::stoi(digits, &used);
        // stoi stops quietly at the first non-digit, so "12a" would pass as 12 without this check.
        // The throw lands in the handler below.
        if (used != digits.size()) throw std::invalid_argument("trailing");
        window.control.position = value;
    } catch (const std::exception&) {
        failed = true;
    }
    return window.control.position;
}

// The range may run backwards, so limits are compared through lowOf and highOf; std::clamp also
// requires its lower bound not to exceed the upper.
int lowOf(const ControlState& s) { return std::min(s.rangeMin, s.rangeMax); }
int highOf(const ControlState& s) { return std::max(s.rangeMin, s.rangeMax); }

}  // namespace

void stepUpDown(HWND handle, bool up) {
    Window* window = peekWindow(handle);
    if (!window || !IsWindowEnabled(handle)) return;
    bool failed = false;
    // Picks up typed text first, so the step starts from what the user sees.
    readBuddy(*window, failed);
    ControlState& state = window->control;
    // "Up" moves toward the upper bound, whichever way the range runs.
    const int delta = (up ? 1 : -1) * (state.rangeMax >= state.rangeMin ? 1 : -1);
    // With the initial range of 100 to 0, "up" gives a delta of -1. The parent may change iDelta
    // in place, and the changed value is what gets added below.
    NMUPDOWN notice{{handle, static_cast<UINT_PTR>(window->id), UDN_DELTAPOS}, state.position, delta};
    const HWND parent = window->parent;
    const WidgetEventScope scope;
    if (SendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(window->id), reinterpret_cast<LPARAM>(&notice))) return;
    // The parent's handler may have destroyed the control or moved its position, so the window and
    // its state are looked up afresh.
    window = peekWindow(handle);
    if (!window) return;
    ControlState& now = window->control;
    int next = now.position + notice.iDelta;
    // With a range of 0 to 100, a step from 100 to 101 ends at 0 with UDS_WRAP and stays at 100
    // without it.
    if (next > highOf(now)) next = (window->style & UDS_WRAP) ? lowOf(now) : highOf(now);
    if (next < lowOf(now)) next = (window->style & UDS_WRAP) ? highOf(now) : lowOf(now);
    now.position = next;
    writeBuddy(*window);
    const UINT message = (window->style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    // The position travels in the high word, so only its low 16 bits arrive: 70000 is seen as
    // 4464.
    SendMessage(parent, message, MAKEWPARAM(SB_THUMBPOSITION, next), reinterpret_cast<LPARAM>(handle));
    SendMessage(parent, message, MAKEWPARAM(SB_ENDSCROLL, next), reinterpret_cast<LPARAM>(handle));
}

// Finds the up-down control by searching the buddy's siblings, so both must share a parent. The
// first match wins, and the result is true even if the parent refuses the step.
bool stepUpDownOfBuddy(HWND buddy, WPARAM virtualKey) {
    if (virtualKey != VK_UP && virtualKey != VK_DOWN) return false;
    const Window* window = peekWindow(buddy);
    const Window* parent = window ? peekWindow(window->parent) : nullptr;
    if (!parent) return false;
    // Copied: a step's notifications may change the parent's children.
    const std::vector<HWND> siblings = parent->children;
    for (const HWND sibling : siblings) {
        const Window* control = peekWindow(sibling);
        if (control && control->kind == Kind::UpDown && (control->style & UDS_ARROWKEYS) &&
            control->control.buddy == buddy) {
            stepUpDown(sibling, virtualKey == VK_UP);
            return true;
        }
    }
    return false;
}

QWidget* createUpDownWidget(Window& window, QWidget* parent) {
    window.control.rangeMin = 100;  // Windows' initial range runs from 100 down to 0
    window.control.rangeMax = 0;
    window.control.position = 0;
    auto* widget = new UpDownWidget(window.handle, parent);
    // Clicking an arrow leaves the keyboard focus where it was, for instance in the buddy being
    // edited.
    widget->setFocusPolicy(Qt::NoFocus);
    return widget;
}

LRESULT UpDownProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = windowForKind(handle, Kind::UpDown);
    if (!window || !window->widget) return DefWindowProc(handle, message, wParam, lParam);
    ControlState& state = window->control;
    switch (message) {
    case UDM_SETRANGE:
        // The cast to SHORT keeps the sign: a word of 0xFFFF becomes -1, not 65535. The stored
        // position is not adjusted to a new range until the next step or set.
        state.rangeMax = static_cast<SHORT>(LOWORD(lParam));
        state.rangeMin = static_cast<SHORT>(HIWORD(lParam));
        return 0;
    case UDM_SETRANGE32:
        state.rangeMin = static_cast<int>(wParam);
        state.rangeMax = static_cast<int>(lParam);
        return 0;
    case UDM_GETRANGE: return MAKELONG(state.rangeMax, state.rangeMin);
    case UDM_GETRANGE32:
        if (wParam) *reinterpret_cast<int*>(wParam) = state.rangeMin;
        if (lParam) *reinterpret_cast<int*>(lParam) = state.rangeMax;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        const int previous = state.position;
        const int wanted = message == UDM_SETPOS ? static_cast<SHORT>(LOWORD(lParam)) : static_cast<int>(lParam);
        state.position = std::clamp(wanted, lowOf(state), highOf(state));
        writeBuddy(*window);
        return previous;
    }
    case UDM_GETPOS: {
        bool failed = false;
        const int position = readBuddy(*window, failed);
        // The high word reports failure; the low word then still holds the last good position.
        return MAKELONG(position, failed ? 1 : 0);
    }
    case UDM_GETPOS32: {
        bool failed = false;
        const int position = readBuddy(*window, failed);
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = failed;
        return position;
    }
    case UDM_SETBUDDY: {
        const HWND previous = state.buddy;
        state.buddy = reinterpret_cast<HWND>(wParam);
        return reinterpret_cast<LRESULT>(previous);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(state.buddy);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The widget steps by itself for presses it receives, so stepping here is only for input
        // that deliverInput did not take; doing both could move twice per click.
        if (!deliverInput(*window, message, wParam, lParam, false)) {
            RECT client{};
            GetClientRect(handle, &client);
            const bool across = window->style & UDS_HORZ;
            const bool up = across ? GET_X_LPARAM(lParam) >= client.right / 2 : GET_Y_LPARAM(lParam) < client.bottom / 2;
            stepUpDown(handle, up);
        }
        return 0;
    }
    default: return DefWindowProc(handle, message, wParam, lParam);
    }
}

}  // namespace win32::ui
