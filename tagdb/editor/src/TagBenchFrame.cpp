/*
 * Runs the main window: it builds the tool bars, status bar and docked dictionary workspace, keeps
 * the user's settings and routes commands and help. OnCreate makes the global managers for
 * dictionaries, workspace and database, and the destructor frees them, so other code tests these
 * pointers for null. Commands go to the managers before the frame's own handlers. Colours and
 * column settings are loaded at the end of creation and saved on closing; the views copy the
 * colours when they are made.
 */
#include "tagbench/TagBenchFrame.h"

#include <algorithm>
#include <string>

#include "afxui/CWinApp.h"
#include "afxui/CommandIds.h"
#include "afxui/CPropertySheet.h"
#include "afxui/ResourceChain.h"
#include "afxui/SECCustomizePages.h"
#include "mdb/MDCDbMgr.h"
#include "tagbench/resource.h"
#include "tagbench/DicMgr.h"
#include "tagbench/TagBench.h"
#include "tagbench/TagBenchApp.h"
#include "win32/path.h"
#include "win32ui/accelerators.h"
#include "win32ui/clipboard.h"
#include "win32ui/htmlhelp.h"

IMPLEMENT_DYNCREATE(CMainFrame, SECMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, SECMDIFrameWnd)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_COMMAND(ID_VIEW_WORKSPACE, OnViewWorkspace)
    ON_UPDATE_COMMAND_UI(ID_VIEW_WORKSPACE, OnUpdateViewWorkspace)
    ON_COMMAND(ID_VIEW_STATUSBAR, OnViewStatusBar)
    ON_COMMAND(ID_VIEW_TOOLBAR_CMD, OnViewToolbar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR_CMD, OnUpdateViewToolbar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUSBAR, OnUpdateViewStatusBar)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CONTROLLER, OnUpdateControllerPane)
    ON_COMMAND(ID_HELP_FINDER_CMD, OnHelpFinder)
    ON_COMMAND(ID_HELP_CMD, OnHelp)
    ON_COMMAND(ID_DEFAULT_HELP_CMD, OnHelp)
    ON_COMMAND(ID_CUSTOMIZE, OnCustomize)
    ON_MESSAGE(WM_EXTENDCONTEXTMENU, OnExtendBarContextMenu)
    ON_MESSAGE(WM_HELP, OnHelpInfo)
END_MESSAGE_MAP()

namespace {

// Where the workspace manager keeps the window layout.
constexpr const char* kWorkspaceKey = "Software\\Quen\\TagBench\\Workspace\\";
constexpr int kWorkspaceWidth = 180;
// Help ids of the workspace's tab window and of the group windows.
constexpr DWORD_PTR kWorkspaceHelpId = 0x19C41;
constexpr DWORD_PTR kGroupWindowHelpId = 0x2006B;
constexpr DWORD_PTR kMainFrameHelpId = 0x2006A;
// Slots are counted from 0 in memory and from 1 in the profile, so slot 0 is SourceColumn1 and
// slot 14 is SourceColumn15.
constexpr int kColumnSlots = 15;
constexpr UINT kDefaultToolBarId = 0xE800;
// The status bar's margin on either side of a pane's text.
constexpr int kPaneTextMargin = 3;

// The array order is the order of the panes from left to right; code that needs the controller
// pane looks up its index by id.
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CONTROLLER, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, 0xE703};

// Gives a menu item the text of a string, keeping its check and grey state.
void relabel(HMENU menu, UINT command, UINT text) {
    const UINT state = ::GetMenuState(menu, command, MF_BYCOMMAND);
    // GetMenuState gives -1 for a command the menu does not hold; nothing is added in that case.
    if (state == static_cast<UINT>(-1)) return;
    ::ModifyMenu(menu, command, MF_BYCOMMAND | MF_STRING | (state & (MF_CHECKED | MF_GRAYED)), command,
                 tagbench::loadText(text).GetString());
}

// The column settings' defaults: codes 1 to 4, then empty slots.
int defaultColumn(int slot) { return slot < 4 ? slot + 1 : -1; }

}  // namespace

