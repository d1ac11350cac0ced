#include "macrodlg/CMacroDlgLedStates.h"

#include "macrodlg/resource.h"

namespace {

struct LedChoice {
    int button;
    SHORT opcode;
};
const LedChoice kChoices[] = {
    {IDC_MACRO_LED_ON, 92}, {IDC_MACRO_LED_OFF, 93}, {IDC_MACRO_LED_BLINK, 94}, {IDC_MACRO_LED_DEFAULT, 95}};

}  // namespace

CMacroDlgLedStates::CMacroDlgLedStates(CWnd* parent) : CMacroParamDlgBase(IDD_MACRO_LED_STATES, parent) {}

void CMacroDlgLedStates::DoDataExchange(CDataExchange* exchange) {
    CMacroParamDlgBase::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_MACRO_LED_NUMBER, m_nLed);
}

BOOL CMacroDlgLedStates::OnInitDialog() {
    CMacroParamDlgBase::OnInitDialog();
    UpdateData(FALSE);
    for (const LedChoice& choice : kChoices)
        if (m_nOpcode == choice.opcode) CheckDlgButton(choice.button, BST_CHECKED);
    return TRUE;
}

void CMacroDlgLedStates::OnOK() {
    for (const LedChoice& choice : kChoices)
        if (IsDlgButtonChecked(choice.button) == BST_CHECKED) m_nOpcode = choice.opcode;
    // The number is checked for being one, not for its range.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}
