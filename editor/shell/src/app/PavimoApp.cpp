#include "shell/app/PavimoApp.h"

#include "panelreportdialogs/ReportCommands.h"
#include "projecttext/PanelFontServices.h"
#include "projecttext/SpecialCharacters.h"
#include "win32/sysinfo.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "PavAbout.h"
#include "config/PanelData.h"
#include "controls/ImageFileLoading.h"
#include "draw/GdiAlarmCanvas.h"
#include "draw/ModelPictureServices.h"
#include "drawcore/PanelColours.h"
#include "graphics/SVGOb.h"
#include "images/ProjectFile.h"
#include "fields/FieldOb.h"
#include "textobjects/StaticTextOb.h"
#include "textobjects/TextPpg.h"
#include "shell/app/SharedHelpers.h"
#include "macrodlg/MacroParamDialogSet.h"
#include "macrodlg/KeySelect.h"
#include "shell/controllers/FieldKindGdiHost.h"
#include "shell/resource.h"
#include "shell/frame/ChildFrames.h"
#include "shell/frame/MainFrame.h"
#include "shell/app/Managers.h"
#include "shell/app/PavCommandLineInfo.h"
#include "shell/app/PavDocManager.h"
#include "shell/app/PavDocTemplate.h"
#include "shell/document/PavimoDoc.h"
#include "shell/document/ShellCommands.h"
#include "shell/frame/Views.h"
#include "touchobjects/BtnBaseOb.h"
#include "touchobjects/TCBitmapOb.h"
#include "trends/TrendWindowOb.h"
#include "win32/file.h"
#include "win32/ini.h"
#include "win32/module.h"
#include "win32/path.h"
#include "model/panel/PanelFile.h"
#include "win32/registry.h"
#include "win32/resources.h"
#include "win32ui/window.h"
#include "pavabout/CompanyKey.h"

