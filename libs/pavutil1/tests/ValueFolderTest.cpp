/*
 * Tests a folder as a sorted list of index ranges with one value each, held in a global memory
 * block. numberFolder writes a list of ranges straight into such a block and rangesOf reads one
 * back, so a test can compare the whole content after placing, trimming or duplicating. The number
 * tests pass a null host; the text tests need a real one, because there each entry holds a counted
 * reference to a string. A folder owns its block, so the tests delete what they fill.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "FolderSlot.h"
#include "FolderTestSupport.h"
#include "StringFolder.h"
#include "ValueFolder.h"

namespace {

using pavutil1test::HostProject;

struct Range {
    SHORT first;
    SHORT last;
    DWORD value;
    bool operator==(const Range&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Range& r) {
    return out << "[" << r.first << "," << r.last << "]=" << r.value;
}

// A block that does not resolve for count records gives an empty list, the same result as an empty
// folder. Records are copied out with memcpy because the block is plain bytes.
std::vector<Range> rangesOf(const sFOLDER& folder) {
    std::vector<Range> ranges;
    auto bytes = win32::resolve(folder.block, folder.count * sizeof(sFOLDERREC));
    for (std::size_t i = 0; i < folder.count && !bytes.empty(); ++i) {
        sFOLDERREC e;
        std::memcpy(&e, bytes.data() + i * sizeof e, sizeof e);
        ranges.push_back({e.first, e.last, folder.kind == FOLDER_KIND_TEXT ? e.text : e.number});
    }
    return ranges;
}

// A number folder with the given ranges, built directly.
sFOLDER numberFolder(const std::vector<Range>& ranges) {
    sFOLDER folder{0, 0, 1};
    // An empty list keeps block and count at 0 and allocates nothing.
    if (ranges.empty()) return folder;
    folder.block = GlobalAlloc(GHND, ranges.size() * sizeof(sFOLDERREC));
    folder.count = static_cast<WORD>(ranges.size());
    auto bytes = win32::resolve(folder.block, ranges.size() * sizeof(sFOLDERREC));
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        sFOLDERREC e{};
        e.first = ranges[i].first;
        e.last = ranges[i].last;
        e.number = ranges[i].value;
        std::memcpy(bytes.data() + i * sizeof e, &e, sizeof e);
    }
    return folder;
}

struct Placement {
    SHORT index;
    DWORD value;
};

// Adjacent ranges with equal values are not always merged: in the "no join" case 0 and 1 stay
// separate entries while 2, 3 and 4 end up as one. The edge case places 32767 and -32768, which
// must not count as neighbours although a 16-bit index would wrap from one to the other.
TEST(ValueFolder, PlacingJoinsSplitsAndInsertsRanges) {
    const struct {
        const char* name;
        std::vector<Range> start;
        std::vector<Placement> placements;
        std::vector<Range> expected;
    } cases[] = {
        {"run", {}, {{3, 5}, {4, 5}, {5, 5}}, {{3, 5, 5}}},
        {"split", {{3, 5, 5}}, {{4, 7}}, {{3, 3, 5}, {4, 4, 7}, {5, 5, 5}}},
        {"rejoin", {{3, 3, 5}, {4, 4, 7}, {5, 5, 5}}, {{4, 5}}, {{3, 5, 5}}},
        {"no join when an entry lies above",
         {{0, 0, 1}, {4, 4, 1}},
         {{1, 1}, {2, 1}, {3, 1}},
         {{0, 0, 1}, {1, 1, 1}, {2, 4, 1}}},
        {"extend the last entry", {{0, 0, 1}}, {{1, 1}}, {{0, 1, 1}}},
        {"replace the only single entry", {{2, 2, 1}}, {{2, 3}}, {{2, 2, 3}}},
        {"cut the low end", {{2, 5, 1}}, {{2, 9}}, {{2, 2, 9}, {3, 5, 1}}},
        {"cut the high end", {{2, 5, 1}}, {{5, 9}}, {{2, 4, 1}, {5, 5, 9}}},
        {"same value changes nothing", {{0, 9, 1}}, {{4, 1}}, {{0, 9, 1}}},
        {"before everything", {{5, 6, 1}}, {{1, 1}}, {{1, 1, 1}, {5, 6, 1}}},
        {"negative indexes", {}, {{-3, 2}, {-2, 2}}, {{-3, -2, 2}}},
        {"edges of the index range", {}, {{32767, 1}, {-32768, 1}, {32766, 1}},
         {{-32768, -32768, 1}, {32766, 32767, 1}}},
    };
    for (const auto& c : cases) {
        sFOLDER folder = numberFolder(c.start);
        // Placing reports TRUE even when the index already has the value and nothing changes.
        for (const Placement& p : c.placements) EXPECT_TRUE(ExpPlaceValueInFolder(&folder, p.index, p.value, nullptr)) << c.name;
        EXPECT_EQ(rangesOf(folder), c.expected) << c.name;
        ExpDeleteFolder(&folder, nullptr);
    }
}

TEST(ValueFolder, GetsTheValueOfTheRangeThatCoversTheIndex) {
    sFOLDER folder = numberFolder({{2, 4, 40}, {7, 7, 70}});
    const struct {
        SHORT index;
        BOOL found;
        DWORD value;
    } cases[] = {{1, FALSE, 0}, {2, TRUE, 40}, {4, TRUE, 40}, {5, FALSE, 0}, {7, TRUE, 70}, {8, FALSE, 0}};
    for (const auto& c : cases) {
        DWORD value = 0;
        EXPECT_EQ(ExpGetValueFromFolder(&folder, c.index, &value, 0), c.found) << c.index;
        EXPECT_EQ(value, c.value) << c.index;
    }
    ExpDeleteFolder(&folder, nullptr);
    // After deletion the folder struct can still be queried; it then behaves as an empty one.
    DWORD value = 0;
    EXPECT_FALSE(ExpGetValueFromFolder(&folder, 2, &value, 0));
}

// An index survives while index + base is below count. With count 12 and base 5 the last one kept
// is 6, so 0..9 shrinks to 0..6 and 12..14 goes away; with count 5 and base 10 nothing is left.
TEST(ValueFolder, ValidateTrimsToTheCount) {
    const struct {
        SHORT count;
        SHORT base;
        BOOL result;
        std::vector<Range> expected;
    } cases[] = {
        {3, 0, TRUE, {{0, 2, 1}}},
        {0, 0, TRUE, {}},
        {30, 0, TRUE, {{0, 9, 1}, {12, 14, 2}}},
        {13, 0, TRUE, {{0, 9, 1}, {12, 12, 2}}},
        {12, 0, TRUE, {{0, 9, 1}}},
        {12, 5, TRUE, {{0, 6, 1}}},
        {5, 10, TRUE, {}},
    };
    for (const auto& c : cases) {
        sFOLDER folder = numberFolder({{0, 9, 1}, {12, 14, 2}});
        EXPECT_EQ(ExpValidateFolder(&folder, c.count, c.base, nullptr), c.result) << c.count << "/" << c.base;
        EXPECT_EQ(rangesOf(folder), c.expected) << c.count << "/" << c.base;
        if (c.expected.empty()) {
            // A folder trimmed to nothing gives up its block as well. The unary plus hands the
            // macro a copy instead of a reference to the field.
            EXPECT_EQ(+folder.block, 0u);
        }
        ExpDeleteFolder(&folder, nullptr);
    }
    sFOLDER empty{0, 0, 1};
    // A folder that was empty from the start gives FALSE, unlike one that the trimming empties.
    EXPECT_FALSE(ExpValidateFolder(&empty, 3, 0, nullptr));
}

TEST(ValueFolder, AFullFolderRefusesAnotherEntryAndStaysIntact) {
    sFOLDER folder{0, 0, 1};
    // Even indexes with alternating values 0 and 1 keep every entry single, so each placement uses
    // up one entry.
    for (SHORT i = 0; i < FOLDER_MAX_ENTRIES; ++i) ASSERT_TRUE(ExpPlaceValueInFolder(&folder, SHORT(i * 2), i % 2, nullptr));
    ASSERT_EQ(+folder.count, FOLDER_MAX_ENTRIES);
    EXPECT_FALSE(ExpPlaceValueInFolder(&folder, 9001, 5, nullptr));
    EXPECT_EQ(+folder.count, FOLDER_MAX_ENTRIES);
    // Extending a neighbour needs no new entry, so it still works.
    EXPECT_TRUE(ExpPlaceValueInFolder(&folder, 1, 1, nullptr));
    // Starts at a value no entry holds, so the 1 expected below must come from the lookup.
    DWORD value = 7;
    EXPECT_TRUE(ExpGetValueFromFolder(&folder, SHORT(2 * (FOLDER_MAX_ENTRIES - 1)), &value, 0));
    EXPECT_EQ(value, 1u);
    ExpDeleteFolder(&folder, nullptr);
}

TEST(ValueFolder, AFailedPlacementInAFullFolderLeavesItExactlyAsItWas) {
    // Entry 0 covers indexes 0 to 2 with 5; the other 4,095 entries are single
    // indexes with gaps between them, so nothing can join.
    sFOLDER folder{0, 0, 1};
    for (SHORT i = 0; i <= 2; ++i) ASSERT_TRUE(ExpPlaceValueInFolder(&folder, i, 5, nullptr));
    for (SHORT i = 1; i < FOLDER_MAX_ENTRIES; ++i)
        ASSERT_TRUE(ExpPlaceValueInFolder(&folder, SHORT(2 + 2 * i), 6 + i % 2, nullptr));
    ASSERT_EQ(+folder.count, FOLDER_MAX_ENTRIES);
    // Comparing raw bytes also catches a neighbour that was shortened or moved before the lack of
    // room was noticed.
    const auto bytesOf = [&folder] {
        const auto bytes = win32::resolve(folder.block, folder.count * sizeof(sFOLDERREC));
        return std::vector<BYTE>(bytes.begin(), bytes.end());
    };
    const std::vector<BYTE> before = bytesOf();
    // The start, the end and the middle of entry 0: each needs one more entry.
    for (SHORT index : {0, 2, 1}) {
        // Index 0 would need [0,0]=9 beside [1,2]=5, and index 1 would turn the one entry into
        // three. Value 9 occurs nowhere else in the folder, so no neighbour can absorb it.
        EXPECT_FALSE(ExpPlaceValueInFolder(&folder, index, 9, nullptr)) << index;
        EXPECT_EQ(+folder.count, FOLDER_MAX_ENTRIES) << index;
        EXPECT_EQ(bytesOf(), before) << index;
        DWORD value = 0;
        EXPECT_TRUE(ExpGetValueFromFolder(&folder, index, &value, 0));
        EXPECT_EQ(value, 5u) << index;
    }
    ExpDeleteFolder(&folder, nullptr);
}

TEST(ValueFolder, ADamagedBlockIsRefusedNotRead) {
    sFOLDER folder = numberFolder({{0, 1, 1}, {3, 4, 2}});
    folder.count = 40;  // more entries than the block holds
    DWORD value = 0;
    EXPECT_FALSE(ExpGetValueFromFolder(&folder, 3, &value, 0));
    EXPECT_FALSE(ExpPlaceValueInFolder(&folder, 3, 9, nullptr));
    EXPECT_FALSE(ExpValidateFolder(&folder, 2, 0, nullptr));
    FolderSlot copy;
    // This slot shares its block with folder, so only folder is deleted at the end.
    FolderSlot source{folder, 0};
    EXPECT_FALSE(ExpDuplicateFolder(&copy.folder, &source.folder, nullptr));
    EXPECT_EQ(+copy.folder.block, 0u);
    EXPECT_EQ(+copy.folder.count, 0);
    // Deleting works in spite of the wrong count and clears the handle.
    EXPECT_TRUE(ExpDeleteFolder(&folder, nullptr));
    EXPECT_EQ(+folder.block, 0u);
}

TEST(ValueFolder, DuplicateGivesTheCopyItsOwnBlockAndTheFollowingWord) {
    // Duplicating also writes the word that follows the sFOLDER, so both arguments need one behind
    // them; FolderSlot supplies it as tail.
    FolderSlot source{numberFolder({{1, 2, 3}}), 0xBEEF};
    FolderSlot copy;
    ASSERT_TRUE(ExpDuplicateFolder(&copy.folder, &source.folder, nullptr));
    EXPECT_EQ(+copy.tail, 0xBEEF);
    EXPECT_NE(+copy.folder.block, +source.folder.block);
    EXPECT_EQ(rangesOf(copy.folder), rangesOf(source.folder));
    // Changing the copy shows that the two blocks are independent: the source must keep its value
    // 3 for index 1.
    ExpPlaceValueInFolder(&copy.folder, 1, 9, nullptr);
    EXPECT_EQ(rangesOf(source.folder), (std::vector<Range>{{1, 2, 3}}));
    ExpDeleteFolder(&copy.folder, nullptr);
    ExpDeleteFolder(&source.folder, nullptr);
}

class TextFolder : public ::testing::Test {
protected:
    // The returned index carries one reference, which the test then hands to the folder by placing
    // it.
    WORD text(const char* s) { return CheckStringIn(s, host_.get()); }
    HostProject host_;
    sFOLDER folder_{0, 0, FOLDER_KIND_TEXT};
};

TEST_F(TextFolder, EachEntryHoldsOneReference) {
    const WORD red = text("red");
    ASSERT_NE(red, 0);
    for (SHORT i = 0; i < 10; ++i) {
        if (i > 0) CheckIndexIn(red, host_.get());  // each call hands one over
        ASSERT_TRUE(ExpPlaceValueInFolder(&folder_, i, red, host_.get()));
    }
    // Ten references went in, one from text and nine from CheckIndexIn. Each join released the one
    // it was given, so the single entry holds one.
    EXPECT_EQ(rangesOf(folder_), (std::vector<Range>{{0, 9, red}}));
    EXPECT_EQ(host_.references(red), 1);

    const WORD blue = text("blue");
    ASSERT_TRUE(ExpPlaceValueInFolder(&folder_, 4, blue, host_.get()));  // split
    // The split leaves 0..3 and 5..9 as two red entries, so the folder takes a second reference by
    // itself.
    EXPECT_EQ(host_.references(red), 2);
    EXPECT_EQ(host_.references(blue), 1);

    CheckIndexIn(blue, host_.get());
    ASSERT_TRUE(ExpPlaceValueInFolder(&folder_, 4, blue, host_.get()));  // already there
    // A placement that changes nothing still consumes the reference it was handed; otherwise the
    // count would be 2 here.
    EXPECT_EQ(host_.references(blue), 1);

    FolderSlot copy;
    FolderSlot source{folder_, 0};
    ASSERT_TRUE(ExpDuplicateFolder(&copy.folder, &source.folder, host_.get()));
    // The copy has entries of its own and adds a reference for each: two more for red, one more
    // for blue.
    EXPECT_EQ(host_.references(red), 4);
    EXPECT_EQ(host_.references(blue), 2);

    ExpDeleteFolder(&copy.folder, host_.get());
    // source.folder names the same block as folder_, so deleting it too would release the texts
    // twice.
    ExpDeleteFolder(&folder_, host_.get());
    EXPECT_EQ(host_.references(red), 0);
    EXPECT_EQ(host_.references(blue), 0);
}

// Replacing a value in place takes over the new text's reference and must drop the old one, or the
// first text would never be freed.
TEST_F(TextFolder, ReplacingTheOnlyEntryReleasesTheOldText) {
    const WORD first = text("first");
    const WORD second = text("second");
    ASSERT_TRUE(ExpPlaceValueInFolder(&folder_, 3, first, host_.get()));
    ASSERT_TRUE(ExpPlaceValueInFolder(&folder_, 3, second, host_.get()));
    EXPECT_EQ(host_.references(first), 0);
    EXPECT_EQ(host_.references(second), 1);
    DWORD value = 0;
    ASSERT_TRUE(ExpGetValueFromFolder(&folder_, 3, &value, 0));
    EXPECT_EQ(value, second);
    ExpDeleteFolder(&folder_, host_.get());
}

}  // namespace
