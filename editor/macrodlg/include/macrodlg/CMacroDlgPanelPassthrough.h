#pragma once

#include "macrodlg/CMacroParamDlgBase.h"

// Dialog template 584: enable or disable (pass-through mode, data entry pop-up).
class CMacroDlgPanelPassthrough : public CMacroParamDlgBase {
public:
    explicit CMacroDlgPanelPassthrough(CWnd* parent);

    SHORT m_nOpcode = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
