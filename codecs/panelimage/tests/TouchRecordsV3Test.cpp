// The shared pieces of the character-cell touch records: the cell box with
// the fixed-font label rows, attribute and colour bytes, picture numbers by
// name and the extension block in both text forms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ObjectDirectoryFixture.h"
#include "P32SAVEGET.h"
#include "CodecSupport.h"
#include "PassState.h"
#include "ObjectSection.h"
#include "TouchRecordsV3.h"

namespace saveget {
namespace {

constexpr std::size_t kObjectSize = 1200;

class TouchV3 : public testing::Test, public savegettest::ObjectDirectoryFixture {
public:
    TouchV3() : object(kObjectSize, 0) { CurrentPass() = {}; }
    ~TouchV3() override { CurrentPass() = {}; }

    void box(BYTE kind, BYTE c, BYTE r, BYTE w, BYTE h) {
        object[0] = kind;
        object[176] = c, object[180] = r, object[184] = w, object[188] = h;
    }
    void put16(std::size_t at, WORD v) { writeField<WORD>(object.data(), at, v); }
    void text(std::size_t pointerAt, const std::string& value) {
        const VADDR block = keep(value.size() + 1);
        std::memcpy(bytes(block), value.c_str(), value.size() + 1);
        writeField<VADDR>(object.data(), pointerAt, block);
    }
    void pictures(const std::vector<std::string>& names) {
        const VADDR table = keep(31 * names.size() + 1);
        for (std::size_t i = 0; i < names.size(); ++i)
            std::memcpy(bytes(table) + 31 * i, names[i].c_str(), names[i].size());
        writeField<WORD>(&project(), projectrecord::kPictureUseCount, static_cast<WORD>(names.size()));
        writeField<VADDR>(&project(), projectrecord::kPictureUses, table);
    }

