// Releasing a project image: every block of a fully populated image is given
// back once, bad entries are skipped, and field records release what they own.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ModelTestSupport.h"
#include "ProjectRecordOffsets.h"
#include "StringFolder.h"
#include "model/pages/PageLayers.h"
#include "model/chunks/ProjectImage.h"
#include "sLANGREC.h"
#include "sPAGEITEMTABLE.h"
#include "sPROJECTEXT.h"
#include "sOBLISTREC.h"
#include "sTOUCHREC.h"
#include "model/chunks/ProjectImageRelease.h"
#include "model/fields/FieldRecord.h"
#include "win32/memory.h"

namespace {

using projectrecord::writeField;

// Heap and Global give zeroed blocks of the two kinds an image refers to. Both kinds can be passed
// to win32::resolve, so the helpers below fill either without locking it.
VADDR Heap(std::size_t bytes) { return win32::heapCalloc(bytes); }
HGLOBAL Global(std::size_t bytes) { return GlobalAlloc(GHND, bytes); }

// Asks resolve for offset + 4 bytes, the least the block must have for this write. The field is
// written by byte offset, as many offsets in these records are odd or unaligned.
void Put(VADDR block, std::size_t offset, DWORD value) {
    writeField<DWORD>(win32::resolve(block, offset + 4).data(), offset, value);
}
void PutWord(VADDR block, std::size_t offset, WORD value) {
    writeField<WORD>(win32::resolve(block, offset + 2).data(), offset, value);
}
void Set(sPROJECT& p, std::size_t offset, DWORD value) { writeField<DWORD>(&p, offset, value); }
void SetWord(sPROJECT& p, std::size_t offset, WORD value) { writeField<WORD>(&p, offset, value); }

// An array of `count` entries of `size` bytes, each holding a new block at `at`.
VADDR EntriesWithBlocks(std::size_t count, std::size_t size, std::size_t at, bool global = false) {
    // The blocks hang inside the array, so a release has to free them before the array. With 2
    // entries of 310 bytes and `at` 302, the handles lie at bytes 302 and 612.
    const VADDR array = global ? Global(count * size) : Heap(count * size);
    for (std::size_t i = 0; i < count; ++i) Put(array, i * size + at, global ? Global(4) : Heap(4));
    return array;
}

// An array of entries naming new texts at `at`.
VADDR EntriesWithTexts(sPROJECT& p, std::size_t count, std::size_t size, std::size_t at) {
    const VADDR array = Global(count * size);
    // Each text is made from the array's handle and the index, so entries of different arrays do
    // not end up naming the same text.
    for (std::size_t i = 0; i < count; ++i)
        PutWord(array, i * size + at, CheckStringIn(("text " + std::to_string(array) + "/" + std::to_string(i)).c_str(), &p));
    return array;
}

// The smallest nested case, an 8-byte block with the address of another at offset 4. Freeing just
// the outer one would leak the inner.
VADDR Holder() {
    const VADDR block = Heap(8);
    Put(block, 4, Heap(4));
    return block;
}

// A field record of the display kind with a value-text folder of `texts`
// entries.
tagFIELDREC Field(BYTE kind, WORD texts = 0) {
    tagFIELDREC record{};
    record.fieldClass = model::kFieldTypeValue;
    record.display.displayType = kind;
    // Count and folder are set together; without texts both stay 0 and the record owns nothing.
    if (texts) {
        record.messageCount = texts;
        record.messageList = Global(texts * sizeof(sFOLDERREC));
    }
    return record;
}

// The records are copied bytewise, so the folder handles in them now belong to the page, and the
// vector must not be released through as well.
void GiveFields(sPAGEREC& page, const std::vector<tagFIELDREC>& records) {
    page.fields = Heap(records.size() * sizeof(tagFIELDREC));
    std::memcpy(win32::resolve(page.fields).data(), records.data(), records.size() * sizeof(tagFIELDREC));
    page.fieldCount = static_cast<WORD>(records.size());
}

tagFIELDREC* FieldsOf(sPAGEREC& page) { return win32::resolveAs<tagFIELDREC>(page.fields); }

// Builds the 72-byte setup extension with every pointer filled that the release is expected to
// follow, directly or through further levels. Counts stand next to the arrays they describe, since
// the release finds the entries through them.
VADDR SetupExtension() {
    const VADDR block = Heap(72);
    Put(block, 20, Heap(4));
    Put(block, 24, Holder());
    Put(block, 28, Heap(4));
    const VADDR alarms = Heap(66);
    // Two levels below the extension: the alarm block names this table at 62, and the table has
    // its count at 4 and its array at 8. The entries are 25 bytes long with a global handle at the
    // odd offset 9.
    const VADDR table = Heap(12);
    Put(table, 4, 2);
    Put(table, 8, EntriesWithBlocks(2, 25, 9, true));
    Put(alarms, 62, table);
    Put(block, 32, alarms);
    Put(block, 40, Heap(8));  // the block an upload hangs there
    Put(block, 44, Holder());
    const VADDR list = Heap(8);
    Put(list, 0, 3);
    Put(list, 4, EntriesWithBlocks(3, 12, 8));
    Put(block, 48, list);
    Put(block, 52, Holder());
    // Two entries of 12 bytes, each with a count at 4 and an array at 8 whose own entries own a
    // block. That is 1 + 2 * (1 + 2) = 7 blocks behind the address at 60.
    const VADDR nested = Heap(24);
    for (std::size_t i = 0; i < 2; ++i) {
        Put(nested, i * 12 + 4, 2);
        Put(nested, i * 12 + 8, EntriesWithBlocks(2, 12, 8));
    }
    Put(block, 56, 2);
    Put(block, 60, nested);
    Put(block, 64, Heap(4));
    Put(block, 68, Holder());
    return block;
}

// Every kind of block the release walks.
void Populate(sPROJECT& p) {
    SetWord(p, projectrecord::kTitle, CheckStringIn("Line 1", &p));
    p.passwordCount = 2;
    p.passwords = Global(40);
    SetWord(p, projectrecord::kAlarmCount, 2);
    Set(p, projectrecord::kAlarms, EntriesWithTexts(p, 2, 16, 2));
    p.alarmBlockCount = 2;
    // Each 118-byte entry owns two arrays of different shape: 16-byte entries with the text at 2,
    // and 12-byte entries with the text at 0.
    const HGLOBAL blocks = Global(2 * 118);
    for (std::size_t i = 0; i < 2; ++i) {
        Put(blocks, i * 118 + 108, EntriesWithTexts(p, 2, 16, 2));
        Put(blocks, i * 118 + 112, EntriesWithTexts(p, 3, 12, 0));
    }
    p.alarmBlocks = blocks;
    SetWord(p, projectrecord::kReservedAreaFlag, 1);
    Set(p, projectrecord::kReservedArea, Global(16));
    SetWord(p, projectrecord::kJobCount, 2);
    // The same job layout as in the job list tests below: 310 bytes with the destination's handle
    // at 302.
    Set(p, projectrecord::kJobs, EntriesWithBlocks(2, 310, 302, true));
    SetWord(p, projectrecord::kEntry16Count, 1);
    Set(p, projectrecord::kEntry16, Heap(16));
    SetWord(p, projectrecord::kListBlockFlag, 1);
    Set(p, projectrecord::kListBlock, Global(8));

    // Page numbers start at 1 in GetPageRecord. The three layers are separate blocks here; sharing
    // them has a test of its own.
    for (int number = 1; number <= p.pageCount; ++number) {
        sPAGEREC& page = *model::GetPageRecord(p, number);
        page.nameText = CheckStringIn(("Page " + std::to_string(number)).c_str(), &p);
        page.charLayer = Heap(10);
        page.attributeLayer = Heap(10);
        page.colourLayer = Heap(10);
        // One field that owns a folder of texts and one that owns nothing, so both paths are taken
        // on every page.
        GiveFields(page, {Field(model::kDisplayMessage, 3), Field(model::kDisplayNumeric)});
    }

    Set(p, projectrecord::kCharData, Global(32));
    p.targetSetup = p.targetSetup;  // untouched
    writeField<BYTE>(&p, projectrecord::kByteBlockALength, 3);
    Set(p, projectrecord::kByteBlockA, Global(3));
    writeField<BYTE>(&p, projectrecord::kByteBlockBLength, 3);
    Set(p, projectrecord::kByteBlockB, Global(3));
    SetWord(p, projectrecord::kTextListCount, 2);
    Set(p, projectrecord::kTextList, EntriesWithTexts(p, 2, 14, 2));
    p.graphicFont = Heap(16);
    p.reportDefinitions = Heap(32);
    Set(p, projectrecord::kRaw, Global(64));
    Set(p, projectrecord::kRawLength, 64);
    Set(p, projectrecord::kAreaList, Heap(8));
    p.forthTransfer = Heap(262);
    p.panelModel = Heap(131);
    p.secondProtocol = Heap(80);
    p.charObjectTable = Heap(sizeof(sPAGEITEMTABLE));
    win32::resolveAs<sPAGEITEMTABLE>(p.charObjectTable)->entryCount = 2;
    win32::resolveAs<sPAGEITEMTABLE>(p.charObjectTable)->entries = EntriesWithBlocks(2, 8, 4);
    // Two counts, at 2 and 4, belong to the arrays at 6 and 10. These differ in entry size and in
    // where the entry's block is: 15 bytes with it at 0, and 12 bytes with it at 4.
    const VADDR network = Heap(18);
    PutWord(network, 2, 1);
    PutWord(network, 4, 2);
    Put(network, 6, EntriesWithBlocks(1, 15, 0));
    Put(network, 10, EntriesWithBlocks(2, 12, 4));
    Put(network, 14, Heap(4));
    p.networkTable = network;
    // Clock and date events: {count, records}, each record naming its text.
    const VADDR events = Heap(18);
    Put(events, 0, 2);
    Put(events, 4, EntriesWithBlocks(2, 61, 0));
    p.triggers = events;
    p.setupBlock = SetupExtension();
}

class ImageReleaseTest : public ::testing::Test {
protected:
    ModelEnvironment env;
};

TEST_F(ImageReleaseTest, EveryBlockOfAFullImageIsGivenBackOnce) {
    // Taken before the image is allocated, so the comparison at the end covers the image, its page
    // records and all that Populate adds.
    const std::size_t before = win32::liveBlockCount();
    const HGLOBAL image = model::AllocProjectImage();
    auto* project = static_cast<sPROJECT*>(GlobalLock(image));
    // Must come before Populate, which fills the pages that exist.
    ASSERT_TRUE(model::AllocPageRecords(*project, 3));
    Populate(*project);
    EXPECT_EQ(model::FreeProjectImage(project), 1);
    // The image itself is still locked and can be read: the release empties it but leaves its
    // handle to the caller, who unlocks and frees it below. The cleared fields keep a second
    // release from following stale addresses.
    EXPECT_EQ(VADDR{project->setupBlock}, 0u);
    EXPECT_EQ(WORD{project->pageCount}, 0);
    EXPECT_EQ(HGLOBAL{project->strings}, 0u);
    GlobalUnlock(image);
    GlobalFree(image);
    EXPECT_EQ(win32::liveBlockCount(), before) << "nothing is left behind";
}

TEST_F(ImageReleaseTest, WithoutASetupExtensionTheResultIsZero) {
    TestImage image(env.document);
    EXPECT_EQ(model::FreeProjectImage(&image.Project()), 0);
    // A zeroed extension with no blocks behind it is enough for a result of 1. The image can be
    // released again because the first call left it in a consistent state.
    image.Project().setupBlock = Heap(72);
    EXPECT_EQ(model::FreeProjectImage(&image.Project()), 1);
    EXPECT_EQ(model::FreeProjectImage(nullptr), 0);
}

TEST_F(ImageReleaseTest, LayersSharedWithTheLanguageTablesAreFreedOnce) {
    const std::size_t before = win32::liveBlockCount();
    {
        // The image lives in an inner scope, so its destructor has released everything by the time
        // the blocks are counted.
        TestImage image(env.document, 2);
        image.AddLanguages(2);
        sPROJECT& p = image.Project();
        for (int language = 0; language < 2; ++language) {
            auto* entries = win32::resolveAs<sLANGTEXTENTRY>(model::GetLanguageRecord(p, language)->pageEntries);
            // Each language gets a character layer of its own for its first page entry.
            entries->charLayer = Heap(10);
        }
        // The page's own places name language 0's layers while it is current.
        auto* first = win32::resolveAs<sLANGTEXTENTRY>(model::GetLanguageRecord(p, 0)->pageEntries);
        // Now page 1 and the entry of language 0 hold the same address. A release that frees both
        // without comparing them would free one block twice.
        model::GetPageRecord(p, 1)->charLayer = first->charLayer;
    }
    EXPECT_EQ(win32::liveBlockCount(), before);
}

TEST_F(ImageReleaseTest, ATemporaryImageTakesOnlyItsOwnReportImage) {
    TestImage document(env.document);
    TestImage temporary(env.document);
    document.Project().reportDefinitions = Heap(32);
    temporary.Project().reportDefinitions = Heap(32);
    // The address is noted before the release, to ask afterwards whether the block behind it still
    // resolves.
    const VADDR kept = document.Project().reportDefinitions;
    model::FreeProjectImage(&temporary.Project());
    EXPECT_EQ(VADDR{temporary.Project().reportDefinitions}, 0u);
    EXPECT_FALSE(win32::resolve(kept).empty()) << "the document's report image stays";
}

// In the touch layouts the lists own their touch records.
TEST_F(ImageReleaseTest, TouchListsGiveBackTheirTouchRecords) {
    const std::size_t before = win32::liveBlockCount();
    {
        TestImage image(env.document);
        sPROJECT& p = image.Project();
        // Seven blocks in all: the extension, the list, its address array, and two touch records
        // with a text block each. Every level has to be walked before the level above it is freed.
        p.extension = Heap(sizeof(sPROJECTEXT));
        // The extension is announced by this flag as well as by its address, and the layout below
        // selects the touch lists.
        p.extensionFlags |= PROJECTEXT_PRESENT_MASK;
        auto* extension = win32::resolveAs<sPROJECTEXT>(p.extension);
        extension->layout = PROJECTEXT_LAYOUT_TOUCH_LISTS;
        extension->pageListCount = 1;
        extension->pageLists = Heap(sizeof(sOBLISTREC));
        auto* list = win32::resolveAs<sOBLISTREC>(extension->pageLists);
        list->count = 2;
        list->records = Heap(2 * sizeof(VADDR));
        for (std::size_t i = 0; i < 2; ++i) {
            const VADDR record = Heap(sizeof(sTOUCHREC));
            win32::resolveAs<sTOUCHREC>(record)->text = Heap(8);
            Put(list->records, i * sizeof(VADDR), record);
        }
    }
    EXPECT_EQ(win32::liveBlockCount(), before);
}

TEST_F(ImageReleaseTest, BadPointersAndCountsAreSkipped) {
    TestImage image(env.document);
    sPROJECT& p = image.Project();
    SetWord(p, projectrecord::kTextListCount, 500);        // far more than the block holds
    // 500 entries of 14 bytes would take 7000 bytes, but the block has room for one.
    Set(p, projectrecord::kTextList, Global(14));
    p.alarmBlockCount = 200;
    p.alarmBlocks = Global(118);
    Put(p.alarmBlocks, 108, 0xDEAD0000);                   // names no block
    p.networkTable = Heap(4);                              // too short for its fields
    p.setupBlock = Heap(16);                               // shorter than the extension
    p.triggers = 0x12345678;
    // The result is still 1, although the setup block is too short to be read as an extension.
    EXPECT_EQ(model::FreeProjectImage(&p), 1);
}

TEST_F(ImageReleaseTest, FieldRecordsReleaseWhatTheyOwn) {
    TestImage image(env.document);
    // A message field's value texts.
    tagFIELDREC message = Field(model::kDisplayMessage, 3);
    // The release zeroes the field, so the handle is copied first to check that the block behind
    // it is gone.
    const HGLOBAL texts = message.messageList;
    EXPECT_EQ(model::FreeFieldRecordData(&image.Project(), &message, 0), 1);
    EXPECT_EQ(WORD{message.messageCount}, 0);
    EXPECT_EQ(HGLOBAL{message.messageList}, 0u);
    EXPECT_EQ(GlobalSize(texts), 0u) << "the folder block is freed";
    EXPECT_EQ(model::FreeFieldRecordData(&image.Project(), nullptr, 0), 0);

    // An indexed field with four extra records, each with texts of its own.
    const std::size_t before = win32::liveBlockCount();
    // This field has no texts, so the blocks counted from here on are those of the extra records.
    tagFIELDREC indexed = Field(model::kDisplayNumeric);
    indexed.indexFlags = model::kExtraBlock;
    indexed.extraCount = 4;
    indexed.extraRecords = Heap(4 * sizeof(tagFIELDREC));
    // Copying a record bytewise passes its folder handle on to the extra block. Together with that
    // block there are 5 to free: 4 folders and the array.
    for (int i = 0; i < 4; ++i) {
        const tagFIELDREC extra = Field(model::kDisplayGraphics, 2);
        std::memcpy(win32::resolve(indexed.extraRecords).data() + i * sizeof(tagFIELDREC), &extra, sizeof extra);
    }
    model::FreeFieldRecordData(&image.Project(), &indexed, 0);
    // The flag, the count and the address are reset together; a flag left set would announce
    // records that no longer exist.
    EXPECT_EQ(indexed.indexFlags & model::kExtraBlock, 0);
    EXPECT_EQ(WORD{indexed.extraCount}, 0);
    EXPECT_EQ(VADDR{indexed.extraRecords}, 0u);
    EXPECT_EQ(win32::liveBlockCount(), before) << "the extras' folders and the block are freed";
}

// Page 3 (index 2) holds a recipe parameter and an ordinary field; the
// multi-page recipe lists name page 3 in two entries.
TEST_F(ImageReleaseTest, DeletingThePagesLastRecipeParameterLeavesTheRecipeLists) {
    TestImage image(env.document, 3);
    sPROJECT& p = image.Project();
    tagFIELDREC recipe = Field(model::kDisplayNumeric);
    recipe.usage = model::kSourceRecipe;
    tagFIELDREC plain = Field(model::kDisplayNumeric);
    // Row 7 marks the ordinary field, so it can be told apart once the records have moved.
    plain.row = 7;
    sPAGEREC& page = *model::GetPageRecord(p, 3);
    GiveFields(page, {recipe, plain});

    const std::vector<std::vector<WORD>> lists = {{1, 3}, {3}, {2}};
    // The list block has its count at 4 and the address of its entries at 6. Each 10-byte entry
    // repeats that pattern for its page numbers.
    const VADDR block = Heap(10);
    const VADDR entries = Heap(lists.size() * 10);
    PutWord(block, 4, static_cast<WORD>(lists.size()));
    Put(block, 6, entries);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const VADDR pages = Heap(lists[i].size() * 2);
        std::memcpy(win32::resolve(pages).data(), lists[i].data(), lists[i].size() * 2);
        PutWord(entries, i * 10 + 4, static_cast<WORD>(lists[i].size()));
        Put(entries, i * 10 + 6, pages);
    }
    p.recipeList = block;

