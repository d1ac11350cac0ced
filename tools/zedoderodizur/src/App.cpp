#include "App.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "CardMedia.h"
#include "MirZedoDerodizurDlg.h"
#include "PanelConnection.h"
#include "SmallDialogs.h"
#include "mec/CPlcInfoList.h"
#include "zedoderodizur/resource.h"
#include "UtilityFrame.h"
#include "afxui/ResourceChain.h"
#include "afxui/SECSplashWnd.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/path.h"
#include "win32ui/application.h"

namespace {

CApp* currentApp = nullptr;

std::string programFolder() {
    const std::string folder = win32::programFolder();
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

// The splash picture with the title and the version (a start with arguments
// shows neither, should About show it), gone after 750 ms at start.
SplashLook splashLook(bool withTexts) {
    SplashLook look = TitledSplashLook(IDB_SPLASH, withTexts ? "Data Exchanger" : "", withTexts ? kProgramVersion : "",
                                       "QUEN R&D - Mirak operator panels");
    look.module = AfxGetResourceHandle();
    look.windowClass = "ZedoDerodizurSplash";
    look.displayMilliseconds = 750;
    return look;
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

bool IsUnattendedRun() {
    const CMirDataExCmdLine& line = ProgramCommandLine();
    return line.GetSwitchInt("-cmd", -1) != -1 && line.FindSwitch("-quit") != 0;
}

void ReportToErrorStream(const char* text) {
    std::fprintf(stderr, "MirZedoDerodizur: %s\n", text != nullptr ? text : "");
    std::fflush(stderr);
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
    SECSplashWnd::Prepare(splashLook(HasEmptyCommandLine()));
    if (HasEmptyCommandLine()) SECSplashWnd::Enable(TRUE);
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
    // A box of an unattended run is answered with its default button at once.
    std::optional<win32::MessageBoxPresenter> shown;
    if (IsUnattendedRun())
        shown = win32::setMessageBoxPresenter([](const win32::MessageBoxRequest& box) {
            ReportToErrorStream(box.text.c_str());
            return win32::defaultMessageBoxAnswer(box.type);
        });
    TheCardProgram().Locate(programFolder());
    app.InitInstance();
    if (shown) win32::setMessageBoxPresenter(std::move(*shown));
    return app.ExitCode();
}
