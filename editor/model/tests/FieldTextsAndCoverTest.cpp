// The texts a field lists for its values, the driver calls for
// panel-variable fields, and the attribute field that covers a box.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "StringFolder.h"
#include "model/chunks/ChunkUtils.h"
#include "model/pages/CharShapeData.h"
#include "model/fields/AttributeField.h"
#include "model/fields/FieldRecVector.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/NumericFields.h"
#include "modelservices/FieldHost.h"
#include "modelservices/FieldKindHost.h"
#include "win32/memory.h"

namespace {

// Keeps every page-number and time-scheduler call it gets.
class CallLog : public model::FieldDriver {
public:
    void SetPlcSetup(const uPLCSETUP&) override {}
    std::string GetLogicalAddress(uPLCADR&) override { return {}; }
    std::string GetLogicalAddressFull(uPLCADR&, BYTE, int, int) override { return {}; }
    WORD GetDataFormat(uPLCADR&) override { return 0; }
    std::string GetDataFormatName(WORD) override { return {}; }
    bool IsInternalDriver() override { return true; }
    BYTE GetPlcType() override { return 0; }
    void InitPlcDefaults(sTARGSETUP&, tagFIELDREC&) override {}
    void SetFullRange(sDISPFORMAT&, uPLCADR&) override {}
    void FixNumericBase(tagFIELDREC&) override {}
    WORD GetPreferredDataFormat(uPLCADR&) override { return 0; }
    void SetDataFormat(uPLCADR&, WORD) override {}
    bool IsValidAddressAndDataFormat(tagFIELDREC&, WORD) override { return true; }
    void SetFieldVarPageNum(uPLCADR& address, int a, int b) override {
        pageCalls.push_back({address.common.offset, a, b});
    }
    bool IsTimeSchedulerFieldUsed(uPLCADR& address, int value) override {
        return address.common.offset == usedOffset && value == 3;
    }

    std::vector<std::vector<int>> pageCalls;
    int usedOffset = -1;
};

// Measures "W" 10 pixels and every other character 7 (spacing included),
// 12 pixels high.
class MeasuringHost : public model::FieldKindHost {
public:
    std::optional<model::TextExtent> MeasureTrueTypeText(const model::LogFontBytes&, std::string_view text) const override {
        if (!measures) return std::nullopt;
        LONG width = 0;
        for (char c : text) width += c == 'W' ? 10 : 7;
        return model::TextExtent{width, 12};
    }
    bool measures = true;
};

class FieldTexts : public ::testing::Test {
protected:
    ~FieldTexts() override {
        for (HGLOBAL block : blocks_) GlobalFree(block);
    }

    // A folder of entries {first, last, text}; the fixture frees its block.
    void SetFolder(sFOLDER& folder, const std::vector<sFOLDERREC>& entries) {
        const HGLOBAL block = GlobalAlloc(GHND, entries.size() * sizeof(sFOLDERREC));
        std::memcpy(win32::resolve(block).data(), entries.data(), entries.size() * sizeof(sFOLDERREC));
        blocks_.push_back(block);
        folder.block = block;
        folder.count = static_cast<WORD>(entries.size());
    }
    sFOLDERREC Entry(SHORT first, SHORT last, const char* text) {
        sFOLDERREC entry{};
        entry.first = first;
        entry.last = last;
        entry.text = CheckStringIn(text, &image.Project());
        return entry;
    }
    std::unique_ptr<CNumericField> NumericField(LONG minimum, LONG maximum) {
        auto field = std::make_unique<CNumericField>();
        field->Init();
        field->GetFieldRecord()->display.minimum = static_cast<DWORD>(minimum);
        field->GetFieldRecord()->display.maximum = static_cast<DWORD>(maximum);
        return field;
    }

    ModelEnvironment env;
    TestImage image{env.document, 2};

private:
    std::vector<HGLOBAL> blocks_;
};

std::unique_ptr<CAttributeField> AttributeAt(const model::Rect& pixels, bool reverse) {
    auto field = std::make_unique<CAttributeField>();
    field->Init();
    field->SetReverse(reverse);
    field->SetRectExact(pixels);
    return field;
}

}  // namespace

TEST_F(FieldTexts, EveryValueInRangeListsTheTextOfItsFirstEntry) {
    auto field = NumericField(2, 8);
    tagFIELDREC& record = *field->GetFieldRecord();
    // Value 5 has no entry; value 8 lies in two, the first one counts.
    SetFolder(*model::ValueFolder(record), {Entry(3, 4, "A"), Entry(6, 9, "B"), Entry(8, 8, "C")});
    SetFolder(*model::RecipeFolder(record), {Entry(0, 2, "R")});
    std::vector<std::string> texts{"kept"};
    EXPECT_EQ(field->GetValueTexts(texts), 5);
    EXPECT_EQ(texts, (std::vector<std::string>{"kept", "A", "A", "B", "B", "B"}));
    texts.clear();
    EXPECT_EQ(field->GetRecipeTexts(texts), 1);  // only value 2 of 0..2 is in the field's range
    EXPECT_EQ(texts, std::vector<std::string>{"R"});

    // Maximum below minimum: nothing.
    record.display.maximum = 1;
    texts.clear();
    EXPECT_EQ(field->GetValueTexts(texts), 0);
    EXPECT_TRUE(texts.empty());
}

