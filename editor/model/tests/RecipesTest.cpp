// Recipes: the parameters read from and written to the recipe folders of
// their fields, the recipe of a page as grid cells, and the multi-page
// recipe list with its image block.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "ModelTestSupport.h"
#include "StringFolder.h"
#include "ValueFolder.h"
#include "model/pages/PageData.h"
#include "model/panel/PanelDisplayData.h"
#include "model/panel/SecProtocolData.h"
#include "sDISPLAYREC.h"
#include "model/fields/FieldRecipeData.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/MultiPageRecipeData.h"
#include "model/fields/NumericFields.h"
#include "model/fields/RecipeData.h"
#include "modelservices/FieldHost.h"
#include "sPAGEREC.h"
#include "win32/memory.h"

namespace {

// Writes values as "#<n>" and reads back "#<n>" or a plain number; the
// range of every format is -5..5.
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
        lower = -5;
        upper = 5;
    }
};

class RecipeHost : public model::FieldHost {
public:
    std::unique_ptr<model::FieldDriver> LoadDriverForProtocol(WORD) override {
        return loads ? std::make_unique<RecipeDriver>() : nullptr;
    }
    bool TagsInUse() const override { return tags; }
    std::string TagName(int number) const override { return number == 1 ? "Speed" : ""; }
    bool HasTagDictionary(WORD, WORD) const override { return true; }
    bool SecondProtocolOn() const override { return secondProtocol; }
    bool loads = true;
    bool tags = false;
    bool secondProtocol = false;
};

tagFIELDREC RecipeRecord(BYTE kind, WORD folderKind, WORD offset = 10) {
    tagFIELDREC r{};
    r.fieldClass = model::kFieldTypeValue;
    r.display.displayType = kind;
    r.usage = model::kSourceRecipe;
    r.address.common.offset = offset;
    model::RecipeFolder(r)->kind = folderKind;
    return r;
}

// Runs of sets with one value each: {first, last, value}.
void PlaceRuns(tagFIELDREC& record, std::initializer_list<std::array<int, 3>> runs, sPROJECT* project) {
    for (const auto& run : runs)
        for (int set = run[0]; set <= run[1]; ++set)
            ASSERT_TRUE(ExpPlaceValueInFolder(model::RecipeFolder(record), static_cast<SHORT>(set),
                                              static_cast<DWORD>(run[2]), project));
}

std::vector<DWORD> FolderValues(tagFIELDREC& record, int sets) {
    std::vector<DWORD> values;
    for (int set = 0; set < sets; ++set) {
        DWORD value = 0;
        ExpGetValueFromFolder(model::RecipeFolder(record), static_cast<SHORT>(set), &value, 0);
        values.push_back(value);
    }
    return values;
}

class Recipes : public ::testing::Test {
protected:
    Recipes() { model::SetCurrentFieldHost(&host); }
    ~Recipes() override {
        for (tagFIELDREC& r : records_) ExpDeleteFolder(model::RecipeFolder(r), &image.Project());
        model::SetCurrentFieldHost(nullptr);
    }

    // A record whose folder the fixture frees at the end.
    tagFIELDREC& Keep(const tagFIELDREC& record) { return records_.emplace_back(record); }
    // A field attached to a record.
    CNumericField* Field(tagFIELDREC& record) {
        auto* field = new CNumericField;
        field->SetFieldRecord(&record);
        return field;
    }

    ModelEnvironment env;
    TestImage image{env.document, 8};
    RecipeHost host;

private:
    std::deque<tagFIELDREC> records_;
};

}  // namespace

