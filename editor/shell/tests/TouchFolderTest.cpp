// The touch folder record of the image: the default grid of a new project,
// entry access and removal with page renumbering, and the conversion of old
// grid cells into bitmap uses of their page.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "StringFolder.h"
#include "model/chunks/ProjectImage.h"
#include "shell/project/TouchFolder.h"
#include "win32/memory.h"

namespace {

// Gives every test a fresh project image, locked for the whole test so that the project pointer
// stays usable. The helpers read the stored records directly, so the tests check both the values
// and their order.
class TouchFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        image = model::AllocProjectImage();
        project = static_cast<sPROJECT*>(GlobalLock(image));
    }
    void TearDown() override {
        // The registered receiver can be a local of the test body, already destroyed by now, so
        // the pointer is cleared before the next test runs.
        SetTouchBitmapUses(nullptr);
        // The project pointer comes from the lock and must not be used after this point.
        GlobalUnlock(image);
        model::ReleaseProjectImage(image);
    }
    // Fetches the grid entry, whose records field is an address that must be resolved before the
    // cells can be read, and collects one key per cell in stored order. EXPECT is used because
    // gtest's ASSERT macros need a void function.
    std::vector<WORD> GridKeys() {
        sOBLISTREC entry{};
        EXPECT_TRUE(AccessTouchFolderEntry(*project, kTouchEntryGet, kTouchEntryGrid, 0, entry));
        auto* cells = reinterpret_cast<const sTOUCHGRIDCELL*>(win32::resolve(entry.records).data());
        std::vector<WORD> keys;
        for (WORD i = 0; i < entry.count; ++i) keys.push_back(cells[i].keyCode);
        return keys;
    }
    // A folder of touch objects (grid kind 3) with empty page entries.
    void ObjectFolder(std::initializer_list<WORD> pageKeys) {
        ASSERT_TRUE(CreateDefaultTouchFolder(*project, 3, 10, 8, 1));
        GetTouchFolder(*project)->layout = 4;
        for (WORD key : pageKeys) {
            sOBLISTREC entry{};
            ASSERT_TRUE(AccessTouchFolderEntry(*project, kTouchEntryAdd, kTouchEntryPage, key, entry));
        }
    }
    // Reads the page list straight from the folder record, in stored order and without sorting, so
    // expected lists must match the order too.
    std::vector<WORD> PageKeys() {
        std::vector<WORD> keys;
        const sPROJECTEXT* folder = GetTouchFolder(*project);
        auto* entries = reinterpret_cast<const sOBLISTREC*>(win32::resolve(folder->pageLists).data());
        for (WORD i = 0; i < folder->pageListCount; ++i) keys.push_back(entries[i].pageIndex);
        return keys;
    }

    HGLOBAL image = 0;
    sPROJECT* project = nullptr;
};

TEST_F(TouchFolderTest, DefaultGridsCarryTheDefaultKeys) {
    ASSERT_TRUE(CreateDefaultTouchFolder(*project, 0, 4, 3, 1));
    // A grid of 4 by 3 yields 12 cells.
    EXPECT_EQ(GridKeys(), (std::vector<WORD>{53, 54, 55, 56, 57, 58, 59, 60, 20, 16, 17, 18}));
    // The whole flag value is 9 here. The mask in the next check drops the 8 and leaves 1.
    EXPECT_EQ(project->extensionFlags, 0x01 | (1 << 3));
    EXPECT_EQ(project->extensionFlags & PROJECTEXT_PRESENT_MASK, 1);
    EXPECT_TRUE(CreateDefaultTouchFolder(*project, 2, 10, 8, 1));  // one exists already: kept
    EXPECT_EQ(GridKeys().size(), 12u);
    // Creation keeps an existing folder and still reports success, so the old one has to be
    // released before another grid kind can be created.
    ReleaseTouchFolderRecords(*project);
    EXPECT_EQ(VADDR{project->extension}, 0u);
    EXPECT_EQ(project->extensionFlags & PROJECTEXT_PRESENT_MASK, 0);

    ASSERT_TRUE(CreateDefaultTouchFolder(*project, 2, 10, 8, 1));
    const auto keys = GridKeys();
    ASSERT_EQ(keys.size(), 80u);
    EXPECT_EQ(keys[29], 2);
    EXPECT_EQ(keys[26], 31);
    // The 10 by 8 grid has 80 cells, but keys end at index 29. The remaining 50 must hold the
    // no-key marker.
    for (std::size_t i = 30; i < keys.size(); ++i) EXPECT_EQ(keys[i], kNoTouchKey) << i;
    ReleaseTouchFolderRecords(*project);

    ASSERT_TRUE(CreateDefaultTouchFolder(*project, 1, 2, 2, 1));  // a grid without keys
    EXPECT_EQ(GridKeys(), std::vector<WORD>(4, kNoTouchKey));
    ReleaseTouchFolderRecords(*project);

    // A zero dimension makes creation fail, and the project must be left without an extension.
    EXPECT_FALSE(CreateDefaultTouchFolder(*project, 0, 0, 3, 1));  // no grid on the panel
    EXPECT_EQ(VADDR{project->extension}, 0u);
}

