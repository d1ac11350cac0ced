#include "macrodlg/CMacroDlgPortAssignment.h"

#include <iterator>

#include "macrodlg/resource.h"

namespace {

// The actions in the order of their stored values.
const char* const kActions[] = {
    "0 - Assign to Panel",
    "1 - Assign to Internal Controller (User mode)",
    "2 - assign to Internal Controller (Service mode)",
    "3 - Assign to Next Avaliable Mode",
    "4 - Assign to Previous Avaliable Mode",
};
const char* const kModules[] = {"1", "2", "3", "4", "5", "6"};
// Only the actions that assign the port to a module take its address.
constexpr int kFirstActionWithoutModule = 2;

void Fill(CComboBox& list, const char* const* texts, int count, int selection) {
    for (int i = 0; i < count; ++i) list.AddString(texts[i]);
    list.SetCurSel(selection >= 0 && selection < count ? selection : -1);
}

}  // namespace

BEGIN_MESSAGE_MAP(CMacroDlgPortAssignment, CMacroParamDlgBase)
    ON_CBN_SELCHANGE(IDC_MACRO_PORT_ACTION, OnActionChanged)
END_MESSAGE_MAP()

CMacroDlgPortAssignment::CMacroDlgPortAssignment(CWnd* parent)
    : CMacroParamDlgBase(IDD_MACRO_PORT_ASSIGNMENT, parent) {}

void CMacroDlgPortAssignment::DoDataExchange(CDataExchange* exchange) {
    CMacroParamDlgBase::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_MACRO_PORT_MODULE, m_moduleList);
    DDX_Control(exchange, IDC_MACRO_PORT_ACTION, m_actionList);
}

BOOL CMacroDlgPortAssignment::OnInitDialog() {
    CMacroParamDlgBase::OnInitDialog();
    if (m_nPort == 0) CheckDlgButton(IDC_MACRO_PLC_PORT, BST_CHECKED);
    if (m_nPort == 1) CheckDlgButton(IDC_MACRO_RADIO_SECOND, BST_CHECKED);
    Fill(m_actionList, kActions, static_cast<int>(std::size(kActions)), m_nAction);
    Fill(m_moduleList, kModules, static_cast<int>(std::size(kModules)), m_nModule);
    ShowModule(m_nAction < kFirstActionWithoutModule);
    return TRUE;
}

void CMacroDlgPortAssignment::ShowModule(bool show) {
    ShowDlgItem(IDC_MACRO_PORT_MODULE, show ? SW_SHOW : SW_HIDE);
    ShowDlgItem(IDC_MACRO_PORT_MODULE_TEXT, show ? SW_SHOW : SW_HIDE);
}

void CMacroDlgPortAssignment::OnActionChanged() {
    m_nAction = m_actionList.GetCurSel();
    ShowModule(m_nAction < kFirstActionWithoutModule);
}

void CMacroDlgPortAssignment::OnOK() {
    if (IsDlgButtonChecked(IDC_MACRO_RADIO_SECOND) == BST_CHECKED) m_nPort = 1;
    if (IsDlgButtonChecked(IDC_MACRO_PLC_PORT) == BST_CHECKED) m_nPort = 0;
    // A list without a selection gives -1.
    m_nAction = m_actionList.GetCurSel();
    m_nModule = m_moduleList.GetCurSel();
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}