TEST_F(Recipes, ParameterTakesEverySetFromTheFolderRuns) {
    tagFIELDREC& record = Keep(RecipeRecord(RECIPE_KIND_NUMERIC, 1));
    PlaceRuns(record, {{0, 2, 4}, {3, 5, -3}}, &image.Project());
    std::unique_ptr<CNumericField> field(Field(record));
    CFieldRecipeData parameter;
    EXPECT_EQ(parameter.BuildFromField(field.get()), 6);
    EXPECT_EQ(parameter.GetValues(), (std::vector<std::string>{"#4", "#4", "#4", "#-3", "#-3", "#-3"}));
    EXPECT_EQ(parameter.GetName(), "DB10");
    EXPECT_EQ(parameter.GetLowerLimit(), -5);
    EXPECT_EQ(parameter.GetUpperLimit(), 5);
    EXPECT_EQ(field->GetRecipeLink(), &parameter);

    parameter.SetValueText(1, "2");
    parameter.SetSetCount(7);
    ASSERT_TRUE(parameter.StoreToField(field.get()));
    EXPECT_EQ(FolderValues(record, 7), (std::vector<DWORD>{4, 2, 4, DWORD(-3), DWORD(-3), DWORD(-3), 0}));
}

TEST_F(Recipes, EmptyFolderGivesOneSet) {
    tagFIELDREC& record = Keep(RecipeRecord(RECIPE_KIND_NUMERIC, 1));
    std::unique_ptr<CNumericField> field(Field(record));
    CFieldRecipeData parameter;
    EXPECT_EQ(parameter.BuildFromField(field.get()), 1);
    EXPECT_EQ(parameter.GetValues(), std::vector<std::string>{"#0"});
}

TEST_F(Recipes, TextFolderKeepsItsTextsThroughTheStringPool) {
    tagFIELDREC& record = Keep(RecipeRecord(RECIPE_KIND_ASCII, FOLDER_KIND_TEXT));
    const WORD text = CheckStringIn("Cake", &image.Project());
    ASSERT_NE(text, 0);
    PlaceRuns(record, {{1, 1, text}}, &image.Project());
    std::unique_ptr<CNumericField> field(Field(record));
    CFieldRecipeData parameter;
    EXPECT_EQ(parameter.BuildFromField(field.get()), 2);
    EXPECT_EQ(parameter.GetValues(), (std::vector<std::string>{"", "Cake"}));

    parameter.SetValueText(0, "Bread");
    ASSERT_TRUE(parameter.StoreToField(field.get()));
    CFieldRecipeData again;
    again.BuildFromField(field.get());
    EXPECT_EQ(again.GetValues(), (std::vector<std::string>{"Bread", "Cake"}));
}

TEST_F(Recipes, NumericStoreKeepsTheFolderWhenAValueCannotBeParsed) {
    tagFIELDREC& record = Keep(RecipeRecord(RECIPE_KIND_NUMERIC, 1));
    PlaceRuns(record, {{0, 1, 3}}, &image.Project());
    std::unique_ptr<CNumericField> field(Field(record));
    CFieldRecipeData parameter;
    parameter.BuildFromField(field.get());

    parameter.SetValueText(0, "abc");
    EXPECT_FALSE(parameter.StoreToField(field.get()));
    EXPECT_EQ(FolderValues(record, 2), (std::vector<DWORD>{3, 3}));

    parameter.SetValueText(0, "1");
    host.loads = false;
    EXPECT_FALSE(parameter.StoreToField(field.get()));
    EXPECT_EQ(FolderValues(record, 2), (std::vector<DWORD>{3, 3}));
}

TEST_F(Recipes, SetCountGrowsWithTheKindsFillerAndShrinksFromTheEnd) {
    for (const BYTE kind : {RECIPE_KIND_ASCII, RECIPE_KIND_NUMERIC}) {
        tagFIELDREC& record = Keep(RecipeRecord(kind, kind == RECIPE_KIND_ASCII ? FOLDER_KIND_TEXT : 1));
        std::unique_ptr<CNumericField> field(Field(record));
        CFieldRecipeData parameter;
        parameter.BuildFromField(field.get());
        parameter.SetValueText(0, "x");
        parameter.SetSetCount(3);
        const std::string filler = kind == RECIPE_KIND_ASCII ? " " : "0";
        EXPECT_EQ(parameter.GetValues(), (std::vector<std::string>{"x", filler, filler}));
        EXPECT_EQ(parameter.GetSetCount(), 3);
        parameter.SetSetCount(1);
        EXPECT_EQ(parameter.GetValues(), std::vector<std::string>{"x"});
        EXPECT_EQ(parameter.GetValueText(1), "0");
        EXPECT_EQ(parameter.GetValueText(-1), "0");
    }
}

