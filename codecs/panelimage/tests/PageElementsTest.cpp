// The elements that hang off the directory by page: the page object section
// of versions 1-2, the page text tables of kinds 1 and 2, written and read.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <cstring>
#include <vector>

#include "DibFunctions.h"
#include "PageFixtures.h"
#include "win32/memory.h"

namespace savegettest {
namespace {

using Words = std::array<WORD, 14>;

// Each test builds a small project in memory, saves it through the codec, and checks the image
// bytes at fixed offsets. Round-trip tests then upload the image and compare what comes back with
// the input. The one fixture holds the project, the capability bytes and the callbacks, so a
// setting made for one save stays in force for later saves in the same test.
class PageElementsTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test calls into a codec
    // that was not bound.
    void SetUp() override { ASSERT_NE(fixture.codec.getProject, nullptr); }

    // A page object table of `version` and kind word `kind` with lists {marker, page, objects}.
    struct ListSpec {
        // The marker decides which pointer of the written section leads to the list: 2 is found at
        // 7 + 3 * (2 - 1) = 10, by kind, while 100 goes by page and is found at 49 + 3 * page, so
        // at 52 for page 1.
        SHORT marker;
        WORD page;
        std::vector<Words> objects;
    };
    // Builds the table from the outside in: a 70-byte table, 10-byte list heads (marker, page,
    // object count, pointer), a pointer array for each list, and 28-byte objects. A second call
    // points the project at a new table, which lets a test loop over cases without undoing the
    // previous one.
    void setObjectTable(BYTE version, WORD kind, const std::vector<ListSpec>& lists) {
        const VADDR table = fixture.project.keep(70);
        BYTE* t = win32::resolve(table, 70).data();
        std::memcpy(t, &kind, 2);
        t[2] = 0x21;
        t[4] = 0x43;
        t[6] = version;
        const VADDR heads = fixture.project.keep(10 * lists.size());
        for (size_t i = 0; i < lists.size(); ++i) {
            BYTE* head = win32::resolve(heads + 10 * i, 10).data();
            std::memcpy(head, &lists[i].marker, 2);
            std::memcpy(head + 2, &lists[i].page, 2);
            const WORD count = static_cast<WORD>(lists[i].objects.size());
            std::memcpy(head + 4, &count, 2);
            // The 4 extra bytes keep the request above zero for a list without objects.
            const VADDR pointers = fixture.project.keep(4 * count + 4);
            for (WORD k = 0; k < count; ++k) {
                const VADDR object = fixture.project.keep(28);
                std::memcpy(win32::resolve(object, 28).data(), lists[i].objects[k].data(), 28);
                std::memcpy(win32::resolve(pointers + 4 * k, 4).data(), &object, 4);
            }
            std::memcpy(head + 6, &pointers, 4);
        }
        // The head count sits at 56 and the head pointer at 58. Neither 58 nor offset 6 in a head
        // is a multiple of 4, which is why pointers are copied with memcpy and not stored through
        // a cast.
        const WORD count = static_cast<WORD>(lists.size());
        std::memcpy(t + 56, &count, 2);
        std::memcpy(t + 58, &heads, 4);
        fixture.project.project().extension = table;
        fixture.project.bytes()[702] = 1;
    }