    std::vector<BYTE> object;
};

TEST_F(TouchV3, FixedFontLabelTakesRowsOnlyWhenThePanelLacksFixedLabels) {
    struct Case {
        BYTE kind;
        WORD positions;
        BYTE style;
        bool fixedFont;
        BYTE capability;
        BYTE row, height;
    };
    const Case cases[] = {
        {2, 0, 0, true, 0x00, 3, 1},   // push button: one label row
        {2, 0, 0, true, 0x80, 2, 2},   // the panel draws the labels itself
        {2, 0, 0, false, 0x00, 2, 2},  // no fixed-font label
        {10, 0, 0, true, 0x00, 2, 2},  // text boxes keep their box
        {11, 0, 0, true, 0x00, 2, 2},
        {4, 3, 1, true, 0x00, 4, 0},   // switch of three positions, style 1: two rows
        {4, 3, 2, true, 0x00, 3, 1},   // other styles: one
        {4, 2, 0, true, 0x00, 3, 1},   // two positions: one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " capability " << int(c.capability));
        std::fill(object.begin(), object.end(), 0);
        box(c.kind, 3, 2, 4, 2);
        put16(289, c.positions);
        object[173] = c.style;
        put16(268, c.fixedFont ? 0x4000 : 0);
        BYTE capability[200] = {};
        capability[176] = c.capability;
        const CellBoxV3 cell = TouchCellBoxV3(object, capability);
        EXPECT_EQ(cell.column, 3);
        EXPECT_EQ(cell.width, 4);
        EXPECT_EQ(cell.row, c.row);
        EXPECT_EQ(cell.height, c.height);
        EXPECT_EQ(cell.wrongData, c.height == 0);
    }
}

TEST_F(TouchV3, ZeroCellMarksWrongDataExceptForTrendBuffers) {
    box(2, 3, 2, 0, 2);
    EXPECT_TRUE(TouchCellBoxV3(object, nullptr).wrongData);
    box(7, 0, 0, 0, 0);
    EXPECT_FALSE(TouchCellBoxV3(object, nullptr).wrongData);
    box(2, 1, 1, 1, 1);
    EXPECT_FALSE(TouchCellBoxV3(object, nullptr).wrongData);
}

TEST_F(TouchV3, UploadGivesTheLabelRowsBack) {
    box(2, 3, 2, 4, 2);
    put16(268, 0x4000);
    BYTE capability[200] = {};
    const CellBoxV3 written = TouchCellBoxV3(object, capability);
    EXPECT_EQ(written.row, 3);
    const CellBoxV3 read = StoredCellBoxV3(written, object, capability);
    EXPECT_EQ(read.row, 2);
    EXPECT_EQ(read.height, 2);
    capability[176] = 0x80;
    EXPECT_EQ(StoredCellBoxV3(written, object, capability).row, 3);
}

TEST(CellBoxFromPixels, DividesByTheCellAndEmptiesOnZeroCells) {
    const CellBoxV3 box = CellBoxFromPixels(16, 32, 80, 16, 8, 16);
    EXPECT_EQ(std::vector<BYTE>({box.column, box.row, box.width, box.height}), (std::vector<BYTE>{3, 3, 10, 1}));
    for (const auto& [cw, ch] : {std::pair<BYTE, BYTE>{0, 16}, {8, 0}, {0, 0}}) {
        const CellBoxV3 empty = CellBoxFromPixels(16, 32, 80, 16, cw, ch);
        EXPECT_EQ(std::vector<BYTE>({empty.column, empty.row, empty.width, empty.height}),
                  (std::vector<BYTE>{0, 0, 0, 0}));
    }
}

TEST(OlderMeterScaleValue, MapsTheSweepOntoTheRange) {
    struct Case {
        int32_t value;
        int16_t angle, sweep;
        int32_t lower, upper, expected;
    };
    const Case cases[] = {
        {135, 0, 270, 0, 100, 50},
        {270, 0, 270, 0, 100, 100},
        {0, 0, 270, 0, 100, 0},
        {7, 30, 0, 100, 200, 7 + 100 - 30},  // no sweep: x + lower - angle
        {40000, 0, 0, 0, 0, -25536},          // 16 bits kept, sign-extended
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(OlderMeterScaleValue(c.value, c.angle, c.sweep, c.lower, c.upper), c.expected);
    }
}

TEST_F(TouchV3, AttributeAndColourBytes) {
    object[276] = 0x01;
    EXPECT_EQ(AttributeByteV3(object), 0x04);
    object[276] = 0x06 | 0xF0;
    EXPECT_EQ(AttributeByteV3(object), 0x03);
    object[192] = 0x05, object[194] = 0x0A, object[196] = 0x0C;
    EXPECT_EQ(ColourByteV3(object, false, false), 0xC5);
    EXPECT_EQ(ColourByteV3(object, true, false), 0xA5);
    EXPECT_EQ(ColourByteV3(object, false, true), 0x10);
    EXPECT_EQ(ColourByteV3(object, true, true), 0x01);
    object[196] = 0x0A;
    EXPECT_EQ(ColourByteV3(object, true, true), 0x10);
}

TEST_F(TouchV3, PictureNumberByName) {
    pictures({"LAMP", "VALVE"});
    EXPECT_EQ(PictureNumberByName(project(), ""), 0);
    EXPECT_EQ(PictureNumberByName(project(), "VALVE"), 2);
    EXPECT_EQ(PictureNumberByName(project(), "valve"), 0xFFFF);
    EXPECT_EQ(PictureNumberByName(project(), "PUMP"), 0xFFFF);
    EXPECT_EQ(PictureNumberByName(project(), nullptr), 0xFFFF);
}

struct Out {
    std::vector<BYTE> bytes = std::vector<BYTE>(0x10000, 0xEE);
    Image image{bytes, 0x10000};
};

TEST_F(TouchV3, ExtensionSingleLanguageForm) {
    object[0] = 2, object[173] = 4, object[174] = 9, object[3] = 7;
    text(260, std::string(50, 'L'));
    put16(264, 0x1234), put16(266, 0x5678), put16(268, 0x4000), object[270] = 3;
    put16(192, 1), put16(274, 6);
    text(422, "PICTURE_LONG");
    const std::size_t trailer[] = {422, 426};
    EXPECT_EQ(TouchExtensionV3Size(project(), object, trailer), 66u + 16);
    Out out;
    EXPECT_EQ(WriteTouchExtensionV3(project(), object, trailer, out.image, 4), 4u + 82);
    const BYTE* e = out.bytes.data() + 4;
    EXPECT_EQ(e[0], 9);
    EXPECT_EQ(readField<WORD>(e, 1), 2);
    EXPECT_EQ(e[3], 4);
    EXPECT_EQ(e[4], 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e + 5), 41), std::string(41, 'L'));
    EXPECT_EQ(readField<WORD>(e, 48), 0x1234);
    EXPECT_EQ(readField<WORD>(e, 50), 0x5678);
    EXPECT_EQ(e[52], 0xFF);
    EXPECT_EQ(e[53], 3);
    EXPECT_EQ(readField<WORD>(e, 54), 1);
    EXPECT_EQ(readField<WORD>(e, 64), 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e + 66), 8), "PICTURE_");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e + 74), 8), std::string(8, '\0'));
    EXPECT_EQ(out.bytes[4 + 82], 0xEE);
}

