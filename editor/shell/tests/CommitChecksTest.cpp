// Checks and passes around the commit: recipe names and placement, the
// internal controller's protocol number, and the per-page tables.
#include <gtest/gtest.h>

#include <cstring>

#include "model/chunks/ProjectImage.h"
#include "sPAGEITEMTABLE.h"
#include "shell/document/CommitChecks.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32ui/testing.h"

namespace {

// Runs the commit checks directly on a hand-built project image, without the editor. Each fixture
// test starts with an empty image of three pages, adds fields or tables on the emulated heap,
// calls one check and looks at its result and at the message boxes caught by the sink. The sink
// lives as long as the test, so boxes from several calls add up. The transfer address cases at the
// end need no image and use a sink of their own for each case.
class CommitChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        image = model::AllocProjectImage();
        project = static_cast<sPROJECT*>(GlobalLock(image));
        ASSERT_TRUE(model::AllocPageRecords(*project, 3));
    }
    // The image is unlocked before it is released, and the project pointer is dead from then on.
    void TearDown() override {
        GlobalUnlock(image);
        model::ReleaseProjectImage(image);
    }
    // Grows the page's field array by one: with two fields it allocates three zeroed ones, copies
    // two, frees the old array and returns index 2. The next call for the same page frees that
    // array, so a returned reference must not be kept across it.
    tagFIELDREC& AddField(int page) {
        sPAGEREC* record = model::GetPageRecord(*project, page);
        const VADDR grown = win32::heapCalloc((record->fieldCount + 1u) * sizeof(tagFIELDREC));
        if (record->fieldCount)
            std::memcpy(win32::resolve(grown).data(), win32::resolve(record->fields).data(),
                        record->fieldCount * sizeof(tagFIELDREC));
        win32::heapFree(record->fields);
        record->fields = grown;
        return reinterpret_cast<tagFIELDREC*>(win32::resolve(grown).data())[record->fieldCount++];
    }
    void NameField(int page) { AddField(page).fieldClass = 6; }
    // Fills in the marks by which the checks know a recipe item. The column alone decides between
    // inside and outside; it is cut to a byte, so it must stay below 256.
    void RecipeItem(int page, int column) {
        tagFIELDREC& field = AddField(page);
        field.usage = 2;
        field.recipeMark = 1;
        reinterpret_cast<BYTE*>(&field)[6] = 2;
        field.column = static_cast<BYTE>(column);
        field.width = 4;
        field.height = 1;
    }

    HGLOBAL image = 0;
    sPROJECT* project = nullptr;
    win32::MessageBoxSink boxes;
};

TEST_F(CommitChecksTest, ARecipeNameFieldNeedsANamedRecipe) {
    EXPECT_TRUE(CheckRecipeNames(*project));
    NameField(2);
    EXPECT_FALSE(CheckRecipeNames(*project));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Can not download. Recipe Name is not defined.");
    // The item is on page 3 and the name field on page 2: a recipe anywhere in the project
    // satisfies the check.
    RecipeItem(3, 0);
    EXPECT_TRUE(CheckRecipeNames(*project));
}

TEST_F(CommitChecksTest, RecipeItemsOutsideThePageAreListedOnce) {
    const PageGrid grid{40, 16, 6, 8};
    for (int page : {1, 2}) {
        NameField(page);
        // Column 60 is beyond the 40 of the grid, whereas the item at column 2 with width 4 ends
        // at 6.
        RecipeItem(page, 60);
    }
    NameField(3);
    RecipeItem(3, 2);  // inside
    EXPECT_FALSE(CheckRecipeFieldPlacement(*project, grid));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "Recipe configuration in Page 1,2  has undefined RecipeName. This project can not be downloaded.");
}

