#include "afxui/CPrintDialog.h"

#include "ModalOwner.h"

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent) {
    m_pd.lStructSize = sizeof m_pd;
    m_pd.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_pd.Flags = flags | PD_RETURNDC | (printSetupOnly ? PD_PRINTSETUP : 0);
    m_pd.nCopies = 1;
}

INT_PTR CPrintDialog::DoModal() {
    // Opened without a parent, the dialog belongs to the main window, as the
    // class library's dialogs do, and is centred over it.
    if (m_pd.hwndOwner == nullptr) m_pd.hwndOwner = afxui::modalOwner(nullptr);
    return PrintDlg(&m_pd) ? IDOK : IDCANCEL;
}
