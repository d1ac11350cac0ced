#include "SmallDialogs.h"

#include "zedoderodizur/resource.h"

CSeparatorDialog::CSeparatorDialog(CWnd* parent) : CDialog(IDD_SEPARATOR, parent) {}

void CSeparatorDialog::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_SEPARATOR, m_separator);
    DDV_MaxChars(exchange, m_separator, 1);
}

BOOL CSeparatorDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CWnd* edit = GetDlgItem(IDC_SEPARATOR)) edit->SetFocus();
    return FALSE;
}

void CSeparatorDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (m_separator.IsEmpty()) m_separator = ",";
    EndDialog(IDOK);
}

CGetUploadSizeDlg::CGetUploadSizeDlg(CWnd* parent) : CDialog(IDD_UPLOAD_SIZE, parent) {}

void CGetUploadSizeDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_UPLOAD_SIZE, m_byteCount);
}

CSelSsfdcDlg::CSelSsfdcDlg(CWnd* parent, int memory) : CDialog(IDD_SELECT_MEMORY, parent), m_memory(memory) {}

void CSelSsfdcDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Radio(exchange, IDC_MEMORY_EXTERNAL, m_memory);
}

CCmdLineHlpDlg::CCmdLineHlpDlg(CWnd* parent) : CDialog(IDD_COMMAND_LINE_HELP, parent) {}
