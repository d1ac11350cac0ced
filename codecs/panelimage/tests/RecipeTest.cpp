// The recipe element, the recipe page layout, the recipe field index and the
// optimised write table of an encoded image.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "PageFixtures.h"
#include "ProjectFields.h"
#include "RecipeElement.h"
#include "testsupport/ProgramFolderFile.h"
#include "win32/module.h"
#include "win32/path.h"

namespace savegettest {
namespace {

// Builds small projects from hand-made recipe fields, encodes them and checks the result at fixed
// byte offsets. RecipeField and RecipeBit shape the fields, a PageProject holds them, and save()
// turns them into image bytes or an empty vector. The checks start from a directory slot, where 0
// means that the element was not written, and follow offsets or far pointers from there. Tests
// that replace the message box presenter or the stub's byte limit put a value back before their
// first fatal check, so that an early exit cannot carry the change into later tests.
constexpr DWORD kA = 5;
constexpr DWORD kRecipeSlot = 12;
constexpr DWORD kIndexSlot = 96;
constexpr DWORD kWriteTableSlot = 105;

// The size class and offset go through DataField unchanged; what turns the result into a recipe
// field is byte 95, which has to be set after DataField has filled the record.
FieldBytes RecipeField(BYTE row, BYTE width, BYTE sizeClass, WORD offset, BYTE area = 1) {
    FieldBytes f = DataField(0, row, width, sizeClass, area, offset);
    f[95] = 2;  // a recipe (internal) variable
    return f;
}

// One bit of the byte at the offset: width 1, size class 0, with the bit number in byte 69. Eight
// of these with bits 0 to 7 and one offset cover a whole byte.
FieldBytes RecipeBit(BYTE row, WORD offset, BYTE bit) {
    FieldBytes f = RecipeField(row, 1, 0, offset);
    f[69] = bit;
    return f;
}

// High byte first, as the recipe field index and most of the write table are stored; the recipe
// element itself is read with U16. The at() calls throw on an offset outside the image instead of
// reading past it.
WORD BigEndian(const std::vector<BYTE>& image, DWORD at) { return static_cast<WORD>(image.at(at) << 8 | image.at(at + 1)); }

// Reads the recipe offset stored in the record of field k on a page, 14 + kA = 19 bytes into the
// record. The value is copied bytewise because nothing aligns the record to four bytes.
DWORD OffsetSlot(const std::vector<BYTE>& image, WORD page, WORD k) {
    DWORD value = 0;
    std::memcpy(&value, image.data() + FieldRecordAt(image, page, k) + 14 + kA, 4);
    return value;
}

class RecipeTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test calls through a missing
    // export.
    void SetUp() override { ASSERT_NE(fixture.codec.saveProject, nullptr); }
    // Any message box during the save fails the test with the box's text. On failure the result is
    // an empty vector, which is why callers assert that it is not empty before they index into it.
    std::vector<BYTE> save() {
        MessageLog log;
        const LONG size = fixture.save();
        EXPECT_GT(size, 0);
        for (const auto& box : log.boxes) ADD_FAILURE() << box.text;
        return size > 0 ? fixture.bytes() : std::vector<BYTE>{};
    }
    PageProject fixture;
};

TEST_F(RecipeTest, AProjectWithoutRecipePagesGetsTheHeadAndFormTwo) {
    fixture.setPages({{"", {DataField(0, 0, 2, 2)}}});
    const auto image = save();
    ASSERT_FALSE(image.empty());
    const DWORD element = DirectorySlot(image, kRecipeSlot);
    ASSERT_NE(element, 0u);
    EXPECT_EQ(image[element + 3], 0x02);  // locked unless "Pavimo.ini" says otherwise
    EXPECT_EQ(U16(image, element + 4), 0);
    // The word behind the page entries tells where the recipe data is kept: 2 for inside the
    // element, 3 for the separate block. Entries take 8 bytes each from offset 10, so with no
    // pages the word sits at 10 itself, with one page at 18 and with two at 26.
    EXPECT_EQ(U16(image, element + 10), 2);
    EXPECT_EQ(DWORD{fixture.result().recipeBytes}, 0u);
    EXPECT_EQ(DirectorySlot(image, kIndexSlot), 0u);
    EXPECT_EQ(DirectorySlot(image, kWriteTableSlot), 0u);
}

TEST_F(RecipeTest, RecipeLockingZeroInTheIniFileClearsTheLockBit) {
    // The user's setting: the program folder stays as shipped for the tests beside this one.
    std::vector<BYTE> image;
    {
        // The copy of the ini file has to exist while the project is saved and lives only to the
        // end of this block; the image is declared outside so that it can be checked afterwards.
        const testsupport::UserCopy ini("Pavimo.ini", "[Pavimo]\nRecipeLocking=0\n");
        fixture.setPages({{"", {}}});
        image = save();
    }
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(image[DirectorySlot(image, kRecipeSlot) + 3], 0);
}

TEST(RecipeRefreshTime, FollowsTheAreaTwoCycle) {
    // With bit 7 set, the low seven bits are multiplied by 10; without it the value is divided by
    // 10. Off the network 50 is added, so 0x85 gives 5 x 10 + 50 = 100. The result is 0 when the
    // cycle is disabled, is zero or comes out too large.
    struct Case {
        BYTE cycle;
        bool disabled;
        bool network;
        WORD expected;
    } cases[] = {
        {0x85, false, true, 150},  // 5 x 10 = 50, + 100 on the panel network
        {0x85, false, false, 100},
        {0x64, false, false, 60},  // 100 / 10 + 50
        {0x99, false, false, 0},   // 25 x 10 + 50 is not below 255
        {0x9A, false, false, 0},   // above 25 tenths: 255
        {0x80, false, true, 0},
        {0x85, true, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(saveget::RecipeRefreshTime(c.cycle, c.disabled, c.network), c.expected) << int{c.cycle};
}

// The project's multi-page recipe group table: one group of linked pages (numbered from 1).
void linkRecipePages(PageProject& fixture, const std::vector<WORD>& pages) {
    TestProject& project = fixture.project;
    // The table is built from the inside out, since each block stores the address of the one made
    // before it: page numbers, then the group, then the head, and last the head's address in the
    // project.
    const VADDR numbers = project.keep(2 * pages.size());
    std::memcpy(win32::resolve(numbers, 2 * pages.size()).data(), pages.data(), 2 * pages.size());
    const VADDR group = project.keep(10);
    // Group and head share one shape of 10 bytes: a count in the word at 4 and an address at 6. In
    // the group the count is the number of pages, in the head the number of groups.
    BYTE* groupBytes = win32::resolve(group, 10).data();
    saveget::writeField<WORD>(groupBytes, 4, static_cast<WORD>(pages.size()));
    saveget::writeField<VADDR>(groupBytes, 6, numbers);
    const VADDR head = project.keep(10);
    BYTE* headBytes = win32::resolve(head, 10).data();
    saveget::writeField<WORD>(headBytes, 4, 1);
    saveget::writeField<VADDR>(headBytes, 6, group);
    saveget::writeField<VADDR>(project.bytes(), saveget::project::kRecipeGroups, head);
}

// Linked recipe pages with 3 and 2 parameter sets: the user is asked whether
// to give both 3. Yes writes the image with 3 sets on each page and leaves
// the project's own counts alone; No ends the download with no image.
TEST(RecipeGroupCheck, LinkedPagesWithDifferentParameterSetsAreEvenedOutInTheImageOnly) {
    // The boxes are the expected starts of the message texts, in the order shown. An answer is
    // given to every box of a case, so the refused case returns IDNO to the abort notice as well.
    struct Case {
        const char* what;
        WORD secondPageSets;
        int answer;
        std::vector<std::string> boxes;
        WORD imageSets[2];  // 0: no image
    } cases[] = {
        {"the same counts", 3, IDNO, {}, {3, 3}},
        {"evened out", 2, IDYES,
         {"Multipage recipe group 1:\nNot all pages have the same number of parameter sets: greatest parameter set is 3 "
          "on page 1. Would you like to use the same number of parameter sets for all the linked recipe pages?"},
         {3, 3}},
        {"refused", 2, IDNO, {"Multipage recipe group 1:", "Transfer aborted by user"}, {0, 0}},
    };
    for (const Case& c : cases) {
        // Each case gets its own project, so neither the linked group nor an image from the case
        // before is still there.
        PageProject fixture;
        ASSERT_NE(fixture.codec.saveProject, nullptr);
        fixture.setPages({{"", {RecipeField(0, 2, 2, 10)}, 3}, {"", {RecipeField(0, 2, 2, 20)}, c.secondPageSets}});
        linkRecipePages(fixture, {1, 2});
        // Both page records, 76 bytes each, are copied before the save. Comparing them afterwards
        // proves that raising 2 sets to 3 happened in the image and not in the project.
        const std::vector<BYTE> pagesBefore(fixture.page(0), fixture.page(0) + 2 * 76);
        std::vector<win32::MessageBoxRequest> shown;
        const auto previous = win32::setMessageBoxPresenter([&](const win32::MessageBoxRequest& request) {
            shown.push_back(request);
            return c.answer;
        });
        const LONG size = fixture.save();
        // The lambda refers to locals of this loop pass, so the old presenter must be back before
        // an ASSERT can leave the function.
        win32::setMessageBoxPresenter(previous);
        ASSERT_EQ(shown.size(), c.boxes.size()) << c.what;
        // rfind with start position 0 can match only at the beginning, so this is a prefix test;
        // the rest of the text is free to vary.
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].text.rfind(c.boxes[i], 0), 0u) << c.what << ": " << shown[i].text;
        // The low four bits of the type hold the button set; icon and default button flags lie
        // above them and are masked out.
        if (!shown.empty()) EXPECT_EQ(shown[0].type & 0x0F, UINT{MB_YESNO}) << c.what;
        EXPECT_EQ(std::vector<BYTE>(fixture.page(0), fixture.page(0) + 2 * 76), pagesBefore) << c.what;
        // A refused download must return size 0 and also leave no image handle behind; there are
        // no bytes to read, so the case ends here.
        if (c.imageSets[0] == 0) {
            EXPECT_EQ(size, 0) << c.what;
            EXPECT_EQ(fixture.image, 0u) << c.what;
            continue;
        }
        ASSERT_GT(size, 0) << c.what;
        const auto image = fixture.bytes();
        const DWORD element = DirectorySlot(image, kRecipeSlot);
        ASSERT_NE(element, 0u) << c.what;
        // The set count lies 4 bytes into each 8-byte page entry; the entries start at 10 and 18.
        EXPECT_EQ(U16(image, element + 10 + 4), c.imageSets[0]) << c.what;
        EXPECT_EQ(U16(image, element + 18 + 4), c.imageSets[1]) << c.what;
    }
}

TEST_F(RecipeTest, WordsFollowEachOtherWithoutGapsAndOverlappingFieldsShareBytes) {
    // The first page lists its fields out of offset order, which shows that the packing follows
    // the offsets and not the field order. Bytes 14 to 19 are used by no field, so the word at 20
    // moves up to 4.
    fixture.setPages({{"", {RecipeField(0, 2, 2, 12), RecipeField(1, 2, 2, 10), RecipeField(2, 2, 2, 20)}, 3},
                      {"", {RecipeField(0, 4, 3, 10), RecipeField(1, 2, 2, 10)}, 2}});
    const auto image = save();
    ASSERT_FALSE(image.empty());
    // Offsets relative to the page: 10 -> 0, 12 -> 2, 20 -> 4.
    EXPECT_EQ(OffsetSlot(image, 0, 0), 2u);
    EXPECT_EQ(OffsetSlot(image, 0, 1), 0u);
    EXPECT_EQ(OffsetSlot(image, 0, 2), 4u);
    // The double word and the word at one byte share the first bytes.
    EXPECT_EQ(OffsetSlot(image, 1, 0), 0u);
    EXPECT_EQ(OffsetSlot(image, 1, 1), 0u);
    const DWORD element = DirectorySlot(image, kRecipeSlot);
    EXPECT_EQ(U16(image, element + 4), 2);  // recipe pages
    EXPECT_EQ(U16(image, element + 6), 3);  // largest parameter set count
    // Read as words from the second one on: page number 1, 3 parameter sets, 6 bytes per set for
    // three words. The second page has 2 sets of only 4 bytes, because its word lies inside the
    // double word.
    const BYTE firstPage[] = {0, 0, 1, 0, 3, 0, 6, 0};
    EXPECT_EQ(std::memcmp(image.data() + element + 10, firstPage, 8), 0);
    const BYTE secondPage[] = {0, 0, 2, 0, 2, 0, 4, 0};
    EXPECT_EQ(std::memcmp(image.data() + element + 18, secondPage, 8), 0);
    EXPECT_EQ(U16(image, element + 26), 2);
    // Data is sets times bytes per set, 18 + 8 = 26. The reported size adds 14 for each page, 2
    // for each set of the largest count (3, not the sum 5) and 20 once: 26 + 28 + 6 + 20 = 80.
    const DWORD data = 3 * 6 + 2 * 4;
    EXPECT_EQ(DWORD{fixture.result().recipeBytes}, data + 14 * 2 + 2 * 3 + 20);
}

TEST_F(RecipeTest, ATextValueIsPaddedWithBlanksToTheFieldSizeAndCutToIt) {
    fixture.setPages({{"", {RecipeField(0, 6, 4, 0), RecipeField(1, 2, 4, 50)}, 1}});
    const WORD ab = fixture.string("ab");
    const WORD longer = fixture.string("abcdef");
    fixture.setTexts(fixture.field(0, 0), {{0, 0, ab}}, 40);
    fixture.setTexts(fixture.field(0, 1), {{0, 0, longer}}, 40);
    const auto image = save();
    ASSERT_FALSE(image.empty());
    const DWORD element = DirectorySlot(image, kRecipeSlot);
    // The data follows the 10-byte head, the single page entry of 8 bytes and the word that gives
    // the data's place.
    const DWORD data = element + 10 + 8 + 2;
    // Two characters and four blanks fill the first field of 6; the second field of 2 follows at
    // once and keeps only the start of "abcdef". The next byte must not be the cut-off "c".
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + data), 8), "ab    ab");
    EXPECT_NE(image[data + 8], 'c');
}

