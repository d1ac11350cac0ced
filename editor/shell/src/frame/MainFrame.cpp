#include "shell/frame/MainFrame.h"

#include "replace/CReplaceImageDlg.h"
#include "shell/document/DocumentChunks.h"
#include "shell/project/EditorGraphicsLibrary.h"
#include "shell/document/PavimoDoc.h"

#include "shell/resource.h"
#include "shell/app/Managers.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/ShellCommands.h"
#include "shell/app/SidePrograms.h"
#include "shell/bars/StatusPanes.h"
#include "win32/path.h"
#include "win32ui/clipboard.h"
#include "win32ui/accelerators.h"
#include "afxui/ResourceChain.h"
#include "afxui/SECWorkspaceManager.h"

IMPLEMENT_DYNCREATE(CMainFrame, SECMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, SECMDIFrameWnd)
    ON_COMMAND(ID_TOGGLE_INSERT, OnToggleInsert)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_INSERT, OnUpdateInsertIndicator)
    ON_UPDATE_COMMAND_UI(ID_SELECT_PAGE_COMBO, OnUpdateProjectCombo)
    ON_UPDATE_COMMAND_UI(ID_SELECT_ZOOM, OnUpdateProjectCombo)
    ON_UPDATE_COMMAND_UI(ID_SELECT_LAYER_COMBO, OnUpdateProjectCombo)
    ON_UPDATE_COMMAND_UI(ID_SELECT_LANGUAGE_COMBO, OnUpdateLanguageCombo)
    ON_UPDATE_COMMAND_UI(ID_PANE_PAGE, OnUpdatePagePane)
    ON_UPDATE_COMMAND_UI(ID_PANE_POSITION, OnUpdatePositionPane)
    ON_UPDATE_COMMAND_UI(ID_PANE_DRIVER, OnUpdateDriverPane)
    ON_UPDATE_COMMAND_UI(ID_PANE_SIZE, OnUpdateSizePane)
    ON_UPDATE_COMMAND_UI(ID_PANE_OBJECT, OnUpdateObjectPane)
    ON_UPDATE_COMMAND_UI(ID_PANE_LANGUAGE, OnUpdateLanguagePane)
    ON_COMMAND(ID_TOOLS_TAG_EDITOR, OnTagEditor)
    ON_COMMAND(ID_TOOLS_KEYPAD_EDITOR, OnKeypadEditor)
    ON_COMMAND(ID_TOOLS_GLYPHBENCH, OnGlyphBench)
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_COMMAND(ID_VIEW_STATUSBAR, OnViewStatusBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUSBAR, OnUpdateViewStatusBar)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_EXTENDCONTEXTMENU, OnExtendBarContextMenu)
    ON_COMMAND(ID_VIEW_WORKSPACE, OnViewWorkspace)
    ON_UPDATE_COMMAND_UI(ID_VIEW_WORKSPACE, OnUpdateViewWorkspace)
    ON_COMMAND(ID_VIEW_FULLSCREEN, OnViewFullScreen)
    ON_UPDATE_COMMAND_UI(ID_VIEW_FULLSCREEN, OnUpdateViewFullScreen)
    ON_COMMAND_RANGE(ID_FIRST_USER_TOOL, ID_LAST_USER_TOOL, OnUserTool)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FIRST_USER_TOOL, ID_LAST_USER_TOOL, OnUpdateUserTool)
    ON_WM_INITMENUPOPUP()
    ON_WM_GETMINMAXINFO()
    ON_COMMAND(ID_VIEW_CUSTOMIZE, OnCustomize)
    ON_COMMAND(ID_VIEW_TOOLBARS, OnToolbarsSheet)
    ON_COMMAND(ID_HELP_INDEX_CONTEXT, OnHelp)
    ON_COMMAND(ID_HELP_FRAMEWORK, OnHelp)
    ON_COMMAND(ID_HELP_CONTENTS, OnHelpContents)
    ON_COMMAND(ID_TOOLS_OPTIONS, OnToolsOptions)
    ON_COMMAND(ID_TRANSFER_OPTIONS, OnTransferOptions)
END_MESSAGE_MAP()

