/*
 * Runs the keypad editor as an MDI application: start-up, main frame with its bars, help, about
 * box and printer choice. KeypadMain hands the arguments to the application object, calls
 * InitInstance and then enters the message loop. InitInstance reads the feature flags, registers
 * the document template, creates the frame and runs the command line; the frame builds its status
 * bar, toolbars and accelerators in OnCreate. Menu commands reach their handlers through the two
 * message maps, and a timer in the frame keeps the state of the bars current.
 */
#include "keypad/MirKeyApp.h"

#include "PavAbout.h"
#include "afxui/CDialog.h"
#include "afxui/CCmdUI.h"
#include "afxui/CommandIds.h"
#include "afxui/Gdi.h"
#include "keypad/MirKeyDoc.h"
#include "keypad/resource.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/application.h"
#include "win32ui/commctrl.h"
#include "win32ui/htmlhelp.h"
#include "pavabout/CompanyKey.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>

namespace keypad {

namespace {

// Bit of m_dwFeatureFlags that makes OnAppAbout use the library's about box instead of the
// built-in dialog.
constexpr DWORD kSharedAboutBox = 0x20;
constexpr const char* kVersion = "1.07.00";
constexpr UINT kRecentFirst = ID_FILE_MRU_FILE1;
// Four ids in a row, matching the four recent files that InitInstance asks for.
constexpr UINT kRecentLast = ID_FILE_MRU_FILE1 + 3;
constexpr UINT kFilePageSetup = 57605;
constexpr UINT kFilePrintSetup = 57606;

}  // namespace

IMPLEMENT_DYNCREATE(CMainFrame, SECMDIFrameWnd)
IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

namespace {

constexpr UINT kPositionPane = 102;
constexpr UINT kSelectionPane = 103;
constexpr UINT kScrollIndicator = 0xE703;
// The order fixes the pane indices: ShowPosition writes pane 1 and ShowSelection pane 2, so a pane
// added in front of them shifts both.
constexpr UINT kIndicators[] = {ID_SEPARATOR, kPositionPane, kSelectionPane, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                kScrollIndicator};
// Appended to the path of the help file; the leading colons separate that file from the topic
// inside it.
constexpr const char* kHelpTopic = "::Reference/Tools_Menu/Keypad_Pavimo/Tools_Keypad_Pavimo.htm";
constexpr UINT kHelpFinder = 57667;
constexpr UINT kContextHelp = 57669;
constexpr UINT kHelp = 57670;
constexpr UINT kDefaultHelp = 57671;
constexpr int kAboutText = 1086;
constexpr UINT kFileBar = 128;
constexpr UINT kZoomBar = 22053;
constexpr UINT kSymbolBar = 130;
// Shares its number with kFileBar without a clash, because accelerators and toolbars are separate
// resource types.
constexpr UINT kAccelerators = 128;
constexpr UINT kZoomBarTitle = 22113;
constexpr UINT kSymbolBarTitle = 61464;
constexpr UINT kViewToolbar = 59392;
constexpr UINT kViewStatusBar = 59393;
// The bars' own window ids, in the framework's range of control bars.
constexpr UINT kFileBarId = 0xE800;
constexpr UINT kZoomBarId = 0xE81A;
constexpr UINT kSymbolBarId = 0xE81B;
constexpr UINT_PTR kBarUpdateTimer = 0x4B42;
constexpr UINT kBarUpdateInterval = 250;

// The fallback keeps titles readable when the string resource is absent; OnNotify passes an empty
// one and so gets no tip.
CString loadText(UINT id, const char* fallback) {
    CString text;
    if (!text.LoadString(id)) text = fallback;
    return text;
}

}  // namespace

void CMirKeyStatusBar::ShowPosition(int x, int y) {
    char text[40];
    std::snprintf(text, sizeof text, "x:%d y:%d", x, y);
    SetPaneText(1, text);
}

// A width and height of -1 together mean that there is nothing to show, and leave the placeholder.
// Four numbers of up to 11 characters and their labels fit the buffer.
void CMirKeyStatusBar::ShowSelection(int x, int y, int w, int h) {
    char text[80] = "-  -";
    if (w != -1 || h != -1) std::snprintf(text, sizeof text, "x:%d y:%d w:%d h:%d", x, y, w, h);
    SetPaneText(2, text);
}

BEGIN_MESSAGE_MAP(CMainFrame, SECMDIFrameWnd)
    ON_COMMAND(kHelpFinder, OnHelp)
    ON_COMMAND(kContextHelp, OnHelp)
    ON_COMMAND(kHelp, OnHelp)
    ON_COMMAND(kDefaultHelp, OnHelp)
    ON_COMMAND(kViewToolbar, OnViewToolbar)
    ON_COMMAND(kViewStatusBar, OnViewStatusBar)
    ON_UPDATE_COMMAND_UI(kViewToolbar, OnUpdateViewToolbar)
    ON_UPDATE_COMMAND_UI(kViewStatusBar, OnUpdateViewStatusBar)
END_MESSAGE_MAP()

CMainFrame::~CMainFrame() {
    if (m_hAccel != nullptr) DestroyAcceleratorTable(m_hAccel);
}

// Builds the frame's parts in the order they depend on each other: bars are created, docking is
// enabled, then the bars are docked. Returning -1 makes the window creation fail.
int CMainFrame::OnCreate(LPCREATESTRUCT cs, CCreateContext* context) {
    if (SECMDIFrameWnd::OnCreate(cs, context) == -1) return -1;
    if (!m_wndStatusBar.Create(this)) return -1;
    m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators)));
    // The strings of the two panes only size them; nothing is shown yet.
    m_wndStatusBar.SetPaneText(1, "");
    m_wndStatusBar.ShowSelection(0, 0, -1, -1);
    if (!createToolBar(m_wndFileBar, kFileBar, kFileBarId, "File") ||
        !createToolBar(m_wndZoomBar, kZoomBar, kZoomBarId, loadText(kZoomBarTitle, "Zoom/Pan")) ||
        !createToolBar(m_wndSymbolBar, kSymbolBar, kSymbolBarId, loadText(kSymbolBarTitle, "Symbols")))
        return -1;
    EnableDocking(CBRS_ALIGN_ANY);
    // The zoom bar sits left of the "File" bar on the top row, the symbol bar after them.
    DockControlBar(&m_wndZoomBar, CBRS_ALIGN_TOP);
    // Each bar is docked after the one given as third argument, so that one must be docked
    // already.
    DockControlBar(&m_wndFileBar, CBRS_ALIGN_TOP, &m_wndZoomBar);
    DockControlBar(&m_wndSymbolBar, CBRS_ALIGN_TOP, &m_wndFileBar);
    m_hAccel = LoadAccelerators(GetModuleHandle(nullptr), MAKEINTRESOURCE(kAccelerators));
    if (m_hAccel == nullptr) return -1;
    ::SetTimer(m_hWnd, kBarUpdateTimer, kBarUpdateInterval, nullptr);
    RecalcLayout();
    char module[4096] = "";
    GetModuleFileName(nullptr, module, sizeof module);
    // The help file is looked for beside the executable, whatever the current directory is.
    m_helpFile = (std::filesystem::path(module).parent_path() / "Pavimo.chm").string();
    return 0;
}

