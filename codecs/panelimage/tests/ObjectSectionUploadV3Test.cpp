// Upload of the object section of character-cell panels: the touch cells the
// character-cell writers placed come back into the records they were written
// from, in either text form of their extension blocks, and damaged sections
// leave out what does not fit instead of reading elsewhere.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "CodecSupport.h"
#include "CodecTestSupport.h"
#include "DecodingPass.h"
#include "DriverBinding.h"
#include "ImageView.h"
#include "ObjectDirectory.h"
#include "ObjectDirectoryFixture.h"
#include "ObjectSection.h"
#include "ObjectSectionUpload.h"
#include "PassState.h"
#include "SettingDecoders.h"
#include "StringPool.h"
#include "TouchRecordsV3.h"
#include "testsupport/ProjectRoot.h"
#include "win32/memory.h"

namespace saveget {
namespace {

constexpr DWORD kImageSize = 0x20000;
constexpr DWORD kSectionAt = 0x100;
constexpr DWORD kPictureBlockAt = 0x40;

std::string textAt(std::span<const BYTE> object, std::size_t pointer) {
    const auto block = win32::resolve(readField<VADDR>(object.data(), pointer));
    if (block.empty()) return "<none>";
    return std::string(reinterpret_cast<const char*>(block.data()));
}
DWORD u32(std::span<const BYTE> object, std::size_t at) { return readField<DWORD>(object.data(), at); }
WORD u16(std::span<const BYTE> object, std::size_t at) { return readField<WORD>(object.data(), at); }

class CellUpload : public testing::TestWithParam<int>, public savegettest::ObjectDirectoryFixture {
public:
    CellUpload() {
        SetCodecAllocator(&AppFmallocExport);
        CurrentUpload() = {};
        CurrentRun() = {};
        CurrentPass() = {};
        CurrentPass().panelCapability = capability;
        ResetStringPool();
        directory()[6] = 3;
        project().pageCount = 1;
        target.project().pageCount = 1;
        languages(1);
        // the display's character cell: 8 x 16 pixels
        const VADDR display = keep(45);
        bytes(display)[36] = 16;
        bytes(display)[37] = 8;
        writeField<VADDR>(&project(), projectrecord::kCharFont, display);
    }
    ~CellUpload() override { CurrentPass() = {}; }

    void languages(BYTE count) {
        writeField<BYTE>(&project(), projectrecord::kLanguageCount, count);
        writeField<BYTE>(&target.project(), projectrecord::kLanguageCount, count);
    }
    // A packed record of the kind's project size with its cell box.
    BYTE* add(BYTE kind, BYTE column = 1, BYTE row = 1, BYTE width = 1, BYTE height = 1) {
        const DWORD size = kind == 12 ? 307 : ObjectRecordSize(kind);
        const VADDR block = keep(size);
        BYTE* o = bytes(block);
        o[0] = kind;
        writeField<DWORD>(o, 176, column);
        writeField<DWORD>(o, 180, row);
        writeField<DWORD>(o, 184, width);
        writeField<DWORD>(o, 188, height);
        objects.push_back(block);
        return o;
    }
    VADDR text(const std::string& value) {
        const VADDR block = keep(value.size() + 1);
        std::memcpy(bytes(block), value.c_str(), value.size() + 1);
        return block;
    }
    void write() {
        pageLists({list(0, objects)});
        image.assign(kImageSize, 0);
        image[kPictureBlockAt + 36] = 16;
        image[kPictureBlockAt + 37] = 8;
        Image out(image, kImageSize);
        ObjectSectionInput input;
        input.writeRecord = WriteTouchRecordV3;
        DWORD cursor = kSectionAt;
        WriteObjectSection(project(), out, cursor, input);
        section = cursor;
    }
    // The uploaded records of page 0 in list order.
    std::vector<std::span<BYTE>> upload() {
        EXPECT_EQ(UploadObjectSectionV3(target.project(), ImageView(image), section, kPictureBlockAt), 0);
        const auto directory = ObjectDirectory(target.project());
        if (directory.empty()) return {};
        const auto lists = PageObjectLists(directory);
        if (lists.empty()) return {};
        return ListObjects(lists[0]);
    }
    std::vector<std::span<BYTE>> roundTrip() {
        write();
        return upload();
    }
    // Record j of page 0's pointer table.
    DWORD record(DWORD j) const {
        DWORD at = 0, linear = 0;
        ImageView(image).farPtr(section + 49, at);
        ImageView(image).farPtr(at + 2 + 3 * j, linear);
        return linear;
    }