TEST_F(TouchV3, ExtensionMultiLanguageForm) {
    writeField<BYTE>(&project(), projectrecord::kLanguageCount, 2);
    object[0] = 10, object[173] = 1, object[174] = 2;
    text(260, "Pump");
    put16(268, 0x0041);
    put16(274, 0xABCD);
    EXPECT_EQ(TouchExtensionV3Size(project(), object, {}), 27u + 5);
    Out out;
    EXPECT_EQ(WriteTouchExtensionV3(project(), object, {}, out.image, 0), 32u);
    const BYTE* e = out.bytes.data();
    EXPECT_EQ(readField<WORD>(e, 1), 5);
    EXPECT_STREQ(reinterpret_cast<const char*>(e + 3), "Pump");
    EXPECT_EQ(readField<WORD>(e, 8), 10);
    EXPECT_EQ(e[10], 1);
    EXPECT_EQ(e[13 + 5], 0x41);
    EXPECT_EQ(readField<WORD>(e, 25 + 5), 0xABCD);

    // no label: length 0 and nothing behind it
    writeField<VADDR>(object.data(), 260, 0);
    EXPECT_EQ(TouchExtensionV3Size(project(), object, {}), 27u);
}

TEST_F(TouchV3, NotUploadableProjectHasNoExtension) {
    CurrentPass().optionFlagsB = kOptionNotUploadable;
    const std::size_t trailer[] = {311, 315};
    EXPECT_EQ(TouchExtensionV3Size(project(), object, trailer), 0u);
    Out out;
    EXPECT_EQ(WriteTouchExtensionV3(project(), object, trailer, out.image, 10), 10u);
    EXPECT_EQ(out.bytes[10], 0xEE);
}

struct Written {
    Out out;
    DWORD start = 0, end = 0;
    bool written = false;
    const BYTE* at(DWORD offset) const { return out.bytes.data() + start + offset; }
    WORD word(DWORD offset) const { return readField<WORD>(at(0), offset); }
};

class RecordsV3 : public TouchV3 {
public:
    RecordsV3() {
        CurrentPass().panelCapability = capability;
        ObjectCounters() = {};
        ObjectCounters().pictureBase = 5;
        ObjectCounters().sequence = 40;
        ResetStatusIndexCounter();
    }
    Written write(DWORD at = 0x10) {
        Written w;
        w.start = at;
        w.written = WriteTouchRecordV3(project(), object, w.out.image, w.start, w.end);
        return w;
    }
    BYTE capability[200] = {};
};

