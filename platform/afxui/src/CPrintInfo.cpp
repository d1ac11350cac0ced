/*
 * Holds the print dialog's data for one job, frees the printer DC with it, and takes the page
 * range from the dialog only when PD_PAGENUMS is set, otherwise its limits.
 */
#include "afxui/CPrintInfo.h"

CPrintInfo::CPrintInfo() : m_pPD(std::make_unique<CPrintDialog>(FALSE)) {
    m_pPD->m_pd.nMinPage = 1;
    m_pPD->m_pd.nMaxPage = 0xFFFF;
}

CPrintInfo::~CPrintInfo() {
    if (m_pPD->m_pd.hDC != nullptr) ::DeleteDC(m_pPD->m_pd.hDC);
}

UINT CPrintInfo::GetFromPage() const {
    const PRINTDLG& pd = m_pPD->m_pd;
    return (pd.Flags & PD_PAGENUMS) != 0 ? pd.nFromPage : pd.nMinPage;
}

UINT CPrintInfo::GetToPage() const {
    const PRINTDLG& pd = m_pPD->m_pd;
    return (pd.Flags & PD_PAGENUMS) != 0 ? pd.nToPage : pd.nMaxPage;
}
