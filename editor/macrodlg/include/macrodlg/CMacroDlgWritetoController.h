#pragma once

#include "macrodlg/CMacroParamDlgBase.h"

// Dialog template 630: the value a write command writes, as text in the
// field's format. It checks nothing: the controller plug-in parses the text.
class CMacroDlgWritetoController : public CMacroParamDlgBase {
public:
    explicit CMacroDlgWritetoController(CWnd* parent);

    int m_nOpcode = 0;
    CString m_strValue;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* exchange) override;
};
