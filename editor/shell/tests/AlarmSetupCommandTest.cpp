// "Alarms" of the started editor: a project without alarm blocks opens the
// alarm property sheet, whose options become the project's through the
// alarm setup command and survive a save and a reopen; a project with a
// block opens the first block's alarm list instead.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "model/alarms/AlarmBlock.h"
#include "model/alarms/AlarmData.h"
#include "model/panel/PanelDisplayData.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/PavDocTemplate.h"
#include "shell/project/ProjectData.h"
#include "model/alarms/AlarmRecords.h"
#include "win32/memory.h"
#include "alarmgrids/AlarmGridDoc.h"
#include "alarmgrids/AlarmViews.h"

namespace {

// Walks the started editor through its alarm command from end to end. A test opens a wizard-made
// project, puts alarm blocks or classes into the document's alarm data and sends the command. It
// then works the property sheet through a script, or types into the grid view of the list that
// opened. Most of the tests then save, close and reopen the project and compare what they read
// before and after. The reopen hands back a new document, so pointers and references into the old
// one must be fetched again.
constexpr UINT kAlarms = 32792;
constexpr int kPopupAtOnce = 1452;
constexpr int kTimeDateOff = 3043;
constexpr int kInOrder = 6410;
constexpr int kAutoScroll = 1277;

class AlarmSetupCommandTest : public shelltest::EditorFixture {
protected:
    // The ini files are laid out before the editor starts. A failed start gives null, so the tests
    // assert the result before they use it.
    CPavimoDoc* openProject() {
        shipIniFiles();
        if (!start()) return nullptr;
        newProjectThroughWizard("Alarms");
        return app->GetCurrentDoc();
    }
    // SendMessage returns only when the handler has finished, modal sheet included. Dialog scripts
    // must therefore be queued before this call, and results can be checked right after it.
    void command(UINT id) { app->m_pMainWnd->SendMessage(WM_COMMAND, id); }
    // Joins the two parts into one comparable number: major 5 and minor 60 give 560. This orders
    // correctly while the minor part stays below 100.
    static int firmware() {
        const sDISPLAYREC& display = model::CurrentDisplayRecord();
        return display.firmwareMajor * 100 + display.firmwareMinor;
    }
};

TEST_F(AlarmSetupCommandTest, TheSheetsOptionsBecomeTheProjectsAndSurviveASave) {
    CPavimoDoc* doc = openProject();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->GetAlarmData(), nullptr);
    // This is what makes the command open the sheet; with a block present it would open a list and
    // leave the script unused.
    ASSERT_EQ(doc->GetAlarmData()->GetBlock(1), nullptr) << "a new project has no alarm block";
    // Decided once, because it steers both the tick in the sheet and the value expected after the
    // reopen.
    const bool orderOffered = firmware() >= 700;
    bool autoScroll = false;
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        EXPECT_EQ(sheet.caption(), "Alarms");
        // An ASSERT in this lambda leaves only the lambda, not the test.
        auto* shown = dynamic_cast<CPropertySheet*>(CWnd::FromHandle(sheet.dialog()));
        ASSERT_NE(shown, nullptr);
        // The options sit on the active page, a window of its own, so they need a second pilot; OK
        // belongs to the sheet around it.
        win32::DialogPilot options(shown->GetActivePage()->GetSafeHwnd());
        options.press(kPopupAtOnce);
        options.press(kTimeDateOff);
        if (orderOffered) options.check(kInOrder, true);
        // Read while the page still exists. The test sets no value here, it only remembers the
        // state for the scroll time check at the end.
        autoScroll = options.isChecked(kAutoScroll);
        sheet.press(IDOK);
    });
    command(kAlarms);
    // A script still waiting would mean that the sheet never opened.
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    const CAlarmOptions& options = doc->GetAlarmData()->GetOptions();
    EXPECT_EQ(options.popupMode, ALARM_POPUP_AT_ONCE);
    EXPECT_EQ(options.timeDateOff, 1);
    EXPECT_TRUE(doc->IsModified());

    // Cancel changes nothing.
    win32::scriptNextDialog([](win32::DialogPilot& sheet) {
        auto* shown = dynamic_cast<CPropertySheet*>(CWnd::FromHandle(sheet.dialog()));
        win32::DialogPilot page(shown->GetActivePage()->GetSafeHwnd());
        // Something is pressed before Cancel, and the popup mode must still be the one stored by
        // the first sheet.
        page.press(1451);
        sheet.press(IDCANCEL);
    });
    command(kAlarms);
    EXPECT_EQ(doc->GetAlarmData()->GetOptions().popupMode, ALARM_POPUP_AT_ONCE);

    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    // A fresh reference is needed, as the earlier one points into the document that was closed.
    const CAlarmOptions& reopened = doc->GetAlarmData()->GetOptions();
    EXPECT_EQ(reopened.popupMode, ALARM_POPUP_AT_ONCE);
    EXPECT_EQ(reopened.timeDateOff, 1);
    EXPECT_EQ(reopened.inOrder, orderOffered ? 1 : 0);
    // Compares two truths, so it checks both directions: an unticked box at firmware 580 must give
    // 255, while a ticked box, or firmware 559, must give anything but 255.
    EXPECT_EQ(reopened.scrollTime == 255, !autoScroll && firmware() >= 560);
}

