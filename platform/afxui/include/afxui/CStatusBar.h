// The status bar of a frame: a row of panes along the frame's bottom. A pane
// is as wide as the text of the string with its indicator id (so a program
// sizes its panes by their strings; id 0 has no string); the first pane, the
// message pane, also takes the room the others leave. The frame keeps its client area
// above the bar while the bar is shown.
#pragma once

#include <vector>

#include "afxui/CWnd.h"
#include "win32ui/gdi.h"
#include "platform_afxui_export.h"

#define ID_SEPARATOR 0
// Pane styles: a stretching pane takes the room the others leave.
#define SBPS_NORMAL 0x0000
#define SBPS_STRETCH 0x0800
// A pane its update handler disabled: drawn without its text.
#define SBPS_DISABLED 0x04000000

class CCmdTarget;

class PLATFORM_AFXUI_EXPORT CStatusBar : public CWnd {
    DECLARE_DYNAMIC(CStatusBar)

public:
    // A child bar of the parent with the id (the frame's status bar id by default).
    virtual BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = 0xE801);
    BOOL SetIndicators(const UINT* ids, int count);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    UINT GetItemID(int index) const;
    // The pane of the indicator id, -1 when there is none.
    int CommandToIndex(UINT id) const;
    BOOL SetPaneText(int index, LPCSTR text, BOOL update = TRUE);
    CString GetPaneText(int index) const;
    // FALSE once an update handler disabled the pane, until one enables it.
    BOOL IsPaneEnabled(int index) const;
    // The pane's rectangle in the bar's client area.
    void GetItemRect(int index, LPRECT rect) const;
    // The bar's height for the frame's layout.
    int GetBarHeight() const;
    int GetHeight() const { return GetBarHeight(); }
    // A pane's indicator id, style and width in pixels.
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    // A picture drawn at the pane's left, its text after it; the pane grows
    // by the picture's width. The bar does not own the bitmap; null removes it.
    void SetPaneIcon(int index, HBITMAP icon);
    HBITMAP GetPaneIcon(int index) const;
    // The tooltip text of a pane, shown while the pointer is over it.
    void SetPaneTipText(int index, LPCSTR text);
    CString GetPaneTipText(int index) const;
    // Along the bottom of the parent's client area, at the parent's width
    // (a bar in a dialog, which no frame lays out).
    void RepositionInParent();
    // Asks the routing of the target for the state of every indicator pane
    // (CCmdUI with m_pOther = the bar); a text an update handler set shows,
    // and a pane it disabled shows empty.
    void UpdatePanes(CCmdTarget* target);

protected:
    struct Pane {
        UINT id = 0;
        int width = 0;  // 0 for the message pane
        UINT style = SBPS_NORMAL;
        CString text;
        HBITMAP icon = nullptr;
        int iconWidth = 0;
        CString tip;
    };
    // The pane's width on the bar: its own and its picture's.
    static int shownWidth(const Pane& pane);
    void setPaneEnabled(int index, BOOL enabled);
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnEraseBackground(WPARAM, LPARAM) { return TRUE; }
    LRESULT OnMouseMove(WPARAM, LPARAM lParam);
    // Draws the panes; a bar that shows something else overrides it.
    virtual void DrawPanes(HDC dc, const RECT& client);

    std::vector<Pane> m_panes;
    DECLARE_MESSAGE_MAP()
};