TEST_F(RecordsV3, PushButtonWithFixedFontLabelMovesDownOneRow) {
    box(2, 3, 2, 4, 2);
    put16(268, 0x4000);
    const Written w = write();
    ASSERT_TRUE(w.written);
    EXPECT_EQ(*w.at(0), 4);
    EXPECT_EQ(std::vector<BYTE>(w.at(6), w.at(10)), (std::vector<BYTE>{3, 3, 4, 1}));
    EXPECT_FALSE(CurrentPass().wrongData);
    EXPECT_EQ(w.end - w.start, 25u + 66 + 16);
    EXPECT_EQ(w.out.image.readFarPtr(w.start + 3), w.start + 25);
}

TEST_F(RecordsV3, ZeroWidthCellStillWritesItsRecord) {
    box(2, 3, 2, 0, 2);
    const Written w = write();
    ASSERT_TRUE(w.written);
    EXPECT_EQ(*w.at(0), 4);
    EXPECT_EQ(*w.at(8), 0);
    EXPECT_TRUE(CurrentPass().wrongData);
}

TEST_F(RecordsV3, PushButtonPlainAndGraphic) {
    box(2, 1, 1, 2, 1);
    object[289] = 7, object[276] = 0x08, object[192] = 0x02, object[194] = 0x03, object[196] = 0x04;
    put16(281, 1), put16(283, 2);
    Written plain = write();
    EXPECT_EQ(*plain.at(1), 2);
    EXPECT_EQ(plain.word(11), 0xFFFF);
    EXPECT_EQ(*plain.at(13), 7);
    EXPECT_EQ(plain.word(14), 40);  // sequence number
    EXPECT_EQ(*plain.at(18), 0x42);
    EXPECT_EQ(*plain.at(19), 0x32);
    EXPECT_EQ(plain.word(20), 1 + 5);
    EXPECT_EQ(*plain.at(22), 1);

    object[173] = 1;
    Written graphic = write();
    EXPECT_EQ(*graphic.at(1), 1);
    EXPECT_EQ(graphic.word(14), 41);
    EXPECT_EQ(graphic.word(18), 6);
    EXPECT_EQ(graphic.word(20), 7);
}

TEST_F(RecordsV3, IlluminatedButtonForms) {
    box(3, 1, 1, 2, 1);
    object[289] = 4, object[276] = 0x08, object[192] = 0x02, object[194] = 0x03, object[196] = 0x04;
    for (int k = 0; k < 4; ++k) put16(281 + 2 * k, static_cast<WORD>(k));
    const Written plain = write();
    EXPECT_EQ(*plain.at(0), 5);
    EXPECT_EQ(plain.word(14), 40);
    EXPECT_EQ(plain.word(18), 41);
    EXPECT_EQ(std::vector<BYTE>(plain.at(22), plain.at(26)), (std::vector<BYTE>{0x42, 0x42, 0x32, 0x32}));
    EXPECT_EQ(plain.word(26), 5);
    EXPECT_EQ(*plain.at(28), 1);
    EXPECT_EQ(plain.end - plain.start, 31u + 66 + 32);

    object[173] = 5;
    const Written graphic = write();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(graphic.word(22 + 2 * k), 5 + k);
    EXPECT_EQ(*graphic.at(30), 1);
    EXPECT_EQ(graphic.end - graphic.start, 33u + 66 + 32);
}

TEST_F(RecordsV3, KeyCodesAndKindsWithoutLayout) {
    struct Case {
        BYTE kind;
        WORD code, modeWord;
        WORD expected;
    };
    const Case cases[] = {
        {0, 0x1234, 0, 0x1234},  // function key: the code as it is
        {1, 0x1241, 0, 0x141},   // ASCII key: low byte + 0x100
        {6, 0x1241, 1, 0x141},   // command button, mode 1
        {6, 0x1241, 3, 0x241},   // mode 3
        {6, 0x1241, 2, 0x041},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        std::fill(object.begin(), object.end(), 0);
        box(c.kind, 1, 1, 1, 1);
        put16(c.kind == 6 ? 299 : 293, c.code);
        put16(297, c.modeWord);
        const Written w = write();
        ASSERT_TRUE(w.written);
        EXPECT_EQ(*w.at(0), 1);
        EXPECT_EQ(w.word(11), c.expected);
    }
    for (BYTE kind : {BYTE{13}, BYTE{200}}) {
        box(kind, 1, 1, 1, 1);
        EXPECT_FALSE(write().written);
    }
}

