// The editor's main window: an MDI frame that owns the managers and decides in
// which order a command is offered to them, to the active child and to itself.
#pragma once

#include "afxui/afxwin.h"
#include "shell/PavimoStatusBar.h"

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    CMainFrame() = default;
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
    // The window that receives the managers' hidden work.
    CWnd* GetHiddenStatic() { return &m_hiddenStatic; }

    void OnToggleInsert();
    void OnUpdateInsertIndicator(CCmdUI* ui);
    void OnTagEditor();
    void OnKeypadEditor();
    void OnGlyphBench();
    void OnDestroy();
    void OnClose();

protected:
    int OnCreate(LPCREATESTRUCT cs, CCreateContext* context) override;
    void deleteManagers();
    // The status bar at the bottom with its indicators; FALSE when it cannot be made.
    BOOL createStatusBar();

    CWnd m_hiddenStatic;
    CPavimoStatusBar m_wndStatusBar;
    int m_nStatusMode = 1;
    DECLARE_MESSAGE_MAP()
};
