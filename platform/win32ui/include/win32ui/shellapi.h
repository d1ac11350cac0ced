// Dropped file lists: the file-drop block (clipboard format CF_HDROP, also
// what WM_DROPFILES hands over) and the calls that read it.
//
// A block is a 20-byte DROPFILES header followed by the list: each path
// NUL-terminated, one more NUL at the end. Blocks come from other programs,
// so every reader checks the list offset, each path and the final NUL
// against the block's size; a block that fails holds no files at all.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform_win32ui_export.h"
#include "win32/file.h"
#include "win32/types.h"
#include "win32ui/geometry.h"
#include "win32ui/window.h"

class QImage;

#define CF_HDROP 15
#define WM_DROPFILES 0x0233
#define WS_EX_ACCEPTFILES 0x00000010L

struct HDROP__;
using HDROP = HDROP__*;

#pragma pack(push, 1)
struct DROPFILES {
    DWORD pFiles;  // offset of the list from the start of the block
    int32_t ptX;   // the drop point
    int32_t ptY;
    BOOL fNC;      // the point lies in the non-client area
    BOOL fWide;    // the list is in wide characters (never made here)
};
#pragma pack(pop)
static_assert(sizeof(DROPFILES) == 20);

extern "C" {
// index 0xFFFFFFFF: the number of files. Otherwise the index-th path copied
// into the buffer (cut to fit, NUL-terminated) and its length; with no
// buffer, the length alone. 0 for a bad block or index.
PLATFORM_WIN32UI_EXPORT UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size);
// The drop point in the window's client coordinates; FALSE for a bad block.
PLATFORM_WIN32UI_EXPORT BOOL DragQueryPoint(HDROP drop, POINT* point);
// Releases the block handed over with WM_DROPFILES.
PLATFORM_WIN32UI_EXPORT void DragFinish(HDROP drop);
// Sets or clears the window's WS_EX_ACCEPTFILES.
PLATFORM_WIN32UI_EXPORT void DragAcceptFiles(HWND window, BOOL accept);
}

// The system's icons of files and folders, from the desktop's icon theme.
#define SHGFI_SYSICONINDEX 0x000004000
#define SHGFI_OPENICON 0x000000002
#define SHGFI_SMALLICON 0x000000001
#define SHGFI_LARGEICON 0x000000000
#define SHGFI_USEFILEATTRIBUTES 0x000000010

struct SHFILEINFO {
    HICON hIcon;
    int iIcon;  // index in the system image list
    DWORD dwAttributes;
    CHAR szDisplayName[MAX_PATH];
    CHAR szTypeName[80];
};

extern "C" {
// With SHGFI_SYSICONINDEX: the system image list of small (16x16) or large
// (32x32) icons, and in iIcon the index of the item's icon there (the open
// form of a folder with SHGFI_OPENICON). With SHGFI_USEFILEATTRIBUTES the
// path need not exist: FILE_ATTRIBUTE_DIRECTORY in `attributes` makes it a
// folder. 0 when the path names nothing or no index was asked for.
PLATFORM_WIN32UI_EXPORT DWORD_PTR SHGetFileInfo(LPCSTR path, DWORD attributes, SHFILEINFO* info, UINT infoSize,
                                                UINT flags);
}

// The notification area of the desktop's task bar.
#define NIM_ADD 0x00000000
#define NIM_MODIFY 0x00000001
#define NIM_DELETE 0x00000002
#define NIF_MESSAGE 0x00000001
#define NIF_ICON 0x00000002
#define NIF_TIP 0x00000004

struct NOTIFYICONDATA {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;  // posted to hWnd: wParam uID, lParam the mouse message
    HICON hIcon;
    CHAR szTip[64];
};

extern "C" {
// Adds, changes or removes the window's icon uID. Adding one that is there,
// or changing or removing one that is not, fails. While the desktop offers a
// tray the icon shows there; when a tray appears, every window that ever
// placed an icon is posted the registered message "TaskbarCreated".
PLATFORM_WIN32UI_EXPORT BOOL Shell_NotifyIcon(DWORD action, NOTIFYICONDATA* data);
}

namespace win32::ui {

// The tip of the window's tray icon uID; nothing when it has none.
PLATFORM_WIN32UI_EXPORT std::optional<std::string> trayIconTip(HWND window, UINT id);
// The picture of the window's tray icon uID, as its icon was when given;
// null when it has none (the tray then shows the program's window icon).
PLATFORM_WIN32UI_EXPORT QImage trayIconPicture(HWND window, UINT id);
// What the desktop does when its task bar comes back: posts
// "TaskbarCreated" to every window that placed an icon.
PLATFORM_WIN32UI_EXPORT void announceTaskbarCreated();

// A new global block holding the paths as a file-drop block; 0 when none fits.
PLATFORM_WIN32UI_EXPORT HGLOBAL makeDropFilesBlock(const std::vector<std::string>& paths, POINT point = {0, 0});
// The paths of a block's bytes; nothing when the block is malformed.
PLATFORM_WIN32UI_EXPORT std::optional<std::vector<std::string>> readDropFiles(const BYTE* bytes, std::size_t size);
PLATFORM_WIN32UI_EXPORT std::optional<std::vector<std::string>> readDropFiles(HGLOBAL block);

}  // namespace win32::ui