    // The page is given by index, so 2 means page 3. The valid field indices are 0 and 1, and a
    // refused call must change nothing.
    EXPECT_EQ(model::DeleteFieldFromPage(&p, 2, 2), 0) << "an index equal to the count";
    EXPECT_EQ(WORD{page.fieldCount}, 2);
    // Removes the page's sole recipe parameter, which is what makes page 3 drop out of the recipe
    // lists.
    EXPECT_EQ(model::DeleteFieldFromPage(&p, 2, 0), 1);
    EXPECT_EQ(WORD{page.fieldCount}, 2) << "the caller lowers the count";
    EXPECT_EQ(FieldsOf(page)->row, 7) << "the following record moved down";

    // Reads an entry afresh from the image, as the deletion may change its count and address. An
    // empty list has no bytes to copy, so its address is not resolved.
    const auto listOf = [&](std::size_t i) {
        const auto* entry = win32::resolve(entries + static_cast<VADDR>(i * 10)).data();
        WORD count;
        DWORD at;
        std::memcpy(&count, entry + 4, 2);
        std::memcpy(&at, entry + 6, 4);
        std::vector<WORD> numbers(count);
        if (count) std::memcpy(numbers.data(), win32::resolve(at).data(), count * 2);
        return numbers;
    };
    // Page 3 is gone from {1, 3} and {3}, the second of which becomes empty, while the list of
    // page 2 is untouched.
    EXPECT_EQ(listOf(0), std::vector<WORD>{1});
    EXPECT_TRUE(listOf(1).empty());
    EXPECT_EQ(listOf(2), std::vector<WORD>{2});
}

}  // namespace

