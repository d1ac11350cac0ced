/*
 * Checks how CProject reads alarms, passwords, alarm fonts, recipes and multi-page groups from a
 * project image that each test composes byte by byte. The fixture's builders write records at
 * fixed offsets into image_ and link them by address, attach() hands the root to project_, and the
 * test compares what the getters return. Several tests change bytes after attaching and ask again,
 * so they rely on the getters reading the image at the time of the call. Recipe pages and groups
 * differ: their lists exist only after the matching prepare call and stay as they were until it
 * runs again.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "win32/messagebox.h"

namespace {

using namespace projectrecord;

// Step between records in a field table. pages() sizes the tables with it and fieldOf() walks them
// with it, so both must use the same value.
constexpr std::size_t kFieldSize = sizeof(tagFIELDREC);

// No plug-in is installed: the missing-driver message is answered quietly.
class AlarmsRecipes : public ::testing::Test {
protected:
    // The presenter is set through a free function and outlives the fixture, so the previous one
    // is kept and put back by the destructor. Without that, later tests in the same process would
    // run with this silent answer.
    AlarmsRecipes() {
        saved_ = win32::setMessageBoxPresenter([](const win32::MessageBoxRequest&) { return IDOK; });
    }
    ~AlarmsRecipes() override { win32::setMessageBoxPresenter(saved_); }

    // May be called again after the root has changed; MultiPageGroups depends on a second call
    // clearing the prepared state.
    void attach() { project_.setProjectHandle(image_.get()); }

    // String folder entries 0.. with the given texts.
    void strings(std::initializer_list<const char*> texts) {
        // Each text gets a block one byte longer than itself and only its characters are copied,
        // so the terminator is the block's last byte, which must already be zero.
        const VADDR table = image_.block(texts.size() * kStringEntrySize);
        WORD i = 0;
        for (const char* text : texts) {
            const VADDR block = image_.block(std::strlen(text) + 1);
            std::memcpy(image_.bytes(block), text, std::strlen(text));
            writeField<DWORD>(image_.bytes(table) + i * kStringEntrySize, kStringEntryText, block);
            ++i;
        }
        // The count is written last from the running index, so it equals the number of texts
        // given.
        image_.setWord(kStringCount, i);
        image_.setDword(kStringTable, table);
    }

    // A recipe field record with `count` values of `type`, each value record given.
    void recipeField(BYTE* field, WORD type, std::initializer_list<std::pair<WORD, DWORD>> values, WORD count) {
        // Byte 95 set to 2 marks the field as a recipe field; with any other content here the
        // field would not be taken for one, as RecipeValuesOfOneField shows with a zeroed record.
        field[95] = 2;
        const VADDR block = image_.block(values.size() * 16);
        std::size_t i = 0;
        for (auto [text, number] : values) {
            // A value record is 16 bytes long: a string index at 4 and a number at 6. A text field
            // uses the index, so {3, 0} with the strings of the recipe page test reads as "Hot".
            writeField<WORD>(image_.bytes(block) + i * 16, 4, text);
            writeField<DWORD>(image_.bytes(block) + i * 16, 6, number);
            ++i;
        }
        // The count is stored as given and not derived from the values, so a record can claim more
        // values than its block holds.
        writeField<WORD>(field, 40, count);
        writeField<DWORD>(field, 42, block);
        writeField<WORD>(field, 46, type);
    }

    // Page records with the given recipe set counts; each page's fields come from `fields`.
    BYTE* pages(std::initializer_list<WORD> sets, std::initializer_list<WORD> fieldCounts) {
        // Both lists are walked in step without a length check, so fieldCounts needs at least as
        // many entries as sets.
        const VADDR block = image_.block(sets.size() * sizeof(sPAGEREC));
        std::size_t i = 0;
        auto count = fieldCounts.begin();
        for (WORD s : sets) {
            BYTE* page = image_.bytes(block) + i * sizeof(sPAGEREC);
            writeField<WORD>(page, 0, static_cast<WORD>(i));
            writeField<WORD>(page, 60, s);
            // A page with a field count of 0 gets neither a count nor a table address, so
            // fieldOf() must not be used on it.
            if (*count) {
                const VADDR fields = image_.block(*count * kFieldSize);
                writeField<WORD>(page, 50, *count);
                writeField<DWORD>(page, 52, fields);
            }
            ++count;
            ++i;
        }
        image_.setWord(kPageCount, static_cast<WORD>(sets.size()));
        image_.setDword(kPages, block);
        return image_.bytes(block);
    }
    BYTE* fieldOf(BYTE* pageTable, std::size_t page, std::size_t field) {
        // Takes the table address from the page record itself, so it works only after pages() has
        // linked the fields. The field index is not checked against the page's count.
        const VADDR fields = readField<DWORD>(pageTable + page * sizeof(sPAGEREC), 52);
        return image_.bytes(fields) + field * kFieldSize;
    }

    win32::MessageBoxPresenter saved_;
    // Declared before project_, so it is destroyed after it: the image is still there while the
    // project that points into it goes away.
    rptest::BareProject image_;
    CProject project_;
};

TEST_F(AlarmsRecipes, PopupTexts) {
    // Byte 421 selects the text and byte 422 matters for mode 3 only. Delays up to 126 count in
    // steps of 10 ms, so 50 gives 500 and 126 gives 1260. From 127 on the text is in seconds and
    // matches the low seven bits: 127 stays 127, and 130 & 0x7F is 2.
    const struct {
        BYTE mode, delay;
        const char* text;
    } cases[] = {{0, 0, "Default"},
                 {1, 0, "Disable alarm popup"},
                 {2, 0, "Show immediately on any alarm"},
                 {3, 50, "Set delay after last keystroke: 500 [msec]"},
                 {3, 126, "Set delay after last keystroke: 1260 [msec]"},
                 {3, 127, "Set delay after last keystroke: 127 [sec]"},
                 {3, 130, "Set delay after last keystroke: 2 [sec]"},
                 {4, 0, "N.A."}};
    attach();
    for (const auto& c : cases) {
        image_.setByte(421, c.mode);
        image_.setByte(422, c.delay);
        EXPECT_STREQ(project_.AlarmPopupText(), c.text) << int(c.mode) << " " << int(c.delay);
    }
}

TEST_F(AlarmsRecipes, AlarmBlocksAndAlarmFlags) {
    // One 118-byte block record whose dword at 108 leads to two alarm records of 16 bytes each.
    // The block's own word at 4 holds the alarm count, the word at 8 the update cycle.
    const VADDR blocks = image_.block(118);
    const VADDR alarms = image_.block(2 * 16);
    BYTE* block = image_.bytes(blocks);
    writeField<WORD>(block, 4, 2);
    writeField<WORD>(block, 8, 0x85);
    writeField<DWORD>(block, 108, alarms);
    BYTE* records = image_.bytes(alarms);
    // The two flag bytes have no bit in common: 0x41 must raise acknowledgement alone, 0x1E the
    // other five flags. Four set bits give five flags there, so at least one flag is not simply a
    // set bit of its own.
    records[0] = 0x41;
    writeField<WORD>(records, 8, 12);
    records[16] = 0x1E;
    image_.setByte(kAlarmBlockCount, 1);
    image_.setDword(kAlarmBlocks, blocks);
    image_.setByte(457, 1);
    image_.setByte(421, 2);
    attach();

    EXPECT_EQ(project_.GetNumOfAlarmBlocks(), 1);
    EXPECT_EQ(project_.GetNumOfAlarms(0), 2);
    alarm_block_desc blockDesc;
    // On success the getter fills the caller's descriptor and returns that same pointer; a null
    // return means that the index was refused.
    ASSERT_EQ(project_.GetAlarmBlockData(0, &blockDesc), &blockDesc);
    EXPECT_EQ(blockDesc.valid, 1u);
    EXPECT_EQ(blockDesc.updateCycle, 0x85u);
    EXPECT_EQ(blockDesc.alarmCount, 2u);
    EXPECT_STREQ(blockDesc.popupOption, "Show immediately on any alarm");
    EXPECT_EQ(blockDesc.timeAndDateDisplay, 0u);
    // With no plug-in the reference is shown as a list of byte values. Nothing was written into it
    // here, so five zeros are expected.
    EXPECT_STREQ(blockDesc.reference, "00, 00, 00, 00, 00");

    alarm_desc alarm;
    ASSERT_EQ(project_.GetAlarmData(0, 0, &alarm), &alarm);
    EXPECT_EQ(alarm.number, 1u);
    EXPECT_EQ(alarm.page, 12u);
    const DWORD first[6] = {alarm.acknowledgement, alarm.printAcknowledgeTime, alarm.logToEventList,
                            alarm.printAlarmOn,    alarm.printAlarmOff,        alarm.messageOnly};
    const DWORD expectedFirst[6] = {1, 0, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(first[i], expectedFirst[i]) << i;
    ASSERT_EQ(project_.GetAlarmData(0, 1, &alarm), &alarm);
    const DWORD second[6] = {alarm.acknowledgement, alarm.printAcknowledgeTime, alarm.logToEventList,
                             alarm.printAlarmOn,    alarm.printAlarmOff,        alarm.messageOnly};
    const DWORD expectedSecond[6] = {0, 1, 1, 1, 1, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(second[i], expectedSecond[i]) << i;

    // Indexes outside the tables, and a count larger than the alarm block.
    EXPECT_EQ(project_.GetAlarmData(0, 2, &alarm), nullptr);
    EXPECT_EQ(project_.GetAlarmData(1, 0, &alarm), nullptr);
    EXPECT_EQ(project_.GetAlarmData(-1, 0, &alarm), nullptr);
    EXPECT_EQ(project_.GetAlarmBlockData(1, &blockDesc), nullptr);
    // Index 2 now passes the count of 50, but the alarm block is only 32 bytes long, so the limit
    // has to come from the block's size.
    writeField<WORD>(block, 4, 50);
    EXPECT_EQ(project_.GetAlarmData(0, 2, &alarm), nullptr);
    // Nine blocks are claimed while the table holds one; block 3 must count as having no alarms.
    image_.setByte(kAlarmBlockCount, 9);
    EXPECT_EQ(project_.GetNumOfAlarms(3), 0);
}

TEST_F(AlarmsRecipes, PasswordsReadWithinTheirRecord) {
    // Room for three records of 20 bytes, though the count below says two: the third is there to
    // show that the count is obeyed. A record holds the text at 0 to 4, flags at 5, and the first
    // and last page at 6 and 8.
    const VADDR table = image_.block(3 * 20);
    BYTE* records = image_.bytes(table);
    std::memcpy(records, "1234", 4);
    // 0x20 and the second record's 0xDF are complements. The first must leave all seven flags at 0
    // and the second set all seven, so bit 5 belongs to none of them.
    records[5] = 0x20;
    writeField<WORD>(records, 6, 3);
    writeField<WORD>(records, 8, 17);
    // An unterminated text stops at the flag byte.
    std::memcpy(records + 20, "ABCDE", 5);
    records[25] = 0xDF;
    image_.setByte(kPasswordCount, 2);
    image_.setDword(kPasswords, table);
    image_.setWord(kPasswordTimeout, 300);
    attach();

    EXPECT_EQ(project_.GetNumOfPasswords(), 2);
    EXPECT_EQ(project_.GetPasswordTimeout(), 300);
    pass_desc desc;
    project_.GetPasswordData(0, &desc);
    EXPECT_STREQ(desc.password, "1234");
    for (int i = 0; i < 7; ++i) EXPECT_EQ(desc.flags[i], 0u) << i;
    EXPECT_EQ(desc.firstPage, 3u);
    EXPECT_EQ(desc.lastPage, 17u);
    project_.GetPasswordData(1, &desc);
    EXPECT_STREQ(desc.password, "ABCDE");
    for (int i = 0; i < 7; ++i) EXPECT_EQ(desc.flags[i], 1u) << i;
    // Index 2 lies past the count of 2, so the text must be empty even though memory for a third
    // record exists.
    pass_desc untouched;
    project_.GetPasswordData(2, &untouched);
    EXPECT_STREQ(untouched.password, "");
}

TEST_F(AlarmsRecipes, AlarmFontFromTheAlarmSet) {
    const VADDR setup = image_.block(64);
    const VADDR extension = image_.block(256);
    // The font is reached in two steps: the root leads to the setup block, whose dword at 32 leads
    // to the extension. That block starts with one flag byte and the LOGFONT follows at byte 1,
    // unaligned, hence the copy by memcpy.
    writeField<DWORD>(image_.bytes(setup), 32, extension);
    image_.setDword(kSetupBlock, setup);
    LOGFONT font{};
    font.lfHeight = -13;
    std::strcpy(font.lfFaceName, "Courier");
    std::memcpy(image_.bytes(extension) + 1, &font, sizeof font);
    attach();

    // 0x01 alone does not make the alarm set extended, 0x04 does and brings the font with it, and
    // 0x02 is extended but must return no font although the same LOGFONT bytes are still in place.
    const struct {
        BYTE flags;
        bool extended;
        bool ownFont;
    } cases[] = {{0x01, false, false}, {0x04, true, true}, {0x02, true, false}};
    for (const auto& c : cases) {
        image_.bytes(extension)[0] = c.flags;
        EXPECT_EQ(project_.ExtendedAlarmUsed(), c.extended) << int(c.flags);
        const LOGFONT* own = project_.GetAlarmCustomFont();
        ASSERT_EQ(own != nullptr, c.ownFont) << int(c.flags);
        if (own) {
            EXPECT_EQ(own->lfHeight, -13);
            EXPECT_STREQ(own->lfFaceName, "Courier");
        }
    }
}

TEST_F(AlarmsRecipes, RecipePagesKeepOnlyFieldsWithValues) {
    strings({"Mixing", "Cooling", "Baking", "Hot"});
    // Page 0: sets but no field with values; page 1: no sets; page 2: two sets,
    // one numeric field with one value and one text field.
    BYTE* table = pages({3, 0, 2}, {1, 0, 2});
    fieldOf(table, 0, 0)[95] = 2;  // a recipe field without a value block
    recipeField(fieldOf(table, 2, 0), 1, {{0, 42}}, 1);
    recipeField(fieldOf(table, 2, 1), 0, {{3, 0}}, 1);
    attach();

    ASSERT_TRUE(project_.RCPPrepareAll());
    // Page 0 is left out of the list for lack of values, yet its three sets still count towards
    // the maximum.
    EXPECT_EQ(project_.largestRecipeSetCount, 3u);
    ASSERT_EQ(project_.RCPGetNumOfPagesWithRecipes(), 1);
    // The list stores the page's index in the project, 2, while the RCP getters below take the
    // position in this list, 0.
    EXPECT_EQ(project_.recipePageIndexes.GetAt(0), 2);
    EXPECT_STREQ(project_.recipePageNames.GetAt(0), "Baking");
    EXPECT_EQ(project_.RCPGetNumOfFieldsOnPage(0), 2);
    EXPECT_EQ(project_.RCPGetNumOfFieldsOnPage(1), -1);
    EXPECT_EQ(project_.RCPGetNumOfFieldsOnPage(-1), -1);
    const CStringArray* numeric = project_.RCPGetListOfDefinedValues(0, 0);
    ASSERT_NE(numeric, nullptr);
    // Entry 0 is the field's address text, followed by one value for each set of the page: 1 + 2 =
    // 3. The field has a single value, so it is repeated for the second set.
    ASSERT_EQ(numeric->GetSize(), 3);
    EXPECT_STREQ(numeric->GetAt(0), "00, 00, 00, 00, 00");
    EXPECT_STREQ(numeric->GetAt(2), numeric->GetAt(1));
    const CStringArray* text = project_.RCPGetListOfDefinedValues(0, 1);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->GetSize(), 3);
    EXPECT_STREQ(text->GetAt(1), "Hot");
    EXPECT_STREQ(text->GetAt(2), "Hot");
    EXPECT_EQ(project_.RCPGetListOfDefinedValues(0, 2), nullptr);

    // A value count past the value block reads the values that are there.
    writeField<WORD>(fieldOf(table, 2, 1), 40, 40000);
    ASSERT_TRUE(project_.RCPPrepareAll());
    EXPECT_EQ(project_.RCPGetListOfDefinedValues(0, 1)->GetSize(), 3);

    // No page with sets: the lists are emptied.
    for (std::size_t p = 0; p < 3; ++p) writeField<WORD>(table + p * sizeof(sPAGEREC), 60, 0);
    EXPECT_FALSE(project_.RCPPrepareAll());
    EXPECT_EQ(project_.RCPGetNumOfPagesWithRecipes(), 0);
    EXPECT_EQ(project_.largestRecipeSetCount, 0u);
}

TEST_F(AlarmsRecipes, RecipeValuesOfOneField) {
    strings({"Low", "High"});
    attach();
    tagFIELDREC field{};
    auto* bytes = reinterpret_cast<BYTE*>(&field);
    CStringArray values;
    // The zeroed record is not a recipe field: the result is -1 and the array gets no entries,
    // which differs from a recipe field with no values, where 0 is returned and the array is
    // filled.
    EXPECT_EQ(project_.GetRecipeParameterSet(&field, &values, nullptr, 3), -1);
    EXPECT_EQ(values.GetSize(), 0);

    // The field record lies on the stack, but its value block is in the image, since the stored
    // address is looked up there.
    recipeField(bytes, 0, {{1, 0}, {0, 0}}, 2);
    EXPECT_EQ(project_.GetRecipeParameterSet(&field, &values, nullptr, 4), 2);
    // The field's own values come first, index 1 as "High" and index 0 as "Low", then the last one
    // fills up to the four sets asked for. The return value counts only the field's own values, 2.
    const char* expected[] = {"High", "Low", "Low", "Low"};
    ASSERT_EQ(values.GetSize(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(values.GetAt(i), expected[i]) << i;

    // No values at all: the sets are filled with empty texts.
    values.RemoveAll();
    writeField<WORD>(bytes, 40, 0);
    EXPECT_EQ(project_.GetRecipeParameterSet(&field, &values, nullptr, 2), 0);
    ASSERT_EQ(values.GetSize(), 2);
    EXPECT_STREQ(values.GetAt(0), "");
}

TEST_F(AlarmsRecipes, MultiPageGroups) {
    const VADDR table = image_.block(10);
    const VADDR groups = image_.block(3 * 10);
    const VADDR ids = image_.block(3 * 2);
    writeField<WORD>(image_.bytes(table), 4, 3);
    writeField<DWORD>(image_.bytes(table), 6, groups);
    BYTE* records = image_.bytes(groups);
    writeField<WORD>(records, 4, 3);
    writeField<DWORD>(records, 6, ids);
    // 0x8003 reads back as 3, without its top bit, while 0x8000, which has no other bit set, keeps
    // it and reads back as 32768.
    writeField<WORD>(image_.bytes(ids), 0, 0x8003);
    writeField<WORD>(image_.bytes(ids), 2, 0x8000);
    writeField<WORD>(image_.bytes(ids), 4, 12);
    writeField<WORD>(records + 10, 4, 0);        // a group without pages
    // The third group shares the identifier block of the first. The block has room for three
    // words, so 5000 must come down to 3.
    writeField<WORD>(records + 20, 4, 5000);     // a count past its identifier block
    writeField<DWORD>(records + 20, 6, ids);
    attach();

    EXPECT_EQ(project_.multiPagePrepared, 0);
    EXPECT_FALSE(project_.RCPPrepareMultipageRecipes());  // no group table yet
    // The mark is set even though preparing failed; only attaching again takes it back to 0.
    EXPECT_EQ(project_.multiPagePrepared, 1);
    image_.setDword(kRecipeGroups, table);
    attach();
    EXPECT_EQ(project_.multiPagePrepared, 0);
    ASSERT_TRUE(project_.RCPPrepareMultipageRecipes());
    // The group without pages is dropped, so group 1 is the third record of the table.
    ASSERT_EQ(project_.RCPGetNumOfMultiPageGroups(), 2);
    const CStringArray* group = project_.RCPGetMultiPageGroup(0);
    ASSERT_EQ(group->GetSize(), 3);
    EXPECT_STREQ(group->GetAt(0), "3");
    EXPECT_STREQ(group->GetAt(1), "32768");
    EXPECT_STREQ(group->GetAt(2), "12");
    EXPECT_EQ(project_.RCPGetMultiPageGroup(1)->GetSize(), 3);
    EXPECT_EQ(project_.RCPGetMultiPageGroup(2), nullptr);
    EXPECT_TRUE(project_.RCPIsPageInMultiPageGroup(12));
    EXPECT_FALSE(project_.RCPIsPageInMultiPageGroup(4));
}

TEST_F(AlarmsRecipes, NothingWithoutAProject) {
    // This project never gets a handle, so the calls must give their empty results instead of
    // reading through a missing root.
    CProject empty;
    alarm_block_desc block;
    alarm_desc alarm;
    pass_desc password;
    EXPECT_EQ(empty.GetNumOfAlarmBlocks(), 0);
    EXPECT_EQ(empty.GetAlarmBlockData(0, &block), nullptr);
    EXPECT_EQ(empty.GetAlarmData(0, 0, &alarm), nullptr);
    empty.GetPasswordData(0, &password);
    EXPECT_STREQ(password.password, "");
    EXPECT_FALSE(empty.ExtendedAlarmUsed());
    EXPECT_EQ(empty.GetAlarmCustomFont(), nullptr);
    EXPECT_FALSE(empty.RCPPrepareAll());
    EXPECT_STREQ(empty.GetRecipeType2String(nullptr), "");
}

}  // namespace
