#pragma once

#include "macrodlg/CMacroParamDlgBase.h"

// Dialog template 591: automatic scrolling of the field-movement commands.
class CMacroDlgFieldSelect : public CMacroParamDlgBase {
public:
    explicit CMacroDlgFieldSelect(CWnd* parent);

    int m_nOpcode = 0;
    int m_bAutoScroll = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* exchange) override;
};
