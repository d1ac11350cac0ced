/*
 * Edits the Forth interpreter's enable flag and binary file name, and hands both to the apply
 * callback at OK. The file field can be edited only while the box is ticked, but its text is
 * passed on either way.
 */
#include "projectdlg/ForthCfgDlg.h"

#include "projectdlg/resource.h"

BEGIN_MESSAGE_MAP(CForthCfgDlg, CDialog)
    ON_BN_CLICKED(IDC_FORTH_ENABLE, OnEnableClicked)
END_MESSAGE_MAP()

CForthCfgDlg::CForthCfgDlg(std::string fileName, BOOL enabled, Apply apply, CWnd* parent)
    : CDialog(IDD_FORTH_CONFIG, parent), m_strFileName(std::move(fileName)), m_bEnabled(enabled),
      m_apply(std::move(apply)) {}

BOOL CForthCfgDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_fileEdit.Initialize(IDC_FORTH_FILE, this);
    m_fileEdit.SetDialogTitle("Open Forth binary file");
    m_fileEdit.SetDefaultExtension(".fsm");
    m_fileEdit.SetFileFilter("Forth files (*.fsu, *.fsm)|*.fsu;*.fsm|All files (*.*)|*.*|");
    SetDlgItemText(IDC_FORTH_FILE, m_strFileName.c_str());
    CheckDlgButton(IDC_FORTH_ENABLE, m_bEnabled ? BST_CHECKED : BST_UNCHECKED);
    // Called directly because setting the check mark from code sends no click, and the file field
    // must match it from the start.
    OnEnableClicked();
    return TRUE;
}

void CForthCfgDlg::OnEnableClicked() {
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FORTH_FILE), IsDlgButtonChecked(IDC_FORTH_ENABLE) == BST_CHECKED);
}

void CForthCfgDlg::OnOK() {
    CString text;
    GetDlgItemText(IDC_FORTH_FILE, text);
    m_strFileName = text.GetString();
    m_bEnabled = IsDlgButtonChecked(IDC_FORTH_ENABLE) == BST_CHECKED;
    // The controls are read before the dialog ends; the callback then works from the members.
    CDialog::OnOK();
    if (m_apply) m_apply(m_strFileName, m_bEnabled);
}
