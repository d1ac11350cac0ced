// Window positions and sizes. Windows have no frame of their own here: a
// window's rectangle is its client area placed on the screen.
#include "gui_thread.h"
#include "system_procedures.h"
#include "window_bounds.h"
#include "window_scrollbars.h"

namespace win32::ui {
namespace {

// Answers where windows lie on the screen and moves them, working on the Qt widgets behind the
// handles. Each rectangle or coordinate query looks its window up on the GUI thread and fails when
// no widget is there. MoveWindow goes through SetWindowPos, which sets the widgets' geometry first
// and reports the change through notifyMoved last. The text functions at the end only send
// messages, so the window's own procedure decides what its text is.
QWidget* widgetOf(HWND handle) {
    Window* window = findWindow(handle);
    return window ? window->widget.data() : nullptr;
}

QPoint screenOrigin(QWidget* widget) { return widget->mapToGlobal(QPoint(0, 0)); }

// The window rectangles before and after, and the client sizes (which a menu
// bar makes smaller than the window).
void notifyMoved(HWND handle, const QRect& before, const QRect& after, QSize clientBefore, QSize clientAfter) {
    // Only the handle and copied values are used from here on, because a handler of one message
    // may destroy the window before the next is sent.
    if (before != after) {
        WINDOWPOS position{handle, nullptr, after.x(), after.y(), after.width(), after.height(), 0};
        SendMessage(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    }
    if (before.topLeft() != after.topLeft())
        SendMessage(handle, WM_MOVE, 0, MAKELPARAM(after.x(), after.y()));
    // Compared apart from the window rectangle: with a 20 pixel menu bar, a 300 by 200 window
    // reports a client size of 300 by 180.
    if (clientBefore != clientAfter)
        SendMessage(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(clientAfter.width(), clientAfter.height()));
}

}  // namespace
}  // namespace win32::ui

using namespace win32::ui;

extern "C" BOOL GetClientRect(HWND handle, LPRECT rect) {
    if (!rect) return FALSE;
    return onGuiThread([&]() -> BOOL {
        QWidget* widget = widgetOf(handle);
        if (!widget) return FALSE;
        const QSize client = clientSizeOf(*findWindow(handle));
        *rect = RECT{0, 0, client.width(), client.height()};
        return TRUE;
    });
}

extern "C" BOOL GetWindowRect(HWND handle, LPRECT rect) {
    if (!rect) return FALSE;
    return onGuiThread([&]() -> BOOL {
        const Window* window = findWindow(handle);
        QWidget* widget = window ? outerWidget(*window) : nullptr;  // with its menu bar
        if (!widget) return FALSE;
        // Right and bottom are one past the last pixel: a widget 100 wide at x 20 gives 20 and
        // 120.
        const QPoint origin = screenOrigin(widget);
        *rect = RECT{origin.x(), origin.y(), origin.x() + widget->width(), origin.y() + widget->height()};
        return TRUE;
    });
}

extern "C" BOOL ScreenToClient(HWND handle, LPPOINT point) {
    if (!point) return FALSE;
    return onGuiThread([&]() -> BOOL {
        QWidget* widget = widgetOf(handle);
        if (!widget) return FALSE;
        const QPoint origin = screenOrigin(widget);
        point->x -= origin.x();
        point->y -= origin.y();
        return TRUE;
    });
}

extern "C" BOOL ClientToScreen(HWND handle, LPPOINT point) {
    if (!point) return FALSE;
    return onGuiThread([&]() -> BOOL {
        QWidget* widget = widgetOf(handle);
        if (!widget) return FALSE;
        const QPoint origin = screenOrigin(widget);
        point->x += origin.x();
        point->y += origin.y();
        return TRUE;
    });
}

extern "C" int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT offset{0, 0};
    // The zero point of one window is carried to the screen and then into the other; a null window
    // stands for the screen and skips its step. With origins (100, 50) and (30, 20) the offset
    // becomes (70, 30).
    if (from && !ClientToScreen(from, &offset)) return 0;
    if (to && !ScreenToClient(to, &offset)) return 0;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += offset.x;
        points[i].y += offset.y;
    }
    return MAKELONG(offset.x, offset.y);
}