// Gives null while there is no application or main window, or when the main window is of another
// class, so callers have to test the result.
CMainFrame* TagBenchMainFrame() {
    CWinApp* app = AfxGetApp();
    return app != nullptr ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr;
}

CMainFrame::CMainFrame() { m_pToolBarMgr = new SECToolBarMgr(this); }

// Frees what the constructor, OnCreate and setUpControllerPane made. The global pointers are set
// to null after the deletes, so that later null tests such as those in OnCmdMsg still hold.
CMainFrame::~CMainFrame() {
    if (m_hAccelTable != nullptr) ::DestroyAcceleratorTable(m_hAccelTable);
    delete m_pToolBarMgr;
    if (m_hControllerIcon != nullptr) ::DeleteObject(reinterpret_cast<HGDIOBJ>(m_hControllerIcon));
    delete g_pDicMgr;
    g_pDicMgr = nullptr;
    delete g_pDbMgr;
    g_pDbMgr = nullptr;
    delete g_pWkspMgr;
    g_pWkspMgr = nullptr;
}

// A return of -1 makes the creation of the window fail. The order matters: the indicators are set
// before the controller pane is set up, and the dictionary manager exists before LoadSettings
// fills its column tables.
int CMainFrame::OnCreate(LPCREATESTRUCT cs, CCreateContext* context) {
    if (SECMDIFrameWnd::OnCreate(cs, context) == -1) return -1;
    m_hAccelTable = ::LoadAccelerators(AfxFindResourceHandle(MAKEINTRESOURCE(IDR_MAINFRAME), RT_ACCELERATOR),
                                       MAKEINTRESOURCE(IDR_MAINFRAME));

    m_pToolBarMgr->AddToolBarResource(IDR_MAINFRAME, IDR_MAINFRAME);
    m_pToolBarMgr->LoadToolBarResource();
    // The list is kept in a member because OnCustomize offers the same buttons on its commands
    // page.
    m_defaultButtons = {57600, 57601, 0, 57635, 57634, 57637, 0, 57607, 0, 59648, 59651, 59650, 59649, 0, 57664, 57669};
    SECToolBarMgr::ToolBarDefinition bar;
    bar.id = kDefaultToolBarId;
    bar.title = tagbench::loadText(IDS_DEFAULT_TOOLBAR);
    bar.buttons = m_defaultButtons;
    bar.dockSide = CBRS_ALIGN_TOP;
    m_pToolBarMgr->DefineDefaultToolBar(bar);

    if (!m_wndStatusBar.Create(this)) return -1;
    if (!m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators)))) return -1;
    // The frame has to accept docking before bars can be docked, both the tool bars on the next
    // line and the workspace further down.
    EnableDocking(CBRS_ALIGN_ANY);
    m_pToolBarMgr->SetDefaultDockState();
    setUpControllerPane();

    // The text is the identity of the format: programs that register the same name get the same
    // id, so another spelling would make another format.
    g_cfDictionaryWorkspace = RegisterClipboardFormat("Quen Tag Dictionary Worksapce");
    g_pWkspMgr = new CWkspMgr(kWorkspaceKey);
    g_pDicMgr = new CDicMgr;
    if (!m_wndWorkspace.Create(this, "Tag Dictionary")) return -1;
    DockControlBar(&m_wndWorkspace, CBRS_ALIGN_LEFT, nullptr, kWorkspaceWidth);
    g_pDbMgr = new MDCDbMgr;
    LoadSettings();
    g_strHelpFile = tagbench::programFolder() + "Pavimo.chm";
    m_wndStatusBar.UpdatePanes(this);
    RecalcLayout();
    return 0;
}

