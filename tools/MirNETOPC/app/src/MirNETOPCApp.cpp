/*
 * Starts, runs and shuts down the OPC server program. MirNETOPCMain publishes the device link in
 * CServerState, then takes one application object through SetCommandLine, InitInstance, Run and
 * ExitInstance. InitInstance reads the .ini beside the program and either carries out a
 * registration request and stops, or picks a configuration, opens it with its frame and starts the
 * COM thread. The frame and the tag view read the flags it sets while they are being created, so
 * these must be settled before ProcessShellCommand. The menu commands that replace the
 * configuration do nothing while clients hold objects.
 */
#include "opcapp/MirNETOPCApp.h"

#include "opcapp/ServerFrame.h"
#include "opcapp/TagView.h"
#include "opcapp/ViewTexts.h"
#include "opcapp/resource.h"

#include <opcserver/ComServer.h>
#include <opcserver/Doc.h>
#include <opcserver/MachineProfile.h>
#include <opcserver/OPCServer.h>

#include <opccore/DevicePolling.h>
#include <opccore/ServerState.h>

#include <afxui/CCmdUI.h>
#include <afxui/CDialog.h>
#include <afxui/CDocument.h>
#include <afxui/CommandIds.h>
#include <afxui/SECSplashWnd.h>
#include <win32/file.h>
#include <win32/ini.h>
#include <win32/module.h>
#include <win32/registry.h>
#include <win32/winsock.h>
#include <win32ui/accelerators.h>
#include <win32ui/application.h>
#include <win32ui/htmlhelp.h>
#include <win32ui/messages.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// The start picture alone, for three seconds, once per start.
SplashLook splashLook()
{
    SplashLook look;
    look.module = GetModuleHandle(nullptr);
    look.bitmap = IDB_SPLASH;
    look.windowClass = "MirNETOPCSplash";
    look.displayMilliseconds = 3000;
    look.oncePerStart = true;
    return look;
}

constexpr char kVersion[] = "3.15.01.07";
constexpr char kRegistryKey[] = "Quen.MirNETOPC";
constexpr char kClassKey[] = "CLSID\\{5E0F85A3-5AC7-11D3-AC40-0020182F8C59}";
constexpr char kSoftwareKey[] = "Software\\Quen.MirNETOPC";
constexpr char kRecentSection[] = "Recent File List";
constexpr int kRecentFiles = 4;

CString runningProgramPath()
{
    char path[1024] = {};
    GetModuleFileName(nullptr, path, sizeof path);
    return path;
}

// False for an empty path, a folder or a path that cannot be examined; the error_code overload
// keeps such failures from throwing.
bool fileExists(const CString& path)
{
    std::error_code error;
    return !path.IsEmpty() && std::filesystem::is_regular_file(std::filesystem::path(path.GetString()), error);
}

// The about box: version, memory and the free space of the current folder.
class CAboutDlg : public CDialog {
public:
    CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        char format[256] = {};
        ::GetDlgItemText(m_hWnd, IDC_ABOUT_VERSION, format, sizeof format);
        CString text;
        text.Format(format, kVersion);
        ::SetDlgItemText(m_hWnd, IDC_ABOUT_VERSION, text);

        // sysconf gives -1 for a value it does not know, and the box then shows 0. Dividing by
        // 1024 before multiplying gives kilobytes without the large product in bytes: 2097152
        // pages of 4096 bytes become 2048 * 4096 = 8388608.
        const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
        CString memory;
        memory.Format(ServerString(IDS_MEMORY_KB).GetString(),
                      static_cast<unsigned long>(pages > 0 && pageSize > 0 ? pages / 1024 * pageSize : 0));
        ::SetDlgItemText(m_hWnd, IDC_ABOUT_MEMORY, memory);

        std::error_code error;
        // If current_path fails it returns an empty path, for which space fails too, so the one
        // check of error covers both calls.
        const auto space = std::filesystem::space(std::filesystem::current_path(error), error);
        CString disk;
        if (error)
            disk = ServerString(IDS_DISK_UNAVAILABLE);
        else
            disk.Format(ServerString(IDS_DISK_FREE).GetString(), static_cast<unsigned long>(space.available / 1024), 'C');
        ::SetDlgItemText(m_hWnd, IDC_ABOUT_DISK, disk);
        return TRUE;
    }
};

}  // namespace

