/*
 * Common ground of the macro parameter dialogs: it routes the help command and the help message to
 * one help page and loads texts from the module's own strings.
 */
#include "macrodlg/CMacroParamDlgBase.h"

#include "MacroDlgModule.h"
#include "afxui/CPropertySheet.h"
#include "afxui/CWinApp.h"
#include "afxui/CommandIds.h"

BEGIN_MESSAGE_MAP(CMacroParamDlgBase, CDialogEx)
    ON_COMMAND(ID_HELP, OnHelp)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CMacroParamDlgBase::CMacroParamDlgBase(UINT templateId, CWnd* parent) : CDialogEx(templateId, parent) {}

void CMacroParamDlgBase::OnHelp() {
    if (CWnd* main = AfxGetMainWnd()) main->WinHelp(MACRO_DIALOG_HELP_CONTEXT, MACRO_DIALOG_HELP_COMMAND);
}

LRESULT CMacroParamDlgBase::OnCommandHelp(WPARAM, LPARAM) {
    OnHelp();
    // A nonzero result marks the help request as handled, so the framework does not pass it on to
    // a parent window.
    return TRUE;
}

CString CMacroParamDlgBase::LoadText(UINT id) { return macrodlg::OwnString(id); }

void CMacroParamDlgBase::ShowError(UINT textId) { MessageBox(LoadText(textId), nullptr, MB_ICONERROR); }
