// The window calls of a controller plug-in, bound at run time.
//
// Codecs, converters and the panel links load plug-ins for their conversions
// only, often where no display and no Qt exist; so a plug-in does not link the
// window layer. Its dialogs, pages and printout call the layer through these
// definitions instead, which take the place of the layer's own in the plug-in:
// the first of them finds the layer among the loaded modules, or loads it, and
// each binds its function by name at its first call. The plug-in's resources,
// window procedures and tables stay in the one module the hosts load.
//
// Without a window layer the failure is reported once on the error output and
// every call answers 0 (null, FALSE), so a dialog export answers as cancelled.
// A plug-in that calls a window function not defined here fails to link.
#include <cstdio>

#include "win32/module.h"
#include "win32ui/commdlg.h"
#include "win32ui/dialog.h"
#include "win32ui/gdi.h"
#include "win32ui/htmlhelp.h"
#include "win32ui/layer_module.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace {

constexpr const char* kWindowLayerModule = win32ui::kLayerModule;

HMODULE windowLayer() {
    static const HMODULE layer = [] {
        if (const HMODULE loaded = GetModuleHandle(kWindowLayerModule)) return loaded;
        // Kept for the life of the process, like any window layer once loaded.
        const HMODULE loaded = LoadLibrary(kWindowLayerModule);
        if (!loaded)
            std::fprintf(stderr, "controller plug-in: the window layer %s cannot be loaded; its dialogs answer 0\n",
                         kWindowLayerModule);
        return loaded;
    }();
    return layer;
}

template <class Function>
Function boundWindowCall(const char* name) {
    const HMODULE layer = windowLayer();
    return layer ? reinterpret_cast<Function>(GetProcAddress(layer, name)) : nullptr;
}

}  // namespace

