// Windows: classes, creation, procedures and subclassing, window data and
// properties, state, geometry, text, focus, capture, cursors and timers.
//
// An HWND names a window object of the layer's table, backed by a QWidget. A
// handle is never reused within a process, so a stale HWND is refused with
// ERROR_INVALID_WINDOW_HANDLE and never reaches another window. Windows live on
// the GUI thread; calls from another thread that touch a window are carried
// out there.
#pragma once

#include "platform_win32ui_export.h"
#include "win32/error.h"
#include "win32/types.h"
#include "win32ui/geometry.h"
#include "win32ui/messages.h"
#include "win32ui/styles.h"

#ifndef ERROR_INVALID_WINDOW_HANDLE
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#endif
#define ERROR_INVALID_MENU_HANDLE 1401L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_CLASS_HAS_WINDOWS 1412L
#define ERROR_INVALID_INDEX 1413L
#define ERROR_RESOURCE_NOT_PRESENT 4023L
#define ERROR_TLW_WITH_WSCHILD 1406L
#define ERROR_CONTROL_ID_NOT_FOUND 1421L
#define ERROR_DLG_TEMPLATE_INVALID 1813L

struct HMENU__;
using HMENU = HMENU__*;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HDC__;
using HDC = HDC__*;

// Window styles.

// Class styles.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_GLOBALCLASS 0x4000

#define CW_USEDEFAULT ((int)0x80000000)

// Get/SetWindowLong indexes; non-negative indexes address the window's extra bytes.
#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_HWNDPARENT (-8)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define GWL_ID (-12)
#define GWLP_WNDPROC GWL_WNDPROC
#define GWLP_HINSTANCE GWL_HINSTANCE
#define GWLP_HWNDPARENT GWL_HWNDPARENT
#define GWLP_USERDATA GWL_USERDATA
#define GWLP_ID GWL_ID
// Dialog indexes, which follow the pointer-sized slots of a dialog's window.
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 8
#define DWL_USER 16
#define DWLP_MSGRESULT DWL_MSGRESULT
#define DWLP_DLGPROC DWL_DLGPROC
#define DWLP_USER DWL_USER
#define DLGWINDOWEXTRA 30

// ShowWindow commands.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// SetWindowPos.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOOWNERZORDER 0x0200
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
#define HWND_DESKTOP ((HWND)0)

// GetWindow relations.
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// InvalidateRect / RedrawWindow.
#define RDW_INVALIDATE 0x0001
#define RDW_ERASE 0x0004
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100

// Standard cursors (LoadCursor with a null instance).
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
#define IDI_APPLICATION MAKEINTRESOURCE(32512)

// DrawIconEx.
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_COMPAT 0x0004
#define DI_DEFAULTSIZE 0x0008

// GetSystemMetrics.
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXHTHUMB 10
#define SM_CYVTHUMB 9
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXFIXEDFRAME SM_CXDLGFRAME
#define SM_CYFIXEDFRAME SM_CYDLGFRAME

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
using LPWNDCLASS = WNDCLASS*;

struct WNDCLASSEX {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};
using LPWNDCLASSEX = WNDCLASSEX*;

// lParam of WM_CREATE and WM_NCCREATE.
struct CREATESTRUCT {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// lParam of WM_GETMINMAXINFO: what the window may be sized to.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};
using LPMINMAXINFO = MINMAXINFO*;

// A window's placement as programs store it (44 bytes in their profiles).
#pragma pack(push, 1)
struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};
#pragma pack(pop)
static_assert(sizeof(WINDOWPLACEMENT) == 44);
using LPWINDOWPLACEMENT = WINDOWPLACEMENT*;
#define WPF_SETMINPOSITION 0x0001

struct HDWP__;
using HDWP = HDWP__*;

// System menu commands.
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120

using ATOM = WORD;
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

extern "C" {
// Classes. A class name matches whatever the case of its letters. Local
// classes are found with the instance that registered them, global ones
// (CS_GLOBALCLASS) and the system classes with any instance.
PLATFORM_WIN32UI_EXPORT ATOM RegisterClass(const WNDCLASS* windowClass);
ATOM RegisterClassEx(const WNDCLASSEX* windowClass);
PLATFORM_WIN32UI_EXPORT BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
PLATFORM_WIN32UI_EXPORT BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, LPWNDCLASS windowClass);
BOOL GetClassInfoEx(HINSTANCE instance, LPCSTR className, LPWNDCLASSEX windowClass);
PLATFORM_WIN32UI_EXPORT int GetClassName(HWND window, LPSTR className, int size);

