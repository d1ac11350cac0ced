/*
 * Checks how a project's pages and objects are kept in the blocks behind one sPROJECT: object
 * lists are stored and loaded back, page records are looked up by number, and special page codes
 * are turned into page numbers. The fixture makes an image with three page records, and tests fill
 * pages_ through Page and Add before StoreObjectLists writes them. LoadObjectLists hands out new
 * objects, which the test has to delete before TearDown compares the live block count.
 */
#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "model/pages/PageData.h"
#include "model/chunks/ProjectImage.h"
#include "win32/memory.h"

namespace {

// Builds a project image in memory and checks that every block it made is
// gone again at the end.
class ProjectImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        image_ = model::AllocProjectImage();
        project_ = static_cast<sPROJECT*>(GlobalLock(image_));
        ASSERT_NE(project_, nullptr);
        ASSERT_TRUE(model::AllocPageRecords(*project_, 3));
    }
    void TearDown() override {
        for (auto& page : pages_) page.objects.DeleteAll();
        GlobalUnlock(image_);
        model::ReleaseProjectImage(image_);
        EXPECT_EQ(win32::liveBlockCount(), blocksBefore_);
    }

    TestObject* Add(model::PageObjects& page, BYTE kind, model::Rect rect, DWORD number) {
        auto* object = new TestObject(kind, 6, rect);
        object->SetNumber(number);
        page.objects.push_back(object);
        return object;
    }

    // The reference points into pages_, so another call can reallocate the vector and leave it
    // dangling. Finish filling one page before asking for the next.
    model::PageObjects& Page(WORD kind, WORD number) {
        auto& page = pages_.emplace_back();
        page.kind = kind;
        page.pageNumber = number;
        return page;
    }

    ModelEnvironment env;
    // Members are initialised in declaration order, so the count includes what env allocated and
    // excludes the image, which SetUp makes later.
    std::size_t blocksBefore_ = win32::liveBlockCount();
    HGLOBAL image_ = 0;
    sPROJECT* project_ = nullptr;
    std::vector<model::PageObjects> pages_;
};

TEST_F(ProjectImageTest, ObjectListsAreStoredFreedAndRebuilt) {
    auto& first = Page(OBLIST_KIND_PAGE, 1);
    Add(first, 2, {0, 0, 12, 8}, 3);
    Add(first, OBTYPE_NUMERIC_FIELD, {12, 8, 36, 16}, 5);
    Page(OBLIST_KIND_PAGE, 2);  // no objects, no list
    auto& third = Page(OBLIST_KIND_PAGE, 3);
    Add(third, OBTYPE_BITMAP, {6, 8, 30, 32}, 8);
    auto& special = Page(2, 0);
    Add(special, 5, {0, 0, 6, 8}, 9)->GetRecord()->drawingLevel = 3;

    ASSERT_TRUE(model::StoreObjectLists(*project_, pages_));
    ASSERT_TRUE(model::HasObjectListLayout(*project_));
    const sPROJECTEXT* extension = model::GetExtension(*project_);
    // Pages 1 and 3 have objects and page 2 has none, which gives two page lists; the page of kind
    // 2 brings the total to three.
    EXPECT_EQ(+extension->pageListCount, 2);
    EXPECT_EQ(+extension->totalLists, 3);
    EXPECT_EQ(extension->marker, 4);
    const auto* specialList = win32::resolveAs<sOBLISTREC>(extension->specialLists[1]);
    ASSERT_NE(specialList, nullptr);
    const auto* specialRecords = reinterpret_cast<const VADDR*>(win32::resolve(specialList->records).data());
    EXPECT_EQ(win32::resolveAs<sOBHDR>(specialRecords[0])->drawingLevel, 3 + SPECIAL_PAGE_LEVEL_OFFSET);

    // The assignment below overwrites the vector, so its objects are deleted first. TearDown later
    // deletes the loaded ones.
    for (auto& page : pages_) page.objects.DeleteAll();
    pages_ = model::LoadObjectLists(*project_);

    ASSERT_EQ(pages_.size(), 3u);
    EXPECT_EQ(pages_[0].pageNumber, 1);
    ASSERT_EQ(pages_[0].objects.size(), 2u);
    EXPECT_EQ(pages_[0].objects[0]->GetNumber(), 3u);
    EXPECT_EQ(pages_[0].objects[1]->GetRect(), (model::Rect{12, 8, 36, 16}));
    EXPECT_EQ(pages_[1].pageNumber, 3);
    EXPECT_EQ(pages_[1].objects[0]->GetKindCode(), OBTYPE_BITMAP);
    EXPECT_EQ(pages_[2].kind, 2);
    ASSERT_EQ(pages_[2].objects.size(), 1u);
    EXPECT_EQ(pages_[2].objects[0]->GetRecord()->drawingLevel, 3);
}

