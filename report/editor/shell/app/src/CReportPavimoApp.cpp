#include "reportapp/CReportPavimoApp.h"

#include <cstdio>
#include <optional>
#include <string>

#include "PavAbout.h"
#include "UtilityFrame.h"
#include "afxui/CCmdUI.h"
#include "afxui/MessageMap.h"
#include "afxui/ResourceChain.h"
#include "reportapp/AppIds.h"
#include "reportapp/CMainFrame.h"
#include "reportdocument/CDocTemplateEx.h"
#include "reportdocument/CReportPavimoDoc.h"
#include "reportdocument/CReportPavimoView.h"
#include "reportitemdialogs/StartupWindows.h"
#include "reportprinting/ProgramThreadSync.h"
#include "reportprinting/UnattendedRun.h"
#include "reportshell/CDeviceInfo.h"
#include "reportshell/CMultiTimer.h"
#include "reportshell/CStoredSetting.h"
#include "reportshell/ReportText.h"
#include "reporteditor/resource.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32ui/application.h"
#include "win32ui/messages.h"
#include "win32ui/shellapi.h"
#include "pavabout/CompanyKey.h"

namespace {

constexpr int kTimerSlots = 16;
constexpr int kAboutTextSize = 260;
constexpr UINT kFirstProjectCommand = 32771;
constexpr UINT kFirstTemplateCommand = 32790;
constexpr int kRecentEntries = 16;

CReportPavimoApp* g_pApp = nullptr;
std::string g_aboutLibrary = "PavAbout.Dll";

// The document template of the program: each new document reads the
// program's command line.
class CReportDocTemplate : public CDocTemplateEx {
public:
    CReportDocTemplate(CRepPavCmdLine* commandLine)
        : CDocTemplateEx(IDR_REPORT_MAINFRAME, RUNTIME_CLASS(CReportPavimoDoc), RUNTIME_CLASS(CMainFrame),
                         RUNTIME_CLASS(CReportPavimoView), kFirstTemplateCommand, kFirstProjectCommand, kRecentEntries),
          m_pCommandLine(commandLine) {}

    CDocument* CreateNewDocument() override {
        CDocument* document = CDocTemplateEx::CreateNewDocument();
        if (auto* report = dynamic_cast<CReportPavimoDoc*>(document)) report->SetCommandLine(m_pCommandLine->DocumentLine());
        return document;
    }

private:
    CRepPavCmdLine* m_pCommandLine;
};

}  // namespace

CReportPavimoApp* GetReportApp() { return g_pApp; }

CString GetItemTypeName(int kind) { return LoadReportText(static_cast<UINT>(IDS_ITEM_TEXT + kind)); }

BEGIN_MESSAGE_MAP(CReportPavimoApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT_REPORT, OnAppAbout)
    // Open template: the framework's open, which ends in the document's
    // OnOpenDocument; Save template is the document's standard save.
    ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
END_MESSAGE_MAP()

CReportPavimoApp::CReportPavimoApp() {
    g_pApp = this;
    m_pSettings = std::make_unique<CStoredSetting>(g_aboutLibrary.c_str());
    g_pStoredSetting = m_pSettings.get();
    m_pTimer = std::make_unique<CMultiTimer>(kTimerSlots);
    g_pMultiTimer = m_pTimer.get();
    // The exported lock flag's one instance, locked, for the program's lifetime.
    CreateProgramThreadSync();
}

CReportPavimoApp::~CReportPavimoApp() {
    if (m_hPreviousResources != kResourcesUnchanged) AfxSetResourceHandle(m_hPreviousResources);
    CReportPavimoDoc::SetCaptionSink(nullptr);
    if (g_pMultiTimer == m_pTimer.get()) g_pMultiTimer = nullptr;
    if (g_pStoredSetting == m_pSettings.get()) g_pStoredSetting = nullptr;
    if (g_pApp == this) g_pApp = nullptr;
    DestroyProgramThreadSync();
}

void CReportPavimoApp::SetArguments(const std::vector<std::string>& arguments) { m_arguments = arguments; }

void CReportPavimoApp::SetAboutLibrary(const char* file) { g_aboutLibrary = file != nullptr ? file : "PavAbout.Dll"; }

DWORD CReportPavimoApp::queryFeatureMask() const {
    DWORD mask = 0;
    if (const HMODULE about = LoadLibrary(g_aboutLibrary.c_str())) {
        if (auto features = reinterpret_cast<PavFeatureFlagProc>(GetProcAddress(about, "GetPavFeatureFlag")))
            mask = static_cast<DWORD>(features());
        FreeLibrary(about);
    }
    return mask;
}

