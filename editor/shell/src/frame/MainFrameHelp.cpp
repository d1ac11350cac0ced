// The main frame's help: the help file's topics and the pop-up help of
// dialog controls.
#include <exception>
#include <vector>

#include "shell/resource.h"
#include "shell/frame/MainFrame.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/ShellCommands.h"
#include "win32ui/htmlhelp.h"

namespace {

#ifndef HH_HELP_CONTEXT
constexpr UINT HH_HELP_CONTEXT = 0x000F;
#endif
#ifndef HH_TP_HELP_WM_HELP
constexpr UINT HH_TP_HELP_WM_HELP = 0x0011;
#endif
// Help commands of the framework.
constexpr UINT kHelpContext = 0x0001;
// Help ids of commands are their command ids above this base.
constexpr DWORD kCommandHelpBase = 0x10000;
// OK, Cancel, Close and Help have the pop-up help of topic 0 in every dialog.
constexpr DWORD kDefaultControlHelp[] = {1, 0, 2, 0, 8, 0, 9, 0, 0};

// Without a help path of its own the help file is the one in the program folder.
CString helpFile() {
    CString path;
    CPavimoApp* app = PavGetApp();
    if (app != nullptr) app->GetHelpFilePath(path);
    if (path.IsEmpty() && app != nullptr) path = app->GetProgramFolder() + "Pavimo.chm";
    return path;
}

bool listsControl(const DWORD* pairs, DWORD controlId) {
    for (; pairs != nullptr && pairs[0] != 0; pairs += 2)
        if (pairs[0] == controlId) return true;
    return false;
}

// Ends whatever mode the window or its children are in (capture, menus).
void cancelModes(HWND window) {
    if (window == nullptr) return;
    ::SendMessage(window, WM_CANCELMODE, 0, 0);
    for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        cancelModes(child);
}

}  // namespace

void CMainFrame::WinHelp(DWORD_PTR data, UINT command) {
    ::ReleaseCapture();
    cancelModes(m_hWnd);
    const CString path = helpFile();
    try {
        // Dialogs ask with the framework's context command or with HTML Help's.
        if ((command == kHelpContext || command == HH_HELP_CONTEXT) && data != 0)
            ::HtmlHelp(::GetDesktopWindow(), path.GetString(), HH_HELP_CONTEXT, data);
        else
            ::HtmlHelp(::GetDesktopWindow(), path.GetString(), HH_DISPLAY_TOPIC, 0);
    } catch (const std::exception&) {
        CString message;
        message.LoadString(IDS_HELP_FAILED);
        ::MessageBox(m_hWnd, message.GetString(), PavGetCaption(), MB_OK | MB_ICONEXCLAMATION);
    }
}

// Help and context help: the topic of the menu command last highlighted,
// or the default topic.
void CMainFrame::OnHelp() {
    const UINT tracked = GetTrackedCommand();
    if (tracked != 0) WinHelp(kCommandHelpBase + tracked, kHelpContext);
    else WinHelp(0, 0);
}

void CMainFrame::OnHelpContents() { WinHelp(0, 0); }

BOOL CMainFrame::ShowControlHelp(CWnd* control, const DWORD* pairs, LPCSTR popupFile) {
    if (control == nullptr || control->m_hWnd == nullptr) return FALSE;
    const auto id = static_cast<DWORD>(control->GetDlgCtrlID());
    const DWORD* shownPairs = listsControl(pairs, id) ? pairs : kDefaultControlHelp;
    if (!listsControl(shownPairs, id)) return FALSE;
    CString popups = popupFile != nullptr ? CString(popupFile) : CString();
    if (popups.IsEmpty()) popups.LoadString(IDS_HELP_POPUPS);
    const CString path = helpFile() + "::/" + popups;
    ::HtmlHelp(control->m_hWnd, path.GetString(), HH_TP_HELP_WM_HELP, reinterpret_cast<DWORD_PTR>(shownPairs));
    return TRUE;
}
