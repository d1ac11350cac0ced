// Window messages and the message queue of the GUI thread.
//
// SendMessage calls the window procedure at once; from another thread the call
// is carried out on the GUI thread while the caller waits. PostMessage queues
// the message and may be called from any thread. GetMessage and PeekMessage
// take queued messages and let Qt process its events meanwhile.
#pragma once

#include "platform_win32ui_export.h"
#include "win32/types.h"
#include "win32ui/geometry.h"

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_ACTIVATEAPP 0x001C
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_SHOWWINDOW 0x0018
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
// Answers to WM_MOUSEACTIVATE; the click is delivered whatever the answer.
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4
#define HTCLIENT 1
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_WINDOWPOSCHANGED 0x0047
// lParam of WM_WINDOWPOSCHANGED: the window's new place and size.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};
#define WM_NOTIFY 0x004E
// A help request (F1, the context-help cursor) for a window or a menu item;
// lParam is a HELPINFO. DefWindowProc passes it on to a child's parent.
#define WM_HELP 0x0053
#define HELPINFO_WINDOW 0x0001
#define HELPINFO_MENUITEM 0x0002
struct HELPINFO {
    UINT cbSize;
    int iContextType;  // HELPINFO_WINDOW or HELPINFO_MENUITEM
    int iCtrlId;       // the window's or the item's id
    HANDLE hItemHandle;  // the window, or the menu
    DWORD_PTR dwContextId;
    POINT MousePos;  // screen coordinates
};
#define WM_NCCREATE 0x0081
// A window's icons: wParam ICON_BIG or ICON_SMALL, lParam the HICON (the
// window does not own it); WM_SETICON answers the icon it replaces. WM_GETICON
// with ICON_SMALL2 gives the small icon, else the big one.
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
#define ICON_SMALL 0
#define ICON_BIG 1
#define ICON_SMALL2 2
#define WM_NCDESTROY 0x0082
#define WM_GETDLGCODE 0x0087
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_KEYLAST 0x0109
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
// Button presses over a window's frame and caption.
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCMBUTTONDOWN 0x00A7
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEWHEEL 0x020A
#define WM_MOUSELAST 0x020A
#define WM_CANCELMODE 0x001F
#define WM_GETMINMAXINFO 0x0024
#define WM_PALETTECHANGED 0x0311
#define WM_QUERYNEWPALETTE 0x030F
#define WM_CAPTURECHANGED 0x0215
#define WM_USER 0x0400
#define WM_APP 0x8000

// wParam of WM_SIZE.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// Mouse-message key state (wParam).
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// Virtual keys.
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F7 0x76

// PeekMessage options.
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

extern "C" {
PLATFORM_WIN32UI_EXPORT LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// FALSE with ERROR_INVALID_WINDOW_HANDLE for a window that does not exist. A
// null window posts to the calling thread's queue.
PLATFORM_WIN32UI_EXPORT BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_WIN32UI_EXPORT BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// 0 for WM_QUIT, -1 on error, otherwise non-zero. Filters: 0,0 takes any message.
PLATFORM_WIN32UI_EXPORT BOOL GetMessage(LPMSG message, HWND window, UINT filterMin, UINT filterMax);
PLATFORM_WIN32UI_EXPORT BOOL PeekMessage(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT remove);
PLATFORM_WIN32UI_EXPORT BOOL TranslateMessage(const MSG* message);
PLATFORM_WIN32UI_EXPORT LRESULT DispatchMessage(const MSG* message);
PLATFORM_WIN32UI_EXPORT void PostQuitMessage(int exitCode);
PLATFORM_WIN32UI_EXPORT BOOL WaitMessage();
DWORD GetMessageTime();
// Names share numbers process-wide, whatever the case of their letters;
// 0xC000..0xFFFF as on Windows, 0 for an empty name.
PLATFORM_WIN32UI_EXPORT UINT RegisterWindowMessage(LPCSTR name);
BOOL InSendMessage();
}

namespace win32 {

// Sees each key press and each queued message the layer is about to deliver
// to a window (the way a framework pre-translates messages); answering true
// consumes it. One filter per process; null removes it.
using InputFilter = bool (*)(MSG* message);
PLATFORM_WIN32UI_EXPORT void setInputFilter(InputFilter filter);
PLATFORM_WIN32UI_EXPORT bool filterInput(MSG* message);

// Lets a framework own a window from its first message. `claim` runs on the
// thread that calls CreateWindowEx, before the window exists, and answers what
// that thread is creating (null: nothing); `adopt` gets the answer with the new
// window, before WM_NCCREATE, on whichever thread makes the window. One hook
// per process; nulls remove it.
struct CreationHook {
    void* (*claim)() = nullptr;
    void (*adopt)(HWND window, void* claimed) = nullptr;
};
PLATFORM_WIN32UI_EXPORT void setCreationHook(CreationHook hook);

}  // namespace win32