namespace {

// The job list as the image keeps it: the count, then the array's handle
// at the odd byte 2 of the list.
struct JobList {
    // Six raw bytes stand in for the list, so the count at 0 and the handle at 2 lie exactly as in
    // the image, with no padding between them.
    BYTE bytes[6] = {};
    WORD Count() const { return projectrecord::readField<WORD>(bytes, 0); }
    DWORD Jobs() const { return projectrecord::readField<DWORD>(bytes, 2); }
    void Set(WORD count, DWORD jobs) {
        writeField<WORD>(bytes, 0, count);
        writeField<DWORD>(bytes, 2, jobs);
    }
};

TEST(Plc2PlcJobListTest, TheJobsAndTheirDestinationsAreFreedAndTheListEmptied) {
    JobList list;
    const VADDR jobs = EntriesWithBlocks(3, 310, 302, true);
    std::vector<DWORD> destinations;
    // The destinations are read at 302, 612 and 922 beforehand, since the array that names them is
    // freed with the list.
    for (int i = 0; i < 3; ++i) destinations.push_back(projectrecord::readField<DWORD>(win32::resolve(jobs).data(), i * 310 + 302));
    list.Set(3, jobs);
    model::FreePlc2PlcJobList(list.bytes);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Jobs(), 0u);
    EXPECT_TRUE(win32::resolve(jobs).empty()) << "the array is given back";
    for (DWORD destination : destinations) EXPECT_TRUE(win32::resolve(destination).empty());
}

