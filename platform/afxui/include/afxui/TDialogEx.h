// A dialog or property page that answers the help key for the control that
// has the focus: the derived class gives the control its help (a pop-up
// text, say); when it does not, the help request goes its usual way.
#pragma once

#include "afxui/CPropertySheet.h"

template <class Base>
class TDialogEx : public Base {
public:
    using Base::Base;

protected:
    // The help of one control; FALSE leaves the request to the base.
    virtual BOOL OnControlHelp(CWnd* control) { return FALSE; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMANDHELP) {
            const HWND focus = ::GetFocus();
            if (focus != nullptr && focus != this->m_hWnd && ::IsChild(this->m_hWnd, focus) &&
                OnControlHelp(CWnd::FromHandle(focus)))
                return TRUE;
        }
        return Base::WindowProc(message, wParam, lParam);
    }
};