TEST_F(RecordsV3, CommandButtonWithPictures) {
    box(6, 1, 1, 1, 1);
    object[173] = 8;  // graphic, but shows no pictures
    writeField<DWORD>(object.data(), 301, 1);
    Written none = write();
    EXPECT_EQ(*none.at(0), 1);
    EXPECT_EQ(none.word(13), 0xFFFF);
    EXPECT_EQ(none.end - none.start, 20u + 66 + 32);

    object[173] = 2;
    put16(281, 3);
    Written with = write();
    EXPECT_EQ(*with.at(0), 2);
    EXPECT_EQ(readField<DWORD>(with.at(0), 21), 1u);
    EXPECT_EQ(with.word(25), 8);
    EXPECT_EQ(with.end - with.start, 33u + 66 + 32);
}

TEST_F(RecordsV3, SwitchSplitsItsWidthOverThePositions) {
    box(4, 2, 1, 7, 1);
    object[289] = 3, object[311] = 9, object[276] = 0x08;
    object[192] = 0x01, object[264] = 0x02;
    text(291, "OFF"), text(295, "AUTO");
    put16(805, 10), put16(807, 20);
    const Written w = write();
    ASSERT_TRUE(w.written);
    EXPECT_EQ(*w.at(0), 7);
    EXPECT_EQ(*w.at(12), 3);
    const DWORD extension = w.start + 13 + 9;
    EXPECT_EQ(w.out.image.readFarPtr(w.start + 3), extension);
    struct Position {
        BYTE column, width, code;
        std::string label;
        WORD value;
    };
    const Position positions[] = {{2, 3, 9, "OFF", 10}, {5, 2, 2, "AUTO", 20}, {7, 2, 0, "", 0}};
    DWORD expected = extension + 66 + 32;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const DWORD r = w.out.image.readFarPtr(w.start + 13 + 3 * i);
        EXPECT_EQ(r, expected);
        const BYTE* p = w.out.bytes.data() + r;
        EXPECT_EQ(p[3], positions[i].column);
        EXPECT_EQ(p[5], positions[i].width);
        EXPECT_EQ(readField<WORD>(p, 9), 40 + i);
        EXPECT_EQ(p[11], 0x21);
        EXPECT_EQ(p[14], positions[i].code);
        EXPECT_EQ(w.out.image.readFarPtr(r), r + 17);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 17)), positions[i].label);
        EXPECT_EQ(readField<WORD>(p, 17 + 41), positions[i].value);
        expected = r + 17 + 43;
    }
    EXPECT_EQ(w.end, expected);
}

TEST_F(RecordsV3, SwitchWithoutPositionsHasOnlyItsHead) {
    box(4, 1, 1, 4, 1);
    const Written w = write();
    ASSERT_TRUE(w.written);
    EXPECT_EQ(*w.at(12), 0);
    EXPECT_EQ(w.end - w.start, 13u + 66 + 32);
}

TEST_F(RecordsV3, ButtonLightForms) {
    box(5, 1, 1, 1, 1);
    object[192] = 0x03;
    for (int i = 0; i < 8; ++i) object[472 + i] = static_cast<BYTE>(i + 1);
    writeField<DWORD>(object.data(), 289, 2);
    Written two = write();
    EXPECT_EQ(*two.at(0), 8);
    EXPECT_EQ(*two.at(14), 0x13);
    EXPECT_EQ(*two.at(15), 0x33);
    EXPECT_EQ(two.end - two.start, 21u + 66 + 32 + 8);
    EXPECT_EQ(*two.at(21 + 66 + 32), 1);  // the object's colour bytes close the record
    EXPECT_EQ(*two.at(21 + 66 + 32 + 7), 8);

    writeField<DWORD>(object.data(), 289, 3);
    Written three = write();
    EXPECT_EQ(*three.at(0), 2);
    EXPECT_EQ(three.word(11), 0x00FF);
    EXPECT_EQ(readField<DWORD>(three.at(0), 21), 2u);
    EXPECT_EQ(*three.at(25 + 8), 0x53);
    EXPECT_EQ(three.end - three.start, 25u + 12 + 66 + 32 + 8);

    // a state count the object cannot back stays within its four states
    writeField<DWORD>(object.data(), 289, 0x40000000);
    Written many = write();
    EXPECT_EQ(many.end - many.start, 25u + 16 + 66 + 32 + 8);
}

