// A status bar as a control bar along the bottom of its parent: panes of
// given widths (the last stretching to the edge when asked), each with a
// text, first the string of its indicator id.
#pragma once

#include <vector>

#include "afxui/CToolBar.h"

#define SBPS_NORMAL 0x0000
#define SBPS_STRETCH 0x0800

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)

public:
    CStatusBar();

    BOOL Create(CWnd* parent, UINT id = 0xE801);
    // One pane per id, its text the id's string.
    BOOL SetIndicators(const UINT* ids, int count);
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    BOOL SetPaneText(int index, LPCSTR text);
    CString GetPaneText(int index) const;
    int GetCount() const { return static_cast<int>(m_Panes.size()); }
    // The pane's rectangle in the bar's client coordinates.
    void GetItemRect(int index, LPRECT rect) const;
    // Places the bar along the bottom of its parent's client area.
    void RepositionInParent();
    int GetHeight() const { return m_nHeight; }

    void OnUpdateCmdUI(CWnd* target, BOOL disableIfNoHandler) override {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();

    struct Pane {
        UINT id;
        UINT style;
        int width;
        CString text;
    };
    std::vector<Pane> m_Panes;
    int m_nHeight = 20;
};
