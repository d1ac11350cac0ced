/*
 * Checks a whole alarm set: block numbering, link pages, fonts, icons, text pictures and the round
 * trip through a project record. StoreToProject writes a header into the project, the block array
 * it refers to and further data in the setup extension; LoadFromProject rebuilds a CAlarmData from
 * them. Alarm texts are counted references held by the project, so several steps exist only to
 * keep those counts balanced. Each test starts with a fresh setup block and ends by storing an
 * empty set, which releases the blocks still in the project.
 */
#include <cstring>

#include "AlarmTestSupport.h"
#include "model/chunks/ProjectImageRelease.h"
#include "model/alarms/AlarmData.h"
#include "model/alarms/AlarmGroupData.h"

using alarmtest::AlarmFixture;
using alarmtest::UseCount;
using projectrecord::readField;

namespace {

class AlarmSet : public AlarmFixture {
protected:
    void SetUp() override {
        AlarmFixture::SetUp();
        // The setup block carries the extension's address at offset 32, which is how code that is
        // given only the project reaches the extension.
        project_.setupBlock = win32::heapCalloc(72);
        const VADDR extension = win32::heapCalloc(256);
        projectrecord::writeField<DWORD>(win32::resolve(project_.setupBlock).data(), 32, extension);
    }
    void TearDown() override {
        model::FreeSetupExtension(project_.setupBlock);
        // Cleared before ReleaseBlocks, because that stores a set into the same project and must
        // not reach the freed extension through the old address.
        project_.setupBlock = 0;
        ReleaseBlocks();
        AlarmFixture::TearDown();
    }
    // Releases the image's alarm blocks with their records' references.
    void ReleaseBlocks() {
        CAlarmData empty;
        empty.StoreToProject(project_);
    }
    sALARMHEADER Header() const {
        sALARMHEADER header;
        // The header starts at byte 454, which is not a multiple of 4, so it is copied out and not
        // read through a cast pointer.
        std::memcpy(&header, projectrecord::bytesOf(project_) + 454, sizeof header);
        return header;
    }
    std::vector<sALARMBLOCK> StoredBlocks() const {
        const sALARMHEADER header = Header();
        std::vector<sALARMBLOCK> blocks(header.blockCount);
        // A stored block takes 118 bytes. Copying straight into the vector relies on sALARMBLOCK
        // having exactly that size.
        if (!blocks.empty()) std::memcpy(blocks.data(), win32::resolve(header.blocks).data(), blocks.size() * 118);
        return blocks;
    }
    // A block of `size` alarms with the given texts from alarm 1 on.
    static CAlarmBlock* NewBlock(int size, std::initializer_list<const char*> texts) {
        auto* block = new CAlarmBlock;
        // The records have to exist before texts are put into them, and `size` must be at least
        // the number of texts. The caller passes the block on to a set with AddBlock.
        block->AddRecords(size);
        int index = 1;
        for (const char* text : texts) block->GetRecord(index++)->PutLanguageText(0, text);
        return block;
    }
};

TEST_F(AlarmSet, NewSetHasItsSignatureFixedFontAndArialFace) {
    CAlarmData alarms;
    EXPECT_EQ(alarms.GetClassSignature(), 0x4E4D0045u);
    EXPECT_EQ(alarms.GetFontKind(), 1);
    // Offset 28 of a LOGFONT is the face name, after five LONGs and eight single bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(alarms.LogFont().data() + 28)), "Arial");
    EXPECT_EQ(alarms.GetLineStyle(), -1);
}

TEST_F(AlarmSet, SetWithoutBlocksStoresCountZeroAndNoArray) {
    CAlarmData alarms;
    ASSERT_TRUE(alarms.StoreToProject(project_));
    EXPECT_EQ(Header().blockCount, 0);
    EXPECT_EQ(Header().blocks, 0u);
}

TEST_F(AlarmSet, BlocksAreNumberedBySizeAndLoadBackWithTheirSizes) {
    CAlarmData alarms;
    const int sizes[] = {16, 32, 48};
    for (int size : sizes) {
        CAlarmBlock* block = NewBlock(size, {"a"});
        // In the block of 48 alarm 20 gets the text, so 20 records are stored. In the other two it
        // replaces the "a" of alarm 1.
        block->GetRecord(size == 48 ? 20 : 1)->PutLanguageText(0, "last");
        alarms.AddBlock(block);
    }
    // First alarms are running sums of the block sizes: 1, then 1 + 16 = 17, then 17 + 32 = 49.
    EXPECT_EQ(alarms.GetBlock(2)->GetFirstAlarm(), 17);
    EXPECT_EQ(alarms.GetBlock(3)->GetFirstAlarm(), 49);
    EXPECT_EQ(alarms.GetTotalBlockSize(), 96);
    ASSERT_TRUE(alarms.StoreToProject(project_));
    const auto stored = StoredBlocks();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].firstAlarm, 1);
    EXPECT_EQ(stored[1].firstAlarm, 17);
    EXPECT_EQ(stored[2].firstAlarm, 49);
    EXPECT_EQ(stored[2].recordCount, 20);

    CAlarmData loaded;
    loaded.LoadFromProject(project_);
    ASSERT_EQ(loaded.GetBlockCount(), 3);
    EXPECT_EQ(loaded.GetBlock(1)->GetBlockSize(), 16);
    // Only one record is stored for this block, so its size has to come from the distance to the
    // next block, 49 - 17 = 32.
    EXPECT_EQ(loaded.GetBlock(2)->GetBlockSize(), 32);
    // The last block's size is its record count rounded up to 16.
    EXPECT_EQ(loaded.GetBlock(3)->GetBlockSize(), 32);
    EXPECT_EQ(loaded.GetRecordAt(3, 20)->GetLanguageText(0), CString("last"));
}

