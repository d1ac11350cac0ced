/*
 * Keeps the opcode and LED number in public members, which the opener can set beforehand and read
 * back afterwards.
 */
#pragma once

#include "macrodlg/CMacroParamDlgBase.h"

// Dialog template 585: LED number and state.
class CMacroDlgLedStates : public CMacroParamDlgBase {
public:
    explicit CMacroDlgLedStates(CWnd* parent);

    SHORT m_nOpcode = 0;
    UINT m_nLed = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* exchange) override;
};
