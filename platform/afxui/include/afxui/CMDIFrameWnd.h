// Multi-document frames: the main frame holds a client window in which the
// document frames (MDI children) live; one of them is active. A child is
// maximized into the client area or kept at its own place.
#pragma once

#include <vector>

#include "afxui/CFrameWnd.h"

class CMDIChildWnd;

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

protected:
    friend class CMDIChildWnd;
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