TEST_F(AlarmSetupCommandTest, AProjectWithABlockOpensTheFirstBlocksList) {
    CPavimoDoc* doc = openProject();
    ASSERT_NE(doc, nullptr);
    CAlarmData* alarms = doc->GetAlarmData();
    auto* block = new CAlarmBlock;
    block->SetBlockSize(16);
    // The block has to be in the alarm data before the command is sent, since its presence is what
    // selects the list instead of the sheet.
    ASSERT_TRUE(alarms->AddBlock(block));
    command(kAlarms);
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    const std::vector<CDocument*>& open = app->m_pAlarmTemplate->GetDocuments();
    ASSERT_EQ(open.size(), 1u);
    // A search from the back limited to position 0 is a test for a prefix, so the rest of the
    // title may vary.
    EXPECT_EQ(std::string(open.front()->GetTitle().GetString()).rfind("Block1-", 0), 0u) << open.front()->GetTitle().GetString();
}

// Alarms typed into the block's alarm list are there again, with their
// link pages, after the project was saved, closed and opened.
TEST_F(AlarmSetupCommandTest, AlarmsTypedIntoTheListSurviveASaveAndAReopen) {
    CPavimoDoc* doc = openProject();
    ASSERT_NE(doc, nullptr);
    CAlarmData* alarms = doc->GetAlarmData();
    // A second page: the alarms link to the first one, not the last.
    ASSERT_TRUE(doc->GetChunks()->chunks.pages.InsertPage(1));
    auto* block = new CAlarmBlock;
    block->AddRecords(CAlarmBlock::kMaxRecords);  // as a new block comes
    ASSERT_TRUE(alarms->AddBlock(block));
    command(kAlarms);
    const std::vector<CDocument*>& open = app->m_pAlarmTemplate->GetDocuments();
    ASSERT_EQ(open.size(), 1u);
    ASSERT_FALSE(open.front()->GetViews().empty());
    auto* view = dynamic_cast<CAlarmGridView*>(open.front()->GetViews().front());
    ASSERT_NE(view, nullptr);

    struct Row {
        ROWCOL row;
        const char* message;
        const char* linkPage;
    };
    // Rows 3 and 4 stay untouched, so a save that closed up the gap would move row 5 and fail. The
    // link is typed as the cell's text: "1: Start" must end as value 1, "0" as no page.
    const Row rows[] = {{1, "Pump off", "0"}, {2, "Tank full", "1: Start"}, {5, "Valve stuck", "0"}};
    CGXViewGrid& grid = view->Grid();
    for (const Row& r : rows) {
        grid.SetCurrentCell(r.row, kAlarmColMessage);
        ASSERT_TRUE(grid.SetCurrentCellText(r.message));
        ASSERT_TRUE(grid.StoreCurrentCell());
        grid.SetCurrentCell(r.row, kAlarmColLinkPage);
        // The link steps are not asserted here; a link that was not taken shows up when the typed
        // rows are compared below.
        grid.SetCurrentCellText(r.linkPage);
        grid.StoreCurrentCell();
    }
    // Takes the current cell off the last link typed before the block is read.
    grid.SetCurrentCell(1, kAlarmColMessage);
    // Serves both the typed and the reopened block, giving entries such as "Tank full|1". A
    // missing record becomes "-", which keeps the entries in step and fails the comparison instead
    // of dereferencing null.
    const auto rowsOf = [&](const CAlarmBlock& shown) {
        std::vector<std::string> seen;
        for (const Row& r : rows) {
            const CAlarmRecord* record = shown.GetRecord(static_cast<int>(r.row));
            seen.push_back(record ? std::string(record->GetLanguageText(0).GetString()) + "|" +
                                        std::to_string(record->value1)
                                  : "-");
        }
        return seen;
    };
    // The list edits the very object that was given to AddBlock, so the typed rows can be read
    // through the old pointer.
    const std::vector<std::string> typed = rowsOf(*block);
    // Checked against fixed text before the save; otherwise two equally wrong readings would pass
    // the later comparison.
    ASSERT_EQ(typed, (std::vector<std::string>{"Pump off|0", "Tank full|1", "Valve stuck|0"}));

    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    CAlarmData* reopened = doc->GetAlarmData();
    ASSERT_EQ(reopened->GetBlockCount(), 1);
    ASSERT_NE(reopened->GetBlock(1), nullptr);
    EXPECT_EQ(rowsOf(*reopened->GetBlock(1)), typed);
    EXPECT_EQ(reopened->GetBlock(1)->GetRecordCount(), CAlarmBlock::kMaxRecords);
    EXPECT_EQ(reopened->GetBlock(1)->GetBlockSize(), 16) << "five alarms take one step of sixteen";
}

