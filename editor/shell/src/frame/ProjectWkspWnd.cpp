#include "shell/frame/ProjectWkspWnd.h"

#include "shell/resource.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"

namespace {

constexpr const char* kBarClass = "PavWorkspaceBar";
constexpr int kDefaultWidth = 260;

void registerBarClass() {
    WNDCLASS windowClass{};
    if (GetClassInfo(nullptr, kBarClass, &windowClass)) return;
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.lpszClassName = kBarClass;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    RegisterClass(&windowClass);
}

CString ownString(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

// The program folder with a sub-folder named by a string, ending in a backslash.
CString programSubFolder(UINT nameId) {
    CPavimoApp* app = PavGetApp();
    return (app != nullptr ? app->GetProgramFolder() : CString()) + ownString(nameId) + "\\";
}

// A catalogue manager of the workspace, made with the workspace's
// attributes and filled from its folder; FALSE when its window cannot be made.
BOOL createCatalogueManager(CGraphLibCatMgr& manager, CWnd* parent, UINT id, const CString& folder) {
    manager.SetAttributes(WorkspaceCatAttributes());
    if (!manager.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id)) return FALSE;
    manager.LoadCatalogueFolder(folder.GetString());
    return TRUE;
}

}  // namespace

CProjectWkspWnd::~CProjectWkspWnd() {
    delete m_pTree;
    delete m_pGraphics;
    delete m_pStockObjects;
}

BOOL CProjectWkspWnd::Create(CWnd* parent, LPCSTR title) {
    registerBarClass();
    if (!CreateEx(0, kBarClass, title, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, kDefaultWidth, 200), parent,
                  ID_PROJECT_WORKSPACE))
        return FALSE;
    m_tabs.Create(this, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST);
    m_pTree = new CProjectTreeWnd;
    m_pTree->CreateEx(0, WC_TREEVIEW, "",
                      WS_CHILD | WS_VISIBLE | TVS_SHOWSELALWAYS | TVS_EDITLABELS | TVS_LINESATROOT | TVS_HASLINES |
                          TVS_HASBUTTONS,
                      CRect(0, 0, 0, 0), &m_tabs, IDC_PROJECT_TREE);
    m_pTree->OnCreated();
    // The graphics library first: its window makes the palette the stock-object icons are drawn through.
    m_pGraphics = new CGraphLibCatMgr;
    createCatalogueManager(*m_pGraphics, &m_tabs, IDC_GRAPHICS_CATALOGUE, programSubFolder(IDS_SYMBOLS_FOLDER));
    m_pStockObjects = new CStockObjCatMgr;
    createCatalogueManager(*m_pStockObjects, &m_tabs, IDC_STOCK_OBJECTS, programSubFolder(IDS_STOCK_OBJECTS_FOLDER));
    const struct {
        CWnd* page;
        UINT title;
        UINT picture;
    } tabs[] = {{m_pGraphics, IDS_TAB_GRAPHICS, IDB_TAB_GRAPHICS},
                {m_pStockObjects, IDS_TAB_OBJECTS, IDB_TAB_OBJECTS},
                {m_pTree, IDS_TAB_PROJECT, IDB_TAB_PROJECT}};
    for (const auto& tab : tabs) {
        const int index = m_tabs.AddTab(tab.page, ownString(tab.title).GetString());
        m_tabs.SetTabIcon(index, tab.picture);
    }
    m_tabs.SetTabFont(reinterpret_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    m_tabs.ActivateTab(kProjectTab);
    layOutTabs();
    return TRUE;
}

CSize CProjectWkspWnd::CalcFixedLayout(BOOL, BOOL horizontal) {
    return horizontal ? CSize(kDefaultWidth, 200) : CSize(kDefaultWidth, 400);
}

BOOL CProjectWkspWnd::OnExtendContextMenu(CMenu* menu) {
    if (m_tabs.GetActiveTab() == kProjectTab && m_pTree != nullptr) return m_pTree->OnExtendContextMenu(menu);
    return TRUE;
}

BOOL CProjectWkspWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (m_tabs.GetActiveTab() == kProjectTab && m_pTree != nullptr && m_pTree->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CControlBar::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CProjectWkspWnd::OnUpdate(void* sender, MvcCommand* message) {
    if (m_pTree != nullptr) m_pTree->OnUpdate(sender, message);
}

// The tree and the two catalogues go before the bar. An open project's model
// stops telling the bar, which may go before the project is closed.
BOOL CProjectWkspWnd::DestroyWindow() {
    if (CPavimoApp* app = PavGetApp(); app != nullptr && app->GetCurrentDoc() != nullptr)
        app->GetCurrentDoc()->RemoveObserver(this);
    for (CWnd* page : {static_cast<CWnd*>(m_pTree), static_cast<CWnd*>(m_pGraphics), static_cast<CWnd*>(m_pStockObjects)})
        if (page != nullptr && page->m_hWnd != nullptr) page->DestroyWindow();
    return CControlBar::DestroyWindow();
}

void CProjectWkspWnd::layOutTabs() {
    if (m_tabs.m_hWnd == nullptr) return;
    CRect inside;
    GetClientRect(&inside);
    m_tabs.SetWindowPos(nullptr, inside.left, inside.top, inside.Width(), inside.Height(),
                        SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CProjectWkspWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CControlBar::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE) layOutTabs();
    return result;
}