BEGIN_MESSAGE_MAP(CMirNETOPCApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_HELP_CONTENTS, OnHelpContents)
    ON_COMMAND(ID_FILE_NEW, OnNewConfiguration)
    ON_COMMAND(ID_FILE_OPEN, OnOpenConfiguration)
    ON_UPDATE_COMMAND_UI(ID_FILE_NEW, OnUpdateWhileIdle)
    ON_UPDATE_COMMAND_UI(ID_FILE_OPEN, OnUpdateWhileIdle)
    ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + kRecentFiles - 1, OnOpenRecent)
END_MESSAGE_MAP()

CMirNETOPCApp::CMirNETOPCApp() : CWinApp("MirNETOPC")
{
    CServerState::Get().m_dwLastPollListAddition = GetTickCount();
}

// m_Diagnostics is a member and dies with this object, so the installed pointer to it is taken
// back first. Another object installed in the meantime stays in place.
CMirNETOPCApp::~CMirNETOPCApp()
{
    if (CServerDiagnostics::Current() == &m_Diagnostics)
        CServerDiagnostics::Install(nullptr);
}

CMirNETOPCApp* CMirNETOPCApp::Get() { return dynamic_cast<CMirNETOPCApp*>(AfxGetApp()); }

// Keeps the words singly in m_args for ParseCommandLine, and joined by blanks for the service mode
// and registration checks: "servmode" and "plant.cfg" give "servmode plant.cfg". MirNETOPCMain
// leaves out the program's own name.
void CMirNETOPCApp::SetCommandLine(int argc, const char* const* argv)
{
    m_args.assign(argv, argv + argc);
    m_strCommandLine.Empty();
    for (const std::string& arg : m_args) {
        if (!m_strCommandLine.IsEmpty())
            m_strCommandLine += " ";
        m_strCommandLine += arg.c_str();
    }
}

CString CMirNETOPCApp::readSetting(LPCSTR key, LPCSTR defaultValue) const
{
    char value[1024] = {};
    GetPrivateProfileString("Settings", key, defaultValue, value, sizeof value, m_strIniPath);
    return value;
}