// An alarm linked to the project's last page keeps its link after a save and
// a reopen: pages are numbered from 1, so the last page is a valid link.
TEST_F(AlarmSetupCommandTest, AnAlarmLinkedToTheLastPageKeepsItsLink) {
    CPavimoDoc* doc = openProject();
    ASSERT_NE(doc, nullptr);
    auto* block = new CAlarmBlock;
    block->AddRecords(CAlarmBlock::kMaxRecords);
    ASSERT_TRUE(doc->GetAlarmData()->AddBlock(block));
    command(kAlarms);
    const std::vector<CDocument*>& open = app->m_pAlarmTemplate->GetDocuments();
    ASSERT_EQ(open.size(), 1u);
    auto* view = dynamic_cast<CAlarmGridView*>(open.front()->GetViews().front());
    ASSERT_NE(view, nullptr);
    CGXViewGrid& grid = view->Grid();
    grid.SetCurrentCell(1, kAlarmColMessage);
    ASSERT_TRUE(grid.SetCurrentCellText("Door open"));
    ASSERT_TRUE(grid.StoreCurrentCell());
    grid.SetCurrentCell(1, kAlarmColLinkPage);
    // The boundary case: with one page, link 1 equals the page count. A range test that took links
    // as counted from 0 would ask for 1 < 1 and drop it.
    grid.SetCurrentCellText("1: Start");  // the new project's one page
    grid.StoreCurrentCell();
    grid.SetCurrentCell(1, kAlarmColMessage);
    ASSERT_EQ(block->GetRecord(1)->GetLinkPage(), 1);

    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    const CAlarmBlock* reopened = doc->GetAlarmData()->GetBlock(1);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetRecord(1)->GetLinkPage(), 1);
    EXPECT_EQ(reopened->GetRecord(1)->GetFlags(), 1);
}

