#include "YieldHook.h"

#include "Hourglass.h"
#include "win32ui/window.h"

namespace xsg {
namespace {

HWND currentHostWindow = nullptr;

}  // namespace

namespace detail {
void yieldNow() {
    // The window calls come from Pavutil2MFC, which binds them from the window
    // layer at run time: linking the layer would load Qt with the coder.
    pavutil2mfc::passOneWaitingMessage(currentHostWindow);
    RotateHourglass();
}
}  // namespace detail

void setHostWindow(HWND window) {
    currentHostWindow = window;
    detail::yieldCalls = kYieldInterval - 1;
}

HWND hostWindow() { return currentHostWindow; }

void showWaitCursor() { pavutil2mfc::showStandardCursor(IDC_WAIT); }
void showArrowCursor() { pavutil2mfc::showStandardCursor(IDC_ARROW); }

}  // namespace xsg
