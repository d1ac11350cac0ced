// Multi-document frames: the main frame holds a client window in which the
// document frames (MDI children) live; one of them is active. A child is
// maximized into the client area or kept at its own place.
#pragma once

#include <vector>

#include "afxui/CFrameWnd.h"

class CMDIChildWnd;

// The commands of the Window pop-up, and those of its list of children.
#define AFX_IDM_WINDOW_FIRST 0xE130
#define AFX_IDM_WINDOW_LAST 0xE13F
#define AFX_IDM_FIRST_MDICHILD 0xFF00

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)

public:
    CMDIFrameWnd() = default;

    // The active child, or null (optionally whether it is maximized).
    CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    void MDIActivate(CMDIChildWnd* child);
    const std::vector<CMDIChildWnd*>& GetChildren() const { return m_children; }
    CWnd* GetClientWindow() { return &m_client; }
    HWND m_hWndMDIClient = nullptr;

    CDocument* GetActiveDocument() override;
    // Commands go to the active child first, then to the frame's own map and
    // the application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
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

    CWnd m_client;
    std::vector<CMDIChildWnd*> m_children;
    CMDIChildWnd* m_pActiveChild = nullptr;
};

class CMDIChildWnd : public CFrameWnd {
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
    BOOL IsMaximized() const { return m_bMaximized; }
    // Activation: the default show state shows a hidden child and makes it
    // the active one.
    virtual void ActivateFrame(int showCommand = -1);
    void InitialUpdateFrame(BOOL makeVisible = TRUE) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;

protected:
    void PostNcDestroy() override;
    void fitToClient();

    CMDIFrameWnd* m_pMDIFrame = nullptr;
    BOOL m_bMaximized = FALSE;
};
