// Creating and destroying windows.
#include <atomic>
#include <mutex>

#include <QCoreApplication>
#include <QWidget>

#include "gui_thread.h"
#include "win32/module.h"
#include "native_event.h"
#include "remote_windows.h"
#include "system_procedures.h"
#include "text_convert.h"
#include "window_bounds.h"
#include "window_scrollbars.h"

namespace win32::ui {
namespace {

// Creates windows in stages and destroys them in two passes, on the GUI thread. Creation resolves
// the class, adds the window's record, sends WM_NCCREATE, builds and places the Qt widget, sends
// WM_CREATE and then sets visibility. Destruction first sends the messages down the tree while the
// records still exist, then frees widgets and records. A window procedure may destroy its own
// window during a message, so code that sends one looks the record up again by handle before using
// it. Calls into window procedures and the controls' WM_COMMAND notices to their parents are here
// too.
QWidget* parentWidgetOf(const Window& window) {
    const Window* parent = peekWindow(window.parent);
    return parent ? parent->widget.data() : nullptr;
}

}  // namespace

// A drop-down combo box's height names the size with its list open; closed it
// is as high as one line.
int visibleHeight(const Window& window, int height) {
    // The low two bits of the style hold the combo box type; a simple one has its list always open
    // and keeps its full height. For a drop-down with a size hint of 24, a height of 200 becomes
    // 24, while 20 stays 20.
    if (window.kind != Kind::ComboBox || (window.style & 0x3) == CBS_SIMPLE || !window.widget) return height;
    return std::min(height, window.widget->sizeHint().height());
}

namespace {

// CW_USEDEFAULT has to be replaced before it reaches setGeometry. Width decides for height too,
// and x for y, so the second value of each pair is ignored when the first is the default. On a
// 1920 by 1080 screen a top-level window gets 960 by 540 at 240, 135; a child gets zeros.
void placeWidget(Window& window, int x, int y, int width, int height) {
    QWidget* widget = window.widget;
    if (!window.isChild()) {
        const QSize screen = screenSize();
        if (width == CW_USEDEFAULT) width = screen.width() / 2, height = screen.height() / 2;
        if (x == CW_USEDEFAULT) x = screen.width() / 8, y = screen.height() / 8;
    } else {
        if (width == CW_USEDEFAULT) width = height = 0;
        if (x == CW_USEDEFAULT) x = y = 0;
    }
    widget->setGeometry(x, y, std::max(width, 0), visibleHeight(window, std::max(height, 0)));
}

// Needs the widget to exist and the kind to be settled, since the background is set for Generic
// windows only.
void applyInitialState(Window& window) {
    QWidget* widget = window.widget;
    if (window.style & WS_DISABLED) widget->setEnabled(false);
    if (window.isChild()) {
        const bool tabStop = window.style & WS_TABSTOP;
        // A control that takes no focus at all is left so. The others take it by click, and by Tab
        // only with WS_TABSTOP.
        if (widget->focusPolicy() != Qt::NoFocus) widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    }
    if (window.kind == Kind::Generic && window.windowClass->background) {
        // A class background brush paints the client area before WM_PAINT.
        const COLORREF color = [&] {
            const auto value = reinterpret_cast<ULONG_PTR>(window.windowClass->background);
            // A class may give a system colour index plus one in place of a brush handle, so 6
            // means GetSysColor(5). Larger values are taken as handles, and one that GetObject
            // can't read falls back to the window colour.
            if (value > 0 && value <= 31) return GetSysColor(static_cast<int>(value - 1));
            LOGBRUSH brush{};
            return GetObject(reinterpret_cast<HGDIOBJ>(window.windowClass->background), sizeof brush, &brush)
                       ? brush.lbColor
                       : GetSysColor(COLOR_WINDOW);
        }();
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    }
}

// Builds the record only; no widget exists yet. The extra bytes start as zeros.
std::unique_ptr<Window> newWindow(std::shared_ptr<const WindowClass> windowClass, DWORD exStyle, DWORD style,
                                  HWND parent, HMENU menuOrId, HINSTANCE instance, LPCSTR name) {
    auto window = std::make_unique<Window>();
    window->windowClass = windowClass;
    window->kind = windowClass->kind;
    window->procedure = windowClass->procedure;
    window->style = style;
    window->exStyle = exStyle;
    window->parent = parent;
    window->instance = instance;
    // One argument serves two purposes: for a child it is the control's id, for any other window a
    // menu handle, which createWindow attaches later.
    window->id = (style & WS_CHILD) ? static_cast<LONG_PTR>(reinterpret_cast<ULONG_PTR>(menuOrId)) : 0;
    window->extra.assign(static_cast<std::size_t>(windowClass->windowExtra), 0);
    window->cursor = windowClass->cursor;
    window->text = textOf(name);
    if (window->kind == Kind::Dialog) window->dialog = std::make_unique<DialogState>();
    return window;
}

std::mutex creationHookLock;
CreationHook installedCreationHook;

// Returns a copy, so the lock is free again before the caller runs the hook's functions.
CreationHook creationHook() {
    const std::lock_guard lock(creationHookLock);
    return installedCreationHook;
}

// Runs on the GUI thread. Returns null with no window left behind when the class or parent is
// wrong or when the procedure refuses; claimed is what the hook's claim gave on the calling
// thread.
HWND createWindow(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param, void* claimed) {
    std::string name;
    if (className && IS_INTRESOURCE(className)) {
        const auto byAtom = findClassByAtom(static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(className)));
        name = byAtom ? byAtom->name : std::string();
    } else {
        name = textOf(className);
    }
    auto windowClass = findClass(instance, name);
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    if ((style & WS_CHILD) && !peekWindow(parent)) {
        // A child with no parent and a child with an invalid parent get different errors. The next
        // test covers an invalid owner of a window that is not a child.
        SetLastError(parent ? ERROR_INVALID_WINDOW_HANDLE : ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    if (parent && !peekWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    ensureGuiApplication();
    // A picture static may be named by a resource number instead of a text.
    const bool pictureNumber = windowName != nullptr && IS_INTRESOURCE(windowName);
    Window& window = addWindow(
        newWindow(windowClass, exStyle, style, parent, menuOrId, instance, pictureNumber ? nullptr : windowName));
    // The handle is kept because the reference is of no use once a procedure has destroyed the
    // window.
    const HWND handle = window.handle;
    // Owned top-level windows are put in this list as well as children, so releaseWindow on the
    // owner reaches them too.
    if (Window* parentWindow = peekWindow(parent)) parentWindow->children.push_back(handle);
    if (const CreationHook hook = creationHook(); claimed != nullptr && hook.adopt != nullptr) hook.adopt(handle, claimed);

    // The structure lists height before width and y before x. It carries the caller's raw values,
    // CW_USEDEFAULT included, and serves both creation messages.
    CREATESTRUCT create{param, instance, menuOrId, parent, height, width, y, x, static_cast<LONG>(style),
                        windowName, className, exStyle};
    if (!SendMessage(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        DestroyWindow(handle);
        // Set after DestroyWindow, as the messages sent there may change the last error.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Window* created = peekWindow(handle);
    if (!created) return nullptr;
    // During WM_NCCREATE windowForKind can still settle the kind of a registered class. From here
    // on it is fixed, because the widget about to be made depends on it.
    if (created->kind == Kind::Unknown) created->kind = Kind::Generic;
    created->widget = createControlWidget(*created, parentWidgetOf(*created));
    attachCreationScrollBars(*created);
    placeWidget(*created, x, y, width, height);
    attachCaptionFrame(*created);
    attachCreationMenu(*created, (style & WS_CHILD) ? nullptr : menuOrId);
    applyInitialState(*created);
    keepSizeAsGiven(*created);
    // Only -1 refuses here; unlike with WM_NCCREATE, 0 means go on.
    if (SendMessage(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    created = peekWindow(handle);
    if (!created) return nullptr;
    if (pictureNumber && created->kind == Kind::Static && (style & SS_TYPEMASK) == SS_BITMAP) {
        // The number is looked up in the given instance, or in the main module when there is none.
        // A bitmap that can't be loaded leaves the static empty, and creation still succeeds.
        if (const HBITMAP bitmap = LoadBitmap(instance ? instance : GetModuleHandle(nullptr), windowName))
            SendMessage(handle, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
        created = peekWindow(handle);
        if (!created) return nullptr;
    }
    // Qt shows a child widget with its parent unless it was hidden itself; a
    // window created without WS_VISIBLE stays hidden until ShowWindow.
    outerWidget(*created)->setVisible(created->style & WS_VISIBLE);
    if (!(style & WS_CHILD)) announceWindowsToOtherProcesses();
    return handle;
}

// WM_DESTROY reaches a parent before its children, WM_NCDESTROY after them. No record is removed
// here; releaseWindow does that afterwards.
void destroyTree(HWND handle) {
    Window* window = peekWindow(handle);
    if (!window || window->destroying) return;
    // Set before any message goes out, so a nested DestroyWindow does not send them a second time.
    window->destroying = true;
    if (GetCapture() == handle) ReleaseCapture();
    SendMessage(handle, WM_DESTROY, 0, 0);
    // A handler that calls DestroyWindow again gets as far as releaseWindow, which removes the
    // record.
    window = peekWindow(handle);
    if (!window) return;
    // A copy, since handlers may change the list while it is walked.
    const std::vector<HWND> children = window->children;
    for (HWND child : children) destroyTree(child);
    // Pop-ups owned by this window go with it.
    for (HWND other : allWindows()) {
        const Window* owned = peekWindow(other);
        if (owned && !owned->isChild() && owned->parent == handle) destroyTree(other);
    }
    KillTimer(handle, 0);
    SendMessage(handle, WM_NCDESTROY, 0, 0);
}

// Children go first, from a copy of the list, because each one erases itself from its parent's.
// The record goes last, as the steps before still read it.
void releaseWindow(HWND handle) {
    Window* window = peekWindow(handle);
    if (!window) return;
    for (HWND child : std::vector<HWND>(window->children)) releaseWindow(child);
    if (Window* parent = peekWindow(window->parent)) std::erase(parent->children, handle);
    if (QWidget* widget = window->widget) {
        widget->hide();
        // A window destroyed from inside one of its own events goes when the
        // event is over; otherwise at once.
        if (insideWidgetEvent())
            widget->deleteLater();
        else
            delete widget;
    }
    releaseMenuFrame(*window);
    releaseCaptionFrame(*window);
    if (window->dialog && window->dialog->ownsFont) DeleteObject(reinterpret_cast<HGDIOBJ>(window->dialog->font));
    removeWindow(handle);
}

}  // namespace

// The first kind given to an Unknown window stays; later calls change nothing. A window that
// becomes a dialog gets its dialog state here, as newWindow gives it only to classes of that kind.
Window* windowForKind(HWND handle, Kind kind) {
    Window* window = peekWindow(handle);
    if (window && window->kind == Kind::Unknown) {
        window->kind = kind;
        if (kind == Kind::Dialog && !window->dialog) window->dialog = std::make_unique<DialogState>();
    }
    return window;
}

namespace {
std::atomic<unsigned long> paints{0};
}  // namespace

unsigned long paintsDelivered() { return paints.load(); }

// Gives 0 for a window that is gone or has no procedure. Paints and keys are noted before the
// procedure runs, and the record is not touched after it, as the window may no longer exist.
LRESULT callProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    const Window* window = peekWindow(handle);
    if (!window || !window->procedure) return 0;
    if (message == WM_PAINT) ++paints;
    if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP)
        noteKeyMessage(message, wParam);
    return window->procedure(handle, message, wParam, lParam);
}

void notifyParent(HWND control, int code) {
    const Window* window = peekWindow(control);
    if (!window || !window->isChild()) return;
    const WidgetEventScope scope;
    // The id goes in the low word and the code in the high word: id 1001 with code 1 gives
    // 0x000103E9. Only the low 16 bits of the id survive.
    SendMessage(window->parent, WM_COMMAND, MAKEWPARAM(window->id, code), reinterpret_cast<LPARAM>(control));
}

}  // namespace win32::ui

using namespace win32::ui;

extern "C" HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                               int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                               LPVOID param) {
    const win32::CreationHook hook = creationHook();
    // Claimed before the switch to the GUI thread, so that the hook runs on the thread that asked
    // for the window.
    void* const claimed = hook.claim != nullptr ? hook.claim() : nullptr;
    return onGuiThread([&] {
        return createWindow(exStyle, className, windowName, style, x, y, width, height, parent, menuOrId, instance,
                            param, claimed);
    });
}

void win32::setCreationHook(win32::CreationHook hook) {
    const std::lock_guard lock(creationHookLock);
    installedCreationHook = hook;
}

extern "C" HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                             int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance, param);
}

extern "C" BOOL DestroyWindow(HWND handle) {
    if (!findWindow(handle)) return FALSE;
    return onGuiThread([&] {
        // The order matters: the handlers of WM_DESTROY and WM_NCDESTROY can still use the handle
        // and its widget, which releaseWindow then frees.
        destroyTree(handle);
        releaseWindow(handle);
        return TRUE;
    });
}
