// What a view's print or print preview carries from its preparation to its
// end: the print dialog with the printer DC, the page range, the page being
// printed and whether it is a preview.
#pragma once

#include <memory>

#include "afxui/CPrintDialog.h"

struct CPrintInfo {
    CPrintInfo();
    // Deletes the printer DC the print dialog returned.
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT page) { m_pPD->m_pd.nMinPage = static_cast<WORD>(page); }
    void SetMaxPage(UINT page) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(page); }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    // The pages that print: the range the dialog chose, else all of them.
    UINT GetFromPage() const;
    UINT GetToPage() const;

    std::unique_ptr<CPrintDialog> m_pPD;
    // The printer is known: no print dialog asks for one.
    BOOL m_bDirect = FALSE;
    BOOL m_bPreview = FALSE;
    // A view's OnPrepareDC clears it to end the job before the page.
    BOOL m_bContinuePrinting = TRUE;
    // The printer refused the job or one of its pages: nothing, or not all,
    // was printed; the system's error code of the refusal.
    BOOL m_bJobFailed = FALSE;
    DWORD m_dwJobError = 0;
    UINT m_nCurPage = 1;
    // The page's printable area in device pixels, set before each OnPrint.
    CRect m_rectDraw;
};