TEST_F(CommitChecksTest, TheInternalControllerTakesItsOtherProtocolNumber) {
    project->setupBlock = win32::heapCalloc(72);
    const VADDR controller = win32::heapCalloc(64);
    std::memcpy(win32::resolve(project->setupBlock).data() + 20, &controller, 4);
    struct Case {
        // 107 and 214 are a pair, chosen by the driver number: 89 calls for 107 and 175 for 214,
        // whichever was set before. Protocol 2 is outside the pair and stays, even with driver 89.
        WORD protocol, driver, expected;
    } const cases[] = {{214, 89, 107}, {107, 175, 214}, {214, 175, 214}, {107, 89, 107}, {2, 89, 2}};
    for (const Case& c : cases) {
        project->targetSetup.protocolNumber = c.protocol;
        // The protocol number is kept twice, as a word and as this byte, and both must change
        // together.
        reinterpret_cast<BYTE*>(project)[81] = static_cast<BYTE>(c.protocol);
        std::memcpy(win32::resolve(controller).data() + 2, &c.driver, 2);
        SwapInternalControllerProtocol(*project);
        EXPECT_EQ(WORD{project->targetSetup.protocolNumber}, c.expected) << c.protocol << "/" << c.driver;
        EXPECT_EQ(reinterpret_cast<BYTE*>(project)[81], static_cast<BYTE>(c.expected));
    }
    win32::heapFree(controller);
    // Clears the freed controller's address, so that releasing the image does not meet a stale
    // one.
    std::memset(win32::resolve(project->setupBlock).data() + 20, 0, 4);
}

TEST_F(CommitChecksTest, PageTablesHoldOnlyPagesWithItems) {
    EXPECT_EQ(AllocPageItemTable({{1, 0}, {2, 0}}, kPageItemSize), 0u);
    // Counted before the tables are built, so the equal count at the end shows that tables,
    // entries and items were all freed.
    const std::size_t before = win32::liveBlockCount();
    // Pairs of page number and item count. Page 1 has no items and gets no entry, which leaves
    // two. Page 32819 is above 32767, so its number must survive as unsigned.
    project->charObjectTable = AllocPageItemTable({{1, 0}, {2, 3}, {32819, 1}}, kPageItemSize);
    project->objectExtrasTable = AllocPageItemTable({{2, 2}}, kPageObjectSize);
    const auto* table = win32::resolveAs<sPAGEITEMTABLE>(project->charObjectTable);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->word0, 1);
    ASSERT_EQ(table->entryCount, 2);
    const auto* entries = reinterpret_cast<const sPAGEITEMENTRY*>(win32::resolve(table->entries).data());
    EXPECT_EQ(entries[0].pageNumber, 2);
    // Three items of ten bytes each.
    EXPECT_EQ(win32::resolve(entries[0].items).size(), 30u);
    EXPECT_EQ(entries[1].pageNumber, 32819);
    FreePageTables(*project);
    EXPECT_EQ(VADDR{project->charObjectTable}, 0u);
    EXPECT_EQ(VADDR{project->objectExtrasTable}, 0u);
    EXPECT_EQ(win32::liveBlockCount(), before);
}

}  // namespace

namespace {

TEST(TransferAddressesTest, EveryJobAndItemNeedsAnAddress) {
    // One nonzero byte is enough to make an address count as defined; all zeros means undefined.
    TransferAddress set{};
    set[21] = 1;
    const TransferAddress unset{};
    const struct {
        const char* what;
        std::vector<TransferJobAddresses> jobs;
        BOOL passes;
    } cases[] = {
        {"no jobs", {}, TRUE},
        {"a job with an address and no items", {{set, {}}}, TRUE},
        {"a job and its items with addresses", {{set, {set, set}}}, TRUE},
        {"a job without an address, its items valid", {{unset, {set}}}, FALSE},
        {"an item without an address", {{set, {set, unset}}}, FALSE},
        {"the second job", {{set, {}}, {unset, {}}}, FALSE},
    };
    for (const auto& c : cases) {
        win32::MessageBoxSink boxes;
        EXPECT_EQ(CheckTransferAddresses(c.jobs), c.passes) << c.what;
        // A failing case shows exactly one box, and a passing one shows none.
        ASSERT_EQ(boxes.shown().size(), c.passes ? 0u : 1u) << c.what;
        if (!c.passes) EXPECT_EQ(boxes.shown()[0].text, "Can not download. Data Transfer address is not defined.");
    }
}

}  // namespace
