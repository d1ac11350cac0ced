/*
 * Holds the recipe built from one page and serves its cell texts to the recipe grid views. The
 * page must be in m_pDataObject before OpenGridDocument runs, since AttachRecipe builds the recipe
 * from it. Every live document is also in a shared list, through which others find the document of
 * a page or refresh all views. StoreCellText writes an edit to the recipe and its field, then
 * marks the project changed and updates the views.
 */
#include "alarmgrids/RecipeGridDoc.h"

#include <algorithm>

#include "alarmgrids/GridEditorHost.h"
#include "model/pages/PageData.h"
#include "model/fields/RecipeData.h"

IMPLEMENT_DYNCREATE(CRecipeGridDoc, CPavGridDoc)

namespace {

// A local static exists from the first call on, so the list is ready whenever the first document
// registers.
std::vector<CRecipeGridDoc*>& openRecipeDocuments() {
    static std::vector<CRecipeGridDoc*> documents;
    return documents;
}

}  // namespace

CRecipeGridDoc::CRecipeGridDoc() { openRecipeDocuments().push_back(this); }

CRecipeGridDoc::~CRecipeGridDoc() {
    auto& documents = openRecipeDocuments();
    documents.erase(std::remove(documents.begin(), documents.end(), this), documents.end());
}

// The caller gets the live list, which changes whenever a document is created or destroyed.
const std::vector<CRecipeGridDoc*>& CRecipeGridDoc::OpenDocuments() { return openRecipeDocuments(); }

CRecipeGridDoc* CRecipeGridDoc::FindForPage(const CPageData* page) {
    for (CRecipeGridDoc* document : openRecipeDocuments())
        if (page != nullptr && document->GetPage() == page) return document;
    return nullptr;
}

void CRecipeGridDoc::RefreshAll() {
    for (CRecipeGridDoc* document : openRecipeDocuments()) document->UpdateAllViews(nullptr, 0, nullptr);
}

BOOL CRecipeGridDoc::OpenGridDocument(LPCSTR title) {
    AttachRecipe(static_cast<CPageData*>(m_pDataObject));
    return CPavGridDoc::OpenGridDocument(title);
}

void CRecipeGridDoc::AttachRecipe(CPageData* page) {
    m_pDataObject = page;
    m_pRecipe = std::make_unique<CRecipeData>();
    m_pRecipe->BuildFromPage(page);
    m_pRecipe->StoreRowCount(static_cast<unsigned long>(m_pRecipe->GetParameterCount()));
    m_pRecipe->StoreColCount(static_cast<unsigned long>(m_pRecipe->GetSetCount()));
}

CPageData* CRecipeGridDoc::GetPage() const { return m_pRecipe != nullptr ? m_pRecipe->GetPage() : nullptr; }

std::string CRecipeGridDoc::GetCellText(int item, int column) const {
    return m_pRecipe != nullptr ? m_pRecipe->GetCellText(item, column) : std::string();
}

// Text typed into the description column (grid column 1) is not kept. The
// item's values go into its field at once, so the project's save finds them.
void CRecipeGridDoc::StoreCellText(int row, int col, const std::string& text) {
    // Grid rows count from 1 and parameters from 0, so row 1 is parameter 0.
    CFieldRecipeData* item = m_pRecipe != nullptr ? m_pRecipe->GetParameter(row - 1) : nullptr;
    if (item == nullptr || col < 2) return;
    m_pRecipe->SetCellText(row, col, text);
    if (item->GetField() != nullptr) item->StoreToField(item->GetField());
    alarms::CurrentGridEditorHost().SetDataChanged(true);
    UpdateAllViews(nullptr, col, nullptr);
}
