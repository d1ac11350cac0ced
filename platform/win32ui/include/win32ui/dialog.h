// Dialog boxes made from DIALOG and DIALOGEX templates of a module's
// resources (or from template bytes in memory), and the dialog functions.
//
// A template is checked before anything is created: a damaged or truncated
// template, or a control of a class that nobody registered, makes the dialog
// fail to create (DialogBoxParam -1, CreateDialogParam null) with
// ERROR_DLG_TEMPLATE_INVALID or ERROR_CANNOT_FIND_WND_CLASS, never a crash.
#pragma once

#include "platform_win32ui_export.h"
#include "win32/messagebox.h"
#include "win32/types.h"
#include "win32ui/controls.h"
#include "win32ui/styles.h"
#include "win32ui/window.h"

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// Dialog styles.

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

#define WC_DIALOG MAKEINTRESOURCE(0x8002)

// The fixed heads of the binary templates (what follows them is variable).
#pragma pack(push, 1)
struct DLGTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    SHORT x;
    SHORT y;
    SHORT cx;
    SHORT cy;
};
struct DLGITEMTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    SHORT x;
    SHORT y;
    SHORT cx;
    SHORT cy;
    WORD id;
};
#pragma pack(pop)
static_assert(sizeof(DLGTEMPLATE) == 18 && sizeof(DLGITEMTEMPLATE) == 18);
using LPCDLGTEMPLATE = const DLGTEMPLATE*;

extern "C" {
// -1 when the dialog could not be created.
PLATFORM_WIN32UI_EXPORT INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure,
                                               LPARAM param);
PLATFORM_WIN32UI_EXPORT INT_PTR DialogBox(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure);
PLATFORM_WIN32UI_EXPORT INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent,
                                                       DLGPROC procedure, LPARAM param);
PLATFORM_WIN32UI_EXPORT HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure,
                                               LPARAM param);
PLATFORM_WIN32UI_EXPORT HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure);
PLATFORM_WIN32UI_EXPORT HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent,
                                                       DLGPROC procedure, LPARAM param);
PLATFORM_WIN32UI_EXPORT BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_WIN32UI_EXPORT BOOL IsDialogMessage(HWND dialog, LPMSG message);

PLATFORM_WIN32UI_EXPORT HWND GetDlgItem(HWND dialog, int id);
PLATFORM_WIN32UI_EXPORT int GetDlgCtrlID(HWND window);
PLATFORM_WIN32UI_EXPORT LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_WIN32UI_EXPORT BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
PLATFORM_WIN32UI_EXPORT UINT GetDlgItemText(HWND dialog, int id, LPSTR text, int size);
PLATFORM_WIN32UI_EXPORT BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// Leading and trailing blanks are skipped; `translated` is FALSE for an empty
// text, a text with other characters, or a value that does not fit.
PLATFORM_WIN32UI_EXPORT UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
PLATFORM_WIN32UI_EXPORT BOOL CheckDlgButton(HWND dialog, int id, UINT check);
PLATFORM_WIN32UI_EXPORT UINT IsDlgButtonChecked(HWND dialog, int id);
PLATFORM_WIN32UI_EXPORT BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
PLATFORM_WIN32UI_EXPORT HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
PLATFORM_WIN32UI_EXPORT BOOL MapDialogRect(HWND dialog, LPRECT rect);
PLATFORM_WIN32UI_EXPORT LONG GetDialogBaseUnits();
}
