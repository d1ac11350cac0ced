// The page-object records of graphic panels: the variant and colour rules of
// the touch cells, the switch's positions, the extension pointer of a project
// that cannot be uploaded, the trend window's graph box, the time box's status
// indexes and the field pointers and shared names of the field objects.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CodecSupport.h"
#include "ObjectDirectoryFixture.h"
#include "ObjectRecordsV4.h"
#include "ObjectSection.h"
#include "P32SAVEGET.h"
#include "PassState.h"
#include "StringPool.h"

namespace saveget {
namespace {

// One size serves all the kinds tested here; the highest field they set is the meter's DWORD at
// 839, well inside it.
constexpr std::size_t kObjectSize = 1100;
// Four far-pointer pages of 0x8000 bytes.
constexpr DWORD kImageSize = 0x20000;

// One written record with the image around it. The image starts as 0xEE, so a zero read back was
// really written and a byte past the end shows as untouched. Members initialise in declaration
// order, so bytes has to stay ahead of image, which is built over it.
struct Written {
    std::vector<BYTE> bytes = std::vector<BYTE>(kImageSize, 0xEE);
    Image image{bytes, kImageSize};
    DWORD start = 0, end = 0;
    bool written = false;
    const BYTE* at(DWORD offset) const { return bytes.data() + start + offset; }
    BYTE byte(DWORD offset) const { return *at(offset); }
    WORD word(DWORD offset) const { return readField<WORD>(at(0), offset); }
    std::vector<BYTE> range(DWORD offset, DWORD count) const { return {at(offset), at(offset) + count}; }
    // Takes an offset in the record but returns one from the start of the image. That is why the
    // tests compare the result with w.start plus a distance, or index w.bytes with it directly.
    DWORD farPtr(DWORD offset) const { return image.readFarPtr(start + offset); }
};

// Builds one object in a plain buffer and writes it through WriteObjectRecordV4 without a section
// around it. The writer also depends on global state (pass, counters, status index, string pool),
// so the constructor resets all of it and no test inherits numbers from another. The vector named
// object hides the base class's object() method; blocks that need an address come from keep().
class RecordsV4 : public testing::Test, public savegettest::ObjectDirectoryFixture {
public:
    RecordsV4() : object(kObjectSize, 0) {
        CurrentPass() = {};
        CurrentPass().panelInfo = panelInfo;
        CurrentPass().panelCapability = capability;
        panelInfo[120] = 8;  // a colour panel
        ObjectCounters() = {};
        // Both starts are nonzero so that a missing base or number shows: picture word 2 must come
        // out as 7, and the first sequence number taken is 40.
        ObjectCounters().pictureBase = 5;
        ObjectCounters().sequence = 40;
        ResetStatusIndexCounter();
        ResetStringPool();
    }
    // The pass points at arrays inside this fixture, so it must be cleared before they go away.
    ~RecordsV4() override { CurrentPass() = {}; }

    void put16(std::size_t at, WORD v) { writeField<WORD>(object.data(), at, v); }
    void put32(std::size_t at, DWORD v) { writeField<DWORD>(object.data(), at, v); }
    void box(BYTE kind, DWORD x, DWORD y, DWORD w, DWORD h) {
        object[0] = kind;
        put32(10, x), put32(14, y), put32(18, w), put32(22, h);
    }
    // Keeps a zero-terminated copy and returns its address. An empty string still gets a block of
    // one byte, so its pointer differs from that of an absent text.
    VADDR text(const std::string& value) {
        const VADDR block = keep(value.size() + 1);
        std::memcpy(bytes(block), value.c_str(), value.size() + 1);
        return block;
    }
    // Stores the address in the object itself, so object.assign() wipes it and the text must be
    // set again after each reset.
    void text(std::size_t pointerAt, const std::string& value) { put32(pointerAt, text(value)); }

    // Each call starts a fresh image, but the counters run on from one call to the next. The start
    // of 0x10 keeps image offsets distinct from record offsets.
    Written write(DWORD at = 0x10) {
        Written w;
        w.start = at;
        w.written = WriteObjectRecordV4(project(), object, w.image, w.start, w.end);
        return w;
    }
    // Writes into an image that already has content, for records that follow one another or look
    // up a table placed there beforehand.
    void write(Written& w, DWORD at) {
        w.start = at;
        w.written = WriteObjectRecordV4(project(), object, w.image, w.start, w.end);
    }

