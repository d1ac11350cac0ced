// The editor's status bar: in project mode it shows its panes (the project
// panes and the key indicators); in text mode one text over the project
// panes, which the frame sends it.
#pragma once

#include "pavimoshell_export.h"
#include "afxui/CStatusBar.h"

// Switches the mode: wParam 0 project panes, 1 text.
#define WM_PAVSTATUS_MODE (WM_USER + 9)
// Sets the text of text mode: wParam 511, lParam the text.
#define WM_PAVSTATUS_TEXT (WM_USER + 1)
#define PAVSTATUS_TEXT_PANE 511

class PAVIMOSHELL_EXPORT CPavimoStatusBar : public CStatusBar {
    DECLARE_DYNAMIC(CPavimoStatusBar)

public:
    int GetMode() const { return m_nMode; }
    const CString& GetText() const { return m_strText; }
    // What the page view is doing with the mouse: 0 nothing, 1 dragging the
    // selection, 2 drawing a new object, 3 a rubber band.
    int m_nTrackingMode = 0;
    // What the page view drags, in screen pixels, while the mode is not 0:
    // the size pane shows its size.
    CRect m_rectTracking;
    // A 15 x 15 picture at the left of a pane, shown with the project panes.
    BOOL SetPaneIcon(int index, UINT pictureId);
    using CStatusBar::SetPaneIcon;
    UINT GetPaneIcon(int index) const;

    // Long work shows its text and a bar filled to its position in text
    // mode; the end brings the panes back as they were.
    void BeginProgress(const CString& text, int low, int high);
    void SetProgress(int position);
    void EndProgress();
    bool InProgress() const { return m_bProgress; }
    // How far the bar is filled, 0 to 100.
    int GetProgressPercent() const;

protected:
    LRESULT OnSetMode(WPARAM mode, LPARAM);
    LRESULT OnSetText(WPARAM pane, LPARAM text);
    void DrawPanes(HDC dc, const RECT& client) override;
    void DrawProgress(HDC dc, const RECT& pane);

    int m_nMode = 1;
    CString m_strText;
    int m_nIconPane = -1;
    UINT m_nIconId = 0;
    CBitmap m_icon;
    bool m_bProgress = false;
    int m_nProgressLow = 0, m_nProgressHigh = 100, m_nProgressPos = 0;
    int m_nModeBefore = 1;
    CString m_strTextBefore;
    DECLARE_MESSAGE_MAP()
};

// The main window's status bar shows a progress for as long as this lives;
// nothing without a main window.
class PAVIMOSHELL_EXPORT CStatusProgress {
public:
    CStatusProgress(const CString& text, int low, int high);
    ~CStatusProgress();
    CStatusProgress(const CStatusProgress&) = delete;
    CStatusProgress& operator=(const CStatusProgress&) = delete;
    void Set(int position);

    // The main window's status bar; null when there is none.
    static CPavimoStatusBar* MainStatusBar();
};
