// The codec's support services, image texts and the font table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CodecSupport.h"
#include "CodecTestSupport.h"
#include "FontTable.h"
#include "Image.h"
#include "ImageTexts.h"
#include "ProjectFields.h"
#include "sOBLISTREC.h"
#include "sPROJECTEXT.h"
#include "StringFolder.h"

namespace saveget {
namespace {

using savegettest::MessageLog;
using savegettest::TestProject;

// GoogleTest builds a new fixture for each test, so project fields that one test sets never reach
// the next. The status index counter and the font table live outside the fixture, so the tests
// that use them reset or release them themselves.
class SupportTest : public ::testing::Test {
protected:
    // Runs before each test body, so the allocator is in place before the first codec call that
    // returns a heap block.
    void SetUp() override { SetCodecAllocator(&AppFmallocExport); }
    // Takes the block over: the text is copied out and the block freed, so an address can be
    // passed here only once.
    std::string heapText(VADDR address) {
        const auto bytes = win32::resolve(address);
        // strnlen stops at the end of the block, so a text without a terminator fails the
        // comparison instead of reading past it.
        std::string text(reinterpret_cast<const char*>(bytes.data()), strnlen(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        win32::heapFree(address);
        return text;
    }
    // A second (and first) picture table of 31-byte entries with these names.
    void setPictures(std::size_t countField, std::size_t tableField, const std::vector<const char*>& names) {
        // The name and its terminator sit at the start of the 31-byte entry. They must end before
        // offset 13, where the reference test reads the use count.
        const VADDR table = project.keep(31 * names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            std::strcpy(reinterpret_cast<char*>(win32::resolve(table + 31 * i, 31).data()), names[i]);
        // Count and address go to the fields the caller names, so one helper fills either picture
        // table. The pair has to match, as lookups are bounded by the count.
        writeField<WORD>(project.bytes(), countField, static_cast<WORD>(names.size()));
        writeField<VADDR>(project.bytes(), tableField, table);
    }
    TestProject project;
};

// Text goes to the length-prefixed form and back. 300 characters are cut to 255, the most a length
// byte can hold, or to 80 in the short form, while 12 pass unchanged.
TEST_F(SupportTest, LengthPrefixedStringsAreCapped) {
    struct Case {
        std::size_t length;
        void (*convert)(char*);
        BYTE expected;
    } cases[] = {{300, ToLengthPrefixed, 255}, {300, ToLengthPrefixed80, 80}, {12, ToLengthPrefixed, 12}};
    for (const Case& c : cases) {
        std::string text(c.length, 'x');
        // The first character differs from the rest, so finding it at index 1 proves that the text
        // moved up by one to make room for the length byte.
        text[0] = 'a';
        std::vector<char> buffer(text.begin(), text.end());
        // The terminator is also the spare byte for the in-place conversion: 12 characters take 13
        // bytes with either a length in front or a zero behind.
        buffer.push_back('\0');
        c.convert(buffer.data());
        EXPECT_EQ(static_cast<BYTE>(buffer[0]), c.expected);
        EXPECT_EQ(buffer[1], 'a');
        FromLengthPrefixed(buffer.data());
        EXPECT_EQ(std::string(buffer.data()), text.substr(0, c.expected));
    }
    // Length 0 and an empty string's terminator are the same byte, so nothing changes.
    char empty[4] = "";
    ToLengthPrefixed(empty);
    EXPECT_EQ(empty[0], '\0');
}

// A comma splits only with text on both sides. ",12" and "Valve," keep their whole text and give
// 0, and "Pump, -3x" gives -3: the space is skipped and reading stops at the x.
TEST_F(SupportTest, SplitsNameAndNumberOnlyAtAnInnerComma) {
    struct Case {
        const char* text;
        const char* name;
        int number;
    } cases[] = {{"Valve,12", "Valve", 12}, {",12", ",12", 0}, {"Valve,", "Valve,", 0},
                 {"Valve", "Valve", 0},     {"Pump, -3x", "Pump", -3}};
    for (const Case& c : cases) {
        // The split cuts the text at the comma in place, so it needs a writable copy rather than
        // the literal.
        char text[32];
        std::strcpy(text, c.text);
        EXPECT_EQ(SplitNameAndNumber(text), c.number) << c.text;
        EXPECT_STREQ(text, c.name);
    }
}

TEST_F(SupportTest, LanguageTextsAreTakenAndMerged) {
    char out[32] = {};
    // The size counts the terminator: 4 leaves room for "pla" and its zero.
    EXPECT_EQ(ExtractLanguageText(project.project(), "plain", 0, 4, out), 1);
    EXPECT_STREQ(out, "pla");
    // From two languages on, a text is packed, each language's part ending in 0xFF. With a count
    // of one, as above, the whole text is the only part.
    project.bytes()[project::kLanguageCount] = 2;
    EXPECT_EQ(ExtractLanguageText(project.project(), "one\xFFtwo\xFF", 1, sizeof out, out), 1);
    EXPECT_STREQ(out, "two");
    // The merge returns a new heap block in which only language 1 is replaced. Reading both
    // languages back shows that "one" survived beside "zwei".
    const VADDR merged = MergeLanguageText(project.project(), "one\xFFtwo\xFF", "zwei", 1, 32);
    ASSERT_NE(merged, 0u);
    const std::string mergedText = heapText(merged);
    EXPECT_EQ(ExtractLanguageText(project.project(), mergedText.c_str(), 1, sizeof out, out), 1);
    EXPECT_STREQ(out, "zwei");
    EXPECT_EQ(ExtractLanguageText(project.project(), mergedText.c_str(), 0, sizeof out, out), 1);
    EXPECT_STREQ(out, "one");
}

// Indexes count from 1, which leaves 0 for an empty name and 0xFFFF for one that isn't found. Case
// matters, and of two equal names the first wins, so PUMP is 1 and not 3.
TEST_F(SupportTest, FindsPicturesByName) {
    setPictures(project::kPictureUseCount, project::kPictureUses, {"PUMP", "VALVE", "PUMP"});
    EXPECT_EQ(FindPictureIndex(project.project(), 0, ""), 0);
    EXPECT_EQ(FindPictureIndex(project.project(), 0, "pump"), 0xFFFF);
    EXPECT_EQ(FindPictureIndex(project.project(), 0, "PUMP"), 1);
    EXPECT_EQ(FindPictureIndex(project.project(), 0, "VALVE"), 2);
    // With no text given, the name is looked up through its string folder number. The string added
    // for this is removed again afterwards.
    const WORD name = CheckStringIn("VALVE", &project.project());
    EXPECT_EQ(FindPictureIndex(project.project(), name, nullptr), 2);
    RemoveString(name, &project.project(), nullptr, 0, TRUE);

    // The table holds three entries, so 0 and 4 are the nearest indexes outside the valid range 1
    // to 3.
    EXPECT_EQ(PictureEntryByIndex(project.project(), 0), nullptr);
    EXPECT_EQ(PictureEntryByIndex(project.project(), 4), nullptr);
    ASSERT_NE(PictureEntryByIndex(project.project(), 2), nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(PictureEntryByIndex(project.project(), 2)), "VALVE");
}

// Each call returns a new heap text for the caller to free, and raises the use count of the
// matching entry in the first picture table.
TEST_F(SupportTest, ReferencingAPictureNameCountsItsUse) {
    setPictures(project::kPictureCount, project::kPictures, {"LOGO", "PUMP"});
    const BYTE name[8] = {'P', 'U', 'M', 'P', 0, 0, 0, 0};
    EXPECT_EQ(heapText(ReferencePictureName(project.project(), name)), "PUMP");
    EXPECT_EQ(heapText(ReferencePictureName(project.project(), name)), "PUMP");
    // PUMP is the second entry, so it starts 31 bytes into the table. Two references leave 2 in
    // its count at offset 13.
    const BYTE* entry = win32::resolve(projectDword(project.project(), project::kPictures) + 31, 31).data();
    EXPECT_EQ(readField<WORD>(entry, 13), 2);
    // Eight characters fill the field and leave no terminator, so the length must come from the
    // field's size. The name is in no table and still comes back as text.
    const BYTE full[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
    EXPECT_EQ(heapText(ReferencePictureName(project.project(), full)), "ABCDEFGH");
    // A field of zeros gives address 0, so there is no block to free.
    const BYTE none[8] = {};
    EXPECT_EQ(ReferencePictureName(project.project(), none), 0u);
}

// Five calls hand out 0 to 4 and leave the counter at 5. Aligning returns 5 and moves it to 8; a
// second call returns 0 and moves nothing, so the next index is 8.
TEST_F(SupportTest, StatusIndexCounterAlignsToEight) {
    ResetStatusIndexCounter();
    for (int i = 0; i < 5; ++i) NextStatusIndex();
    EXPECT_EQ(AlignStatusIndexCounter(), 5);
    EXPECT_EQ(StatusIndexCounter(), 8);
    EXPECT_EQ(AlignStatusIndexCounter(), 0);
    EXPECT_EQ(NextStatusIndex(), 8);

    MessageLog log;
    ResetStatusIndexCounter();
    // The limit itself is still silent: 2048 indexes bring no message, and the 2049th brings one.
    for (int i = 0; i < 2048; ++i) NextStatusIndex();
    WarnStatusIndexCount();
    EXPECT_TRUE(log.boxes.empty());
    NextStatusIndex();
    WarnStatusIndexCount();
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(log.boxes[0].caption, "");
    // The counter outlives the test, so it is put back for whichever test runs next.
    ResetStatusIndexCounter();
}

// Encodes in place: the buffer holds the plain text on entry and the image form on return, cut to
// the returned size. The 0xEE fill makes a byte the encoder failed to write stand out from a real
// zero.
std::vector<BYTE> encoded(const sPROJECT& project, const std::string& text, bool shortForm, BYTE& allEmpty) {
    std::vector<BYTE> buffer(1024, 0xEE);
    std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
    const DWORD size = shortForm ? EncodeImageTextShort(project, buffer, allEmpty) : EncodeImageText(project, buffer, allEmpty);
    buffer.resize(size);
    return buffer;
}

TEST_F(SupportTest, SingleLanguageTexts) {
    // 9 is neither of the two expected results, so a flag that was never written fails the test.
    BYTE allEmpty = 9;
    EXPECT_EQ(encoded(project.project(), "abc", false, allEmpty), (std::vector<BYTE>{3, 'a', 'b', 'c'}));
    EXPECT_EQ(allEmpty, 0);
    EXPECT_EQ(encoded(project.project(), "", false, allEmpty), (std::vector<BYTE>{0}));
    EXPECT_EQ(allEmpty, 1);
    const std::string longText(300, 'q');
    // One length byte and 255 characters make 256; the short form makes 1 + 80 = 81.
    EXPECT_EQ(encoded(project.project(), longText, false, allEmpty).size(), 256u);
    EXPECT_EQ(encoded(project.project(), longText, true, allEmpty).size(), 81u);
    std::vector<BYTE> empty(4);
    EXPECT_EQ(EncodeEmptyText(project.project(), empty), 1u);
    EXPECT_EQ(empty[0], 0);
}

// Several languages are stored as one WORD offset each, counted from the start of the text, then
// the length-prefixed parts. Two offsets take 4 bytes, so "ab" starts at 4 and, being 3 bytes with
// its length, puts "xyz" at 7.
TEST_F(SupportTest, MultiLanguageTexts) {
    project.bytes()[project::kLanguageCount] = 2;
    BYTE allEmpty = 9;
    EXPECT_EQ(encoded(project.project(), "ab\xFFxyz\xFF", false, allEmpty),
              (std::vector<BYTE>{4, 0, 7, 0, 2, 'a', 'b', 3, 'x', 'y', 'z'}));
    EXPECT_EQ(allEmpty, 0);
    // The cap of 80 holds for each language by itself: 4 bytes of offsets, 81 for the long part
    // and 2 for "r".
    const auto longForm = encoded(project.project(), std::string(300, 'q') + "\xFF" + "r\xFF", true, allEmpty);
    EXPECT_EQ(longForm.size(), 4u + 81u + 2u);

    project.bytes()[project::kLanguageCount] = 3;
    std::vector<BYTE> empty(16, 0xEE);
    // Three offsets take 6 bytes and three zero lengths follow, 9 in all, so the offsets are 6, 7
    // and 8.
    ASSERT_EQ(EncodeEmptyText(project.project(), empty), 9u);
    EXPECT_EQ(std::vector<BYTE>(empty.begin(), empty.begin() + 9), (std::vector<BYTE>{6, 0, 7, 0, 8, 0, 0, 0, 0}));
    // Relocated offsets stay within a 32 KB segment: 0x8100 + 6 is 0x8106, stored as 0x0106.
    RelocateTextOffsets(project.project(), empty.data(), 0x8100);
    EXPECT_EQ(readField<WORD>(empty.data(), 0), 0x0106);
    EXPECT_EQ(readField<WORD>(empty.data(), 2), 0x0107);
    EXPECT_EQ(readField<WORD>(empty.data(), 4), 0x0108);

    // Five bytes are too few for the nine this text needs, and the encoder must throw rather than
    // write past the span.
    std::vector<BYTE> tooSmall(5);
    EXPECT_THROW(EncodeEmptyText(project.project(), tooSmall), ImageOverflow);
}

// 0xFF starts a pair whose second byte is an attribute, not a character, so both pass
// untranslated. In the first case 0x41 becomes 0xC1 before and after the pair but stays 0x41
// inside it. The last case ends on a lone 0xFF, which has no second byte to skip.
TEST_F(SupportTest, TranslationKeepsAttributePairs) {
    BYTE table[256] = {};
    table[0x41] = 0xC1;
    struct Case {
        std::vector<BYTE> in, out;
    } cases[] = {{{0x41, 0xFF, 0x41, 0x41}, {0xC1, 0xFF, 0x41, 0xC1}},
                 {{0x41, 0xFF, 0x41, 0xFF, 0x41, 0x41}, {0xC1, 0xFF, 0x41, 0xFF, 0x41, 0xC1}},
                 {{0x41, 0xFF, 0x41}, {0xC1, 0xFF, 0x41}},
                 {{0x41, 0xFF}, {0xC1, 0xFF}}};
    for (Case& c : cases) {
        TranslateBlock(c.in.data(), table, static_cast<DWORD>(c.in.size()));
        EXPECT_EQ(c.in, c.out);
    }
    char text[] = "ABA";
    TranslateText(text, table, 0);
    // B has a zero entry in the table and stays B, since a zero written there would end the text.
    // The literal is split because B would otherwise be read as another hex digit.
    EXPECT_STREQ(text, "\xC1" "B\xC1");
    // An empty text reads as a packed one of empty languages: it stays empty
    // (it used to be split again and again without end).
    char empty[4] = {};
    TranslateText(empty, table, 0);
    EXPECT_STREQ(empty, "");
}

// Touch records for the font table: a list of records of the given kinds
// whose font places hold the given faces.
class FontTableTest : public SupportTest {
protected:
    // The font table is shared by the whole process, so it is released after each test.
    void TearDown() override { ReleaseFontTable(); }
    VADDR record(BYTE kind, const std::vector<std::pair<DWORD, const char*>>& fonts) {
        const VADDR address = project.keep(900);
        BYTE* bytes = win32::resolve(address, 900).data();
        bytes[0] = kind;
        for (auto [at, face] : fonts) {
            // Zeroed for each font, with one height for all, so fonts differ only in their face
            // name.
            sLOGFONT32 font{};
            font.height = -12;
            std::strcpy(font.faceName, face);
            // Font places such as 423 and 501 are unaligned, so the structure is copied in
            // bytewise. Place and font size together must stay within the 900 bytes of the record.
            std::memcpy(bytes + at, &font, sizeof font);
        }
        return address;
    }
    // Builds the chain the font table is collected from: project, extension, first special list,
    // pointer array, records.
    void setTouchLayer(WORD layout, const std::vector<VADDR>& records) {
        const VADDR root = project.keep(sizeof(sPROJECTEXT));
        auto* ext = win32::resolveAs<sPROJECTEXT>(root);
        ext->layout = layout;
        const VADDR list = project.keep(sizeof(sOBLISTREC));
        const VADDR pointers = project.keep(4 * records.size());
        for (std::size_t i = 0; i < records.size(); ++i) writeField<VADDR>(win32::resolve(pointers, 4).data(), 4 * i, records[i]);
        auto* head = win32::resolveAs<sOBLISTREC>(list);
        head->count = static_cast<WORD>(records.size());
        head->records = pointers;
        ext->specialLists[0] = list;
        project.project().extension = root;
        project.project().extensionFlags = 1;
    }
    std::string faceAt(int index) {
        sLOGFONT16 font;
        return GetFont(static_cast<WORD>(index), font) ? font.faceName : "<none>";
    }
};

// Equal fonts are stored once, in the order first met. The second Arial adds nothing, kind 9 adds
// Courier, and kind 8 adds "arial" because case counts. Symbol, in a record of kind 12, isn't
// collected. Three entries of 50 bytes make 150.
TEST_F(FontTableTest, CollectsDistinctFontsInRegistrationOrder) {
    setTouchLayer(3, {record(2, {{200, "Arial"}}), record(2, {{200, "Arial"}}),
                      record(9, {{200, "Courier"}, {423, "Arial"}, {501, "Arial"}, {561, "Arial"}, {621, "Arial"}}),
                      record(8, {{200, "arial"}, {303, "Arial"}, {457, "Arial"}}), record(12, {{200, "Symbol"}})});
    ASSERT_NE(BuildFontTable(project.project()), nullptr);
    EXPECT_EQ(FontCount(), 3);
    EXPECT_EQ(FontTableSize(), 150u);
    EXPECT_EQ(faceAt(0), "Arial");
    EXPECT_EQ(faceAt(1), "Courier");
    EXPECT_EQ(faceAt(2), "arial");
    EXPECT_EQ(faceAt(3), "<none>");
}

TEST_F(FontTableTest, NoTableBelowTouchLayerThree) {
    // The record is one that yields a font at layout 3, so the layout alone decides here.
    setTouchLayer(2, {record(2, {{200, "Arial"}})});
    EXPECT_EQ(BuildFontTable(project.project()), nullptr);
    EXPECT_EQ(FontCount(), 0);
}

// Index 1 is the last of two entries and is read; index 2 is the first one outside and is refused.
TEST_F(FontTableTest, InstalledTableIsReadWithinItsCount) {
    sLOGFONT16 entries[2] = {};
    std::strcpy(entries[1].faceName, "Mono");
    InstallFontTable(2, entries);
    EXPECT_EQ(faceAt(1), "Mono");
    EXPECT_EQ(faceAt(2), "<none>");
    // Forgotten while the local array still exists, so the count is already 0 when TearDown runs.
    ForgetFontTable();
    EXPECT_EQ(FontCount(), 0);
}

}  // namespace
}  // namespace saveget