    PageProject fixture;
};

// Makes an object whose box passes the writer's checks. Words 6 to 9 are the box with its lower
// corner moved up by one: object(1, 2, 5, 6, ...) gives 2..5 in words 6 and 7 and 3..6 in words 8
// and 9. Words 10 to 13 stay zero.
Words object(WORD x0, WORD y0, WORD x1, WORD y1, WORD word4) {
    Words w{};
    w[0] = x0;
    w[1] = y0;
    w[2] = 3;
    w[3] = 4;
    w[4] = word4;
    w[5] = 5;  // only bits 0-2 travel
    w[6] = x0 + 1;
    w[7] = x1;
    w[8] = y0 + 1;
    w[9] = y1;
    return w;
}

// The lists of a decoded page object table: {marker, page, objects}.
std::vector<std::tuple<SHORT, WORD, std::vector<Words>>> decodedLists(HGLOBAL handle) {
    std::vector<std::tuple<SHORT, WORD, std::vector<Words>>> out;
    // The handle stays locked for the whole walk, and markers, pages and object words are all
    // copied into the result, so callers may free the project and still compare the lists.
    GlobalLock(handle);
    const sPROJECT& p = *win32::resolveAs<sPROJECT>(handle);
    const BYTE* t = win32::resolve(p.extension, 70).data();
    WORD count = 0;
    VADDR heads = 0;
    std::memcpy(&count, t + 56, 2);
    std::memcpy(&heads, t + 58, 4);
    for (WORD i = 0; i < count; ++i) {
        const BYTE* head = win32::resolve(heads + 10 * i, 10).data();
        SHORT marker = 0;
        WORD page = 0, objects = 0;
        VADDR pointers = 0;
        std::memcpy(&marker, head, 2);
        std::memcpy(&page, head + 2, 2);
        std::memcpy(&objects, head + 4, 2);
        std::memcpy(&pointers, head + 6, 4);
        std::vector<Words> list;
        for (WORD k = 0; k < objects; ++k) {
            VADDR object = 0;
            std::memcpy(&object, win32::resolve(pointers + 4 * k, 4).data(), 4);
            Words w{};
            std::memcpy(w.data(), win32::resolve(object, 28).data(), 28);
            list.push_back(w);
        }
        out.emplace_back(marker, page, list);
    }
    GlobalUnlock(handle);
    return out;
}

// One list goes by kind and one by page, so both pointer groups of the section are covered, along
// with the empty entries next to them.
TEST_F(PageElementsTest, PageObjectListsComeBackByKindAndPage) {
    fixture.setPages({{"One", {}}, {"Two", {}}});
    // Word 4 has the high byte 0xFF here and is expected back as 0xFF07 & 0x1FF = 0x107. The
    // 0x1234 in the first list has another high byte and must return unchanged.
    Words wide = object(1, 2, 9, 8, 0xFF07);
    const std::vector<ListSpec> lists = {{2, 0, {object(1, 2, 5, 6, 0x1234), object(3, 3, 7, 9, 7)}},
                                         {100, 1, {wide}}};
    setObjectTable(2, 3, lists);
    MessageLog log;
    ASSERT_GT(fixture.save(), 0);
    const auto image = fixture.bytes();
    const DWORD section = DirectorySlot(image, 39);
    ASSERT_NE(section, 0u);
    EXPECT_EQ(image[section + 3], 1);
    EXPECT_EQ(image[section + 4], 3);
    EXPECT_EQ(image[section + 5], 0x21);
    EXPECT_EQ(image[section + 6], 0x43);
    EXPECT_EQ(FarPtr(image, section + 7), 0u);  // kind 1 has no list
    EXPECT_NE(FarPtr(image, section + 10), 0u);
    EXPECT_EQ(FarPtr(image, section + 49), 0u);
    EXPECT_NE(FarPtr(image, section + 52), 0u);
    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    // The lists are copied and the project is encoded again before GlobalFree, since both steps
    // read the decoded project's memory.
    auto back = decodedLists(decoded);
    // The uploaded project writes the same section again.
    const auto second = fixture.encodeProject(decoded);
    GlobalFree(decoded);
    ASSERT_NE(DirectorySlot(second, 39), 0u);
    // The 58 bytes compared take in the pointers at 7, 10, 49 and 52, so the second image must
    // agree in its pointer bytes as well as in the header values. Each section is found through
    // its own image's directory.
    EXPECT_EQ(std::vector<BYTE>(second.begin() + DirectorySlot(second, 39), second.begin() + DirectorySlot(second, 39) + 58),
              std::vector<BYTE>(image.begin() + section, image.begin() + section + 58));
    // The list table holds its own copy of these words, so changing them now alters only the
    // expectation and not what was saved.
    wide[4] = 0x107;  // an 0xFF high byte keeps the low 9 bits
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0], std::make_tuple(SHORT{2}, WORD{0}, lists[0].objects));
    EXPECT_EQ(back[1], std::make_tuple(SHORT{100}, WORD{1}, std::vector<Words>{wide}));
}

