/*
 * Moves a call to the window's thread by sending the address of the caller's function object,
 * which stays valid because SendMessage returns only after the handler has run.
 */
#include "WindowThread.h"

#include "win32ui/application.h"
#include "win32ui/window.h"

namespace senddlg {

void onWindowThread(HWND window, const std::function<void()>& call) {
    if (win32::isGuiThread() || window == nullptr || !::IsWindow(window)) {
        call();
        return;
    }
    ::SendMessage(window, kRunOnWindowThread, 0, reinterpret_cast<LPARAM>(&call));
}

LRESULT runPassedCall(WPARAM, LPARAM call) {
    if (call != 0) (*reinterpret_cast<const std::function<void()>*>(call))();
    return 0;
}

}  // namespace senddlg
