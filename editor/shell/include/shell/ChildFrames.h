// The MDI child frames of the editor: they open maximized; the page editor's
// frame paints a grey surround around a page view smaller than itself.
#pragma once

#include "afxui/afxwin.h"

class CChildFrame : public CMDIChildWnd {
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

class CScrltabsMDIChildWnd : public CChildFrame {
    DECLARE_DYNCREATE(CScrltabsMDIChildWnd)
};

class CAlarmClassChildWnd : public CChildFrame {
    DECLARE_DYNCREATE(CAlarmClassChildWnd)
};

class CRecipeChildWnd : public CChildFrame {
    DECLARE_DYNCREATE(CRecipeChildWnd)
};
