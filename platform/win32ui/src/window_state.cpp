// Window state and relations: enabled, visible, parent, z-order, repainting.
#include <QApplication>

#include "gui_thread.h"
#include "native_event.h"
#include "system_procedures.h"
#include "window_bounds.h"
#include "window_surface.h"

namespace win32::ui {
namespace {

// Walks up from the window and stops at the first one that is not a child. WS_VISIBLE is read from
// the style bits, not from Qt, so a child with the bit set under a hidden parent counts as hidden.
// Null, or a child whose parent is not in the table, gives false.
bool visibleUpTo(const Window* window) {
    while (window) {
        if (!(window->style & WS_VISIBLE)) return false;
        if (!window->isChild()) return true;
        window = peekWindow(window->parent);
    }
    return false;
}

// The show commands that leave the active window as it is: a tool tip or a
// pop-up shown over the window the user works in must not take its keyboard.
bool showsWithoutActivating(int command) {
    return command == SW_SHOWNOACTIVATE || command == SW_SHOWNA || command == SW_SHOWMINNOACTIVE;
}

// Qt (and the window manager, through the window's user time) is told before
// the window shows; a later plain show activates again.
void activateOnShow(Window& window, int command) {
    if (window.isChild() || !window.widget) return;
    if (QWidget* outer = outerWidget(window))
        outer->setAttribute(Qt::WA_ShowWithoutActivating, showsWithoutActivating(command));
}

void setVisible(Window& window, bool visible) {
    if (visible) window.style |= WS_VISIBLE;
    else window.style &= ~DWORD(WS_VISIBLE);
    // A window in a frame (menu bar, caption) stays shown inside it.
    if (QWidget* outer = outerWidget(window)) outer->setVisible(visible);
}

}  // namespace
}  // namespace win32::ui

using namespace win32::ui;

extern "C" BOOL IsWindow(HWND window) { return peekWindow(window) != nullptr; }

// Looks at the window's own WS_DISABLED bit alone: a child of a disabled parent still reports
// enabled unless it was disabled itself. An unknown handle gives FALSE.
extern "C" BOOL IsWindowEnabled(HWND handle) {
    const Window* window = peekWindow(handle);
    return window && !(window->style & WS_DISABLED);
}

extern "C" BOOL IsWindowVisible(HWND handle) { return visibleUpTo(peekWindow(handle)); }

extern "C" BOOL IsIconic(HWND handle) {
    return onGuiThread([&]() -> BOOL {
        Window* window = findWindow(handle);
        if (!window || !window->widget) return FALSE;
        // A child with a caption frame keeps its minimised state in childShow, so this test must
        // come before the one for plain children, which are never iconic. For other windows Qt's
        // outer widget is asked.
        if (window->captionFrame) return window->childShow == Window::ChildShow::Minimized ? TRUE : FALSE;
        if (window->isChild()) return FALSE;
        return outerWidget(*window)->isMinimized() ? TRUE : FALSE;
    });
}

extern "C" BOOL IsChild(HWND parent, HWND handle) {
    const Window* window = peekWindow(handle);
    // Tests the parent before climbing to it, so a grandparent counts but a window is not its own
    // child. The climb ends at a window that is not a child; its parent field names an owner, and
    // ownership does not count.
    while (window && window->isChild()) {
        if (window->parent == parent) return TRUE;
        window = peekWindow(window->parent);
    }
    return FALSE;
}

namespace {

// Qt disables every child widget with its parent, owned top-level windows
// included; on Windows an owned window (a dialog over its owner) keeps its
// own state, so windows that were not disabled themselves are enabled again.
void keepOwnedWindowsEnabled(QWidget& owner) {
    for (QObject* child : owner.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || !widget->isWindow()) continue;
        Window* owned = peekWindow(windowOfWidgetPointer(widget));
        if (owned && !(owned->style & WS_DISABLED)) widget->setEnabled(true);
    }
}

}  // namespace