TEST_F(RecipeTest, TheSeparateBlockNamesItsFileAndHoldsTheData) {
    // This option moves the recipe data out of the element into its own memory block, and the
    // place word changes from 2 to 3.
    fixture.callbacks.optionFlagsB = 0x04;
    fixture.setPages({{"", {RecipeField(0, 2, 2, 0), RecipeField(1, 1, 1, 2)}, 5}});
    const auto image = save();
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(U16(image, DirectorySlot(image, kRecipeSlot) + 18), 3);
    ASSERT_NE(fixture.recipeDefaults, 0u);
    const auto block = blockBytes(fixture.recipeDefaults);
    // A word and a byte make 3 bytes per set, so 5 sets take 15 bytes and the block 55 with its 40
    // extra bytes. The size stored at 34 counts the whole block, not just the data.
    const DWORD dataSize = 5 * 3;
    ASSERT_EQ(block.size(), dataSize + 40);
    EXPECT_EQ(block[12], 17);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data() + 13), 17), "Recipedefault.dat");
    DWORD size = 0;
    std::memcpy(&size, block.data() + 34, 4);
    EXPECT_EQ(size, dataSize + 40);
    EXPECT_EQ(DWORD{fixture.result().recipeDefaultBlockSize}, dataSize + 40);
}

