/*
 * Shows a message in a dialog and exchanges its check box with m_bDontShow.
 */
#include "shell/app/ErrorMessage.h"

#include "shell/PageResource.h"

CErrorMessage::CErrorMessage(CWnd* parent) : CDialog(IDD_ERROR_MESSAGE, parent) {}

BOOL CErrorMessage::OnInitDialog() {
    CDialog::OnInitDialog();
    // With no message, the text of the dialog template stays.
    if (!m_strMessage.IsEmpty()) SetDlgItemText(IDC_ERROR_TEXT, m_strMessage);
    return TRUE;
}

void CErrorMessage::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Check(exchange, IDC_ERROR_DONT_SHOW, m_bDontShow);
}