namespace {

// Where the docking workspace manager keeps the workspace layouts.
constexpr const char* kWorkspaceRegistryKey = "Software\\Quen\\Pavimo 6.0\\Workspace\\";

// The side program's path in the program folder; the message naming it when
// it is not there.
std::string locateOrTell(HWND owner, const char* fileName, const char* shownName) {
    CPavimoApp* app = PavGetApp();
    const std::string path = app ? shell::findSideProgram(app->GetProgramFolder().GetString(), fileName) : std::string();
    if (path.empty()) {
        CString format, title, message;
        format.LoadString(IDS_SIDE_PROGRAM_NOT_FOUND);
        title.LoadString(IDS_APP_TITLE);
        message.Format(format.GetString(), title.GetString());
        message = CString(shownName) + " " + message;
        MessageBox(owner, message.GetString(), PavGetCaption(), MB_OK);
    }
    return path;
}

}  // namespace

// The tool bar manager keeps the user tools in the help file's folder.
CMainFrame::CMainFrame() {
    // Without a help path of its own the help file is the one in the program folder.
    CString help;
    CPavimoApp* app = PavGetApp();
    if (app != nullptr) app->GetHelpFilePath(help);
    if (help.IsEmpty() && app != nullptr) help = app->GetProgramFolder() + "Pavimo.chm";
    const int slash = std::max(help.ReverseFind('\\'), help.ReverseFind('/'));
    const std::string toolFile = slash < 0 ? std::string() : std::string(help.Left(slash + 1).GetString()) + "Tools.dat";
    m_pToolBarMgr = new CPavToolBarMgr(this, toolFile);
    m_pToolBarMgr->EnableCustomToolBars();
}

CMainFrame::~CMainFrame() {
    if (m_hAccelTable != nullptr) ::DestroyAcceleratorTable(m_hAccelTable);
    delete m_pToolBarMgr;
    m_pToolBarMgr = nullptr;
    deleteManagers();
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs, CCreateContext* context) {
    if (CMDIFrameWnd::OnCreate(cs, context) == -1) return -1;
    m_hiddenStatic.CreateEx(0, "STATIC", nullptr, WS_CHILD, CRect(0, 0, 0, 0), this, 0);

    g_pCommMgr = new CCommMgr(this);
    g_pTransferMgr = new CTransferMgr(this);
    g_pProjectMgr = new CProjectMgr(this, &m_hiddenStatic);
    // "ReplaceImage(s)" collects the replacements in the project images dialog.
    g_pProjectMgr->SetReplaceImageChooser([](CPavimoDoc* document, CReplaceBmpDataVector& records) {
        CDocumentChunks* chunks = document != nullptr ? document->GetChunks() : nullptr;
        CReplaceImageDlg dialog(chunks != nullptr ? chunks->GetBitmapDB() : nullptr, records, AfxGetMainWnd());
        return dialog.DoModal() == IDOK ? TRUE : FALSE;
    });
    // The bitmap pages of objects take pictures from the graphics library.
    static EditorGraphicsLibrary graphicsLibrary;
    touch::SetGraphicsLibrary(&graphicsLibrary);
    g_pOptionsMgr = new COptionsMgr(this);
    g_pOptionsMgr->LoadOptions();
    g_pWorkspaceMgr = new SECWorkspaceManager(kWorkspaceRegistryKey);

    m_hAccelTable = ::LoadAccelerators(AfxFindResourceHandle(MAKEINTRESOURCE(IDR_MAINFRAME), RT_ACCELERATOR),
                                       MAKEINTRESOURCE(IDR_MAINFRAME));
    m_pToolBarMgr->DefineMainFrameBars();
    if (!createStatusBar()) return -1;
    EnableDocking(CBRS_ALIGN_ANY);
    CString workspaceTitle;
    workspaceTitle.LoadString(IDS_PROJECT_WORKSPACE);
    if (!m_wndWorkspace.Create(this, workspaceTitle.GetString())) return -1;
    DockControlBar(&m_wndWorkspace, CBRS_ALIGN_LEFT, nullptr, 260);
    RegisterClipboardFormat("Quen_Pavimo");
    createToolBars();
    EditFrameMenu();
    editToolBarButtons();
    return 0;
}