TEST_F(FieldTexts, TheWidestRangeListsOnlyTheValuesThatHaveTexts) {
    auto field = NumericField(std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max());
    SetFolder(*model::ValueFolder(*field->GetFieldRecord()), {Entry(-32768, -32767, "low"), Entry(32767, 32767, "high")});
    std::vector<std::string> texts;
    EXPECT_EQ(field->GetValueTexts(texts), 3);
    EXPECT_EQ(texts, (std::vector<std::string>{"low", "low", "high"}));
}

TEST_F(FieldTexts, OnlyPanelVariableFieldsReachTheDriver) {
    CallLog driver;
    auto variable = NumericField(0, 1), controller = NumericField(0, 1);
    variable->GetFieldRecord()->usage = model::kSourcePanelVariable;
    variable->GetFieldRecord()->address.common.offset = 12;
    controller->GetFieldRecord()->usage = model::kSourceController;
    controller->GetFieldRecord()->address.common.offset = 13;
    driver.usedOffset = 13;
    EXPECT_FALSE(controller->IsTimeSchedulerFieldUsed(&driver, 3));
    driver.usedOffset = 12;
    EXPECT_TRUE(variable->IsTimeSchedulerFieldUsed(&driver, 3));
    EXPECT_FALSE(variable->IsTimeSchedulerFieldUsed(&driver, 4));
    EXPECT_FALSE(variable->IsTimeSchedulerFieldUsed(nullptr, 3));

    CFieldRecVector list;
    list.push_back(controller.get());
    list.push_back(variable.get());
    list.push_back(nullptr);
    list.SetFieldVarPageNum(&driver, 5, 6);
    EXPECT_EQ(driver.pageCalls, (std::vector<std::vector<int>>{{12, 5, 6}}));
}

TEST_F(FieldTexts, ABoxGoesToTheFirstAttributeWhoseFieldsCoverItTogether) {
    CCharShapeData box;
    box.SetStyle(138);
    box.SetRectInCells({2, 1, 9, 5});
    box.SetNumber(77);
    const model::Rect boxPixels = box.GetRect();
    const LONG lastColumn = boxPixels.right - 6;  // one 6 x 8 cell wide
    // The first field, reverse, meets the box but is alone of its kind and
    // misses the right border; the two plain fields cover the box only
    // together: all of it but the right border, and that border.
    auto other = AttributeAt({boxPixels.left, boxPixels.top, lastColumn, boxPixels.bottom}, true);
    auto left = AttributeAt({boxPixels.left, boxPixels.top, lastColumn, boxPixels.bottom}, false);
    auto right = AttributeAt({lastColumn, boxPixels.top, boxPixels.right, boxPixels.bottom}, false);
    CFieldRecVector list;
    list.push_back(other.get());
    list.push_back(left.get());
    list.push_back(right.get());

    EXPECT_TRUE(list.AssignCoveringAttribute(box));
    EXPECT_TRUE(other->GetCoveredObjects().empty());
    EXPECT_EQ(left->GetCoveredObjects(), std::vector<DWORD>{77});
    EXPECT_TRUE(right->GetCoveredObjects().empty());

    // Without its right half the box stays uncovered.
    list.pop_back();
    EXPECT_FALSE(list.AssignCoveringAttribute(box));
    EXPECT_EQ(left->GetCoveredObjects(), std::vector<DWORD>{77});
}

TEST_F(FieldTexts, TrueTypeFieldsCountTheSampleCharactersThatFitTheirWidth) {
    MeasuringHost host;
    model::SetCurrentFieldKindHost(&host);
    tagFIELDREC asciiEntry{};
    asciiEntry.display.displayType = model::kDisplayAscii;
    struct Case {
        const char* name;
        BYTE displayKind;
        bool asciiIndexEntry;
        LONG width;
        int lineLength;
        int columns;
    };
    const Case cases[] = {
        {"ASCII by W", model::kDisplayAscii, false, 100, 40, 10},
        {"numeric by 9", model::kDisplayNumeric, false, 100, 40, 14},
        {"indexed with an ASCII entry", model::kDisplayNumeric, true, 100, 40, 10},
        {"not even one", model::kDisplayAscii, false, 5, 40, 0},
        {"every count below twice the line fits", model::kDisplayNumeric, false, 100, 4, 1},
        {"no line length", model::kDisplayNumeric, false, 100, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.panel.columns = c.lineLength;
        auto field = NumericField(0, 1);
        tagFIELDREC& record = *field->GetFieldRecord();
        record.display.displayType = c.displayKind;
        if (c.asciiIndexEntry) {
            record.indexFlags = model::kExtraBlock;
            record.extraCount = 1;
            record.extraRecords = model::DupBuffer(&asciiEntry, sizeof asciiEntry);
        }
        field->SetSize({c.width, 12});
        int columns = -1, rows = -1;
        field->GetTTFSizeInChars(columns, rows);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(rows, 1);
    }

    env.panel.columns = 40;
    auto field = NumericField(0, 1);
    field->GetFieldRecord()->display.displayType = model::kDisplayAscii;
    field->SetTTFSizeInChars(3, 2);
    EXPECT_EQ(field->GetSize(), (model::Size{30, 24}));
    field->SetTTFSizeInChars(0, 0);
    EXPECT_EQ(field->GetSize(), (model::Size{8, 8}));
    // Without measurements the size stays and one character is reported.
    host.measures = false;
    field->SetTTFSizeInChars(5, 5);
    EXPECT_EQ(field->GetSize(), (model::Size{8, 8}));
    int columns = -1, rows = -1;
    field->GetTTFSizeInChars(columns, rows);
    EXPECT_EQ(columns, 1);
    model::SetCurrentFieldKindHost(nullptr);
}
