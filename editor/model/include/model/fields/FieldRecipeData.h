// CFieldRecipeData: one recipe parameter, a field of a page whose value
// source is recipe. It holds the display text of the field's value in each
// recipe set, read from and written back to the field's recipe folder
// (+40 of the field record) through the controller plug-in of the field's
// address.
#pragma once

#include <string>
#include <vector>

#include "model/chunks/DataChunk.h"
#include "win32/types.h"
#include "pavimomodel_export.h"

class CFieldRec;

// Display kinds a recipe parameter distinguishes.
#define RECIPE_KIND_NUMERIC 0
#define RECIPE_KIND_MESSAGE 1
#define RECIPE_KIND_ASCII 2
// Value source of a recipe parameter's field (+95).
#define RECIPE_VALUE_SOURCE 2

class PAVIMOMODEL_EXPORT CFieldRecipeData : public CDataChunk {
public:
    CFieldRecipeData() = default;
    ~CFieldRecipeData() override = default;

    void CopyNumbers(const CDataChunk& other) override;

    // Reads the field's recipe folder; the number of sets (at least 1).
    int BuildFromField(CFieldRec* field);
    // Writes the values into the field's recipe folder. Every value is
    // parsed first: when one cannot be, the folder is kept and the result
    // is false.
    BOOL StoreToField(CFieldRec* field);

    BOOL IsMarkedField() const;
    void SetMarked(int flag);
    std::string GetValueText(int set) const;
    void SetValueText(int set, const std::string& text);
    void SetName(const std::string& name) { name_ = name; }
    const std::string& GetName() const { return name_; }
    const std::string& GetControllerText() const { return controllerText_; }
    std::string GetDisplayName() const;
    // Grows or shrinks the values to n sets.
    void SetSetCount(int n);
    int GetSetCount() const { return setCount_; }
    const std::vector<std::string>& GetValues() const { return values_; }
    void RefreshText();
    BOOL IsDisplayKind(int kind) const;
    void ClearToEmpty();
    void ClearToZero();

    CFieldRec* GetField() const { return field_; }
    int GetLowerLimit() const { return lower_; }
    int GetUpperLimit() const { return upper_; }

private:
    CFieldRec* field_ = nullptr;
    std::vector<std::string> values_;
    int setCount_ = 0;
    std::string name_;
    std::string controllerText_;
    int lower_ = -32768;
    int upper_ = 32767;
};

// The parameters of a recipe; the recipe owns what it holds.
class CFieldRecipeDataVector : public std::vector<CFieldRecipeData*> {
public:
    virtual ~CFieldRecipeDataVector() = default;
};