// Creates one toolbar from its resource: the layout gives the commands and picture size, the
// bitmap of the same id gives the pictures. A FALSE from here makes OnCreate fail.
BOOL CMainFrame::createToolBar(CToolBar& bar, UINT resource, UINT barId, const CString& title) {
    const HINSTANCE instance = GetModuleHandle(nullptr);
    const auto layout = win32::loadToolbarResource(instance, MAKEINTRESOURCE(resource));
    if (!layout || !bar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, barId) || !bar.LoadBitmap(resource)) return FALSE;
    std::vector<UINT> commands(layout->commands.begin(), layout->commands.end());
    if (!bar.SetButtons(commands.data(), static_cast<int>(commands.size()))) return FALSE;
    // The strip holds a picture for each command, none for the separators.
    int image = 0;
    // A command of 0 is a separator and uses up no picture: for the commands 5, 0, 9 the pictures
    // are 0 for the first and 1 for the last.
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (commands[i] != 0) bar.SetButtonInfo(static_cast<int>(i), commands[i], TBBS_BUTTON, image++);
    // A toolbar button has to be larger than its picture to leave room for the border: a 16 by 15
    // picture gets a 23 by 22 button.
    bar.SetSizes(CSize(layout->buttonWidth + 7, layout->buttonHeight + 7), CSize(layout->buttonWidth, layout->buttonHeight));
    bar.SetWindowText(title.GetString());
    return TRUE;
}

