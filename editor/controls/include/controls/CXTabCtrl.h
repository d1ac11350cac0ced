// A tab control whose tabs each carry a child window (a page) and can be
// disabled: a disabled tab is drawn grey and cannot be selected. The control
// draws its tabs itself, in text colours for the selected, normal, disabled
// and mouse-over states (the system colours until one is set). Only a
// mouse-over colour turns on mouse-over tracking.
#pragma once

#include <vector>

#include "pavimocontrols_export.h"
#include "afxui/Controls.h"
#include "win32ui/gdi.h"

class PAVIMOCONTROLS_EXPORT CXTabCtrl : public CTabCtrl {
public:
    // The mouse-over timer and its period.
    static constexpr UINT_PTR kHoverTimer = 1;
    static constexpr UINT kHoverPeriod = 10;

    // Where the pages go inside the control (4, 28 until set).
    void SetPageOrigin(int x, int y);
    void SetActiveTextColor(COLORREF colour);
    void SetIdleTextColor(COLORREF colour);
    void SetGreyTextColor(COLORREF colour);
    void SetHotTextColor(COLORREF colour);

    // A new enabled tab with the page as its item data; the page moves to
    // the page origin and shows only when it is the first tab.
    void AppendPage(CWnd* page, LPCSTR text, int image = -1);
    // The tab takes another page, text and picture and is enabled; the new
    // page is hidden unless its tab is the current one.
    void ReplacePage(int index, CWnd* page, LPCSTR text, int image = -1);
    void SetTabState(int index, BOOL enable);
    BOOL GetTabState(int index) const;
    void RemovePage(int index);
    void RemoveAllPages();
    CWnd* GetPage(int index) const;

    // 1 when the tab is current or became so, 0 for a disabled tab.
    BOOL ActivatePage(int index);
    // The first tab whose text (up to 64 characters) equals the text exactly.
    BOOL ActivateByText(LPCSTR text);
    // The next enabled tab after (forward) or before the current one, with
    // no wrap-around; 0 when there is none.
    BOOL ActivateAdjacent(BOOL forward);

    int GetHotTab() const { return m_nHotTab; }
    BOOL IsHoverTimerRunning() const { return m_bHoverTimer; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSelChanging(NMHDR* header, LRESULT* result);
    void OnSelChange(NMHDR* header, LRESULT* result);
    // FALSE when the move is taken here and not passed on to the control.
    BOOL onMouseMove(POINT at);
    void onHoverTimer();
    void showOnly(int index);
    void repaintTab(int index);
    int tabAt(POINT client) const;
    COLORREF textColour(int index, bool current) const;

    struct TextColour {
        COLORREF colour = 0;
        bool set = false;
    };
    std::vector<int> m_tabStates;
    POINT m_pageOrigin{4, 28};
    TextColour m_active, m_grey, m_idle, m_hot;
    int m_nPreviousTab = 0;
    int m_nHotTab = -1;
    BOOL m_bHoverTimer = FALSE;
    DECLARE_MESSAGE_MAP()
};
