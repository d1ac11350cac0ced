#include "macrodlg/CMacroDlgGotoRecipeMenu.h"

#include "modelservices/MacroCommandHost.h"
#include "macrodlg/resource.h"

CMacroDlgGotoRecipeMenu::CMacroDlgGotoRecipeMenu(CWnd* parent)
    : CMacroParamDlgBase(IDD_MACRO_GOTO_RECIPE_MENU, parent) {}

void CMacroDlgGotoRecipeMenu::DoDataExchange(CDataExchange* exchange) {
    CMacroParamDlgBase::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_MACRO_MENU_PAGE_LIST, m_menuList);
    DDX_Control(exchange, IDC_MACRO_RECIPE_PAGE_LIST, m_recipeList);
}

BOOL CMacroDlgGotoRecipeMenu::OnInitDialog() {
    CMacroParamDlgBase::OnInitDialog();
    const model::MacroCommandHost& host = model::CurrentMacroCommandHost();
    for (int page = 1; page <= host.PageCount(); ++page) {
        const std::string name = host.PageName(page);
        m_menuList.AddString(name.c_str());
        m_recipeList.AddString(name.c_str());
    }
    m_menuList.SetCurSel(m_nMenuPage - 1);
    m_recipeList.SetCurSel(m_nRecipePage - 1);
    return TRUE;
}

void CMacroDlgGotoRecipeMenu::OnOK() {
    // No selection gives page 0.
    m_nMenuPage = static_cast<SHORT>(m_menuList.GetCurSel() + 1);
    m_nRecipePage = static_cast<SHORT>(m_recipeList.GetCurSel() + 1);
    EndDialog(IDOK);
}
