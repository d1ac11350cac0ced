/*
 * Exercises CPageData's coverage, count and text queries, and its lookup of a page's entry in a
 * table of the image. The fixture tests put objects on one page through Add, which also remembers
 * them in a vector that the destructor hands back to the page for removal. Coverage is worked out
 * on request: the test calls UpdateAttributeCoverage after each change of rectangles and then
 * reads the field's list. The entry test needs no page objects, as it builds a small table on the
 * emulated heap and searches it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "ModelTestSupport.h"
#include "model/pages/BitmapData.h"
#include "model/pages/PageData.h"
#include "model/pages/ShapeData.h"
#include "model/text/StaticText.h"
#include "model/fields/AttributeField.h"
#include "model/fields/NumericFields.h"
#include "win32/memory.h"

namespace {

class PageCoverageTest : public ::testing::Test {
protected:
    PageCoverageTest() {
        env.panel.pixelAddressed = true;
        env.panel.colour = true;
        env.panel.colourBits = 4;
    }
    ~PageCoverageTest() override { page.RemoveObjects(nullptr, all, true); }

    // The checks use EXPECT because gtest's ASSERT macros return without a value and so cannot
    // stand in a function that returns a pointer. The rectangle and number are set before the
    // object joins the page.
    template <typename T>
    T* Add(T* object, const model::Rect& pixels, DWORD number) {
        object->SetRectExact(pixels);
        object->SetNumber(number);
        EXPECT_TRUE(page.AddObject(nullptr, object, false, false));
        all.push_back(object);
        return object;
    }
    CAttributeField* Attribute(const model::Rect& pixels, DWORD number) {
        auto* field = new CAttributeField();
        field->Init();
        return Add(field, pixels, number);
    }

    ModelEnvironment env;
    CPageData page{1};
    CObDataChunkVector all;
};

TEST_F(PageCoverageTest, AttributeFieldsListTheObjectsInsideThemAndCoverRectangles) {
    CAttributeField* field = Attribute({12, 16, 60, 40}, 1);
    Add(new CBitmapData(), {13, 17, 59, 39}, 2);   // inside
    Add(new CBitmapData(), {11, 15, 61, 41}, 3);   // one pixel out each way: still inside
    Add(new CBitmapData(), {10, 16, 30, 30}, 4);   // two pixels out on the left
    Add(new CBitmapData(), {100, 100, 120, 120}, 5);
    auto* rect = Add(new CRectData(), {24, 24, 48, 32}, 6);
    rect->GetRecord()->type = 33;
    rect->GetRecord()->subKind = SHAPE_TYPE_RECTANGLE;

    page.UpdateAttributeCoverage();
    std::vector<DWORD> covered = field->GetCoveredObjects();
    // Counting rather than searching also proves that the object is listed once and not twice.
    EXPECT_EQ(std::count(covered.begin(), covered.end(), 2u), 1);
    EXPECT_EQ(std::count(covered.begin(), covered.end(), 3u), 1);
    EXPECT_EQ(std::count(covered.begin(), covered.end(), 4u), 0);
    EXPECT_EQ(std::count(covered.begin(), covered.end(), 5u), 0);
    EXPECT_EQ(rect->GetCoverage(), 0xFF);  // the field lies over its whole border
    EXPECT_GE(std::count(covered.begin(), covered.end(), 6u), 1);

    // Moved out from under the field, the rectangle is no longer listed.
    rect->SetRectExact({200, 200, 240, 232});
    // The list is not refreshed by moving the object; the coverage has to be computed again first.
    page.UpdateAttributeCoverage();
    EXPECT_EQ(std::count(field->GetCoveredObjects().begin(), field->GetCoveredObjects().end(), 6u), 0);
}

TEST_F(PageCoverageTest, CountsAndTextsOfThePage) {
    auto* plain = new CNumericField();
    plain->Init();
    auto* recipe = new CNumericField();
    recipe->Init();
    recipe->GetFieldRecord()->usage = 2;
    Add(plain, {0, 0, 24, 8}, 1);
    Add(recipe, {0, 8, 24, 16}, 2);
    EXPECT_EQ(page.CountFieldsOfType2(), 1);
    EXPECT_TRUE(page.HasRecipeFields());

    for (BYTE kind : {BYTE{3}, BYTE{3}, BYTE{5}}) {
        auto* touch = new TestObject(kind, 1, {0, 32, 24, 40});
        touch->touchOrder = 1;
        // The vector's size keeps the numbers apart although kind 3 comes twice: with two fields
        // already added they are 10+3+2 = 15, 10+3+3 = 16 and 10+5+4 = 19.
        Add(touch, {0, 32, 24, 40}, 10 + kind + static_cast<DWORD>(all.size()));
    }
    EXPECT_EQ(page.CountTouchCellsOfKind(3), 2);
    EXPECT_EQ(page.CountTouchCellsOfKind(5), 1);
    EXPECT_EQ(page.CountTouchCellsOfKind(4), 0);

    auto* text = Add(new CStaticText("Hello"), {0, 48, 30, 56}, 30);
    // The vector starts with one null slot, so the 4 expected below is that slot plus one static
    // text and two numeric fields; the touch objects add nothing.
    CObDataChunkVector texts{nullptr};
    EXPECT_EQ(page.CollectTexts(texts), 4);
    EXPECT_EQ(texts[1], text);  // the static texts come before the fields
    EXPECT_EQ(texts[2], plain);
}

// The per-page tables of the image: the first entry naming the page, and
// only entries inside the table's block even when its count claims more.
TEST(PageEntries, FirstEntryOfThePageInsideTheBlock) {
    ModelEnvironment env;
    const WORD pages[] = {2, 5, 5};
    const VADDR entries = win32::heapCalloc(sizeof pages / sizeof pages[0] * sizeof(sPAGEITEMENTRY));
    auto* entry = reinterpret_cast<sPAGEITEMENTRY*>(win32::resolve(entries).data());
    for (std::size_t i = 0; i < 3; ++i) {
        entry[i].pageNumber = pages[i];
        // The item count tells the entries apart: page 5 has two, and a result of 2 rather than 3
        // proves that the first one was found.
        entry[i].itemCount = static_cast<WORD>(i + 1);
    }
    const struct {
        int page;
        WORD claimed;
        int expectedItems;  // 0: no entry
    } cases[] = {{5, 3, 2}, {2, 3, 1}, {7, 3, 0}, {5, 1, 0}, {5, 200, 2}, {2, 0, 0}};
    for (const auto& c : cases) {
        const sPAGEITEMTABLE table{0, c.claimed, entries};
        const sPAGEITEMENTRY* found = CPageData(c.page).FindPageEntry(table);
        EXPECT_EQ(found ? found->itemCount : 0, c.expectedItems) << c.page << " of " << c.claimed;
    }
    // The entries address was not handed out by heapCalloc, so there is no block to search and the
    // answer must be null.
    const sPAGEITEMTABLE nowhere{0, 3, 0xDEAD0000};
    EXPECT_EQ(CPageData(5).FindPageEntry(nowhere), nullptr);
    win32::heapFree(entries);
}

}  // namespace
