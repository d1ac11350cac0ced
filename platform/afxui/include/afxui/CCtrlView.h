// Views that are a common control: the view's own window is a list or tree
// control, so the control's notifications reach the view reflected and its
// items are reached through GetListCtrl or GetTreeCtrl.
#pragma once

#include "afxui/CFrameWnd.h"
#include "afxui/Controls.h"
#include "platform_afxui_export.h"

class PLATFORM_AFXUI_EXPORT CCtrlView : public CView {
    DECLARE_DYNAMIC(CCtrlView)

public:
    CCtrlView(LPCSTR className, DWORD style) : m_strClass(className), m_dwDefaultStyle(style) {}
    BOOL CreateChild(CWnd* parent, CFrameWnd* frame, const RECT& rect, UINT id) override;

protected:
    CString m_strClass;
    DWORD m_dwDefaultStyle;
};

class PLATFORM_AFXUI_EXPORT CListView : public CCtrlView {
    DECLARE_DYNAMIC(CListView)

public:
    CListView();
    ~CListView() override;
    // The control is the view's own window.
    CListCtrl& GetListCtrl() const;

private:
    mutable CListCtrl m_list;
};

class PLATFORM_AFXUI_EXPORT CTreeView : public CCtrlView {
    DECLARE_DYNAMIC(CTreeView)

public:
    CTreeView();
    ~CTreeView() override;
    CTreeCtrl& GetTreeCtrl() const;

private:
    mutable CTreeCtrl m_tree;
};
