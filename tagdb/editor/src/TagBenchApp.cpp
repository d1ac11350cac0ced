#include "tagbench/TagBenchApp.h"
#include "tagbench/TagBenchView.h"

#include <cstdio>
#include <cstdlib>

#include "PavAbout.h"
#include "afxui/CWaitCursor.h"
#include "afxui/CommandIds.h"
#include "afxui/SECSplashWnd.h"
#include "mdb/MDCDbMgr.h"
#include "mec/CPlcInfoList.h"
#include "tagbench/resource.h"
#include "tagbench/DicMgr.h"
#include "tagbench/Dialogs.h"
#include "tagbench/TagBenchFrame.h"
#include "tagbench/TagBench.h"
#include "tagbench/TagBenchDoc.h"
#include "tagbench/TagWizards.h"
#include "tagbench/DicTree.h"
#include "tagbench/GroupManager.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/application.h"
#include "win32ui/clipboard.h"
#include "win32ui/messages.h"
#include "pavabout/CompanyKey.h"

namespace {

CTagBenchApp*& currentApp() {
    static CTagBenchApp* app = nullptr;
    return app;
}

constexpr UINT kSplashMilliseconds = 2500;
constexpr DWORD kSharedAboutBox = 0x20;
constexpr const char* kHelpContentsTopic = "Reference/Tools_Menu/Tag_Editor/Tools_Tag_Editor.htm";

// The toolkit's splash window: bitmap 120 alone, closing itself.
SplashLook splashLook() {
    SplashLook look;
    look.bitmap = IDB_SPLASH;
    look.windowClass = "TagBenchSplash";
    look.title = "TagBench";
    look.displayMilliseconds = kSplashMilliseconds;
    return look;
}

}  // namespace

CTagBenchApp* TagBenchGetApp() { return currentApp(); }

BEGIN_MESSAGE_MAP(CTagBenchApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW_DB, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN_DB, OnFileOpen)
    ON_COMMAND_RANGE(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, OnOpenRecentDatabase)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FIRST, OnUpdateRecentFileMenu)
    ON_COMMAND(ID_APP_ABOUT_CMD, OnAppAbout)
    ON_COMMAND(ID_HELP_CONTENTS, OnHelpContents)
    ON_COMMAND(ID_IMPORT_TAGS, OnImportTags)
    ON_COMMAND(ID_EXPORT_TAGS, OnExportTags)
    ON_UPDATE_COMMAND_UI(ID_IMPORT_TAGS, OnUpdateTagsCommand)
    ON_UPDATE_COMMAND_UI(ID_EXPORT_TAGS, OnUpdateTagsCommand)
    ON_COMMAND(ID_OPTIONS, OnOptions)
    ON_COMMAND(ID_FILE_PRINT_SETUP_CMD, OnFilePrintSetup)
END_MESSAGE_MAP()

CTagBenchApp::CTagBenchApp(LPCSTR programFolder) : CWinApp("TagBench") {
    if (programFolder != nullptr) m_strProgramFolder = programFolder;
    currentApp() = this;
}

CTagBenchApp::~CTagBenchApp() {
    if (currentApp() == this) currentApp() = nullptr;
}

void CTagBenchApp::OnFilePrintSetup() {
    m_printer.RunSetup(m_pMainWnd != nullptr ? m_pMainWnd->GetSafeHwnd() : nullptr);
}

void CTagBenchApp::SetCommandLine(int argc, const char* const* argv) {
    m_args.assign(argv, argv + argc);
}