extern "C" BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL) {
    // SWP_NOZORDER matters here: without it the null insertAfter would equal HWND_TOP and raise
    // the window.
    return SetWindowPos(handle, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

extern "C" BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return onGuiThread([&]() -> BOOL {
        Window* window = findWindow(handle);
        if (!window || !window->widget) return FALSE;
        // A window with a menu bar is moved and sized with it; its client
        // area is what the bar leaves.
        QWidget* widget = outerWidget(*window);
        const QRect before = widget->geometry();
        // Starting from the present rectangle lets SWP_NOMOVE and SWP_NOSIZE each keep their half
        // of it.
        QRect after = before;
        if (!(flags & SWP_NOMOVE)) after.moveTopLeft(QPoint(x, y));
        if (!(flags & SWP_NOSIZE))
            after.setSize(QSize(std::max(cx, 0), visibleHeight(*window, std::max(cy, 0))));
        if (!(flags & SWP_NOSIZE) && !window->isChild()) {
            after.setSize(boundedSize(handle, after.size()));
            // boundedSize sends a message, whose handler may destroy the window or change its
            // frame, so the pointer is fetched again and the outer widget compared.
            window = findWindow(handle);
            if (!window || !window->widget || outerWidget(*window) != widget) return FALSE;
        }
        // Has to be measured before the geometry changes below, or WM_SIZE would never be due.
        const QSize clientBefore = clientSizeOf(*window);
        if (const int bar = menuBarHeightOf(*window)) {
            window->widget->setGeometry(0, bar, after.width(), std::max(0, after.height() - bar));
        }
        widget->setGeometry(after);
        if (window->captionFrame) layOutCaptionFrame(*window);
        // The fixed size must follow the new rectangle, since boundedSize has just replaced the
        // old limits.
        if (!window->isChild()) keepSizeAsGiven(*window, after.size());
        const QSize clientAfter = clientSizeOf(*window);
        if (!(flags & SWP_NOZORDER)) {
            if (insertAfter == HWND_BOTTOM) widget->lower();
            else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST) widget->raise();
            else if (QWidget* below = win32::widgetOfWindow(insertAfter)) widget->stackUnder(below);
        }
        // Shown by placement, a window is activated unless asked not to be.
        if (flags & SWP_SHOWWINDOW) ShowWindow(handle, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
        if (flags & SWP_HIDEWINDOW) ShowWindow(handle, SW_HIDE);
        // Sent last, so a handler that asks for the rectangles gets the new ones.
        notifyMoved(handle, before, after, clientBefore, clientAfter);
        return TRUE;
    });
}

extern "C" HWND ChildWindowFromPoint(HWND parent, POINT point) {
    const Window* window = findWindow(parent);
    if (!window) return nullptr;
    for (HWND child : window->children) {
        const Window* c = peekWindow(child);
        // Geometry is relative to the parent's widget, as the point must be. The first match in
        // the list wins, and hidden children count too.
        if (c && c->widget && c->widget->geometry().contains(point.x, point.y)) return child;
    }
    RECT client{};
    GetClientRect(parent, &client);
    return PtInRect(&client, point) ? parent : nullptr;
}

extern "C" HWND WindowFromPoint(POINT point) {
    return onGuiThread([&]() -> HWND {
        HWND best = nullptr;
        for (HWND handle : allWindows()) {
            RECT rect{};
            if (IsWindowVisible(handle) && GetWindowRect(handle, &rect) && PtInRect(&rect, point)) {
                // A match gives way only to its own descendant, so the search moves inwards.
                if (!best || IsChild(best, handle)) best = handle;
            }
        }
        return best;
    });
}

extern "C" BOOL SetWindowText(HWND handle, LPCSTR text) {
    if (!findWindow(handle)) return FALSE;
    return SendMessage(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

extern "C" int GetWindowText(HWND handle, LPSTR text, int size) {
    // Cleared before the lookup, so a failed call still leaves an empty string.
    if (text && size > 0) text[0] = '\0';
    if (!findWindow(handle) || !text || size <= 0) return 0;
    return static_cast<int>(SendMessage(handle, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text)));
}

extern "C" int GetWindowTextLength(HWND handle) {
    if (!findWindow(handle)) return 0;
    return static_cast<int>(SendMessage(handle, WM_GETTEXTLENGTH, 0, 0));
}