namespace {

// The one "Special Characters" window of the program, over the open project.
std::unique_ptr<text::SpecialCharactersPicker> specialCharacters;

CPavimoApp*& currentPavimoApp() {
    static CPavimoApp* app = nullptr;
    return app;
}

char g_caption[80] = "";

constexpr UINT kSplashMilliseconds = 3500;
constexpr DWORD kMainFrameStyle = 0xCF8000;  // overlapped window, document title in the caption
constexpr UINT kWindowPlacementSize = 44;

// The folder of the running program with a trailing separator.
CString programFolderOfModule() {
    char path[4096] = "";
    GetModuleFileName(nullptr, path, sizeof path);
    std::string folder = win32::folderOf(path);
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return CString(folder.c_str());
}

bool fileExists(const CString& path) {
    const DWORD attributes = GetFileAttributes(path.GetString());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

CString ownString(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

CPavimoApp* PavGetApp() { return currentPavimoApp(); }

CPavimoDoc* PavGetCurrentDoc() {
    CPavimoApp* app = PavGetApp();
    return app != nullptr ? app->GetCurrentDoc() : nullptr;
}

const char* PavGetCaption() { return g_caption; }

BEGIN_MESSAGE_MAP(CPavimoApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW_PROJECT, OnFileNewProject)
    ON_COMMAND(ID_FILE_OPEN_PROJECT, OnFileOpenProject)
    ON_COMMAND_RANGE(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, OnOpenRecent)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW_WINDOW, OnUpdateWindowNew)
    ON_COMMAND(ID_APP_ABOUT_PAVIMO, OnAppAbout)
    ON_COMMAND(ID_HELP_CONTENTS, OnHelpContents)
END_MESSAGE_MAP()

CPavimoApp::CPavimoApp(LPCSTR programFolder) : CWinApp("Pavimo") {
    m_strProgramFolder = programFolder != nullptr ? CString(programFolder) : programFolderOfModule();
    if (!m_strProgramFolder.IsEmpty() && m_strProgramFolder.Right(1) != "/" && m_strProgramFolder.Right(1) != "\\")
        m_strProgramFolder += "/";
    currentPavimoApp() = this;
}

CPavimoApp::~CPavimoApp() {
    if (m_hSplashLibrary != nullptr) FreeLibrary(m_hSplashLibrary);
    if (currentPavimoApp() == this) currentPavimoApp() = nullptr;
}

CString CPavimoApp::GetCompanyKey() const {
    return pavabout::CompanyKey(pavabout::WithoutString::ShippedKey).c_str();
}

BOOL CPavimoApp::LoadBrandString(UINT id, CString& text) const {
    const HMODULE library = LoadLibrary("PavAbout.dll");
    if (library == nullptr) return FALSE;
    char buffer[1024] = "";
    BOOL found = LoadString(library, id, buffer, sizeof buffer) > 0;
    FreeLibrary(library);
    if (found) {
        text = buffer;
        return TRUE;
    }
    CString own;
    if (!own.LoadString(id)) return FALSE;
    text = own;
    return TRUE;
}

void CPavimoApp::GetHelpFilePath(CString& path) const {
    const int slash = std::max(m_strHelpFilePath.ReverseFind('\\'), m_strHelpFilePath.ReverseFind('/'));
    path = slash < 0 ? CString() : m_strHelpFilePath.Left(slash + 1) + "Pavimo.chm";
}

void CPavimoApp::GetInsertModeText(CString& text) const { text = ownString(m_bInsertMode ? IDS_INSERT_MODE : IDS_INDICATOR_OVR); }

void CPavimoApp::AddDocTemplate(CDocTemplate* docTemplate) {
    if (m_pDocManager == nullptr) m_pDocManager = new CPavDocManager;
    m_pDocManager->AddDocTemplate(docTemplate);
}

CPavDocManager* CPavimoApp::GetPavDocManager() const { return dynamic_cast<CPavDocManager*>(m_pDocManager); }

CPavimoDoc* CPavimoApp::RunProjectWizard(CPavimoDoc* doc, int mode) {
    CPavDocManager* manager = GetPavDocManager();
    return manager ? manager->RunProjectWizard(doc, mode) : nullptr;
}

BOOL CPavimoApp::InitInstance() {
    m_hInstance = GetModuleHandle(nullptr);
    // The installed fonts as the registry lists them on Windows.
    FillFontsRegistryKey();

    // The caption: the about-box library's, else our own; at most 79 characters.
    CString caption;
    if (!LoadBrandString(IDS_CAPTION, caption)) caption = ownString(IDS_CAPTION);
    caption = caption.Left(79);
    std::strncpy(g_caption, caption.GetString(), sizeof g_caption - 1);
    m_strCaption = caption;
    SetAppName(caption.GetString());

    // The main INI file must be there.
    m_strIniPath = m_strProgramFolder + ownString(IDS_PAVIMO_INI);
    if (!fileExists(m_strIniPath)) {
        const CString title = ownString(IDS_APP_TITLE);
        CString message;
        message.Format(ownString(IDS_PAVIMO_INI_MISSING).GetString(), title.GetString(), title.GetString());
        MessageBox(nullptr, message.GetString(), g_caption, MB_OK);
        return FALSE;
    }
    m_strDisplaysIniPath = m_strProgramFolder + ownString(IDS_DISPLAYS_INI);
    // The panel readers read the same two files as the program.
    model::SetMainIniFileName(m_strIniPath.str());
    model::SetDisplaysFileName(m_strDisplaysIniPath.str());

    if (!InitPanelData(m_hInstance, m_strDisplaysIniPath.GetString())) return FALSE;

    // The macro commands open their parameter dialogs through this library.
    macrodlg::InstallMacroParamDialogs();
    // The report image goes with the project image; the panel printer commands.
    reports::InstallPanelReports();
    // Image files open as pictures through the imaging kit, over the main window.
    images::SetImageFileLoader([](const char* path) { return LoadImageFileAsDib(path, AfxGetMainWnd()); });
    // The field kinds measure TrueType fonts through the window layer's GDI.
    static CFieldKindGdiHost fieldKindHost;
    model::SetCurrentFieldKindHost(&fieldKindHost);
    // Bitmaps convert, scale and test their pictures through the imaging kit.
    draw::InstallModelPictureServices();
    // Object colours are indexes into the current panel's palettes.
    draw::InstallPanelPalette();
    // The page objects of the built kinds; the others show as outlines.
    RegisterGraphicObjectClasses();
    RegisterFieldObjectClasses();
    RegisterTouchObjectClasses();
    RegisterTrendObjectClasses();
    // Window-style buttons read "bButShadeInside" as the options show it now.
    touch::SetButtonShadeInsideSource([] { return g_pOptionsMgr && g_pOptionsMgr->bButShadeInside; });
    RegisterTextObjectClasses();
    // Texts measure and draw their TrueType fonts through the window layer.
    InstallTextDevices();
    // The TrueType text page shows panel-font texts in the control font.
    SetTextPageControlFont([] { return GetCreateControlFont() ? GetControlFont() : nullptr; });
    // Alarm texts become panel pictures on the window layer's GDI.
    draw::InstallAlarmCanvas();

    m_nFontMessage = RegisterWindowMessage("WM_MIRAKFONT");
    m_nKeyChangeMessage = RegisterWindowMessage("MirKeyChg");
    // The panel key strip's window class "MirKeys".
    macrodlg::RegisterKeySelectClass();

    // The splash window of the about-box library; the library stays loaded.
    m_hSplashLibrary = LoadLibrary("PavAbout.dll");
    if (m_hSplashLibrary != nullptr) {
        if (auto splash = reinterpret_cast<PavShowSplashWndProc>(GetProcAddress(m_hSplashLibrary, "ShowSplashWnd")))
            splash(kSplashMilliseconds, PAVIMO_VERSION_TEXT);
    }

    SetRegistryKey(GetCompanyKey().GetString());

    m_dwFeatures = 0;
    if (m_hSplashLibrary != nullptr) {
        if (auto features = reinterpret_cast<PavFeatureFlagProc>(GetProcAddress(m_hSplashLibrary, "GetPavFeatureFlag")))
            m_dwFeatures = static_cast<DWORD>(features());
    }

    LoadStdProfileSettings(6);

    m_pProjectTemplate = new CPavProjTemplate(IDR_PAVPROJTYPE, RUNTIME_CLASS(CPavimoDoc), RUNTIME_CLASS(CPageFrame),
                                              RUNTIME_CLASS(CPageView));
    AddDocTemplate(m_pProjectTemplate);
    m_pAlarmTemplate = new CPavAlarmTemplate(IDR_ALARMGRID, RUNTIME_CLASS(CAlarmGridDoc),
                                             RUNTIME_CLASS(CScrltabsMDIChildWnd), RUNTIME_CLASS(CAlarmGridView));
    AddDocTemplate(m_pAlarmTemplate);
    m_pAlarmClassTemplate = new CPavAlarmClassTemplate(IDR_ALARMCLASS, RUNTIME_CLASS(CAlarmClassDoc),
                                                       RUNTIME_CLASS(CAlarmClassChildWnd), RUNTIME_CLASS(CAlarmClassView));
    AddDocTemplate(m_pAlarmClassTemplate);
    m_pRecipeTemplate = new CPavRecipeTemplate(IDR_RECIPEGRID, RUNTIME_CLASS(CRecipeGridDoc),
                                               RUNTIME_CLASS(CRecipeChildWnd), RUNTIME_CLASS(CRecipeGridView));
    AddDocTemplate(m_pRecipeTemplate);

    auto* frame = new CMainFrame;
    frame->m_bAutoDelete = TRUE;
    if (!frame->LoadFrame(IDR_MAINFRAME, kMainFrameStyle)) {
        if (frame->m_hWnd == nullptr) delete frame;
        return FALSE;
    }
    m_pMainWnd = frame;
    specialCharacters = std::make_unique<text::SpecialCharactersPicker>(
        [] { return static_cast<PageEditHost*>(PavGetCurrentDoc()); }, [] { return AfxGetMainWnd(); });
    controls::SetCurrentSpecialCharacterPicker(specialCharacters.get());
    frame->SetTitle(g_caption);
    frame->OnUpdateFrameTitle(TRUE);

    GetPavDocManager()->RegisterTemplates();
    registerShellFileTypes();

    CPavCommandLineInfo commandLine;
    ParseCommandLine(commandLine, m_argc, m_argv);
    SetProjectFixFlag(commandLine.m_nProjectFix);
    SetModelFlag(commandLine.m_nModel);

    // With no file named, the last project is reopened only when the option asks for it.
    if (commandLine.m_nShellCommand == CCommandLineInfo::FileNew) {
        if (g_pOptionsMgr == nullptr || !g_pOptionsMgr->bLoadLastProject) {
            commandLine.m_nShellCommand = CCommandLineInfo::FileNothing;
        } else {
            const CString last = GetProfileString("Recent File List", "File1", "<<NONE>>");
            if (last != "<<NONE>>") {
                commandLine.m_strFileName = last;
                commandLine.m_nShellCommand = CCommandLineInfo::FileOpen;
            }
        }
    }
    if (commandLine.m_nShellCommand == CCommandLineInfo::FileOpen && !fileExists(commandLine.m_strFileName)) {
        CString message;
        message.Format("%s %s", commandLine.m_strFileName.GetString(), ownString(IDS_FILE_NOT_FOUND).GetString());
        MessageBox(frame->m_hWnd, message.GetString(), g_caption, MB_OK);
        commandLine.m_nShellCommand = CCommandLineInfo::FileNothing;
    }

    if (commandLine.m_bRunEmbedded || commandLine.m_bRunAutomated) return TRUE;
    if (commandLine.m_nShellCommand == CCommandLineInfo::FileNew) {
        m_pProjectTemplate->OpenDocumentFile(nullptr, TRUE);
    } else if (!ProcessShellCommand(commandLine)) {
        return FALSE;
    }
    applyWindowPlacement();
    frame->UpdateWindow();
    m_nSchedulerEnabled = static_cast<int>(GetPrivateProfileInt("Scheduler", "EnableScheduler", 0, m_strIniPath.GetString()));
    return TRUE;
}

int CPavimoApp::ExitInstance() {
    FreePanelData();
    specialCharacters.reset();
    // The temporary font goes while the window layer still runs.
    text::TheSysFontCache().Release();
    return CWinApp::ExitInstance();
}

// The project file type in the class root, and a "ShellNew" key that offers
// no empty project to the desktop's New menu.
void CPavimoApp::registerShellFileTypes() {
    if (m_pDocManager == nullptr) return;
    for (CDocTemplate* docTemplate : m_pDocManager->GetTemplates()) {
        CString ext, typeId, typeName;
        if (!docTemplate->GetDocString(ext, CDocTemplate::filterExt) ||
            !docTemplate->GetDocString(typeId, CDocTemplate::regFileTypeId))
            continue;
        docTemplate->GetDocString(typeName, CDocTemplate::regFileTypeName);
        RegSetValue(HKEY_CLASSES_ROOT, ext.GetString(), REG_SZ, typeId.GetString(), static_cast<DWORD>(typeId.GetLength()));
        RegSetValue(HKEY_CLASSES_ROOT, typeId.GetString(), REG_SZ, typeName.GetString(),
                    static_cast<DWORD>(typeName.GetLength()));
    }
    RegDeleteTree(HKEY_CLASSES_ROOT, ".ppr\\ShellNew");
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CLASSES_ROOT, ".ppr\\ShellNew-", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                       nullptr, &key, nullptr) == ERROR_SUCCESS) {
        RegSetValueEx(key, "NullFile", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
        RegCloseKey(key);
    }
}

// Full screen at the last exit, or no stored placement: maximized.
void CPavimoApp::applyWindowPlacement() {
    if (GetProfileInt("MainFrame", "FS", 0) == 1) {
        m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
        return;
    }
    BYTE* data = nullptr;
    UINT size = 0;
    if (GetProfileBinary("MainFrame", "WP", &data, &size) && size == kWindowPlacementSize) {
        WINDOWPLACEMENT placement{};
        std::memcpy(&placement, data, std::min<std::size_t>(sizeof placement, size));
        placement.length = sizeof placement;
        delete[] data;
        m_pMainWnd->SetWindowPlacement(&placement);
        m_pMainWnd->ShowWindow(SW_SHOWNORMAL);
        return;
    }
    delete[] data;
    m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
}

void CPavimoApp::OnAppAbout() {
    const HMODULE library = LoadLibrary("PavAbout.dll");
    if (library == nullptr) return;
    if (auto about = reinterpret_cast<PavShowAboutBoxProc>(GetProcAddress(library, "ShowAboutBox"))) {
        CString version;
        version.Format(ownString(IDS_VERSION_FORMAT).GetString(), PAVIMO_VERSION_TEXT);
        about(version.GetString(), AfxHwndOf(m_pMainWnd));
    }
    FreeLibrary(library);
}

void CPavimoApp::OnFileNewProject() { OnFileNew(); }

void CPavimoApp::OnFileOpenProject() { OnFileOpen(); }

void CPavimoApp::OnOpenRecent(UINT id) { OnOpenRecentFile(id); }

void CPavimoApp::OnUpdateWindowNew(CCmdUI* ui) { ui->Enable(FALSE); }

// The help file is not part of this port's installation; the command opens
// nothing until it is.
void CPavimoApp::OnHelpContents() {}
