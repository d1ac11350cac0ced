/*
 * Keeps a per-thread stack of the window messages being handled, each with the Qt event it was
 * made from. Both route functions push an entry, run the window procedure and pop the entry; code
 * called from within that procedure finds the event by window and message. Taking the event sets a
 * shared flag, and that flag is what the route functions return. The tables at the end translate
 * between Qt keys and Windows virtual keys.
 */
#include "native_event.h"

#include <QKeyEvent>
#include <vector>

#include "window_object.h"
#include "win32ui/commctrl.h"

namespace win32::ui {
namespace {

// Owns nothing: the event and the flag belong to the caller of the route function and need to live
// only as long as the entry is on the stack.
struct PendingEvent {
    HWND window;
    UINT message;
    QEvent* event;
    bool* delivered;
};

thread_local std::vector<PendingEvent> pending;
thread_local int widgetEventDepth = 0;

}  // namespace

WidgetEventScope::WidgetEventScope() { ++widgetEventDepth; }
WidgetEventScope::~WidgetEventScope() { --widgetEventDepth; }
bool insideWidgetEvent() { return widgetEventDepth > 0; }

namespace {
bool routeWithFlag(HWND window, UINT message, WPARAM wParam, LPARAM lParam, QEvent* event, bool& delivered) {
    const WidgetEventScope scope;
    pending.push_back({window, message, event, &delivered});
    // An index rather than a reference, since a nested message may push too and make the vector
    // reallocate.
    const std::size_t index = pending.size() - 1;
    if (peekWindow(window)) callProcedure(window, message, wParam, lParam);
    pending.resize(index);
    return delivered;
}
}  // namespace

bool routeThroughProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, QEvent* event) {
    bool delivered = false;
    return routeWithFlag(window, message, wParam, lParam, event, delivered);
}

bool routeQueued(HWND window, UINT message, WPARAM wParam, LPARAM lParam, QueuedEvent& queued) {
    // An event already delivered goes in as null while its flag stays true. For a character
    // following its key down, takePendingEvent then finds nothing, yet isFromInput still answers
    // true.
    return routeWithFlag(window, message, wParam, lParam, queued.delivered ? nullptr : queued.event.get(),
                         queued.delivered);
}

// Qt's event does not outlive its handler, so the queue needs a clone.
QueuedEventPtr queuedCopyOf(const QEvent* event) {
    if (!event) return nullptr;
    auto queued = std::make_shared<QueuedEvent>();
    queued->event.reset(event->clone());
    return queued;
}

bool typesCharacter(const QEvent* event) {
    if (!event || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)) return false;
    const QString text = static_cast<const QKeyEvent*>(event)->text();
    return !text.isEmpty() && text != QString(QChar(0x7F));
}

QEvent* takePendingEvent(HWND window, UINT message) {
    // The newest entry of the window decides, and the search stops there even on a mismatch. If a
    // procedure handling WM_KEYDOWN sends its own window a WM_CHAR, that character gets null, not
    // the key's event.
    for (auto entry = pending.rbegin(); entry != pending.rend(); ++entry) {
        if (entry->window != window) continue;
        if (entry->message != message || !entry->event || *entry->delivered) return nullptr;
        *entry->delivered = true;
        return entry->event;
    }
    return nullptr;
}

// Leaves the flag alone, so a later takePendingEvent still gets the event.
QEvent* peekPendingEvent(HWND window, UINT message) {
    for (auto entry = pending.rbegin(); entry != pending.rend(); ++entry) {
        if (entry->window != window) continue;
        if (entry->message != message || !entry->event || *entry->delivered) return nullptr;
        return entry->event;
    }
    return nullptr;
}

bool isFromInput(HWND window, UINT message) {
    for (auto entry = pending.rbegin(); entry != pending.rend(); ++entry) {
        if (entry->window != window) continue;
        return entry->message == message && (entry->event || *entry->delivered);
    }
    return false;
}

bool isPainting(HWND window) { return pendingPaintEvent(window) != nullptr; }

// Unlike the searches above, this one looks past newer entries of the same window and ignores the
// flag, so a window still counts as painting while its WM_PAINT handler causes further messages.
QEvent* pendingPaintEvent(HWND window) {
    for (auto entry = pending.rbegin(); entry != pending.rend(); ++entry)
        if (entry->window == window && entry->message == WM_PAINT) return entry->event;
    return nullptr;
}

namespace {
struct KeyPair {
    int qt;
    UINT vk;
};
// Order matters for qtKeyOf, which takes the first match: VK_TAB gives Key_Tab rather than
// Key_Backtab, and VK_RETURN gives Key_Return rather than Key_Enter.
constexpr KeyPair keyPairs[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},{Qt::Key_Alt, VK_MENU},      {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},    {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},          {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},  {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Menu, VK_APPS},
};
}  // namespace

constexpr KeyPair keypadPairs[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD}, {Qt::Key_Minus, VK_SUBTRACT}, {Qt::Key_Slash, VK_DIVIDE},
};

// A keypad key missing from the keypad table falls through to the common rules. Key_Plus gives
// VK_ADD with `keypad` set and 0 without it.
UINT virtualKeyOf(int qtKey, bool keypad) {
    if (keypad)
        for (const KeyPair& pair : keypadPairs)
            if (pair.qt == qtKey) return pair.vk;
    for (const KeyPair& pair : keyPairs)
        if (pair.qt == qtKey) return pair.vk;
    // Qt and Windows both use the ASCII codes here, so Key_A and the virtual key of A are both
    // 0x41.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return static_cast<UINT>(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(qtKey - Qt::Key_F1);
    return 0;
}

int qtKeyOf(UINT virtualKey) {
    for (const KeyPair& pair : keyPairs)
        if (pair.vk == virtualKey) return pair.qt;
    for (const KeyPair& pair : keypadPairs)
        if (pair.vk == virtualKey) return pair.qt;
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return static_cast<int>(virtualKey);
    // The upper bound is exclusive: VK_F1 + 23 is F24, the last one accepted.
    if (virtualKey >= VK_F1 && virtualKey < VK_F1 + 24) return Qt::Key_F1 + static_cast<int>(virtualKey - VK_F1);
    return Qt::Key_unknown;
}

}  // namespace win32::ui