    std::vector<BYTE> object;
    BYTE panelInfo[131] = {};
    BYTE capability[200] = {};
};

TEST_F(RecordsV4, ButtonVariantsByStyleAndPanel) {
    struct Case {
        BYTE style, byte34;
        bool graphicPanel;
        BYTE variant;
        DWORD fixed;
    };
    // The last column is the length of the fixed part, which is where the extension pointer at 11
    // lands: 38 bytes, or 40 when variant 3 adds its two. Byte 34 makes that difference for style
    // 3 but not for style 1, which stays variant 1.
    const Case cases[] = {
        {3, 0, false, 2, 38},  // the simple square style draws plain
        {3, 2, false, 3, 40},  // ... with its colour pairs
        {0, 0, false, 2, 38},
        {8, 0, false, 1, 38},  // every other style is graphic
        {1, 2, false, 1, 38},
        {3, 0, true, 1, 38},   // so is every style on a panel of graphic cells
    };
    for (const Case& c : cases) {
        object.assign(kObjectSize, 0);
        box(2, 5, 6, 50, 20);
        object[1] = c.style;
        object[34] = c.byte34;
        panelInfo[125] = c.graphicPanel ? 0x02 : 0;
        const Written w = write();
        ASSERT_TRUE(w.written);
        EXPECT_EQ(w.byte(0), 4);
        EXPECT_EQ(w.byte(1), c.variant) << int(c.style);
        EXPECT_EQ(w.farPtr(11), w.start + c.fixed) << int(c.style);
    }
}

TEST_F(RecordsV4, PlainButtonPacksItsColourPairs) {
    box(2, 0, 0, 10, 10);
    object[1] = 3;
    // Byte 37 goes to the low half of both result bytes, while 40 and 41 supply the high halves:
    // 0x0A and 0x05 give 0xA5, 0x0C and 0x05 give 0xC5.
    object[37] = 0x05, object[40] = 0x0A, object[41] = 0x0C;
    put16(281, 2);
    Written w = write();
    EXPECT_EQ(w.byte(31), 0xA5);  // released
    EXPECT_EQ(w.byte(32), 0xC5);  // pressed
    EXPECT_EQ(w.word(33), 7);     // picture 0 plus the base
    EXPECT_EQ(w.word(27), 40);    // the sequence number
    EXPECT_EQ(ObjectCounters().sequence, 41);

    // a monochrome panel: 0x10, then 0x10 when the two state words agree
    panelInfo[120] = 1;
    ObjectCounters().monochrome = true;
    put16(194, 3), put16(196, 3);
    w = write();
    EXPECT_EQ(w.range(31, 2), (std::vector<BYTE>{0x10, 0x10}));
    // With 3 against 4 the second byte has its halves exchanged, 0x01 instead of 0x10; the first
    // byte does not change.
    put16(196, 4);
    w = write();
    EXPECT_EQ(w.range(31, 2), (std::vector<BYTE>{0x10, 0x01}));
}

TEST_F(RecordsV4, SwitchPositionsSplitTheWidth) {
    box(4, 7, 9, 100, 30);
    object[1] = 1;
    object[289] = 3;
    text(291, "Off");
    put16(805, 0), put16(807, 1), put16(809, 2);
    const Written w = write();
    ASSERT_TRUE(w.written);
    EXPECT_EQ(w.byte(25), 3);
    // 100 / 3 is 33 with 1 left over, and the first position takes the remainder: 7 + 34 = 41, 41
    // + 33 = 74, and 74 + 33 = 107 is the right edge of the box.
    const WORD parts[][2] = {{7, 34}, {41, 33}, {74, 33}};
    for (DWORD i = 0; i < 3; ++i) {
        const DWORD position = w.farPtr(26 + 3 * i);
        ASSERT_NE(position, 0u);
        const BYTE* p = w.bytes.data() + position;
        EXPECT_EQ(readField<WORD>(p, 3), parts[i][0]) << i;
        EXPECT_EQ(readField<WORD>(p, 7), parts[i][1]) << i;
        EXPECT_EQ(readField<WORD>(p, 13), 40 + i) << i;  // one sequence number per position
        const DWORD label = w.image.readFarPtr(position);
        EXPECT_EQ(label, position + 20);
        // A label block is a length word, the text, then the position's value, so the value moves
        // with the text: at 6 behind "Off", at 2 for the two positions without a label.
        const WORD length = readField<WORD>(w.bytes.data() + label, 0);
        EXPECT_EQ(readField<WORD>(w.bytes.data() + label, 2 + length), i) << "the position's value";
    }
    EXPECT_EQ(readField<WORD>(w.bytes.data() + w.farPtr(26), 20), 4);  // "Off" with its terminator
    // the last position's label block ends the record
    const DWORD last = w.farPtr(32);
    EXPECT_EQ(w.end, last + 20 + 2 + 2);
}

TEST_F(RecordsV4, NotUploadableRecordsPointAtTheNextRecord) {
    CurrentPass().optionFlagsB = kOptionNotUploadable;
    text(260, "Label");
    for (const BYTE kind : {0, 2, 3, 5, 6, 7, 9, 11}) {
        object.assign(kObjectSize, 0);
        box(kind, 1, 1, 10, 10);
        text(260, "Label");
        // Kind 5 keeps its number of states here.
        put32(289, 2);
        const Written w = write();
        ASSERT_TRUE(w.written) << int(kind);
        EXPECT_EQ(w.farPtr(11), w.end) << int(kind);
    }
    // a field object keeps its descriptor's room, zeroed
    object.assign(kObjectSize, 0);
    box(27, 1, 1, 10, 10);
    const Written w = write();
    // The pointer at 11 still leads to 25 bytes inside the record. They must read as zeros, not as
    // the 0xEE fill, so the room is written and not merely skipped.
    EXPECT_EQ(w.end - w.farPtr(11), 25u);
    EXPECT_EQ(w.range(29, 25), std::vector<BYTE>(25, 0));
}

TEST_F(RecordsV4, ExtensionCarriesDescriptorFontFlagsAndLabel) {
    box(0, 1, 2, 3, 4);
    object[1] = 2;
    put16(4, 5);  // a TrueType header: the face name follows the descriptor
    object[52] = 0x03;
    text(164, "Arial");
    put32(168, 0x11223344);
    put16(44, 0x0102);
    put16(268, 0x4000);  // the fixed-font bit gives 255
    put16(272, 0xAAAA), put16(274, 0xBBBB);
    text(260, "Go");
    text(303, "PIC1");
    const Written w = write();
    const DWORD e = w.farPtr(11) - w.start;
    EXPECT_EQ(e, 33u);
    EXPECT_EQ(w.byte(e + 0), 5);
    EXPECT_EQ(w.word(e + 1), 0);
    EXPECT_EQ(w.word(e + 3), 2);
    EXPECT_EQ(w.word(e + 23), 0x0102);
    EXPECT_EQ(w.byte(e + 25), 3);
    // The length counts the terminator, 5 + 1 = 6.
    EXPECT_EQ(w.word(e + 26), 6);
    EXPECT_EQ(readField<DWORD>(w.at(e), 28), 0x11223344u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(w.at(e + 32))), "Arial");
    // The face name starts at 32 in the extension and takes 6 bytes, so the label part begins at
    // 38. A longer face name would move everything checked below.
    const DWORD d = e + 38;
    EXPECT_EQ(w.byte(d + 2), 255);
    EXPECT_EQ(w.word(d + 3), 0xAAAA);
    EXPECT_EQ(w.word(d + 7), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(w.at(d + 9))), "Go");
    EXPECT_EQ(w.range(d + 12, 8), (std::vector<BYTE>{'P', 'I', 'C', '1', 0, 0, 0, 0}));
    // Sixteen bytes close the record, the first eight being the zero-padded "PIC1". In numbers: 33
    // + 38 = 71 for the label part, and 71 + 12 + 16 = 99 in all.
    EXPECT_EQ(w.end - w.start, d + 12 + 16);
}

