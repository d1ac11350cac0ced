#include "keypad/MirKeyApp.h"

#include "PavAbout.h"
#include "afxui/CDialog.h"
#include "afxui/CommandIds.h"
#include "afxui/Gdi.h"
#include "keypad/MirKeyDoc.h"
#include "resource.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/application.h"

namespace keypad {

namespace {

constexpr UINT kCompanyKeyString = 22409;
constexpr DWORD kSharedAboutBox = 0x20;
constexpr const char* kVersion = "1.07.00";
constexpr UINT kRecentFirst = ID_FILE_MRU_FILE1;
constexpr UINT kRecentLast = ID_FILE_MRU_FILE1 + 3;

}  // namespace

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)
IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CMirKeyApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT_KEYPAD, OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND_RANGE(kRecentFirst, kRecentLast, OnOpenRecent)
END_MESSAGE_MAP()

CMirKeyApp::CMirKeyApp() : CWinApp("KeypadPavimo") {}

CMirKeyApp::~CMirKeyApp() = default;

void CMirKeyApp::SetCommandLine(int argc, const char* const* argv) { m_args.assign(argv, argv + argc); }

BOOL CMirKeyApp::InitInstance() {
    m_hInstance = GetModuleHandle(nullptr);

    m_dwFeatureFlags = 0;
    if (const HMODULE about = LoadLibrary("PavAbout.Dll")) {
        if (auto features = reinterpret_cast<PavFeatureFlagProc>(GetProcAddress(about, "GetPavFeatureFlag")))
            m_dwFeatureFlags = static_cast<DWORD>(features());
        FreeLibrary(about);
    }
    CString company = "Quen\\";
    if (const HMODULE about = LoadLibrary("PavAbout.Dll")) {
        char key[260] = "";
        if (LoadString(about, kCompanyKeyString, key, sizeof key) > 0) company = key;
        FreeLibrary(about);
    }
    SetRegistryKey(company.GetString());
    LoadStdProfileSettings(4);

    AddDocTemplate(new CMultiDocTemplate(IDR_KEYPADTYPE, RUNTIME_CLASS(CMirKeyDoc), RUNTIME_CLASS(CChildFrame),
                                         RUNTIME_CLASS(CMirKeyView)));
    auto* frame = new CMainFrame;
    frame->m_bAutoDelete = TRUE;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        delete frame;
        return FALSE;
    }
    m_pMainWnd = frame;

    std::vector<const char*> argv;
    for (const std::string& arg : m_args) argv.push_back(arg.c_str());
    ParseCommandLine(m_cmdInfo, static_cast<int>(argv.size()), argv.data());
    if (!ProcessShellCommand(m_cmdInfo)) return FALSE;

    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    return TRUE;
}

void CMirKeyApp::OnAppAbout() {
    if ((m_dwFeatureFlags & kSharedAboutBox) == 0) {
        CDialog about(IDD_ABOUTBOX, m_pMainWnd);
        about.DoModal();
        return;
    }
    const HMODULE library = LoadLibrary("PavAbout.dll");
    if (library == nullptr) return;
    if (auto show = reinterpret_cast<PavShowAboutBoxProc>(GetProcAddress(library, "ShowAboutBox"))) {
        char format[128] = "";
        LoadString(GetModuleHandle(nullptr), IDS_ABOUT_TEXT, format, sizeof format);
        CString text;
        text.Format(format, kVersion);
        show(text.GetString(), m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr);
    }
    FreeLibrary(library);
}

void CMirKeyApp::OnAppExit() {
    if (m_pMainWnd != nullptr) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CMirKeyApp::OnOpenRecent(UINT id) { OnOpenRecentFile(id); }

int KeypadMain(int argc, const char* const* argv) {
    win32::ensureGuiApplication();
    CMirKeyApp app;
    app.SetCommandLine(argc > 0 ? argc - 1 : 0, argc > 0 ? argv + 1 : argv);
    if (!app.InitInstance()) {
        if (app.m_pMainWnd != nullptr) app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        return 1;
    }
    return app.Run();
}

}  // namespace keypad