TEST_F(RecipeTest, RecipeDataOf64KBIsReportedUnlessItGoesIntoTheSeparateBlock) {
    // 20000 sets of 4 bytes are 80000 bytes, more than a word can count. The message therefore
    // uses 65535 for the data, which gives 65535 + 14 + 40000 + 20 = 105569 bytes.
    fixture.setPages({{"", {RecipeField(0, 4, 3, 0)}, 20000}});
    {
        // The box is expected here, so the test keeps its own log and does not use save(), which
        // would report it as a failure. The log ends with this block, before save() makes another.
        MessageLog log;
        EXPECT_EQ(fixture.save(), 0);
        EXPECT_EQ(fixture.image, 0u);
        ASSERT_EQ(log.boxes.size(), 1u);
        EXPECT_EQ(log.boxes[0].text, "Insufficient panel memory for Recipes. Panel has 32768 bytes available for "
                                     "Recipes. Project uses " + std::to_string(0xFFFF + 14 + 2 * 20000 + 20) + " bytes.");
    }
    fixture.callbacks.optionFlagsB = 0x04;
    const auto image = save();
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(GlobalSize(fixture.recipeDefaults), 20000u * 4 + 40);
}

TEST_F(RecipeTest, TheRecipeFieldIndexListsTheMarkedFieldsBigEndian) {
    FieldBytes plain = DataField(0, 0, 3, 2);
    FieldBytes marked = RecipeField(1, 3, 2, 4);
    // Byte 103 puts the field into the index. The plain field before it and the empty first page
    // are there so that page number and field position differ from the values a lone field would
    // give.
    marked[103] = 1;
    fixture.setPages({{"", {}}, {"", {plain, marked}, 1}});
    const auto image = save();
    ASSERT_FALSE(image.empty());
    const DWORD index = DirectorySlot(image, kIndexSlot);
    ASSERT_NE(index, 0u);
    EXPECT_EQ(BigEndian(image, index + 6), 1);
    EXPECT_EQ(BigEndian(image, index + 10), 2);  // page 2
    EXPECT_EQ(BigEndian(image, index + 12), 1);  // its second field
    EXPECT_EQ(BigEndian(image, index + 14), 0);  // offset slot of the only recipe field
    EXPECT_EQ(image[index + 16], 3);
}

