// An edit, subclassed over a dialog's edit, whose change notice reaches the
// dialog a short time after the typing stopped rather than at every key:
// pages that check and rewrite a typed value then see the whole value.
#pragma once

#include "pavimocontrols_export.h"
#include "afxui/Controls.h"

class PAVIMOCONTROLS_EXPORT CDelayEdit : public CEdit {
public:
    static constexpr UINT_PTR kDelayTimer = 77;
    static constexpr UINT kDefaultDelay = 700;

    explicit CDelayEdit(UINT delay = kDefaultDelay) : m_nDelay(delay) {}

    // Holds the edit's change notice back until the delay passed without
    // another change; the notice then goes to the parent as usual.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void passChangeOn();

    UINT m_nDelay;
    bool m_bPassing = false;
};