// The controller pane shows its picture before the text and names itself in
// its tooltip.
void CMainFrame::setUpControllerPane() {
    const int pane = m_wndStatusBar.CommandToIndex(ID_INDICATOR_CONTROLLER);
    // The frame owns this bitmap and the status bar just shows it; the destructor deletes it.
    m_hControllerIcon = static_cast<HBITMAP>(::LoadImage(AfxFindResourceHandle(MAKEINTRESOURCE(IDB_CONTROLLER_PANE), RT_BITMAP),
                                                         MAKEINTRESOURCE(IDB_CONTROLLER_PANE), IMAGE_BITMAP, 15, 15, 0));
    m_wndStatusBar.SetPaneIcon(pane, m_hControllerIcon);
    m_wndStatusBar.SetPaneTipText(pane, tagbench::loadText(ID_INDICATOR_CONTROLLER).GetString());
}

// Values that were not stored yet give black text on white with alternate rows off. Without a
// dictionary manager the colours are still read, but the column and driver settings are skipped.
void CMainFrame::LoadSettings() {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return;
    m_crBack = app->GetProfileInt("Grid Colors", "Background", 0xFFFFFF);
    m_crText = app->GetProfileInt("Grid Colors", "Text", 0);
    m_crAltBack = app->GetProfileInt("Grid Colors", "Alternate Row Background", 0xFFFFFF);
    m_crAltText = app->GetProfileInt("Grid Colors", "Alternate Row Text", 0);
    m_bAltRows = static_cast<BOOL>(app->GetProfileInt("Grid Colors", "Paint Alternate Rows", 0));
    if (g_pDicMgr == nullptr) return;
    for (int slot = 0; slot < kColumnSlots; ++slot) {
        const std::string number = std::to_string(slot + 1);
        // A value that is no column code falls back to the slot's default.
        const auto column = [&](const std::string& name) {
            // An empty slot is stored as -1, which comes back as a large unsigned number; the cast
            // makes it -1 again before the range test. A stored 9 in slot 2 is out of range and
            // becomes the default 3, while in slot 6 it becomes -1.
            const int value = static_cast<int>(app->GetProfileInt("Column Configuration", name.c_str(), defaultColumn(slot)));
            return value >= -1 && value <= 5 ? value : defaultColumn(slot);
        };
        g_pDicMgr->m_importColumns[static_cast<std::size_t>(slot)] = column("SourceColumn" + number);
        g_pDicMgr->m_exportColumns[static_cast<std::size_t>(slot)] = column("TargetColumn" + number);
    }
    g_pDicMgr->m_strLastDriverFile = app->GetProfileString("Settings", "LastUsedDll", "");
    g_pDicMgr->m_nLastModel = static_cast<int>(app->GetProfileInt("Settings", "LastUsedModel", 0));
}

// Section and value names have to stay the same as in LoadSettings, or a setting would fall back
// to its default at the next start.
void CMainFrame::SaveSettings() {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return;
    app->WriteProfileInt("Grid Colors", "Background", static_cast<int>(m_crBack));
    app->WriteProfileInt("Grid Colors", "Text", static_cast<int>(m_crText));
    app->WriteProfileInt("Grid Colors", "Alternate Row Background", static_cast<int>(m_crAltBack));
    app->WriteProfileInt("Grid Colors", "Alternate Row Text", static_cast<int>(m_crAltText));
    app->WriteProfileInt("Grid Colors", "Paint Alternate Rows", m_bAltRows);
    if (g_pDicMgr == nullptr) return;
    for (int slot = 0; slot < kColumnSlots; ++slot) {
        const std::string number = std::to_string(slot + 1);
        app->WriteProfileInt("Column Configuration", ("SourceColumn" + number).c_str(),
                             g_pDicMgr->m_importColumns[static_cast<std::size_t>(slot)]);
        app->WriteProfileInt("Column Configuration", ("TargetColumn" + number).c_str(),
                             g_pDicMgr->m_exportColumns[static_cast<std::size_t>(slot)]);
    }
    app->WriteProfileString("Settings", "LastUsedDll", g_pDicMgr->m_strLastDriverFile.GetString());
    app->WriteProfileInt("Settings", "LastUsedModel", g_pDicMgr->m_nLastModel);
}

