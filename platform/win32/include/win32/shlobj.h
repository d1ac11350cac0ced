// The user's special folders, found the way the desktop names them: an
// environment variable XDG_<NAME>_DIR, else the user's "user-dirs.dirs"
// file, else the home folder (for the documents folder and the profile).
#pragma once

#include "platform_win32_export.h"
#include "win32/types.h"

#define CSIDL_DESKTOP 0x0000
#define CSIDL_PERSONAL 0x0005
#define CSIDL_MYMUSIC 0x000d
#define CSIDL_MYVIDEO 0x000e
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_DRIVES 0x0011
#define CSIDL_TEMPLATES 0x0015
#define CSIDL_MYPICTURES 0x0027
#define CSIDL_PROFILE 0x0028
#define CSIDL_FLAG_CREATE 0x8000

extern "C" {
// The folder's path into `path` (at least MAX_PATH bytes), without a
// trailing "/". FALSE for a folder with no path (the desktop, the drives),
// an unknown number, or one the user has none of; with `create`, a missing
// folder that has a name is made first.
PLATFORM_WIN32_EXPORT BOOL SHGetSpecialFolderPath(HWND owner, LPSTR path, int folder, BOOL create);
}
