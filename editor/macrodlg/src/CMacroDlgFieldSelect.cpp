#include "macrodlg/CMacroDlgFieldSelect.h"

#include "macrodlg/resource.h"

namespace {

// The field-movement commands: opcode without and with automatic scrolling.
struct OpcodePair {
    int plain, scrolling;
};
const OpcodePair kPairs[] = {{20, 151}, {87, 152}, {107, 154}, {108, 153}};

}  // namespace

CMacroDlgFieldSelect::CMacroDlgFieldSelect(CWnd* parent) : CMacroParamDlgBase(IDD_MACRO_FIELD_SELECT, parent) {}

void CMacroDlgFieldSelect::DoDataExchange(CDataExchange* exchange) {
    CMacroParamDlgBase::DoDataExchange(exchange);
    DDX_Check(exchange, IDC_MACRO_CHECK_FIRST, m_bAutoScroll);
}

BOOL CMacroDlgFieldSelect::OnInitDialog() {
    CMacroParamDlgBase::OnInitDialog();
    UpdateData(FALSE);
    if (GetDlgItem(IDC_MACRO_CHECK_FIRST)) {
        bool scrolling = false;
        for (const OpcodePair& pair : kPairs) scrolling = scrolling || m_nOpcode == pair.scrolling;
        CheckDlgButton(IDC_MACRO_CHECK_FIRST, scrolling ? BST_CHECKED : BST_UNCHECKED);
    }
    return TRUE;
}

void CMacroDlgFieldSelect::OnOK() {
    const bool scrolling = IsDlgButtonChecked(IDC_MACRO_CHECK_FIRST) == BST_CHECKED;
    for (const OpcodePair& pair : kPairs)
        if (m_nOpcode == pair.plain || m_nOpcode == pair.scrolling) {
            m_nOpcode = scrolling ? pair.scrolling : pair.plain;
            break;
        }
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}