TEST_F(ProjectImageTest, StoringAgainReplacesTheEarlierLists) {
    Add(Page(OBLIST_KIND_PAGE, 1), 2, {0, 0, 6, 8}, 1);
    ASSERT_TRUE(model::StoreObjectLists(*project_, pages_));
    Add(pages_[0], 3, {6, 0, 12, 8}, 2);
    ASSERT_TRUE(model::StoreObjectLists(*project_, pages_));
    auto rebuilt = model::LoadObjectLists(*project_);
    ASSERT_EQ(rebuilt.size(), 1u);
    // Two and not three: the list with one object from the first store was replaced, not added to.
    EXPECT_EQ(rebuilt[0].objects.size(), 2u);
    // TearDown empties pages_ alone, so this local result deletes its own objects.
    rebuilt[0].objects.DeleteAll();
}

TEST_F(ProjectImageTest, ListsAreReadOnlyFromAPresentObjectListExtension) {
    Add(Page(OBLIST_KIND_PAGE, 1), 2, {0, 0, 6, 8}, 1);
    ASSERT_TRUE(model::StoreObjectLists(*project_, pages_));
    auto* extension = model::GetExtension(*project_);

    struct Case {
        const char* name;
        BYTE flags;
        WORD layout;
        WORD listCount;
    };
    const Case cases[] = {
        {"extension flags clear", 0, PROJECTEXT_LAYOUT_OBJECT_LISTS, 1},
        {"touch-list layout", PROJECTEXT_PRESENT_MASK, PROJECTEXT_LAYOUT_TOUCH_LISTS, 1},
        {"count past the list block", PROJECTEXT_PRESENT_MASK, PROJECTEXT_LAYOUT_OBJECT_LISTS, 500},
    };
    // Each row spoils one of the three values and leaves the other two valid. A count of 500 gives
    // no pages at all instead of the one list that is there.
    for (const auto& c : cases) {
        project_->extensionFlags = c.flags;
        extension->layout = c.layout;
        extension->pageListCount = c.listCount;
        EXPECT_TRUE(model::LoadObjectLists(*project_).empty()) << c.name;
    }
    // Puts back what the store had written, so that the image is released by values that match its
    // blocks.
    project_->extensionFlags = PROJECTEXT_PRESENT_MASK;
    extension->layout = PROJECTEXT_LAYOUT_OBJECT_LISTS;
    extension->pageListCount = 1;
}

// The touch-list layout keeps its records in list records of the same shape;
// releasing the image frees them too (TearDown counts the blocks).
TEST_F(ProjectImageTest, TouchListLayoutIsFreedWithTheImage) {
    Add(Page(OBLIST_KIND_PAGE, 1), 2, {0, 0, 6, 8}, 1);
    Add(Page(3, 0), 5, {0, 0, 6, 8}, 2);
    ASSERT_TRUE(model::StoreObjectLists(*project_, pages_));
    model::GetExtension(*project_)->layout = PROJECTEXT_LAYOUT_TOUCH_LISTS;
    EXPECT_FALSE(model::HasObjectListLayout(*project_));
}

TEST_F(ProjectImageTest, PageRecordsAreFoundByNumber) {
    EXPECT_NE(model::GetPageRecord(*project_, 1), nullptr);
    EXPECT_EQ(reinterpret_cast<BYTE*>(model::GetPageRecord(*project_, 3)) -
                  reinterpret_cast<BYTE*>(model::GetPageRecord(*project_, 1)),
              2 * 76);
    EXPECT_EQ(model::GetPageRecord(*project_, 0), nullptr);
    EXPECT_EQ(model::GetPageRecord(*project_, 4), nullptr);
    project_->pageCount = 9;  // more than the block holds
    // The number is within pageCount, so the refusal has to come from the size of the block.
    EXPECT_EQ(model::GetPageRecord(*project_, 9), nullptr);
    project_->pageCount = 3;
}

TEST_F(ProjectImageTest, PageChunkViewsItsRecordLive) {
    CPageData page(2);
    EXPECT_EQ(page.GetTypeTag(), model::tags::kPage);
    EXPECT_EQ(page.GetPageRecord(*project_), model::GetPageRecord(*project_, 2));
    ASSERT_TRUE(model::AllocPageRecords(*project_, 1));  // the page block moves and shrinks
    // Page 2 has no record in a block of one. The chunk looks its record up by number on each
    // call, so it keeps no pointer into the old block.
    EXPECT_EQ(page.GetPageRecord(*project_), nullptr);
    page.SetPageNumber(1);
    EXPECT_EQ(page.GetPageRecord(*project_), model::GetPageRecord(*project_, 1));
    page.SetPageNumber(FIRST_SPECIAL_PAGE_NUMBER);
    EXPECT_EQ(page.GetPageRecord(*project_), nullptr);
}

TEST_F(ProjectImageTest, SpecialPageCodesNameTheirPages) {
    EXPECT_EQ(model::SpecialPageNumberFromCode(1), 32812);
    EXPECT_EQ(model::SpecialPageNumberFromCode(9), 32820);
    // Codes 1 to 9 give 32811 plus the code. Code 10 leaves the row with 128, and 11 takes the
    // number after that of 9: 32821 and not 32822.
    EXPECT_EQ(model::SpecialPageNumberFromCode(10), 128);
    EXPECT_EQ(model::SpecialPageNumberFromCode(11), 32821);
}

}  // namespace
