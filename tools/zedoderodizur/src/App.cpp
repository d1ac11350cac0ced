#include "App.h"

#include <filesystem>

#include "CardMedia.h"
#include "MirZedoDerodizurDlg.h"
#include "PanelConnection.h"
#include "SmallDialogs.h"
#include "SplashWnd.h"
#include "mec/CPlcInfoList.h"
#include "resource.h"
#include "UtilityFrame.h"
#include "win32/memory.h"
#include "win32/path.h"
#include "win32ui/application.h"

namespace {

CApp* currentApp = nullptr;

std::string programFolder() {
    const std::string folder = win32::programFolder();
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

}  // namespace

CMirSSFDC& TheCardProgram() {
    static CMirSSFDC card;
    return card;
}

CUsbStick& TheUsbStick() {
    static CUsbStick stick;
    return stick;
}

std::string DefaultIniPath() { return programFolder() + kIniFileName; }

CApp* TheApp() { return currentApp; }

const CMirDataExCmdLine& ProgramCommandLine() {
    if (currentApp != nullptr) return currentApp->CommandLine();
    static const CMirDataExCmdLine empty("");
    return empty;
}

CString ProgramIniPath() { return currentApp != nullptr ? currentApp->IniPath() : CString(DefaultIniPath().c_str()); }

CApp::CApp() : CWinApp("MirZedoDerodizur"), m_iniPath(DefaultIniPath().c_str()),
               m_commandLine(std::make_unique<CMirDataExCmdLine>("")) {
    currentApp = this;
}

CApp::~CApp() {
    if (currentApp == this) currentApp = nullptr;
}

void CApp::SetCommandLine(const std::string& line) { m_commandLine = std::make_unique<CMirDataExCmdLine>(line); }

BOOL CApp::InitInstance() {
    SetAppFmalloc(&AppFmallocExport);
    if (HasEmptyCommandLine()) {
        CSplashWnd::EnableSplash(TRUE);
        CSplashWnd::SetSplashTexts(kProgramVersion, "", "QUEN R&D", "Data Exchanger");
    }
    if (CommandLine().FindSwitch("-h") != 0) {
        CCmdLineHlpDlg help;
        help.DoModal();
        m_exitCode = 0;
        return FALSE;
    }
    SetRegistryKey("QUEN R&D");
    CPlcInfoList::SetApplicationRegistryKey("QUEN R&D\\MirZedoDerodizur\\");
    const int command = CommandLine().GetSwitchInt("-cmd", -1);
    CMirZedoDerodizurDlg dialog(command != -1 ? IDD_MAIN_BATCH : IDD_MAIN);
    dialog.ReadSettings(*this);
    dialog.ApplyLinkSwitches(CommandLine());
    if (CommandLine().FindSwitch("-start") != 0) dialog.SetStartAfter(1);
    if (!HasEmptyCommandLine()) g_force9600 = CommandLine().FindSwitch("-9600") != 0 ? TRUE : FALSE;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    // A batch run tells its callers whether its command succeeded.
    m_exitCode = command != -1 && !CMirZedoDerodizurDlg::IsSuccessStatus(dialog.LastFinalStatus()) ? 1 : 0;
    return FALSE;
}

int RunZedoDerodizur(int argc, const char* const* argv) {
    win32::ensureGuiApplication();
    CApp app;
    app.SetCommandLine(BuildCommandLine(argc, argv));
    TheCardProgram().Locate(programFolder());
    app.InitInstance();
    return app.ExitCode();
}