TEST_F(Recipes, PageRecipeAsGridCells) {
    auto* page = new CPageData(7);
    std::unique_ptr<CPageData> owner(page);
    tagFIELDREC& a = Keep(RecipeRecord(RECIPE_KIND_NUMERIC, 1, 1));
    tagFIELDREC& b = Keep(RecipeRecord(RECIPE_KIND_NUMERIC, 1, 2));
    tagFIELDREC& plain = Keep(RecipeRecord(RECIPE_KIND_NUMERIC, 1, 3));
    plain.usage = model::kSourceController;
    PlaceRuns(a, {{0, 2, 1}}, &image.Project());
    PlaceRuns(b, {{0, 4, 2}}, &image.Project());
    auto& fields = page->GetList(model::PageList::Fields);
    fields.push_back(Field(a));
    fields.push_back(Field(plain));
    fields.push_back(Field(b));

    CRecipeData recipe;
    recipe.BuildFromPage(page);
    EXPECT_EQ(recipe.GetParameterCount(), 2);
    EXPECT_EQ(recipe.GetSetCount(), 5);
    EXPECT_EQ(recipe.GetTitle(), "Page  7 Recipes");

    recipe.SetAllParameters(4);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(recipe.GetParameter(i)->GetValues().size(), 4u) << i;
    EXPECT_EQ(recipe.GetCellText(0, -1), "DB1");
    EXPECT_EQ(recipe.GetCellText(1, 3), "#2");
    EXPECT_EQ(recipe.GetCellText(1, 9), "0");
    EXPECT_EQ(recipe.GetCellText(2, 0), "No Value");
    EXPECT_EQ(recipe.GetCellText(-1, 0), "No Value");

    recipe.SetCellText(1, -1, "Speed");
    recipe.SetCellText(2, 2, "5");
    EXPECT_EQ(recipe.GetCellText(0, -1), "Speed");
    EXPECT_EQ(recipe.GetCellText(1, 0), "5");

    recipe.MarkParameter(recipe.GetParameter(1), 1);
    EXPECT_EQ(a.recipeMark, 0);
    EXPECT_EQ(b.recipeMark, 1);
    recipe.MarkParameter(recipe.GetParameter(1), 0);
    EXPECT_EQ(b.recipeMark, 0);

    CRecipeData copy;
    copy = recipe;
    EXPECT_EQ(copy.GetCellText(0, -1), "Speed");
    EXPECT_NE(copy.GetParameter(0), recipe.GetParameter(0));

    page->SetPageNumber(1);
    recipe.CommitToPage();
    EXPECT_EQ(FolderValues(b, 4), (std::vector<DWORD>{5, 2, 2, 2}));
    const sPAGEREC* pageRecord = page->GetPageRecord(image.Project());
    ASSERT_NE(pageRecord, nullptr);
    WORD sets = 0;
    std::memcpy(&sets, pageRecord->options2, sizeof sets);
    EXPECT_EQ(sets, 4);
}

