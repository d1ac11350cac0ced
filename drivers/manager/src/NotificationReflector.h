// Hands a dialog's notifications about a control back to that control, as
// the MFC layer's message reflection does: the dialog's window is subclassed
// once, and WM_COMMAND and WM_NOTIFY from a control that registered itself
// go to the control first. What the control does not take goes on to the
// dialog as before.
#pragma once

#include "win32/types.h"

struct HWND__;
using HWND = HWND__*;

namespace mec {

class SpinEditControlWindow;

// Installs the reflection on the parent (once; it stays until the parent is
// destroyed). FALSE when the parent is no window.
bool installNotificationReflector(HWND parent);

// The control object that takes the notifications of a control window.
void registerReflectionTarget(HWND control, SpinEditControlWindow* target);
void unregisterReflectionTarget(HWND control);

}  // namespace mec
