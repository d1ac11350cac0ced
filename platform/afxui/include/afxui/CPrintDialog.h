// The standard print dialog of the class library, over the window layer's
// PrintDlg: a printer DC for the chosen printer (or PDF file).
#pragma once

#include "afxui/CWnd.h"
#include "win32ui/print.h"
#include "platform_afxui_export.h"

class PLATFORM_AFXUI_EXPORT CPrintDialog {
public:
    explicit CPrintDialog(BOOL printSetupOnly,
                          DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                        PD_NOSELECTION,
                          CWnd* parent = nullptr);
    virtual ~CPrintDialog() = default;
    CPrintDialog(const CPrintDialog&) = delete;
    CPrintDialog& operator=(const CPrintDialog&) = delete;

    // IDOK or IDCANCEL; after IDOK, GetPrinterDC gives the printer DC, which
    // the caller deletes.
    virtual INT_PTR DoModal();
    HDC GetPrinterDC() const { return m_pd.hDC; }

    PRINTDLG m_pd{};
};
