#pragma once

#include "macrodlg/CMacroParamDlgBase.h"

// Dialog template 586: download, upload or select a recipe set on a page.
class CMacroDlgRecipeControl : public CMacroParamDlgBase {
public:
    explicit CMacroDlgRecipeControl(CWnd* parent);

    SHORT m_nOpcode = 0;
    UINT m_nPage = 0;
    UINT m_nSet = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* exchange) override;
};
