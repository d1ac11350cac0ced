// Window work asked for on a worker thread is carried out on the window's
// thread: the call travels as a private message sent to the window (the
// window layer hands a message sent from another thread to the window thread
// and waits for it), so every control and timer is touched there only.
#pragma once

#include <functional>

#include "win32/types.h"
#include "win32ui/messages.h"

namespace senddlg {

constexpr UINT kRunOnWindowThread = WM_APP + 0x39;

// Runs `call` on the window thread (directly when already there, or when the
// window does not exist).
void onWindowThread(HWND window, const std::function<void()>& call);
// The handler of kRunOnWindowThread.
LRESULT runPassedCall(WPARAM, LPARAM call);

}  // namespace senddlg