// FALSE means that Run must not follow. That covers a failed start and also a registration run
// that did its work; MirNETOPCMain tells the two apart by m_bRegistrationRun.
BOOL CMirNETOPCApp::InitInstance()
{
    m_hInstance = GetModuleHandle(nullptr);
    if (m_strProgramPath.IsEmpty())
        m_strProgramPath = runningProgramPath();

    WSADATA sockets{};
    if (WSAStartup(0x0101, &sockets) != 0) {
        ServerMessage(ServerString(IDS_SOCKETS_INIT_FAILED), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    m_bSocketsStarted = true;

    // The settings and the log path both derive from the program path, which must be known by now.
    // The switches of m_Diagnostics are filled in before Install makes it current, and the first
    // log line comes after both.
    m_strIniPath = CServerDiagnostics::SiblingPath(m_strProgramPath, ".ini");
    m_strDefaultProject = readSetting("DefaultProject", "");
    m_bTimeInformation = opcapp::IsSettingOn(readSetting("TimeInformation", "N"));
    m_Diagnostics.m_bLogFile = opcapp::IsSettingOn(readSetting("LogFile", "N"));
    m_Diagnostics.m_bMtChecking = opcapp::IsSettingOn(readSetting("MtChecking", "N"));
    m_Diagnostics.m_strLogPath = CServerDiagnostics::LogPathForProgram(m_strProgramPath);
    CServerDiagnostics::Install(&m_Diagnostics);
    m_Diagnostics.WriteLog("OPC server executable started");

    COPCClipboardFormats::Get().Register();

    m_bServiceMode = opcapp::BeginsWithServiceMode(m_strCommandLine) ? TRUE : FALSE;
    switch (opcapp::RegistrationRequest(m_strCommandLine)) {
    case opcapp::Registration::Unregister: runRegistration(true); return FALSE;
    case opcapp::Registration::Register: runRegistration(false); return FALSE;
    case opcapp::Registration::None: break;
    }

    m_StartTime = CurrentFileTime();
    COPCServer::SetStartTime(m_StartTime);
    std::vector<const char*> argv;
    for (const std::string& arg : m_args)
        argv.push_back(arg.c_str());
    ParseCommandLine(m_cmdInfo, static_cast<int>(argv.size()), argv.data());
    m_bStartedByCom = m_cmdInfo.m_bRunEmbedded || m_cmdInfo.m_bRunAutomated;
    SECSplashWnd::Prepare(splashLook());
    SECSplashWnd::Enable(m_cmdInfo.m_bShowSplash);

    // The registry key must be set before the standard settings are loaded, and that loading sets
    // up the recent list which the next call fills.
    SetRegistryKey(kRegistryKey);
    LoadStdProfileSettings(kRecentFiles);
    loadRecentFilesFromMachine();
    AddDocTemplate(new CSingleDocTemplate(IDR_MIRNETTYPE, RUNTIME_CLASS(CDoc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CTagView)));

    CServerState::Get().m_bOptimizedMode = GetMachineProfileInt("Last configuration", "Optimized mode", 0) != 0;
    // DefaultProject goes before the latest recent file, and an existing file from either goes
    // before one named on the command line. If DefaultProject is set but its file is missing, the
    // recent file is not tried: an existing file from the command line is opened, otherwise an
    // empty configuration starts.
    CString configuration = GetRecentFiles().empty() ? CString() : GetRecentFiles().front();
    if (!m_strDefaultProject.IsEmpty())
        configuration = m_strDefaultProject;
    // The words of the command line ("servmode" among them) name no
    // configuration: a missing file starts an empty one.
    if (fileExists(configuration)) {
        m_cmdInfo.m_nShellCommand = CCommandLineInfo::FileOpen;
        m_cmdInfo.m_strFileName = configuration;
    } else if (m_cmdInfo.m_nShellCommand != CCommandLineInfo::FileOpen || !fileExists(m_cmdInfo.m_strFileName)) {
        m_cmdInfo.m_nShellCommand = CCommandLineInfo::FileNew;
    }
    if (!ProcessShellCommand(m_cmdInfo) || m_pMainWnd == nullptr)
        return FALSE;

    startComThread();
    // A COM start shows the window minimized; service mode hides it even then, because its check
    // comes second.
    if (m_bStartedByCom)
        m_pMainWnd->ShowWindow(SW_SHOWMINIMIZED);
    if (m_bServiceMode)
        m_pMainWnd->ShowWindow(SW_HIDE);
    return TRUE;
}

// The flag is set first, since ExitInstance and the exit code depend on it. Unregistering also
// deletes the class key and the program's keys for user and machine, with everything below them.
void CMirNETOPCApp::runRegistration(bool unregister)
{
    m_bRegistrationRun = true;
    if (!unregister) {
        RegisterServer(m_strProgramPath);
        return;
    }
    UnregisterServer(m_strProgramPath);
    SHDeleteKey(HKEY_CLASSES_ROOT, kClassKey);
    SHDeleteKey(HKEY_CURRENT_USER, kSoftwareKey);
    SHDeleteKey(HKEY_LOCAL_MACHINE, kSoftwareKey);
}

void CMirNETOPCApp::startComThread()
{
    m_hComThread = CreateThread(nullptr, 0, ComThreadProc, this, 0, &m_nComThreadId);
}

// Asks the thread to end and waits at most one second for it. The cleared handle makes a second
// call do nothing.
void CMirNETOPCApp::stopComThread()
{
    if (!m_hComThread)
        return;
    PostThreadMessage(m_nComThreadId, WM_QUIT, 0, 0);
    WaitForSingleObject(m_hComThread, 1000);
    CloseHandle(m_hComThread);
    m_hComThread = nullptr;
}

// The list lives in the machine's branch, where the exit writes it.
void CMirNETOPCApp::loadRecentFilesFromMachine()
{
    // Each addition goes to the front of the list, so the oldest entry is added first. With File1
    // = a and File2 = b, b goes in before a and the list reads a, b again.
    for (int k = kRecentFiles; k >= 1; --k) {
        CString entry;
        entry.Format("File%d", k);
        const CString file = GetMachineProfileString(kRecentSection, entry);
        if (!file.IsEmpty())
            AddToRecentFileList(file);
    }
}

void CMirNETOPCApp::saveRecentFilesToMachine()
{
    // The null entry drops the whole section first; a list that has shrunk from four files to two
    // would otherwise keep its old File3 and File4.
    WriteMachineProfileString(kRecentSection, nullptr, nullptr);
    int number = 1;
    for (const CString& file : GetRecentFiles()) {
        if (file.IsEmpty())
            continue;
        CString entry;
        entry.Format("File%d", number++);
        WriteMachineProfileString(kRecentSection, entry, file);
    }
}

// The work is done once, and a second call returns 0 at once. The COM thread is stopped before the
// settings are saved.
int CMirNETOPCApp::ExitInstance()
{
    if (m_bExited)
        return 0;
    m_bExited = true;
    stopComThread();
    // A registration run leaves the profile alone: unregistering has just
    // removed it.
    if (!m_bRegistrationRun && m_pDocManager) {
        saveRecentFilesToMachine();
        WriteMachineProfileInt("Last configuration", "Optimized mode", CServerState::Get().m_bOptimizedMode ? 1 : 0);
    }
    m_Diagnostics.WriteLog("OPC server executable terminated");
    return m_bRegistrationRun ? 0 : CWinApp::ExitInstance();
}

BOOL CMirNETOPCApp::PreTranslateMessage(MSG* message)
{
    if (SECSplashWnd::PreTranslateAppMessage(message))
        return TRUE;
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd))
        return frame->PreTranslateMessage(message);
    return FALSE;
}

