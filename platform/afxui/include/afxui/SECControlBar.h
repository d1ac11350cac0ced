// A sizeable control bar that holds windows of its own (a tree, a list) and
// docks on a side of a docking frame like the tool bars do.
#pragma once

#include "afxui/CToolBar.h"
#include "platform_afxui_export.h"

class PLATFORM_AFXUI_EXPORT SECControlBar : public CControlBar {
    DECLARE_DYNAMIC(SECControlBar)

public:
    SECControlBar();
    // A child bar of the frame with its title (the window text), its bar
    // style and extended style.
    virtual BOOL Create(CWnd* parent, LPCSTR title, DWORD style, DWORD exStyle, UINT id);
    // The size across the side it docks on (width on the left or right).
    void SetDockedExtent(int extent) { m_nExtent = extent; }
    int GetDockedExtent() const { return m_nExtent; }
    DWORD GetExBarStyle() const { return m_dwExBarStyle; }
    // The client area less the border the bar draws.
    void GetInsideRect(CRect& rect) const;

    void OnUpdateCmdUI(CWnd*, BOOL) override {}
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;

protected:
    int m_nExtent = 200;
    DWORD m_dwExBarStyle = 0;
};
