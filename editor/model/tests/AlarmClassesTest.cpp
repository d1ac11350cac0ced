/*
 * Checks how alarm classes are matched, numbered, coloured and saved, using the fixture's panel
 * settings and project extension. EarlierRecord builds the short alarm records that FindOrCreate
 * turns into classes, while most colour tests build a CAlarmGroupData straight from a record. The
 * panel in force when a group is constructed decides how its colour indexes are read, so SetPanel
 * comes first. Tests that put a class table into the extension release it again with
 * FreeClassTable.
 */
#include <cstring>

#include "AlarmTestSupport.h"
#include "ProjectRecordOffsets.h"
#include "model/alarms/AlarmGroupData.h"

using alarmtest::AlarmFixture;
using projectrecord::readField;

namespace {

// Value initialisation zeroes the fields not set here, so two records differ only by what the
// caller passes. The high byte of flags takes part in matching, the low byte does not.
sALARMREC16 EarlierRecord(BYTE attributes, WORD flags = 0x0100, BYTE text = 0, BYTE back = 0) {
    sALARMREC16 record{};
    record.attributes = attributes;
    record.textId = 1;
    record.flags = flags;
    record.colours[0] = text;
    record.colours[1] = back;
    return record;
}

class AlarmClasses : public AlarmFixture {};

TEST_F(AlarmClasses, EmptyListStoresCountZeroAndNullArrayAndLoadsBackEmpty) {
    CAlarmGroupVector groups;
    ASSERT_TRUE(groups.StoreToExtension(Extension()));
    // The extension holds the table's address. The table is 8 bytes: the record count at offset 0
    // and the address of the record array at offset 4.
    const VADDR table = readField<DWORD>(Extension().data(), model::alarmext::kClassTable);
    const auto bytes = win32::resolve(table, 8);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(readField<DWORD>(bytes.data(), 0), 0u);
    EXPECT_EQ(readField<DWORD>(bytes.data(), 4), 0u);
    // A class already in the list shows that loading replaces the contents instead of adding to
    // them.
    groups.push_back(new CAlarmGroupData("left over"));
    EXPECT_EQ(groups.LoadFromExtension(Extension()), 0);
    EXPECT_TRUE(groups.empty());
    CAlarmGroupVector::FreeClassTable(Extension());
}

TEST_F(AlarmClasses, EarlierRecordsShareClassesByAttributesAndNumberNewOnes) {
    CAlarmGroupVector groups;
    CAlarmGroupData* first = groups.FindOrCreate(EarlierRecord(0x41));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetClassNumber(), 0);
    EXPECT_EQ(first->GetName(), "Warning_0");
    EXPECT_EQ(groups.FindOrCreate(EarlierRecord(0x41)), first);
    // Bits 5 and 7 of the attributes and the low flag byte do not count.
    EXPECT_EQ(groups.FindOrCreate(EarlierRecord(0x41 | 0x20)), first);
    EXPECT_EQ(groups.FindOrCreate(EarlierRecord(0x41 | 0x80)), first);
    EXPECT_EQ(groups.FindOrCreate(EarlierRecord(0x41, 0x01FF)), first);
    // 0x01 lacks bit 6 of 0x41, and that bit counts, so a second class appears.
    CAlarmGroupData* second = groups.FindOrCreate(EarlierRecord(0x01));
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetClassNumber(), 1);
    EXPECT_EQ(second->GetName(), "Warning_1");
    // This call also adds the third class, Warning_2, which the names text below expects.
    EXPECT_NE(groups.FindOrCreate(EarlierRecord(0x41, 0x0200)), first);
    EXPECT_EQ(groups.GetNamesText(), "Warning_0\nWarning_1\nWarning_2\n");
}

TEST_F(AlarmClasses, NewClassNumberSkipsTakenNumbersAndNames) {
    CAlarmGroupVector groups;
    auto* named = new CAlarmGroupData("Warning_1");
    // Number 7 leaves 1 free as a number, but the name Warning_1 is in use. With one class in the
    // list 1 would come next; it is passed over, and number and name both become 2.
    named->SetClassNumber(7);
    groups.push_back(named);
    CAlarmGroupData* created = groups.FindOrCreate(EarlierRecord(0x02));
    EXPECT_EQ(created->GetClassNumber(), 2);
    EXPECT_EQ(created->GetName(), "Warning_2");
}

TEST_F(AlarmClasses, ColoursOfEarlierRecordsMatchOnlyWithEnhancedAlarms) {
    SetPanel(40, 8, 16, DISPLAY_FLAG_FOUR_COLOURS | DISPLAY_FLAG_ENHANCED_ALARMS, 16);
    CAlarmGroupVector groups;
    CAlarmGroupData* red = groups.FindOrCreate(EarlierRecord(0x01, 0x0100, 3, 4));
    EXPECT_EQ(groups.FindOrCreate(EarlierRecord(0x01, 0x0100, 3, 4)), red);
    // Zero colours match any class.
    EXPECT_EQ(groups.FindOrCreate(EarlierRecord(0x01, 0x0100, 0, 0)), red);
    // Text colour 5 against the stored 3 is enough to need a new class, although the background 4
    // agrees.
    EXPECT_NE(groups.FindOrCreate(EarlierRecord(0x01, 0x0100, 5, 4)), red);
}

