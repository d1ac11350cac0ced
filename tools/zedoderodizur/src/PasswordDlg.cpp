/*
 * Moves the text between the password field and m_password, in whichever direction the exchange
 * runs.
 */
#include "PasswordDlg.h"

#include "zedoderodizur/resource.h"

CPasswordDlg::CPasswordDlg(CWnd* parent) : CDialog(IDD_PASSWORD, parent) {}

void CPasswordDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_PASSWORD, m_password);
}
