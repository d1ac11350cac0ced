// Object lists from a damaged project image and page objects from damaged
// archive forms: loading returns what it can use or nothing, and never reads
// outside the blocks the image names.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ModelTestSupport.h"
#include "afx/Exceptions.h"
#include "model/pages/PageData.h"
#include "model/chunks/ProjectImage.h"
#include "testsupport/Mutations.h"
#include "win32/memory.h"

namespace {

using testsupport::MutatedBytes;
using testsupport::Mutator;

// Damage of the same length, so that it can be written over a block in place.
MutatedBytes sameLengthDamage(Mutator& mutator, const MutatedBytes& valid) {
    // Whatever length the mutation yields, resize cuts it or fills it with zeros to the valid
    // length; a longer result copied over a block would run past its end.
    MutatedBytes bytes = mutator.mutate(valid);
    bytes.resize(valid.size(), 0);
    return bytes;
}

// A block's bytes, damaged in place and put back afterwards.
class BlockDamage {
public:
    // block_ is a view of the live block and saved_ a copy of its bytes, taken before any damage.
    // saved_ is built from block_, so block_ must stay declared first.
    explicit BlockDamage(VADDR address) : block_(win32::resolve(address)), saved_(block_.begin(), block_.end()) {}
    ~BlockDamage() { std::copy(saved_.begin(), saved_.end(), block_.begin()); }
    // Damage starts from the saved bytes, not from the block's present ones, so repeated calls
    // would not pile up.
    void apply(Mutator& mutator) {
        const MutatedBytes damaged = sameLengthDamage(mutator, saved_);
        std::copy(damaged.begin(), damaged.end(), block_.begin());
    }

private:
    std::span<BYTE> block_;
    MutatedBytes saved_;
};

// Every loaded object holds a whole record of its kind.
void expectUsable(const CObDataChunkVector& objects) {
    // A failed ASSERT leaves only this helper; the caller goes on and still deletes its objects.
    for (CObDataChunk* object : objects) {
        ASSERT_NE(object, nullptr);
        ASSERT_NE(object->GetRecord(), nullptr);
        object->GetRect();
    }
}

// Each test gets a fresh image of four objects on three page entries, kept locked from SetUp to
// TearDown so that project_ stays valid throughout.
class HostileObjectLists : public ::testing::Test {
protected:
    void SetUp() override {
        image_ = model::AllocProjectImage();
        project_ = static_cast<sPROJECT*>(GlobalLock(image_));
        ASSERT_NE(project_, nullptr);
        ASSERT_TRUE(model::AllocPageRecords(*project_, 3));
        std::vector<model::PageObjects> pages(3);
        pages[0].pageNumber = 1;
        pages[0].objects = {new TestObject(2, 7, {0, 0, 12, 8}), new TestObject(OBTYPE_TTF_TEXT, 9, {0, 16, 24, 24})};
        pages[1].pageNumber = 3;
        pages[1].objects = {new TestObject(OBTYPE_NUMERIC_FIELD, 6, {12, 8, 36, 16})};
        pages[2].kind = 2;
        pages[2].objects = {new TestObject(5, 6, {0, 0, 6, 8})};
        ASSERT_TRUE(model::StoreObjectLists(*project_, pages));
        // The image holds its own records by now, so the source objects can go; what the tests
        // load comes from the blocks alone.
        for (auto& page : pages) page.objects.DeleteAll();
    }
    void TearDown() override {
        GlobalUnlock(image_);
        model::ReleaseProjectImage(image_);
        // The count goes back to its value before the image was allocated only if the image's
        // blocks, and those the loads took, have been freed.
        EXPECT_EQ(win32::liveBlockCount(), blocksBefore_);
    }

    // Loaded objects belong to the caller. They are deleted page by page, so the many rounds of
    // one test do not accumulate them.
    void loadAndDiscard() {
        auto pages = model::LoadObjectLists(*project_);
        for (auto& page : pages) {
            expectUsable(page.objects);
            page.objects.DeleteAll();
        }
    }

    // The addresses of the blocks the image's lists consist of: the
    // extension, the list records, the record arrays and the object records.
    std::vector<VADDR> imageBlocks() {
        // The walk trusts the addresses it reads, so it must run while the image is whole; the
        // damage tests then work from this fixed list.
        std::vector<VADDR> blocks;
        const sPROJECTEXT* extension = model::GetExtension(*project_);
        if (extension == nullptr) return blocks;
        blocks.push_back(win32::addressOf(extension));
        std::vector<VADDR> lists{extension->pageLists};
        VADDR specials[PROJECTEXT_SPECIAL_LISTS];
        std::memcpy(specials, &extension->specialLists, sizeof specials);  // packed: copy, do not bind
        for (VADDR special : specials)
            if (special != 0) lists.push_back(special);
        for (VADDR listBlock : lists) {
            blocks.push_back(listBlock);
            auto bytes = win32::resolve(listBlock);
            // One block can hold several list records. The block's size bounds the walk, and a
            // tail shorter than a record is left out.
            for (std::size_t at = 0; at + sizeof(sOBLISTREC) <= bytes.size(); at += sizeof(sOBLISTREC)) {
                sOBLISTREC list;
                std::memcpy(&list, bytes.data() + at, sizeof list);
                blocks.push_back(VADDR{list.records});
                auto records = win32::resolve(list.records);
                // The array is walked by its size, not by the list's count. Entries are copied out
                // because the array need not be aligned for an address.
                for (std::size_t r = 0; r + sizeof(VADDR) <= records.size(); r += sizeof(VADDR)) {
                    VADDR record;
                    std::memcpy(&record, records.data() + r, sizeof record);
                    blocks.push_back(record);
                }
            }
        }
        return blocks;
    }