// The groups of a page: {length, items} from the optimised write table.
struct Group {
    WORD length;
    std::vector<WORD> items;
};
std::vector<Group> WriteGroups(const std::vector<BYTE>& image) {
    std::vector<Group> groups;
    const DWORD table = DirectorySlot(image, kWriteTableSlot);
    // No table is a valid outcome and not an error: tests that expect no group rely on slot 0
    // meaning none.
    if (table == 0) return groups;
    EXPECT_EQ(BigEndian(image, table + 4), 1);
    const DWORD block = FarPtr(image, table + 6);
    EXPECT_EQ(BigEndian(image, block), 1);  // recipe number
    const WORD g = BigEndian(image, block + 6);
    for (WORD j = 0; j < g; ++j) {
        // Group offsets are low byte first, unlike the counts around them, and relative to the 32
        // KB page that holds the block. A block at 0x8123 with the offset 0x0150 leads to 0x8000 +
        // 0x150 = 0x8150.
        const DWORD record = block / 0x8000 * 0x8000 + U16(image, block + 8 + 2 * j);
        Group group{BigEndian(image, record + 2), {}};
        const WORD k = BigEndian(image, record + 4);
        for (WORD i = 0; i < k; ++i) group.items.push_back(BigEndian(image, record + 6 + kA + 2 * i));
        groups.push_back(group);
    }
    return groups;
}

