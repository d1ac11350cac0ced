/*
 * Runs a dialog with one text field, whose caption can be set before or after the window exists.
 */
#include "controls/CInputString.h"

CInputString::CInputString(CWnd* parent) : CDialog(IDD_INPUT_STRING, parent) {}

CInputString::CInputString(const char* caption) : CDialog(IDD_INPUT_STRING, nullptr), m_strCaption(caption) {}

void CInputString::SetCaption(const CString& caption) {
    m_strCaption = caption;
    if (GetSafeHwnd()) SetWindowText(m_strCaption);
}

CString CInputString::GetText() {
    // With a window open, the edit is read first; without one, the last transferred text is
    // returned.
    if (GetSafeHwnd()) UpdateData(TRUE);
    return m_strText;
}

void CInputString::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_INPUT_STRING_TEXT, m_strText);
}

BOOL CInputString::OnInitDialog() {
    SetWindowText(m_strCaption);
    // Emptied before the base call, whose data transfer fills the edit, so each run starts blank.
    m_strText.Empty();
    CDialog::OnInitDialog();
    // The focus is in the edit, ready for typing.
    if (CWnd* edit = GetDlgItem(IDC_INPUT_STRING_TEXT)) GotoDlgCtrl(edit);
    return FALSE;
}
