/*
 * Shows the primary and secondary protocol names and lets the user exchange them once. The button
 * swaps only the displayed copies and enables OK; the real exchange is the swap callback, run from
 * OnOK(), so Cancel changes nothing.
 */
#include "projectdlg/SwapProtocolDlg.h"

#include "projectdlg/resource.h"

BEGIN_MESSAGE_MAP(CSwapProtocolDlg, CDialog)
    ON_BN_CLICKED(IDC_SWAP_BUTTON, OnSwap)
END_MESSAGE_MAP()

CSwapProtocolDlg::CSwapProtocolDlg(Services services, CWnd* parent)
    : CDialog(IDD_SWAP_PROTOCOL, parent), m_services(std::move(services)) {}

BOOL CSwapProtocolDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    showNames();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
    return TRUE;
}

void CSwapProtocolDlg::showNames() {
    SetDlgItemText(IDC_SWAP_PRIMARY_NAME, m_services.primaryName.c_str());
    SetDlgItemText(IDC_SWAP_SECONDARY_NAME, m_services.secondaryName.c_str());
}

void CSwapProtocolDlg::OnSwap() {
    // An empty message means the swap is allowed, and so does a missing callback; other text is
    // shown as the reason for refusal.
    const std::string message = m_services.checkSwap ? m_services.checkSwap() : std::string();
    if (!message.empty()) {
        ::MessageBox(m_hWnd, message.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    std::swap(m_services.primaryName, m_services.secondaryName);
    showNames();
    m_bSwapped = true;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), TRUE);
    // One exchange per dialog: a second would only give the roles back.
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SWAP_BUTTON), FALSE);
}

void CSwapProtocolDlg::OnOK() {
    if (!m_bSwapped) return;
    if (m_services.swap) m_services.swap();
    CDialog::OnOK();
}