TEST_F(Recipes, KindChangeClearsTheValues) {
    auto* page = new CPageData(2);
    std::unique_ptr<CPageData> owner(page);
    tagFIELDREC& a = Keep(RecipeRecord(RECIPE_KIND_NUMERIC, 1));
    PlaceRuns(a, {{0, 1, 3}}, &image.Project());
    CNumericField* field = Field(a);
    page->GetList(model::PageList::Fields).push_back(field);
    CRecipeData recipe;
    recipe.BuildFromPage(page);
    a.recipeMark = 1;
    recipe.ChangeField(field, RECIPE_KIND_NUMERIC, RECIPE_KIND_ASCII);
    EXPECT_EQ(recipe.GetParameter(0)->GetValues(), (std::vector<std::string>{"", ""}));
    recipe.ChangeField(field, RECIPE_KIND_ASCII, RECIPE_KIND_NUMERIC);
    EXPECT_EQ(recipe.GetParameter(0)->GetValues(), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(a.recipeMark, 0);
}

TEST_F(Recipes, RemovingTheLastParameterTakesThePageOutOfTheMultiPageRecipe) {
    CMultiPageRecipeData list;
    model::SetCurrentMultiPageRecipe(&list);
    auto* page = new CPageData(3);
    std::unique_ptr<CPageData> owner(page);
    tagFIELDREC& a = Keep(RecipeRecord(RECIPE_KIND_NUMERIC, 1));
    CNumericField* field = Field(a);
    page->GetList(model::PageList::Fields).push_back(field);
    int redraws = 0;
    model::SetRecipeViewRedraw([&redraws] { ++redraws; });

    CRecipeData recipe;
    recipe.BuildFromPage(page);
    recipe.AddPageToMultiPageRecipe();
    recipe.AddPageToMultiPageRecipe();
    EXPECT_EQ(list.GetPages(), std::vector<int>{3});
    EXPECT_TRUE(recipe.IsPageInMultiPageRecipe());
    recipe.RemoveField(field);
    EXPECT_EQ(recipe.GetParameterCount(), 0);
    EXPECT_TRUE(list.GetPages().empty());
    EXPECT_EQ(redraws, 1);

    EXPECT_TRUE(recipe.AddField(field));
    EXPECT_EQ(recipe.GetParameterCount(), 1);
    model::SetRecipeViewRedraw(nullptr);
    model::SetCurrentMultiPageRecipe(nullptr);
}

TEST(MultiPageRecipe, PageNumbersFollowDeletedAndInsertedPages) {
    CMultiPageRecipeData list;
    for (int page : {2, 3, 5}) list.AddPage(page);
    list.PageDeleted(3);
    EXPECT_EQ(list.GetPages(), (std::vector<int>{2, 4}));
    list.PageInserted(2);
    EXPECT_EQ(list.GetPages(), (std::vector<int>{2, 5}));
    list.RemovePage(2);
    EXPECT_EQ(list.GetPages(), std::vector<int>{5});
}

TEST(MultiPageRecipe, BlockRoundTripAndEmptyListStoresNull) {
    CMultiPageRecipeData list;
    for (int page : {4, 1, 9}) list.AddPage(page);
    sPROJECT project{};
    ASSERT_TRUE(list.StoreToProject(project));
    const auto* outer = win32::resolveAs<sRECIPELISTREC>(project.recipeList);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(+outer->count, 1);
    EXPECT_EQ(+win32::resolveAs<sRECIPELISTREC>(outer->items)->count, 3);

    CMultiPageRecipeData loaded;
    loaded.LoadFromProject(project.recipeList);
    EXPECT_EQ(loaded.GetPages(), (std::vector<int>{4, 1, 9}));

    // Storing again frees the old block; an empty list leaves null.
    const std::size_t before = win32::liveBlockCount();
    CMultiPageRecipeData empty;
    ASSERT_TRUE(empty.StoreToProject(project));
    EXPECT_EQ(+project.recipeList, 0u);
    EXPECT_EQ(win32::liveBlockCount(), before - 3);
}

TEST(MultiPageRecipe, DamagedBlocksGiveNoPages) {
    // An entry that names more pages than its list holds, and an outer
    // record whose entry pointer names no block.
    const VADDR numbers = win32::heapCalloc(2 * sizeof(WORD));
    const VADDR entry = win32::heapCalloc(sizeof(sRECIPELISTREC));
    const VADDR outer = win32::heapCalloc(sizeof(sRECIPELISTREC));
    *win32::resolveAs<sRECIPELISTREC>(entry) = {0, 5, numbers};
    *win32::resolveAs<sRECIPELISTREC>(outer) = {0, 1, entry};
    EXPECT_TRUE(model::ReadRecipePageList(outer).empty());
    win32::resolveAs<sRECIPELISTREC>(outer)->items = 0x7FFF0000;
    EXPECT_TRUE(model::ReadRecipePageList(outer).empty());
    win32::resolveAs<sRECIPELISTREC>(outer)->items = entry;
    model::FreeRecipePageBlock(outer);
}

TEST_F(Recipes, DisplayNameMovesTheProtocolMarkerToTheEnd) {
    const sDISPLAYREC saved = model::CurrentDisplayRecord();
    model::CurrentDisplayRecord().capabilities |= DISPLAY_CAP_DOUBLE_PROTOCOL;
    CSecProtocolData second;
    second.used = 1;
    model::SetCurrentSecProtocol(&second);
    host.secondProtocol = true;
    struct Case {
        bool tags;
        WORD protocol;
        WORD tag;
        const char* name;
    };
    const Case cases[] = {
        {false, 0x1000, 1, "DB10"},                     // without tags: the name
        {true, 0x1000, 0, "DB10"},                      // the marker alone: the name
        {true, 0x1000, 1, "Tag : Speed (Primary)"},
        {true, 0x2000, 1, "Tag : Speed (Secondary)"},
    };
    for (const Case& c : cases) {
        tagFIELDREC& record = Keep(RecipeRecord(RECIPE_KIND_NUMERIC, 1));
        record.address.record.protocolCode = c.protocol;
        record.address.record.tagListIndex = c.tag;
        host.tags = c.tags;
        std::unique_ptr<CNumericField> field(Field(record));
        CFieldRecipeData parameter;
        parameter.BuildFromField(field.get());
        EXPECT_EQ(parameter.GetDisplayName(), c.name) << c.protocol << " " << c.tag;
    }
    model::SetCurrentSecProtocol(nullptr);
    model::CurrentDisplayRecord() = saved;
}

TEST_F(Recipes, SyncTakesTheImagesListWhenItsLengthDiffers) {
    CMultiPageRecipeData stored, list;
    for (int page : {1, 4}) stored.AddPage(page);
    ASSERT_TRUE(stored.StoreToProject(image.Project()));
    list.AddPage(1);
    list.AddPage(2);
    list.SyncFromProject();
    EXPECT_EQ(list.GetPages(), (std::vector<int>{1, 2}));  // same length: kept
    list.AddPage(3);
    list.SyncFromProject();
    EXPECT_EQ(list.GetPages(), (std::vector<int>{1, 4}));
}

TEST_F(Recipes, StoringAFieldWritesItsEditedRecipeValuesBackFirst) {
    tagFIELDREC& record = Keep(RecipeRecord(RECIPE_KIND_NUMERIC, 1));
    PlaceRuns(record, {{0, 2, 4}}, &image.Project());
    std::unique_ptr<CNumericField> field(Field(record));
    CFieldRecipeData parameter;
    ASSERT_EQ(parameter.BuildFromField(field.get()), 3);
    parameter.SetValueText(1, "2");
    SerializeToBytes(*field);
    EXPECT_EQ(FolderValues(record, 3), (std::vector<DWORD>{4, 2, 4}));

    // A field that is no longer a recipe parameter leaves the folder alone.
    parameter.SetValueText(1, "3");
    record.usage = model::kSourceController;
    SerializeToBytes(*field);
    EXPECT_EQ(FolderValues(record, 3), (std::vector<DWORD>{4, 2, 4}));
}