extern "C" BOOL EnableWindow(HWND handle, BOOL enable) {
    return onGuiThread([&]() -> BOOL {
        Window* window = findWindow(handle);
        if (!window) return FALSE;
        const BOOL wasDisabled = (window->style & WS_DISABLED) != 0;
        if (enable) window->style &= ~DWORD(WS_DISABLED);
        else window->style |= WS_DISABLED;
        if (window->widget) {
            window->widget->setEnabled(enable);
            if (!enable) keepOwnedWindowsEnabled(*window->widget);
        }
        // The menu bar goes with the window; windows it owns are children of
        // its frame then.
        if (QWidget* frame = window->menuFrame) {
            frame->setEnabled(enable);
            if (!enable) keepOwnedWindowsEnabled(*frame);
        }
        // wasDisabled is 0 or 1, so this compares the old state with the one asked for: disabling
        // a disabled window gives 1 == 1 and returns without WM_ENABLE, while enabling it gives 1
        // == 0 and the message goes out. The result is the state before the call, not success.
        if (wasDisabled == !enable) return wasDisabled;
        SendMessage(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
        return wasDisabled;
    });
}

extern "C" BOOL ShowWindow(HWND handle, int command) {
    return onGuiThread([&]() -> BOOL {
        Window* window = findWindow(handle);
        if (!window) return FALSE;
        const BOOL wasVisible = (window->style & WS_VISIBLE) != 0;
        const bool show = command != SW_HIDE;
        // WM_SHOWWINDOW goes out when the visible bit is about to flip, and before it does, so a
        // handler still sees the old state. Showing a window that already has the bit sends
        // nothing.
        if (show != static_cast<bool>(wasVisible)) {
            SendMessage(handle, WM_SHOWWINDOW, show, 0);
            // The handler may have destroyed the window, so the pointer is looked up again by
            // handle; handles are not reused, so a destroyed window gives null here.
            window = peekWindow(handle);
            if (!window) return wasVisible;
        }
        if (show) activateOnShow(*window, command);
        setVisible(*window, show);
        if (show && window->widget && !window->isChild()) {
            QWidget* outer = outerWidget(*window);
            if (command == SW_SHOWMAXIMIZED) {
                releaseGivenSize(*window);
                outer->showMaximized();
            } else if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED) {
                outer->showMinimized();
            } else if (command == SW_RESTORE && (outer->isMinimized() || outer->isMaximized())) {
                // Restoring brings a minimised or maximised window back to
                // its normal size; showing it alone leaves it as it was.
                const QSize normal = outer->normalGeometry().size();
                outer->showNormal();
                keepSizeAsGiven(*window, normal.isValid() ? normal : outer->size());
            }
        }
        if (show && window->captionFrame) showChildState(*window, command);
        return wasVisible;
    });
}

extern "C" BOOL UpdateWindow(HWND handle) {
    return onGuiThread([&]() -> BOOL {
        Window* window = findWindow(handle);
        if (!window) return FALSE;
        // repaint() paints before it returns, unlike update(). The isPainting test keeps an
        // UpdateWindow called from a WM_PAINT handler from starting a second paint inside the
        // first; such a call, like one for a hidden window, still returns TRUE.
        if (window->widget && window->widget->isVisible() && !isPainting(handle)) window->widget->repaint();
        return TRUE;
    });
}

