/*
 * Checks that CTouchDesc turns raw touch object records into the right texts, colours, positions
 * and sizes. A test makes a zero-filled byte vector with the kind in byte 0, writes fields at
 * fixed byte offsets, hands the bytes over through SetRecord and compares what the getters return.
 * The later tests add a small project image, because some fields hold the address of a string or
 * curve block inside it. SetConversionRules connects the descriptor to that project before the
 * getters follow such addresses.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ProjectFixture.h"
#include "rpproject/CTouchDesc.h"
#include "win32/messagebox.h"

namespace {

// T fixes how many bytes are written, so callers name it: put<WORD>(record, 177, 12) writes two
// bytes where a deduced int would write four. Nothing checks the range, so offset plus sizeof(T)
// must not exceed the record's size.
template <typename T>
void put(std::vector<BYTE>& record, std::size_t offset, T value) {
    std::memcpy(record.data() + offset, &value, sizeof value);
}

std::vector<BYTE> recordOf(BYTE kind, std::size_t size) {
    std::vector<BYTE> record(size, 0);
    record[0] = kind;
    return record;
}

CTouchDesc* described(CTouchDesc& desc, const std::vector<BYTE>& record) {
    desc.SetRecord(record.data(), record.size());
    return &desc;
}

TEST(TouchDescTest, KeysAreNamedByTheirNumber) {
    const struct {
        BYTE kind;
        WORD key;
        const char* expected;
    } cases[] = {{0, 33, "Function key F1"}, {1, 65, "ASCII key 'A'"}, {2, 0, "Push button"},
                 {11, 0, "Time box"},       {12, 0, ""},              {40, 0, ""}};
    // The key number sits at offset 171. For kind 1 it is the character code, so 65 is 'A'; for
    // kind 0 the value 33 gives F1. Kinds 12 and 40 have no name and must give an empty text.
    for (const auto& c : cases) {
        auto record = recordOf(c.kind, 909);
        put<WORD>(record, 171, c.key);
        CTouchDesc desc;
        EXPECT_STREQ(described(desc, record)->GetType(), c.expected) << int(c.kind);
    }
    EXPECT_STREQ(CTouchDesc().GetType(), "");
}

TEST(TouchDescTest, GenericButtonFunctionAndMacro) {
    const struct {
        WORD keyClass;
        const char* function;
        bool macro;
    } cases[] = {{1, "ASCII key ", false}, {2, "Function key ", false}, {3, "Starts macro", true}, {7, "", false}};
    // The class at offset 175 chooses the text. GetMacroKey reads offset 177 whatever the class,
    // so it returns 12 in each case, and a caller has to ask IsMacroAttached to know whether the
    // number means a macro.
    for (const auto& c : cases) {
        auto record = recordOf(6, 358);
        put<WORD>(record, 175, c.keyClass);
        put<WORD>(record, 177, 12);
        CTouchDesc desc;
        described(desc, record);
        EXPECT_STREQ(desc.GetGenericButtonFunction(), c.function) << c.keyClass;
        EXPECT_EQ(desc.IsMacroAttached(), c.macro) << c.keyClass;
        EXPECT_EQ(desc.GetMacroKey(), 12);
    }
    // A plain cell starts a macro by the high byte of its key code.
    CTouchDesc cell;
    cell.keyCode = 0x0205;
    EXPECT_TRUE(cell.IsMacroAttached());
    EXPECT_EQ(cell.GetMacroKey(), 5);
    EXPECT_STREQ(cell.GetGenericButtonFunction(), "");
}

TEST(TouchDescTest, AttributeByteGivesStaticAttributesAndRefresh) {
    const struct {
        BYTE value;
        const char* attributes;
        const char* refresh;
    } cases[] = {{0x0D, "Highlight + Blink", "Cyclic refresh enabled"},
                 {0x07, "Highlight + Blink + Reverse", "Cyclic refresh disabled"},
                 {0x08, "", "Cyclic refresh enabled"}};
    // Bits 1 and 4 of the byte at offset 154 give highlight and blink, bit 2 gives reverse and bit
    // 8 the refresh. 0x0D is 8 + 4 + 1, hence two attributes with refresh; 0x08 has none of the
    // lower three bits, so its attribute text is empty.
    for (const auto& c : cases) {
        auto record = recordOf(2, 316);
        record[154] = c.value;
        CTouchDesc desc;
        described(desc, record);
        EXPECT_STREQ(desc.GetStaticAttributes(), c.attributes) << int(c.value);
        EXPECT_STREQ(desc.GetCycleRefreshState(), c.refresh) << int(c.value);
        EXPECT_EQ(desc.IsStaticAttributes(), (c.value & 7) != 0);
    }
    EXPECT_STREQ(CTouchDesc().GetCycleRefreshState(), "");
}

TEST(TouchDescTest, PositionAndSizeOfCellsRecordsAndPageObjects) {
    CTouchDesc cell;
    // Cells count from 1 and both ends belong to the object. With 8 x 16 pixel cells, column 5
    // starts at (5 - 1) * 8 = 32, and columns 5 to 8 are 4 * 8 = 32 pixels wide.
    cell.topRow = 2;
    cell.bottomRow = 3;
    cell.leftColumn = 5;
    cell.rightColumn = 8;
    EXPECT_EQ(cell.GetPosition(8, 16).x, 32);
    EXPECT_EQ(cell.GetPosition(8, 16).y, 16);
    EXPECT_EQ(cell.GetSize(8, 16).cx, 32);
    EXPECT_EQ(cell.GetSize(8, 16).cy, 32);

    auto record = recordOf(2, 316);
    // The record holds two rectangles, one in cells from offset 54 and one in pixels from offset
    // 10. pixelPlacement chooses between them, so x is (3 - 1) * 8 = 16 at first and 100 once it
    // is set.
    put<DWORD>(record, 54, 3);
    put<DWORD>(record, 58, 4);
    put<DWORD>(record, 62, 2);
    put<DWORD>(record, 66, 1);
    put<DWORD>(record, 10, 100);
    put<DWORD>(record, 14, 50);
    put<DWORD>(record, 18, 70);
    put<DWORD>(record, 22, 20);
    CTouchDesc desc;
    described(desc, record);
    EXPECT_EQ(desc.GetPosition(8, 16).x, 16);
    EXPECT_EQ(desc.GetPosition(8, 16).y, 48);
    EXPECT_EQ(desc.GetSize(8, 16).cx, 16);
    desc.pixelPlacement = 1;
    EXPECT_EQ(desc.GetPosition(8, 16).x, 100);
    EXPECT_EQ(desc.GetSize(8, 16).cy, 20);
}

TEST(TouchDescTest, ObjectHeaderConvertsOnlyTheCopy) {
    std::vector<BYTE> image(167, 0);
    image[0] = 24;
    image[1] = 4;
    image[31] = 3;
    image[32] = 2;
    image[33] = 0x05;
    image[37] = 9;
    image[38] = 12;
    image[39] = 200;
    const std::vector<BYTE> before = image;
    CTouchDesc desc;
    desc.SetRecord(image.data(), image.size());
    desc.SetFromObjectDescription();
    EXPECT_EQ(image, before);
    EXPECT_STREQ(desc.GetStyle(), "3D square style");
    EXPECT_EQ(desc.GetHorzAlignment(), 3);
    EXPECT_EQ(desc.GetVertAlignment(), 2);
    EXPECT_EQ(desc.GetFgColor(), 12);
    EXPECT_EQ(desc.GetBgColor(), 200);  // widened without sign
    EXPECT_EQ(desc.TextTransparency(), 2);
    EXPECT_STREQ(desc.GetStaticAttributes(), "Highlight + Blink");
    EXPECT_TRUE(desc.IsNewVersion4Object());
}

TEST(TouchDescTest, TextsOfEveryKindStayInsideShortRecords) {
    // A record cut short reads its missing fields as empty, never past the copy.
    for (BYTE kind = 0; kind < 14; ++kind) {
        // Twenty bytes end before offsets such as 171, 649 or 699, so there is no key number, text
        // address or curve address to read.
        auto record = recordOf(kind, 20);
        CTouchDesc desc;
        described(desc, record);
        bool isAddress = true;
        EXPECT_STREQ(desc.GetLabel(0), "");
        EXPECT_STREQ(desc.GetTimeBoxRef(), kind == 11 ? "Reference not defined" : "");
        EXPECT_STREQ(desc.GetTrendReferenceStr(TR_Y_AXIS_MIN, 3, isAddress), "");
        EXPECT_STREQ(desc.GetCustomBitmapName(2, nullptr), "");
        desc.GetTrendBufferReferenceStr(TRB_START, isAddress, false);
    }
}

class TouchDescProject : public ::testing::Test {
protected:
    TouchDescProject() {
        // A message box would stop an unattended run, so the presenter answers IDOK at once. The
        // previous one is kept and put back in the destructor, or later tests in the process would
        // inherit this one.
        saved_ = win32::setMessageBoxPresenter([](const win32::MessageBoxRequest&) { return IDOK; });
        project_.setProjectHandle(image_.get());
    }
    ~TouchDescProject() override { win32::setMessageBoxPresenter(saved_); }

    DWORD text(const char* value) {
        // The block has one byte more than the text, but the copy leaves the terminator out, so
        // the string ends there only if the block comes zeroed. The returned address is what a
        // record's DWORD field stores.
        const VADDR block = image_.block(std::strlen(value) + 1);
        std::memcpy(image_.bytes(block), value, std::strlen(value));
        return block;
    }

    win32::MessageBoxPresenter saved_;
    rptest::BareProject image_;
    CProject project_;
    uPLCSETUP setup_{};
};

TEST_F(TouchDescProject, TrendBufferSources) {
    auto record = recordOf(7, 909);
    put<DWORD>(record, 649, text("source"));
    record[876] = 0;
    record[877] = 30;
    record[878] = 8;
    put<WORD>(record, 177, 15);
    const struct {
        WORD flags;
        trBufferReferenceType type;
        const char* expected;
    } cases[] = {
        {0x0C, TRB_START, "Start on specified time, 08:30:00+ when variable source is not 0."},
        {0x08, TRB_START, "Start on specified time, 08:30:00"},
        {0x04, TRB_START, "When variable source is not 0."},
        {0x00, TRB_START, "On Mirak startup"},
        {0x10, TRB_CLEAR, "On Mirak startup"},
        {0x20, TRB_CLEAR, "When buffer is full"},
        {0x00, TRB_CLEAR, "No automatic clear"},
        {0x40, TRB_STOP, "When buffer is full"},
        {0x00, TRB_STOP, "Never (fill cyclically)"},
        {0x02, TRB_SAMPLING, "Sampled on PLC"},
        {0x00, TRB_SAMPLING, "Cyclical, each 15 seconds"},
    };
    // The start time is stored from offset 876 as second, minute, hour, so 0, 30, 8 gives
    // 08:30:00. Flag 0x08 brings the time and 0x04 the variable, and 0x0C joins both texts. The 15
    // seconds come from offset 177.
    for (const auto& c : cases) {
        put<WORD>(record, 175, c.flags);
        CTouchDesc desc;
        described(desc, record)->SetConversionRules(&project_.GetPLCData(), &project_, 0, &setup_);
        // Starts as true so that the false checked below must have been written by the call.
        bool isAddress = true;
        EXPECT_STREQ(desc.GetTrendBufferReferenceStr(c.type, isAddress, false), c.expected) << c.flags;
        EXPECT_FALSE(isAddress);
    }

    put<WORD>(record, 175, 0x01);
    CTouchDesc desc;
    described(desc, record)->SetConversionRules(&project_.GetPLCData(), &project_, 0, &setup_);
    bool isAddress = false;
    const CString sampling = desc.GetTrendBufferReferenceStr(TRB_SAMPLING, isAddress, false);
    EXPECT_TRUE(isAddress);
    // Guards the index 12 used below, the first character after the 12 of "Event driven".
    ASSERT_GT(sampling.GetLength(), 12);
    EXPECT_STREQ(sampling.Left(12), "Event driven");
    EXPECT_NE(sampling[12], ' ');
}

TEST_F(TouchDescProject, TrendWindowAxesAndCurves) {
    auto record = recordOf(8, 703);
    put<DWORD>(record, 635, text("xmin"));
    // Two curves of 400 bytes, each with the address of its maximum at byte 392, so curve 1 has it
    // at 400 + 392 = 792. Curve 2 would need byte 1192 of a block of 800.
    const VADDR curves = image_.block(2 * 400);
    BYTE* curveBytes = image_.bytes(curves);
    const DWORD yMax = text("ymax");
    std::memcpy(curveBytes + 400 + 392, &yMax, sizeof yMax);
    put<DWORD>(record, 699, curves);
    record[658] = 5;
    record[659] = 4;
    record[660] = 1;
    CTouchDesc desc;
    described(desc, record)->SetConversionRules(&project_.GetPLCData(), &project_, 0, &setup_);
    bool isAddress = true;
    EXPECT_STREQ(desc.GetTrendReferenceStr(TR_X_AXIS_MIN, 0, isAddress), "xmin");
    EXPECT_FALSE(isAddress);
    EXPECT_STREQ(desc.GetTrendReferenceStr(TR_Y_AXIS_MAX, 1, isAddress), "ymax");
    EXPECT_STREQ(desc.GetTrendReferenceStr(TR_Y_AXIS_MAX, 2, isAddress), "");  // past the curve block
    EXPECT_STREQ(desc.GetInitMaxXValue(), "01:04:05");
    CString scroll;
    EXPECT_EQ(desc.GetScrollType(scroll), TR_SCROLL_CYCLICAL);
    EXPECT_STREQ(scroll, "Cyclical");
}

TEST_F(TouchDescProject, ButtonReferences) {
    auto generic = recordOf(6, 358);
    CTouchDesc desc;
    described(desc, generic)->SetConversionRules(&project_.GetPLCData(), &project_, 0, &setup_);
    EXPECT_STREQ(desc.GetButtonReferenceStr(), "Not attached.");
    auto meter = recordOf(9, 742);
    CTouchDesc other;
    described(other, meter);
    EXPECT_STREQ(other.GetButtonReferenceStr(), "PLCAddr: Unknown error!");
    EXPECT_STREQ(other.GetLightReferenceStr(), "PLCAddr: Unknown error!");
}

TEST_F(TouchDescProject, TimeBoxTexts) {
    auto record = recordOf(11, 342);
    put<DWORD>(record, 177, 2);
    // 0x45 sets 0x40, 0x04 and 0x01, which stand for the three options expected below; the minutes
    // have no bit set, so their text is empty.
    put<WORD>(record, 181, 0x45);
    CTouchDesc desc;
    described(desc, record);
    EXPECT_STREQ(desc.GetTimeBoxPlacement(), "Date / Time");
    EXPECT_STREQ(desc.GetTimeBoxAMPM(), "Used (0-12 AM/PM)");
    EXPECT_STREQ(desc.GetTimeBoxShow(TB_SECONDS), "Seconds");
    EXPECT_STREQ(desc.GetTimeBoxShow(TB_MINUTES), "");
    EXPECT_STREQ(desc.GetTimeBoxShow(TB_HOURS), "Hours");
    put<DWORD>(record, 177, 9);
    CTouchDesc unknown;
    described(unknown, record);
    EXPECT_STREQ(unknown.GetTimeBoxPlacement(), "Unknown");
}

}  // namespace
