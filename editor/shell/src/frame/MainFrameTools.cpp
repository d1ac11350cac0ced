// The main frame's workspace command and the user tools of the Tools menu.
#include "shell/resource.h"
#include "shell/bars/CustomizeSheet.h"
#include "shell/frame/MainFrame.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/ShellCommands.h"

namespace {

// The Tools menu is the pop-up that holds the tag editor (the main menu puts
// the font editor before it).
constexpr UINT kToolsMenuItem = 33079;

bool isToolsMenu(HMENU menu) { return ::GetMenuState(menu, kToolsMenuItem, MF_BYCOMMAND) != static_cast<UINT>(-1); }

}  // namespace

void CMainFrame::OnViewWorkspace() {
    ShowControlBar(&m_wndWorkspace, !IsBarVisible(&m_wndWorkspace));
}

void CMainFrame::OnUpdateViewWorkspace(CCmdUI* ui) { ui->SetCheck(IsBarVisible(&m_wndWorkspace) ? 1 : 0); }

void CMainFrame::OnUserTool(UINT id) {
    const auto& tools = m_pToolBarMgr->GetUserTools();
    const std::size_t index = id - ID_FIRST_USER_TOOL;
    if (index >= tools.size()) return;
    CWaitCursor wait;
    if (!tools[index].Execute()) {
        CString message;
        message.LoadString(IDS_TOOL_NOT_EXECUTED);
        ::MessageBox(m_hWnd, message.GetString(), PavGetCaption(), MB_OK | MB_ICONEXCLAMATION);
    }
}

void CMainFrame::OnUpdateUserTool(CCmdUI* ui) {
    ui->Enable(ui->m_nID - ID_FIRST_USER_TOOL < m_pToolBarMgr->GetUserTools().size());
}

// The tools follow the Tools menu's own items, each time it opens.
void CMainFrame::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) {
    if (popup != nullptr && popup->m_hMenu != nullptr && !sysMenu && isToolsMenu(popup->m_hMenu)) {
        for (UINT id = ID_FIRST_USER_TOOL; id <= ID_LAST_USER_TOOL; ++id) ::DeleteMenu(popup->m_hMenu, id, MF_BYCOMMAND);
        const auto& tools = m_pToolBarMgr->GetUserTools();
        for (std::size_t i = 0; i < tools.size() && i < static_cast<std::size_t>(kMostUserTools); ++i)
            ::AppendMenu(popup->m_hMenu, MF_STRING, ID_FIRST_USER_TOOL + i, tools[i].menuText.GetString());
    }
    SECMDIFrameWnd::OnInitMenuPopup(popup, index, sysMenu);
}

// While the Customize sheet is open the frame is customising.
void CMainFrame::OnCustomize() {
    m_bCustomising = TRUE;
    RunCustomizeSheet(this, m_pToolBarMgr, false);
    m_bCustomising = FALSE;
}

void CMainFrame::RestoreDefaultBars() {
    DockControlBar(&m_wndWorkspace, CBRS_ALIGN_LEFT);
    ShowControlBar(&m_wndWorkspace, TRUE);
    m_pToolBarMgr->RestoreDefaultBars();
    editToolBarButtons();
    RecalcLayout();
}

void CMainFrame::OnToolbarsSheet() { RunCustomizeSheet(this, m_pToolBarMgr, true); }
