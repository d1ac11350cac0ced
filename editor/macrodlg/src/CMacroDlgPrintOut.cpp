/*
 * Lets the user pick one of three opcodes for a command. Opening checks the button whose table
 * entry matches m_nOpcode, and OK reads the buttons back through the same table.
 */
#include "macrodlg/CMacroDlgPrintOut.h"

#include "macrodlg/resource.h"

namespace {

// The toggles in the order of their buttons.
struct PrintChoice {
    int button;
    SHORT opcode;
};
const PrintChoice kChoices[] = {
    {IDC_MACRO_RADIO_FIRST, 7}, {IDC_MACRO_RADIO_SECOND, 54}, {IDC_MACRO_RADIO_THIRD, 61}};

}  // namespace

CMacroDlgPrintOut::CMacroDlgPrintOut(CWnd* parent) : CMacroParamDlgBase(IDD_MACRO_PRINT_OUT, parent) {}

BOOL CMacroDlgPrintOut::OnInitDialog() {
    CMacroParamDlgBase::OnInitDialog();
    for (const PrintChoice& choice : kChoices)
        if (m_nOpcode == choice.opcode) CheckDlgButton(choice.button, BST_CHECKED);
    return TRUE;
}

void CMacroDlgPrintOut::OnOK() {
    // With no button checked, nothing is assigned and the opcode the dialog was opened with stays.
    for (const PrintChoice& choice : kChoices)
        if (IsDlgButtonChecked(choice.button) == BST_CHECKED) m_nOpcode = choice.opcode;
    EndDialog(IDOK);
}
