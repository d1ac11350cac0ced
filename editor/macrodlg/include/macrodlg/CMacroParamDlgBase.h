// The base of the macro commands' parameter dialogs: a suite dialog whose
// help request (the help command and F1) opens the help topic of the
// command "Edit Macro List" through the main window.
#pragma once

#include "mec/CDialogEx.h"

// Help context of "Edit Macro List": 0x10000 + 33277.
#define MACRO_DIALOG_HELP_CONTEXT 98813
// The help viewer's command: look the topic up by its context id.
#define MACRO_DIALOG_HELP_COMMAND 15

class CMacroParamDlgBase : public CDialogEx {
public:
    CMacroParamDlgBase(UINT templateId, CWnd* parent);

protected:
    void OnHelp();
    LRESULT OnCommandHelp(WPARAM, LPARAM);
    // The dialog module's text of a string id; empty when missing.
    static CString LoadText(UINT id);
    // An error box (error icon) with the text of a string id.
    void ShowError(UINT textId);

    DECLARE_MESSAGE_MAP()
};
