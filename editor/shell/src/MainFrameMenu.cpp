// The edits the main frame makes to its menu.
#include "resource.h"
#include "shell/MainFrame.h"
#include "shell/Managers.h"
#include "shell/PavimoApp.h"
#include "shell/ShellCommands.h"

namespace {

constexpr UINT kConfigureForth = 32985;
constexpr UINT kAlarms = 32792;
constexpr UINT kKeyboardMacroEditor = 32836;
constexpr UINT kRepeatLastDownload = 33309;
constexpr UINT kContinueDownload = 33310;
constexpr UINT kTraceCardInfo = 33311;

}  // namespace

void CMainFrame::EditFrameMenu() {
    const HMENU menu = ::GetMenu(m_hWnd);
    if (menu == nullptr || ::GetMenuItemCount(menu) <= 0) return;
    if (g_pProjectMgr == nullptr || !g_pProjectMgr->IsForthEnabled()) ::DeleteMenu(menu, kConfigureForth, MF_BYCOMMAND);
    CString about;
    if (CPavimoApp* app = PavGetApp(); app != nullptr && app->LoadBrandString(IDS_ABOUT_MENU, about))
        ::ModifyMenu(menu, ID_APP_ABOUT_PAVIMO, MF_BYCOMMAND | MF_STRING, ID_APP_ABOUT_PAVIMO, about.GetString());
    // Their tool bar buttons go too once the frame has tool bars.
    for (UINT removed : {kAlarms, kKeyboardMacroEditor, kRepeatLastDownload, kContinueDownload, kTraceCardInfo})
        ::DeleteMenu(menu, removed, MF_BYCOMMAND);
    ::DrawMenuBar(m_hWnd);
}
