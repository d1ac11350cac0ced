// The input-method result of each window, held while WM_IME_COMPOSITION is
// handled. A context is the window itself.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "win32ui/imm.h"
#include "win32ui/window.h"

namespace {

// `taken` turns true only when a read copies the text out; a call that just asks for the size
// leaves it false.
struct Composition {
    std::u16string result;
    bool taken = false;
};

std::map<HWND, Composition>& Compositions() {
    static std::map<HWND, Composition> compositions;
    return compositions;
}

HWND WindowOf(HIMC context) { return reinterpret_cast<HWND>(context); }

}  // namespace

extern "C" {

HIMC ImmGetContext(HWND window) { return IsWindow(window) ? reinterpret_cast<HIMC>(window) : nullptr; }

BOOL ImmReleaseContext(HWND, HIMC) { return TRUE; }

LONG ImmGetCompositionStringW(HIMC context, DWORD kind, LPVOID buffer, DWORD size) {
    if (kind != GCS_RESULTSTR) return 0;
    const auto found = Compositions().find(WindowOf(context));
    if (found == Compositions().end()) return 0;
    const std::size_t bytes = found->second.result.size() * sizeof(char16_t);
    if (size == 0 || !buffer) return static_cast<LONG>(bytes);
    // Cuts the copy to whole UTF-16 units, so a 5-byte buffer gets 4 bytes. No terminator is
    // written, and the caller must go by the returned byte count.
    const std::size_t copied = std::min<std::size_t>(bytes, size) / sizeof(char16_t) * sizeof(char16_t);
    std::memcpy(buffer, found->second.result.data(), copied);
    found->second.taken = true;
    return static_cast<LONG>(copied);
}

BOOL ImmSetCompositionStringW(HIMC context, DWORD kind, LPCVOID composition, DWORD size, LPCVOID, DWORD) {
    if (kind != SCS_SETSTR || !context) return FALSE;
    Composition& entry = Compositions()[WindowOf(context)];
    entry.result.assign(static_cast<const char16_t*>(composition), size / sizeof(char16_t));
    entry.taken = false;
    return TRUE;
}

}  // extern "C"

namespace win32::ui {

// The text is stored before the messages go out, because the window's handler reads it back while
// SendMessage is still running. `taken` must be read before the erase, which drops the entry.
bool commitInputMethodText(HWND window, const char16_t* text, std::size_t length) {
    ImmSetCompositionStringW(reinterpret_cast<HIMC>(window), SCS_SETSTR, text,
                             static_cast<DWORD>(length * sizeof(char16_t)), nullptr, 0);
    SendMessage(window, WM_IME_STARTCOMPOSITION, 0, 0);
    SendMessage(window, WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
    const bool taken = Compositions()[window].taken;
    // A handler may have destroyed the window by now, so it is checked again before the last
    // message; the entry is erased either way.
    if (IsWindow(window)) SendMessage(window, WM_IME_ENDCOMPOSITION, 0, 0);
    Compositions().erase(window);
    return taken;
}

}  // namespace win32::ui
