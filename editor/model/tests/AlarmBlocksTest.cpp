/*
 * Builds alarm blocks and records in memory, passes them through storing, loading, panel fitting,
 * text export and import, and checks what comes out. BlockWith makes the input, StoreToRecord
 * turns it into an sALARMBLOCK whose array sits behind a global memory handle, and StoredRecords
 * copies that array out for inspection. A test that stores a block must end with Release, since
 * the handle and the text ids outlive the CAlarmBlock. The alarm set in alarms_ ties class names
 * to class numbers, so a test adds its classes there before storing or loading.
 */
#include <cstring>

#include "AlarmTestSupport.h"
#include "model/alarms/AlarmBlock.h"

using alarmtest::AlarmFixture;

namespace {

class AlarmBlocks : public AlarmFixture {
protected:
    // A block of `size` empty records with texts at the given positions.
    static std::unique_ptr<CAlarmBlock> BlockWith(int size, std::initializer_list<int> used) {
        auto block = std::make_unique<CAlarmBlock>();
        block->AddRecords(size);
        // Positions count from 1, because GetRecord(0) yields null and would be dereferenced here.
        for (int index : used) block->GetRecord(index)->PutLanguageText(0, CString(("Alarm " + std::to_string(index)).c_str()));
        return block;
    }
    static std::vector<sALARMREC> StoredRecords(const sALARMBLOCK& record) {
        std::vector<sALARMREC> records(record.recordCount);
        const auto* bytes = static_cast<const BYTE*>(GlobalLock(record.records));
        // If the lock fails or the count is 0, the copy is skipped and the result keeps its zeroed
        // records, which read as having no text.
        if (bytes && !records.empty()) std::memcpy(records.data(), bytes, records.size() * sizeof(sALARMREC));
        GlobalUnlock(record.records);
        return records;
    }
    // Releases what a stored block holds.
    void Release(sALARMBLOCK& record) {
        // The text ids live inside the array, so they must be given back before the array is
        // freed. A textId of 0 means the record has no text to remove.
        for (const sALARMREC& alarm : StoredRecords(record))
            if (alarm.textId) RemoveString(alarm.textId, &project_, nullptr, 0, TRUE);
        GlobalFree(record.records);
        record.records = 0;
    }
    alarmtest::FakeAlarmSet alarms_;
};

TEST_F(AlarmBlocks, StoresRecordsUpToTheLastUsedWithinTheBlockSize) {
    struct Case {
        int size;
        std::initializer_list<int> used;
        WORD expectedCount;
    };
    // The stored count is the last used position, capped at the block size: 1 and 5 used gives 5,
    // none used gives 0, and 40 used with size 32 gives 32. The last case needs 48 records so that
    // position 40 exists.
    const Case cases[] = {{16, {1, 5}, 5}, {16, {}, 0}, {32, {1, 40}, 32}};
    for (const Case& c : cases) {
        auto block = BlockWith(c.size == 32 ? 48 : c.size, c.used);
        block->SetBlockSize(c.size);
        sALARMBLOCK record{};
        // The return value is the block size, not the number of records stored: 16 even when only
        // 5 are written.
        EXPECT_EQ(block->StoreToRecord(record, 17, &alarms_), c.size);
        EXPECT_EQ(record.recordCount, c.expectedCount) << c.size;
        EXPECT_EQ(record.firstAlarm, 17);
        // A block with no used record still gets a handle, so Release has one to free in each
        // case.
        EXPECT_NE(record.records, 0u);
        const auto stored = StoredRecords(record);
        if (c.expectedCount == 5) {
            EXPECT_NE(stored[0].textId, 0);
            // Gaps are stored as empty records to keep positions intact: position 1 lands in
            // stored[0], 2 to 4 stay empty, and 5 lands in stored[4].
            for (int i = 1; i < 4; ++i) EXPECT_EQ(stored[static_cast<std::size_t>(i)].textId, 0) << i;
            EXPECT_NE(stored[4].textId, 0);
        }
        Release(record);
    }
}

TEST_F(AlarmBlocks, LoadedBlockKeepsTextsClassesAndLinksAndFillsUpTo256Records) {
    auto* group = new CAlarmGroupData("Motor");
    group->SetClassNumber(4);
    alarms_.classes.push_back(group);
    auto block = BlockWith(32, {});
    for (int i = 1; i <= 20; ++i) block->GetRecord(i)->PutLanguageText(0, "Alarm");
    // In memory a record refers to its class by name; the stored form holds the number, here 4,
    // and loading looks the name up again through alarms_.
    block->GetRecord(2)->ClassName() = "Motor";
    block->GetRecord(3)->SetLinkPage(2);
    block->GetRecord(3)->SetFlags(1);
    block->Settings().pollTime = 129;
    block->Settings().address.record.protocolCode = 0x1000;
    sALARMBLOCK record{};
    block->StoreToRecord(record, 1, &alarms_);
    EXPECT_EQ(record.flags & 1, 1);
    CAlarmBlock loaded(record, &alarms_);
    // Only 20 records were stored; loading pads the block with empty ones, so valid positions run
    // from 1 to 256.
    EXPECT_EQ(loaded.GetRecordCount(), 256);
    EXPECT_EQ(loaded.GetLastUsedIndex(), 20);
    EXPECT_EQ(loaded.GetRecord(1)->GetLanguageText(0), CString("Alarm"));
    EXPECT_EQ(loaded.GetRecord(2)->ClassName(), CString("Motor"));
    EXPECT_EQ(loaded.GetRecord(3)->GetLinkPage(), 2);
    EXPECT_EQ(loaded.Settings().pollTime, 129);
    EXPECT_EQ(loaded.Settings().address.record.protocolCode, 0x1000);
    EXPECT_EQ(loaded.GetRecord(0), nullptr);
    EXPECT_EQ(loaded.GetRecord(257), nullptr);
    CAlarmBlock copy(loaded);
    EXPECT_EQ(copy.GetRecord(2)->ClassName(), CString("Motor"));
    // Loading does not take over the stored array or its texts, so they are still released here.
    Release(record);
}

TEST_F(AlarmBlocks, RecordWithoutLinkOrFlagsTakesItsClassDefaults) {
    auto* group = new CAlarmGroupData("Pump");
    group->SetClassNumber(2);
    group->GetImage().linkPage = 3;
    // Both bytes carry a bit, yet the loaded record reports flags of 1, so the word is not passed
    // on whole.
    group->GetImage().flags = 0x0101;
    alarms_.classes.push_back(group);
    sALARMREC record{};
    record.textId = CheckStringIn("Pump off", &project_);
    record.classNumber = 2;
    CAlarmRecord alarm;
    alarm.LoadFromRecord(record, &alarms_);
    EXPECT_EQ(alarm.ClassName(), CString("Pump"));
    EXPECT_EQ(alarm.GetLinkPage(), 3);
    EXPECT_EQ(alarm.GetFlags(), 1);
    // An unknown class number leaves the name empty and stores class 0.
    record.classNumber = 9;
    alarm.LoadFromRecord(record, &alarms_);
    EXPECT_TRUE(alarm.ClassName().IsEmpty());
    sALARMREC stored{};
    alarm.StoreToRecord(stored, &alarms_);
    EXPECT_EQ(stored.classNumber, 0);
    // Storing checks the text in again, so the stored id and the one checked in at the start are
    // each given back.
    RemoveString(stored.textId, &project_, nullptr, 0, TRUE);
    RemoveString(record.textId, &project_, nullptr, 0, TRUE);
}

TEST_F(AlarmBlocks, EarlierRecordsGetClassesAndLinkPagesWithinThePages) {
    sALARMREC16 records[3]{};
    for (sALARMREC16& r : records) {
        r.attributes = 0x40;
        r.textId = CheckStringIn("Old alarm", &project_);
        r.flags = 0x0101;
    }
    // The project has 4 pages, numbered from 1: the last one is a link, the
    // one past it is none.
    records[0].linkPage = 3;
    records[1].linkPage = 4;
    records[2].linkPage = 5;
    const HGLOBAL array = GlobalAlloc(GHND, sizeof records);
    std::memcpy(GlobalLock(array), records, sizeof records);
    GlobalUnlock(array);
    sALARMBLOCK block{};
    block.recordCount = 3;
    // The older record layout is handed over through records16, while records stays 0.
    block.records16 = array;
    CAlarmBlock loaded(block, &alarms_);
    EXPECT_EQ(loaded.GetRecord(1)->GetLinkPage(), 3);
    EXPECT_EQ(loaded.GetRecord(2)->GetLinkPage(), 4);
    EXPECT_EQ(loaded.GetRecord(3)->GetLinkPage(), 0);
    EXPECT_EQ(loaded.GetRecord(1)->ClassName(), CString("Warning_0"));
    EXPECT_EQ(loaded.GetRecord(1)->GetFlags(), 1);
    EXPECT_EQ(loaded.GetFirstAlarm(), 1);
    // The set started without classes; loading created one, and the three records share it because
    // their attributes are equal.
    ASSERT_EQ(alarms_.classes.size(), 1u);
    GlobalFree(array);
}

TEST_F(AlarmBlocks, CountBeyondTheRecordArrayLoadsNoRecords) {
    // There is room for 2 records while the count claims 50. The block then loads nothing at all,
    // neither the 2 that exist nor the padding up to 256.
    const HGLOBAL array = GlobalAlloc(GHND, 2 * sizeof(sALARMREC));
    sALARMBLOCK block{};
    block.recordCount = 50;
    block.records = array;
    CAlarmBlock loaded(block, &alarms_);
    EXPECT_EQ(loaded.GetRecordCount(), 0);
    block.records = 0x7FFF0000;  // names no block
    CAlarmBlock unresolved(block, &alarms_);
    EXPECT_EQ(unresolved.GetRecordCount(), 0);
    GlobalFree(array);
}

TEST_F(AlarmBlocks, TextsAreCutToTextPanels) {
    SetPanel(20, 8, 16, 0, 1);
    CAlarmRecord alarm;
    alarm.PutLanguageText(0, CString(std::string(50, 'a').c_str()));
    alarm.AdaptToPanel(nullptr, model::CurrentDisplayRecord(), 0);
    EXPECT_EQ(alarm.GetLanguageText(0).GetLength(), 40);
    SetPanel(30, 8, 16, 0, 1);
    alarm.PutLanguageText(0, "line\none\rtwo");
    // Each line break character turns into one space.
    alarm.LimitTextToPanel();
    EXPECT_EQ(alarm.GetLanguageText(0), CString("line one two"));
    SetPanel(30, 8, 16, DISPLAY_FLAG_TRUETYPE_TEXT, 1);
    alarm.PutLanguageText(0, CString(std::string(50, 'b').c_str()));
    alarm.AdaptToPanel(nullptr, model::CurrentDisplayRecord(), 0);
    EXPECT_EQ(alarm.GetLanguageText(0).GetLength(), 50);
}

// The CSV file alone quotes: the alarm hands and takes its text raw, so a
// separator or quote is neither quoted nor undoubled a second time.
TEST_F(AlarmBlocks, ExportAndImportKeepSeparatorsAndQuotesRaw) {
    // The text conversions use this document-wide pointer. It must be reset at the end, because
    // alarms_ is destroyed with the fixture.
    model::SetDocumentAlarmSet(&alarms_);
    CAlarmRecord alarm;
    alarm.PutLanguageText(0, "Tank; \"high\"\nlevel");
    const CString exported = alarm.GetExportText(0);
    // The line break leaves as a backslash and an n, and import turns the pair back into a line
    // break.
    EXPECT_EQ(exported, CString("Tank; \"high\"\\nlevel"));
    CAlarmRecord imported;
    imported.PutImportText(0, "Tank; \"high\"\\nlevel");
    EXPECT_EQ(imported.GetLanguageText(0), CString("Tank; \"high\"\nlevel"));
    EXPECT_EQ(alarm.GetExportTextWide(0), u"Tank; \"high\"\\nlevel");
    alarms_.fontKind = 2;
    // The call returns the text that was there before, not the new one.
    EXPECT_EQ(imported.PutImportTextWide(0, u"Pump"), CString("Tank; \"high\"\nlevel"));
    EXPECT_EQ(imported.GetLanguageText(0), CString("Pump"));
    model::SetDocumentAlarmSet(nullptr);
}

TEST_F(AlarmBlocks, SwapProtocolExchangesTheTwoProtocols) {
    // The 0x1000 bit decides first: 0x3000 and 0x9000 both become plain 0x2000. Without it, the
    // 0x2000 bit gives 0x1000, and 0x8000, having neither, stays as it is.
    const std::pair<WORD, WORD> cases[] = {
        {0x1000, 0x2000}, {0x3000, 0x2000}, {0x9000, 0x2000}, {0x2000, 0x1000}, {0xA000, 0x1000}, {0x8000, 0x8000}};
    for (const auto& [before, after] : cases) {
        CAlarmBlock block;
        block.Settings().address.record.protocolCode = before;
        block.SwapProtocol();
        EXPECT_EQ(block.Settings().address.record.protocolCode, after) << std::hex << before;
    }
}

}  // namespace
