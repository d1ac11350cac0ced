/*
 * Checks the draw functions that name, find, count and remove entries in a table of named bitmaps
 * held in win32 heap memory. Nested rows describe bitmaps, their instances and the users of each
 * instance; Directory flattens them into one bitmap table and one placement table, which the
 * functions then read or edit in place. The builder records only how many instances a bitmap has,
 * and lays the instances out in bitmap order, so an instance's index counts those of the bitmaps
 * before it. The counts therefore have to agree with each other and with the blocks.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "drawcore/BitmapDirectory.h"
#include "win32/memory.h"

namespace {

// The fields stand in the order the rows are written and sBMPUSE is filled: {kPage, 0, 3, 7, 0}
// means attribute 0, key 3, owner1 7 and owner2 0.
struct UserRow {
    WORD kind;
    WORD attribute;
    WORD key;
    DWORD owner1;
    DWORD owner2;
};
struct InstanceRow {
    std::string name;
    WORD cellWidth;
    WORD cellHeight;
    std::vector<UserRow> users;
    // Null leaves the placement's keyText at the zero of its cleared block, so the instance has no
    // key text.
    const char* keyText = nullptr;
};
struct BitmapRow {
    std::string name;
    std::vector<InstanceRow> instances;
};

// The block is one byte longer than the text and comes zeroed, so copying the characters alone
// still leaves a terminator.
VADDR HeapText(const char* text) {
    const VADDR block = win32::heapCalloc(std::strlen(text) + 1);
    std::memcpy(win32::resolve(block).data(), text, std::strlen(text));
    return block;
}

// A directory laid out as the image holds it; owns every block.
class Directory {
public:
    // Works in two passes, because the placement table is one block for all bitmaps and its size
    // must be known before any row is copied. Afterwards the sum of the bitmaps' placements equals
    // placementCount.
    explicit Directory(const std::vector<BitmapRow>& bitmaps) {
        std::size_t instances = 0;
        for (const BitmapRow& b : bitmaps) instances += b.instances.size();
        table.bitmapCount = static_cast<WORD>(bitmaps.size());
        table.placementCount = static_cast<WORD>(instances);
        // An empty list still gets room for one entry, so the address is that of a real block
        // while bitmapCount stays 0.
        table.bitmaps = win32::heapCalloc(std::max<std::size_t>(1, bitmaps.size()) * sizeof(sBITMAPENTRY));
        table.placements = win32::heapCalloc(std::max<std::size_t>(1, instances) * sizeof(sBMPPLACEMENT));
        std::size_t flat = 0;
        for (std::size_t i = 0; i < bitmaps.size(); ++i) {
            sBITMAPENTRY& entry = Bitmap(i);
            // Copies at most BITMAP_NAME_SIZE - 1 characters into a zeroed entry, so the last byte
            // stays 0 and the name is terminated even when it is cut.
            std::strncpy(entry.name, bitmaps[i].name.c_str(), BITMAP_NAME_SIZE - 1);
            entry.dib = GlobalAlloc(GHND, 64);
            entry.placements = static_cast<WORD>(bitmaps[i].instances.size());
            for (const InstanceRow& row : bitmaps[i].instances) {
                // The index runs on across bitmaps: with two instances in the first bitmap, the
                // second bitmap's first instance is 2.
                sBMPPLACEMENT& instance = Instance(flat++);
                std::strncpy(instance.text, row.name.c_str(), BITMAP_NAME_SIZE - 1);
                instance.cellWidth = row.cellWidth;
                instance.cellHeight = row.cellHeight;
                if (row.keyText) instance.keyText = HeapText(row.keyText);
                instance.useCount = static_cast<WORD>(row.users.size());
                instance.uses = win32::heapCalloc(std::max<std::size_t>(1, row.users.size()) * sizeof(sBMPUSE));
                auto* users = reinterpret_cast<sBMPUSE*>(win32::resolve(instance.uses).data());
                for (std::size_t u = 0; u < row.users.size(); ++u) {
                    const UserRow& s = row.users[u];
                    users[u] = sBMPUSE{s.kind, s.attribute, s.key, s.owner1, s.owner2};
                }
            }
        }
    }
    // Hands the table over as the test left it, so a test that falsifies a count has to restore it
    // before the scope ends.
    ~Directory() { draw::FreeNamedTables(table); }

    // Reads the block's address from the table on each call, so it still finds the entries if an
    // edit has replaced the block. The index is not checked.
    sBITMAPENTRY& Bitmap(std::size_t i) { return reinterpret_cast<sBITMAPENTRY*>(win32::resolve(table.bitmaps).data())[i]; }
    sBMPPLACEMENT& Instance(std::size_t i) {
        return reinterpret_cast<sBMPPLACEMENT*>(win32::resolve(table.placements).data())[i];
    }
    std::string InstanceName(std::size_t i) { return std::string(Instance(i).text); }

    sBITMAPTABLE table{};
};

TEST(BitmapDirectoryTest, UniqueNamesTakeALetterAfterAnUnderscore) {
    Directory directory({{"LAMP", {}}, {"LAMP_A", {}}, {"LAMP_B", {}}, {"PICTURE1", {}}, {"X", {}}});
    struct Case {
        const char* name;
        const char* unique;
    };
    // A free name comes back unchanged (NEW). A taken one gets the first free letter: LAMP_A and
    // LAMP_B exist, so LAMP gives LAMP_C. PICTURE1 is cut to six characters to make room for the
    // suffix, and LAMP_A has its own suffix replaced rather than a second one added.
    const Case cases[] = {{"LAMP", "LAMP_C"}, {"PICTURE1", "PICTUR_A"}, {"NEW", "NEW"}, {"X", "X_A"}, {"LAMP_A", "LAMP_C"}};
    for (const Case& c : cases) EXPECT_EQ(draw::MakeUniqueBitmapName(directory.table, c.name), c.unique) << c.name;
}

TEST(BitmapDirectoryTest, UniqueNamesGiveUpAfterFiftyCandidates) {
    std::vector<BitmapRow> taken{{"P", {}}};
    // The letters run on through the character codes after Z: 'A' is 65, so the fiftieth candidate
    // is 65 + 49 = 114, which is 'r'.
    for (int i = 0; i < 50; ++i) taken.push_back({std::string("P_") + static_cast<char>('A' + i), {}});
    Directory full(taken);
    EXPECT_EQ(draw::MakeUniqueBitmapName(full.table, "P"), std::nullopt);
    // Takes P_r away again, leaving the last candidate as the one free name.
    taken.pop_back();
    Directory oneFree(taken);
    EXPECT_EQ(draw::MakeUniqueBitmapName(oneFree.table, "P"), "P_r");
}

constexpr WORD kPage = draw::kKeyedUserPage;
// A kind whose users are matched without their key, as the cases below show.
constexpr WORD kTouch = 5;

// One number serves as both width and height. The default of 2 fits the 2 by 2 instances most
// tests build; another size has to be passed to reach an instance of that size.
draw::BitmapUse Use(const char* name, WORD kind, WORD key, DWORD owner1, WORD cells = 2) {
    draw::BitmapUse use;
    use.name = name;
    use.kind = kind;
    use.key = key;
    use.owner1 = owner1;
    use.cellWidth = cells;
    use.cellHeight = cells;
    return use;
}

TEST(BitmapDirectoryTest, UsersOfKeyedKindsDifferByKey) {
    Directory directory({{"LAMP", {{"L1", 2, 2, {{kPage, 0, 3, 7, 0}, {kTouch, 0, 4, 8, 0}}}}}});
    struct Case {
        draw::BitmapUse use;
        bool found;
        int user;
    };
    // The stored users are page 3/7 and touch 4/8 (key/owner1). Page 9/7 misses on its key, touch
    // 9/8 is found although its key differs, and touch 4/9 misses on its owner.
    const Case cases[] = {
        {Use("LAMP", kPage, 3, 7), true, 0},
        {Use("LAMP", kPage, 9, 7), false, 0},
        {Use("LAMP", kTouch, 9, 8), true, 1},
        {Use("LAMP", kTouch, 4, 9), false, 0},
    };
    for (const Case& c : cases) {
        draw::BitmapUseLocation location;
        // A missing user is still a success: the instance fits by size, and userFound alone tells
        // whether the user is already in it.
        ASSERT_TRUE(draw::FindInstanceUser(directory.table, c.use, location));
        EXPECT_FALSE(location.newInstance);
        EXPECT_EQ(location.userFound, c.found) << c.use.kind << "/" << c.use.key;
        if (c.found) {
            EXPECT_EQ(location.user, c.user);
        }
    }
}

TEST(BitmapDirectoryTest, UsesOfAnotherSizeOrKeyGoToANewInstance) {
    // Flat indexes: A1 is 0, B1 is 1 and B2 is 2. B1 and B2 have the same size and differ by key
    // text.
    Directory directory({{"A", {{"A1", 2, 2, {{kPage, 0, 0, 1, 0}}}}},
                         {"B", {{"B1", 2, 2, {{kPage, 0, 0, 1, 0}}}, {"B2", 2, 2, {{kPage, 0, 0, 2, 0}}, "k"}}}});
    draw::BitmapUseLocation location;
    ASSERT_TRUE(draw::FindInstanceUser(directory.table, Use("B", kPage, 0, 1, 3), location));
    EXPECT_TRUE(location.newInstance);
    EXPECT_EQ(location.instance, 3) << "after B's last instance";
    // B1 has the right size but no key text, so the search has to pass it and stop at B2.
    auto keyed = Use("B", kPage, 0, 2);
    keyed.keyText = "k";
    ASSERT_TRUE(draw::FindInstanceUser(directory.table, keyed, location));
    EXPECT_EQ(location.instance, 2);
    EXPECT_TRUE(location.userFound);
    // In a directory that has bitmaps, an unknown name is a failure, unlike the empty directory at
    // the end of this test.
    EXPECT_FALSE(draw::FindInstanceUser(directory.table, Use("C", kPage, 0, 1), location));
    auto byInstance = Use("B1", kPage, 0, 1);
    // Makes the name stand for an instance instead of a bitmap; B1 is no bitmap's name here.
    byInstance.instanceName = true;
    ASSERT_TRUE(draw::FindInstanceUser(directory.table, byInstance, location));
    EXPECT_EQ(location.instance, 1);
    Directory empty({});
    ASSERT_TRUE(draw::FindInstanceUser(empty.table, Use("A", kPage, 0, 1), location));
    EXPECT_TRUE(location.newInstance);
    EXPECT_EQ(location.instance, 0);
}

TEST(BitmapDirectoryTest, RemovingUsersShrinksTheDirectory) {
    Directory directory({{"A", {{"A1", 2, 2, {{kPage, 0, 0, 1, 0}}}}},
                         {"B", {{"B1", 2, 2, {{kPage, 0, 0, 1, 0}, {kPage, 0, 0, 2, 0}}}, {"B2", 3, 3, {{kPage, 0, 0, 3, 0}}}}}});
    // A user among others: only the user goes.
    ASSERT_TRUE(draw::RemoveNamedTableUser(directory.table, Use("B", kPage, 0, 1), true));
    // The unary plus passes a promoted copy of the field, so the macro does not bind a reference
    // to a member of the table's record.
    EXPECT_EQ(+directory.Instance(1).useCount, 1);
    EXPECT_EQ(+directory.table.placementCount, 3);
    // The last user of an instance: the instance goes, the ones behind move up.
    ASSERT_TRUE(draw::RemoveNamedTableUser(directory.table, Use("B", kPage, 0, 2), true));
    EXPECT_EQ(+directory.table.placementCount, 2);
    EXPECT_EQ(directory.InstanceName(1), "B2");
    EXPECT_EQ(+directory.Bitmap(1).placements, 1);
    // The last user of the only instance: the bitmap stays without dropBitmap.
    ASSERT_TRUE(draw::RemoveNamedTableUser(directory.table, Use("A", kPage, 0, 1), false));
    EXPECT_EQ(+directory.table.bitmapCount, 2);
    EXPECT_EQ(+directory.Bitmap(0).placements, 0);
    EXPECT_NE(+directory.Bitmap(0).dib, 0u);
    // ... and goes with it.
    ASSERT_TRUE(draw::RemoveNamedTableUser(directory.table, Use("B", kPage, 0, 3, 3), true));
    EXPECT_EQ(+directory.table.bitmapCount, 1);
    EXPECT_EQ(std::string(directory.Bitmap(0).name), "A");
    EXPECT_EQ(+directory.table.placementCount, 0);
    // A is still listed but has had no instances since the third removal.
    EXPECT_FALSE(draw::RemoveNamedTableUser(directory.table, Use("A", kPage, 0, 1), true)) << "no such user";
}

TEST(BitmapDirectoryTest, ADirectoryWhoseCountsOverrunItsTablesIsLeftAlone) {
    Directory directory({{"A", {{"A1", 2, 2, {{kPage, 0, 0, 1, 0}}}}}});
    directory.Bitmap(0).placements = 2;  // claims an instance the table lacks
    // The refusal has to come before any change, which the two counts below confirm.
    EXPECT_FALSE(draw::RemoveNamedTableUser(directory.table, Use("A", kPage, 0, 1), true));
    EXPECT_EQ(+directory.table.placementCount, 1);
    EXPECT_EQ(+directory.Instance(0).useCount, 1);
    directory.Bitmap(0).placements = 1;
    directory.table.placementCount = 40;  // more than the block holds
    EXPECT_EQ(draw::CountListedBitmaps(directory.table), 0);
    EXPECT_FALSE(draw::RemoveNamedTableUser(directory.table, Use("A", kPage, 0, 1), true));
    // Puts the true count back before the destructor passes the table to FreeNamedTables.
    directory.table.placementCount = 1;
}

TEST(BitmapDirectoryTest, ListedBitmapsAndUserAttributes) {
    Directory directory({{"A", {{"A1", 2, 2, {{kPage, 0x0101, 0, 1, 0}}}, {"A2", 2, 2, {{kPage, 0x0011, 4, 1, 2}}},
                                {"A3", 2, 2, {{kPage, 0x8000, 0, 1, 0}}}, {"A4", 2, 2, {{kTouch, 0x0010, 0, 1, 0}}}}}});
    // One bitmap with four instances gives 2, so the count is neither of bitmap entries nor of all
    // instances.
    EXPECT_EQ(draw::CountListedBitmaps(directory.table), 2);
    EXPECT_EQ(draw::GetInstanceUserAttribute(directory.table, 1, kPage, 4, 1, 2, true), 0x0011);
    // The same user as above gives 0 once the last argument is false, while the kTouch user
    // further down is found with false.
    EXPECT_EQ(draw::GetInstanceUserAttribute(directory.table, 1, kPage, 4, 1, 2, false), 0);
    EXPECT_EQ(draw::GetInstanceUserAttribute(directory.table, 1, kPage, 5, 1, 2, true), 0) << "keyed kinds compare keys";
    EXPECT_EQ(draw::GetInstanceUserAttribute(directory.table, 3, kTouch, 9, 1, 0, false), 0x0010);
    // Instance 9 is past the four there are; the answer is 0, the same as for a user that is not
    // found.
    EXPECT_EQ(draw::GetInstanceUserAttribute(directory.table, 9, kTouch, 9, 1, 0, false), 0);
}

}  // namespace