class BoxesV3 : public RecordsV3 {
public:
    BoxesV3() {
        const VADDR display = keep(45);
        bytes(display)[36] = 16;  // cell height
        bytes(display)[37] = 8;   // cell width
        writeField<VADDR>(&project(), projectrecord::kCharFont, display);
        displayFlags = bytes(display) + 44;
    }
    BYTE* displayFlags;
};

TEST_F(BoxesV3, TextBoxGeometryColoursAndOneBlockPerLanguage) {
    box(10, 3, 3, 10, 1);
    object[270] = 4, object[264] = 1, object[266] = 2, object[192] = 0;
    put16(274, 2);
    text(299, "first");
    text(307, "third");
    for (BYTE languages : {BYTE{0}, BYTE{1}}) {
        SCOPED_TRACE(int(languages));
        writeField<BYTE>(&project(), projectrecord::kLanguageCount, languages);
        const Written w = write();
        ASSERT_TRUE(w.written);
        EXPECT_EQ(*w.at(0), 9);
        EXPECT_EQ(w.word(14), 16);
        EXPECT_EQ(w.word(16), 32);
        EXPECT_EQ(w.word(18), 80);
        EXPECT_EQ(w.word(20), 16);
        EXPECT_EQ(*w.at(22), 3);  // transparent: the first colour none of 1, 2, 0 uses
        EXPECT_EQ(*w.at(24), 1);
        EXPECT_EQ(*w.at(27), 3);
        EXPECT_EQ(w.out.image.readFarPtr(w.start + 11), w.start + 31);
        const DWORD block = w.out.image.readFarPtr(w.start + 28);
        EXPECT_EQ(block, w.start + 31 + 66);
        const BYTE* b = w.out.bytes.data() + block;
        EXPECT_EQ(b[0], 3);
        EXPECT_EQ(b[1], 5);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 2), 5), "first");
        EXPECT_EQ(b[7], 0);
        EXPECT_EQ(b[8], 5);
        EXPECT_EQ(w.end, block + 14);
    }
    *displayFlags = 0x80;
    EXPECT_EQ(*write().at(24), 2);
}

// The text block of graphic panels: a line longer than the panel's 180
// characters leaves nothing in the 181-byte buffer it is taken into, so it
// is written empty, as on graphic panels, not cut.
TEST_F(BoxesV3, ALineLongerThanThePanelsIsWrittenEmpty) {
    box(10, 1, 1, 10, 1);
    text(299, std::string(200, 'x'));
    text(303, std::string(180, 'y'));
    writeField<BYTE>(&project(), projectrecord::kLanguageCount, 1);
    const Written w = write();
    ASSERT_TRUE(w.written);
    const BYTE* b = w.out.bytes.data() + w.out.image.readFarPtr(w.start + 28);
    EXPECT_EQ(b[0], 2);
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[2], 180);
}

TEST_F(BoxesV3, TimeBoxTakesFourBlocksOfStatusIndexes) {
    box(11, 1, 1, 5, 1);
    object[299] = 6, object[303] = 0x81;
    NextStatusIndex();
    const DWORD first = StatusIndexCounter();
    const Written w = write();
    EXPECT_EQ(*w.at(0), 14);
    EXPECT_EQ(*w.at(27), 6);
    EXPECT_EQ(w.word(28), 0x81);
    EXPECT_EQ(w.word(30), 40);
    EXPECT_EQ(w.word(32), (first + 7) / 8 * 8);
    EXPECT_EQ(StatusIndexCounter(), w.word(32) + 32u);
    EXPECT_EQ(w.end - w.start, 34u + 66);
}