TEST_F(RecordsV4, TrendWindowGraphBox) {
    box(8, 5, 10, 200, 100);
    object[453] = 2;
    // Percentages of the window's size: 10 % of 200 and 20 % of 100 both give the 20 added below,
    // 50 % of 200 gives 100 and 33 % of 100 gives 33. The frame of 2 from byte 453 shifts the
    // origin once and is taken off width and height twice, hence the 4.
    put32(437, 10), put32(441, 20), put32(445, 50), put32(449, 33);
    object[820] = 2;  // two curves, but no curve array: their room stays reserved
    const Written w = write();
    EXPECT_EQ(w.word(23), 27);                    // 5 + 2 + 20
    EXPECT_EQ(w.word(25), 32);                    // 10 + 2 + 20
    EXPECT_EQ(w.word(27), 96);                    // 100 - 4
    EXPECT_EQ(w.word(29), static_cast<WORD>(29));  // 33 - 4
    EXPECT_EQ(w.byte(51), 2);
    // The 70 bytes are two 3-byte curve pointers, which stay null, and 64 bytes of room for the
    // curves themselves.
    EXPECT_EQ(w.farPtr(11), w.start + 58 + 70);
    EXPECT_EQ(w.range(58, 6), std::vector<BYTE>(6, 0));
}

