// The docking "Project Workspace" window: a tab window with the graphics
// library, the stock objects and the project tree. It hears the document's
// model and hands every notification to the project tree.
#pragma once

#include "pavimoshell_export.h"
#include "afxui/CTabWnd.h"
#include "afxui/CToolBar.h"
#include "afxui/Controls.h"
#include "catalogues/CGraphLibCatMgr.h"
#include "catalogues/CStockObjCatMgr.h"
#include "mvc/MvcCommand.h"
#include "shell/frame/ProjectTreeWnd.h"

#define ID_PROJECT_WORKSPACE 3182
#define IDC_PROJECT_TREE 3183
#define IDC_GRAPHICS_CATALOGUE 28611
#define IDC_STOCK_OBJECTS 778

class PAVIMOSHELL_EXPORT CProjectWkspWnd : public CControlBar, public IMvcObserver {
public:
    ~CProjectWkspWnd() override;
    // The bar with its tabs; FALSE when the bar cannot be made.
    BOOL Create(CWnd* parent, LPCSTR title);
    void OnUpdateCmdUI(CWnd*, BOOL) override {}
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    // While the Project tab is active the tree adds its items; else nothing.
    BOOL OnExtendContextMenu(CMenu* menu) override;
    // While the Project tab is active the tree is asked first.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void OnUpdate(void* sender, MvcCommand* message) override;
    BOOL DestroyWindow() override;

    CTabWnd& GetTabWnd() { return m_tabs; }
    CProjectTreeWnd* GetProjectTree() { return m_pTree; }
    CGraphLibCatMgr* GetGraphicsCatalogue() { return m_pGraphics; }
    CStockObjCatMgr* GetStockObjects() { return m_pStockObjects; }
    static constexpr int kProjectTab = 2;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void layOutTabs();

    CTabWnd m_tabs;
    CProjectTreeWnd* m_pTree = nullptr;
    CGraphLibCatMgr* m_pGraphics = nullptr;
    CStockObjCatMgr* m_pStockObjects = nullptr;
};
