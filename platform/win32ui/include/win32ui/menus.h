// Menus: made by hand or loaded from MENU and MENUEX resources, and shown as
// pop-ups (TrackPopupMenu) over QMenu. A handle is never reused, so a stale
// HMENU is refused with ERROR_INVALID_MENU_HANDLE. Menus are used on the GUI
// thread.
#pragma once

#include <span>

#include "platform_win32ui_export.h"
#include "win32/types.h"
#include "win32ui/window.h"

#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_END 0x00000080L  // in MENU resources: the last item of its level

#define MFT_STRING MF_STRING
#define MFT_SEPARATOR MF_SEPARATOR
#define MFS_GRAYED 0x00000003L
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_DEFAULT MF_DEFAULT

#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L

#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F

#ifndef RT_MENU
#define RT_MENU MAKEINTRESOURCE(4)
#endif

extern "C" {
PLATFORM_WIN32UI_EXPORT HMENU CreateMenu();
PLATFORM_WIN32UI_EXPORT HMENU CreatePopupMenu();
// Destroys the menu and the pop-ups it holds.
PLATFORM_WIN32UI_EXPORT BOOL DestroyMenu(HMENU menu);
PLATFORM_WIN32UI_EXPORT BOOL IsMenu(HMENU menu);
// With MF_POPUP, `id` is the HMENU of the pop-up, which the menu then owns.
PLATFORM_WIN32UI_EXPORT BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text);
PLATFORM_WIN32UI_EXPORT BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text);
PLATFORM_WIN32UI_EXPORT BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
// Replaces the item (by command or position) with a new one in its place.
PLATFORM_WIN32UI_EXPORT BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text);
PLATFORM_WIN32UI_EXPORT BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
PLATFORM_WIN32UI_EXPORT int GetMenuItemCount(HMENU menu);
PLATFORM_WIN32UI_EXPORT UINT GetMenuItemID(HMENU menu, int position);
PLATFORM_WIN32UI_EXPORT HMENU GetSubMenu(HMENU menu, int position);
PLATFORM_WIN32UI_EXPORT int GetMenuString(HMENU menu, UINT item, LPSTR text, int size, UINT flags);
PLATFORM_WIN32UI_EXPORT UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// The previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED), -1 for no such item.
PLATFORM_WIN32UI_EXPORT UINT EnableMenuItem(HMENU menu, UINT item, UINT enable);
// The previous check state, -1 for no such item.
PLATFORM_WIN32UI_EXPORT DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);

// The menu bar of a top-level window. The window rectangle keeps its size and
// the client area gives the bar its room; a window's menu is destroyed with
// the window, one replaced by SetMenu is not. DrawMenuBar shows changes made
// to the bar's own items.
PLATFORM_WIN32UI_EXPORT HMENU GetMenu(HWND window);
PLATFORM_WIN32UI_EXPORT BOOL SetMenu(HWND window, HMENU menu);
PLATFORM_WIN32UI_EXPORT BOOL DrawMenuBar(HWND window);
// The window rectangle for a client rectangle: windows have no border here,
// so only a menu bar adds to it.
PLATFORM_WIN32UI_EXPORT BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
PLATFORM_WIN32UI_EXPORT BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);

PLATFORM_WIN32UI_EXPORT HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
// A MENU or MENUEX template of unknown size: read with a bound of 64 KiB.
PLATFORM_WIN32UI_EXPORT HMENU LoadMenuIndirect(const void* menuTemplate);

// Shows the pop-up at the screen point. The owner gets WM_INITMENUPOPUP
// first; the chosen command goes to it as WM_COMMAND, or, with
// TPM_RETURNCMD, is returned (0 when nothing was chosen).
PLATFORM_WIN32UI_EXPORT BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                                            const RECT* reserved2);
}

namespace win32 {
// A MENU or MENUEX resource's bytes as a new menu; null when damaged.
PLATFORM_WIN32UI_EXPORT HMENU menuFromTemplate(std::span<const BYTE> bytes);
}  // namespace win32
