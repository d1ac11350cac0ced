// Page recipes for the grid editors' tests: recipe fields on a page of a
// test image, and a controller driver whose values read "#<n>".
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "ModelTestSupport.h"
#include "ValueFolder.h"
#include "model/pages/PageData.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/NumericFields.h"
#include "model/fields/RecipeData.h"
#include "modelservices/FieldHost.h"

namespace alarms::testing {

// Normalises numbers to "#<n>"; any other text is no number.
class RecipeDriver : public model::FieldDriver {
public:
    void SetPlcSetup(const uPLCSETUP&) override {}
    std::string GetLogicalAddress(uPLCADR& a) override { return "DB" + std::to_string(a.common.offset); }
    std::string GetLogicalAddressFull(uPLCADR& a, BYTE, int, int) override { return GetLogicalAddress(a); }
    WORD GetDataFormat(uPLCADR&) override { return 1; }
    std::string GetDataFormatName(WORD) override { return "INT"; }
    bool IsInternalDriver() override { return false; }
    BYTE GetPlcType() override { return 1; }
    void InitPlcDefaults(sTARGSETUP&, tagFIELDREC&) override {}
    void SetFullRange(sDISPFORMAT&, uPLCADR&) override {}
    void FixNumericBase(tagFIELDREC&) override {}
    WORD GetPreferredDataFormat(uPLCADR&) override { return 1; }
    void SetDataFormat(uPLCADR&, WORD) override {}
    bool IsValidAddressAndDataFormat(tagFIELDREC&, WORD) override { return true; }
    std::string ConvertMaxMin2String(const tagFIELDREC&, DWORD value) override {
        return "#" + std::to_string(static_cast<LONG>(value));
    }
    bool ConvertString2MaxMin(const tagFIELDREC&, const std::string& text, DWORD& value) override {
        const std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
        if (digits.empty() || digits.find_first_not_of("-0123456789") != std::string::npos) return false;
        value = static_cast<DWORD>(std::stol(digits));
        return true;
    }
    void ValidateMaxMin(const tagFIELDREC&, int& lower, int& upper) override {
        lower = -100000;
        upper = 100000;
    }
};

class RecipeFieldHost : public model::FieldHost {
public:
    RecipeFieldHost() { model::SetCurrentFieldHost(this); }
    ~RecipeFieldHost() override { model::SetCurrentFieldHost(nullptr); }
    std::unique_ptr<model::FieldDriver> LoadDriverForProtocol(WORD) override {
        return loads ? std::make_unique<RecipeDriver>() : nullptr;
    }
    bool loads = true;
};

// A page whose fields are recipe items; the fixture frees their folders.
class RecipePage {
public:
    explicit RecipePage(int number) : page_(std::make_unique<CPageData>(number)) {}
    ~RecipePage() {
        page_.reset();
        for (tagFIELDREC& r : records_) ExpDeleteFolder(model::RecipeFolder(r), &image.Project());
    }
    // A recipe field of a data type (0 numeric, 1 message, 2 ASCII) that
    // holds `width` characters; its values are numbers (a number folder)
    // unless it is ASCII.
    tagFIELDREC& AddItem(BYTE kind, BYTE width = 8) {
        tagFIELDREC r{};
        r.fieldClass = model::kFieldTypeValue;
        r.display.displayType = kind;
        r.usage = model::kSourceRecipe;
        r.address.common.offset = static_cast<WORD>(records_.size() + 1);
        r.width = width;
        model::RecipeFolder(r)->kind = kind == RECIPE_KIND_ASCII ? FOLDER_KIND_TEXT : 1;
        tagFIELDREC& kept = records_.emplace_back(r);
        auto* field = new CNumericField;
        field->SetFieldRecord(&kept);
        page_->GetList(model::PageList::Fields).push_back(field);
        return kept;
    }
    CPageData* page() { return page_.get(); }

    ModelEnvironment env;
    TestImage image{env.document, 8};

private:
    std::unique_ptr<CPageData> page_;
    std::deque<tagFIELDREC> records_;
};

}  // namespace alarms::testing
