// A tool bar placed in a dialog or a property page, loaded from a tool-bar
// resource and the bitmap of the same id. Button clicks reach the parent as
// WM_COMMAND with the button's command.
#pragma once

#include "pavimocontrols_export.h"
#include "afxui/CWnd.h"
#include "win32ui/commctrl.h"
#include "win32ui/styles.h"

class PAVIMOCONTROLS_EXPORT CPavToolBarCtrl : public CWnd {
public:
    // A child tool bar (the common tool-bar control) at the rectangle.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Adds the resource's buttons (image i for item i); an item 0 becomes a
    // button with command 0. 0 when the resource or its bitmap is missing.
    BOOL LoadToolBar(UINT resourceId);

    BOOL HideButton(int command, BOOL hide = TRUE);
    BOOL IsButtonHidden(int command) const;
    int GetButtonCount() const;
    // The command of the button at an index; -1 beyond the last.
    int GetButtonCommand(int index) const;
    int CommandToIndex(int command) const;
    // The number of buttons neither hidden nor separators.
    int CountVisibleButtons() const;
    SIZE GetButtonSize() const;

protected:
    // The style a loaded button gets; plain buttons unless a bar says more.
    virtual BYTE LoadedButtonStyle(int command) const { return TBSTYLE_BUTTON; }
};
