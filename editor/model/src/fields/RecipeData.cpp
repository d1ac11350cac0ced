// The recipe of one page.
#include "model/fields/RecipeData.h"

#include <cstdio>
#include <cstring>

#include "model/ProtocolRecipeResource.h"
#include "model/project/ModelStrings.h"
#include "model/pages/PageData.h"
#include "model/fields/FieldRec.h"
#include "model/fields/MultiPageRecipeData.h"
#include "modelservices/PavimoDocServices.h"
#include "model/resource.h"
#include "sPAGEREC.h"

IMPLEMENT_SERIAL(CRecipeData, CGXData, 0)

namespace {

std::function<void()>& ViewRedraw() {
    static std::function<void()> redraw;
    return redraw;
}

void RedrawView() {
    if (ViewRedraw()) ViewRedraw()();
}

bool IsRecipeField(const CFieldRec& field) {
    return field.GetFieldRecord() && field.GetFieldRecord()->usage == RECIPE_VALUE_SOURCE;
}

}  // namespace

namespace model {
void SetRecipeViewRedraw(std::function<void()> redraw) { ViewRedraw() = std::move(redraw); }
}  // namespace model

CRecipeData::~CRecipeData() { DeleteParameters(); }

void CRecipeData::DeleteParameters() {
    for (CFieldRecipeData* parameter : parameters_) delete parameter;
    parameters_.clear();
}

CRecipeData& CRecipeData::operator=(const CRecipeData& other) {
    if (this == &other) return *this;
    setCount_ = other.setCount_;
    parameterCount_ = other.parameterCount_;
    page_ = other.page_;
    userValue_ = other.userValue_;
    DeleteParameters();
    for (const CFieldRecipeData* source : other.parameters_) {
        CFieldRecipeData* copy = nullptr;
        if (source) {
            copy = new CFieldRecipeData;
            copy->CopyNumbers(*source);
        }
        parameters_.push_back(copy);
    }
    return *this;
}

void CRecipeData::BuildFromPage(CPageData* page) {
    page_ = page;
    parameterCount_ = 0;
    if (!page) return;
    for (CObDataChunk* object : page->GetList(model::PageList::Fields)) {
        auto* field = dynamic_cast<CFieldRec*>(object);
        if (!field || !IsRecipeField(*field)) continue;
        auto* parameter = new CFieldRecipeData;
        const int sets = parameter->BuildFromField(field);
        parameters_.push_back(parameter);
        ++parameterCount_;
        if (sets > setCount_) setCount_ = sets;
    }
}

void CRecipeData::CommitToPage() {
    for (CFieldRecipeData* parameter : parameters_)
        if (parameter && parameter->GetField()) parameter->StoreToField(parameter->GetField());
    model::PavimoDocServices* document = model::GetCurrentDoc();
    sPROJECT* project = document ? document->GetProject() : nullptr;
    sPAGEREC* record = page_ && project ? page_->GetPageRecord(*project) : nullptr;
    if (!record) return;
    const WORD sets = static_cast<WORD>(setCount_);
    std::memcpy(record->options2, &sets, sizeof sets);
}

void CRecipeData::SetAllParameters(int n) {
    for (CFieldRecipeData* parameter : parameters_)
        if (parameter) parameter->SetSetCount(n);
    setCount_ = n;
}

CFieldRecipeData* CRecipeData::GetParameter(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= parameters_.size()) return nullptr;
    return parameters_[static_cast<std::size_t>(index)];
}

std::string CRecipeData::GetTitle() const {
    char title[128];
    std::snprintf(title, sizeof title, "%s %d %s", model::LoadModelString(IDS_PAGE_WORD).c_str(),
                  page_ ? page_->GetPageNumber() : 0, model::LoadModelString(IDS_RECIPES_WORD).c_str());
    return title;
}

std::string CRecipeData::GetCellText(int parameter, int column) const {
    const CFieldRecipeData* item = GetParameter(parameter);
    if (!item) return model::LoadModelString(IDS_RECIPE_NO_VALUE);
    return column == -1 ? item->GetDisplayName() : item->GetValueText(column);
}

void CRecipeData::SetCellText(int row, int column, const std::string& text) {
    CFieldRecipeData* item = GetParameter(row - 1);
    if (!item) return;
    if (column == -1) item->SetName(text);
    else item->SetValueText(column - 2, text);
}

void CRecipeData::MarkParameter(const CFieldRecipeData* parameter, int flag) {
    if (!parameter) return;
    for (CFieldRecipeData* item : parameters_) {
        if (!item) continue;
        const bool same = item->GetField() == parameter->GetField();
        if (flag == 1) item->SetMarked(same ? 1 : 0);
        else if (same) item->SetMarked(0);
    }
}

BOOL CRecipeData::AddField(CFieldRec* field) {
    if (!page_) return FALSE;
    if (field && IsRecipeField(*field)) {
        auto* parameter = new CFieldRecipeData;
        parameter->BuildFromField(field);
        parameters_.push_back(parameter);
        ++parameterCount_;
        SetAllParameters(setCount_);
    }
    RedrawView();
    return TRUE;
}

BOOL CRecipeData::RemoveField(CFieldRec* field) {
    for (auto it = parameters_.begin(); it != parameters_.end(); ++it) {
        if (!*it || (*it)->GetField() != field) continue;
        delete *it;
        parameters_.erase(it);
        const bool wasLast = parameterCount_ == 1;
        --parameterCount_;
        // A page without recipe parameters leaves the multi-page recipe.
        if (wasLast && IsPageInMultiPageRecipe())
            model::CurrentMultiPageRecipe()->RemovePage(page_->GetPageNumber());
        break;
    }
    RedrawView();
    return TRUE;
}

BOOL CRecipeData::ChangeField(CFieldRec* field, int kindBefore, int kindAfter) {
    if (CFieldRecipeData* parameter = FindParameter(field)) {
        if (kindBefore == RECIPE_KIND_NUMERIC && kindAfter == RECIPE_KIND_ASCII) parameter->ClearToEmpty();
        else if (kindBefore == RECIPE_KIND_ASCII && kindAfter == RECIPE_KIND_NUMERIC) parameter->ClearToZero();
        parameter->RefreshText();
    }
    RedrawView();
    return TRUE;
}

void CRecipeData::RefreshField(CFieldRec* field) {
    for (CFieldRecipeData* parameter : parameters_)
        if (parameter && parameter->GetField() == field) parameter->RefreshText();
}

CFieldRecipeData* CRecipeData::FindParameter(const CFieldRec* field) const {
    for (CFieldRecipeData* parameter : parameters_)
        if (parameter && parameter->GetField() == field) return parameter;
    return nullptr;
}

BOOL CRecipeData::IsPageInMultiPageRecipe() const {
    const CMultiPageRecipeData* list = model::CurrentMultiPageRecipe();
    return list && page_ && list->HasPage(page_->GetPageNumber());
}

void CRecipeData::AddPageToMultiPageRecipe() {
    if (CMultiPageRecipeData* list = model::CurrentMultiPageRecipe(); list && page_) list->AddPage(page_->GetPageNumber());
}
