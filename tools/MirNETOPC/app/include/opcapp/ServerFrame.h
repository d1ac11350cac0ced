#pragma once
// The server's main window: menu, toolbar and status bar around a splitter
// of the device tree (a third) and the tag list (two thirds). It counts the
// objects clients hold through their lock notices, asks before the program
// ends under connected clients and, in service mode, lives in the tray.

#include <afxui/CFrameWnd.h>
#include <afxui/CSplitterWnd.h>
#include <afxui/CStatusBar.h>
#include <afxui/CToolBar.h>
#include <win32ui/accelerators.h>

// The tray icon's identifier and callback message.
#define WM_TRAYNOTIFY (WM_APP + 100)

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame() = default;
    ~CMainFrame() override;

    void RecalcLayout(BOOL notify = TRUE) override;
    // Both panes get their first update.
    void InitialUpdateFrame(BOOL makeVisible = TRUE) override;
    // The main window's accelerators.
    BOOL PreTranslateMessage(MSG* message) override;
    // The system menu's commands: closing asks first while clients hold
    // objects. TRUE when the command was swallowed.
    virtual BOOL OnSysCommand(UINT id, LPARAM lParam);
    // Asks "Exit anyway?" while clients hold objects; TRUE to go on. Going
    // on stops every group's threads first, so none polls a closed tree.
    BOOL ConfirmExit(UINT icon);
    // What an idle moment does: the toolbar's buttons and the tag count pane
    // ask the command routing for their state.
    void UpdateBars();

    CSplitterWnd m_wndSplitter;
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;

protected:
    int OnCreate(LPCREATESTRUCT cs, CCreateContext* context) override;
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The toolbar's tips: the text after the line break of the command's string.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnServerLock(WPARAM wParam, LPARAM lParam);
    // Asks to save, then closes the document, which takes this frame with it.
    void OnClose();
    void OnAppExit();
    void OnViewStatusBar();
    void OnUpdateViewStatusBar(CCmdUI* ui);
    void OnNextPane();
    void OnPrevPane();
    DECLARE_MESSAGE_MAP()

private:
    bool serviceMode() const;
    void addTrayIcon();
    void trayIcon(DWORD action, HICON icon, LPCSTR tip);
    void activatePane(int step);

    HACCEL m_hAccel = nullptr;
    UINT m_nTaskbarCreated = 0;
    bool m_bTrayIcon = false;
};
