/*
 * Hands both commands to the options manager; transfer options are saved only when their edit
 * succeeds.
 */
#include "shell/AppOptionsPps.h"
#include "shell/MainFrame.h"
#include "shell/Managers.h"

void CMainFrame::OnToolsOptions() {
    if (g_pOptionsMgr != nullptr) RunAppOptions(this, g_pOptionsMgr);
}

void CMainFrame::OnTransferOptions() {
    if (g_pOptionsMgr != nullptr && g_pOptionsMgr->EditTransferOptions()) g_pOptionsMgr->SaveOptions();
}
