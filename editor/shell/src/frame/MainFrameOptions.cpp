#include "shell/options/AppOptionsPps.h"
#include "shell/frame/MainFrame.h"
#include "shell/app/Managers.h"

void CMainFrame::OnToolsOptions() {
    if (g_pOptionsMgr != nullptr) RunAppOptions(this, g_pOptionsMgr);
}

void CMainFrame::OnTransferOptions() {
    if (g_pOptionsMgr != nullptr && g_pOptionsMgr->EditTransferOptions()) g_pOptionsMgr->SaveOptions();
}