PLATFORM_WIN32UI_EXPORT HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                                            int y, int width, int height, HWND parent, HMENU menuOrId,
                                            HINSTANCE instance, LPVOID param);
PLATFORM_WIN32UI_EXPORT HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                                          int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
PLATFORM_WIN32UI_EXPORT BOOL DestroyWindow(HWND window);

PLATFORM_WIN32UI_EXPORT LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_WIN32UI_EXPORT LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam);

PLATFORM_WIN32UI_EXPORT LONG GetWindowLong(HWND window, int index);
PLATFORM_WIN32UI_EXPORT LONG SetWindowLong(HWND window, int index, LONG value);
PLATFORM_WIN32UI_EXPORT LONG_PTR GetWindowLongPtr(HWND window, int index);
PLATFORM_WIN32UI_EXPORT LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);
WORD GetWindowWord(HWND window, int index);
WORD SetWindowWord(HWND window, int index, WORD value);
DWORD GetClassLong(HWND window, int index);

// Properties match their names whatever the case of their letters.
PLATFORM_WIN32UI_EXPORT BOOL SetProp(HWND window, LPCSTR name, HANDLE data);
PLATFORM_WIN32UI_EXPORT HANDLE GetProp(HWND window, LPCSTR name);
PLATFORM_WIN32UI_EXPORT HANDLE RemoveProp(HWND window, LPCSTR name);

PLATFORM_WIN32UI_EXPORT BOOL IsWindow(HWND window);
PLATFORM_WIN32UI_EXPORT BOOL IsWindowEnabled(HWND window);
PLATFORM_WIN32UI_EXPORT BOOL IsWindowVisible(HWND window);
// A top-level window shown minimised.
PLATFORM_WIN32UI_EXPORT BOOL IsIconic(HWND window);
PLATFORM_WIN32UI_EXPORT BOOL IsChild(HWND parent, HWND window);
PLATFORM_WIN32UI_EXPORT BOOL EnableWindow(HWND window, BOOL enable);
PLATFORM_WIN32UI_EXPORT BOOL ShowWindow(HWND window, int command);
PLATFORM_WIN32UI_EXPORT BOOL UpdateWindow(HWND window);
PLATFORM_WIN32UI_EXPORT BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// Moves the picture of the client area (or of `rect`), within `clip`, by
// (dx, dy) and invalidates the band it uncovers; children do not move.
PLATFORM_WIN32UI_EXPORT BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* rect, const RECT* clip);
BOOL ValidateRect(HWND window, const RECT* rect);
PLATFORM_WIN32UI_EXPORT BOOL RedrawWindow(HWND window, const RECT* rect, void* region, UINT flags);
PLATFORM_WIN32UI_EXPORT HWND GetParent(HWND window);
PLATFORM_WIN32UI_EXPORT HWND SetParent(HWND window, HWND newParent);
PLATFORM_WIN32UI_EXPORT HWND GetWindow(HWND window, UINT relation);
PLATFORM_WIN32UI_EXPORT HWND GetDesktopWindow();
PLATFORM_WIN32UI_EXPORT HWND GetActiveWindow();
PLATFORM_WIN32UI_EXPORT HWND SetActiveWindow(HWND window);
HWND GetForegroundWindow();
PLATFORM_WIN32UI_EXPORT BOOL SetForegroundWindow(HWND window);
PLATFORM_WIN32UI_EXPORT BOOL BringWindowToTop(HWND window);

PLATFORM_WIN32UI_EXPORT BOOL GetClientRect(HWND window, LPRECT rect);
PLATFORM_WIN32UI_EXPORT BOOL GetWindowRect(HWND window, LPRECT rect);
PLATFORM_WIN32UI_EXPORT BOOL ScreenToClient(HWND window, LPPOINT point);
PLATFORM_WIN32UI_EXPORT BOOL ClientToScreen(HWND window, LPPOINT point);
PLATFORM_WIN32UI_EXPORT int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
PLATFORM_WIN32UI_EXPORT BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
PLATFORM_WIN32UI_EXPORT BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
PLATFORM_WIN32UI_EXPORT HWND WindowFromPoint(POINT point);

