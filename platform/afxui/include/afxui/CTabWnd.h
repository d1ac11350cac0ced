// A tab window: a row of tabs over child windows, one of which shows at a
// time (the toolkit's tabbed window, on the window layer's tab control).
#pragma once

#include <vector>

#include "afxui/CWnd.h"
#include "afxui/Controls.h"
#include "platform_afxui_export.h"

class PLATFORM_AFXUI_EXPORT CTabWnd : public CWnd {
    DECLARE_DYNAMIC(CTabWnd)

public:
    // Id of the tab row inside the window.
    static constexpr UINT kTabRowId = 0xE900;

    CTabWnd() = default;
    ~CTabWnd() override;

    BOOL Create(CWnd* parent, DWORD style, UINT id);
    // Adds a tab for a child window of this window; the first tab added is
    // active. Returns the tab's index, -1 on failure.
    int AddTab(CWnd* child, LPCSTR label);
    int GetTabCount() const { return int(m_tabs.size()); }
    // The active tab's window, or null when no tab is active.
    CWnd* GetActiveWnd() const;
    int GetActiveTab() const { return m_nActive; }
    BOOL ActivateTab(int index);
    BOOL ActivateTab(CWnd* child);
    // The area below the tabs, in this window's client coordinates.
    void GetInsideRect(RECT* rect) const;
    CTabCtrl& GetTabRow() { return m_tabRow; }
    // The font of the tab labels.
    void SetTabFont(HFONT font);
    // Shows a 16 x 16 bitmap resource before a tab's label; FALSE when the
    // tab or the picture is not there.
    BOOL SetTabIcon(int index, UINT bitmapId);
    // The tab's picture in GetTabRow()'s image list, -1 for none.
    int GetTabIcon(int index) const;

protected:
    LRESULT OnSize(WPARAM, LPARAM);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void PostNcDestroy() override;
    void layout();

    CTabCtrl m_tabRow;
    std::vector<CWnd*> m_tabs;
    HIMAGELIST m_hTabIcons = nullptr;  // owned
    int m_nActive = -1;

    DECLARE_MESSAGE_MAP()
};