CString CReportPavimoApp::companyKey() const {
    return pavabout::CompanyKey(pavabout::WithoutString::Empty, g_aboutLibrary.c_str()).c_str();
}

void CReportPavimoApp::prepareSplash() {
    CSplashWnd::EnableSplashScreen(m_pCmdLine->m_bShowSplash ? TRUE : FALSE);
    CSplashWnd::SetTexts(m_strVersion.GetString(), "", "", m_strAppTitle.GetString());
}

BOOL CReportPavimoApp::InitInstance() {
    // The program's resources live in the report editor's resource module:
    // the framework's strings, menus and indicators are read from there.
    m_hPreviousResources = AfxGetResourceHandle();
    AfxSetResourceHandle(AfxFindResourceHandle(MAKEINTRESOURCE(IDR_REPORT_MAINFRAME), RT_MENU));
    m_pCmdLine = std::make_unique<CRepPavCmdLine>(CRepPavCmdLine::JoinArguments(m_arguments), g_pStoredSetting);
    m_pCmdLine->AnchorRelativePaths();
    m_strAppTitle = LoadReportText(IDS_REPORT_APP_TITLE);
    m_strVersion = kVersion;
    m_dwFeatureMask = queryFeatureMask();
    if ((m_dwFeatureMask & kSharedAboutBox) == 0) prepareSplash();
    else CSplashWnd::EnableSplashScreen(FALSE);
    SetAppName("Report");
    SetRegistryKey(companyKey().GetString());
    CreateTreeImages();
    LoadStdProfileSettings(0);

    CReportPavimoDoc::SetCaptionSink([this](const CString& name, BOOL modified) { SetFrameTitle(name, modified); });
    m_pDocTemplate = new CReportDocTemplate(m_pCmdLine.get());
    AddDocTemplate(m_pDocTemplate);
    // The first, new document with its frame and view; it opens the
    // template of /t or /td, or the one the settings choose.
    if (m_pDocTemplate->OpenDocumentFile(nullptr) == nullptr || m_pMainWnd == nullptr) return FALSE;

    SetAppFmalloc(&AppFmallocExport);
    m_pMainWnd->UpdateWindow();
    if (!m_strPendingTitle.IsEmpty()) m_pMainWnd->SetWindowText(m_strPendingTitle.GetString());
    m_bInitialising = false;
    ::DragAcceptFiles(m_pMainWnd->m_hWnd, TRUE);

    if (m_pCmdLine->HasTemplateAndProject() && GetDeviceInfo().EnumPrinters() == 0)
        quitAfterError("no printer is installed");
    openCommandLineProject();
    showMainWindow();
    startUnattendedPrint();
    return TRUE;
}

void CReportPavimoApp::quitAfterError(const char* why) {
    std::fprintf(stderr, "ReportPavimo: %s\n", why);
    m_nExitStatus = kExitAfterError;
    m_bQuitPosted = true;
    ::PostQuitMessage(kExitAfterError);
}

void CReportPavimoApp::openCommandLineProject() {
    const CString project = m_pCmdLine->GetProjectPath();
    if (project.IsEmpty()) return;
    if (m_pCmdLine->GetTemplatePath().IsEmpty() && m_pCmdLine->m_bQuit) quitAfterError("no template was opened");
    CReportPavimoDoc* document = CReportPavimoDoc::Current();
    if (document != nullptr && document->OpenProject(project.GetString())) return;
    m_pCmdLine->ClearProjectPath();
    if (m_pCmdLine->m_bQuit) quitAfterError((std::string("the project could not be opened: ") + project.GetString()).c_str());
}

void CReportPavimoApp::showMainWindow() {
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    int show = frame != nullptr ? frame->GetShowCommand() : SW_SHOW;
    if (m_pCmdLine->HasTemplateAndProject()) {
        if (m_pCmdLine->m_bHide) show = SW_HIDE;
        else if (m_pCmdLine->m_bMinimize) show = SW_SHOWMINIMIZED;
    }
    m_pMainWnd->ShowWindow(show);
}

// The view's print or preview command; what follows is the printing's.
// A run that is already ending prints nothing.
void CReportPavimoApp::startUnattendedPrint() {
    if (!m_pCmdLine->HasTemplateAndProject() || m_bQuitPosted) return;
    // How the printing ends the run: the command line's switches.
    UnattendedRun& run = CurrentUnattendedRun();
    run = UnattendedRun{};
    run.unattended = true;
    run.quit = m_pCmdLine->m_bQuit;
    run.hide = m_pCmdLine->m_bHide;
    run.minimise = m_pCmdLine->m_bMinimize;
    run.preview = m_pCmdLine->m_bPreview;
    auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    CView* view = frame != nullptr ? frame->GetActiveView() : nullptr;
    if (view == nullptr) return;
    // The view's own print and preview commands: they open the print dialog.
    startViewCommand(view, m_pCmdLine->m_bPreview ? ID_PREVIEW_REPORT : ID_PRINT_REPORT);
}

