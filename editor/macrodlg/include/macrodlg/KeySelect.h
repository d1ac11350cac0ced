// The panel key strip: a child window of class "MirKeys" that shows eight
// panel keys at a time above a scroll bar; scrolling or clicking selects a
// key, which the strip reports to its parent (message "MirKeyChg", the key
// code as first parameter) or writes to a caller's word. The dialog
// "Change/View Panel Key Assignment" (1650) runs it. The window procedures
// and the dialog procedure are exported with C linkage, so that a plug-in in
// the editor's process can find them by name.
#pragma once

#include "pavimomacrodlg_export.h"
#include "model/macros/PanelKeyMap.h"
#include "win32/exports.h"
#include "win32ui/window.h"

// The parameter block of dialog 1650.
#pragma pack(push, 1)
struct sKEYSELECTPARAM {
    LONG interactive;
    // The key assigned on entry; -1 for none.
    SHORT entryKey;
    // The chosen key; -1 after "&Delete".
    SHORT chosenKey;
};
#pragma pack(pop)
static_assert(sizeof(sKEYSELECTPARAM) == 8);

#define KEY_STRIP_CLASS "MirKeys"
#define KEY_STRIP_MESSAGE "MirKeyChg"

PAVIMOMACRODLG_EXPORT WIN32_EXPORT void BuildPanelKeyMap(sPANELKEYMAPENTRY* map);
WIN32_EXPORT LRESULT KeySelectWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
WIN32_EXPORT LRESULT KeyDrawWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
WIN32_EXPORT INT_PTR KeySelectDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

namespace macrodlg {

// Registers the window class "MirKeys" and the message "MirKeyChg" (the
// application does it at start-up); the message's id.
PAVIMOMACRODLG_EXPORT UINT RegisterKeySelectClass();
// Creates a strip over the placeholder's rectangle inset by 4 pixels, right
// after it in the window order; FALSE when it cannot be created.
BOOL CreateKeySelectWindow(HWND parent, HWND placeholder, UINT id, BOOL interactive, int keyCode, BOOL notify,
                           WORD* result, BOOL send = TRUE);
// The strip's selected position (0 to 65) and first visible one; -1 for a
// window that is no strip.
PAVIMOMACRODLG_EXPORT int KeyStripSelection(HWND strip);
PAVIMOMACRODLG_EXPORT int KeyStripFirstVisible(HWND strip);
// Runs dialog 1650 with the block; 1 for OK and Delete, 0 otherwise.
PAVIMOMACRODLG_EXPORT INT_PTR RunKeySelectDialog(HWND parent, sKEYSELECTPARAM& block);

}  // namespace macrodlg
