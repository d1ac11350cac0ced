// The recipe properties dialog (639 "Recipe Properties"): how many
// parameter sets a page recipe has and whether it belongs to the project's
// multi-page recipe.
#pragma once

#include "pavimoalarmgrids_export.h"
#include "afxui/afxwin.h"

class CRecipeData;
class CMultiPageRecipeData;

class PAVIMOALARMGRIDS_EXPORT CConfigureRecipeDlg : public CDialog {
public:
    // Most parameter sets of a recipe, in a project with large recipes and
    // in any other.
    static constexpr int kMaxLargeRecipeSets = 32000;
    static constexpr int kMaxRecipeSets = 255;

    CConfigureRecipeDlg(CRecipeData* recipe, CMultiPageRecipeData* multiPage, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    void OnOK() override;

    int GetMaximum() const { return m_nMaximum; }
    int m_bMultiPage = 0;
    int m_nSetCount = 1;

private:
    // Puts the nearest allowed count into the box and says which are.
    void refuseCount(int allowed);

    CRecipeData* m_pRecipe;
    CMultiPageRecipeData* m_pMultiPage;
    int m_nPage = 0;
    int m_nMaximum = kMaxRecipeSets;
};