TEST_F(AlarmSet, EmptyBlocksAreLeftOutAndTheCountsAgree) {
    CAlarmData alarms;
    alarms.AddBlock(NewBlock(16, {"one"}));
    alarms.AddBlock(NewBlock(16, {}));
    alarms.AddBlock(NewBlock(16, {"three"}));
    ASSERT_TRUE(alarms.StoreToProject(project_));
    const auto stored = StoredBlocks();
    ASSERT_EQ(stored.size(), 2u);
    // The empty middle block takes no numbers: the third block was at 33 in the set and is stored
    // at 17.
    EXPECT_EQ(stored[1].firstAlarm, 17);
    const auto extension = CAlarmData::FindExtension(project_);
    // Byte 198 repeats the number of stored blocks. It has to stay at 2 when the image indexes are
    // written, although the set itself still has three blocks.
    EXPECT_EQ(extension[198], 2);
    alarms.SetFontKind(2);
    alarms.StoreImageIndexes(extension);
    EXPECT_EQ(extension[198], 2);
    // The four bytes from 199 hold the address of the image index data. FreeImageIndexes has to
    // zero them as well, so that no stale address remains.
    EXPECT_NE(readField<DWORD>(extension.data(), 199), 0u);
    CAlarmData::FreeImageIndexes(extension);
    EXPECT_EQ(readField<DWORD>(extension.data(), 199), 0u);
}

TEST_F(AlarmSet, BlockArrayShorterThanItsCountLoadsNoBlocks) {
    // Room for one block of 118 bytes, while the header below claims 3. The loader has to notice
    // this and load none, not even the first.
    const HGLOBAL array = GlobalAlloc(GHND, 118);
    BYTE* header = projectrecord::bytesOf(project_) + 454;
    header[0] = 3;
    projectrecord::writeField<DWORD>(header, 4, array);
    CAlarmData alarms;
    alarms.LoadFromProject(project_);
    EXPECT_EQ(alarms.GetBlockCount(), 0);
    GlobalFree(array);
    // The array is gone, so address and count are zeroed; otherwise the store in TearDown would go
    // through a freed handle.
    projectrecord::writeField<DWORD>(header, 4, 0);
    header[0] = 0;
}

TEST_F(AlarmSet, RemovingABlockRenumbersTheOnesAfterIt) {
    CAlarmData alarms;
    CAlarmBlock* first = NewBlock(16, {});
    CAlarmBlock* second = NewBlock(32, {});
    CAlarmBlock* third = NewBlock(16, {});
    alarms.AddBlock(first);
    alarms.AddBlock(second);
    alarms.AddBlock(third);
    EXPECT_EQ(third->GetFirstAlarm(), 49);
    EXPECT_EQ(alarms.RemoveBlock(second), 1);
    // The blocks behind the removed one close the gap: 49 - 32 = 17.
    EXPECT_EQ(third->GetFirstAlarm(), 17);
    // A block that was never added is recognised as such and removes nothing. For it
    // GetBlockPosition gives -1 and GetBlockPositionOrZero gives 0.
    CAlarmBlock stranger;
    stranger.SetFirstAlarm(99);
    EXPECT_EQ(alarms.RemoveBlock(&stranger), 0);
    EXPECT_EQ(alarms.GetBlockCount(), 2);
    EXPECT_EQ(alarms.GetBlockPosition(&stranger), -1);
    EXPECT_EQ(alarms.GetBlockPositionOrZero(&stranger), 0);
    EXPECT_EQ(alarms.RemoveBlock(first), 1);
    EXPECT_EQ(third->GetFirstAlarm(), 1);
}

