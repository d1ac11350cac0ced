// The recipe document: one page's recipe, one item a row and one parameter
// set a column. The document builds the recipe from the page's recipe
// fields and keeps it while its window is open; every edit goes into the
// items and marks the project changed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pavimoalarmgrids_export.h"
#include "alarmgrids/PavGridDoc.h"

class CPageData;
class CRecipeData;

class PAVIMOALARMGRIDS_EXPORT CRecipeGridDoc : public CPavGridDoc {
    DECLARE_DYNCREATE(CRecipeGridDoc)

public:
    CRecipeGridDoc();
    ~CRecipeGridDoc() override;

    BOOL OpenGridDocument(LPCSTR title) override;
    // Takes the page's recipe: the grid's rows are its items and its
    // columns its parameter sets.
    void AttachRecipe(CPageData* page);
    CRecipeData* GetRecipe() const { return m_pRecipe.get(); }
    CPageData* GetPage() const;

    // Column -1 is the item's description, 0 to N - 1 a set's value.
    std::string GetCellText(int item, int column) const;
    // Grid row and column: row 1 is item 0, column 2 is set 0.
    void StoreCellText(int row, int col, const std::string& text);

    static const std::vector<CRecipeGridDoc*>& OpenDocuments();
    // The open document of a page's recipe; null when none is open.
    static CRecipeGridDoc* FindForPage(const CPageData* page);
    // Every open recipe window lays its grid out again.
    static void RefreshAll();

private:
    std::unique_ptr<CRecipeData> m_pRecipe;
};
