// Upload of the object section of graphic panels: each kind written by the
// record writers comes back into the project record it was written from, and
// what the image cannot carry is left empty instead of read from elsewhere.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CodecSupport.h"
#include "CodecTestSupport.h"
#include "DecodingPass.h"
#include "DriverBinding.h"
#include "FontRecords.h"
#include "FontTable.h"
#include "ImageView.h"
#include "InternalVariables.h"
#include "ObjectDirectory.h"
#include "ObjectDirectoryFixture.h"
#include "ObjectRecordsV4.h"
#include "ObjectSection.h"
#include "ObjectSectionUpload.h"
#include "PassState.h"
#include "SettingDecoders.h"
#include "StringPool.h"
#include "testsupport/ProjectRoot.h"
#include "win32/memory.h"

namespace saveget {
namespace {

// Writes a project's objects into an image with the real record writer, uploads that image into a
// second, empty project and compares the fields of both. The tests fill packed records by byte
// offset, and roundTrip does the writing and the uploading; it also leaves the image and the
// section's address behind. The damage tests use these to copy the image, change a few bytes and
// upload the copy into a fresh project. Codec state is global, so the fixture resets it before
// each test.
constexpr DWORD kImageSize = 0x20000;
constexpr DWORD kSectionAt = 0x100;

// Gives a marker text for a pointer that resolves to no block, so that a missing text differs from
// an empty one in a failure message. The block has to end in a zero byte, because the length is
// found by scanning for it.
std::string textAt(std::span<const BYTE> object, std::size_t pointer) {
    const auto block = win32::resolve(readField<VADDR>(object.data(), pointer));
    if (block.empty()) return "<none>";
    return std::string(reinterpret_cast<const char*>(block.data()));
}

// The inherited project is the source and target is what the upload fills. Blocks made with keep
// belong to the project they were asked from, so data the upload should find in its own project
// has to be made with target.keep.
class SectionUpload : public testing::Test, public savegettest::ObjectDirectoryFixture {
public:
    SectionUpload() {
        SetCodecAllocator(&AppFmallocExport);
        // These three states outlive a test, so values left by an earlier one would otherwise leak
        // into this one.
        CurrentUpload() = {};
        CurrentRun() = {};
        CurrentPass() = {};
        CurrentPass().panelInfo = panelInfo;
        panelInfo[120] = 8;
        ResetStringPool();
        // Both projects need the page count: the source for writing its page list, the target for
        // having a list to upload into.
        project().pageCount = 1;
        target.project().pageCount = 1;
        directory()[8] = 1;  // the extension block carries the variable list
    }
    // The pass state refers to the panelInfo array of this object, so the reference is dropped
    // before the array goes away.
    ~SectionUpload() override { CurrentPass() = {}; }

    // A packed record of `kind` of its project size.
    BYTE* add(BYTE kind) {
        // The size depends on the kind, so an offset used by a test has to lie within the record
        // of that kind.
        const DWORD size = ObjectRecordSize(kind);
        const VADDR block = keep(size);
        bytes(block)[0] = kind;
        // The object number is taken before the block joins the list: the first object is 1000,
        // the second 1001. Later tests recognise objects by it.
        writeField<DWORD>(bytes(block), 6, 1000 + static_cast<DWORD>(objects.size()));
        writeField<DWORD>(bytes(block), 10, 11), writeField<DWORD>(bytes(block), 14, 12);
        writeField<DWORD>(bytes(block), 18, 100), writeField<DWORD>(bytes(block), 22, 40);
        objects.push_back(block);
        return bytes(block);
    }
    // The terminating zero is copied along, since textAt reads up to it.
    VADDR text(const std::string& value) {
        const VADDR block = keep(value.size() + 1);
        std::memcpy(bytes(block), value.c_str(), value.size() + 1);
        return block;
    }
    BYTE* object(std::size_t i) { return bytes(objects[i]); }

