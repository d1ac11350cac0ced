#pragma once

#include "macrodlg/CMacroParamDlgBase.h"

// Dialog template 581: the passwords that the command needs.
class CMacroDlgPasswordProtect : public CMacroParamDlgBase {
public:
    explicit CMacroDlgPasswordProtect(CWnd* parent);

    int m_nOpcode = 0;
    int m_nMask = 0;
    static const int kBoxIds[8];

    // The project defines at least one password; else a message and FALSE.
    BOOL IsValid() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