// Deleted in this order: communication, transfer, options and project manager.
void CMainFrame::deleteManagers() {
    delete g_pCommMgr;
    g_pCommMgr = nullptr;
    delete g_pTransferMgr;
    g_pTransferMgr = nullptr;
    delete g_pOptionsMgr;
    g_pOptionsMgr = nullptr;
    delete g_pProjectMgr;
    g_pProjectMgr = nullptr;
    delete g_pWorkspaceMgr;
    g_pWorkspaceMgr = nullptr;
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    BOOL handled = FALSE;
    CCmdTarget* const always[] = {g_pProjectMgr, g_pWorkspaceMgr, g_pCommMgr, g_pTransferMgr};
    for (CCmdTarget* manager : always)
        if (manager != nullptr && manager->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) handled = TRUE;
    if (g_pOptionsMgr != nullptr && g_pOptionsMgr->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (handled) return TRUE;
    return SECMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMainFrame::PreTranslateMessage(MSG* message) {
    // Escape typed as a character ends full screen.
    if (message->message == WM_CHAR && message->wParam == VK_ESCAPE && IsFullScreen()) {
        leaveFullScreen();
        return TRUE;
    }
    if (message->message == WM_KEYDOWN && message->wParam == VK_INSERT && GetKeyState(VK_SHIFT) >= 0 &&
        GetKeyState(VK_CONTROL) >= 0) {
        SendMessage(WM_COMMAND, ID_TOGGLE_INSERT);
        return TRUE;
    }
    if (m_hAccelTable != nullptr && (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN) &&
        ::TranslateAccelerator(m_hWnd, m_hAccelTable, message))
        return TRUE;
    return SECMDIFrameWnd::PreTranslateMessage(message);
}

void CMainFrame::UpdateMenuCommandUI(CMenu* menu, CWnd* target) {
    if (menu == nullptr || menu->m_hMenu == nullptr) return;
    CCmdTarget* routeTo = target != nullptr ? static_cast<CCmdTarget*>(target) : this;
    // An update handler may remove items: the count is read again each time.
    for (int index = 0; index < static_cast<int>(menu->GetMenuItemCount()); ++index) {
        const HMENU popup = ::GetSubMenu(menu->m_hMenu, index);
        CCmdUI ui;
        ui.m_nIndex = static_cast<UINT>(index);
        if (popup != nullptr) {
            // A pop-up is represented by its first item.
            if (::GetMenuItemCount(popup) <= 0) continue;
            ui.m_nID = ::GetMenuItemID(popup, 0);
            ui.m_nIndex = 0;
            ui.m_pMenu = CMenu::FromHandle(popup);
        } else {
            ui.m_nID = menu->GetMenuItemID(index);
            ui.m_pMenu = menu;
        }
        if (ui.m_nID == 0 || ui.m_nID == static_cast<UINT>(-1)) continue;  // separators
        ui.DoUpdate(routeTo, FALSE);
    }
}

CView* CMainFrame::GetActiveChildView() const {
    CMDIChildWnd* child = MDIGetActive();
    return child != nullptr ? child->GetActiveView() : nullptr;
}

void CMainFrame::OnToggleInsert() {
    if (CPavimoApp* app = PavGetApp()) app->ToggleInsertMode();
    if (m_wndStatusBar.m_hWnd != nullptr) m_wndStatusBar.UpdatePanes(this);
}

void CMainFrame::OnUpdateInsertIndicator(CCmdUI* ui) {
    CString text;
    if (CPavimoApp* app = PavGetApp()) app->GetInsertModeText(text);
    ui->SetText(text.GetString());
}

void CMainFrame::OnTagEditor() {
    const std::string path = locateOrTell(m_hWnd, "TagBnch.Exe", "Tag Editor");
    if (path.empty()) return;
    // Without a project (and so without its tag database) the editor is told
    // the first protocol's plug-in; none is kept until a project loads one.
    shell::startSideProgram(path, shell::tagEditorArguments(""));
}

void CMainFrame::OnKeypadEditor() {
    const std::string path = locateOrTell(m_hWnd, "KeypadPavimo.Exe", "KeypadPavimo.Exe");
    if (!path.empty()) shell::startSideProgram(path, {});
}

void CMainFrame::OnGlyphBench() {
    const std::string path = locateOrTell(m_hWnd, "GLYPHBENCH.EXE", "GlyphBench");
    if (!path.empty()) shell::startSideProgram(path, {});
}

void CMainFrame::OnClose() {
    if (g_pOptionsMgr != nullptr) g_pOptionsMgr->SaveOptions();
    SaveBarState(kBarStateName);
    m_pToolBarMgr->SaveState(kBarStateName);
    SECMDIFrameWnd::OnClose();
}

// Keeps the window placement for the next start and ends the program's loop.
void CMainFrame::OnDestroy() {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (GetWindowPlacement(&placement))
        AfxGetApp()->WriteProfileBinary("MainFrame", "WP", reinterpret_cast<const BYTE*>(&placement), sizeof placement);
    AfxGetApp()->WriteProfileInt("MainFrame", "FS", IsFullScreen() ? 1 : 0);
    if (m_wndWorkspace.m_hWnd != nullptr) m_wndWorkspace.DestroyWindow();
    Default();
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
}