    // Writes the section of page 0's objects and uploads it into `target`;
    // the uploaded records in list order.
    std::vector<std::span<BYTE>> roundTrip() {
        // Everything added so far goes on page 0 in the order of the add calls, so index i of the
        // result belongs to object(i).
        pageLists({list(0, objects)});
        image.assign(kImageSize, 0);
        Image out(image, kImageSize);
        ObjectSectionInput input;
        input.writeRecord = WriteObjectRecordV4;
        DWORD cursor = kSectionAt;
        WriteObjectSection(project(), out, cursor, input);
        // The cursor comes back as the address of the section's head, not its end. The damage
        // tests reach the page table through it.
        section = cursor;
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a vector.
        EXPECT_EQ(UploadObjectSectionV4(target.project(), ImageView(image), section), 0);
        std::vector<std::span<BYTE>> uploaded;
        const auto directory = ObjectDirectory(target.project());
        if (directory.empty()) return uploaded;
        const auto lists = PageObjectLists(directory);
        if (lists.empty()) return uploaded;
        // The spans point into memory of target and hold as long as it does.
        return ListObjects(lists[0]);
    }

    std::vector<VADDR> objects;
    testsupport::ProjectRoot target;
    std::vector<BYTE> image;
    DWORD section = 0;
    BYTE panelInfo[131] = {};
};

TEST_F(SectionUpload, KeysButtonsAndCommandButtonsComeBack) {
    add(1);
    // The key is wider than a byte on purpose: of 0x141 the image carries 0x41, so this field does
    // not come back as it was set.
    writeField<WORD>(object(0), 293, 0x141);
    object(0)[33] = 0x17;
    writeField<VADDR>(object(0), 303, text("KEYPIC"));
    writeField<VADDR>(object(0), 260, text("Enter"));
    add(6);
    writeField<WORD>(object(1), 297, 3);
    writeField<WORD>(object(1), 299, 0x05);
    add(2);
    object(2)[1] = 3;
    object(2)[33] = 0x08;
    object(2)[289] = 7;
    const auto back = roundTrip();
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(readField<WORD>(back[0].data(), 293), 0x41);  // the ASCII key's low byte
    EXPECT_EQ(back[0][33], 0x17);
    EXPECT_EQ(textAt(back[0], 303), "KEYPIC");
    EXPECT_EQ(textAt(back[0], 260), "Enter");
    EXPECT_EQ(readField<DWORD>(back[0].data(), 6), 1000u);
    EXPECT_EQ(readField<DWORD>(back[0].data(), 18), 100u);
    EXPECT_EQ(readField<WORD>(back[1].data(), 297), 3);  // key 0x205
    EXPECT_EQ(readField<WORD>(back[1].data(), 299), 5);
    // One bit is compared here, so the test says nothing about the other bits of this byte.
    EXPECT_EQ(back[2][33] & 0x08, 0x08);
    EXPECT_EQ(readField<WORD>(back[2].data(), 289), 7);
    EXPECT_EQ(back[2][1], 3);
}

TEST_F(SectionUpload, SwitchPositionsAndLightStates) {
    add(4);
    object(0)[1] = 1;
    object(0)[289] = 3;
    object(0)[311] = 9;
    // Texts are four-byte pointers from 291 and the values are words from 805, so position 2 uses
    // 299 and 809.
    for (int i = 0; i < 3; ++i) {
        writeField<VADDR>(object(0), 291 + 4 * i, text("Pos" + std::to_string(i)));
        writeField<WORD>(object(0), 805 + 2 * i, static_cast<WORD>(10 + i));
    }
    add(5);
    // The two lights differ in their number of states, so an upload that assumed a fixed number
    // would fail on one of them.
    writeField<DWORD>(object(1), 289, 3);
    for (int i = 0; i < 4; ++i) object(1)[472 + 2 * i] = static_cast<BYTE>(0x20 + i);
    add(5);
    writeField<DWORD>(object(2), 289, 2);
    const auto back = roundTrip();
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(readField<WORD>(back[0].data(), 289), 3);
    EXPECT_EQ(readField<WORD>(back[0].data(), 311), 9);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(textAt(back[0], 291 + 4 * i), "Pos" + std::to_string(i));
        EXPECT_EQ(readField<WORD>(back[0].data(), 805 + 2 * i), 10 + i);
    }
    EXPECT_EQ(readField<DWORD>(back[1].data(), 289), 3u);  // not read as two states
    EXPECT_EQ(back[1][474], 0x21);
    EXPECT_EQ(readField<DWORD>(back[2].data(), 289), 2u);
}

TEST_F(SectionUpload, TrendBufferWindowAndMeter) {
    project().languageCount = 1;
    // The variable names used by the objects below have to be in this list, as the upload gives
    // the names back from the list in the image.
    variables({{"Run", 1}, {"Stop", 2}});
    add(7);
    writeField<VADDR>(object(0), 289, text("History"));
    writeField<DWORD>(object(0), 293, 77);
    writeField<WORD>(object(0), 297, 0x0004);  // bit 2 without bit 8: a variable
    writeField<VADDR>(object(0), 771, text("Stop"));
    writeField<DWORD>(object(0), 301, 30);
    add(8);
    object(1)[820] = 1;
    // One curve block of 400 bytes for the single curve counted at 820. The object holds just the
    // pointer to it, so the upload has to make a block of its own in the target.
    const VADDR curves = keep(400);
    writeField<VADDR>(bytes(curves), 0, text("Pen"));
    writeField<VADDR>(bytes(curves), 388, text("Run"));
    writeField<WORD>(bytes(curves), 14, 0x1234);
    writeField<VADDR>(object(1), 821, curves);
    writeField<DWORD>(object(1), 437, 10);
    object(1)[453] = 2;
    writeField<VADDR>(object(1), 296, text("Title"));
    add(9);
    writeField<DWORD>(object(2), 839, 2);
    // The angle is signed but stored in a word: -210 becomes 0xFF2E, which is why the check casts
    // back to a signed type.
    writeField<WORD>(object(2), 311, static_cast<WORD>(-210));
    writeField<DWORD>(object(2), 315, 1);
    object(2)[833] = 1;
    writeField<VADDR>(object(2), 834, text("Run"));
    writeField<VADDR>(object(2), 688, text("Unit"));
    const auto back = roundTrip();
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(textAt(back[0], 289), "History");
    EXPECT_EQ(readField<DWORD>(back[0].data(), 293), 77u);
    EXPECT_EQ(textAt(back[0], 771), "Stop");
    EXPECT_EQ(readField<DWORD>(back[0].data(), 301), 30u);
    EXPECT_EQ(back[1][820], 1);
    const auto curveBack = win32::resolve(readField<VADDR>(back[1].data(), 821), 400);
    // Stops here if the block is missing or shorter than 400 bytes, since the reads below go as
    // far as offset 388.
    ASSERT_FALSE(curveBack.empty());
    EXPECT_EQ(textAt(curveBack, 0), "Pen");
    EXPECT_EQ(textAt(curveBack, 388), "Run");
    EXPECT_EQ(readField<WORD>(curveBack.data(), 14), 0x1234);
    EXPECT_EQ(readField<DWORD>(back[1].data(), 437), 10u);
    EXPECT_EQ(back[1][453], 2);
    EXPECT_EQ(textAt(back[1], 296), "Title");
    // the meter: rotation 2 and the start angle 30 the image stores give -210
    EXPECT_EQ(static_cast<int16_t>(readField<WORD>(back[2].data(), 311)), -210);
    EXPECT_EQ(readField<DWORD>(back[2].data(), 839), 2u);
    EXPECT_EQ(textAt(back[2], 834), "Run");
    EXPECT_EQ(textAt(back[2], 688), "Unit");
    // the variable list itself
    EXPECT_EQ(InternalVariableName(target.project(), 1), "Stop");
}

TEST_F(SectionUpload, TextAndTimeBoxes) {
    // A text holds one part per language, each closed by 0xFF, so both projects are given the same
    // number of languages.
    project().languageCount = 2;
    target.project().languageCount = 2;
    variables({{"Clock", 1}});
    add(10);
    writeField<VADDR>(object(0), 299 + 4 * 1, text("One\xFFUn\xFF"));
    // The first language is empty here and its mark still has to come back, or Cinq would move to
    // the first language. The literal is split because a C would otherwise be read as another
    // digit of the hex escape.
    writeField<VADDR>(object(0), 299 + 4 * 4, text("\xFF" "Cinq\xFF"));
    add(11);
    writeField<VADDR>(object(1), 416, text("Clock"));
    object(1)[299] = 6;
    const auto back = roundTrip();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(textAt(back[0], 299 + 4), "One\xFFUn\xFF");
    EXPECT_EQ(textAt(back[0], 299 + 16), "\xFF" "Cinq\xFF");
    EXPECT_EQ(readField<VADDR>(back[0].data(), 299), 0u);  // empty in both languages
    EXPECT_EQ(textAt(back[1], 416), "Clock");
    EXPECT_EQ(back[1][299], 6);
}

TEST_F(SectionUpload, FieldAndGraphicObjects) {
    // The order matters: the objects picked out below are found by position, so index 7 is kind
    // 33, index 10 is kind 37 and index 11 is kind 38.
    const std::vector<BYTE> kinds = {13, 23, 25, 26, 27, 28, 32, 33, 34, 36, 37, 38, 39};
    for (const BYTE kind : kinds) {
        add(kind)[35] = 0x44;
    }
    // The pointer is kept across later calls of text, which relies on blocks staying where they
    // are when new ones are made.
    BYTE* ttext = object(10);
    writeField<VADDR>(ttext, 583, text("Hello"));
    // Three colour bytes are set, and the upload returns four: 0x30, 0x20, 0x10 and a high byte of
    // 2, read as 0x02102030. Windows marks palette-relative colours in the same way.
    ttext[575] = 0x30, ttext[576] = 0x20, ttext[577] = 0x10;
    ttext[515] = 0x5A;
    BYTE* message = object(11);
    message[238] = 0x30, message[239] = 0x20, message[240] = 0x10;
    writeField<DWORD>(message, 174, 0xCAFE);
    BYTE* kind33 = object(7);
    // The two texts lie in adjacent pointers and differ, so an upload that swapped them would be
    // noticed.
    writeField<VADDR>(kind33, 176, text("first"));
    writeField<VADDR>(kind33, 172, text("second"));
    const auto back = roundTrip();
    ASSERT_EQ(back.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(back[i][0], kinds[i]);
        EXPECT_EQ(readField<DWORD>(back[i].data(), 6), 1000 + i) << int(kinds[i]);
        EXPECT_EQ(readField<DWORD>(back[i].data(), 22), 40u) << int(kinds[i]);
    }
    EXPECT_EQ(textAt(back[10], 583), "Hello");
    EXPECT_EQ(readField<DWORD>(back[10].data(), 575), 0x02102030u);
    EXPECT_EQ(back[10][515], 0x5A);
    EXPECT_EQ(readField<DWORD>(back[11].data(), 238), 0x02102030u);
    EXPECT_EQ(readField<DWORD>(back[11].data(), 174), 0xCAFEu);
    EXPECT_EQ(textAt(back[7], 176), "first");
    EXPECT_EQ(textAt(back[7], 172), "second");
}

TEST_F(SectionUpload, BoundObjectsTakeTheirColourAndVariable) {
    variables({{"Speed", 1}, {"Level", 2}});
    BYTE* bound = add(27);
    writeField<WORD>(bound, 4, 5);  // the header that carries the binding bits
    bound[52] = 0x03;               // bound to a panel variable
    add(27);                        // a number the list does not name
    // Number 999 matches no object and has to be passed over. Two records carry 1000, and the
    // earlier one has to win: it gives 0x00112233 and Level, while the later one would give 7 and
    // Speed. Object 1001 has no record, so its colour field stays zero.
    std::vector<ObjectBindingRecord> records = {{999, 1, 0, 1, 0}, {1000, 0x00112233, 0, 2, 0}, {1000, 7, 0, 1, 0}};
    const VADDR recordBlock = target.keep(sizeof(ObjectBindingRecord) * records.size());
    std::memcpy(win32::resolve(recordBlock).data(), records.data(), sizeof(ObjectBindingRecord) * records.size());
    // The list is a count followed by a pointer to the records. It hangs off the setup block at
    // offset 44, and the setup block off the project record.
    const VADDR list = target.keep(8);
    writeField<DWORD>(win32::resolve(list).data(), 0, static_cast<DWORD>(records.size()));
    writeField<VADDR>(win32::resolve(list).data(), 4, recordBlock);
    const VADDR setup = target.keep(420);
    writeField<VADDR>(win32::resolve(setup).data(), 44, list);
    // This has to be in place before roundTrip, because the upload looks the bindings up in the
    // project it fills and not in the image.
    writeField<VADDR>(&target.project(), projectrecord::kSetupBlock, setup);
    const auto back = roundTrip();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(readField<DWORD>(back[0].data(), 48), 0x00112233u);  // the first record of its number
    EXPECT_EQ(textAt(back[0], 164), "Level");
    EXPECT_EQ(readField<DWORD>(back[1].data(), 48), 0u);
}

// Damaged sections: what does not fit the image is left out, never read
// from beyond it.
TEST_F(SectionUpload, DamagedRecordsAreLeftOut) {
    add(2);
    add(27);
    roundTrip();
    const DWORD table = Image(image, kImageSize).readFarPtr(section + 49);
    // The second pointer of the table lies behind the two-byte count and one three-byte pointer.
    // Most cases damage this object, so the first one should still come back.
    const DWORD second = Image(image, kImageSize).readFarPtr(table + 5);
    // Each case changes a copy of the good image and names how many objects should be left.
    // Setting the first byte of a far pointer to 0x40 is enough to lead it out of the image. A
    // count of 0xFFFF would need a table of 2 + 3 * 65535 = 196607 bytes, more than the whole
    // image, so no object of that list is taken.
    struct Case {
        const char* what;
        std::function<void(std::vector<BYTE>&)> damage;
        std::size_t objects;
    };
    const Case cases[] = {
        {"record beyond the image", [&](std::vector<BYTE>& b) { b[table + 5] = 0x40; }, 1},
        {"descriptor beyond the image", [&](std::vector<BYTE>& b) { b[second + 11] = 0x40; }, 1},
        {"no descriptor", [&](std::vector<BYTE>& b) { std::fill_n(b.begin() + second + 11, 3, 0); }, 1},
        {"a kind without a record", [&](std::vector<BYTE>& b) {
             const DWORD d = Image(b, kImageSize).readFarPtr(second + 11);
             b[d + 1] = 12;
         }, 1},
        {"a count beyond the image", [&](std::vector<BYTE>& b) { writeField<WORD>(b.data(), table, 0xFFFF); }, 0},
    };
    for (const Case& c : cases) {
        // A fresh copy and a fresh project for each case keep one damage from adding to the next.
        std::vector<BYTE> damaged = image;
        c.damage(damaged);
        testsupport::ProjectRoot other;
        other.project().pageCount = 1;
        // the image ends right behind the section's last byte that was written
        damaged.resize(0x10000);
        // A damaged object is no failure of the upload as a whole: the result stays 0, and the
        // page keeps its list even when nothing is left in it.
        EXPECT_EQ(UploadObjectSectionV4(other.project(), ImageView(damaged), section), 0) << c.what;
        const auto lists = PageObjectLists(ObjectDirectory(other.project()));
        ASSERT_EQ(lists.size(), 1u) << c.what;
        EXPECT_EQ(ListObjects(lists[0]).size(), c.objects) << c.what;
    }
}

// The object is made by its descriptor's kind; a record whose own kind byte
// names another kind would be decoded into a record of the wrong size, so it
// is left out, and every other object of the list still comes back.
TEST_F(SectionUpload, ARecordOfAnotherKindThanItsDescriptorIsLeftOut) {
    add(38);
    add(24);
    add(2);
    roundTrip();
    const Image written(image, kImageSize);
    const DWORD table = written.readFarPtr(section + 49);
    // Follows the table's pointer i to the record and the pointer at offset 11 of the record to
    // its descriptor. It reads the undamaged image, whose offsets hold for the copies too.
    const auto descriptorOf = [&](std::size_t i) { return written.readFarPtr(written.readFarPtr(table + 2 + 3 * DWORD(i)) + 11); };
    struct Case {
        std::size_t object;
        WORD descriptorKind;
    };
    // Each pair names an object by its position and the kind its descriptor is made to claim.
    // Object 0 really is kind 38, object 1 is 24 and object 2 is 2, so none of the pairs agrees
    // with its record.
    const Case cases[] = {{0, 32}, {0, 39}, {0, 2}, {1, 38}, {1, 37}, {2, 38}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "object " << c.object << " as kind " << c.descriptorKind);
        std::vector<BYTE> damaged = image;
        // The descriptor's kind changes while the kind byte in the record stays, which creates the
        // mismatch.
        writeField<WORD>(damaged.data(), descriptorOf(c.object) + 1, c.descriptorKind);
        testsupport::ProjectRoot other;
        other.project().pageCount = 1;
        EXPECT_EQ(UploadObjectSectionV4(other.project(), ImageView(damaged), section), 0);
        const auto lists = PageObjectLists(ObjectDirectory(other.project()));
        ASSERT_EQ(lists.size(), 1u);
        const auto back = ListObjects(lists[0]);
        ASSERT_EQ(back.size(), 2u);
        // A count of two could also come from losing the wrong object, so the numbers are checked
        // as well.
        for (const auto& object : back) EXPECT_NE(readField<DWORD>(object.data(), 6), 1000 + c.object);
    }
}