// The time box names its variable as the upload reads it back: counted from 1.
TEST_F(BoxesV3, TimeBoxVariableCountsFromOne) {
    variables({{"Start", 1}, {"Stop", 2}});
    box(11, 1, 1, 5, 1);
    object[303] = 0x01;
    const std::pair<std::string, WORD> cases[] = {{"Start", 1}, {"Stop", 2}, {"Other", 0}};
    for (const auto& [name, number] : cases) {
        text(416, name);
        EXPECT_EQ(write().word(30), number) << name;
    }
}

TEST_F(BoxesV3, Kind12PictureByName) {
    pictures({"LOGO"});
    box(12, 1, 1, 1, 1);
    object[297] = 5;
    const Written missing = write();
    EXPECT_EQ(*missing.at(0), 13);
    EXPECT_EQ(*missing.at(22), 5);
    EXPECT_EQ(missing.word(26), 0xFFFF);
    text(299, "LOGO");
    EXPECT_EQ(write().word(26), 1);
    text(299, "");
    EXPECT_EQ(write().word(26), 0);
}

// Trend windows and meters place their box by the cells the object names and
// keep head bytes 1-7 free; their extension is the character-cell one.
TEST_F(RecordsV3, TrendWindowAndMeterTakeTheirBoxFromTheCells) {
    struct Case {
        BYTE kind, type;
        std::size_t byte22From;
        DWORD fixed, extension;
    };
    // one curve without a curve array; the meter's single-language block is 279 bytes
    const Case cases[] = {{8, 11, 436, 58 + 35, 222 + 59}, {9, 10, 295, 155, 279}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        std::fill(object.begin(), object.end(), 0);
        box(c.kind, 3, 2, 4, 2);
        object[2] = 0x11, object[3] = 0x22, object[6] = 0x33;  // not the cell panels' head bytes
        object[289] = 8, object[290] = 16;
        object[c.byte22From] = 0x5A;
        object[820] = 1;
        const Written w = write();
        ASSERT_TRUE(w.written);
        EXPECT_EQ(*w.at(0), c.type);
        for (DWORD k = 1; k < 8; ++k) EXPECT_EQ(*w.at(k), 0) << k;
        EXPECT_EQ(w.word(14), 16);  // (column - 1) * 8
        EXPECT_EQ(w.word(16), 16);  // (row - 1) * 16
        EXPECT_EQ(w.word(18), 32);
        EXPECT_EQ(w.word(20), 32);
        EXPECT_EQ(*w.at(22), 0x5A);
        EXPECT_EQ(w.out.image.readFarPtr(w.start + 11), w.start + c.fixed);
        const BYTE* e = w.at(c.fixed);
        EXPECT_EQ(readField<WORD>(e, 1), c.kind);
        EXPECT_EQ(e[66], 8);  // the cell width leads the kind's part
        EXPECT_EQ(e[67], 16);
        EXPECT_GE(w.end - w.start, c.fixed + c.extension);
    }
}

TEST_F(RecordsV3, MeterExtensionInBothTextForms) {
    box(9, 1, 1, 4, 4);
    object[839] = 2;  // rotation in the flag byte
    text(807, "NEEDLE");
    text(684, "low");
    text(260, "Speed");
    const Written single = write();
    const BYTE* e = single.at(155);
    EXPECT_EQ(e[52], 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(e + 5), "Speed");
    EXPECT_STREQ(reinterpret_cast<const char*>(e + 148), "low");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e + 271), 6), "NEEDLE");

    writeField<BYTE>(&project(), projectrecord::kLanguageCount, 2);
    const Written multi = write();
    e = multi.at(155);
    EXPECT_EQ(readField<WORD>(e, 1), 6);  // "Speed" with its terminator
    EXPECT_EQ(readField<WORD>(e, 9), 4);  // "low"
    const BYTE* fixed = e + 1 + 8 + 6 + 2 + 2;  // label, three texts (two empty)
    EXPECT_EQ(readField<WORD>(fixed, 0), 9);
    EXPECT_EQ(fixed[10], 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(fixed + 106), 6), "NEEDLE");
    EXPECT_EQ(multi.end - multi.start, 155u + 1 + 8 + 6 + 2 + 2 + 106 + 8);
}

