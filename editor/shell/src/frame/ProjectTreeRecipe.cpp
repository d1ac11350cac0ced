// The recipe node's "Properties": the recipe properties dialog on the
// page's recipe, then every open recipe window lays its grid out again.
#include <memory>

#include "alarmgrids/ConfigureRecipeDlg.h"
#include "alarmgrids/RecipeGridDoc.h"
#include "model/fields/RecipeData.h"
#include "shell/document/PavimoDoc.h"
#include "shell/frame/ProjectTreeWnd.h"

void CProjectTreeWnd::OnRecipeProperties() {
    HTREEITEM node = GetSelectedItem();
    if (m_pDoc == nullptr || node == nullptr || GetNodeKind(node) != kNodePageRecipe) return;
    CPageData* page = m_pDoc->FindEntry(NodeWordValue(GetItemData(node)));
    if (page == nullptr) return;
    // An open window's recipe is the one edited, so the window follows.
    CRecipeGridDoc* open = CRecipeGridDoc::FindForPage(page);
    std::unique_ptr<CRecipeData> own;
    CRecipeData* recipe = open != nullptr ? open->GetRecipe() : nullptr;
    if (recipe == nullptr) {
        own = std::make_unique<CRecipeData>();
        own->BuildFromPage(page);
        recipe = own.get();
    }
    CConfigureRecipeDlg dialog(recipe, m_pDoc->GetMultiPageRecipe(), this);
    if (dialog.DoModal() != IDOK) return;
    recipe->StoreColCount(static_cast<unsigned long>(recipe->GetSetCount()));
    CRecipeGridDoc::RefreshAll();
}