// Classes made in the class window and the alarms of those classes typed into
// the alarm list, saved, closed and opened: each alarm comes back with a class
// of the attributes it was given.
TEST_F(AlarmSetupCommandTest, AlarmsKeepTheAttributesOfTheirClassesOverASaveAndAReopen) {
    CPavimoDoc* doc = openProject();
    ASSERT_NE(doc, nullptr);
    CAlarmData* alarms = doc->GetAlarmData();
    auto* classWindow = dynamic_cast<CPavGridTemplate*>(app->m_pAlarmClassTemplate);
    ASSERT_NE(classWindow, nullptr);
    ASSERT_NE(classWindow->OpenGridDocument("Classes", alarms, alarms), nullptr);
    auto* classView = dynamic_cast<CAlarmClassView*>(app->m_pAlarmClassTemplate->GetDocuments().front()->GetViews().front());
    ASSERT_NE(classView, nullptr);
    struct ClassRow {
        const char* name;
        const char* ack;
        const char* messageOnly;
        const char* printEvents;
    };
    const ClassRow classRows[] = {{"Trip", "1", "0", "7"}, {"Info", "0", "1", "0"}};
    auto& classGrid = classView->Grid();
    // Shared by the class rows and the alarm rows, and set back to 1 between them.
    ROWCOL row = 1;
    for (const ClassRow& c : classRows) {
        const std::pair<ROWCOL, const char*> cells[] = {{kClassColName, c.name},
                                                        {kClassColAck, c.ack},
                                                        {kClassColMessageOnly, c.messageOnly},
                                                        {kClassColPrintEvents, c.printEvents}};
        for (const auto& [col, text] : cells) {
            classGrid.SetCurrentCell(row, col);
            classGrid.SetCurrentCellText(text);
            classGrid.StoreCurrentCell();
        }
        ++row;
    }
    classGrid.SetCurrentCell(1, kClassColName);
    // Also catches class cells that were not taken, as the loop above ignores the results of its
    // grid calls.
    ASSERT_EQ(alarms->GetClasses().size(), 2u);

    // The classes come first because the alarm list names a class by its text, and that name must
    // already exist.
    auto* block = new CAlarmBlock;
    block->AddRecords(CAlarmBlock::kMaxRecords);
    ASSERT_TRUE(alarms->AddBlock(block));
    command(kAlarms);
    auto* view = dynamic_cast<CAlarmGridView*>(app->m_pAlarmTemplate->GetDocuments().front()->GetViews().front());
    ASSERT_NE(view, nullptr);
    const std::pair<const char*, const char*> alarmRows[] = {{"Pump trip", "Trip"}, {"Shift change", "Info"}};
    CGXViewGrid& grid = view->Grid();
    row = 1;
    for (const auto& [message, className] : alarmRows) {
        grid.SetCurrentCell(row, kAlarmColMessage);
        ASSERT_TRUE(grid.SetCurrentCellText(message));
        ASSERT_TRUE(grid.StoreCurrentCell());
        grid.SetCurrentCell(row, kAlarmColClass);
        grid.SetCurrentCellText(className);
        grid.StoreCurrentCell();
        ++row;
    }
    grid.SetCurrentCell(1, kAlarmColMessage);
    // An alarm as text, then its class's attribute flags (acknowledge, message
    // only, logging, printing) and log mask: what the file keeps of a class.
    const auto looksOf = [](CAlarmData& set) {
        std::vector<std::string> seen;
        // Without a first block the loop does not run and the list stays empty, which cannot equal
        // the two expected entries.
        const CAlarmBlock* shown = set.GetBlock(1);
        for (int r = 1; shown && r <= 2; ++r) {
            const CAlarmRecord* record = shown->GetRecord(r);
            const CAlarmGroupData* group = record ? record->GetClass(&set) : nullptr;
            // The mask 0x5F leaves bits 0x20 and 0x80 out of the comparison. "Info" sets only
            // message only and gives 2; "Trip" sets acknowledge and print events 7 and gives 92,
            // which is 64 + 16 + 8 + 4.
            seen.push_back(group ? std::string(record->GetLanguageText(0).GetString()) + "|" +
                                       std::to_string(group->GetImage().attributes & 0x5F) + "|" +
                                       std::to_string(group->GetImage().flags & 0x0F00)
                                 : "-");
        }
        return seen;
    };
    const std::vector<std::string> typed = looksOf(*alarms);
    ASSERT_EQ(typed, (std::vector<std::string>{"Pump trip|92|0", "Shift change|2|0"}));

    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    CAlarmData* reopened = doc->GetAlarmData();
    EXPECT_EQ(looksOf(*reopened), typed);
    // One class for each look the alarms use, none made up beyond them.
    EXPECT_EQ(reopened->GetClasses().size(), 2u);

    // The reopened project stores its classes into its image as a new one
    // does, so that a download takes them along.
    ASSERT_TRUE(doc->CommitToImage(doc->GetCommitTarget()));
    ASSERT_NE(g_pProject, nullptr);
    // Copies the four bytes out, so the offset need not be aligned. It checks no bounds: the
    // caller must have resolved at least offset + 4 bytes.
    const auto pointerAt = [](std::span<const BYTE> bytes, std::size_t offset) {
        DWORD value = 0;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    };
    // Follows the addresses from setup block to extension to class table, ruling out an empty span
    // before each read. The 36 bytes asked for are just enough for the address at offset 32.
    const auto setup = win32::resolve(g_pProject->setupBlock, 36);
    ASSERT_FALSE(setup.empty());
    const auto extension = win32::resolve(pointerAt(setup, 32), model::alarmext::kMinimumSize);
    ASSERT_FALSE(extension.empty()) << "the reopened project has no alarm options for its classes";
    const auto table = win32::resolve(pointerAt(extension, model::alarmext::kClassTable), 8);
    ASSERT_FALSE(table.empty());
    // The first value of the table is read as a count here, not as an address.
    EXPECT_EQ(pointerAt(table, 0), 2u);
}

}  // namespace
