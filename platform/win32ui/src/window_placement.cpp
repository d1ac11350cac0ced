// Size bounds, deferred positioning, window placement and the system menu.
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "gui_thread.h"
#include "system_procedures.h"
#include "win32ui/mdi.h"
#include "win32ui/menus.h"
#include "window_bounds.h"

namespace win32::ui {

// Decides which sizes a top-level window may take, and applies stored or grouped placements
// through SetWindowPos. boundedSize asks the window for its limits and sets them on the outer
// widget; keepSizeAsGiven then fixes the size of a captioned window that has neither a sizing
// frame nor a maximise box, so it has to run after the bounds are set. Deferred moves collect in a
// heap batch that is applied and deleted at the end. The system menu is built on request and kept
// with its window.
QSize boundedSize(HWND handle, QSize size) {
    const Window* window = peekWindow(handle);
    if (!window || window->isChild()) return size;
    const QSize screen = screenSize();
    MINMAXINFO info{};
    info.ptMaxSize = POINT{screen.width(), screen.height()};
    // The default limit stretches to the size asked for: a width of 3000 on a 1920 screen stands
    // unless the window itself lowers the limit.
    info.ptMaxTrackSize = POINT{std::max(screen.width(), size.width()), std::max(screen.height(), size.height())};
    // The handler may destroy the window, so the pointer from above is not used after this call.
    SendMessage(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    const int minWidth = std::max(0, static_cast<int>(info.ptMinTrackSize.x));
    const int minHeight = std::max(0, static_cast<int>(info.ptMinTrackSize.y));
    // The minimum wins over a smaller maximum: 400 and 300 give 400 for both. std::clamp needs its
    // lower bound not to exceed the upper.
    const int maxWidth = std::max(minWidth, static_cast<int>(info.ptMaxTrackSize.x));
    const int maxHeight = std::max(minHeight, static_cast<int>(info.ptMaxTrackSize.y));
    // The user's own resizing keeps to the same bounds; a window that keeps
    // its size is fixed again once it has the new one.
    if (Window* live = peekWindow(handle); live && live->widget) {
        // Cleared so that a later releaseGivenSize does not wipe out the limits set here.
        live->keepsGivenSize = false;
        outerWidget(*live)->setMinimumSize(minWidth, minHeight);
        outerWidget(*live)->setMaximumSize(maxWidth, maxHeight);
    }
    return QSize(std::clamp(size.width(), minWidth, maxWidth), std::clamp(size.height(), minHeight, maxHeight));
}

namespace {

// WS_CAPTION is made of two bits, one of them WS_BORDER, so both must be present; a bordered
// window without a title does not count.
bool hasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

bool keepsItsSize(const Window& window) {
    if (window.isChild() || !window.widget || window.captionFrame || !hasCaption(window.style)) return false;
    if (window.style & (WS_THICKFRAME | WS_MAXIMIZEBOX)) return false;
    return !(outerWidget(window)->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

}  // namespace

void keepSizeAsGiven(Window& window, QSize size) {
    // A window whose style or state no longer qualifies also loses the limits an earlier call gave
    // it.
    if (!keepsItsSize(window)) {
        releaseGivenSize(window);
        return;
    }
    QWidget* outer = outerWidget(window);
    // Equal minimum and maximum leave the user nothing to drag: both become, say, 300 by 200.
    outer->setMinimumSize(size);
    outer->setMaximumSize(size);
    window.keepsGivenSize = true;
}

void keepSizeAsGiven(Window& window) {
    if (window.widget) keepSizeAsGiven(window, outerWidget(window)->size());
}

void releaseGivenSize(Window& window) {
    // Lifts only limits that keepSizeAsGiven set; those from WM_GETMINMAXINFO stay.
    if (!window.keepsGivenSize) return;
    window.keepsGivenSize = false;
    if (QWidget* outer = outerWidget(window)) {
        outer->setMinimumSize(0, 0);
        outer->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

Qt::WindowFlags captionButtons(DWORD style) {
    // CustomizeWindowHint turns off Qt's default title bar hints, so only the buttons named here
    // are asked for.
    Qt::WindowFlags buttons = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (style & WS_SYSMENU) buttons |= Qt::WindowSystemMenuHint;
    if (style & WS_MINIMIZEBOX) buttons |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX) buttons |= Qt::WindowMaximizeButtonHint;
    return buttons;
}

void applyFrameStyle(Window& window) {
    if (!window.widget) return;
    if (window.isChild()) {
        releaseGivenSize(window);
        return;
    }
    QWidget* outer = outerWidget(window);
    if (hasCaption(window.style)) {
        // The window type bits are kept from the widget, and the hints are rebuilt from the style.
        const Qt::WindowFlags flags = Qt::WindowFlags(outer->windowType()) | captionButtons(window.style);
        if (flags != outer->windowFlags()) {
            // Told to the shown window without hiding it, as setWindowFlags would.
            outer->overrideWindowFlags(flags);
            // overrideWindowFlags changes only what the widget records, so a native window that
            // already exists is told separately.
            if (QWindow* shown = outer->windowHandle()) shown->setFlags(flags);
        }
    }
    keepSizeAsGiven(window);
}

namespace {

struct DeferredMove {
    HWND window;
    HWND insertAfter;
    int x, y, cx, cy;
    UINT flags;
};

struct DeferBatch {
    std::vector<DeferredMove> moves;
};

QRect workArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), screenSize());
}

bool onSomeScreen(const QRect& rect) {
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(rect)) return true;
    return false;
}

// Moves a rectangle that lies off every screen onto the work area, keeping
// its size where it fits.
QRect ontoWorkArea(QRect rect) {
    // A single pixel on any screen's available area is enough to leave the rectangle alone.
    if (onSomeScreen(rect)) return rect;
    const QRect area = workArea();
    rect.setWidth(std::min(rect.width(), area.width()));
    rect.setHeight(std::min(rect.height(), area.height()));
    // QRect's right() is the last pixel, hence the 1. On an area from 0 to 1920, a rectangle 400
    // wide at 2500 moves to 1520. Cutting the width first keeps the upper bound from falling below
    // the lower.
    rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() + 1 - rect.width()));
    rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() + 1 - rect.height()));
    return rect;
}

