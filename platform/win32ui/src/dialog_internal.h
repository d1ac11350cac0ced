// The dialog manager's inner parts, shared by its files.
#pragma once

#include <functional>

#include "dialog_template.h"
#include "window_object.h"
#include "win32ui/testing.h"

namespace win32::ui {

// Makes a dialog from a template: the window, its controls, the font and tab
// order, then WM_INITDIALOG. Null (with the last error set) when the template
// names a class nobody registered or a control cannot be made.
HWND createDialog(HINSTANCE instance, const DialogTemplate& dialog, HWND parent, DLGPROC procedure, LPARAM param,
                  bool modal);
// Reads a template resource; nullopt (last error set) when missing or damaged.
std::optional<DialogTemplate> loadDialogTemplate(HINSTANCE instance, LPCSTR name);
// Reads a template from memory whose size is not known: at most `limit` bytes.
std::optional<DialogTemplate> readDialogTemplate(const void* data, std::size_t limit);
// Runs a modal dialog to its end and destroys it; returns its result.
INT_PTR runModalDialog(HWND dialog, HWND owner);
// The same for a caller on a thread other than the GUI thread: `create`
// makes the dialog on the GUI thread, whose loops serve it while the caller
// waits for its end.
INT_PTR runModalDialogForOtherThread(const std::function<HWND()>& create, HWND owner);
// On the GUI thread: dispatches a message of a dialog run for another
// thread, as that dialog's own loop would; false for other windows.
bool serveOtherThreadDialog(MSG& message);
// True on the GUI thread for a window of such a dialog.
bool belongsToOtherThreadDialog(HWND window);
// Wakes the threads that wait for their dialogs (EndDialog calls it).
void noteDialogEnded();

// The next test script, if one is queued (taken off the queue).
bool takeDialogScript(DialogScript& script, INT_PTR& leftOpenResult);

DialogState* dialogStateOf(HWND dialog);
// The button Enter presses in the dialog: a focused push button, else the
// default one (IDOK when none is set).
int dialogEnterTarget(HWND dialog);
// WM_COMMAND of the button as a key press gives it (nothing when disabled).
void pressDialogButton(HWND dialog, int id);

// The focus moved by the keyboard (Tab, an arrow, a mnemonic): from now on
// the window's controls show which of them has the focus, as Windows shows
// its focus cues once the keyboard is used.
void showKeyboardCues(HWND control);
// A dialog opened by a key (a menu command chosen with the keyboard, an
// accelerator, Return on a button) shows its focus cues from the start: the
// dialog being made notes whether the person's last input was a key.
void noteHowDialogOpened(HWND dialog);

}  // namespace win32::ui
