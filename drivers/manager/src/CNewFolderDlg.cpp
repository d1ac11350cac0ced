#include "mec/CNewFolderDlg.h"

#include "mec/FileListIds.h"

CNewFolderDlg::CNewFolderDlg(CWnd* parent) : CDialog(IDD_MEC_NEW_FOLDER, parent) {}

void CNewFolderDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_MEC_NEW_FOLDER_NAME, m_strName);
}

BOOL CNewFolderDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CWnd* name = GetDlgItem(IDC_MEC_NEW_FOLDER_NAME)) name->SetFocus();
    return FALSE;  // the focus was placed
}