// Both managers hear every command; either one handling it ends the routing.
BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The results are collected instead of returning at the first success, so the workspace
    // manager is called even after the dictionary manager has handled the command.
    BOOL handled = FALSE;
    if (g_pDicMgr != nullptr && g_pDicMgr->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) handled = TRUE;
    if (g_pWkspMgr != nullptr && g_pWkspMgr->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) handled = TRUE;
    if (handled) return TRUE;
    return SECMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The frame's own accelerator table is tried on key presses before the base class sees the
// message; TRUE means the key was used up and is not dispatched further.
BOOL CMainFrame::PreTranslateMessage(MSG* message) {
    if (m_hAccelTable != nullptr && (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN) &&
        ::TranslateAccelerator(m_hWnd, m_hAccelTable, message))
        return TRUE;
    return SECMDIFrameWnd::PreTranslateMessage(message);
}

// Builds the status text, so controller "ABC  " with model "X1" gives "ABC - X1"; a blank
// controller name clears it. The text is kept even when the status bar does not exist yet.
void CMainFrame::SetControllerInfo(const CString& controller, const CString& model) {
    CString name = controller;
    name.TrimRight();
    if (name.IsEmpty()) {
        m_strControllerInfo.Empty();
    } else {
        CString text = name + " - " + model;
        text.TrimRight();
        m_strControllerInfo = text;
    }
    if (m_wndStatusBar.m_hWnd == nullptr) return;
    const int pane = m_wndStatusBar.CommandToIndex(ID_INDICATOR_CONTROLLER);
    if (pane >= 0) {
        // The pane's width follows the text's, in the bar font's average
        // character width, and never cuts the text: the bar adds the icon's
        // room, the pane holds the text between its margins.
        TEXTMETRIC metrics{};
        SIZE extent{};
        HDC dc = ::GetDC(m_wndStatusBar.m_hWnd);
        // The text is measured in the stock GUI font, and the previous font is selected again
        // before the device context is released.
        const HGDIOBJ previous = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        ::GetTextMetrics(dc, &metrics);
        ::GetTextExtentPoint32(dc, m_strControllerInfo.GetString(), m_strControllerInfo.GetLength(), &extent);
        if (previous != nullptr) ::SelectObject(dc, previous);
        ::ReleaseDC(m_wndStatusBar.m_hWnd, dc);
        // With 20 characters of 6 pixels on average, the first width is (20 - 3) * 6 = 102. If the
        // text measures 118 pixels, the second is 118 + 2 * 3 = 124, and the larger, 124, is used.
        // An empty text counts as 3 characters, here 18 pixels.
        const int characters = m_strControllerInfo.IsEmpty() ? 3 : std::max(m_strControllerInfo.GetLength() - 3, 3);
        const int averaged = characters * std::max<int>(metrics.tmAveCharWidth, 1);
        const int needed = m_strControllerInfo.IsEmpty() ? 0 : extent.cx + 2 * kPaneTextMargin;
        UINT id = 0, style = 0;
        int width = 0;
        // Id and style are read first because SetPaneInfo writes them together with the width, and
        // the width alone is to change.
        m_wndStatusBar.GetPaneInfo(pane, id, style, width);
        m_wndStatusBar.SetPaneInfo(pane, id, style, std::max(averaged, needed));
    }
    m_wndStatusBar.UpdatePanes(this);
}

// Here the text kept by SetControllerInfo reaches the pane. The pane is greyed while no group
// window is active.
void CMainFrame::OnUpdateControllerPane(CCmdUI* ui) {
    ui->Enable(MDIGetActive() != nullptr);
    ui->SetText(m_strControllerInfo.GetString());
}

