// CWCEFilePropertiesDlg: the "WCE File Properties Adjust" window (dialog
// 8001), in which the user may change a WinCE file's name, type, subtype and
// flags before the file is written to the card. The date and time pickers
// only show the record's time.
#pragma once

#include "afxui/afxwin.h"
#include "memcard/MirSSFDCDevice.h"
#include "p32ssfdcappui_export.h"

class P32SSFDCAPPUI_EXPORT CWCEFilePropertiesDlg : public CDialog {
public:
    explicit CWCEFilePropertiesDlg(const CWCEFileProperties& properties, CWnd* parent = nullptr);

    // Copies what OK accepted back: type, subtype, name and the three flags.
    void CopyTo(CWCEFileProperties& properties) const;

    CString m_fileName;
    UINT m_type = 0;
    UINT m_subtype = 0;
    int m_hwCopying = 0;
    int m_equalSizeRecords = 0;
    int m_permanent = 0;
    std::int64_t m_time = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
};