extern "C" BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL) {
    if (!handle) return TRUE;  // the whole screen: nothing of ours to do
    return onGuiThread([&]() -> BOOL {
        Window* window = findWindow(handle);
        if (!window) return FALSE;
        if (!window->widget) return TRUE;
        // Both steps are needed: the surface notes the area for the next WM_PAINT, and update()
        // schedules the Qt paint event that leads to it. With update() alone the old picture would
        // be shown again. RECT excludes its right and bottom edges, so {10, 10, 30, 20} becomes 20
        // wide and 10 high.
        invalidateWindowSurface(handle, rect);
        if (rect) window->widget->update(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
        else window->widget->update();
        return TRUE;
    });
}

extern "C" BOOL ValidateRect(HWND handle, const RECT*) { return IsWindow(handle) || !handle; }

extern "C" BOOL RedrawWindow(HWND handle, const RECT* rect, void*, UINT flags) {
    if (!InvalidateRect(handle, rect, TRUE)) return FALSE;
    return (flags & RDW_UPDATENOW) ? UpdateWindow(handle) : TRUE;
}

extern "C" HWND GetParent(HWND handle) {
    const Window* window = findWindow(handle);
    return window ? window->parent : nullptr;
}

extern "C" HWND SetParent(HWND handle, HWND newParent) {
    return onGuiThread([&]() -> HWND {
        Window* window = findWindow(handle);
        Window* parent = newParent ? findWindow(newParent) : nullptr;
        // Both handles are checked before a list is touched, so a bad one leaves the relations as
        // they were. A null result can also mean that the window had no parent.
        if (!window || (newParent && !parent)) return nullptr;
        const HWND old = window->parent;
        // Leaving the old list before joining the new one keeps the handle from appearing twice;
        // setting the same parent again moves it to the end of the children, where GW_HWNDLAST
        // finds it.
        if (Window* oldParent = peekWindow(old)) std::erase(oldParent->children, handle);
        window->parent = newParent;
        if (parent) parent->children.push_back(handle);
        if (window->widget && window->isChild() && parent && parent->widget) {
            window->widget->setParent(parent->widget);
            // QWidget::setParent() hides the widget, so its visibility is set again from the style
            // bit.
            window->widget->setVisible(window->style & WS_VISIBLE);
        }
        return old;
    });
}

extern "C" HWND GetWindow(HWND handle, UINT relation) {
    const Window* window = findWindow(handle);
    if (!window) return nullptr;
    if (relation == GW_CHILD) return window->children.empty() ? nullptr : window->children.front();
    if (relation == GW_OWNER) return window->isChild() ? nullptr : window->parent;
    const Window* parent = peekWindow(window->parent);
    if (!parent || !window->isChild()) return nullptr;
    const auto& siblings = parent->children;
    // With children A, B, C, the next of B is C and the previous of A is null. A handle absent
    // from the list gives siblings.end(), which the next and previous cases test before stepping,
    // as moving past the end is undefined.
    const auto at = std::find(siblings.begin(), siblings.end(), handle);
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return (at == siblings.end() || at + 1 == siblings.end()) ? nullptr : *(at + 1);
    case GW_HWNDPREV: return (at == siblings.begin() || at == siblings.end()) ? nullptr : *(at - 1);
    default: return nullptr;
    }
}

extern "C" HWND GetDesktopWindow() { return nullptr; }

extern "C" HWND GetActiveWindow() {
    if (!QCoreApplication::instance()) return nullptr;
    return onGuiThread([] { return win32::windowOfWidget(QApplication::activeWindow()); });
}

extern "C" HWND SetActiveWindow(HWND handle) {
    // Read before the activation changes it, and returned even when the handle is unknown and
    // nothing was activated.
    const HWND previous = GetActiveWindow();
    onGuiThread([&] {
        if (Window* window = findWindow(handle); window && window->widget) outerWidget(*window)->activateWindow();
    });
    return previous;
}

extern "C" HWND GetForegroundWindow() { return GetActiveWindow(); }
extern "C" BOOL SetForegroundWindow(HWND handle) {
    SetActiveWindow(handle);
    return IsWindow(handle);
}

extern "C" BOOL BringWindowToTop(HWND handle) {
    return onGuiThread([&]() -> BOOL {
        Window* window = findWindow(handle);
        if (!window) return FALSE;
        if (window->widget) outerWidget(*window)->raise();
        return TRUE;
    });
}

extern "C" int GetSystemMetrics(int index) {
    // Before there is a QCoreApplication no screen can be asked, so 1024 x 768 is used;
    // SM_CYFULLSCREEN is then 768 - 19 = 749, the height less one caption.
    const QSize screen = QCoreApplication::instance() ? onGuiThread([] { return screenSize(); }) : QSize(1024, 768);
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return screen.width();
    case SM_CYSCREEN: return screen.height();
    case SM_CYFULLSCREEN: return screen.height() - 19;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 17;
    case SM_CXHTHUMB:
    case SM_CYVTHUMB: return 17;
    case SM_CYCAPTION:
    case SM_CYMENU: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    default: return 0;
    }
}