// Each case spoils one word of an otherwise valid box. Zero is refused in words 6 and 8, and an
// upper bound may not lie below its lower bound: 1 against 2 in words 6 and 7, 2 against 3 in
// words 8 and 9. The save must then return 0 and report it once.
TEST_F(PageElementsTest, ObjectsWithImpossibleBoxesAreWrongData) {
    fixture.setPages({{"One", {}}});
    struct Case {
        const char* what;
        int word;
        WORD value;
    } cases[] = {{"w6 zero", 6, 0}, {"w8 zero", 8, 0}, {"w7 one below w6", 7, 1}, {"w9 one below w8", 9, 2}};
    for (const Case& c : cases) {
        Words w = object(1, 2, 5, 6, 1);  // w6 = 2, w8 = 3
        w[c.word] = c.value;
        setObjectTable(1, 3, {{1, 0, {w}}});
        // A new log for each case, so that the expected count of one box covers this save alone.
        MessageLog log;
        EXPECT_EQ(fixture.save(), 0) << c.what;
        ASSERT_EQ(log.boxes.size(), 1u) << c.what;
        EXPECT_NE(log.boxes[0].text.find("wrong data"), std::string::npos) << c.what;
    }
}

// Reads a 32-bit pointer at any byte offset; the records here hold pointers at places such as 3
// and 62, which are not multiples of 4.
VADDR pointerAt(const BYTE* record, size_t at) {
    VADDR value = 0;
    std::memcpy(&value, record + at, 4);
    return value;
}

// One language: kind 1 in the first page extension (56), kind 2 in the second (62).
TEST_F(PageElementsTest, PagesWithEqualTextsShareOneBlockOfEachKind) {
    fixture.setPages({{"One", {}}, {"Two", {}}, {"Three", {}}});
    const std::string kind1[3] = {"ab\xFF\x02c", "xyz", "ab\xFF\x02c"};
    // Every page gets a block of its own, even pages 0 and 2 with their equal text. Sharing in the
    // image can therefore come only from comparing contents, not from equal pointers.
    for (WORD p = 0; p < 3; ++p) {
        const VADDR one = TextBlock(fixture.project, kind1[p]);
        std::memcpy(fixture.page(p) + 56, &one, 4);
    }
    const VADDR two = TextBlock(fixture.project, "colours");
    std::memcpy(fixture.page(1) + 62, &two, 4);
    // Without this flag the kind 2 table is not written, even if a page has a text for it; the
    // next test checks that.
    fixture.project.bytes()[712] = 1;
    MessageLog log;
    ASSERT_GT(fixture.save(), 0);
    const auto image = fixture.bytes();
    const DWORD table1 = DirectorySlot(image, 45), table2 = DirectorySlot(image, 60);
    ASSERT_NE(table1, 0u);
    ASSERT_NE(table2, 0u);
    // The tables hold one 3-byte pointer per page from offset 4 on, so pages 0, 1 and 2 are at 4,
    // 7 and 10. Pages 0 and 2 must lead to the same block.
    EXPECT_EQ(FarPtr(image, table1 + 4), FarPtr(image, table1 + 4 + 6));
    EXPECT_NE(FarPtr(image, table1 + 4), FarPtr(image, table1 + 4 + 3));
    // A page without a text keeps its place in the table with a null pointer, so page 1 is still
    // found at 4 + 3.
    EXPECT_EQ(FarPtr(image, table2 + 4), 0u);
    EXPECT_NE(FarPtr(image, table2 + 4 + 3), 0u);

    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    GlobalLock(decoded);
    const sPROJECT& back = *win32::resolveAs<sPROJECT>(decoded);
    for (WORD p = 0; p < 3; ++p) {
        const BYTE* page = win32::resolve(back.pages + 76 * p, 76).data();
        EXPECT_EQ(BlockText(pointerAt(page, 56)), kind1[p]) << p;
        EXPECT_EQ(BlockText(pointerAt(page, 62)), p == 1 ? "colours" : "<none>") << p;
    }
    GlobalUnlock(decoded);
    GlobalFree(decoded);
}

