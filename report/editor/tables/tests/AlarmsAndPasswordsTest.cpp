// The alarm list and the password list filled from alarm blocks and
// password records built in memory, the alarms also in two languages.
#include <cstring>

#include "TablesFixture.h"
#include "afx/CMemFile.h"
#include "reporttables/CTableAlarmList.h"
#include "reporttables/CTablePasswordList.h"
#include "reporteditor/resource.h"

namespace {

using namespace tablestest;
using namespace projectrecord;

class AlarmListTable : public TablesTest {
protected:
    // One block of `count` alarms, update cycle 130; alarm i has flags `flags[i]` and page 10 + i.
    void bareBlock(WORD count, std::initializer_list<BYTE> flags) {
        const VADDR blocks = image_.block(118);
        const VADDR alarms = image_.block(count * 16u);
        writeField<WORD>(image_.bytes(blocks), 4, count);
        writeField<WORD>(image_.bytes(blocks), 8, 130);
        writeField<DWORD>(image_.bytes(blocks), 108, alarms);
        WORD i = 0;
        for (BYTE f : flags) {
            image_.bytes(alarms)[i * 16] = f;
            writeField<WORD>(image_.bytes(alarms) + i * 16, 8, static_cast<WORD>(10 + i));
            ++i;
        }
        image_.setByte(kAlarmBlockCount, 1);
        image_.setDword(kAlarmBlocks, blocks);
    }
};

TEST(AlarmCycleTest, UpdateCycleCodes) {
    const struct {
        DWORD code;
        const char* text;
    } cases[] = {{130, "2 [sec]"}, {50, "500 [msec]"}, {128, "0 [sec]"}, {0, "0 [msec]"}, {255, "127 [sec]"}};
    for (const auto& c : cases) EXPECT_STREQ(AlarmUpdateCycleText(c.code), c.text) << c.code;
}

TEST_F(AlarmListTable, OneBlockOfTwoAlarmsInTwoLanguages) {
    sPROJECT* record = attachSynthetic(1, 2);
    ASSERT_EQ(project_.EnumSelectedLanguages(), 2);
    ASSERT_GE(project_.GetNumOfAlarmBlocks(), 1);
    // The generator's first block, cut down to one block of two alarms.
    auto* root = reinterpret_cast<BYTE*>(record);
    root[kAlarmBlockCount] = 1;
    const VADDR blocks = readField<DWORD>(root, kAlarmBlocks);
    writeField<WORD>(win32::resolve(blocks).data(), 4, 2);

    CTableAlarmList table;
    table.FillFromProject(&project_);
    ASSERT_EQ(table.GetRowCount(), 1 + 1 + 5 + 1 + 2 * 2 + 7);
    EXPECT_EQ(text(table, 1, 0), "Block 01");
    EXPECT_EQ(text(table, 2, 1), "References:");
    EXPECT_EQ(text(table, 6, 1), "Time and date display:");
    EXPECT_EQ(table.GetKeepWithNext(5), 1);
    EXPECT_EQ(table.GetKeepWithNext(6), 0);
    EXPECT_EQ(text(table, 7, 9), "Alarm description");
    EXPECT_EQ(text(table, 8, 1), "001");
    EXPECT_EQ(text(table, 10, 1), "002");
    alarm_desc alarm;
    ASSERT_TRUE(project_.GetAlarmData(0, 0, &alarm));
    ASSERT_EQ(alarm.texts.GetSize(), 2);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(text(table, 8 + k, 9), std::string("\t") + alarm.texts.GetAt(k).GetString());
    EXPECT_EQ(text(table, 12, 0), "Legend:");
    EXPECT_EQ(text(table, 18, 1), "(6)");
    EXPECT_EQ(text(table, 18, 2), "Message only");
    EXPECT_FALSE(table.CheckEmpty(&project_));
}

TEST_F(AlarmListTable, FlagSymbolsFollowTheStyles) {
    // Alarm 1 asks for acknowledgement only (flags 0x41); alarm 2 everything but that (0x1E).
    bareBlock(2, {0x41, 0x1E});
    attachBare();
    Probe<CTableAlarmList> table;
    table.m_nYesSymbolStyle = 1;
    table.m_nNoSymbolStyle = 1;
    table.FillFromProject(&project_);
    const int first = 8;
    EXPECT_EQ(text(table, first, 2), "010");
    EXPECT_TRUE(table.shows(first, 3, IDB_YES_CIRCLE));
    for (int column = 4; column <= 8; ++column) EXPECT_TRUE(table.shows(first, column, IDB_NO_CIRCLE)) << column;
    EXPECT_TRUE(table.shows(first + 1, 3, IDB_NO_CIRCLE));
    for (int column = 4; column <= 8; ++column) EXPECT_TRUE(table.shows(first + 1, column, IDB_YES_CIRCLE)) << column;
    EXPECT_EQ(table.GetRowHeight(first), 4.0f);
    EXPECT_EQ(table.GetCell(first, 9)->m_font, nullptr);
}

TEST_F(AlarmListTable, ExtendedAlarmsGiveTheMessageTheAlarmFont) {
    bareBlock(1, {0});
    const VADDR setup = image_.block(64);
    const VADDR extension = image_.block(256);
    writeField<DWORD>(image_.bytes(setup), 32, extension);
    image_.setDword(kSetupBlock, setup);
    LOGFONT font{};
    font.lfHeight = -13;
    std::strcpy(font.lfFaceName, "Courier");
    std::memcpy(image_.bytes(extension) + 1, &font, sizeof font);
    image_.bytes(extension)[0] = 0x04;
    attachBare();
    ASSERT_TRUE(project_.ExtendedAlarmUsed());
    CTableAlarmList table;
    table.FillFromProject(&project_);
    const auto& own = table.GetCell(8, 9)->m_font;
    ASSERT_NE(own, nullptr);
    EXPECT_STREQ(own->lfFaceName, "Courier");
}

TEST_F(AlarmListTable, ACountPastTheRecordsEndsTheBlock) {
    bareBlock(2, {0, 0});
    attachBare();
    const VADDR blocks = readField<DWORD>(reinterpret_cast<BYTE*>(image_.get()), kAlarmBlocks);
    writeField<WORD>(image_.bytes(blocks), 4, 60000);
    CTableAlarmList table;
    table.FillFromProject(&project_);
    EXPECT_EQ(table.GetRowCount(), 1 + 1 + 5 + 1 + 2 + 7);
    EXPECT_EQ(text(table, 6, 1), "Time and date display:");
    EXPECT_EQ(text(table, 4, 9), "60000");
}

TEST_F(AlarmListTable, NoBlocksGiveTheNotDefinedRow) {
    attachBare();
    CTableAlarmList table;
    table.FillFromProject(&project_);
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(text(table, 1, 0), "Alarms not defined.");
    EXPECT_TRUE(table.CheckEmpty(&project_));
}

TEST_F(AlarmListTable, StylesAreStoredAsTwoBytes) {
    CTableAlarmList written;
    written.m_nYesSymbolStyle = 3;
    written.m_nNoSymbolStyle = 9;  // no symbol of its own
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        written.Serialize(ar);
    }
    EXPECT_EQ(file.GetLength(), 5u * 4 + 2);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CTableAlarmList read;
    SetTemplateFileVersion(50);
    read.Serialize(ar);
    EXPECT_EQ(read.m_nYesSymbolStyle, 3);
    EXPECT_EQ(read.m_nNoSymbolStyle, 0);
}

