// Window data: the slots behind Get/SetWindowLong, the extra bytes of a class
// and window properties.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "system_procedures.h"
#include "text_convert.h"
#include "window_bounds.h"

namespace win32::ui {
namespace {

// A dialog's pointer-sized slots sit at the front of its extra bytes.
bool isDialogSlot(const Window& window, int index) {
    // Without dialog state these indices are ordinary offsets into the extra bytes, so a plain
    // window's offset 0 is not taken for a dialog result.
    return window.dialog && (index == DWLP_MSGRESULT || index == DWLP_DLGPROC || index == DWLP_USER);
}

// Looks in three places in turn: the dialog's slots, the named slots, then the extra bytes. A
// named slot ignores the width and gives its full value, which the exported functions narrow. When
// ok comes back false, the 0 returned is not a value.
LONG_PTR getSlot(Window& window, int index, std::size_t width, bool& ok) {
    ok = true;
    if (isDialogSlot(window, index)) {
        DialogState& dialog = *window.dialog;
        if (index == DWLP_MSGRESULT) return dialog.messageResult;
        if (index == DWLP_USER) return dialog.user;
        return reinterpret_cast<LONG_PTR>(dialog.procedure);
    }
    switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(window.procedure);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(window.instance);
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(window.parent);
    // The cast to LONG makes a style with the top bit set, such as WS_POPUP, come back negative,
    // as callers of the 32-bit function see it.
    case GWL_STYLE: return static_cast<LONG>(window.style);
    case GWL_EXSTYLE: return static_cast<LONG>(window.exStyle);
    case GWL_USERDATA: return window.userData;
    case GWL_ID: return window.id;
    default: break;
    }
    // With 8 extra bytes and a width of 4, index 4 is the last that fits; 5 would end at 9.
    // Negative indices are refused first, because as size_t, -4 plus 4 wraps round to 0 and would
    // pass.
    if (index < 0 || static_cast<std::size_t>(index) + width > window.extra.size()) {
        ok = false;
        return 0;
    }
    if (width == sizeof(LONG)) {
        LONG value;
        // Copied byte by byte because the index need not be aligned for the type. A LONG is then
        // sign-extended to the result, a WORD zero-extended.
        std::memcpy(&value, window.extra.data() + index, sizeof value);
        return value;
    }
    if (width == sizeof(WORD)) {
        WORD value;
        std::memcpy(&value, window.extra.data() + index, sizeof value);
        return value;
    }
    LONG_PTR value;
    std::memcpy(&value, window.extra.data() + index, sizeof value);
    return value;
}

// Only bits that differ between the old and new style touch the widget, so writing the same style
// again has no effect on it. The new style is stored first, so code run by these calls already
// sees it. Before the widget exists the style is just recorded, and createWindow reads it when it
// sets up the widget.
void applyStyle(Window& window, DWORD style) {
    const DWORD old = window.style;
    window.style = style;
    if (!window.widget) return;
    if ((old ^ style) & WS_DISABLED) window.widget->setEnabled(!(style & WS_DISABLED));
    if ((old ^ style) & WS_VISIBLE) window.widget->setVisible(style & WS_VISIBLE);
    if ((old ^ style) & (WS_CHILD | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX))
        applyFrameStyle(window);
}

// Does not check the index itself: setLong calls it only after getSlot has accepted the same index
// and width.
void setSlot(Window& window, int index, std::size_t width, LONG_PTR value) {
    if (isDialogSlot(window, index)) {
        DialogState& dialog = *window.dialog;
        if (index == DWLP_MSGRESULT) dialog.messageResult = value;
        else if (index == DWLP_USER) dialog.user = value;
        else dialog.procedure = reinterpret_cast<DLGPROC>(value);
        return;
    }
    switch (index) {
    // Takes effect with the next message, since callProcedure reads the procedure from the record
    // each time.
    case GWL_WNDPROC: window.procedure = reinterpret_cast<WNDPROC>(value); return;
    case GWL_HINSTANCE: window.instance = reinterpret_cast<HINSTANCE>(value); return;
    case GWL_HWNDPARENT: window.parent = reinterpret_cast<HWND>(value); return;
    case GWL_STYLE: applyStyle(window, static_cast<DWORD>(value)); return;
    case GWL_EXSTYLE: {
        // The old value is needed to act only when WS_EX_TRANSPARENT is newly turned on; setting
        // it again, or clearing it, does not move the window.
        const DWORD before = window.exStyle;
        window.exStyle = static_cast<DWORD>(value);
        // A transparent window is painted before its siblings: it goes below them.
        if ((window.exStyle & ~before & WS_EX_TRANSPARENT) && window.widget) window.widget->lower();
        return;
    }
    case GWL_USERDATA: window.userData = value; return;
    case GWL_ID: window.id = value; return;
    default: break;
    }
    // The value is cut to the slot's width before copying, so the bytes behind it stay as they
    // were. A WORD write of 0x12345 stores 0x2345.
    if (width == sizeof(LONG)) {
        const LONG narrow = static_cast<LONG>(value);
        std::memcpy(window.extra.data() + index, &narrow, sizeof narrow);
    } else if (width == sizeof(WORD)) {
        const WORD narrow = static_cast<WORD>(value);
        std::memcpy(window.extra.data() + index, &narrow, sizeof narrow);
    } else {
        std::memcpy(window.extra.data() + index, &value, sizeof value);
    }
}

LONG_PTR getLong(HWND handle, int index, std::size_t width) {
    Window* window = findWindow(handle);
    if (!window) return 0;
    bool ok = true;
    const LONG_PTR value = getSlot(*window, index, width, ok);
    if (!ok) SetLastError(ERROR_INVALID_INDEX);
    return value;
}

// Reading the old value first also checks the index, so an invalid one changes nothing.
LONG_PTR setLong(HWND handle, int index, std::size_t width, LONG_PTR value) {
    Window* window = findWindow(handle);
    if (!window) return 0;
    bool ok = true;
    const LONG_PTR previous = getSlot(*window, index, width, ok);
    if (!ok) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    // The old value may itself be 0, the same as the result on failure. With the error cleared, a
    // caller can tell the two apart through GetLastError.
    SetLastError(ERROR_SUCCESS);
    setSlot(*window, index, width, value);
    return previous;
}

// A name given as a number is kept as text, so 42 is found under "#42"; text names match without
// regard to case. The name must not be null, since null would count as number 0; the callers turn
// it away first.
auto findProperty(Window& window, LPCSTR name) {
    return std::find_if(window.properties.begin(), window.properties.end(), [&](const auto& entry) {
        if (IS_INTRESOURCE(name)) return entry.first == "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
        return strcasecmp(entry.first.c_str(), name) == 0;
    });
}

}  // namespace
}  // namespace win32::ui