// The commands a window's frame offers: restoring, sizing, minimising and
// maximising only where its style allows them.
// A document window closes with Ctrl+F4 and goes to the next with Ctrl+F6.
void fillSystemMenu(HMENU menu, DWORD style, DWORD exStyle) {
    const bool boxes = (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0;
    if (boxes) AppendMenu(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(menu, MF_STRING, SC_MOVE, "&Move");
    if (style & WS_THICKFRAME) AppendMenu(menu, MF_STRING, SC_SIZE, "&Size");
    if (style & WS_MINIMIZEBOX) AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    if (style & WS_MAXIMIZEBOX) AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    const bool document = (exStyle & WS_EX_MDICHILD) != 0;
    AppendMenu(menu, MF_STRING, SC_CLOSE, document ? "&Close\tCtrl+F4" : "&Close\tAlt+F4");
    if (document) {
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu, MF_STRING, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
    }
}

}  // namespace
}  // namespace win32::ui

using namespace win32::ui;

extern "C" HDWP BeginDeferWindowPos(int count) {
    if (count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* batch = new DeferBatch;
    // The count only reserves room; more moves than that may be added.
    batch->moves.reserve(static_cast<std::size_t>(count));
    return reinterpret_cast<HDWP>(batch);
}

extern "C" HDWP DeferWindowPos(HDWP handle, HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    auto* batch = reinterpret_cast<DeferBatch*>(handle);
    if (!batch) return nullptr;
    if (!IsWindow(window)) {
        // A bad window ends the whole batch, and the caller's handle is dead from here. Passing
        // the returned null on is harmless: the next calls just fail.
        delete batch;
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    batch->moves.push_back(DeferredMove{window, insertAfter, x, y, cx, cy, flags});
    return handle;
}

extern "C" BOOL EndDeferWindowPos(HDWP handle) {
    auto* batch = reinterpret_cast<DeferBatch*>(handle);
    if (!batch) return FALSE;
    BOOL all = TRUE;
    for (const DeferredMove& move : batch->moves) {
        // One failed move does not stop the rest; it only turns the result to FALSE.
        if (!SetWindowPos(move.window, move.insertAfter, move.x, move.y, move.cx, move.cy, move.flags)) all = FALSE;
    }
    delete batch;
    return all;
}

extern "C" BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
    RECT rect{};
    if (!placement || !GetWindowRect(window, &rect)) return FALSE;
    *placement = WINDOWPLACEMENT{};
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->showCmd = IsWindowVisible(window) ? SW_SHOWNORMAL : SW_HIDE;
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    placement->rcNormalPosition = rect;
    return TRUE;
}

extern "C" BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement) {
    if (!placement || placement->length != sizeof(WINDOWPLACEMENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!IsWindow(window)) return FALSE;
    const RECT& r = placement->rcNormalPosition;
    // A rectangle with its edges swapped becomes empty: left 100 and right 50 give width 0.
    QRect rect(QPoint(r.left, r.top), QSize(std::max(0, static_cast<int>(r.right - r.left)),
                                            std::max(0, static_cast<int>(r.bottom - r.top))));
    const Window* object = peekWindow(window);
    // A child's rectangle is relative to its parent, so the screens say nothing about it.
    if (object && !object->isChild()) rect = ontoWorkArea(rect);
    if (!SetWindowPos(window, nullptr, rect.x(), rect.y(), rect.width(), rect.height(), SWP_NOZORDER | SWP_NOACTIVATE))
        return FALSE;
    if (placement->showCmd == SW_HIDE) ShowWindow(window, SW_HIDE);
    else if (placement->showCmd != SW_SHOWNORMAL || IsWindowVisible(window)) ShowWindow(window, static_cast<int>(placement->showCmd));
    return TRUE;
}

extern "C" HMENU GetSystemMenu(HWND handle, BOOL revert) {
    return onGuiThread([&]() -> HMENU {
        Window* window = findWindow(handle);
        if (!window || !(window->style & WS_SYSMENU)) return nullptr;
        if (revert) {
            if (window->systemMenu) DestroyMenu(window->systemMenu);
            // Dropping the menu is the whole reset; the next call without revert builds a new one
            // from the style of that time.
            window->systemMenu = nullptr;
            return nullptr;
        }
        // IsMenu catches a menu that was destroyed while the window still held its handle.
        if (!window->systemMenu || !IsMenu(window->systemMenu)) {
            window->systemMenu = CreatePopupMenu();
            fillSystemMenu(window->systemMenu, window->style, window->exStyle);
        }
        return window->systemMenu;
    });
}