// The table holds pairs of control id and help id and ends with a control id of 0. FALSE means
// that the control has no window, that its id is in neither table, or that the pop-up could not be
// shown.
BOOL CMainFrame::PopupHelp(CWnd* control, const DWORD* table, LPCSTR file) {
    static const DWORD kDefaultTable[] = {1, 0, 2, 0, 8, 0, 9, 0, 0, 0};
    if (control == nullptr || control->m_hWnd == nullptr) return FALSE;
    const DWORD id = static_cast<DWORD>(control->GetDlgCtrlID());
    const auto holds = [id](const DWORD* pairs) {
        for (; pairs != nullptr && pairs[0] != 0; pairs += 2)
            if (pairs[0] == id) return true;
        return false;
    };
    if (!holds(table) && !holds(kDefaultTable)) return FALSE;
    const CString popups = file != nullptr ? CString(file) : tagbench::loadText(IDS_POPUP_FILE);
    // The part after "::/" names a file inside the compiled help file, here the one with the
    // pop-up texts.
    const CString path = g_strHelpFile + "::/" + popups;
    return ::HtmlHelp(control->m_hWnd, path.GetString(), HH_TP_HELP_WM_HELP,
                      reinterpret_cast<DWORD_PTR>(table != nullptr ? table : kDefaultTable)) != nullptr;
}

// Sends a help request on by its id. The workspace id shows the tree's pop-up at the cursor, the
// group window id asks the active view, and other ids open the help file: command 0 takes the data
// as a topic, other commands take it as a context number.
void CMainFrame::WinHelp(DWORD_PTR data, UINT command) {
    if (data == kWorkspaceHelpId) {
        CDicTreeCtrl* tree = m_wndWorkspace.GetTree();
        CPoint point;
        ::GetCursorPos(&point);
        tree->ScreenToClient(&point);
        tree->ShowPopupHelp(point);
        return;
    }
    if (data == kGroupWindowHelpId) {
        if (CView* view = GetActiveView() != nullptr ? GetActiveView() : nullptr) view->SendMessage(WM_COMMANDHELP);
        return;
    }
    // Ends modes such as a mouse capture or an open menu before the help window comes up.
    SendMessage(WM_CANCELMODE);
    const CString help = g_strHelpFile;
    if (command == 0)
        ::HtmlHelp(::GetDesktopWindow(), help.GetString(), HH_DISPLAY_TOPIC, data);
    else
        ::HtmlHelp(::GetDesktopWindow(), help.GetString(), HH_HELP_CONTEXT, data);
}

// F1: the help of what has the focus, the dictionary tree's pop-up text, a
// group window's or the main window's help.
void CMainFrame::OnHelp() {
    CDicTreeCtrl* tree = m_wndWorkspace.GetTree();
    const HWND focus = ::GetFocus();
    // IsChild is needed because the focus can be in a window inside the tree, such as the edit box
    // of a label.
    if (tree->m_hWnd != nullptr && focus != nullptr && (focus == tree->m_hWnd || ::IsChild(tree->m_hWnd, focus))) {
        WinHelp(kWorkspaceHelpId, HH_HELP_CONTEXT);
        return;
    }
    WinHelp(MDIGetActive() != nullptr ? kGroupWindowHelpId : kMainFrameHelpId, HH_HELP_CONTEXT);
}

// A help request for a window (the control under the context-help cursor,
// F1 in a window that does not answer it) shows the control's pop-up text.
LRESULT CMainFrame::OnHelpInfo(WPARAM, LPARAM lParam) {
    const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
    // For a menu item the handle in the structure is a menu and not a window, so such requests go
    // to the default handling.
    if (info == nullptr || info->iContextType != HELPINFO_WINDOW) return Default();
    CWnd* control = CWnd::FromHandle(static_cast<HWND>(info->hItemHandle));
    return control != nullptr ? PopupHelp(control) : FALSE;
}

void CMainFrame::OnViewWorkspace() {
    // The last argument delays the new layout, while OnViewToolbar asks for it at once.
    ShowControlBar(&m_wndWorkspace, !IsBarVisible(&m_wndWorkspace), TRUE);
}

void CMainFrame::OnUpdateViewWorkspace(CCmdUI* ui) { ui->SetCheck(IsBarVisible(&m_wndWorkspace) ? 1 : 0); }

