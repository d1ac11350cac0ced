#pragma once

#include "macrodlg/CMacroParamDlgBase.h"

// Dialog template 587: the page with the recipe menu and the page with the recipe.
class CMacroDlgGotoRecipeMenu : public CMacroParamDlgBase {
public:
    explicit CMacroDlgGotoRecipeMenu(CWnd* parent);

    int m_nOpcode = 0;
    SHORT m_nMenuPage = 0;
    SHORT m_nRecipePage = 0;
    CComboBox m_menuList;
    CComboBox m_recipeList;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* exchange) override;
};
