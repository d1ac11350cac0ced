// The edits the main frame makes to its menu.
#include <algorithm>
#include <vector>

#include "shell/resource.h"
#include "shell/frame/MainFrame.h"
#include "shell/app/Managers.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/ShellCommands.h"
#include "shell/controllers/AddressValidation.h"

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

// Every menu the main window can show gets the bridge item, so it is right
// whether a project window is active or not.
BOOL UpdateBridgeSetupMenu(DWORD flags, HMODULE module) {
    CWinApp* app = AfxGetApp();
    auto* frame = app != nullptr ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr;
    if (frame == nullptr || frame->m_hWnd == nullptr) return UpdateBridgeSetupMenu(flags, module, nullptr);
    std::vector<HMENU> menus{frame->m_hMenuDefault};
    if (app->m_pDocManager != nullptr)
        for (CDocTemplate* docTemplate : app->m_pDocManager->GetTemplates())
            if (auto* multi = dynamic_cast<CMultiDocTemplate*>(docTemplate)) menus.push_back(multi->m_hMenuShared);
    const HMENU shown = ::GetMenu(frame->m_hWnd);
    if (std::find(menus.begin(), menus.end(), shown) == menus.end()) menus.push_back(shown);
    BOOL result = UpdateBridgeSetupMenu(flags, module, nullptr);
    for (HMENU menu : menus)
        if (menu != nullptr) result = UpdateBridgeSetupMenu(flags, module, menu);
    ::DrawMenuBar(frame->m_hWnd);
    return result;
}
