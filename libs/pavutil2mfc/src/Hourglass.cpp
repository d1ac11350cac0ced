#include "Hourglass.h"

#include <array>
#include <optional>

#include "win32/module.h"
#include "win32/resources.h"
#include "win32/time.h"
#include "win32ui/dialog.h"
#include "win32ui/layer_module.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace pavutil2mfc {
namespace {

// The window layer's file, found among the loaded modules.
constexpr const char* kWindowLayerModule = win32ui::kLayerModule;

// The window functions the busy cursor needs, bound by name from the window
// layer the program has loaded. Linking the layer would drag Qt into every
// program that uses the string folder.
struct WindowCalls {
    decltype(&::LoadCursor) loadCursor = nullptr;
    decltype(&::SetCursor) setCursor = nullptr;
    decltype(&::DestroyCursor) destroyCursor = nullptr;
    decltype(&::ShowCursor) showCursor = nullptr;
    decltype(&::PeekMessage) peekMessage = nullptr;
    decltype(&::IsWindow) isWindow = nullptr;
    decltype(&::IsDialogMessage) isDialogMessage = nullptr;
    decltype(&::TranslateMessage) translateMessage = nullptr;
    decltype(&::DispatchMessage) dispatchMessage = nullptr;
};

template <class Function>
bool bindCall(HMODULE module, const char* name, Function& function) {
    function = reinterpret_cast<Function>(GetProcAddress(module, name));
    return function != nullptr;
}

bool bindWindowCalls(WindowCalls& calls) {
    const HMODULE layer = GetModuleHandle(kWindowLayerModule);
    if (!layer) return false;
    return bindCall(layer, "LoadCursor", calls.loadCursor) && bindCall(layer, "SetCursor", calls.setCursor) &&
           bindCall(layer, "DestroyCursor", calls.destroyCursor) && bindCall(layer, "ShowCursor", calls.showCursor) &&
           bindCall(layer, "PeekMessage", calls.peekMessage) && bindCall(layer, "IsWindow", calls.isWindow) &&
           bindCall(layer, "IsDialogMessage", calls.isDialogMessage) &&
           bindCall(layer, "TranslateMessage", calls.translateMessage) &&
           bindCall(layer, "DispatchMessage", calls.dispatchMessage);
}

// Null when the program had no window layer at the busy cursor's first
// call. The layer is looked up that once: a windowless program calls the
// cursor in its loops, and a lookup by file name each time costs more than
// the work it guards.
const WindowCalls* windowCalls() {
    static const std::optional<WindowCalls> bound = []() -> std::optional<WindowCalls> {
        WindowCalls calls;
        if (!bindWindowCalls(calls)) return std::nullopt;
        return calls;
    }();
    return bound ? &*bound : nullptr;
}

struct HourglassState {
    std::array<HCURSOR, kHourglassFrames> cursors{};
    int frame = 0;
    DWORD lastChange = 0;
};

HourglassState& state() {
    static HourglassState shared;
    return shared;
}

HINSTANCE ownModule() { return win32::moduleOfAddress(&state()); }

void loadCursors(const WindowCalls& calls, HourglassState& busy) {
    for (int frame = 0; frame < kHourglassFrames; ++frame)
        busy.cursors[frame] = calls.loadCursor(ownModule(), MAKEINTRESOURCE(kFirstHourglassCursor + frame));
}

}  // namespace

int currentHourglassFrame() { return state().frame; }

HCURSOR hourglassCursor(int frame) {
    if (frame < 0 || frame >= kHourglassFrames) return nullptr;
    return state().cursors[frame];
}

void passOneWaitingMessage(HWND window) {
    const WindowCalls* calls = windowCalls();
    if (!calls) return;
    MSG message{};
    if (!calls->peekMessage(&message, nullptr, 0, 0, PM_NOREMOVE)) return;
    // A quit request belongs to the program's own message loop: taking it
    // here would lose it.
    if (message.message == WM_QUIT) return;
    calls->peekMessage(&message, nullptr, 0, 0, PM_REMOVE);
    if (!window || !calls->isWindow(window)) return;  // no window: the message is dropped
    if (!calls->isDialogMessage(window, &message)) {
        calls->translateMessage(&message);
        calls->dispatchMessage(&message);
    }
}

void showStandardCursor(LPCSTR which) {
    const WindowCalls* calls = windowCalls();
    if (!calls) return;
    calls->setCursor(calls->loadCursor(nullptr, which));
    // Hiding and showing once makes the new cursor drawn at once.
    calls->showCursor(FALSE);
    calls->showCursor(TRUE);
}

}  // namespace pavutil2mfc

using namespace pavutil2mfc;

extern "C" void LoadHourglass() {
    HourglassState& busy = state();
    const WindowCalls* calls = windowCalls();
    if (calls && !busy.cursors[0]) loadCursors(*calls, busy);
    busy.frame = 0;
    busy.lastChange = 0;
}

extern "C" void RotateHourglass() {
    HourglassState& busy = state();
    if (const WindowCalls* calls = windowCalls(); calls && busy.cursors[busy.frame])
        calls->setCursor(busy.cursors[busy.frame]);
    const DWORD now = GetTickCount();
    if (now - busy.lastChange >= kHourglassFrameMs) {
        busy.lastChange = now;
        busy.frame = (busy.frame + 1) % kHourglassFrames;
    }
}

extern "C" void RotateHourglassAndYield(HWND window) {
    RotateHourglass();
    // A null window takes nothing, so waiting messages stay for the program.
    if (window) passOneWaitingMessage(window);
}

extern "C" void UnloadHourglass() {
    HourglassState& busy = state();
    const WindowCalls* calls = windowCalls();
    if (!calls) {
        busy.cursors.fill(nullptr);
        return;
    }
    for (HCURSOR& cursor : busy.cursors) {
        if (cursor) calls->destroyCursor(cursor);
        cursor = nullptr;
    }
    showStandardCursor(IDC_ARROW);
}
