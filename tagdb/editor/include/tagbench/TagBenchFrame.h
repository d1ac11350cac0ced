// The tag editor's main window: it owns the program-wide managers, the tool
// bar, the status bar with the controller pane and the docking dictionary
// window; it routes commands to the managers, turns help requests into HTML
// Help calls and keeps the grid colours and the other settings.
#pragma once

#include <memory>

#include "tagbench_export.h"
#include "afxui/CStatusBar.h"
#include "afxui/SECMDIFrameWnd.h"
#include "afxui/SECToolBarMgr.h"
#include "win32ui/accelerators.h"
#include "tagbench/DicTree.h"

class TAGBENCH_EXPORT CMainFrame : public SECMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* message) override;
    void WinHelp(DWORD_PTR data, UINT command = 1) override;

    // The controller pane's text: "controller - model", or empty.
    void SetControllerInfo(const CString& controller, const CString& model);
    const CString& GetControllerInfo() const { return m_strControllerInfo; }
    // Pop-up help of a control: TRUE when HTML Help opened a window.
    BOOL PopupHelp(CWnd* control, const DWORD* table = nullptr, LPCSTR file = nullptr);

    CDicWkspWnd& GetWorkspace() { return m_wndWorkspace; }
    CStatusBar& GetStatusBar() { return m_wndStatusBar; }
    SECToolBarMgr* GetToolBarMgr() { return m_pToolBarMgr; }

    // The grid colours.
    COLORREF m_crAltText = 0, m_crAltBack = 0xFFFFFF, m_crText = 0, m_crBack = 0xFFFFFF;
    BOOL m_bAltRows = FALSE;

    // Reads and writes the settings of the registry.
    void LoadSettings();
    void SaveSettings();

    void OnClose();
    void OnDestroy();
    void OnViewWorkspace();
    void OnUpdateViewWorkspace(CCmdUI* ui);
    void OnViewStatusBar();
    void OnUpdateViewStatusBar(CCmdUI* ui);
    void OnViewToolbar();
    void OnUpdateViewToolbar(CCmdUI* ui);
    void OnUpdateControllerPane(CCmdUI* ui);
    void OnCustomize();
    void OnHelpFinder() {}
    void OnHelp();
    LRESULT OnHelpInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnExtendBarContextMenu(WPARAM wParam, LPARAM lParam);

protected:
    int OnCreate(LPCREATESTRUCT cs, CCreateContext* context) override;

    SECToolBarMgr* m_pToolBarMgr = nullptr;
    std::vector<UINT> m_defaultButtons;
    CStatusBar m_wndStatusBar;
    CDicWkspWnd m_wndWorkspace;
    CString m_strControllerInfo;
    HACCEL m_hAccelTable = nullptr;
    HBITMAP m_hControllerIcon = nullptr;

private:
    void setUpControllerPane();

    DECLARE_MESSAGE_MAP()
};

CMainFrame* TagBenchMainFrame();
