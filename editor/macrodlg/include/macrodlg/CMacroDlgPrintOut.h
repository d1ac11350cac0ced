#pragma once

#include "macrodlg/CMacroParamDlgBase.h"

// Dialog template 582: which list the print toggle switches.
class CMacroDlgPrintOut : public CMacroParamDlgBase {
public:
    explicit CMacroDlgPrintOut(CWnd* parent);

    SHORT m_nOpcode = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
