// A stand-in for HTML Help and WinHelp: there is no help viewer on this
// platform and the suite ships no help files, so the calls are recorded
// (tests read what a program asked for), and a request to show help from a
// file that is not there says so in one box naming the file, as the Windows
// viewers do. The text pop-up and closing the help windows name no file and
// show nothing here.
#pragma once

#include <string>
#include <vector>

#include "platform_win32ui_export.h"
#include "win32/types.h"
#include "win32ui/gdi.h"
#include "win32ui/window.h"

#define HH_DISPLAY_TOPIC 0x0000
#define HH_HELP_FINDER 0x0000
#define HH_DISPLAY_TOC 0x0001
#define HH_DISPLAY_INDEX 0x0002
#define HH_DISPLAY_SEARCH 0x0003
#define HH_DISPLAY_TEXT_POPUP 0x000E
#define HH_HELP_CONTEXT 0x000F
#define HH_TP_HELP_CONTEXTMENU 0x0010
#define HH_TP_HELP_WM_HELP 0x0011
#define HH_CLOSE_ALL 0x0012

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_FINDER 0x000B

// A text pop-up (HH_DISPLAY_TEXT_POPUP): the text or a string id of the
// module, at a screen point, with colours (-1: default), margins and a font
// ("face,size").
struct HH_POPUP {
    int cbStruct;
    HINSTANCE hinst;
    UINT idString;
    LPCSTR pszText;
    POINT pt;
    COLORREF clrForeground;
    COLORREF clrBackground;
    RECT rcMargins;
    LPCSTR pszFont;
};

extern "C" {
// Records the request; answers null, as HTML Help does when it shows no window.
PLATFORM_WIN32UI_EXPORT HWND HtmlHelp(HWND caller, LPCSTR file, UINT command, DWORD_PTR data);
// Records the request; FALSE after the box about a missing file.
PLATFORM_WIN32UI_EXPORT BOOL WinHelp(HWND caller, LPCSTR file, UINT command, ULONG_PTR data);
}

namespace win32 {

struct HelpRequest {
    HWND caller = nullptr;
    std::string file;
    UINT command = 0;
    DWORD_PTR data = 0;
};

// The help file a request names ("file.chm::/topic" names file.chm), as a
// path: a bare name is the program folder's.
PLATFORM_WIN32UI_EXPORT std::string helpFileOf(const std::string& request);

// Every request since the last clear, oldest first.
PLATFORM_WIN32UI_EXPORT std::vector<HelpRequest> helpRequests();
PLATFORM_WIN32UI_EXPORT void clearHelpRequests();

}  // namespace win32