// Deferred positioning: the moves gathered in a batch are applied together by
// EndDeferWindowPos. DeferWindowPos answers null for a window that is gone
// and then drops the batch, which must not be ended.
PLATFORM_WIN32UI_EXPORT HDWP BeginDeferWindowPos(int count);
PLATFORM_WIN32UI_EXPORT HDWP DeferWindowPos(HDWP batch, HWND window, HWND insertAfter, int x, int y, int cx, int cy,
                                            UINT flags);
PLATFORM_WIN32UI_EXPORT BOOL EndDeferWindowPos(HDWP batch);

// The normal position of a window is its rectangle on the screen. A placement
// that lies off every screen is brought onto the work area, and one whose
// length is not that of the record is refused.
PLATFORM_WIN32UI_EXPORT BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
PLATFORM_WIN32UI_EXPORT BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement);

// A window with WS_SYSMENU has a system menu, made on the first call from
// its style then: Restore (with a minimize or maximize box), Move, Size (a
// sizing frame), Minimize, Maximize (their boxes), a separator and Close.
// revert = TRUE drops the changes and answers null.
PLATFORM_WIN32UI_EXPORT HMENU GetSystemMenu(HWND window, BOOL revert);
HWND ChildWindowFromPoint(HWND parent, POINT point);

PLATFORM_WIN32UI_EXPORT BOOL SetWindowText(HWND window, LPCSTR text);
PLATFORM_WIN32UI_EXPORT int GetWindowText(HWND window, LPSTR text, int size);
PLATFORM_WIN32UI_EXPORT int GetWindowTextLength(HWND window);

PLATFORM_WIN32UI_EXPORT HWND SetFocus(HWND window);
PLATFORM_WIN32UI_EXPORT HWND GetFocus();
// The state of a modifier key (VK_SHIFT, VK_CONTROL, VK_MENU) as of the last
// input event: bit 15 set while it is down. Other keys read as up.
PLATFORM_WIN32UI_EXPORT SHORT GetKeyState(int key);
PLATFORM_WIN32UI_EXPORT HWND SetCapture(HWND window);
PLATFORM_WIN32UI_EXPORT BOOL ReleaseCapture();
PLATFORM_WIN32UI_EXPORT HWND GetCapture();

PLATFORM_WIN32UI_EXPORT HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
// A cursor (icon FALSE, version 0x00030000) from a resource's bytes: here
// the animated cursors of a RIFF "ACON" file; null for other forms.
PLATFORM_WIN32UI_EXPORT HICON CreateIconFromResourceEx(const BYTE* bits, DWORD size, BOOL icon, DWORD version,
                                                       int width, int height, UINT flags);
PLATFORM_WIN32UI_EXPORT HCURSOR SetCursor(HCURSOR cursor);
PLATFORM_WIN32UI_EXPORT HCURSOR GetCursor();
PLATFORM_WIN32UI_EXPORT int ShowCursor(BOOL show);
PLATFORM_WIN32UI_EXPORT BOOL DestroyCursor(HCURSOR cursor);
PLATFORM_WIN32UI_EXPORT BOOL GetCursorPos(LPPOINT point);
// Negative while the key is held, as the key messages windows got say.
PLATFORM_WIN32UI_EXPORT SHORT GetKeyState(int virtualKey);
PLATFORM_WIN32UI_EXPORT BOOL SetCursorPos(int x, int y);
// A module's icon group at the system's icon size (its image nearest that
// size, scaled when it differs), shared: it stays loaded, and DestroyIcon
// leaves it. A null instance gives a system icon (IDI_APPLICATION), which
// has no picture.
PLATFORM_WIN32UI_EXPORT HICON LoadIcon(HINSTANCE instance, LPCSTR name);
PLATFORM_WIN32UI_EXPORT BOOL DestroyIcon(HICON icon);
// Draws the icon at x, y in cx x cy (0: its own size, or with DI_DEFAULTSIZE
// the system's), over the brush's colour when one is given; DI_MASK or
// DI_IMAGE alone draws one half, the mask (black where the icon shows) or the
// colours with nothing clear. DrawIcon draws at the system's icon size.
PLATFORM_WIN32UI_EXPORT BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH background,
                                        UINT flags);
PLATFORM_WIN32UI_EXPORT BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

// Timers post WM_TIMER (or call the procedure) when their interval has run.
// A null window gets a new id, which is returned.
PLATFORM_WIN32UI_EXPORT UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure);
PLATFORM_WIN32UI_EXPORT BOOL KillTimer(HWND window, UINT_PTR id);

PLATFORM_WIN32UI_EXPORT int GetSystemMetrics(int index);
}