// Declared by the window layer's headers, so a definition that differs from
// the layer's own signature does not compile.
#define PLC_WINDOW_CALL(Result, Name, Parameters, Arguments)                     \
    extern "C" Result Name Parameters {                                          \
        static const auto bound = boundWindowCall<decltype(&Name)>(#Name);       \
        return bound ? bound Arguments : Result();                               \
    }

// The file dialogs.
PLC_WINDOW_CALL(BOOL, GetOpenFileName, (LPOPENFILENAME choice), (choice))
PLC_WINDOW_CALL(BOOL, GetSaveFileName, (LPOPENFILENAME choice), (choice))
PLC_WINDOW_CALL(BOOL, WinHelp, (HWND caller, LPCSTR file, UINT command, ULONG_PTR data), (caller, file, command, data))

// Dialogs and their items.
PLC_WINDOW_CALL(INT_PTR, DialogBoxParam,
                (HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure, LPARAM param),
                (instance, templateName, parent, procedure, param))
PLC_WINDOW_CALL(BOOL, EndDialog, (HWND dialog, INT_PTR result), (dialog, result))
PLC_WINDOW_CALL(HWND, GetDlgItem, (HWND dialog, int id), (dialog, id))
PLC_WINDOW_CALL(int, GetDlgCtrlID, (HWND window), (window))
PLC_WINDOW_CALL(LRESULT, SendDlgItemMessage, (HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam),
                (dialog, id, message, wParam, lParam))
PLC_WINDOW_CALL(BOOL, SetDlgItemText, (HWND dialog, int id, LPCSTR text), (dialog, id, text))
PLC_WINDOW_CALL(UINT, GetDlgItemText, (HWND dialog, int id, LPSTR text, int size), (dialog, id, text, size))
PLC_WINDOW_CALL(BOOL, SetDlgItemInt, (HWND dialog, int id, UINT value, BOOL isSigned), (dialog, id, value, isSigned))
PLC_WINDOW_CALL(UINT, GetDlgItemInt, (HWND dialog, int id, BOOL* translated, BOOL isSigned),
                (dialog, id, translated, isSigned))
PLC_WINDOW_CALL(BOOL, CheckDlgButton, (HWND dialog, int id, UINT check), (dialog, id, check))
PLC_WINDOW_CALL(UINT, IsDlgButtonChecked, (HWND dialog, int id), (dialog, id))
PLC_WINDOW_CALL(BOOL, CheckRadioButton, (HWND dialog, int firstId, int lastId, int checkId),
                (dialog, firstId, lastId, checkId))

// Messages.
PLC_WINDOW_CALL(LRESULT, SendMessage, (HWND window, UINT message, WPARAM wParam, LPARAM lParam),
                (window, message, wParam, lParam))
PLC_WINDOW_CALL(BOOL, PostMessage, (HWND window, UINT message, WPARAM wParam, LPARAM lParam),
                (window, message, wParam, lParam))

// Windows: data, state, geometry, text and focus.
PLC_WINDOW_CALL(int, GetClassName, (HWND window, LPSTR className, int size), (window, className, size))
PLC_WINDOW_CALL(LONG_PTR, GetWindowLongPtr, (HWND window, int index), (window, index))
PLC_WINDOW_CALL(LONG_PTR, SetWindowLongPtr, (HWND window, int index, LONG_PTR value), (window, index, value))
PLC_WINDOW_CALL(BOOL, SetProp, (HWND window, LPCSTR name, HANDLE data), (window, name, data))
PLC_WINDOW_CALL(BOOL, EnableWindow, (HWND window, BOOL enable), (window, enable))
PLC_WINDOW_CALL(BOOL, IsWindowEnabled, (HWND window), (window))
PLC_WINDOW_CALL(BOOL, ShowWindow, (HWND window, int command), (window, command))
PLC_WINDOW_CALL(HWND, GetParent, (HWND window), (window))
PLC_WINDOW_CALL(BOOL, GetWindowRect, (HWND window, LPRECT rect), (window, rect))
PLC_WINDOW_CALL(BOOL, SetWindowPos, (HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags),
                (window, insertAfter, x, y, cx, cy, flags))
PLC_WINDOW_CALL(BOOL, SetWindowText, (HWND window, LPCSTR text), (window, text))
PLC_WINDOW_CALL(int, GetWindowText, (HWND window, LPSTR text, int size), (window, text, size))
PLC_WINDOW_CALL(int, GetWindowTextLength, (HWND window), (window))
PLC_WINDOW_CALL(HWND, SetFocus, (HWND window), (window))

// Windows of their own and their message loop (a plug-in's reference window).
PLC_WINDOW_CALL(ATOM, RegisterClass, (const WNDCLASS* windowClass), (windowClass))
PLC_WINDOW_CALL(HWND, CreateWindowEx,
                (DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                 HWND parent, HMENU menu, HINSTANCE instance, LPVOID param),
                (exStyle, className, windowName, style, x, y, width, height, parent, menu, instance, param))
PLC_WINDOW_CALL(BOOL, DestroyWindow, (HWND window), (window))
PLC_WINDOW_CALL(LRESULT, DefWindowProc, (HWND window, UINT message, WPARAM wParam, LPARAM lParam),
                (window, message, wParam, lParam))
PLC_WINDOW_CALL(HWND, CreateDialogParam,
                (HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure, LPARAM param),
                (instance, templateName, parent, procedure, param))
PLC_WINDOW_CALL(BOOL, MoveWindow, (HWND window, int x, int y, int width, int height, BOOL repaint),
                (window, x, y, width, height, repaint))
PLC_WINDOW_CALL(HCURSOR, LoadCursor, (HINSTANCE instance, LPCSTR name), (instance, name))
PLC_WINDOW_CALL(HICON, LoadIcon, (HINSTANCE instance, LPCSTR name), (instance, name))
PLC_WINDOW_CALL(HBRUSH, GetSysColorBrush, (int index), (index))
PLC_WINDOW_CALL(int, GetSystemMetrics, (int index), (index))
PLC_WINDOW_CALL(BOOL, GetMessage, (LPMSG message, HWND window, UINT low, UINT high), (message, window, low, high))
PLC_WINDOW_CALL(BOOL, PeekMessage, (LPMSG message, HWND window, UINT low, UINT high, UINT remove),
                (message, window, low, high, remove))
PLC_WINDOW_CALL(BOOL, TranslateMessage, (const MSG* message), (message))
PLC_WINDOW_CALL(LRESULT, DispatchMessage, (const MSG* message), (message))
PLC_WINDOW_CALL(BOOL, PostThreadMessage, (DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam),
                (threadId, message, wParam, lParam))
// Drawing (the printout's device context, the page's fonts).
PLC_WINDOW_CALL(BOOL, TextOut, (HDC dc, int x, int y, LPCSTR text, int length), (dc, x, y, text, length))
PLC_WINDOW_CALL(BOOL, DeleteObject, (HGDIOBJ object), (object))
