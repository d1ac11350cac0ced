#include "YieldHook.h"

#include "Hourglass.h"
#include "win32/module.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace xsg {
namespace {

constexpr const char* kWindowLayerModule = "libplatform_win32ui.dll";

// The window calls of the hook and the cursors, bound by name: linking the
// window layer would load Qt with the codec.
struct WindowCalls {
    decltype(&::PeekMessage) peekMessage = nullptr;
    decltype(&::IsWindow) isWindow = nullptr;
    decltype(&::IsDialogMessage) isDialogMessage = nullptr;
    decltype(&::TranslateMessage) translateMessage = nullptr;
    decltype(&::DispatchMessage) dispatchMessage = nullptr;
    decltype(&::LoadCursor) loadCursor = nullptr;
    decltype(&::SetCursor) setCursor = nullptr;
    decltype(&::ShowCursor) showCursor = nullptr;
};

template <class Function>
bool bindCall(HMODULE module, const char* name, Function& function) {
    function = reinterpret_cast<Function>(GetProcAddress(module, name));
    return function != nullptr;
}

bool bindWindowCalls(WindowCalls& calls) {
    const HMODULE layer = GetModuleHandle(kWindowLayerModule);
    if (!layer) return false;
    return bindCall(layer, "PeekMessage", calls.peekMessage) && bindCall(layer, "IsWindow", calls.isWindow) &&
           bindCall(layer, "IsDialogMessage", calls.isDialogMessage) &&
           bindCall(layer, "TranslateMessage", calls.translateMessage) &&
           bindCall(layer, "DispatchMessage", calls.dispatchMessage) &&
           bindCall(layer, "LoadCursor", calls.loadCursor) && bindCall(layer, "SetCursor", calls.setCursor) &&
           bindCall(layer, "ShowCursor", calls.showCursor);
}

// Null while the program has no window layer; bound once it has one.
const WindowCalls* windowCalls() {
    static WindowCalls calls;
    static bool bound = false;
    if (!bound) bound = bindWindowCalls(calls);
    return bound ? &calls : nullptr;
}

HWND currentHostWindow = nullptr;

void showCursor(LPCSTR which) {
    const WindowCalls* calls = windowCalls();
    if (!calls) return;
    calls->setCursor(calls->loadCursor(nullptr, which));
    // Hiding and showing once makes the new cursor drawn at once.
    calls->showCursor(FALSE);
    calls->showCursor(TRUE);
}

void handOnOneMessage(const WindowCalls& calls) {
    MSG message{};
    if (!calls.peekMessage(&message, nullptr, 0, 0, PM_NOREMOVE)) return;
    // A quit request belongs to the program's own message loop; dropping it
    // would keep the program from ending.
    if (message.message == WM_QUIT) return;
    calls.peekMessage(&message, nullptr, 0, 0, PM_REMOVE);
    const HWND host = currentHostWindow;
    if (!host || !calls.isWindow(host)) return;  // no host: the message is dropped
    if (!calls.isDialogMessage(host, &message)) {
        calls.translateMessage(&message);
        calls.dispatchMessage(&message);
    }
}

}  // namespace

namespace detail {
void yieldNow() {
    if (const WindowCalls* calls = windowCalls()) handOnOneMessage(*calls);
    RotateHourglass();
}
}  // namespace detail

void setHostWindow(HWND window) {
    currentHostWindow = window;
    detail::yieldCalls = kYieldInterval - 1;
}

HWND hostWindow() { return currentHostWindow; }

void showWaitCursor() { showCursor(IDC_WAIT); }
void showArrowCursor() { showCursor(IDC_ARROW); }

}  // namespace xsg