// Both texts are present and only the flag at byte 712 is left out, so the missing slot 60 can be
// put down to the flag.
TEST_F(PageElementsTest, TheKindTwoTableNeedsTheSecondExtensionFlag) {
    fixture.setPages({{"One", {}}});
    const VADDR one = TextBlock(fixture.project, "a"), two = TextBlock(fixture.project, "b");
    std::memcpy(fixture.page(0) + 56, &one, 4);
    std::memcpy(fixture.page(0) + 62, &two, 4);
    MessageLog log;
    ASSERT_GT(fixture.save(), 0);
    EXPECT_NE(DirectorySlot(fixture.bytes(), 45), 0u);
    EXPECT_EQ(DirectorySlot(fixture.bytes(), 60), 0u);
}

// Two languages: each language's kind 1 block lives in its per-page entry
// (at 16); a language whose block equals an earlier one's shares its offset.
TEST_F(PageElementsTest, KindOneTextsPerLanguageComeBackAndEqualLanguagesShare) {
    fixture.setPages({{"One", {}}, {"Two", {}}});
    sPROJECT& root = fixture.project.project();
    const std::string texts[2][2] = {{"first", "second"}, {"first", "zweite"}};
    // A language record is 11 bytes with a pointer at 3 to its page entries, and an entry is 20
    // bytes with the text pointer at 16.
    const VADDR records = fixture.project.keep(2 * 11);
    for (int language = 0; language < 2; ++language) {
        const VADDR entries = fixture.project.keep(2 * 20);
        for (WORD p = 0; p < 2; ++p) {
            const VADDR block = TextBlock(fixture.project, texts[language][p]);
            std::memcpy(win32::resolve(entries + 20 * p + 16, 4).data(), &block, 4);
        }
        std::memcpy(win32::resolve(records + 11 * language + 3, 4).data(), &entries, 4);
    }
    root.languageCount = 2;
    root.languagePageEntries = 2;
    root.languages = records;
    MessageLog log;
    ASSERT_GT(fixture.save(), 0);
    const auto image = fixture.bytes();
    const DWORD table = DirectorySlot(image, 45);
    ASSERT_NE(table, 0u);
    // With two languages a page's pointer leads to one 16-bit offset per language. On page 0 both
    // texts are "first", so the two offsets match; on page 1 "second" and "zweite" need different
    // ones.
    const DWORD first = FarPtr(image, table + 4);
    EXPECT_EQ(U16(image, first), U16(image, first + 2));  // both languages' offsets name one block
    const DWORD second = FarPtr(image, table + 7);
    EXPECT_NE(U16(image, second), U16(image, second + 2));

    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    GlobalLock(decoded);
    const sPROJECT& back = *win32::resolveAs<sPROJECT>(decoded);
    // Sharing must not show after the upload: "first" has to be reachable through the entries of
    // both languages.
    for (int language = 0; language < 2; ++language) {
        const VADDR entries = pointerAt(win32::resolve(back.languages + 11 * language, 11).data(), 3);
        for (WORD p = 0; p < 2; ++p)
            EXPECT_EQ(BlockText(pointerAt(win32::resolve(entries + 20 * p, 20).data(), 16)), texts[language][p]);
    }
    GlobalUnlock(decoded);
    GlobalFree(decoded);
}

// The character font block with `count` cell pictures of 8 x `height` pixels.
VADDR fontBlock(TestProject& project, WORD count, BYTE height) {
    // A row of 8 pixels is one byte, so a cell takes `height` bytes behind the 44-byte header: 2
    // cells of 16 rows make 76 bytes.
    const size_t size = 44 + size_t{count} * height;
    const VADDR font = project.keep(size);
    BYTE* f = win32::resolve(font, size).data();
    f[0] = 0x55;
    f[36] = height;
    f[37] = 8;
    std::memcpy(f + 42, &count, 2);
    // 37 is odd, so the pattern does not repeat a value within 256 bytes, and a shifted or swapped
    // row shows up in the comparison.
    for (size_t i = 44; i < size; ++i) f[i] = static_cast<BYTE>(i * 37);
    return font;
}