TEST_F(AlarmClasses, MonochromePanelReadsBlackOnWhiteIndexes) {
    SetPanel(40, 8, 16, 0, 1);
    sALARMCLASS record{};
    // The indexes 3, 9 and 2 have no effect on this panel: text reads as 0 and background as 15,
    // in the acknowledged pair too.
    record.textColour = 3;
    record.backColour = 9;
    record.ackTextColour = 2;
    CAlarmGroupData group(record);
    const sALARMCLASS& image = group.GetImage();
    EXPECT_EQ(image.textColour, 0);
    EXPECT_EQ(image.backColour, 15);
    EXPECT_EQ(image.ackTextColour, 0);
    EXPECT_EQ(image.ackBackColour, 15);
}

TEST_F(AlarmClasses, ZeroColourPairsBecomePanelBlackAndWhite) {
    sALARMCLASS record{};
    // Replacement works on whole pairs. The first pair is 0 and 0 and becomes 0 and 15; the
    // acknowledged pair 4 and 0 has one nonzero half and stays as it is.
    record.ackTextColour = 4;
    CAlarmGroupData group(record);
    EXPECT_EQ(group.GetImage().textColour, 0);
    EXPECT_EQ(group.GetImage().backColour, 15);
    EXPECT_EQ(group.GetImage().ackTextColour, 4);
    EXPECT_EQ(group.GetImage().ackBackColour, 0);
}

TEST_F(AlarmClasses, SixteenColourIndexesOfEarlierRecordsTurnDeepOnDeepColourPanels) {
    SetPanel(40, 8, 16, DISPLAY_FLAG_FOUR_COLOURS | DISPLAY_FLAG_ENHANCED_ALARMS | DISPLAY_FLAG_TRUETYPE_TEXT, 256);
    CAlarmGroupData group(EarlierRecord(0x01, 0x0100, 1, 15));
    // The four-bit index is repeated in both halves of the byte, which is a multiplication by 17:
    // 1 gives 0x11 and 15 gives 0xFF.
    EXPECT_EQ(group.GetImage().textColour, 0x11);
    EXPECT_EQ(group.GetImage().backColour, 0xFF);
    EXPECT_TRUE(group.GetImage().flags & 0x1000);
    sALARMCLASS stored{};
    group.StoreToRecord(stored);
    EXPECT_TRUE(stored.flags & 0x1000);
}

TEST_F(AlarmClasses, AdaptToDeepPanelReindexesColours) {
    SetPanel(40, 8, 16, DISPLAY_FLAG_FOUR_COLOURS | DISPLAY_FLAG_ENHANCED_ALARMS, 16);
    sALARMCLASS record{};
    record.textColour = 2;
    record.backColour = 14;
    // Constructed under the first panel, so the group holds 2 and 14 until AdaptToPanel runs under
    // the second.
    CAlarmGroupData group(record);
    SetPanel(40, 8, 16, DISPLAY_FLAG_FOUR_COLOURS | DISPLAY_FLAG_ENHANCED_ALARMS | DISPLAY_FLAG_TRUETYPE_TEXT, 256);
    group.AdaptToPanel(nullptr, model::CurrentDisplayRecord(), 0);
    EXPECT_EQ(group.GetImage().textColour, 0x22);
    EXPECT_EQ(group.GetImage().backColour, 0xEE);
    EXPECT_EQ(group.GetStoredColourMode(), 2);
}

TEST_F(AlarmClasses, LongNamesStoreWithoutNulAndReadBack) {
    CAlarmGroupVector groups;
    // 40 characters overfill the 32-byte name field. The first 32 take all of it and leave no room
    // for a NUL, so reading has to stop at the field's width.
    const std::string longName(40, 'x');
    auto* group = new CAlarmGroupData(longName);
    group->SetClassNumber(3);
    group->GetImage().extra = 0xBEEF;
    group->GetImage().reserved50[2] = 9;
    groups.push_back(group);
    ASSERT_TRUE(groups.StoreToExtension(Extension()));
    const VADDR table = readField<DWORD>(Extension().data(), model::alarmext::kClassTable);
    const auto records = win32::resolve(readField<DWORD>(win32::resolve(table, 8).data(), 4), sizeof(sALARMCLASS));
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(std::memcmp(records.data(), longName.data(), 32), 0);
    CAlarmGroupVector loaded;
    ASSERT_EQ(loaded.LoadFromExtension(Extension()), 1);
    EXPECT_EQ(loaded[0]->GetName(), std::string(32, 'x'));
    EXPECT_EQ(loaded[0]->GetImage().extra, 0xBEEF);
    EXPECT_EQ(loaded[0]->GetImage().reserved50[2], 9);
    EXPECT_EQ(loaded.FindByNumber(3), loaded[0]);
    CAlarmGroupVector::FreeClassTable(Extension());
}

TEST_F(AlarmClasses, TableCountBeyondItsRecordsLoadsNothing) {
    const VADDR records = win32::heapCalloc(sizeof(sALARMCLASS));
    const VADDR table = win32::heapCalloc(8);
    // The count claims 5 records while the array has room for one, so the loader has to check the
    // count against the array's real size before reading.
    projectrecord::writeField<DWORD>(win32::resolve(table, 8).data(), 0, 5);
    projectrecord::writeField<DWORD>(win32::resolve(table, 8).data(), 4, records);
    projectrecord::writeField<DWORD>(Extension().data(), model::alarmext::kClassTable, table);
    CAlarmGroupVector groups;
    EXPECT_EQ(groups.LoadFromExtension(Extension()), 0);
    CAlarmGroupVector::FreeClassTable(Extension());
}

}  // namespace