BOOL CMainFrame::PreTranslateMessage(MSG* message) {
    // Accelerators get the key press before the base class does. TRUE marks the message as
    // handled, so it is not dispatched a second time as ordinary input.
    if (m_hAccel != nullptr && (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN) &&
        TranslateAccelerator(m_hWnd, m_hAccel, message))
        return TRUE;
    return SECMDIFrameWnd::PreTranslateMessage(message);
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The id is checked too, so other timers of the frame still reach the base class.
    if (message == WM_TIMER && wParam == kBarUpdateTimer) {
        UpdateBarsCmdUI();
        return 0;
    }
    return SECMDIFrameWnd::WindowProc(message, wParam, lParam);
}

// Answers tooltip requests in their ANSI and wide forms and passes other notifications on. The tip
// is the part of the command's string after the line break: "Open a file\nOpen" shows "Open", and
// a string without a break gives an empty tip.
BOOL CMainFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr || (header->code != TTN_NEEDTEXTA && header->code != TTN_NEEDTEXTW))
        return SECMDIFrameWnd::OnNotify(wParam, lParam, result);
    const CString prompt = loadText(static_cast<UINT>(header->idFrom), "");
    const int lineBreak = prompt.Find('\n');
    const CString tip = lineBreak < 0 ? CString() : prompt.Mid(lineBreak + 1);
    if (header->code == TTN_NEEDTEXTA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        std::snprintf(info->szText, sizeof info->szText, "%s", tip.GetString());
        info->lpszText = info->szText;
    } else {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        // One element is held back for the terminator, so a long tip is cut.
        const int length = std::min(tip.GetLength(), static_cast<int>(std::size(info->szText)) - 1);
        // Going through unsigned char keeps bytes above 127 from being sign-extended: 0xE9 becomes
        // 0x00E9, not 0xFFE9.
        for (int k = 0; k < length; ++k) info->szText[k] = static_cast<WCHAR>(static_cast<unsigned char>(tip[k]));
        info->szText[length] = 0;
        info->lpszText = info->szText;
    }
    if (result != nullptr) *result = 0;
    return TRUE;
}

void CMainFrame::OnViewToolbar() {
    // The file bar decides for the three of them: if it is hidden, they are all shown, even when
    // one of the others was visible already.
    const BOOL show = !IsBarVisible(&m_wndFileBar);
    for (CToolBar* bar : {&m_wndFileBar, &m_wndZoomBar, &m_wndSymbolBar}) ShowControlBar(bar, show);
}

void CMainFrame::OnUpdateViewToolbar(CCmdUI* ui) { ui->SetCheck(IsBarVisible(&m_wndFileBar) ? 1 : 0); }

void CMainFrame::OnViewStatusBar() {
    const bool shown = (m_wndStatusBar.GetStyle() & WS_VISIBLE) != 0;
    m_wndStatusBar.ShowWindow(shown ? SW_HIDE : SW_SHOW);
    // Gives the freed strip to the client area, or takes it back.
    RecalcLayout();
}

void CMainFrame::OnUpdateViewStatusBar(CCmdUI* ui) { ui->SetCheck((m_wndStatusBar.GetStyle() & WS_VISIBLE) != 0 ? 1 : 0); }

void CMainFrame::OnHelp() {
    // Mouse capture is given up first, so that the help window can receive the mouse.
    ReleaseCapture();
    HWND top = GetSafeHwnd();
    while (HWND parent = ::GetParent(top)) top = parent;
    HtmlHelp(top, (m_helpFile + kHelpTopic).c_str(), HH_DISPLAY_TOPIC, 0);
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CString format;
    // The control's own text is the format, so the dialog resource must hold one string
    // placeholder for the version.
    GetDlgItemText(kAboutText, format);
    CString text;
    text.Format(format.GetString(), kVersion);
    SetDlgItemText(kAboutText, text.GetString());
    return TRUE;
}

