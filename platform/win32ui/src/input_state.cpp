// Keyboard focus, mouse capture and cursors.
#include <QApplication>
#include <QCursor>
#include <array>
#include <atomic>
#include <map>
#include <mutex>

#include "gui_thread.h"
#include "system_procedures.h"

#include "win32/resources.h"

namespace win32::ui {
namespace {

HWND captured = nullptr;
HWND lastFocus = nullptr;
int cursorCount = 0;
bool cursorBlanked = false;

struct CursorTable {
    std::mutex mutex;
    std::map<ULONG_PTR, Qt::CursorShape> shapes;  // handle -> shape
    ULONG_PTR next = 0x20010;
};

CursorTable& cursors() {
    static auto* table = new CursorTable;
    return *table;
}

HCURSOR current = nullptr;

Qt::CursorShape standardShape(WORD id) {
    switch (id) {
    case 32513: return Qt::IBeamCursor;
    case 32514: return Qt::WaitCursor;
    case 32515: return Qt::CrossCursor;
    case 32516: return Qt::UpArrowCursor;
    case 32642: return Qt::SizeFDiagCursor;
    case 32643: return Qt::SizeBDiagCursor;
    case 32644: return Qt::SizeHorCursor;
    case 32645: return Qt::SizeVerCursor;
    case 32646: return Qt::SizeAllCursor;
    case 32648: return Qt::ForbiddenCursor;
    case 32649: return Qt::PointingHandCursor;
    case 32650: return Qt::BusyCursor;
    default: return Qt::ArrowCursor;
    }
}

HCURSOR newCursor(Qt::CursorShape shape, ULONG_PTR fixedHandle = 0) {
    CursorTable& t = cursors();
    std::lock_guard lock(t.mutex);
    const ULONG_PTR handle = fixedHandle ? fixedHandle : (t.next += 4);
    t.shapes[handle] = shape;
    return reinterpret_cast<HCURSOR>(handle);
}

void applyCursor() {
    if (!QCoreApplication::instance()) return;
    onGuiThread([] {
        Qt::CursorShape shape = Qt::ArrowCursor;
        {
            CursorTable& t = cursors();
            std::lock_guard lock(t.mutex);
            const auto found = t.shapes.find(reinterpret_cast<ULONG_PTR>(current));
            if (found != t.shapes.end()) shape = found->second;
        }
        if (cursorCount < 0) shape = Qt::BlankCursor;
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        if (shape != Qt::ArrowCursor) QApplication::setOverrideCursor(QCursor(shape));
    });
}

}  // namespace
}  // namespace win32::ui

using namespace win32::ui;

extern "C" HWND SetFocus(HWND handle) {
    return onGuiThread([&]() -> HWND {
        const HWND previous = GetFocus();
        if (!handle) {
            if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
            lastFocus = nullptr;
            return previous;
        }
        Window* window = findWindow(handle);
        if (!window || !window->widget) return nullptr;
        QWidget* widget = window->widget;
        if (QWidget* top = widget->window(); top->isVisible() && !top->isActiveWindow()) top->activateWindow();
        lastFocus = handle;
        widget->setFocus(Qt::OtherFocusReason);
        return previous;
    });
}

extern "C" HWND GetFocus() {
    if (!QCoreApplication::instance()) return nullptr;
    return onGuiThread([]() -> HWND {
        if (HWND focused = win32::windowOfWidget(QApplication::focusWidget())) return focused;
        return peekWindow(lastFocus) ? lastFocus : nullptr;
    });
}

extern "C" HWND SetCapture(HWND handle) {
    const HWND previous = captured;
    if (!peekWindow(handle)) return previous;
    captured = handle;
    if (previous && previous != handle) SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(handle));
    return previous;
}

extern "C" BOOL ReleaseCapture() {
    const HWND previous = captured;
    captured = nullptr;
    if (previous) SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

extern "C" HWND GetCapture() { return peekWindow(captured) ? captured : nullptr; }

extern "C" HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    if (!instance) {
        if (!IS_INTRESOURCE(name)) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        // The standard cursors are shared: one fixed handle each.
        const WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
        return newCursor(standardShape(id), 0x30000 + id * 4ULL);
    }
    // A module's cursor resource: found and checked, shown as the busy shape
    // (the frames' own pictures are not drawn).
    if (!FindResource(instance, name, MAKEINTRESOURCE(12)) && !FindResource(instance, name, MAKEINTRESOURCE(1)))
        return nullptr;
    return newCursor(Qt::BusyCursor);
}

extern "C" HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    if (instance && !FindResource(instance, name, MAKEINTRESOURCE(14))) return nullptr;
    return newCursor(Qt::ArrowCursor);
}

extern "C" BOOL DestroyCursor(HCURSOR cursor) {
    const auto value = reinterpret_cast<ULONG_PTR>(cursor);
    if (value >= 0x30000 && value < 0x50000) return TRUE;  // shared standard cursors stay
    CursorTable& t = cursors();
    std::lock_guard lock(t.mutex);
    return t.shapes.erase(value) ? TRUE : FALSE;
}

extern "C" BOOL DestroyIcon(HICON icon) { return DestroyCursor(icon); }

extern "C" HCURSOR SetCursor(HCURSOR cursor) {
    const HCURSOR previous = current;
    current = cursor;
    applyCursor();
    return previous;
}

extern "C" HCURSOR GetCursor() { return current; }

extern "C" int ShowCursor(BOOL show) {
    cursorCount += show ? 1 : -1;
    const bool blank = cursorCount < 0;
    if (blank != cursorBlanked) {
        cursorBlanked = blank;
        applyCursor();
    }
    return cursorCount;
}

extern "C" BOOL GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    const QPoint at = QCoreApplication::instance() ? onGuiThread([] { return QCursor::pos(); }) : QPoint();
    *point = POINT{at.x(), at.y()};
    return TRUE;
}

extern "C" BOOL SetCursorPos(int x, int y) {
    if (!QCoreApplication::instance()) return FALSE;
    onGuiThread([&] { QCursor::setPos(x, y); });
    return TRUE;
}

namespace win32::ui {
namespace {

// Held keys, as the key messages delivered to windows left them.
std::array<std::atomic<bool>, 256>& heldKeys() {
    static std::array<std::atomic<bool>, 256> keys{};
    return keys;
}

}  // namespace

void noteKeyMessage(UINT message, WPARAM virtualKey) {
    if (virtualKey >= 256) return;
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    heldKeys()[virtualKey] = down;
}

void noteModifiers(Qt::KeyboardModifiers modifiers) {
    heldKeys()[VK_SHIFT] = (modifiers & Qt::ShiftModifier) != 0;
    heldKeys()[VK_CONTROL] = (modifiers & Qt::ControlModifier) != 0;
    heldKeys()[VK_MENU] = (modifiers & Qt::AltModifier) != 0;
}

}  // namespace win32::ui

extern "C" SHORT GetKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey >= 256) return 0;
    return win32::ui::heldKeys()[static_cast<std::size_t>(virtualKey)] ? static_cast<SHORT>(0x8000) : 0;
}