TEST_F(RecordsV3, TrendWindowCurvesInBothTextForms) {
    box(8, 1, 1, 4, 4);
    object[820] = 2;
    const VADDR curves = keep(800);
    writeField<VADDR>(object.data(), 821, curves);
    for (int i = 0; i < 2; ++i) {
        BYTE* q = bytes(curves) + 400 * i;
        writeField<WORD>(q, 14, static_cast<WORD>(0x100 + i));
        writeField<WORD>(q, 16, static_cast<WORD>(0x200 + i));
        const VADDR name = keep(8);
        std::memcpy(bytes(name), i ? "Flow" : "Temp", 5);
        writeField<VADDR>(q, 0, name);
    }
    const DWORD fixed = 58 + 35 * 2;
    const Written single = write();
    const BYTE* e = single.at(fixed);
    EXPECT_EQ(e[221], 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(e + 222 + 59), "Flow");
    EXPECT_EQ(readField<WORD>(e, 222 + 59 + 41), 0x101);
    EXPECT_EQ(readField<WORD>(e, 222 + 59 + 43), 0x201);

    writeField<BYTE>(&project(), projectrecord::kLanguageCount, 2);
    const Written multi = write();
    e = multi.at(fixed);
    // label and three texts empty, the count, then the curve names
    EXPECT_EQ(e[9], 2);
    EXPECT_EQ(readField<WORD>(e, 10), 5);
    EXPECT_STREQ(reinterpret_cast<const char*>(e + 12), "Temp");
    const BYTE* rest = e + 10 + 7 + 7;
    EXPECT_EQ(readField<WORD>(rest, 0), 8);
    const BYTE* curveBlocks = rest + 4 + 20 + 5 + 2 + 4 + 2 + 1 + 8 + 4 + 2 + 2 + 2 + 1;
    EXPECT_EQ(curveBlocks[-1], 2);
    EXPECT_EQ(readField<WORD>(curveBlocks, 18), 0x101);
    EXPECT_EQ(readField<WORD>(curveBlocks, 20), 0x201);
}

// Each language of a character-cell trend buffer carries its own name; a
// name the panel's 180-byte buffer cannot hold is written empty.
TEST_F(RecordsV3, TrendBufferNamesPerLanguage) {
    writeField<BYTE>(&project(), projectrecord::kLanguageCount, 2);
    box(7, 0, 0, 0, 0);
    object[2] = 0x11, object[3] = 0x22;
    text(289, "Level\xFF" + std::string(180, 'x'));
    const Written w = write();
    ASSERT_TRUE(w.written);
    EXPECT_FALSE(CurrentPass().wrongData);  // a buffer has no cell
    EXPECT_EQ(*w.at(0), 12);
    EXPECT_EQ(*w.at(2), 0);
    EXPECT_EQ(*w.at(7), 0);
    const BYTE* names = w.at(54 + 4);
    EXPECT_EQ(names[0], 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(names + 1), 5), "Level");
    EXPECT_EQ(names[6], 0);
    // the plain extension block without names follows the name table
    const DWORD extension = w.out.image.readFarPtr(w.start + 11);
    EXPECT_EQ(extension, w.start + 54 + 4 + 6 + 1);
    EXPECT_EQ(readField<WORD>(w.out.bytes.data() + extension, 3), 7);  // no label, then the kind
    EXPECT_EQ(w.end, extension + 27);
}

TEST_F(RecordsV3, RecordThatWouldCrossAPageMoves) {
    box(0, 1, 1, 1, 1);
    const Written w = write(0x8000 - 30);
    ASSERT_TRUE(w.written);
    EXPECT_EQ(w.start, 0x8000u);
    EXPECT_EQ(*w.at(0), 1);
}

}  // namespace
}  // namespace saveget