    ModelEnvironment env;
    // Declared after env, so blocks that the environment allocates while it is built are already
    // in the count.
    std::size_t blocksBefore_ = win32::liveBlockCount();
    HGLOBAL image_ = 0;
    sPROJECT* project_ = nullptr;
};

TEST_F(HostileObjectLists, DamagedBlocksOfTheImageLoadOrAreSkipped) {
    const std::vector<VADDR> blocks = imageBlocks();
    // Without this check a failed walk would return few or no blocks and the loop below would pass
    // having tested little.
    ASSERT_GE(blocks.size(), 8u);
    Mutator mutator(111);
    for (VADDR address : blocks) {
        // The walk collects addresses unchecked; one that resolves to no bytes has nothing to
        // damage.
        if (win32::resolve(address).empty()) continue;
        for (int i = 0; i < 150; ++i) {
            // The damage lives for one round: its destructor restores the block after the load, so
            // just one block is ever damaged at a time and TearDown releases a whole image.
            BlockDamage damage(address);
            damage.apply(mutator);
            loadAndDiscard();
        }
    }
}

TEST_F(HostileObjectLists, DamagedListRecordsLoadInsideTheirArrays) {
    const sPROJECTEXT* extension = model::GetExtension(*project_);
    ASSERT_NE(extension, nullptr);
    const auto* list = win32::resolveAs<sOBLISTREC>(extension->pageLists);
    ASSERT_NE(list, nullptr);
    // Only a copy of the first list record is damaged here, its count and array address included,
    // while the image itself stays intact. This aims the 1000 rounds at the loader's own checks of
    // a list record.
    MutatedBytes valid(reinterpret_cast<const BYTE*>(list), reinterpret_cast<const BYTE*>(list) + sizeof *list);
    Mutator mutator(112);
    for (int i = 0; i < 1000; ++i) {
        const MutatedBytes damaged = sameLengthDamage(mutator, valid);
        sOBLISTREC record;
        std::memcpy(&record, damaged.data(), sizeof record);
        CObDataChunkVector loaded;
        loaded.LoadFromImageList(record, project_, 1);
        expectUsable(loaded);
        loaded.DeleteAll();
    }
}

TEST_F(HostileObjectLists, AnArrayAddressAtAnOddByteIsReadByCopy) {
    const sPROJECTEXT* extension = model::GetExtension(*project_);
    ASSERT_NE(extension, nullptr);
    const auto* stored = win32::resolveAs<sOBLISTREC>(extension->pageLists);
    ASSERT_NE(stored, nullptr);
    // The stored array moved one byte into a larger block.
    const std::size_t arrayBytes = std::size_t{stored->count} * sizeof(VADDR);
    // The block is one byte larger than the array, which then fills it from offset 1 to the last
    // byte. Reading an entry too many would leave the block.
    const VADDR shifted = win32::heapCalloc(arrayBytes + 1);
    std::memcpy(win32::resolve(shifted).data() + 1, win32::resolve(stored->records).data(), arrayBytes);
    sOBLISTREC record = *stored;
    record.records = shifted + 1;
    CObDataChunkVector loaded;
    // The odd start must cost no entry: both the returned count and the number of objects equal
    // the stored count.
    EXPECT_EQ(loaded.LoadFromImageList(record, project_, 1), stored->count);
    EXPECT_EQ(loaded.size(), std::size_t{stored->count});
    loaded.DeleteAll();
    // record is a copy, so the image still names its own array, and just the shifted block is
    // freed here.
    win32::heapFree(shifted);
}

TEST(HostileObjectArchive, DamagedArchiveFormsLoadOrRaiseAnArchiveError) {
    ModelEnvironment env;
    TestObject object(OBTYPE_NUMERIC_FIELD, 6, {-12, -3, 30, 16});
    object.GetRecord()->flags = OBHDR_FLAG_TRUETYPE;
    object.GetRecord()->refFlags = OBHDR_REF_PRESENT;
    object.SetReferenceText("Motor.Speed");
    const MutatedBytes valid = SerializeToBytes(object);
    Mutator mutator(113);
    // The inputs are the truncated forms of the valid archive followed by 2000 mutated ones, so
    // both early ends and wrong values are tried.
    std::vector<MutatedBytes> inputs = Mutator::truncations(valid);
    for (int i = 0; i < 2000; ++i) inputs.push_back(mutator.mutate(valid));
    for (const MutatedBytes& bytes : inputs) {
        // A new object for each input, so that a load broken off halfway cannot affect the next.
        TestObject loaded;
        try {
            SerializeFromBytes(loaded, bytes);
            EXPECT_NE(loaded.GetRecord(), nullptr);
        } catch (CException* e) {
            // Either outcome passes: a loaded object with a record, or a CException, which is
            // thrown by pointer and must be released with Delete. An exception of another type
            // would fail the test.
            e->Delete();
        }
    }
}

}  // namespace