    BYTE capability[200] = {};
    std::vector<VADDR> objects;
    testsupport::ProjectRoot target;
    std::vector<BYTE> image;
    DWORD section = 0;
};

INSTANTIATE_TEST_SUITE_P(ExtensionForms, CellUpload, testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "OneLanguage" : "TwoLanguages"; });

// Everything the extension block and the record carry of keys and buttons
// comes back, picture names both where the upload reads them and where the
// character-cell writer takes them.
TEST_P(CellUpload, KeysAndButtonsComeBackInBothExtensionForms) {
    languages(static_cast<BYTE>(GetParam()));
    BYTE* key = add(1, 5, 6, 2, 1);
    writeField<WORD>(key, 293, 0x41);
    key[276] = 0x07;
    key[173] = 3, key[174] = 4, key[3] = 0x21;
    writeField<WORD>(key, 264, 0x0102);
    writeField<WORD>(key, 266, 0x0304);
    key[270] = 2;
    writeField<WORD>(key, 192, 5), writeField<WORD>(key, 194, 6), writeField<WORD>(key, 196, 7);
    writeField<WORD>(key, 198, 8), writeField<WORD>(key, 272, 9), writeField<WORD>(key, 274, 10);
    writeField<VADDR>(key, 260, text("Enter"));
    writeField<VADDR>(key, 311, text("KEYUP"));
    writeField<VADDR>(key, 315, text("KEYDOWN"));
    BYTE* push = add(2, 3, 2, 4, 2);
    writeField<WORD>(push, 268, 0x4000);  // fixed-font label: the writer moves it down a row
    push[276] = 0x08;
    push[289] = 7;
    writeField<VADDR>(push, 422, text("PUSH"));
    BYTE* lit = add(3, 1, 1, 2, 2);
    lit[276] = 0x08;
    writeField<VADDR>(lit, 553, text("LAMP"));
    BYTE* command = add(6, 2, 2, 3, 1);
    writeField<WORD>(command, 297, 3);
    writeField<WORD>(command, 299, 0x05);
    command[173] = 2;
    writeField<DWORD>(command, 301, 1);
    writeField<VADDR>(command, 460, text("CMD4"));
    write();
    const DWORD pushRecord = record(1);
    EXPECT_EQ(image[pushRecord + 7], 3);
    EXPECT_EQ(image[pushRecord + 9], 1);

    const auto back = upload();
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[0][0], 1);
    EXPECT_EQ(u32(back[0], 176), 5u);
    EXPECT_EQ(u32(back[0], 180), 6u);
    EXPECT_EQ(u32(back[0], 184), 2u);
    EXPECT_EQ(u32(back[0], 188), 1u);
    EXPECT_EQ(u16(back[0], 293), 0x141);
    EXPECT_EQ(back[0][276], 0x07);
    EXPECT_EQ(back[0][173], 3);
    EXPECT_EQ(back[0][174], 4);
    EXPECT_EQ(back[0][3], 0x21);
    for (const auto& [at, value] : std::vector<std::pair<std::size_t, WORD>>{
             {264, 0x0102}, {266, 0x0304}, {270, 2}, {192, 5}, {194, 6}, {196, 7}, {198, 8}, {272, 9}, {274, 10}})
        EXPECT_EQ(u16(back[0], at), value) << at;
    EXPECT_EQ(textAt(back[0], 260), "Enter");
    EXPECT_EQ(textAt(back[0], 303), "KEYUP");
    EXPECT_EQ(textAt(back[0], 307), "KEYDOWN");
    EXPECT_EQ(textAt(back[0], 311), "KEYUP");
    EXPECT_EQ(textAt(back[0], 315), "KEYDOWN");