TEST_F(AlarmSet, PagesComingAndGoingMoveTheLinkPages) {
    CAlarmData alarms;
    CAlarmBlock* block = NewBlock(16, {"a", "b", "c"});
    alarms.AddBlock(block);
    block->GetRecord(1)->SetLinkPage(3);
    block->GetRecord(1)->SetFlags(1);
    block->GetRecord(2)->SetLinkPage(5);
    block->GetRecord(3)->SetLinkPage(2);
    // With true, page 3 is deleted. The link to it falls back to page 1 and loses its flag, the
    // link to 5 moves down to 4, and the link to 2 is not touched.
    alarms.OnPageInsertedOrDeleted(true, 3);
    EXPECT_EQ(block->GetRecord(1)->GetLinkPage(), 1);
    EXPECT_EQ(block->GetRecord(1)->GetFlags(), 0);
    EXPECT_EQ(block->GetRecord(2)->GetLinkPage(), 4);
    EXPECT_EQ(block->GetRecord(3)->GetLinkPage(), 2);
    // With false, a page is inserted after page 2: the link to 4 moves up to 5, and the link to 2
    // itself stays.
    alarms.OnPageInsertedOrDeleted(false, 2);
    EXPECT_EQ(block->GetRecord(2)->GetLinkPage(), 5);
    EXPECT_EQ(block->GetRecord(3)->GetLinkPage(), 2);
}

TEST_F(AlarmSet, PanelWithoutTrueTypeTurnsTheFontBackToFixed) {
    CAlarmData alarms;
    for (SHORT kind : {2, 4}) {
        // Set anew on each pass, since the pass before has left the kind at 1.
        alarms.SetFontKind(kind);
        SetPanel(40, 8, 16, DISPLAY_FLAG_FOUR_COLOURS | DISPLAY_FLAG_TRUETYPE_TEXT, 16);
        alarms.AdaptToPanel(nullptr, model::CurrentDisplayRecord(), 0);
        EXPECT_EQ(alarms.GetFontKind(), kind);
        SetPanel(40, 8, 16, DISPLAY_FLAG_FOUR_COLOURS, 16);
        alarms.AdaptToPanel(nullptr, model::CurrentDisplayRecord(), 0);
        // Only the TrueType flag differs from the panel above, so losing it is what sends kinds 2
        // and 4 back to 1.
        EXPECT_EQ(alarms.GetFontKind(), 1);
    }
}

TEST_F(AlarmSet, FontClassesAndIconsRoundTripThroughTheExtension) {
    CAlarmData alarms;
    alarms.SetFontKind(4);
    alarms.GetClasses().push_back(new CAlarmGroupData("Pumps"));
    alarms.CreateDefaultIcons();
    ASSERT_EQ(alarms.GetIconCount(), 8);
    EXPECT_NE(alarms.GetIconDib(0), 0u);
    // Icon indexes run from 0 to 7, and one past the end gives 0 instead of a handle.
    EXPECT_EQ(alarms.GetIconDib(8), 0u);
    ASSERT_TRUE(alarms.StoreToProject(project_));
    EXPECT_EQ(CAlarmData::FindExtension(project_)[0], 0x02);
    EXPECT_TRUE(Header().flags & 0x02);
    CAlarmData loaded;
    loaded.LoadFromProject(project_);
    EXPECT_EQ(loaded.GetFontKind(), 4);
    ASSERT_EQ(loaded.GetClasses().size(), 1u);
    EXPECT_EQ(loaded.GetClasses()[0]->GetName(), "Pumps");
    ASSERT_EQ(loaded.GetIconCount(), 8);
    EXPECT_EQ(loaded.GetIcon(0)->GetDibSize(), alarms.GetIcon(0)->GetDibSize());
}