class PasswordListTable : public TablesTest {
protected:
    // `count` passwords "p<i>", password i granting right (i % 7) and pages i + 1 .. i + 12.
    void passwords(int count, WORD timeout) {
        const VADDR table = image_.block(static_cast<std::size_t>(count) * 20 + 1);
        for (int i = 0; i < count; ++i) {
            BYTE* record = image_.bytes(table) + i * 20;
            record[0] = 'p';
            record[1] = static_cast<BYTE>('0' + i % 10);
            const BYTE bits[7] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x40, 0x80};
            record[5] = bits[i % 7];
            writeField<WORD>(record, 6, static_cast<WORD>(i + 1));
            writeField<WORD>(record, 8, static_cast<WORD>(i + 12));
        }
        image_.setByte(kPasswordCount, static_cast<BYTE>(count));
        image_.setDword(kPasswords, table);
        image_.setWord(kPasswordTimeout, timeout);
        attachBare();
    }
};

TEST_F(PasswordListTable, RowsPlaceholdersAndMasks) {
    const struct {
        int count;
        int rows;
    } cases[] = {{3, 11}, {8, 11}, {12, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        passwords(c.count, 30);
        Probe<CTablePasswordList> table;
        table.FillFromProject(&project_);
        ASSERT_EQ(table.GetRowCount(), c.rows);
        EXPECT_EQ(table.m_nRowCount, c.rows);
        EXPECT_EQ(text(table, 1, 0), "Timeout:");
        EXPECT_EQ(text(table, 1, 1), "30 [s]");
        EXPECT_EQ(text(table, 2, 0), "PSW");
        EXPECT_EQ(text(table, 2, 1), "Active pages");
        EXPECT_EQ(text(table, 2, 8), "ALOGO");
        EXPECT_EQ(text(table, 3, 1), "0001 - 0012");
        for (int row = 3; row < c.rows; ++row) {
            const bool data = row - 3 < c.count;
            EXPECT_EQ(text(table, row, 0), data ? "********" : "---") << row;
            EXPECT_EQ(text(table, row, 1).substr(0, 2), data ? "00" : "--") << row;
            if (!data) {
                for (int column = 2; column < 9; ++column) EXPECT_TRUE(table.shows(row, column, IDB_YES_CHECK)) << row;
            }
        }
        // Password 1 grants TIME only: a check mark there and nothing elsewhere.
        EXPECT_TRUE(table.shows(4, 3, IDB_YES_CHECK));
        EXPECT_TRUE(table.shows(4, 2, IDB_NO_BLANK));
        for (int row = 0; row < c.rows; ++row) EXPECT_EQ(table.GetKeepWithNext(row), 1) << row;
        // No password text reaches a cell.
        for (int i = 0; i < c.count; ++i) {
            const std::string password = {'p', static_cast<char>('0' + i % 10)};
            for (int row = 0; row < c.rows; ++row)
                for (int column = 0; column < 9; ++column)
                    EXPECT_EQ(text(table, row, column).find(password), std::string::npos) << row << " " << column;
        }
        EXPECT_FALSE(table.CheckEmpty(&project_));
    }
}

TEST_F(PasswordListTable, TimeoutZeroIsNotDefined) {
    passwords(1, 0);
    CTablePasswordList table;
    table.FillFromProject(&project_);
    EXPECT_EQ(text(table, 1, 1), "Not defined");
}

TEST_F(PasswordListTable, NoPasswordsGiveTheNotDefinedRow) {
    attachBare();
    CTablePasswordList table;
    table.FillFromProject(&project_);
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(text(table, 1, 0), "Passwords not defined.");
    EXPECT_TRUE(table.CheckEmpty(&project_));
}

}  // namespace
