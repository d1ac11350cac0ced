/*
 * Edits one value as text in m_strValue. The text is exchanged unchecked and reaches the member
 * only when OK runs the exchange, so Cancel leaves the member as it was.
 */
#include "macrodlg/CMacroDlgWritetoController.h"

#include "macrodlg/resource.h"

namespace {

// The value text the plug-in's conversion takes.
constexpr int kValueTextLimit = 255;

}  // namespace

CMacroDlgWritetoController::CMacroDlgWritetoController(CWnd* parent)
    : CMacroParamDlgBase(IDD_MACRO_WRITE_CONTROLLER, parent) {}

void CMacroDlgWritetoController::DoDataExchange(CDataExchange* exchange) {
    CMacroParamDlgBase::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_MACRO_WRITE_VALUE, m_strValue);
}

BOOL CMacroDlgWritetoController::OnInitDialog() {
    CMacroParamDlgBase::OnInitDialog();
    // The limit applies to what the user types or pastes; text set by the program, as on the next
    // line, is not shortened by it.
    if (CWnd* edit = GetDlgItem(IDC_MACRO_WRITE_VALUE)) edit->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(kValueTextLimit));
    SetDlgItemText(IDC_MACRO_WRITE_VALUE, m_strValue);
    return TRUE;
}

void CMacroDlgWritetoController::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}
