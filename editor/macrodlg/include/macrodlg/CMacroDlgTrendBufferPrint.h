#pragma once

#include "macrodlg/CMacroParamDlgBase.h"

// Dialog template 411 "Buffer to print": the trend buffers a macro of the
// context may print (project-wide ones and those of the context's page).
class CMacroDlgTrendBufferPrint : public CMacroParamDlgBase {
public:
    explicit CMacroDlgTrendBufferPrint(CWnd* parent);

    CComboBox m_list;
    LONG m_nBufferId = 0;
    int m_nContext = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* exchange) override;
};
