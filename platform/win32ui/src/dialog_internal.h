// The dialog manager's inner parts, shared by its files.
#pragma once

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

// The next test script, if one is queued (taken off the queue).
bool takeDialogScript(DialogScript& script, INT_PTR& leftOpenResult);

DialogState* dialogStateOf(HWND dialog);
// The button Enter presses in the dialog: a focused push button, else the
// default one (IDOK when none is set).
int dialogEnterTarget(HWND dialog);
// WM_COMMAND of the button as a key press gives it (nothing when disabled).
void pressDialogButton(HWND dialog, int id);

}  // namespace win32::ui