TEST(Plc2PlcJobListTest, AListThatCannotBeFreedIsLeftAsItIs) {
    // A null list is accepted and does nothing.
    model::FreePlc2PlcJobList(nullptr);
    JobList empty;
    const VADDR kept = Global(310);
    // The count decides: with 0 jobs the handle is neither followed nor cleared, so the block
    // stays with the test, which frees it.
    empty.Set(0, kept);
    model::FreePlc2PlcJobList(empty.bytes);
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.Jobs(), kept) << "a count of 0 keeps its handle";
    EXPECT_FALSE(win32::resolve(kept).empty());
    GlobalFree(kept);

    JobList dangling;
    dangling.Set(2, 0xDEAD0000);
    model::FreePlc2PlcJobList(dangling.bytes);
    // A handle that names no block leaves both fields as they were, so the list is emptied only
    // when its array can be reached.
    EXPECT_EQ(dangling.Count(), 2);
    EXPECT_EQ(dangling.Jobs(), 0xDEAD0000u);
}

}  // namespace

namespace {

// The plug-ins' additional files: the first protocol's block and the second
// protocol's {size, block} record go with the image; a record naming the
// first block frees it only once.
TEST_F(ImageReleaseTest, TheAdditionalFileBlocksAreGivenBack) {
    // The second round lets the record at offset 4 name the first protocol's block. There are then
    // 2 blocks besides the image's own, instead of 3.
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "the record names the first block" : "a block of its own");
        const std::size_t before = win32::liveBlockCount();
        const HGLOBAL image = model::AllocProjectImage();
        auto* project = static_cast<sPROJECT*>(GlobalLock(image));
        project->driverData = Global(16);
        project->driverDataSize = 16;
        project->secondDriverData = Heap(8);
        // The size at 0 is 8 in both rounds, even where the shared block has 16 bytes.
        Put(project->secondDriverData, 0, 8);
        Put(project->secondDriverData, 4, shared ? DWORD{project->driverData} : Global(8));
        model::FreeProjectImage(project);
        // Read while the image is still locked; after GlobalFree the project pointer is no longer
        // valid.
        EXPECT_EQ(VADDR{project->secondDriverData}, 0u);
        GlobalUnlock(image);
        GlobalFree(image);
        EXPECT_EQ(win32::liveBlockCount(), before) << "nothing is left behind";
    }
}

}  // namespace