int CMirNETOPCApp::Run()
{
    MSG message{};
    // The main window is tested first because the frame clears m_pMainWnd when it is destroyed.
    // GetMessage gives 0 for WM_QUIT and -1 for an error, and both end the loop.
    while (m_pMainWnd != nullptr && GetMessage(&message, nullptr, 0, 0) > 0) {
        if (PreTranslateMessage(&message))
            continue;
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    if (m_pMainWnd != nullptr)
        m_pMainWnd->DestroyWindow();
    return ExitInstance();
}

void CMirNETOPCApp::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}

void CMirNETOPCApp::OnHelpContents()
{
    // Takes the later of the two kinds of separator. In "/opt/mir/MirNETOPC" that is index 8, so
    // Left(9) keeps "/opt/mir/"; without a separator both searches give -1 and the bare file name
    // is left.
    const int slash = std::max(m_strProgramPath.ReverseFind('/'), m_strProgramPath.ReverseFind('\\'));
    const CString path = m_strProgramPath.Left(slash + 1) + "Mirnetopc.chm";
    HtmlHelp(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, path, HH_DISPLAY_TOPIC, 0);
}

// Tests for clients again although OnUpdateWhileIdle greys the command, since a client can connect
// after the last menu update.
void CMirNETOPCApp::OnNewConfiguration()
{
    if (!CServerState::Get().ClientsHoldObjects())
        OnFileNew();
}

void CMirNETOPCApp::OnOpenConfiguration()
{
    if (!CServerState::Get().ClientsHoldObjects())
        OnFileOpen();
}

void CMirNETOPCApp::OnUpdateWhileIdle(CCmdUI* ui) { ui->Enable(!CServerState::Get().ClientsHoldObjects()); }

void CMirNETOPCApp::OnOpenRecent(UINT id)
{
    if (!CServerState::Get().ClientsHoldObjects())
        OnOpenRecentFile(id);
}

int MirNETOPCMain(int argc, const char* const* argv)
{
    win32::ensureGuiApplication();
    // Devices reach their panels over MirNET for as long as the program runs.
    CMirNETDeviceLink link;
    CServerState::Get().m_pDeviceLink = &link;
    // Locals are destroyed in reverse order: first the application, then this guard, which clears
    // the shared pointer, and last the link. Another order of declarations could leave a pointer
    // to a dead link.
    struct LinkRemoval {
        ~LinkRemoval() { CServerState::Get().m_pDeviceLink = nullptr; }
    } removal;
    CMirNETOPCApp app;
    app.SetCommandLine(argc > 0 ? argc - 1 : 0, argc > 0 ? argv + 1 : argv);
    if (!app.InitInstance()) {
        if (app.m_pMainWnd != nullptr)
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        return app.m_bRegistrationRun ? 0 : 1;
    }
    return app.Run();
}