TEST_F(RecordsV4, TrendWindowCurvesNameTheirBuffers) {
    // a buffer of identifier 9 on page 0 with number 4
    std::vector<BYTE> buffer(1031, 0);
    const VADDR bufferBlock = keep(1031);
    bytes(bufferBlock)[0] = 7;
    writeField<DWORD>(bytes(bufferBlock), 293, 9);
    writeField<WORD>(bytes(bufferBlock), 1005, 4);
    pageLists({list(0, {bufferBlock})});
    ObjectCounters().currentPage = 1;

    box(8, 0, 0, 100, 100);
    object[820] = 1;
    const VADDR curves = keep(400);
    bytes(curves)[4] = 1;  // sequence numbers for its states
    // The curve names its buffer by identifier 9, found in the directory's page lists; the record
    // receives the buffer's number 4 instead.
    writeField<WORD>(bytes(curves), 16, 9);
    bytes(curves)[18] = 1;  // colour 1 on a panel that does not keep it
    put32(821, curves);
    const Written w = write();
    const DWORD curve = w.farPtr(58);
    EXPECT_EQ(curve, w.start + 61);
    const BYTE* q = w.bytes.data() + curve;
    EXPECT_EQ(readField<WORD>(q, 9), 4);
    EXPECT_EQ(q[11], 15);
    EXPECT_EQ(readField<WORD>(q, 21), 40);
    EXPECT_EQ(readField<WORD>(q, 27), 41);
    EXPECT_EQ(q[29], 2);

    // a page-local buffer seen from another page gives 0
    writeField<DWORD>(bytes(bufferBlock), 1011, 1);
    ObjectCounters().currentPage = 2;
    const Written other = write();
    EXPECT_EQ(readField<WORD>(other.bytes.data() + other.farPtr(58), 9), 0);
}

TEST_F(RecordsV4, TimeBoxTakesFourBlocksOfStatusIndexes) {
    box(11, 0, 0, 10, 10);
    object[303] = 0x80;
    NextStatusIndex();
    NextStatusIndex();
    NextStatusIndex();
    const Written w = write();
    // Three indexes are already taken, so the counter rounds up from 3 to 8. Four blocks of 8 then
    // move it to 40.
    EXPECT_EQ(w.word(32), 8);  // aligned first
    EXPECT_EQ(StatusIndexCounter(), 8 + 32);
    // This 40 comes from the sequence counter and matches the status counter above by coincidence.
    // In a time box without the 0x80 flag the same word can hold a variable's number, as
    // VariablesAreNumberedFromOne shows.
    EXPECT_EQ(w.word(30), 40);  // the sequence number of its state
}

TEST_F(RecordsV4, ColourOrderFromTheDisplaySettingsOrThePanel) {
    struct Case {
        bool displayRecord;
        BYTE displayFlags;
        BYTE capabilityByte;
        std::vector<BYTE> pair;
    };
    // The last two cases pair the display flag with a capability byte that would give the opposite
    // order on its own, so they fail if the panel is asked although settings exist.
    const Case cases[] = {
        {false, 0, 0x00, {0x37, 0x38}},  // no settings: swapped unless the panel keeps colour 1
        {false, 0, 0x02, {0x38, 0x37}},
        {true, 0x80, 0x02, {0x37, 0x38}},  // the settings decide when they exist
        {true, 0x00, 0x00, {0x38, 0x37}},
    };
    for (const Case& c : cases) {
        object.assign(kObjectSize, 0);
        box(11, 0, 0, 10, 10);
        object[37] = 0x37, object[38] = 0x38;
        capability[163] = c.capabilityByte;
        VADDR display = 0;
        if (c.displayRecord) {
            display = keep(45);
            bytes(display)[44] = c.displayFlags;
        }
        writeField<VADDR>(&project(), projectrecord::kCharFont, display);
        EXPECT_EQ(write().range(24, 2), c.pair) << c.displayRecord << " " << int(c.capabilityByte);
    }
}

