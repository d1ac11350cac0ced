// A tab control whose tabs can be disabled: a disabled tab is drawn embossed
// and cannot be chosen by a click or the keyboard. Tabs 0 to 31 can be
// enabled and disabled one by one; tabs 32 and above count as disabled.
#pragma once

#include "mec_export.h"
#include "afxui/afxwin.h"

class MEC_EXPORT CTabCtrlEx : public CTabCtrl {
public:
    CTabCtrlEx() = default;

    // Subclasses the control and gives it fixed-size owner-drawn tabs.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    BOOL EnableTab(int tab, BOOL enable);
    BOOL IsTabEnabled(int tab) const;
    int NextEnabledTab(int from, BOOL wrap) const;
    int PrevEnabledTab(int from, BOOL wrap) const;
    // Asks the parent, selects the tab and tells the parent; FALSE when refused.
    BOOL SetActiveTab(UINT tab);
    // For a property sheet's own message pre-translation: Ctrl+Tab and
    // Ctrl+Page Down go to the next enabled tab (with Shift the previous),
    // Ctrl+Page Up to the previous. TRUE when the key was used.
    BOOL TranslatePropSheetMsg(MSG* message);

    // Added after the tab control's own virtual operations.
    virtual void OnDrawText(CDC& dc, CRect rect, CString text, BOOL disabled);
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    BOOL PreTranslateMessage(MSG* message) override;

    DWORD GetEnabledMask() const { return m_dwEnabled; }

protected:
    BOOL OnSelChanging(NMHDR* header, LRESULT* result);

    DWORD m_dwEnabled = 0xFFFFFFFF;

    DECLARE_MESSAGE_MAP()
};
