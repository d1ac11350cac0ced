// "Alarms" of the started editor: a project without alarm blocks opens the
// alarm property sheet, whose options become the project's through the
// alarm setup command and survive a save and a reopen; a project with a
// block opens the first block's alarm list instead.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "model/alarms/AlarmBlock.h"
#include "model/alarms/AlarmData.h"
#include "model/PanelDisplayData.h"
#include "shell/PavimoApp.h"
#include "shell/PavimoDoc.h"
#include "shell/DocumentChunks.h"
#include "alarmgrids/AlarmGridDoc.h"
#include "alarmgrids/AlarmViews.h"

namespace {

constexpr UINT kAlarms = 32792;
constexpr int kPopupAtOnce = 1452;
constexpr int kTimeDateOff = 3043;
constexpr int kInOrder = 6410;
constexpr int kAutoScroll = 1277;

class AlarmSetupCommandTest : public shelltest::EditorFixture {
protected:
    CPavimoDoc* openProject() {
        shipIniFiles();
        if (!start()) return nullptr;
        newProjectThroughWizard("Alarms");
        return app->GetCurrentDoc();
    }
    void command(UINT id) { app->m_pMainWnd->SendMessage(WM_COMMAND, id); }
    static int firmware() {
        const sDISPLAYREC& display = model::CurrentDisplayRecord();
        return display.firmwareMajor * 100 + display.firmwareMinor;
    }
};

TEST_F(AlarmSetupCommandTest, TheSheetsOptionsBecomeTheProjectsAndSurviveASave) {
    CPavimoDoc* doc = openProject();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->GetAlarmData(), nullptr);
    ASSERT_EQ(doc->GetAlarmData()->GetBlock(1), nullptr) << "a new project has no alarm block";
    const bool orderOffered = firmware() >= 700;
    bool autoScroll = false;
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        EXPECT_EQ(sheet.caption(), "Alarms");
        auto* shown = dynamic_cast<CPropertySheet*>(CWnd::FromHandle(sheet.dialog()));
        ASSERT_NE(shown, nullptr);
        win32::DialogPilot options(shown->GetActivePage()->GetSafeHwnd());
        options.press(kPopupAtOnce);
        options.press(kTimeDateOff);
        if (orderOffered) options.check(kInOrder, true);
        autoScroll = options.isChecked(kAutoScroll);
        sheet.press(IDOK);
    });
    command(kAlarms);
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    const CAlarmOptions& options = doc->GetAlarmData()->GetOptions();
    EXPECT_EQ(options.popupMode, ALARM_POPUP_AT_ONCE);
    EXPECT_EQ(options.timeDateOff, 1);
    EXPECT_TRUE(doc->IsModified());

    // Cancel changes nothing.
    win32::scriptNextDialog([](win32::DialogPilot& sheet) {
        auto* shown = dynamic_cast<CPropertySheet*>(CWnd::FromHandle(sheet.dialog()));
        win32::DialogPilot page(shown->GetActivePage()->GetSafeHwnd());
        page.press(1451);
        sheet.press(IDCANCEL);
    });
    command(kAlarms);
    EXPECT_EQ(doc->GetAlarmData()->GetOptions().popupMode, ALARM_POPUP_AT_ONCE);

    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    const CAlarmOptions& reopened = doc->GetAlarmData()->GetOptions();
    EXPECT_EQ(reopened.popupMode, ALARM_POPUP_AT_ONCE);
    EXPECT_EQ(reopened.timeDateOff, 1);
    EXPECT_EQ(reopened.inOrder, orderOffered ? 1 : 0);
    EXPECT_EQ(reopened.scrollTime == 255, !autoScroll && firmware() >= 560);
}

TEST_F(AlarmSetupCommandTest, AProjectWithABlockOpensTheFirstBlocksList) {
    CPavimoDoc* doc = openProject();
    ASSERT_NE(doc, nullptr);
    CAlarmData* alarms = doc->GetAlarmData();
    auto* block = new CAlarmBlock;
    block->SetBlockSize(16);
    ASSERT_TRUE(alarms->AddBlock(block));
    command(kAlarms);
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    const std::vector<CDocument*>& open = app->m_pAlarmTemplate->GetDocuments();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(std::string(open.front()->GetTitle().GetString()).rfind("Block1-", 0), 0u) << open.front()->GetTitle().GetString();
}

// Alarms typed into the block's alarm list are there again, with their
// link pages, after the project was saved, closed and opened.
TEST_F(AlarmSetupCommandTest, AlarmsTypedIntoTheListSurviveASaveAndAReopen) {
    CPavimoDoc* doc = openProject();
    ASSERT_NE(doc, nullptr);
    CAlarmData* alarms = doc->GetAlarmData();
    // A second page, so that the first one is a page an alarm can link to
    // in the file's form of the alarms (which keeps links below the page count).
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
    const Row rows[] = {{1, "Pump off", "0"}, {2, "Tank full", "1: Start"}, {5, "Valve stuck", "0"}};
    CGXViewGrid& grid = view->Grid();
    for (const Row& r : rows) {
        grid.SetCurrentCell(r.row, kAlarmColMessage);
        ASSERT_TRUE(grid.SetCurrentCellText(r.message));
        ASSERT_TRUE(grid.StoreCurrentCell());
        grid.SetCurrentCell(r.row, kAlarmColLinkPage);
        grid.SetCurrentCellText(r.linkPage);
        grid.StoreCurrentCell();
    }
    grid.SetCurrentCell(1, kAlarmColMessage);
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
    const std::vector<std::string> typed = rowsOf(*block);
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

}  // namespace