TEST_F(RecipeTest, TwoAdjacentWordsFormOneGroupAndMarkTheirRecords) {
    fixture.setPages({{"", {RecipeField(0, 2, 2, 10), RecipeField(1, 2, 2, 12)}, 1}});
    const auto image = save();
    ASSERT_FALSE(image.empty());
    const auto groups = WriteGroups(image);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].length, 4);
    // The comparison fixes the order as well as the members: 2 comes before 1.
    EXPECT_EQ(groups[0].items, (std::vector<WORD>{2, 1}));
    const DWORD second = FieldRecordAt(image, 0, 1);
    EXPECT_EQ(image[second + 10 + kA], 1);
    EXPECT_EQ(image[second + 11 + kA], 2);
}

TEST_F(RecipeTest, EightBitsRightAfterAWordGroupJoinItAndSevenDoNot) {
    for (const int bits : {8, 7}) {
        // The words cover bytes 10 to 13, so the bits at 14 follow without a gap. Eight bits fill
        // that byte and give length 5 with 2 + 8 = 10 items; seven leave it incomplete, and the
        // group stays at 4 bytes and 2 items.
        std::vector<FieldBytes> fields{RecipeField(0, 2, 2, 10), RecipeField(1, 2, 2, 12)};
        for (int b = 0; b < bits; ++b) fields.push_back(RecipeBit(static_cast<BYTE>(2 + b), 14, static_cast<BYTE>(b)));
        fixture.setPages({{"", fields, 1}});
        const auto image = save();
        ASSERT_FALSE(image.empty());
        const auto groups = WriteGroups(image);
        ASSERT_EQ(groups.size(), 1u) << bits;
        EXPECT_EQ(groups[0].length, bits == 8 ? 5 : 4);
        EXPECT_EQ(groups[0].items.size(), bits == 8 ? 10u : 2u);
    }
}

TEST_F(RecipeTest, APluginWithoutTheWriteExportsFormsNoGroup) {
    fixture.callbacks = callbacksFor("SaveGetFieldDriverNoWriteOpt.dll");
    // The same two words form a group in the test above, so the missing table can only come from
    // the other plug-in.
    fixture.setPages({{"", {RecipeField(0, 2, 2, 10), RecipeField(1, 2, 2, 12)}, 1}});
    const auto image = save();
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(DirectorySlot(image, kWriteTableSlot), 0u);
}

TEST_F(RecipeTest, AGroupLongerThanTheMaximumBytesIsNotFormed) {
    const HMODULE stub = LoadLibrary("SaveGetFieldDriver.dll");
    const auto setBytes = reinterpret_cast<void (*)(DWORD)>(GetProcAddress(stub, "StubSetWriteBytes"));
    // The group would be 2 + 2 = 4 bytes long, one more than this limit.
    setBytes(3);
    fixture.setPages({{"", {RecipeField(0, 2, 2, 10), RecipeField(1, 2, 2, 12)}, 1}});
    const auto image = save();
    // The limit is state inside the stub, so it is raised again before any ASSERT can end the
    // test, and before FreeLibrary, after which the function pointer must not be used.
    setBytes(16);
    FreeLibrary(stub);
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(DirectorySlot(image, kWriteTableSlot), 0u);
}

}  // namespace
}  // namespace savegettest