TEST_F(RecordsV4, VariablesAreNumberedFromOne) {
    variables({{"Speed", 1}, {"Level", 2}});
    const struct {
        std::string name;
        WORD number;
    } cases[] = {{"Speed", 1}, {"Level", 2}, {"level", 0}, {"", 0}};
    // Names match by exact case, so "level" does not find "Level". A name that is not found gives
    // 0, and so does the empty one, though its pointer is set.
    for (const auto& c : cases) {
        object.assign(kObjectSize, 0);
        box(11, 0, 0, 10, 10);
        text(416, c.name);
        EXPECT_EQ(write().word(30), c.number) << c.name;
    }
}

TEST_F(RecordsV4, MeterStartAngleAndRotationInTheExtension) {
    box(9, 0, 0, 10, 10);
    put32(839, 2);
    put16(311, 30);
    put32(315, 1);
    put16(268, 0x4000);
    const Written w = write();
    // The word holds a signed angle; read unsigned, -210 would be 65326.
    EXPECT_EQ(static_cast<int16_t>(w.word(34)), -210);
    const DWORD e = w.farPtr(11) - w.start;
    // Without a TrueType header the descriptor is 25 bytes long and the label part follows at
    // once. Its byte 2 is the one that holds 255 for the fixed font in the label test; here the
    // rotation wins although the 0x4000 bit is set.
    EXPECT_EQ(w.byte(e + 25 + 2), 2);  // the rotation, not the fixed-font mark
    EXPECT_EQ(readField<WORD>(object.data(), 268), 0x4000);  // the project keeps its flag word
}

TEST_F(RecordsV4, TextBoxBlocksPerLanguage) {
    project().languageCount = 2;
    box(10, 0, 0, 10, 10);
    object[30] = 2;
    // Each string holds one line in all languages, with 0xFF ending each language's part. The
    // literals are split because a hex escape takes in every hex digit after it, and c, d and e
    // would count as digits.
    text(299 + 4 * 2, "ab\xFF" "cd\xFF");
    text(299 + 4 * 3, std::string(181, 'x') + "\xFF" "e\xFF");
    const Written w = write();
    EXPECT_EQ(w.byte(1), 3);
    const DWORD first = w.farPtr(28), second = w.farPtr(31);
    // language 0: line 4 is too long for the panel and is written empty
    EXPECT_EQ(std::vector<BYTE>(w.bytes.data() + first, w.bytes.data() + first + 6),
              (std::vector<BYTE>{3, 0, 0, 2, 'a', 'b'}));
    EXPECT_EQ(second, first + 6);
    EXPECT_EQ(std::vector<BYTE>(w.bytes.data() + second, w.bytes.data() + second + 9),
              (std::vector<BYTE>{4, 0, 0, 2, 'c', 'd', 1, 'e', 0xEE}));
    EXPECT_EQ(w.end, second + 8);
}

// An image whose page table (head byte 8) names page 0's record in page 1 at
// 0x0200, holding 0x0240 as the offset of its field 2.
void pageTableWithOneField(Written& w) {
    w.image.put16(kHeadPageTable, 0x0100);
    w.image.put16(0x0100, 1);
    w.image.putFarPtr(0x0102, 0x0200);
    // The page has three fields, 0 to 2, so link 2 names its last field and link 3 goes past the
    // end.
    w.image.put16(0x0200 + 9, 3);
    w.image.put16(0x0200 + 15, 0x0240);
}