BOOL CTagBenchApp::InitInstance() {
    m_hInstance = GetModuleHandle(nullptr);
    std::vector<const char*> argv;
    for (const std::string& arg : m_args) argv.push_back(arg.c_str());
    ParseCommandLine(m_cmdInfo, static_cast<int>(argv.size()), argv.data());

    m_dwFeatureMask = 0;
    if (const HMODULE about = LoadLibrary("PavAbout.Dll")) {
        if (auto features = reinterpret_cast<PavFeatureFlagProc>(GetProcAddress(about, "GetPavFeatureFlag")))
            m_dwFeatureMask = static_cast<DWORD>(features());
        FreeLibrary(about);
    }
    if (m_cmdInfo.m_bSplash && (m_dwFeatureMask & kSharedAboutBox) == 0) SECSplashWnd::Open(splashLook(), nullptr);

    const CString company = pavabout::CompanyKey(pavabout::WithoutString::ShippedKey).c_str();
    SetRegistryKey(company.GetString());
    CPlcInfoList::SetApplicationRegistryKey(company);
    LoadStdProfileSettings(4);

    AddDocTemplate(new CProjTemplate(IDR_TAGBNCTYPE, RUNTIME_CLASS(CTagBenchDoc), RUNTIME_CLASS(CChildFrame),
                                     RUNTIME_CLASS(CTagBenchView)));
    auto* frame = new CMainFrame;
    frame->m_bAutoDelete = TRUE;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        delete frame;
        return FALSE;
    }
    m_pMainWnd = frame;
    // The caption is the program's title, not the file name of resource 106.
    frame->SetTitle(tagbench::loadText(AFX_IDS_APP_TITLE).GetString());
    frame->OnUpdateFrameTitle(TRUE);

    // No empty document: the database is opened below.
    const CString database = m_cmdInfo.m_strFileName;
    m_cmdInfo.m_nShellCommand = CCommandLineInfo::FileNothing;
    if (!ProcessShellCommand(m_cmdInfo)) return FALSE;
    if (!database.IsEmpty() && g_pDicMgr != nullptr) g_pDicMgr->OpenTagDatabase(database);

    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    if (m_cmdInfo.m_bDictionarySeen) selectDictionaryInTree();
    if (m_cmdInfo.m_bDriverSeen && g_pDicMgr != nullptr) {
        g_pDicMgr->m_strLastDriverFile = m_cmdInfo.m_strDriverFile;
        g_pDicMgr->m_nLastModel = std::atoi(m_cmdInfo.m_strModel.GetString());
    }
    m_cfTagView = RegisterClipboardFormat(tagbench::loadText(IDS_CF_TAGVIEW).GetString());
    m_bExcelPresent = FALSE;
    return TRUE;
}

BOOL CTagBenchApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWinApp::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CProjTemplate* groups = TagBenchGroupTemplate();
    return groups != nullptr && groups->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The tree's incremental search finds the dictionary as typing its name would.
void CTagBenchApp::selectDictionaryInTree() {
    CMainFrame* frame = TagBenchMainFrame();
    if (frame == nullptr) return;
    CDicTreeCtrl* tree = frame->GetWorkspace().GetTree();
    tree->SetFocus();
    if (HTREEITEM root = tree->GetRootItem()) {
        tree->Expand(root, TVE_EXPAND);
        tree->SelectItem(root);
    }
    const CString name = m_cmdInfo.m_strDictionary;
    for (int i = 0; i < name.GetLength(); ++i)
        tree->SendMessage(WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(name[i])));
    if (!name.IsEmpty()) tree->SendMessage(WM_KEYDOWN, VK_RIGHT);
}

void CTagBenchApp::OnFileNew() {
    if (g_pDicMgr != nullptr) g_pDicMgr->OnNewDatabase();
}

void CTagBenchApp::OnFileOpen() {
    if (g_pDicMgr != nullptr) g_pDicMgr->OnOpenDatabase();
}

BOOL CTagBenchApp::OnOpenRecentDatabase(UINT id) {
    const int index = static_cast<int>(id) - ID_FILE_MRU_FIRST;
    const auto& files = GetRecentFiles();
    if (index < 0 || static_cast<std::size_t>(index) >= files.size() || g_pDicMgr == nullptr) return TRUE;
    g_pDicMgr->CanCloseDatabase(TRUE);
    const CString path = files[static_cast<std::size_t>(index)];
    if (!g_pDicMgr->OpenTagDatabase(path)) RemoveFromRecentFileList(index);
    return TRUE;
}

