/*
 * Lets the user set how many parameter sets a page's recipe has and whether the page belongs to
 * the multi-page recipe. OnInitDialog loads both values into members, the exchange carries them to
 * and from the controls, and OnOK checks the count before it touches the model. Closing the dialog
 * any other way changes nothing here.
 */
#include "alarmgrids/ConfigureRecipeDlg.h"

#include <algorithm>

#include "GridText.h"
#include "alarmgrids/GridEditorHost.h"
#include "model/pages/PageData.h"
#include "model/fields/MultiPageRecipeData.h"
#include "model/fields/RecipeData.h"
#include "alarmgrids/resource.h"
#include "win32ui/controls.h"

CConfigureRecipeDlg::CConfigureRecipeDlg(CRecipeData* recipe, CMultiPageRecipeData* multiPage, CWnd* parent)
    : CDialog(IDD_CONFIGURE_RECIPE, parent), m_pRecipe(recipe), m_pMultiPage(multiPage) {
    if (recipe != nullptr && recipe->GetPage() != nullptr) m_nPage = recipe->GetPage()->GetPageNumber();
}

BOOL CConfigureRecipeDlg::OnInitDialog() {
    m_nMaximum = alarms::CurrentGridEditorHost().IsLargeRecipeProject() ? kMaxLargeRecipeSets : kMaxRecipeSets;
    SendDlgItemMessage(IDC_RECIPE_SET_SPIN, UDM_SETRANGE32, 1, m_nMaximum);
    // Without a recipe the count starts at 1. The members are filled before the base call, whose
    // data exchange copies them into the controls.
    m_nSetCount = std::min(m_pRecipe != nullptr ? m_pRecipe->GetSetCount() : 1, m_nMaximum);
    m_bMultiPage = m_pMultiPage != nullptr && m_pMultiPage->HasPage(m_nPage) ? 1 : 0;
    CDialog::OnInitDialog();
    return TRUE;
}

void CConfigureRecipeDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Check(exchange, IDC_RECIPE_MULTIPAGE, m_bMultiPage);
    DDX_Text(exchange, IDC_RECIPE_SET_COUNT, m_nSetCount);
}

// Puts the nearest permitted count into the edit field and reports the range. The dialog stays
// open, so a typed 0 turns into 1 and the user can confirm or change it.
void CConfigureRecipeDlg::refuseCount(int allowed) {
    CString text;
    text.Format("%d", allowed);
    SetDlgItemText(IDC_RECIPE_SET_COUNT, text.GetString());
    CString message;
    message.Format(alarms::LoadText(IDS_RECIPE_RANGE).GetString(), m_nMaximum);
    MessageBox(message.GetString(), nullptr, MB_OK);
}

void CConfigureRecipeDlg::OnOK() {
    // Text that is no number was reported by the exchange itself.
    if (!UpdateData(TRUE)) return;
    if (m_nSetCount <= 0) return refuseCount(1);
    if (m_nSetCount > m_nMaximum) return refuseCount(m_nMaximum);
    if (m_pRecipe != nullptr) m_pRecipe->SetAllParameters(m_nSetCount);
    if (m_pMultiPage != nullptr) {
        if (m_bMultiPage) m_pMultiPage->AddPage(m_nPage);
        else m_pMultiPage->RemovePage(m_nPage);
    }
    // The commit comes after the set count and the page membership have both been updated.
    if (m_pRecipe != nullptr) m_pRecipe->CommitToPage();
    alarms::CurrentGridEditorHost().SetDataChanged(true);
    EndDialog(IDOK);
}