using namespace win32::ui;

// Only 32 bits come back. Slots that hold a pointer, such as the window procedure, need the Ptr
// form to come through whole on a 64-bit system.
extern "C" LONG GetWindowLong(HWND window, int index) {
    return static_cast<LONG>(getLong(window, index, sizeof(LONG)));
}
extern "C" LONG SetWindowLong(HWND window, int index, LONG value) {
    return static_cast<LONG>(setLong(window, index, sizeof(LONG), value));
}
extern "C" LONG_PTR GetWindowLongPtr(HWND window, int index) { return getLong(window, index, sizeof(LONG_PTR)); }
extern "C" LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
    return setLong(window, index, sizeof(LONG_PTR), value);
}
extern "C" WORD GetWindowWord(HWND window, int index) {
    return static_cast<WORD>(getLong(window, index, sizeof(WORD)));
}
extern "C" WORD SetWindowWord(HWND window, int index, WORD value) {
    return static_cast<WORD>(setLong(window, index, sizeof(WORD), value));
}

// Setting a name that is already there replaces its value, so a name occurs once at most. Only the
// handle is stored; nothing here closes it when it is replaced.
extern "C" BOOL SetProp(HWND handle, LPCSTR name, HANDLE data) {
    Window* window = findWindow(handle);
    if (!window || !name) return FALSE;
    const auto found = findProperty(*window, name);
    if (found != window->properties.end()) {
        found->second = data;
    } else {
        // The key must be built in the same form that findProperty compares with, or numbered
        // properties would not be found again.
        std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name;
        window->properties.emplace_back(std::move(key), data);
    }
    return TRUE;
}

extern "C" HANDLE GetProp(HWND handle, LPCSTR name) {
    Window* window = peekWindow(handle);
    if (!window || !name) return nullptr;
    const auto found = findProperty(*window, name);
    // Null can mean that there is no such property or that null was stored under it.
    return found == window->properties.end() ? nullptr : found->second;
}

extern "C" HANDLE RemoveProp(HWND handle, LPCSTR name) {
    Window* window = peekWindow(handle);
    if (!window || !name) return nullptr;
    const auto found = findProperty(*window, name);
    if (found == window->properties.end()) return nullptr;
    // Read before the erase, which makes the iterator invalid. The handle goes back to the caller
    // still open.
    HANDLE data = found->second;
    window->properties.erase(found);
    return data;
}