TEST_F(PageElementsTest, PictureBlockCopiesTheCellsAndAddsAColumnCopyForColumnPanels) {
    fixture.setPages({{"One", {}}});
    const VADDR font = fontBlock(fixture.project, 2, 16);
    const BYTE* f = win32::resolve(font, 44 + 32).data();
    fixture.project.project().graphicFont = font;
    for (const bool columns : {false, true}) {
        // Bit 0x04 of this capability byte is what asks for the column copy; the project stays the
        // same for both saves.
        fixture.capability[163] = columns ? 0x04 : 0;
        MessageLog log;
        ASSERT_GT(fixture.save(), 0);
        const auto image = fixture.bytes();
        const DWORD block = DirectorySlot(image, 42);
        ASSERT_NE(block, 0u);
        EXPECT_EQ(image[block], 0);  // no full layout asked for
        EXPECT_EQ(image[block + 36], 16);
        EXPECT_TRUE(std::equal(f + 44, f + 44 + 32, image.begin() + block + 44));
        if (!columns) continue;
        // Output byte 2k holds bit k of item bytes 0-7, byte 2k + 1 bit k of bytes 8-15.
        for (int item = 0; item < 2; ++item)
            for (int k = 0; k < 8; ++k)
                for (int half = 0; half < 2; ++half) {
                    // Rebuilds the expected byte by turning rows into columns, with row i landing
                    // in bit 0x80 >> i. For example, the first row byte is 44 * 37 mod 256 = 0x5C,
                    // with bits 2, 3, 4 and 6 set, so it puts 0x80 into output bytes 4, 6, 8 and
                    // 12 of the first cell. The column copy starts right behind the 32 bytes of
                    // plain cells.
                    BYTE want = 0;
                    for (int i = 0; i < 8; ++i)
                        if (f[44 + 16 * item + 8 * half + i] & (1 << k)) want |= static_cast<BYTE>(0x80 >> i);
                    EXPECT_EQ(image[block + 44 + 32 + 16 * item + 2 * k + half], want) << item << " " << k;
                }
    }
}

TEST_F(PageElementsTest, ColumnPanelsGetSixteenRowCellsWhileTheProjectKeepsItsHeight) {
    fixture.setPages({{"One", {}}});
    const VADDR font = fontBlock(fixture.project, 1, 16);
    // The block is allocated for 16 rows and only its header is cut to 8, so there are 16 bytes of
    // cell data behind a header that claims 8.
    win32::resolve(font, 44).data()[36] = 8;
    fixture.project.project().graphicFont = font;
    fixture.capability[163] = 0x04;
    MessageLog log;
    ASSERT_GT(fixture.save(), 0);
    const auto image = fixture.bytes();
    ASSERT_NE(DirectorySlot(image, 42), 0u);
    EXPECT_EQ(image[DirectorySlot(image, 42) + 36], 16);
    // The taller cell belongs to the image only; saving must not write the new height back into
    // the project's font.
    EXPECT_EQ(win32::resolve(font, 44).data()[36], 8);
}

// A 31-byte picture entry of 8 x 8 pixels named `name`.
VADDR pictureEntries(TestProject& project, const std::vector<const char*>& names) {
    const VADDR entries = project.keep(31 * names.size() + 1);
    for (size_t i = 0; i < names.size(); ++i) {
        BYTE* e = win32::resolve(entries + 31 * i, 31).data();
        // A null name leaves the entry without name and picture, but it still takes up its 31
        // bytes, so the entries after it keep their index.
        if (!names[i]) continue;
        // The name is copied without its terminator and has to fit the 9 bytes before the picture
        // handle.
        std::memcpy(e, names[i], std::strlen(names[i]));
        const HGLOBAL dib = project.keepBlock(CreateDIB(8, 8, 1));
        std::memcpy(e + 9, &dib, 4);
        e[17] = 1;
        e[19] = 1;
    }
    return entries;
}