TEST_F(SectionUpload, FontsComeBackThroughTheImagesFontTable) {
    // Two different heights make two different fonts, so the second button refers to entry 1 of
    // the font table.
    for (const LONG height : {-20, 14}) {
        BYTE* button = add(2);
        sLOGFONT32 font{};
        font.height = height;
        font.weight = 700;
        // The five letters are copied without a terminator; the font was zeroed above, so the name
        // still ends properly.
        std::memcpy(font.faceName, "Arial", 5);
        std::memcpy(button + 200, &font, sizeof font);
    }
    roundTrip();
    // the second object names a font the table does not have
    std::vector<BYTE> damaged = image;
    const DWORD table = Image(damaged, kImageSize).readFarPtr(section + 49);
    const DWORD record = Image(damaged, kImageSize).readFarPtr(table + 5);
    const DWORD extension = Image(damaged, kImageSize).readFarPtr(record + 11);
    // Confirms that this offset really holds the font index before it is overwritten with 7, which
    // is outside the two-entry table.
    EXPECT_EQ(readField<WORD>(damaged.data(), extension + 25), 1);
    writeField<WORD>(damaged.data(), extension + 25, 7);
    testsupport::ProjectRoot other;
    other.project().pageCount = 1;
    ASSERT_EQ(UploadObjectSectionV4(other.project(), ImageView(damaged), section), 0);
    const auto back = ListObjects(PageObjectLists(ObjectDirectory(other.project())).at(0));
    ASSERT_EQ(back.size(), 2u);
    sLOGFONT32 first{};
    std::memcpy(&first, back[0].data() + 200, sizeof first);
    EXPECT_EQ(first.height, -20);
    EXPECT_EQ(first.weight, 700);
    EXPECT_STREQ(first.faceName, "Arial");
    // The button itself still comes back, but the 60 bytes of its font stay zero instead of being
    // filled from beyond the table.
    EXPECT_EQ(std::vector<BYTE>(back[1].data() + 200, back[1].data() + 260), std::vector<BYTE>(60, 0));
}

TEST_F(SectionUpload, ANullFieldReferenceTableGivesNoDirectory) {
    add(2);
    roundTrip();
    Image out(image, kImageSize);
    // This clears the pointer in the image vector itself, so the view made below sees the change.
    out.clearFarPtr(section + 40);
    testsupport::ProjectRoot other;
    other.project().pageCount = 1;
    // Unlike a damaged object, a missing field-reference table ends the upload with 1, and the
    // project must not be left with a directory.
    EXPECT_EQ(UploadObjectSectionV4(other.project(), ImageView(image), section), 1);
    EXPECT_EQ(readField<VADDR>(&other.project(), projectrecord::kTouchDescriptor), 0u);
}

}  // namespace
}  // namespace saveget
