/*
 * Pins down a value box symbol in three states: its property defaults right after InitSymbol, the
 * 37-byte record it gives inside a keypad model, and the empty result without a model. The record
 * test needs two boxes, because positions are stored relative to the keypad's top-left corner,
 * which the first box supplies. Fields are read from the raw record bytes, so the expectations fix
 * byte offsets as well as values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "keypad/MirKeyModel.h"
#include "keypad/SymValue.h"

using namespace keypad;

namespace {

const diagram::CODViewport kViewport;

// Copies the value out because fields lie at odd offsets such as 3 and 17, where a cast pointer
// would be misaligned. A short record gives a test failure and zero, not a read past the end.
template <typename T>
T at(const std::vector<uint8_t>& data, std::size_t offset) {
    T value{};
    EXPECT_LE(offset + sizeof(T), data.size());
    if (offset + sizeof(T) <= data.size()) std::memcpy(&value, data.data() + offset, sizeof(T));
    return value;
}

// The model owns the box after the move, so the returned pointer is borrowed.
CSymValue* addValueBox(CMirKeyModel& model, diagram::ODRect bounds) {
    auto box = std::make_unique<CSymValue>();
    box->InitSymbol(6, 2);
    box->SetBounds(bounds);
    return static_cast<CSymValue*>(model.AppendChild(std::move(box)));
}

TEST(SymValue, NewValueBoxDefaults) {
    CSymValue box;
    box.InitSymbol(48, 32);
    const auto& p = box.Properties();
    EXPECT_EQ(p.GetInt(CSymValue::BackColor), 0xC0C0C0);
    // Red is the lowest byte, so this is pure red.
    EXPECT_EQ(p.GetInt(CSymValue::ForeColor), 0x0000FF);
    EXPECT_EQ(p.GetInt(CSymValue::Alignment), 2);
    EXPECT_EQ(p.GetInt(CSymValue::ValueType), 0);
    EXPECT_EQ(p.GetInt(CSymValue::FontSize), 0);
    EXPECT_EQ(box.GetTypeName(), "Value");
    EXPECT_NE(box.QueryGuid(IID_IODMirSymbol), nullptr);
}

TEST(SymValue, ImageRecordCarriesPlacementColoursAndRows) {
    CMirKeyModel model;
    // With rows of 8, the 16 px box below counts 16 / 8 = 2 rows.
    model.Properties().Set(CMirKeyModel::GridHeight, int32_t{8});
    addValueBox(model, {16, 8, 64, 24});  // the keypad's top-left corner
    CSymValue* box = addValueBox(model, {64, 32, 112, 48});  // 16 px high
    box->Properties().Set(CSymValue::ForeColor, diagram::ODColor{0x0505FA});  // red 250, green 5, blue 5
    box->Properties().Set(CSymValue::FontSize, int32_t{1});
    box->Properties().Set(CSymValue::Alignment, int32_t{3});
    box->Properties().Set(CSymValue::ValueType, int32_t{2});

    auto records = box->GetImageRecords(kViewport);
    ASSERT_EQ(records.size(), 1u);
    const KeypadImageRecord& record = *records[0];
    EXPECT_EQ(record.type, 22);
    EXPECT_EQ(record.subtype, 0);
    ASSERT_EQ(record.GetLength(), 37);
    const auto& d = record.data;
    EXPECT_EQ(d[0], 22);
    EXPECT_EQ(at<int32_t>(d, 3), record.id);
    EXPECT_NE(record.id, 0);
    EXPECT_EQ(at<int32_t>(d, 7), 8);        // font size times 8
    EXPECT_EQ(at<int16_t>(d, 17), 64 - 16);  // relative to the keypad
    EXPECT_EQ(at<int16_t>(d, 19), 32 - 8);
    EXPECT_EQ(at<int16_t>(d, 21), 48);
    EXPECT_EQ(at<int16_t>(d, 23), 16);
    EXPECT_EQ(at<int16_t>(d, 27), 8);   // red, green, blue 192 on 16 colours
    EXPECT_EQ(at<int16_t>(d, 29), 9);   // nearest panel red
    EXPECT_EQ(d[31], 2);                // rows of 8 px
    EXPECT_EQ(d[32], 3);                // "Default" goes out as it is
    EXPECT_EQ(at<int16_t>(d, 33), 2);

    // Every record takes a fresh identifier.
    EXPECT_NE(box->GetImageRecords(kViewport)[0]->id, record.id);
}

TEST(SymValue, NoRecordOutsideAModel) {
    CSymValue box;
    box.InitSymbol(6, 2);
    EXPECT_TRUE(box.GetImageRecords(kViewport).empty());
}

}  // namespace