    // written at row 3 with height 1, read back at row 2 with height 2
    EXPECT_EQ(u32(back[1], 176), 3u);
    EXPECT_EQ(u32(back[1], 180), 2u);
    EXPECT_EQ(u32(back[1], 184), 4u);
    EXPECT_EQ(u32(back[1], 188), 2u);
    EXPECT_EQ(u16(back[1], 268), 0x4000);
    EXPECT_EQ(back[1][276], 0x08);
    EXPECT_EQ(u16(back[1], 289), 7);
    EXPECT_EQ(textAt(back[1], 414), "PUSH");
    EXPECT_EQ(textAt(back[1], 422), "PUSH");

    EXPECT_EQ(back[2][276], 0x08);  // the plain variant's flag byte
    EXPECT_EQ(textAt(back[2], 537), "LAMP");
    EXPECT_EQ(textAt(back[2], 553), "LAMP");

    EXPECT_EQ(u16(back[3], 297), 3);
    EXPECT_EQ(u16(back[3], 299), 5);
    EXPECT_EQ(u32(back[3], 301), 1u);
    EXPECT_EQ(textAt(back[3], 444), "CMD4");
    EXPECT_EQ(textAt(back[3], 460), "CMD4");
}

TEST_P(CellUpload, SwitchPositionsAndLightStates) {
    languages(static_cast<BYTE>(GetParam()));
    BYTE* sw = add(4, 1, 1, 6, 1);
    sw[289] = 3;
    sw[311] = 9;
    sw[276] = 0x08;
    sw[174] = 3;
    for (int i = 0; i < 3; ++i) {
        writeField<VADDR>(sw, 291 + 4 * i, text("Pos" + std::to_string(i)));
        writeField<WORD>(sw, 805 + 2 * i, static_cast<WORD>(100 + i));
    }
    BYTE* light = add(5);
    writeField<DWORD>(light, 289, 3);
    light[174] = 3;
    for (int i = 0; i < 4; ++i) writeField<WORD>(light, 472 + 2 * i, static_cast<WORD>(0x20 + i));
    writeField<VADDR>(light, 440, text("L0"));
    BYTE* two = add(5);
    writeField<DWORD>(two, 289, 2);
    const auto back = roundTrip();
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(u16(back[0], 289), 3);
    EXPECT_EQ(u16(back[0], 311), 9);
    EXPECT_EQ(back[0][276], 0x08);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(textAt(back[0], 291 + 4 * i), "Pos" + std::to_string(i));
        EXPECT_EQ(u16(back[0], 805 + 2 * i), 100 + i);
    }
    EXPECT_EQ(u32(back[1], 289), 3u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(u16(back[1], 472 + 2 * i), 0x20 + i);
    EXPECT_EQ(textAt(back[1], 424), "L0");
    EXPECT_EQ(textAt(back[1], 440), "L0");
    EXPECT_EQ(u32(back[2], 289), 2u);
}

