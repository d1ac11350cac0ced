// Multi-document frames: the main frame holds a client window in which the
// document frames (MDI children) live; one of them is active. A child is
// maximized into the client area or kept at its own place.
#pragma once

#include <vector>

#include "afxui/CFrameWnd.h"
#include "win32ui/mdi.h"
#include "platform_afxui_export.h"

class CMDIChildWnd;

// The commands of the Window pop-up, and those of its list of children.
#define AFX_IDM_WINDOW_FIRST 0xE130
#define AFX_IDM_WINDOW_LAST 0xE13F
#define AFX_IDM_FIRST_MDICHILD 0xFF00

class PLATFORM_AFXUI_EXPORT CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)

public:
    CMDIFrameWnd() = default;

    // The active child, or null (optionally whether it is maximized).
    CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    // The child becomes the active one: its caption shows active, it comes to
    // the front and, when the one before was maximised, it is maximised.
    void MDIActivate(CMDIChildWnd* child);
    // The next child (the one before with previous) becomes the active one.
    void MDINext(BOOL previous = FALSE);
    // The Window menu's arrangements: sent to the client window.
    void MDICascade();
    void MDITile(int how = MDITILE_HORIZONTAL);
    void MDIIconArrange();
    const std::vector<CMDIChildWnd*>& GetChildren() const { return m_children; }
    CWnd* GetClientWindow() { return &m_client; }
    HWND m_hWndMDIClient = nullptr;

    CDocument* GetActiveDocument() override;
    // Commands go to the active child first, then to the frame's own map and
    // the application.
    // The Window menu's Cascade, Tile and Arrange Icons are enabled while a
    // child is open and arrange the children.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Ctrl+F4 closes the active child and Ctrl+F6 goes to the next.
    BOOL PreTranslateMessage(MSG* message) override;
    void RecalcLayout(BOOL notify = TRUE) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    // Shows the active child's shared menu (the frame's own without one) and
    // lists the children at the end of the Window pop-up, the pop-up that
    // holds a window command (0xE130 to 0xE13F); choosing one activates it.
    void OnUpdateFrameMenu();

protected:
    friend class CMDIChildWnd;
    void refreshWindowMenu(HMENU menu, bool listChildren = true);
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    void addChild(CMDIChildWnd* child);
    void removeChild(CMDIChildWnd* child);
    static LRESULT CALLBACK ClientProc(HWND client, UINT message, WPARAM wParam, LPARAM lParam);
    void OpenAnotherWindow(CDocument* doc);

    CWnd m_client;
    std::vector<CMDIChildWnd*> m_children;
    CMDIChildWnd* m_pActiveChild = nullptr;
};

class PLATFORM_AFXUI_EXPORT CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)

public:
    CMDIChildWnd() = default;
    ~CMDIChildWnd() override;

    // A child frame in the client window of the MDI frame given as parent
    // (the application's main window when null).
    BOOL LoadFrame(UINT resourceId, DWORD style = WS_CHILD | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
    CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
    // The menu of the child's document template, shown while it is active.
    HMENU m_hMenuShared = nullptr;
    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();
    BOOL IsMaximized() const;
    // Goes through the client window (WM_MDIDESTROY), as Windows' children do.
    BOOL DestroyWindow() override;
    // Activation: the default show state shows a hidden child and makes it
    // the active one.
    virtual void ActivateFrame(int showCommand = -1);
    void InitialUpdateFrame(BOOL makeVisible = TRUE) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;

protected:
    friend class CMDIFrameWnd;
    // The system commands of its caption: maximise, minimise, restore, next;
    // a press in it (WM_CHILDACTIVATE) makes it the active child.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    CMDIFrameWnd* m_pMDIFrame = nullptr;
    BOOL m_bMaximized = FALSE;
};
