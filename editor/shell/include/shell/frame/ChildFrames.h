// The MDI child frames of the editor: they open maximized; the page editor's
// frame paints a grey surround around a page view smaller than itself.
#pragma once

#include "pavimoshell_export.h"
#include "afxui/afxwin.h"

class PAVIMOSHELL_EXPORT CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)

public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The default show state shows a hidden frame maximized.
    void ActivateFrame(int showCommand = -1) override;
};

class CPageFrame : public CChildFrame {
    DECLARE_DYNCREATE(CPageFrame)

public:
    // Fills the client area outside the view with grey and draws a raised
    // edge 3 pixels around a view smaller than the frame.
    BOOL OnEraseBkgnd(HDC dc);
    void RecalcLayout(BOOL notify = TRUE) override;
    DECLARE_MESSAGE_MAP()
};

// The alarm list's frame: the tabs "Message" (the grid) and "Preview" (every
// alarm as the panel lists it) along its bottom edge.
class PAVIMOSHELL_EXPORT CScrltabsMDIChildWnd : public CChildFrame {
    DECLARE_DYNCREATE(CScrltabsMDIChildWnd)

public:
    static constexpr int kMessageTab = 0;
    static constexpr int kPreviewTab = 1;

    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    void InitialUpdateFrame(BOOL makeVisible = TRUE) override;
    void RecalcLayout(BOOL notify = TRUE) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Shows the tab's view; the grid stays the frame's active view.
    void ShowTab(int tab);
    int GetShownTab() const { return m_nShown; }
    CView* GetPreview() const { return m_pPreview; }
    HWND GetTabs() const { return m_hTabs; }
    // The shared horizontal (SB_HORZ) or vertical (SB_VERT) scroll bar.
    HWND GetSharedScrollBar(int bar) const { return m_hSharedBars[bar == SB_VERT ? 1 : 0]; }

protected:
    void PostNcDestroy() override;

private:
    CView* m_pPreview = nullptr;
    HWND m_hTabs = nullptr;
    HWND m_hSharedBars[2] = {nullptr, nullptr};
    int m_nShown = kMessageTab;
};

class CAlarmClassChildWnd : public CChildFrame {
    DECLARE_DYNCREATE(CAlarmClassChildWnd)
};

class CRecipeChildWnd : public CChildFrame {
    DECLARE_DYNCREATE(CRecipeChildWnd)
};
