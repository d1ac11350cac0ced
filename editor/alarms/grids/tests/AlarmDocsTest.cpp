// The alarm list and alarm class documents edit the project's alarm set in
// place: links, class cells and the new-class row.
#include <gtest/gtest.h>

#include "GridTestHost.h"
#include "alarmgrids/AlarmGridDoc.h"
#include "drawcore/PanelColours.h"

namespace {

using alarms::testing::AddBlock;
using alarms::testing::AddClasses;
using alarms::testing::TestHost;

// Alarms is declared before the document, which holds a pointer to it, so the document is
// destroyed first. AddBlock puts the block into alarms and the fixture keeps just a plain pointer
// to it. Grid row n stands for record n of the block; row 0 is the title row.
struct AlarmListFixture : ::testing::Test {
    AlarmListFixture() {
        // The numbers jump from 3 to 12, so a page can't be mistaken for its position in the list,
        // and a link number with two digits is covered.
        host.pages = {{1, "Start"}, {2, "Pumps"}, {3, "Tanks"}, {12, "Valves"}};
        block = AddBlock(alarms, 8);
        document.InitDocument(&alarms, block);
    }
    TestHost host;
    CAlarmData alarms;
    CAlarmBlock* block = nullptr;
    CAlarmGridDoc document;
};

TEST_F(AlarmListFixture, LinkPageCellsLinkByTheNumberBeforeTheColon) {
    // The number counts and the name after the colon is ignored: "12: x" links page 12 and reads
    // back with the host's own name for it. Text without a colon, such as "5", gives no link, just
    // like page 0 and the empty text, and the cell then shows nothing.
    struct Case {
        const char* text;
        WORD page;
        BYTE flag;
        const char* shown;
    } cases[] = {
        {"12: x", 12, 1, "12: Valves"},
        {"3: Tanks", 3, 1, "3: Tanks"},
        {"5", 0, 0, ""},
        {"0: No Link", 0, 0, ""},
        {"", 0, 0, ""},
    };
    for (const Case& c : cases) {
        // Each case starts from a record that already has a link and its flag. A case that expects
        // 0 therefore proves that the write cleared them, not that they were never set.
        block->GetRecord(2)->SetLinkPage(7);
        block->GetRecord(2)->SetFlags(1);
        ASSERT_TRUE(document.SetCellValue(2, kAlarmColLinkPage, c.text)) << c.text;
        EXPECT_EQ(block->GetRecord(2)->GetLinkPage(), c.page) << c.text;
        // Bit 0 of the flags goes with the link: it is set together with a page number and cleared
        // when the number becomes 0.
        EXPECT_EQ(block->GetRecord(2)->GetFlags() & 1, c.flag) << c.text;
        EXPECT_EQ(document.GetCellValue(2, kAlarmColLinkPage), CString(c.shown)) << c.text;
    }
    EXPECT_TRUE(host.dataChanged);
}

TEST_F(AlarmListFixture, ColumnTwoFollowsPageNamesWithoutTouchingTheAlarm) {
    document.SetCellValue(1, kAlarmColLinkPage, "3: Tanks");
    // The record keeps the number alone and the name is looked up when the cell is read, so
    // renaming a page shows in the cell without a write to the alarm.
    host.pages[3] = "Silos";
    EXPECT_EQ(document.GetCellValue(1, kAlarmColLinkPage), CString("3: Silos"));
    EXPECT_EQ(block->GetRecord(1)->GetLinkPage(), 3);
}

TEST_F(AlarmListFixture, ChoicesListEveryPageAfterNoLink) {
    // The pages are replaced after InitDocument has run, so this also shows that the choices are
    // built from the host's pages at the time of the call. Each choice ends with a line feed, the
    // last one too.
    host.pages = {{1, "Start"}, {2, "Pumps"}};
    EXPECT_EQ(document.GetLinkPageChoices(), CString("0: No Link\n1: Start\n2: Pumps\n"));
}

TEST_F(AlarmListFixture, MessagesGoToTheEditingLanguageAndMissingRowsAreRefused) {
    host.language = 0;
    EXPECT_TRUE(document.SetCellValue(4, kAlarmColMessage, "Pump failed"));
    EXPECT_EQ(block->GetRecord(4)->GetLanguageText(0), CString("Pump failed"));
    EXPECT_EQ(document.GetCellValue(4, kAlarmColMessage), CString("Pump failed"));
    // The write above was accepted, so the counter is set back to zero here; the check below then
    // counts the refused write to row 9 alone, which lies past the eight records.
    host.changes = 0;
    EXPECT_FALSE(document.SetCellValue(9, kAlarmColMessage, "none"));
    EXPECT_EQ(document.GetCellValue(9, kAlarmColMessage), CString());
    EXPECT_EQ(host.changes, 0);
    // Row 0 answers with the column titles and is not part of GetRowCount, which stays at the
    // eight records.
    EXPECT_EQ(document.GetCellValue(0, kAlarmColMessage), CString("Message"));
    EXPECT_EQ(document.GetCellValue(0, kAlarmColLinkPage), CString("Link Page"));
    EXPECT_EQ(document.GetCellValue(0, kAlarmColClass), CString("Class Name"));
    EXPECT_EQ(document.GetRowCount(), 8);
}

TEST_F(AlarmListFixture, TheClassCellShowsOnlyAClassThatExists) {
    AddClasses(alarms, 2);
    document.SetCellValue(1, kAlarmColClass, "B");
    EXPECT_EQ(document.GetCellValue(1, kAlarmColClass), CString("B"));
    // The record takes "0" as its class name as written. The cell is empty because the name is
    // looked up among the existing classes, here A and B, and none matches.
    document.SetCellValue(1, kAlarmColClass, "0");
    EXPECT_EQ(block->GetRecord(1)->ClassName(), CString("0"));
    EXPECT_EQ(document.GetCellValue(1, kAlarmColClass), CString());
}

// Both documents work on the same alarms: the class document edits the classes while the list
// shows what that does to an alarm's class cell. The classes are added before InitDocument, and
// the class document shows one row for each plus the new-class row, so three classes give four
// rows.
struct ClassFixture : ::testing::Test {
    explicit ClassFixture(int classes = 3) {
        AddClasses(alarms, classes);
        list.InitDocument(&alarms, AddBlock(alarms, 2));
        document.InitDocument(&alarms);
    }
    // A colour cell holds its value as unsigned decimal text, so expected colours are turned into
    // the same form before they are compared.
    CString number(unsigned long value) {
        CString text;
        text.Format("%lu", value);
        return text;
    }
    TestHost host;
    CAlarmData alarms;
    CAlarmGridDoc list;
    CAlarmClassDoc document;
};

TEST_F(ClassFixture, TheNewClassRowHoldsTheDefaults) {
    ASSERT_EQ(document.GetRowCount(), 4);
    const int row = 4;
    EXPECT_EQ(document.GetCellValue(row, kClassColName), CString());
    EXPECT_EQ(document.GetCellValue(row, kClassColFg), number(draw::GetPanelBlack()));
    EXPECT_EQ(document.GetCellValue(row, kClassColBg), number(draw::GetPanelWhite()));
    EXPECT_EQ(document.GetCellValue(row, kClassColAckFg), number(draw::GetPanelBlack()));
    EXPECT_EQ(document.GetCellValue(row, kClassColAckBg), number(draw::GetPanelWhite()));
    EXPECT_EQ(document.GetCellValue(row, kClassColEventLog), CString("1"));
    // The cell has one bit for each of three events, and 7 is all three. The acknowledge cell
    // below is empty here, not "0", as no class stands behind this row yet.
    EXPECT_EQ(document.GetCellValue(row, kClassColLogEvents), CString("7"));
    EXPECT_EQ(document.GetCellValue(row, kClassColAck), CString());
    EXPECT_FALSE(document.IsModified());
}

TEST_F(ClassFixture, EditingTheNewClassRowMakesAClassAndAFreshRow) {
    // One write to any cell tried here makes the class: an acknowledge flag is enough, and the
    // name is then filled in. Row 4 becomes the fourth class and row 5 the next new-class row with
    // the defaults again.
    ASSERT_TRUE(document.SetCellValue(4, kClassColAck, "1"));
    ASSERT_EQ(alarms.GetClasses().size(), 4u);
    const CAlarmGroupData* made = alarms.GetClasses().back();
    EXPECT_EQ(made->GetName(), "Unnamed class");
    EXPECT_EQ(document.GetCellValue(4, kClassColName), CString("Unnamed class")) << "the row shows the class's name";
    EXPECT_TRUE(made->RequiresAck());
    EXPECT_EQ(document.GetRowCount(), 5);
    EXPECT_EQ(document.GetCellValue(5, kClassColLogEvents), CString("7"));
    EXPECT_TRUE(host.dataChanged);

    ASSERT_TRUE(document.SetCellValue(5, kClassColName, "Faults"));
    EXPECT_EQ(alarms.GetClasses().back()->GetName(), "Faults");
    EXPECT_EQ(document.GetRowCount(), 6);
}

TEST_F(ClassFixture, FlagCellsSetTheStoredBits) {
    CAlarmGroupData* group = alarms.GetClasses()[0];
    // The three log bits are stored inverted at 0x0700, a set bit meaning that the event is not
    // logged. The cell's 7 therefore stores 0, its 0 stores 0x0700, and 1 stores the inverse, 6,
    // as 0x0600.
    document.SetCellValue(1, kClassColLogEvents, "7");
    EXPECT_EQ(group->GetImage().flags & 0x0700, 0);
    document.SetCellValue(1, kClassColLogEvents, "0");
    EXPECT_EQ(group->GetImage().flags & 0x0700, 0x0700);
    document.SetCellValue(1, kClassColLogEvents, "1");
    EXPECT_EQ(group->GetImage().flags & 0x0700, 0x0600) << "log on alarm on only";

    // The print bits are stored as they are, not inverted, within the mask 0x1C. The cell's 5 sets
    // the outer two, 0x10 and 0x04, and leaves 0x08 clear.
    document.SetCellValue(1, kClassColPrintEvents, "5");
    EXPECT_EQ(group->GetImage().attributes & 0x1C, 0x10 | 0x04) << "alarm on and acknowledgement";
    // The event log flag is inverted as well: clearing the cell sets bit 0x01 and ticking it
    // clears the bit. Event only and message only below are stored straight.
    document.SetCellValue(1, kClassColEventLog, "");
    EXPECT_EQ(group->GetImage().attributes & 0x01, 0x01);
    document.SetCellValue(1, kClassColEventLog, "1");
    EXPECT_EQ(group->GetImage().attributes & 0x01, 0);
    document.SetCellValue(1, kClassColEventOnly, "1");
    EXPECT_TRUE(group->IsEventOnly());
    document.SetCellValue(1, kClassColMessageOnly, "1");
    EXPECT_EQ(group->GetImage().attributes & 0x02, 0x02);

    // A reopened grid shows what was stored.
    CAlarmClassDoc again;
    // A second document has nothing but the stored image to read, so the inverted bits must be
    // turned back on the way out: 0x0600 reads as "1" again.
    again.InitDocument(&alarms);
    EXPECT_EQ(again.GetCellValue(1, kClassColPrintEvents), CString("5"));
    EXPECT_EQ(again.GetCellValue(1, kClassColLogEvents), CString("1"));
    EXPECT_EQ(again.GetCellValue(1, kClassColEventLog), CString("1"));
    EXPECT_EQ(again.GetCellValue(1, kClassColEventOnly), CString("1"));
}

TEST_F(ClassFixture, NamesLoseLineBreaks) {
    // Both the carriage return and the line feed are dropped and nothing takes their place, so the
    // two words run together.
    document.SetCellValue(2, kClassColName, "Two\r\nlines");
    EXPECT_EQ(alarms.GetClasses()[1]->GetName(), "Twolines");
    EXPECT_EQ(document.GetCellValue(2, kClassColName), CString("Twolines"));
}

TEST_F(ClassFixture, AClassAddedAfterADeletionHasANumberOfItsOwn) {
    // Both ends of the range are deleted, here just class 2. Classes 1 and 3 keep their numbers,
    // so a number taken from the count, 2 + 1 = 3, would clash with the class that is left.
    document.DeleteClasses(2, 2);
    ASSERT_EQ(alarms.GetClasses().size(), 2u);
    document.SetCellValue(document.GetRowCount(), kClassColName, "New");
    ASSERT_EQ(alarms.GetClasses().size(), 3u);
    const WORD made = alarms.GetClasses().back()->GetClassNumber();
    EXPECT_NE(made, alarms.GetClasses()[0]->GetClassNumber());
    EXPECT_NE(made, alarms.GetClasses()[1]->GetClassNumber());
}

// TEST_F builds its fixture without arguments, so a different number of classes needs a type of
// its own.
struct FiveClasses : ClassFixture {
    FiveClasses() : ClassFixture(5) {}
};

TEST_F(FiveClasses, DeletingClassesLeavesTheRestAndTheNewClassRow) {
    // The alarm is given class C, which the next step deletes together with B; its class cell must
    // then go empty although the alarm itself was not edited.
    list.SetCellValue(1, kAlarmColClass, "C");
    document.DeleteClasses(2, 3);
    ASSERT_EQ(alarms.GetClasses().size(), 3u);
    EXPECT_EQ(alarms.GetClasses()[1]->GetName(), "D");
    EXPECT_EQ(alarms.GetClasses()[1]->GetClassNumber(), 4) << "later classes keep their numbers";
    EXPECT_EQ(document.GetRowCount(), 4);
    EXPECT_EQ(document.GetCellValue(2, kClassColName), CString("D"));
    EXPECT_EQ(list.GetCellValue(1, kAlarmColClass), CString()) << "its class is gone";

    // Rows have moved up since the first deletion: 2 and 3 now stand for D and E, so A and the
    // new-class row are left.
    document.DeleteClasses(2, 3);
    ASSERT_EQ(alarms.GetClasses().size(), 1u);
    EXPECT_EQ(alarms.GetClasses()[0]->GetName(), "A");
    EXPECT_EQ(document.GetRowCount(), 2);
}

}  // namespace
