/*
 * Answers a query for a window's visible bounds with its GetWindowRect rectangle grown by the
 * margins of the desktop's frame. The margins are worked out from Qt's window on the GUI thread,
 * and every other attribute, a null buffer or a wrong size is refused before any window is looked
 * at.
 */
#include <algorithm>

#include <QGuiApplication>
#include <QWindow>

#include "gui_thread.h"
#include "window_object.h"
#include "win32ui/dwmapi.h"
#include "win32ui/window.h"

namespace win32::ui {
namespace {

constexpr HRESULT kInvalidArgument = static_cast<HRESULT>(0x80070057U);

bool framed(const QWindow& window) { return !(window.flags() & Qt::FramelessWindowHint); }

// The frame of a window the desktop has not framed yet is taken to be the
// widest the program's other windows have.
QMargins widestFrame() {
    QMargins widest;
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->handle() || !framed(*window)) continue;
        const QMargins frame = window->frameMargins();
        widest = QMargins(std::max(widest.left(), frame.left()), std::max(widest.top(), frame.top()),
                          std::max(widest.right(), frame.right()), std::max(widest.bottom(), frame.bottom()));
    }
    return widest;
}

// Gives empty margins to handles without a widget, child windows and frameless windows, so their
// bounds stay the plain rectangle. Null margins on a framed window count as not known yet and lead
// to the estimate.
QMargins frameOf(HWND handle) {
    const Window* window = findWindow(handle);
    if (!window || !window->widget || window->isChild()) return {};
    const QWindow* native = outerWidget(*window)->windowHandle();
    if (native && !framed(*native)) return {};
    if (native && native->handle() && !native->frameMargins().isNull()) return native->frameMargins();
    return widestFrame();
}

}  // namespace
}  // namespace win32::ui

using namespace win32::ui;

extern "C" HRESULT DwmGetWindowAttribute(HWND handle, DWORD attribute, PVOID value, DWORD size) {
    if (attribute != DWMWA_EXTENDED_FRAME_BOUNDS || !value || size != sizeof(RECT)) return kInvalidArgument;
    RECT rect{};
    if (!GetWindowRect(handle, &rect)) return kInvalidArgument;
    // With a rectangle of 100,100,500,400 and margins of 8 left, 30 top, 8 right and 8 bottom, the
    // caller gets 92,70,508,408.
    const QMargins frame = onGuiThread([&] { return frameOf(handle); });
    *static_cast<RECT*>(value) =
        RECT{rect.left - frame.left(), rect.top - frame.top(), rect.right + frame.right(), rect.bottom + frame.bottom()};
    return 0;
}