TEST_F(AlarmSet, DefaultIconsFollowTheLineStyle) {
    struct Case {
        WORD columns;
        WORD height;
        model::Size size;
    };
    // The two widths fall into different line styles at height 16, and the icons are 30 pixels
    // square in the wide one and 15 in the other.
    const Case cases[] = {{80, 16, {30, 30}}, {40, 16, {15, 15}}};
    for (const Case& c : cases) {
        SetPanel(c.columns, 8, c.height, DISPLAY_FLAG_FOUR_COLOURS, 16);
        CAlarmData alarms;
        alarms.CreateDefaultIcons();
        ASSERT_EQ(alarms.GetIconCount(), 8);
        EXPECT_EQ(alarms.GetIcon(7)->GetDibSize(), c.size) << c.columns;
        EXPECT_EQ(alarms.GetIcon(0)->GetBitmapName(), "ALM_ICO1");
    }
}

TEST_F(AlarmSet, EqualTextsShareAPictureWithinABlockOnly) {
    CAlarmData alarms;
    alarms.SetFontKind(2);
    SetPanel(40, 8, 16, DISPLAY_FLAG_FOUR_COLOURS | DISPLAY_FLAG_TRUETYPE_TEXT, 16);
    alarms.Relayout();
    alarms.AddBlock(NewBlock(16, {"Pump", "Valve", "Pump"}));
    alarms.AddBlock(NewBlock(16, {"Pump"}));
    const VADDR set = win32::heapCalloc(12);
    alarms.PrepareAlarmImages(1, set, CAlarmData::FindExtension(project_));
    // Picture numbers start at 1 and run on over the blocks. The second "Pump" of block 1 reuses
    // 1, while the "Pump" of block 2 gets a new picture, 3.
    EXPECT_EQ(alarms.GetRecordAt(1, 1)->imageIndex, 1u);
    EXPECT_EQ(alarms.GetRecordAt(1, 2)->imageIndex, 2u);
    EXPECT_EQ(alarms.GetRecordAt(1, 3)->imageIndex, 1u);
    EXPECT_EQ(alarms.GetRecordAt(2, 1)->imageIndex, 3u);
    const auto bytes = win32::resolve(set, 12);
    // The 12-byte set holds the number of pictures at offset 4 and the address of their entries at
    // offset 8.
    EXPECT_EQ(readField<DWORD>(bytes.data(), 4), 3u);
    const auto entries = win32::resolve(readField<DWORD>(bytes.data(), 8), 3 * 31);
    ASSERT_FALSE(entries.empty());
    for (int i = 0; i < 3; ++i) {
        // An entry is 31 bytes long, with the picture handle at offset 9 and the width at 17. So
        // entry 2 starts at 62 and has its width at 79.
        EXPECT_EQ(readField<WORD>(entries.data(), i * 31 + 17), alarms.GetTextAreaSize().cx);
        const DWORD dib = readField<DWORD>(entries.data(), i * 31 + 9);
        EXPECT_NE(dib, 0u);
        GlobalFree(dib);
    }
    // The set belongs to the test. The entry array goes first, because its address is read from
    // the set's memory.
    win32::heapFree(readField<DWORD>(bytes.data(), 8));
    win32::heapFree(set);
    CAlarmData::FreeImageIndexes(CAlarmData::FindExtension(project_));
}

TEST_F(AlarmSet, TextReferencesStayBalancedOverLoadAndStore) {
    for (int languages : {1, 2}) {
        project_.languageCount = static_cast<BYTE>(languages);
        CAlarmData alarms;
        alarms.AddBlock(NewBlock(16, {"Same", "Same", "Other"}));
        ASSERT_TRUE(alarms.StoreToProject(project_));
        const auto first = StoredBlocks();
        std::vector<WORD> ids;
        const auto* records = static_cast<const sALARMREC*>(GlobalLock(first[0].records));
        // The ids are copied out because the record pointer is good only while the block stays
        // locked.
        for (int i = 0; i < 3; ++i) ids.push_back(records[i].textId);
        GlobalUnlock(first[0].records);
        const WORD sameUses = UseCount(project_, ids[0]);
        const WORD otherUses = UseCount(project_, ids[2]);
        // Two alarms with the same text share one text id, and each holds a reference to it.
        EXPECT_EQ(sameUses, 2) << languages;
        // A load and store that kept or dropped one reference too many would shift the counts on
        // each round, so two rounds make the drift plain.
        for (int round = 0; round < 2; ++round) {
            CAlarmData loaded;
            loaded.LoadFromProject(project_);
            ASSERT_TRUE(loaded.StoreToProject(project_));
        }
        CAlarmData again;
        again.LoadFromProject(project_);
        EXPECT_EQ(again.GetRecordAt(1, 3)->GetLanguageText(0), CString("Other"));
        EXPECT_EQ(UseCount(project_, ids[0]), sameUses) << languages;
        EXPECT_EQ(UseCount(project_, ids[2]), otherUses) << languages;
        ReleaseBlocks();
        // With the last blocks released no reference may remain, which also lets the second
        // language count start from a clean project.
        EXPECT_EQ(UseCount(project_, ids[0]), 0) << languages;
    }
}