TEST_F(RecordsV4, FieldPointersOfFieldObjects) {
    struct Case {
        BYTE kind;
        WORD link;
        DWORD at;
        std::vector<BYTE> pointer;
    };
    // A pointer is the page byte followed by the offset, low byte first: 0x01, 0x40, 0x02 is page
    // 1 at 0x0240. Kind 27 holds it one byte earlier than the other three kinds.
    const Case cases[] = {
        {23, 2, 27, {0x01, 0x40, 0x02}},
        {27, 2, 26, {0x01, 0x40, 0x02}},
        {27, 0xFFFF, 26, {0x01, 0x00, 0x00}},  // no field: offset 0
        {26, 0xFFFF, 27, {0x00, 0x00, 0x00}},  // ... which these two write as null
        {28, 0xFFFF, 27, {0x00, 0x00, 0x00}},
        {23, 3, 27, {0x01, 0x00, 0x00}},       // a field the page does not have
    };
    for (const Case& c : cases) {
        object.assign(kObjectSize, 0);
        box(c.kind, 1, 2, 3, 4);
        put16(44, c.link);
        Written w;
        // The table must be in the image before the record is written, since the pointer is looked
        // up there. The record goes to 0x1000, clear of the table.
        pageTableWithOneField(w);
        write(w, 0x1000);
        ASSERT_TRUE(w.written);
        EXPECT_EQ(w.range(c.at, 3), c.pointer) << int(c.kind) << " " << c.link;
    }
}

TEST_F(RecordsV4, Kind32DescriptorFollowsItsEntries) {
    box(32, 1, 2, 3, 4);
    put16(172, 3);
    const Written w = write();
    // The entry list at 25 is a count word and three entries of 3 bytes: 25 + 2 + 9 = 36.
    EXPECT_EQ(w.farPtr(11), w.start + 36);
    EXPECT_EQ(w.farPtr(14), w.start + 25);
    EXPECT_EQ(w.word(25), 3);
    EXPECT_EQ(w.byte(36 + 1), 32);  // the descriptor's kind
    EXPECT_EQ(w.end, w.start + 36 + 25);
}

TEST_F(RecordsV4, TrueTypeObjectsShareOneGraphicsFileName) {
    Written w;
    // The records lie end to end in one image, each starting where the last ended; the shared name
    // can be compared by offset because they are all in the same image.
    DWORD cursor = 0x10;
    std::vector<DWORD> records;
    const VADDR entries = keep(8);
    writeField<DWORD>(bytes(entries), 0, 0x01020304);
    const VADDR lists = keep(10);
    writeField<DWORD>(bytes(lists), 0, 1);
    writeField<DWORD>(bytes(lists), 4, entries);
    for (const BYTE kind : {37, 38, 39, 37}) {
        object.assign(kObjectSize, 0);
        box(kind, 1, 2, 3, 4);
        put32(246, 1);
        // Kind 38 points straight at its DWORD entries, while 37 and 39 point at a list head of a
        // count and a pointer to the entries.
        put32(250, kind == 38 ? entries : lists);
        write(w, cursor);
        ASSERT_TRUE(w.written);
        records.push_back(w.start);
        cursor = w.end;
    }
    const DWORD name = w.image.readFarPtr(records[0] + 33);
    // The name is stored with a length byte in front, so its text begins at name + 1.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(w.bytes.data() + name + 1), w.bytes[name]), "Graphics.gfx");
    for (const DWORD r : records) EXPECT_EQ(w.image.readFarPtr(r + 33), name);
    // kind 38's entries and kind 39's list
    EXPECT_EQ(readField<DWORD>(w.bytes.data() + records[1], 105), 1u);
    EXPECT_EQ(readField<DWORD>(w.bytes.data() + records[1], 109), 0x01020304u);
    const DWORD list = w.image.readFarPtr(records[2] + 46);
    EXPECT_EQ(readField<DWORD>(w.bytes.data() + list, 4), 0x01020304u);
}

TEST_F(RecordsV4, CountsBeyondTheirBlocksAreCut) {
    box(38, 1, 2, 3, 4);
    const VADDR entries = keep(8);
    // At 4 bytes an entry this count needs 2^32 bytes, which wraps to 0 in a DWORD, so a limit
    // checked on a 32-bit product would let it through. The 8-byte block holds two entries, and
    // that is the count written.
    put32(246, 0x40000000);
    put32(250, entries);
    const Written w = write();
    EXPECT_EQ(readField<DWORD>(w.at(0), 105), 2u);
}

// The writer reports such a kind by returning false, so a caller has to test the result before it
// uses the end offset.
TEST_F(RecordsV4, KindsWithoutALayoutAreNotWritten) {
    for (const BYTE kind : {12, 14, 22, 35, 40}) {
        object.assign(kObjectSize, 0);
        object[0] = kind;
        EXPECT_FALSE(write().written) << int(kind);
    }
}

}  // namespace
}  // namespace saveget