void CReportPavimoApp::startViewCommand(CView* view, UINT command) { view->SendMessage(WM_COMMAND, command, 0); }

int CReportPavimoApp::ExitInstance() {
    DestroyTreeImages();
    const int framework = CWinApp::ExitInstance();
    // A print or preview of the command line that failed ended the run with 1.
    const int printed = CurrentUnattendedRun().exitStatus;
    if (m_nExitStatus == 0 && printed > 0) return printed;
    return m_nExitStatus != 0 ? m_nExitStatus : framework;
}

BOOL CReportPavimoApp::PreTranslateMessage(MSG* message) {
    if (CSplashWnd::PreTranslateAppMessage(message) || CWinApp::PreTranslateMessage(message)) return TRUE;
    // The main frame's accelerators, for keys of its own windows only (a
    // modal dialog runs its own loop).
    return m_pMainWnd != nullptr && m_pMainWnd->PreTranslateMessage(message);
}

int CReportPavimoApp::Run() {
    MSG message{};
    while (m_pMainWnd != nullptr) {
        // Each command has run once the queue is empty: the template sees
        // whether one changed it.
        if (!::PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE))
            if (CReportPavimoDoc* document = CReportPavimoDoc::Current()) document->NoteChanges();
        if (GetMessage(&message, nullptr, 0, 0) <= 0) break;
        if (PreTranslateMessage(&message)) continue;
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    if (m_pMainWnd != nullptr) m_pMainWnd->DestroyWindow();
    return ExitInstance();
}

BOOL CReportPavimoApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWinApp::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (m_pDocTemplate == nullptr) return FALSE;
    for (int list = 0; list < CDocTemplateEx::kLists; ++list) {
        const UINT first = list == kRecentTemplates ? kFirstTemplateCommand : kFirstProjectCommand;
        if (nID >= first && nID < first + CDocTemplateEx::kCommandsPerList)
            return m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    return FALSE;
}

void CReportPavimoApp::OnAppAbout() {
    if ((m_dwFeatureMask & kSharedAboutBox) != 0) {
        char text[kAboutTextSize] = "";
        std::snprintf(text, sizeof text, LoadReportText(IDS_ABOUT_VERSION).GetString(), kVersion);
        if (const HMODULE about = LoadLibrary(g_aboutLibrary.c_str())) {
            if (auto show = reinterpret_cast<PavShowAboutBoxProc>(GetProcAddress(about, "ShowAboutBox")))
                show(text, m_pMainWnd != nullptr ? m_pMainWnd->m_hWnd : nullptr);
            FreeLibrary(about);
        }
        return;
    }
    prepareSplash();
    CSplashWnd::ShowSplashScreen(nullptr, TRUE);
}

void CReportPavimoApp::SetFrameTitle(const CString& name, BOOL modified) {
    const CString title = m_strAppTitle + (modified ? "* - " : " - ") + name;
    if (m_bInitialising || m_pMainWnd == nullptr || m_pMainWnd->m_hWnd == nullptr) m_strPendingTitle = title;
    else m_pMainWnd->SetWindowText(title.GetString());
}

namespace {

int runApp(CReportPavimoApp& app) {
    if (app.InitInstance()) return app.Run();
    if (app.m_pMainWnd != nullptr) app.m_pMainWnd->DestroyWindow();
    app.ExitInstance();
    return kExitAfterError;
}

}  // namespace

int ReportPavimoMain(int argc, const char* const* argv) {
    win32::ensureGuiApplication();
    CReportPavimoApp app;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    app.SetArguments(arguments);
    // A print that ends the program has nobody to read its boxes: each goes
    // to the error stream and takes its default button at once.
    std::optional<win32::MessageBoxPresenter> shown;
    if (CRepPavCmdLine(CRepPavCmdLine::JoinArguments(arguments)).DocumentLine()->asksNothing)
        shown = win32::setMessageBoxPresenter([](const win32::MessageBoxRequest& box) {
            std::fprintf(stderr, "ReportPavimo: %s\n", box.text.c_str());
            return win32::defaultMessageBoxAnswer(box.type);
        });
    const int status = runApp(app);
    if (shown) win32::setMessageBoxPresenter(std::move(*shown));
    return status;
}
