#include "macrodlg/CMacroDlgControllerCmd.h"

#include "macrodlg/resource.h"

namespace {

constexpr int kCommandTextLimit = 60;

}  // namespace

CMacroDlgControllerCmd::CMacroDlgControllerCmd(CWnd* parent) : CMacroParamDlgBase(IDD_MACRO_CONTROLLER_CMD, parent) {}

void CMacroDlgControllerCmd::DoDataExchange(CDataExchange* exchange) {
    CMacroParamDlgBase::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_MACRO_EDIT_FIRST, m_strCommand);
}

BOOL CMacroDlgControllerCmd::OnInitDialog() {
    CMacroParamDlgBase::OnInitDialog();
    if (CWnd* edit = GetDlgItem(IDC_MACRO_EDIT_FIRST)) edit->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(kCommandTextLimit));
    SetDlgItemText(IDC_MACRO_EDIT_FIRST, m_strCommand);
    return TRUE;
}

void CMacroDlgControllerCmd::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}
