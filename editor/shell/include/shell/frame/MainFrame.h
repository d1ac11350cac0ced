// The editor's main window: an MDI frame that owns the managers and decides in
// which order a command is offered to them, to the active child and to itself.
#pragma once

#include "pavimoshell_export.h"
#include "afxui/SECFullScreen.h"
#include "afxui/SECMDIFrameWnd.h"
#include "afxui/afxwin.h"
#include "win32ui/accelerators.h"
#include "shell/bars/PavToolBarMgr.h"
#include "shell/bars/PavimoStatusBar.h"
#include "shell/frame/ProjectWkspWnd.h"

// The profile name under which the bars' places and buttons are kept.
class CPageViewBase;

constexpr const char* kBarStateName = "PavimoBarState";

class PAVIMOSHELL_EXPORT CMainFrame : public SECMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    CMainFrame();
    ~CMainFrame() override;

    // The project, workspace, communication and transfer managers are all
    // asked (results combined); then the options manager, which ends the
    // routing when it handles the command; then the active child and the
    // frame's own map.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The Insert key toggles the insert mode wherever the focus is.
    BOOL PreTranslateMessage(MSG* message) override;
    // The active view of the active MDI child, or null.
    CView* GetActiveChildView() const;
    // Runs the update requests of every item of the menu and of the first
    // item of each pop-up, through the target (the frame when null), so the
    // enable and check states are right before the menu shows.
    void UpdateMenuCommandUI(CMenu* menu, CWnd* target = nullptr);
    // Takes out of the frame's menu what this build does not offer (the
    // Forth item without the Forth switch, the alarm and keyboard-macro
    // editors, the download repeats and the card trace) and names the About
    // item with the brand text; done at creation and whenever a project opens.
    void EditFrameMenu();
    // Stores the mode, tells the status bar (0 project panes, other: text)
    // and, with a project open, asks for the idle text again.
    void SetStatusMode(int mode);
    int GetStatusMode() const { return m_nStatusMode; }
    CPavimoStatusBar* GetStatusBar() { return &m_wndStatusBar; }
    void OnViewStatusBar();
    void OnUpdateViewStatusBar(CCmdUI* ui);
    LRESULT OnSetMessageString(WPARAM id, LPARAM text);
    // The project panes' idle updates: each shows its text with a project
    // open and is disabled (drawn empty) without one.
    void OnUpdatePagePane(CCmdUI* ui);
    void OnUpdatePositionPane(CCmdUI* ui);
    void OnUpdateDriverPane(CCmdUI* ui);
    void OnUpdateSizePane(CCmdUI* ui);
    void OnUpdateObjectPane(CCmdUI* ui);
    void OnUpdateLanguagePane(CCmdUI* ui);
    // The window that receives the managers' hidden work.
    CWnd* GetHiddenStatic() { return &m_hiddenStatic; }

    void OnToggleInsert();
    void OnUpdateInsertIndicator(CCmdUI* ui);
    void OnTagEditor();
    void OnKeypadEditor();
    void OnGlyphBench();
    void OnDestroy();
    void OnClose();

    CPavToolBarMgr* GetToolBarMgr() { return m_pToolBarMgr; }
    // Hides or shows the buttons of a command on every customisable bar.
    void HideCommandButtons(UINT command, BOOL hide);
    // Sets or clears style flag 0x10000 of a command's buttons on every bar.
    void SetCommandButtonFlag(UINT command, BOOL on);
    // Repaints every customisable bar.
    void InvalidateToolbars();
    // The page, zoom and layer combos take part with a project open, the
    // language combo with a project of two languages or more.
    void OnUpdateProjectCombo(CCmdUI* ui);
    void OnUpdateLanguageCombo(CCmdUI* ui);
    // A bar's combo box reports: Return typed in the zoom combo applies the zoom.
    LRESULT OnToolBarWndNotify(WPARAM wParam, LPARAM lParam);
    // Adds to a bar's context menu what the frame offers for it.
    LRESULT OnExtendBarContextMenu(WPARAM bar, LPARAM menu);

    // Opens the help file: the topic of a context id, else the default topic.
    void WinHelp(DWORD_PTR data, UINT command = 1) override;
    void OnHelp();
    void OnHelpContents();
    // The pop-up help of a dialog control listed in the pairs (control id,
    // topic; 0 ends them) or among OK, Cancel, Close and Help; TRUE when shown.
    BOOL ShowControlHelp(CWnd* control, const DWORD* pairs, LPCSTR popupFile = nullptr);

    CProjectWkspWnd* GetWorkspace() { return &m_wndWorkspace; }
    void OnViewWorkspace();
    void OnUpdateViewWorkspace(CCmdUI* ui);

    // Full screen: the active child over the whole screen, the bars hidden
    // but for the floating "Full Screen" bar; the same command or Escape ends it.
    void OnViewFullScreen();
    void OnUpdateViewFullScreen(CCmdUI* ui);
    BOOL IsFullScreen() const { return m_pFullScreenChild != nullptr; }
    const CRect& GetFullScreenRect() const { return m_fullScreen.GetRect(); }
    // While full screen the frame may be as large as the full-screen rectangle.
    void OnGetMinMaxInfo(MINMAXINFO* info);

    // User tools: run, enabled only when the tool exists, listed at the end
    // of the Tools menu when it opens.
    void OnUserTool(UINT id);
    void OnUpdateUserTool(CCmdUI* ui);
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    // The Customize sheet (bars, commands, tools) and the Toolbars sheet.
    void OnCustomize();
    void OnToolbarsSheet();
    // The workspace docked at the left and shown, and the default bars back
    // in their places ("Default" of the Toolbars page).
    void RestoreDefaultBars();
    BOOL IsCustomising() const { return m_bCustomising; }
    // The application options sheet of the Tools menu.
    void OnToolsOptions();
    // The transfer options sheet; its options are saved when it closes with OK.
    void OnTransferOptions();

protected:
    int OnCreate(LPCREATESTRUCT cs, CCreateContext* context) override;
    void deleteManagers();
    // The status bar at the bottom with its indicators; FALSE when it cannot be made.
    BOOL createStatusBar();
    // The active child's view when it is a page view, else null.
    CPageViewBase* activePageView() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The pictures, controls and default bars, then the places saved last time.
    void createToolBars();
    void editToolBarButtons();

    void enterFullScreen();
    void leaveFullScreen();

    // The frame's keys (accelerator table 96).
    HACCEL m_hAccelTable = nullptr;
    CPavToolBarMgr* m_pToolBarMgr = nullptr;
    CProjectWkspWnd m_wndWorkspace;
    // What full screen changed, to be put back.
    CMDIChildWnd* m_pFullScreenChild = nullptr;
    WINDOWPLACEMENT m_childBeforeFullScreen{};
    BOOL m_bChildMaximizedBeforeFullScreen = FALSE;
    BOOL m_bStatusBarBeforeFullScreen = FALSE;
    BOOL m_bWorkspaceBeforeFullScreen = FALSE;
    BOOL m_bFullScreenBarWasDocked = FALSE;
    DWORD m_dwFullScreenBarSide = 0;
    CRect m_rectFullScreenBar;
    SECFullScreen m_fullScreen;
    BOOL m_bCustomising = FALSE;
    CWnd m_hiddenStatic;
    CPavimoStatusBar m_wndStatusBar;
    int m_nStatusMode = 1;
    DECLARE_MESSAGE_MAP()
};