void CMainFrame::OnViewStatusBar() {
    // The status bar is toggled by its window style and not through ShowControlBar, so the layout
    // has to be recalculated here to give up or take back its room.
    const bool visible = (m_wndStatusBar.GetStyle() & WS_VISIBLE) != 0;
    m_wndStatusBar.ShowWindow(visible ? SW_HIDE : SW_SHOW);
    RecalcLayout();
}

void CMainFrame::OnUpdateViewStatusBar(CCmdUI* ui) { ui->SetCheck((m_wndStatusBar.GetStyle() & WS_VISIBLE) != 0 ? 1 : 0); }

// View > Toolbar shows or hides the main tool bar, as the framework's own
// bar command does.
void CMainFrame::OnViewToolbar() {
    if (CControlBar* bar = GetToolBarMgr()->FindToolBar(ID_VIEW_TOOLBAR_CMD)) ShowControlBar(bar, !IsBarVisible(bar), FALSE);
}

void CMainFrame::OnUpdateViewToolbar(CCmdUI* ui) {
    CControlBar* bar = GetToolBarMgr()->FindToolBar(ID_VIEW_TOOLBAR_CMD);
    ui->Enable(bar != nullptr);
    ui->SetCheck(bar != nullptr && IsBarVisible(bar) ? 1 : 0);
}

void CMainFrame::OnCustomize() {
    CPropertySheet sheet(tagbench::loadText(IDS_CUSTOMIZE).GetString(), this);
    // The sheet refers to both pages while it runs; they live on the stack until the modal call
    // has returned.
    SECToolBarsPage toolBars(IDD_TOOLBARS_PAGE, this, m_pToolBarMgr);
    SECCommandsPage commands(IDD_COMMANDS_PAGE, IDS_COMMANDS_PAGE, {{IDS_DEFAULT_TOOLBAR, m_defaultButtons}});
    sheet.AddPage(&toolBars);
    sheet.AddPage(&commands);
    sheet.DoModal();
}

// The message carries the bar in wParam and its context menu in lParam. The menu is changed for
// the workspace bar alone; menus of other bars stay as they are.
LRESULT CMainFrame::OnExtendBarContextMenu(WPARAM wParam, LPARAM lParam) {
    auto* bar = reinterpret_cast<CControlBar*>(wParam);
    auto* menu = reinterpret_cast<CMenu*>(lParam);
    if (bar != &m_wndWorkspace || menu == nullptr) return 0;
    const BarPlace* where = FindBarPlace(bar);
    // A workspace that floats inside the main window cannot be docked meanwhile. The grey state
    // set here survives relabel, which carries it over.
    if (where != nullptr && where->floatInMain) ::EnableMenuItem(menu->m_hMenu, ID_BAR_ALLOW_DOCKING, MF_GRAYED);
    relabel(menu->m_hMenu, ID_BAR_ALLOW_DOCKING, IDS_ALLOW_DOCKING);
    relabel(menu->m_hMenu, ID_BAR_HIDE, IDS_HIDE);
    if ((bar->m_dwExStyle & CBRS_EX_ALLOW_MDI_FLOAT) != 0) {
        ::AppendMenu(menu->m_hMenu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenu(menu->m_hMenu, MF_STRING | (where != nullptr && where->floatInMain ? MF_CHECKED : 0),
                     ID_BAR_FLOAT_IN_MAIN, tagbench::loadText(IDS_FLOAT_IN_MAIN).GetString());
    }
    return 0;
}

void CMainFrame::OnClose() {
    // Saving comes before the base class closes the window, while the frame and the dictionary
    // manager still hold the values.
    SaveSettings();
    SECMDIFrameWnd::OnClose();
}

// The workspace window is destroyed explicitly before the default handling. If this is the
// application's main window, its pointer is cleared, so that TagBenchMainFrame gives null from
// then on, and the message loop is told to end.
void CMainFrame::OnDestroy() {
    if (m_wndWorkspace.m_hWnd != nullptr) m_wndWorkspace.DestroyWindow();
    Default();
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
}
