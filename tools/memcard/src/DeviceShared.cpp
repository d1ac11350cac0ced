/*
 * Routes messages to the progress window through one process-wide state, built on first use. Text,
 * start and end calls end up in progress, which answers 0 while no window or send function is set.
 * An operation calls progressStart first, which waits on the lock, if there is one, before it
 * sends.
 */
#include "DeviceShared.h"

namespace memcard {

DeviceShared& shared() {
    static DeviceShared state;
    return state;
}

void setProgressWindowLayer(const ProgressWindowLayer& layer) { shared().layer = layer; }

void setProgressWindow(HWND window) { shared().window = window; }

HWND progressWindow() { return shared().window; }

void setProgressThreadStarted(bool started) { shared().threadStarted = started; }

bool progressThreadRunning() { return shared().threadRunning; }

LRESULT progress(UINT message, WPARAM wParam, LPARAM lParam) {
    const DeviceShared& state = shared();
    const HWND window = state.window;
    if (window == nullptr || state.layer.send == nullptr) return 0;
    return state.layer.send(window, message, wParam, lParam);
}

void progressText(UINT message, const CString& text) {
    // The window gets the address of the caller's string, which need not outlive this call.
    progress(message, 0, reinterpret_cast<LPARAM>(&text));
}

void waitForProgressWindow() {
    if (CThreadSync* lock = shared().lock) lock->WaitToUnlock(false);
}

void progressStart(const char* mode, const char* message) {
    waitForProgressWindow();
    progress(CPM_ENABLEFINISH, 0);
    progress(CPM_SHOWSIZE, 1);
    progressText(CPM_SETMODE, mode);
    progressText(CPM_SETMESSAGE, message);
}

void progressEnd(const char* message) {
    progress(CPM_ENABLEFINISH, 1);
    progressText(CPM_SETMESSAGE, message);
}

const char* spinner(unsigned index) {
    static const char* const texts[4] = {"[-]", "[/]", "[|]", "[\\]"};
    return texts[index & 3];
}

}  // namespace memcard
