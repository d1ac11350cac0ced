// An item's settings read and changed as one record (GetMenuItemInfo,
// SetMenuItemInfo): its state, command, text and the picture shown beside it.
#pragma once

#include "platform_win32ui_export.h"
#include "win32ui/gdi.h"
#include "win32ui/menus.h"

#define MIIM_STATE 0x00000001
#define MIIM_ID 0x00000002
#define MIIM_STRING 0x00000040
#define MIIM_BITMAP 0x00000080

struct MENUITEMINFO {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPSTR dwTypeData;
    UINT cch;
    HBITMAP hbmpItem;
};
using LPMENUITEMINFO = MENUITEMINFO*;
using LPCMENUITEMINFO = const MENUITEMINFO*;

extern "C" {
// Only the members fMask names are read or written: MIIM_STATE (fState, the
// MFS_ bits), MIIM_ID (wID), MIIM_STRING (dwTypeData; reading copies at most
// cch - 1 characters and sets cch to the text's length) and MIIM_BITMAP
// (hbmpItem: a bitmap the menu shows beside the text; the caller keeps it
// alive while the menu may show it). Any other mask bit, or a cbSize smaller
// than the record, fails with ERROR_INVALID_PARAMETER and changes nothing.
PLATFORM_WIN32UI_EXPORT BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFO info);
PLATFORM_WIN32UI_EXPORT BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info);
}