BEGIN_MESSAGE_MAP(CMirKeyApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT_KEYPAD, OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND_RANGE(kRecentFirst, kRecentLast, OnOpenRecent)
    ON_COMMAND(kFilePrintSetup, OnFilePrintSetup)
    // Page Setup chooses the printer's paper and orientation that printing uses.
    ON_COMMAND(kFilePageSetup, OnFilePrintSetup)
END_MESSAGE_MAP()

CMirKeyApp::CMirKeyApp() : CWinApp("KeypadPavimo") {}

CMirKeyApp::~CMirKeyApp() = default;

void CMirKeyApp::OnFilePrintSetup() {
    m_printer.RunSetup(m_pMainWnd != nullptr ? m_pMainWnd->GetSafeHwnd() : nullptr);
}

// Opens a DC for the printer picked in the setup dialog; the caller has to delete it. Without a
// names block, or with an empty device name, the result is null.
HDC CMirKeyApp::CreateChosenPrinterDC() const {
    const HGLOBAL namesBlock = m_printer.DevNames();
    const HGLOBAL modeBlock = m_printer.DevMode();
    if (!namesBlock || GlobalSize(namesBlock) < sizeof(DEVNAMES)) return nullptr;
    const auto* base = static_cast<const char*>(GlobalLock(namesBlock));
    if (base == nullptr) return nullptr;
    const std::size_t size = GlobalSize(namesBlock);
    DEVNAMES names{};
    std::memcpy(&names, base, sizeof names);
    // The names are read only inside the block, each up to its end.
    auto text = [&](WORD offset) {
        // An offset outside the block gives an empty string, and strnlen stops at the block's end
        // if no terminator comes first.
        return offset < size ? std::string(base + offset, strnlen(base + offset, size - offset)) : std::string();
    };
    const std::string driver = text(names.wDriverOffset);
    const std::string device = text(names.wDeviceOffset);
    const std::string port = text(names.wOutputOffset);
    GlobalUnlock(namesBlock);
    DEVMODEA mode{};
    // Stays null when the mode block is missing or too short, which makes CreateDC use the
    // driver's defaults.
    const DEVMODEA* settings = nullptr;
    if (modeBlock && GlobalSize(modeBlock) >= sizeof mode) {
        if (const void* block = GlobalLock(modeBlock)) {
            std::memcpy(&mode, block, sizeof mode);
            settings = &mode;
            GlobalUnlock(modeBlock);
        }
    }
    return device.empty() ? nullptr : CreateDC(driver.c_str(), device.c_str(), port.c_str(), settings);
}

// Must run before InitInstance, which parses these arguments; the program name is expected to be
// gone already.
void CMirKeyApp::SetCommandLine(int argc, const char* const* argv) { m_args.assign(argv, argv + argc); }

// Brings the application up step by step and returns FALSE if the frame or the start-up command
// fails. The registry key comes before the profile settings, which are read from under it, and the
// document template before the shell command, which may need it to create or open a document.
BOOL CMirKeyApp::InitInstance() {
    m_hInstance = GetModuleHandle(nullptr);

    m_dwFeatureFlags = 0;
    if (const HMODULE about = LoadLibrary("PavAbout.Dll")) {
        if (auto features = reinterpret_cast<PavFeatureFlagProc>(GetProcAddress(about, "GetPavFeatureFlag")))
            m_dwFeatureFlags = static_cast<DWORD>(features());
        FreeLibrary(about);
    }
    SetRegistryKey(pavabout::CompanyKey(pavabout::WithoutString::ShippedKey).c_str());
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
    // These pointers lead into the strings of m_args, which must not change while the command line
    // is parsed.
    for (const std::string& arg : m_args) argv.push_back(arg.c_str());
    ParseCommandLine(m_cmdInfo, static_cast<int>(argv.size()), argv.data());
    if (!ProcessShellCommand(m_cmdInfo)) return FALSE;

    // The frame appears after the command has run, so it opens with its first document in place.
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    return TRUE;
}

// Shows the built-in dialog unless the feature flag selects the library's box. With the flag set
// and the library or its export missing, nothing is shown.
void CMirKeyApp::OnAppAbout() {
    if ((m_dwFeatureFlags & kSharedAboutBox) == 0) {
        CAboutDlg about(m_pMainWnd);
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
    // Closing through WM_CLOSE takes the same path as the window's close button, so open documents
    // can still ask to be saved.
    if (m_pMainWnd != nullptr) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CMirKeyApp::OnOpenRecent(UINT id) { OnOpenRecentFile(id); }

// Drops the program name from the arguments and accepts an argc of 0. InitInstance may fail after
// the frame exists, so the window is destroyed before the exit code 1 is returned.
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
