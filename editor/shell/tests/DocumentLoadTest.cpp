// Load steps of the document: objects made from packed type codes, object
// numbers repaired after a load, the firmware version reconciled with the
// panel model file, and the multi-page recipe block cleaned of lost pages.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "ModelTestSupport.h"
#include "model/chunks/ChunkNumbering.h"
#include "model/chunks/ProjectImage.h"
#include "model/pages/ShapeData.h"
#include "model/text/StaticText.h"
#include "shell/document/DocumentLoad.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"

namespace {

// The type and the sub-kind choose the class together: type 10 gives a CTTFText for sub-kind 3 but
// a CCharRectData for sub-kind 2. The casts also fail on a null result, so they check that an
// object was made at all.
TEST(CreateImageObjectTest, TypeCodesGiveTheirClasses) {
    std::unique_ptr<CObDataChunk> text(CreateImageObject(10, 3, nullptr));
    EXPECT_NE(dynamic_cast<CTTFText*>(text.get()), nullptr);
    std::unique_ptr<CObDataChunk> charRect(CreateImageObject(10, 2, nullptr));
    EXPECT_NE(dynamic_cast<CCharRectData*>(charRect.get()), nullptr);
    std::unique_ptr<CObDataChunk> oval(CreateImageObject(33, 3, nullptr));
    EXPECT_NE(dynamic_cast<COvalData*>(oval.get()), nullptr);
    // 33/5 shares its type with the oval above, yet an unknown sub-kind gives null and not a
    // default shape.
    for (auto [type, subKind] : {std::pair<WORD, WORD>{33, 5}, {7, 0}, {12, 0}, {35, 0}, {40, 0}})
        EXPECT_EQ(CreateImageObject(type, subKind, nullptr), nullptr) << type << "/" << subKind;

    void* seen = nullptr;
    // A maker is registered for a type alone, so the request with sub-kind 9 below still reaches
    // it. The link pointer must arrive unchanged.
    RegisterImageObjectClass(6, [&](WORD, void* link) -> CObDataChunk* {
        seen = link;
        return new TestObject(6, 0);
    });
    int link = 0;
    std::unique_ptr<CObDataChunk> old(CreateImageObject(6, 9, &link));
    EXPECT_NE(old, nullptr);
    EXPECT_EQ(seen, &link);
}

// Gives the numbering functions a fake document as the current one. The document and the returned
// vectors only list the objects; the owned vector is what deletes them.
class ObjectNumbersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The numbering state is global, so without the reset the numbers expected here would
        // depend on the tests that ran before.
        model::ResetChunkNumbering();
        model::SetCurrentDoc(&document);
    }
    void TearDown() override {
        // The global pointer is cleared before the objects are deleted and before the document
        // member goes away, so it does not dangle into the next test.
        model::SetCurrentDoc(nullptr);
        for (CObDataChunk* o : owned) delete o;
    }
    std::vector<CObDataChunk*> Objects(std::initializer_list<DWORD> numbers) {
        std::vector<CObDataChunk*> objects;
        for (DWORD n : numbers) {
            auto* o = new TestObject(13, 0);
            o->SetNumber(n);
            objects.push_back(o);
            owned.push_back(o);
            // Objects gather in the document over several calls, so a later repair in the same
            // test also finds the earlier ones there.
            document.objects.push_back(o);
        }
        return objects;
    }
    static std::vector<DWORD> Numbers(const std::vector<CObDataChunk*>& objects) {
        std::vector<DWORD> numbers;
        for (const CObDataChunk* o : objects) numbers.push_back(o->GetNumber());
        return numbers;
    }
    FakeDocument document;
    std::vector<CObDataChunk*> owned;
};

TEST_F(ObjectNumbersTest, AllOnesAreRenumberedFromTwo) {
    auto objects = Objects({1, 1, 1, 1});
    // The last argument says whether the load is an import. Even without one, several objects that
    // all carry 1 get new numbers, the first of them 2.
    RepairObjectNumbers(&document, objects, false);
    EXPECT_EQ(Numbers(objects), (std::vector<DWORD>{2, 3, 4, 5}));
}

TEST_F(ObjectNumbersTest, OtherLoadsKeepTheirNumbersUnlessImported) {
    auto single = Objects({1});
    RepairObjectNumbers(&document, single, false);
    EXPECT_EQ(Numbers(single), (std::vector<DWORD>{1}));
    auto mixed = Objects({1, 1, 7});
    RepairObjectNumbers(&document, mixed, false);
    // The doubled 1 stays, because the 7 shows that not all the objects carry 1.
    EXPECT_EQ(Numbers(mixed), (std::vector<DWORD>{1, 1, 7}));
    RepairObjectNumbers(&document, mixed, true);  // an import renumbers all
    const auto numbers = Numbers(mixed);
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    // Equal neighbours also pass as sorted, so the set is needed to show that the three numbers
    // differ.
    EXPECT_EQ(std::set<DWORD>(numbers.begin(), numbers.end()).size(), 3u);
}

TEST_F(ObjectNumbersTest, OnlyProvisionalBitmapNumbersAreReplaced) {
    auto objects = Objects({5, model::kFirstProvisionalNumber, model::kFirstProvisionalNumber + 3});
    // The counter is set to 5, which the first object already holds. The replacements still start
    // at 6, and the gap of 3 between the provisional numbers is not kept.
    model::SetNextChunkNumber(5);
    AssignMissingObjectNumbers(&document, objects);
    EXPECT_EQ(Numbers(objects), (std::vector<DWORD>{5, 6, 7}));
}

