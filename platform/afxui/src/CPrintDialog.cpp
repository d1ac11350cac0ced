#include "afxui/CPrintDialog.h"

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent) {
    m_pd.lStructSize = sizeof m_pd;
    m_pd.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_pd.Flags = flags | PD_RETURNDC | (printSetupOnly ? PD_PRINTSETUP : 0);
    m_pd.nCopies = 1;
}

INT_PTR CPrintDialog::DoModal() { return PrintDlg(&m_pd) ? IDOK : IDCANCEL; }
