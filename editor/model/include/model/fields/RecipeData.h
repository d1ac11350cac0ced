// CRecipeData: the recipe of one page, the grid data that the recipe grid
// shows: one row per recipe parameter (a field of the page with value
// source recipe) and one column per recipe set.
#pragma once

#include <functional>
#include <string>

#include "griddata/CGXData.h"
#include "model/fields/FieldRecipeData.h"
#include "pavimomodel_export.h"

class CFieldRec;
class CPageData;

class PAVIMOMODEL_EXPORT CRecipeData : public CGXData {
    DECLARE_SERIAL(CRecipeData)

public:
    CRecipeData() = default;
    CRecipeData(const CRecipeData&) = delete;
    CRecipeData& operator=(const CRecipeData& other);
    ~CRecipeData() override;

    void BuildFromPage(CPageData* page);
    void CommitToPage();
    void SetAllParameters(int n);
    CFieldRecipeData* GetParameter(int index) const;
    std::string GetTitle() const;
    std::string GetCellText(int parameter, int column) const;
    void SetCellText(int row, int column, const std::string& text);
    void MarkParameter(const CFieldRecipeData* parameter, int flag);
    BOOL AddField(CFieldRec* field);
    BOOL RemoveField(CFieldRec* field);
    BOOL ChangeField(CFieldRec* field, int kindBefore, int kindAfter);
    void RefreshField(CFieldRec* field);
    CFieldRecipeData* FindParameter(const CFieldRec* field) const;
    BOOL IsPageInMultiPageRecipe() const;
    void AddPageToMultiPageRecipe();

    int GetSetCount() const { return setCount_; }
    int GetParameterCount() const { return parameterCount_; }
    CPageData* GetPage() const { return page_; }
    virtual void SetUserValue(DWORD value) { userValue_ = value; }
    virtual DWORD GetUserValue() const { return userValue_; }

private:
    void DeleteParameters();

    CFieldRecipeDataVector parameters_;
    int setCount_ = 1;
    int parameterCount_ = 0;
    CPageData* page_ = nullptr;
    DWORD userValue_ = 0;
};

namespace model {
// Redraws the document's first view after the recipe changed; the editor
// installs it.
PAVIMOMODEL_EXPORT void SetRecipeViewRedraw(std::function<void()> redraw);
}  // namespace model