TEST(FirmwareVersionTest, UnlistedVersionsAreSubstituted) {
    // Versions are whole numbers in hundredths, so 520 appears in the message as 5.20. Version 0
    // stands for a missing one and has its own message. Here 0, 520 and 540 all end at 530, the
    // highest listed version.
    const std::vector<int> listed{510, 530};
    auto missing = ReconcileFirmwareVersion(0, listed, false);
    EXPECT_EQ(missing.version, 530);
    EXPECT_EQ(missing.messageId, 10037u);
    auto between = ReconcileFirmwareVersion(520, listed, false);
    EXPECT_EQ(between.version, 530);
    EXPECT_EQ(between.messageId, 10038u);
    EXPECT_NE(between.message.find("FW version 5.20 not"), std::string::npos) << between.message;
    EXPECT_NE(between.message.find("by version 5.30.\""), std::string::npos) << between.message;
    EXPECT_EQ(ReconcileFirmwareVersion(540, listed, false).version, 530);
    auto known = ReconcileFirmwareVersion(510, listed, false);
    EXPECT_EQ(known.version, 510);
    EXPECT_EQ(known.messageId, 0u);
    // The quiet flag drops the message but not the substitution.
    auto quiet = ReconcileFirmwareVersion(0, listed, true);  // a new project
    EXPECT_EQ(quiet.version, 530);
    EXPECT_EQ(quiet.messageId, 0u);
}

class RecipePagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        image = model::AllocProjectImage();
        // The project pointer is valid only while the image is locked, so TearDown unlocks after
        // the last use and then releases.
        project = static_cast<sPROJECT*>(GlobalLock(image));
        ASSERT_TRUE(model::AllocPageRecords(*project, 4));
        // Page numbers count from 1. Page 3 keeps its record but gets no field, so it exists and
        // still does not count as a recipe page.
        for (int page : {1, 2, 4}) {  // page 3 has no recipe field
            sPAGEREC* record = model::GetPageRecord(*project, page);
            record->fields = win32::heapCalloc(sizeof(tagFIELDREC));
            record->fieldCount = 1;
            win32::resolve(record->fields)[95] = 2;
        }
    }
    void TearDown() override {
        GlobalUnlock(image);
        model::ReleaseProjectImage(image);
    }
    // A block of recipes, each with its page numbers.
    void Recipes(const std::vector<std::vector<WORD>>& recipes) {
        // Each entry takes 10 bytes, with the page count as a word at offset 4 and the address of
        // the page list at offset 6. For the second recipe these lie at 14 and 16.
        const VADDR entries = win32::heapCalloc(recipes.size() * 10);
        for (std::size_t i = 0; i < recipes.size(); ++i) {
            // The extra byte keeps the request above zero for a recipe without pages.
            const VADDR pages = win32::heapCalloc(recipes[i].size() * 2 + 1);
            std::memcpy(win32::resolve(pages).data(), recipes[i].data(), recipes[i].size() * 2);
            const WORD n = static_cast<WORD>(recipes[i].size());
            std::memcpy(win32::resolve(entries).data() + i * 10 + 4, &n, 2);
            // The address field is not aligned to four bytes, so it is copied as bytes and not
            // written through a pointer.
            std::memcpy(win32::resolve(entries).data() + i * 10 + 6, &pages, 4);
        }
        // The head of the block has the same layout: the number of recipes at 4, the address of
        // the entries at 6.
        project->recipeList = win32::heapCalloc(10);
        const WORD count = static_cast<WORD>(recipes.size());
        std::memcpy(win32::resolve(project->recipeList).data() + 4, &count, 2);
        std::memcpy(win32::resolve(project->recipeList).data() + 6, &entries, 4);
    }
    // Reads the list back through the stored count, so pages cut from the end no longer show. The
    // block must still exist when this is called.
    std::vector<WORD> PagesOf(std::size_t recipe) {
        VADDR entries = 0, pages = 0;
        WORD n = 0;
        std::memcpy(&entries, win32::resolve(project->recipeList).data() + 6, 4);
        std::memcpy(&n, win32::resolve(entries).data() + recipe * 10 + 4, 2);
        std::memcpy(&pages, win32::resolve(entries).data() + recipe * 10 + 6, 4);
        std::vector<WORD> numbers(n);
        std::memcpy(numbers.data(), win32::resolve(pages).data(), n * 2u);
        return numbers;
    }
    HGLOBAL image = 0;
    sPROJECT* project = nullptr;
};

TEST_F(RecipePagesTest, LostPagesAreDroppedInOrder) {
    // In the second recipe 3 has no recipe field, 0 is no page and 9 lies beyond the four pages.
    // What remains is 4, 2 in the old order, not sorted.
    Recipes({{1, 2}, {4, 3, 0, 9, 2}});
    EXPECT_TRUE(RemoveMissingRecipePages(*project));
    EXPECT_EQ(PagesOf(0), (std::vector<WORD>{1, 2}));
    EXPECT_EQ(PagesOf(1), (std::vector<WORD>{4, 2}));
    // The result tells whether anything was removed, so a second pass over the cleaned block
    // returns false.
    EXPECT_FALSE(RemoveMissingRecipePages(*project));
}

TEST_F(RecipePagesTest, ARecipeWithoutPagesReleasesTheBlock) {
    // Counted before Recipes makes its four blocks: two page lists, the entries and the head. An
    // equal count at the end shows that all four were freed.
    const std::size_t before = win32::liveBlockCount();
    // The second recipe loses both its pages, and that releases the whole block, although the
    // first recipe is still complete.
    Recipes({{1, 2}, {3, 9}});
    EXPECT_TRUE(RemoveMissingRecipePages(*project));
    EXPECT_EQ(VADDR{project->recipeList}, 0u);
    EXPECT_EQ(win32::liveBlockCount(), before);
}

}  // namespace
