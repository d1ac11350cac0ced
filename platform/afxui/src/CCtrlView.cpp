/*
 * Views whose own window is a list or tree control, created from the window class name the
 * constructor passes on. The accessors lend the view's handle to a control object, and the
 * destructors take it back.
 */
#include "afxui/CCtrlView.h"

#include "win32ui/commctrl.h"

IMPLEMENT_DYNAMIC(CCtrlView, CView)
IMPLEMENT_DYNAMIC(CListView, CCtrlView)
IMPLEMENT_DYNAMIC(CTreeView, CCtrlView)

BOOL CCtrlView::CreateChild(CWnd* parent, CFrameWnd* frame, const RECT& rect, UINT id) {
    m_pFrame = frame;
    return CreateEx(0, m_strClass.GetString(), nullptr, m_dwDefaultStyle | WS_CHILD | WS_VISIBLE, rect, parent, id);
}

CListView::CListView() : CCtrlView(WC_LISTVIEW, 0) {}

// The control object only borrows the view's handle.
CListView::~CListView() { m_list.m_hWnd = nullptr; }

CListCtrl& CListView::GetListCtrl() const {
    // Set on each call, so the object follows the view's current handle.
    m_list.m_hWnd = m_hWnd;
    return m_list;
}

CTreeView::CTreeView() : CCtrlView(WC_TREEVIEW, 0) {}

CTreeView::~CTreeView() { m_tree.m_hWnd = nullptr; }

CTreeCtrl& CTreeView::GetTreeCtrl() const {
    m_tree.m_hWnd = m_hWnd;
    return m_tree;
}