// Text boxes are placed by the picture block's character cell; trend windows
// and meters by the cell size their extension carries.
TEST_P(CellUpload, BoxesWindowsAndMetersTakeTheirCellsBack) {
    languages(static_cast<BYTE>(GetParam()));
    BYTE* box = add(10, 3, 3, 10, 1);
    box[270] = 1;
    writeField<VADDR>(box, 299, text(GetParam() == 1 ? "Hello" : "Hello\xFFHallo\xFF"));
    BYTE* window = add(8, 2, 3, 4, 5);
    window[289] = 6, window[290] = 10;
    window[436] = 0x33;
    BYTE* meter = add(9, 4, 2, 3, 3);
    meter[289] = 8, meter[290] = 8;
    writeField<VADDR>(meter, 807, text("DIAL"));
    writeField<VADDR>(meter, 688, text("mid"));
    add(12, 2, 2, 3, 1)[297] = 4;
    write();
    // the text box's pixel box
    const DWORD boxRecord = record(0);
    EXPECT_EQ(u16(std::span<const BYTE>(image), boxRecord + 14), 16);
    EXPECT_EQ(u16(std::span<const BYTE>(image), boxRecord + 16), 32);
    EXPECT_EQ(u16(std::span<const BYTE>(image), boxRecord + 18), 80);
    EXPECT_EQ(u16(std::span<const BYTE>(image), boxRecord + 20), 16);

    const auto back = upload();
    ASSERT_EQ(back.size(), 4u);
    const std::vector<std::array<DWORD, 4>> boxes = {{3, 3, 10, 1}, {2, 3, 4, 5}, {4, 2, 3, 3}, {2, 2, 3, 1}};
    for (std::size_t j = 0; j < boxes.size(); ++j)
        for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(u32(back[j], 176 + 4 * k), boxes[j][k]) << j << "," << k;
    EXPECT_EQ(textAt(back[0], 299), GetParam() == 1 ? "Hello" : "Hello\xFFHallo\xFF");
    EXPECT_EQ(back[1][436], 0x33);
    EXPECT_EQ(back[1][289], 6);
    EXPECT_EQ(textAt(back[2], 807), "DIAL");
    EXPECT_EQ(textAt(back[2], 688), "mid");
    EXPECT_EQ(u16(back[3], 297), 4);
}

// Meters of older images (record byte 8 of 1 or 2) stored their scale so that
// the start angle gave the lower value and the angle plus the sweep the upper.
TEST_F(CellUpload, OlderMetersMapTheirScaleOntoTheRange) {
    struct Case {
        WORD sweep, lower;
        int32_t stored, expected;
    };
    const Case cases[] = {{270, 0, 135, 50}, {270, 0, 270, 100}, {0, 7, 135, 142}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        objects.clear();
        BYTE* meter = add(9, 1, 1, 2, 2);
        meter[289] = 8, meter[290] = 8;
        writeField<WORD>(meter, 313, c.sweep);
        writeField<WORD>(meter, 272, c.lower);
        writeField<WORD>(meter, 274, 100);
        writeField<DWORD>(meter, 329, static_cast<DWORD>(c.stored));
        write();
        const DWORD r = record(0);
        image[r + 8] = 1;
        writeField<WORD>(image.data(), r + 52, 1);  // named variable: no controller reference
        const auto back = upload();
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(u32(back[0], 329)), c.expected);
        EXPECT_EQ(u32(back[0], 852), 1u);
    }
}

// A record whose extension leaves the image, or names a kind above 12, is
// left out; the others still come back.
TEST_F(CellUpload, DamagedRecordsAreLeftOut) {
    add(0);
    add(2);
    add(0);
    write();
    // the first record's extension pointer past the image's end
    const DWORD first = record(0);
    image[first + 3] = 0x7F;
    // the third's kind above 12
    const DWORD third = record(2);
    DWORD extension = 0;
    ASSERT_TRUE(ImageView(image).farPtr(third + 3, extension));
    writeField<WORD>(image.data(), extension + 1, 13);
    const auto back = upload();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0][0], 2);

    // a picture block with a cell size of 0 gives an empty box
    objects.clear();
    add(10, 3, 3, 10, 1);
    write();
    image[kPictureBlockAt + 37] = 0;
    const auto boxes = upload();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(u32(boxes[0], 176), 0u);
    EXPECT_EQ(u32(boxes[0], 184), 0u);
}

}  // namespace
}  // namespace saveget