// A project file carries the alarms in their 16-byte form only: what the
// file reader leaves (that list alone, owning the texts' references) loads
// the same alarms, link pages and classes, and stores again balanced.
TEST_F(AlarmSet, TheFileFormOfTheAlarmsLoadsTheSameAlarms) {
    CAlarmData alarms;
    const struct {
        const char* name;
        BYTE attributes;
    } classes[] = {{"Trip", 0x40}, {"Note", 0x02}};
    for (const auto& c : classes) {
        auto* group = new CAlarmGroupData(c.name);
        // The size is taken before push_back, so the numbers are 1 and 2.
        group->SetClassNumber(static_cast<WORD>(alarms.GetClasses().size() + 1));
        group->GetImage().attributes = c.attributes;
        alarms.GetClasses().push_back(group);
    }
    struct Row {
        const char* text;
        const char* className;
        WORD linkPage;
    };
    // The empty third alarm lies between filled ones and has to keep its place, so that "Valve
    // stuck" is still alarm 4 after loading.
    const Row rows[] = {{"Pump off", "Trip", 0}, {"Tank full", "Note", 0}, {"", "", 0}, {"Valve stuck", "Trip", 0}};
    CAlarmBlock* block = NewBlock(16, {});
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        CAlarmRecord& record = *block->GetRecord(static_cast<int>(i + 1));
        record.PutLanguageText(0, rows[i].text);
        record.ClassName() = rows[i].className;
        record.value1 = rows[i].linkPage;
    }
    alarms.AddBlock(block);
    ASSERT_TRUE(alarms.StoreToProject(project_));

    // As the file reader leaves the block: the 16-byte list alone.
    const auto bytes = win32::resolve(Header().blocks);
    sALARMBLOCK stored;
    std::memcpy(&stored, bytes.data(), sizeof stored);
    ASSERT_EQ(stored.recordCount, 4);
    ASSERT_NE(stored.records16, 0u);
    const auto* file = static_cast<const sALARMREC16*>(GlobalLock(stored.records16));
    const auto* own = static_cast<const sALARMREC*>(GlobalLock(stored.records));
    const WORD pumpText = own[0].textId;
    // Both lists name the same text ids, but together they hold one reference, as the use count of
    // 1 below shows.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(file[i].textId, own[i].textId) << "alarm " << i + 1;
    // The short record carries the attributes of the class. As 0x40 and 0x02 differ, each alarm
    // can be matched to its own class again.
    EXPECT_EQ(file[0].attributes, 0x40);
    EXPECT_EQ(file[1].attributes, 0x02);
    GlobalUnlock(stored.records16);
    GlobalUnlock(stored.records);
    GlobalFree(stored.records);
    // With the handle zeroed and the block written back, the short list is all the loader has.
    // Freeing the raw memory does not change the text's use count.
    stored.records = 0;
    std::memcpy(bytes.data(), &stored, sizeof stored);
    EXPECT_EQ(UseCount(project_, pumpText), 1);

    CAlarmData loaded;
    loaded.LoadFromProject(project_);
    ASSERT_EQ(loaded.GetBlockCount(), 1);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i + 1);
        const CAlarmRecord& record = *loaded.GetRecordAt(1, static_cast<int>(i + 1));
        EXPECT_EQ(record.GetLanguageText(0), CString(rows[i].text));
        // The class name that was written through ClassName() is expected in `second`.
        EXPECT_EQ(record.second, CString(rows[i].className));
        EXPECT_EQ(record.value1, rows[i].linkPage);
    }
    // Two classes mean that both were found again; a failed match would have added a new one to
    // the list.
    EXPECT_EQ(loaded.GetClasses().size(), 2u) << "each alarm finds its own class";
    ASSERT_TRUE(loaded.StoreToProject(project_));
    EXPECT_EQ(UseCount(project_, pumpText), 1);
    ReleaseBlocks();
    EXPECT_EQ(UseCount(project_, pumpText), 0);
}

}  // namespace
