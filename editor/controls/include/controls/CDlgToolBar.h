// A tool bar that a dialog or a property page shows in place of a hidden
// placeholder control, loaded from a tool-bar resource and the bitmap of the
// same id. Buttons can be check boxes or members of a check group; the
// owner checks and releases them by command. On the idle update message
// (WM_IDLEUPDATECMDUI, sent to the dialog's descendants) the dialog's own
// update handlers enable and check the buttons. Tool tips are the tip parts
// of the commands' strings.
#pragma once

#include <map>

#include "pavimocontrols_export.h"
#include "controls/CPavToolBarCtrl.h"

class PAVIMOCONTROLS_EXPORT CDlgToolBar : public CPavToolBarCtrl {
public:
    static constexpr UINT kIdleUpdateMessage = 0x0363;  // WM_IDLEUPDATECMDUI
    // The id frame windows give their main tool bar; dialog bars take it too.
    static constexpr UINT kStandardId = 0xE800;

    // Styles are taken when the bar is loaded: call before CreateOver.
    void SetButtonStyle(int command, BYTE style) { m_styles[command] = style; }
    // A flat bar at the placeholder's place with the standard tool-bar id;
    // the placeholder is hidden. FALSE when the placeholder or the resource
    // is missing.
    BOOL CreateOver(CWnd* parent, UINT placeholderId, UINT resourceId);
    // The same with another id, for a second bar in the dialog.
    BOOL CreateOver(CWnd* parent, UINT placeholderId, UINT resourceId, UINT id);

    void CheckButton(int command, BOOL checked);
    BOOL IsButtonChecked(int command) const;

    // The command-UI update of every visible button with the parent as the
    // command target; disableIfNoHandler greys a button whose command has
    // no handler.
    void UpdateButtons(BOOL disableIfNoHandler);

    // A button's tool tip, as the main tool bars show it: the tip part (after
    // the line break) of the command's string, found through the resource
    // chain; empty when the command has no string.
    static CString ToolTipOf(UINT command);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The bar asks its dialog for tips; the dialog hands the request back
    // to the bar, which answers it.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BYTE LoadedButtonStyle(int command) const override;

private:
    std::map<int, BYTE> m_styles;
};