void CTagBenchApp::OnUpdateRecentFileMenu(CCmdUI* ui) {
    if (GetRecentFiles().empty() && ui->m_pMenu == nullptr) {
        ui->Enable(FALSE);
        return;
    }
    CWinApp::OnUpdateRecentFileMenu(ui);
}

void CTagBenchApp::OnAppAbout() {
    if ((m_dwFeatureMask & kSharedAboutBox) == 0) {
        CAboutDlg about;
        about.DoModal();
        return;
    }
    char text[260] = "";
    std::snprintf(text, sizeof text, tagbench::loadText(IDS_ABOUT_TEXT).GetString(), tagbench::kVersionText);
    if (const HMODULE library = LoadLibrary("PavAbout.dll")) {
        if (auto show = reinterpret_cast<PavShowAboutBoxProc>(GetProcAddress(library, "ShowAboutBox")))
            show(text, m_pMainWnd != nullptr ? m_pMainWnd->m_hWnd : nullptr);
        FreeLibrary(library);
    }
}

void CTagBenchApp::OnHelpContents() {
    if (m_pMainWnd != nullptr) m_pMainWnd->WinHelp(reinterpret_cast<DWORD_PTR>(kHelpContentsTopic), 0);
}

void CTagBenchApp::OnUpdateTagsCommand(CCmdUI* ui) {
    ui->Enable(g_pDbMgr != nullptr && g_pDbMgr->IsValidDatabase());
}

// The dictionary of the tree's current item: the dictionary itself, or the
// one a current group belongs to.
static CString currentTreeDictionary() {
    CDicTreeCtrl* tree = g_pWkspMgr != nullptr ? g_pWkspMgr->GetTree() : nullptr;
    if (tree == nullptr || tree->m_hWnd == nullptr) return CString();
    const DicTreeNode* node = tree->NodeOf(tree->GetSelectedItem());
    if (node == nullptr || node->groupManager == nullptr) return CString();
    if (node->kind != DicTreeNode::Dictionary && node->kind != DicTreeNode::Group) return CString();
    return node->groupManager->GetDictionary();
}

void CTagBenchApp::OnExportTags() { RunTagExport(currentTreeDictionary()); }

void CTagBenchApp::OnImportTags() { RunTagImport(); }

void CTagBenchApp::OnOptions() {
    CMainFrame* frame = TagBenchMainFrame();
    if (frame == nullptr) return;
    m_crAltText = frame->m_crAltText;
    m_crAltBack = frame->m_crAltBack;
    m_crText = frame->m_crText;
    m_crBack = frame->m_crBack;
    m_bAltRows = frame->m_bAltRows;
    CColorPage colours(m_bAltRows);
    colours.m_crAltText = m_crAltText;
    colours.m_crAltBack = m_crAltBack;
    colours.m_crText = m_crText;
    colours.m_crBack = m_crBack;
    COptionsSheet sheet(IDS_OPTIONS, frame, &colours);
    if (sheet.DoModal() != IDOK) return;
    m_crBack = colours.m_crBack;
    m_crText = colours.m_crText;
    m_bAltRows = colours.m_bAlternateRows;
    if (m_bAltRows) {
        m_crAltBack = colours.m_crAltBack;
        m_crAltText = colours.m_crAltText;
    }
    frame->m_crAltText = m_crAltText;
    frame->m_crAltBack = m_crAltBack;
    frame->m_crText = m_crText;
    frame->m_crBack = m_crBack;
    frame->m_bAltRows = m_bAltRows;
}

int TagBenchMain(int argc, const char* const* argv, const char* programFolder) {
    win32::ensureGuiApplication();
    CTagBenchApp app(programFolder);
    app.SetCommandLine(argc > 0 ? argc - 1 : 0, argc > 0 ? argv + 1 : argv);
    if (!app.InitInstance()) {
        if (app.m_pMainWnd != nullptr) app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        return 1;
    }
    return app.Run();
}
