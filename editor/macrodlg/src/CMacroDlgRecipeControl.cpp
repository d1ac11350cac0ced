/*
 * Edits an opcode and two numbers, m_nPage and m_nSet. The numbers travel through the data
 * exchange, while the opcode is matched to its button by a table at opening and on OK.
 */
#include "macrodlg/CMacroDlgRecipeControl.h"

#include "macrodlg/resource.h"

namespace {

struct RecipeChoice {
    int button;
    SHORT opcode;
};
const RecipeChoice kChoices[] = {
    {IDC_MACRO_RECIPE_DOWNLOAD, 105}, {IDC_MACRO_RADIO_SECOND, 106}, {IDC_MACRO_RADIO_THIRD, 118}};
constexpr UINT kLargestNumber = 65535;

}  // namespace

CMacroDlgRecipeControl::CMacroDlgRecipeControl(CWnd* parent) : CMacroParamDlgBase(IDD_MACRO_RECIPE_CONTROL, parent) {}

void CMacroDlgRecipeControl::DoDataExchange(CDataExchange* exchange) {
    CMacroParamDlgBase::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_MACRO_EDIT_FIRST, m_nPage);
    // The range check must directly follow the exchange of its own edit, because a failure puts
    // the focus on the control exchanged last.
    DDV_MinMaxUInt(exchange, m_nPage, 0, kLargestNumber);
    DDX_Text(exchange, IDC_MACRO_EDIT_SECOND, m_nSet);
    DDV_MinMaxUInt(exchange, m_nSet, 0, kLargestNumber);
}

BOOL CMacroDlgRecipeControl::OnInitDialog() {
    CMacroParamDlgBase::OnInitDialog();
    UpdateData(FALSE);
    for (const RecipeChoice& choice : kChoices)
        if (m_nOpcode == choice.opcode) CheckDlgButton(choice.button, BST_CHECKED);
    return TRUE;
}

void CMacroDlgRecipeControl::OnOK() {
    // A number that is unreadable or above 65535 keeps the dialog open, and m_nOpcode is not yet
    // touched.
    if (!UpdateData(TRUE)) return;
    for (const RecipeChoice& choice : kChoices)
        if (IsDlgButtonChecked(choice.button) == BST_CHECKED) m_nOpcode = choice.opcode;
    EndDialog(IDOK);
}