TEST_F(PageElementsTest, BitmapTableListsCommonAndLanguagePictures) {
    fixture.setPages({{"One", {}}});
    {
        MessageLog log;
        ASSERT_GT(fixture.save(), 0);
        EXPECT_EQ(DirectorySlot(fixture.bytes(), 51), 0u);  // one language, no bitmaps
    }
    sPROJECT& root = fixture.project.project();
    BYTE* bytes = fixture.project.bytes();
    const WORD common = 2;
    std::memcpy(bytes + 716, &common, 2);
    const VADDR commonEntries = pictureEntries(fixture.project, {"A", "B"});
    std::memcpy(bytes + 722, &commonEntries, 4);
    root.languageCount = 2;
    root.languages = fixture.project.keep(22);
    // The block holds the number of pictures per language at 4 and then one entry-list pointer per
    // language, at 8 and 12.
    const VADDR lists = fixture.project.keep(16);
    const DWORD perLanguage = 1;
    std::memcpy(win32::resolve(lists + 4, 4).data(), &perLanguage, 4);
    // The second language's only entry is left empty on purpose, to see what its place in the
    // table points to.
    const VADDR first = pictureEntries(fixture.project, {"L0"}), second = pictureEntries(fixture.project, {nullptr});
    std::memcpy(win32::resolve(lists + 8, 4).data(), &first, 4);
    std::memcpy(win32::resolve(lists + 12, 4).data(), &second, 4);
    std::memcpy(bytes + 730, &lists, 4);
    MessageLog log;
    ASSERT_GT(fixture.save(), 0);
    const auto image = fixture.bytes();
    const DWORD table = DirectorySlot(image, 51);
    ASSERT_NE(table, 0u);
    EXPECT_EQ(image[table + 1], 1);
    EXPECT_EQ(U16(image, table + 2), 2);
    // 2 common pictures and 1 per language make 3 pointers for each language, so the table holds 6
    // in all.
    EXPECT_EQ(U16(image, table + 4), 3);
    std::vector<DWORD> pointers;
    for (int i = 0; i < 6; ++i) pointers.push_back(FarPtr(image, table + 6 + 3 * i));
    // The pointers run language by language. The second half equals the first not just for the
    // common "A" and "B": the empty entry of the second language, pointer 5, also leads to the
    // first language's "L0" at pointer 2.
    EXPECT_EQ(std::vector<DWORD>(pointers.begin() + 3, pointers.end()), std::vector<DWORD>(pointers.begin(), pointers.begin() + 3));
    // Without the full layout the records are header-only: the trailer size, then the name.
    EXPECT_EQ(image[table], 0);
    EXPECT_EQ(std::memcmp(image.data() + pointers[2] + 2, "L0", 2), 0);
}

// In extended memory mode the bitmap table (and a page object section) come
// after the scheduler instead of before it.
TEST_F(PageElementsTest, ExtendedMemoryPlacesTheBitmapTableLate) {
    fixture.setPages({{"One", {}}});
    BYTE* bytes = fixture.project.bytes();
    const WORD common = 1;
    std::memcpy(bytes + 716, &common, 2);
    const VADDR entries = pictureEntries(fixture.project, {"A"});
    std::memcpy(bytes + 722, &entries, 4);
    // The trigger block is zero apart from the pointer at 4. It is there to give the image a
    // scheduler, whose position the bitmap table is measured against.
    std::vector<BYTE> events(8);
    const VADDR noRecords = fixture.project.keep(61);
    std::memcpy(events.data() + 4, &noRecords, 4);
    const VADDR eventBlock = fixture.project.keep(8);
    std::memcpy(win32::resolve(eventBlock, 8).data(), events.data(), 8);
    fixture.project.project().triggers = eventBlock;
    // The plain case has to run first, because the extended settings are added to the shared
    // fixture and never taken back.
    for (const bool extended : {false, true}) {
        if (extended) {
            fixture.project.addPanelInfo(4, 60, 0x02);
            fixture.callbacks.optionFlagsA = kOptionPrefixForm;
            bytes[404] = 1;
        }
        MessageLog log;
        ASSERT_GT(fixture.save(), 0) << extended;
        auto image = fixture.bytes();
        // The extended image carries 36 bytes in front, which must go before the directory slots
        // can be read at their usual offsets.
        if (extended) image.erase(image.begin(), image.begin() + 36);
        const DWORD table = DirectorySlot(image, 51), scheduler = DirectorySlot(image, 138);
        ASSERT_NE(table, 0u) << extended;
        ASSERT_NE(scheduler, 0u) << extended;
        // One comparison checks both orders: the table must lie behind the scheduler in extended
        // mode and must not in the plain one.
        EXPECT_EQ(table > scheduler, extended);
    }
}

}  // namespace
}  // namespace savegettest