TEST_F(TouchFolderTest, RemovingAPageEntryRenumbersLaterPages) {
    ObjectFolder({1, 4, 5, 7});
    // Entry 4 goes and later keys drop by one: 5 becomes 4 and 7 becomes 6, while 1 lies before
    // the removed page and stays.
    EXPECT_TRUE(RemoveTouchFolderEntry(*project, kTouchEntryPage, 4, TRUE, 1));
    EXPECT_EQ(PageKeys(), (std::vector<WORD>{1, 4, 6}));
    // The opposite direction: keys from 4 upwards, 4 included, rise by one, so 4 becomes 5 and 6
    // becomes 7.
    EXPECT_TRUE(ShiftPageTouchEntries(*project, 4, TRUE));
    EXPECT_EQ(PageKeys(), (std::vector<WORD>{1, 5, 7}));
    // Removing an absent key counts as success and, with no key above 9, changes nothing.
    EXPECT_TRUE(RemoveTouchFolderEntry(*project, kTouchEntryPage, 9, TRUE, 1));  // no such entry
    EXPECT_EQ(PageKeys(), (std::vector<WORD>{1, 5, 7}));
    sOBLISTREC entry{};
    EXPECT_FALSE(AccessTouchFolderEntry(*project, kTouchEntryGet, 55, 0, entry));  // no such kind
    ReleaseTouchFolderRecords(*project);
    // With the folder released there is nothing to shift, and the call reports false.
    EXPECT_FALSE(ShiftPageTouchEntries(*project, 0, TRUE));
}

// Stands in for the receiver of bitmap uses and records each call in order, so a test can compare
// the complete list of moves.
struct RecordedUses : TouchBitmapUses {
    bool MoveUser(const std::string& name, WORD kind, WORD key, int column, int row, int image) override {
        moves.emplace_back(name, kind, key, column, row, image);
        return true;
    }
    std::vector<std::tuple<std::string, WORD, WORD, int, int, int>> moves;
};

TEST_F(TouchFolderTest, GridCellsBecomeBitmapUsesUnlessTheirPageIsEdited) {
    ASSERT_TRUE(CreateDefaultTouchFolder(*project, 3, 4, 3, 1));  // a grid kind of touch objects
    const VADDR cells = win32::heapCalloc(2 * sizeof(sTOUCHGRIDCELL));
    auto* grid = reinterpret_cast<sTOUCHGRIDCELL*>(win32::resolve(cells).data());
    grid[0] = {};
    grid[0].firstRow = 2;
    grid[0].firstColumn = 3;
    grid[0].bitmap0 = CheckStringIn("LAMPON", project);
    grid[0].bitmap1 = CheckStringIn("LAMPOFF", project);
    grid[1].bitmap0 = kNoTouchKey;
    sOBLISTREC entry{0, 0, 2, cells};
    ASSERT_TRUE(AccessTouchFolderEntry(*project, kTouchEntryAdd, kTouchEntryPage, 6, entry));
    RecordedUses uses;
    SetTouchBitmapUses(&uses);

    // Key 6 counts from zero and the last argument from one, so 7 names the same page and its
    // cells are not converted.
    EXPECT_TRUE(RemoveTouchFolderEntry(*project, kTouchEntryPage, 6, FALSE, 7));  // page 7 is edited
    EXPECT_TRUE(uses.moves.empty());

    // The first removal took the entry away, so an equal one is built under key 6 for the case
    // where another page is edited.
    const VADDR again = win32::heapCalloc(sizeof(sTOUCHGRIDCELL));
    auto* cell = reinterpret_cast<sTOUCHGRIDCELL*>(win32::resolve(again).data());
    cell->firstRow = 2;
    cell->firstColumn = 3;
    cell->bitmap0 = CheckStringIn("LAMPON", project);
    cell->bitmap1 = CheckStringIn("LAMPOFF", project);
    sOBLISTREC second{0, 0, 1, again};
    ASSERT_TRUE(AccessTouchFolderEntry(*project, kTouchEntryAdd, kTouchEntryPage, 6, second));
    EXPECT_TRUE(RemoveTouchFolderEntry(*project, kTouchEntryPage, 6, FALSE, 1));
    using Move = std::tuple<std::string, WORD, WORD, int, int, int>;
    // One cell gives two moves, image 0 for bitmap0 and image 1 for bitmap1, with the stored
    // strings turned back into names. Cell positions count from one and moves from zero: column 3
    // becomes 2 and row 2 becomes 1.
    EXPECT_EQ(uses.moves, (std::vector<Move>{{"LAMPON", 100, 6, 2, 1, 0}, {"LAMPOFF", 100, 6, 2, 1, 1}}));
    ReleaseTouchFolderRecords(*project);
}

}  // namespace
