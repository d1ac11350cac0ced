// The tables filled from a project as the editor gets it: the synthetic
// project written to a project file body by the disk project codec and
// decoded again, in two languages.
#include <string>

#include "TablesFixture.h"
#include "TestProject.h"
#include "reporttables/CTableAlarmList.h"
#include "reporttables/CTablePanelSetup.h"
#include "reporttables/CTableUsedMemory.h"
#include "reporttables/CTableVariableList.h"
#include "reporttables/PageViewTables.h"

namespace {

using namespace tablestest;

class CodecProjectTables : public TablesTest {
protected:
    void SetUp() override {
        ASSERT_NE(codec_.saveProject, nullptr);
        const HGLOBAL built = testsupport::BuildSyntheticProject(
            {.pages = 20, .fieldsPerPage = 2, .seed = 5, .languages = 2, .recipes = false});
        body_ = mprjtest::Save(codec_, built);
        testsupport::ReleaseProject(built);
        ASSERT_FALSE(body_.empty());
        loaded_ = mprjtest::Load(codec_, body_);
        ASSERT_NE(loaded_, 0u);
        project_.setProjectHandle(static_cast<sPROJECT*>(GlobalLock(loaded_)));
        win32::scriptNextDialog([](win32::DialogPilot& dialog) {
            dialog.press(724);  // select all
            dialog.press(723);  // OK
        });
        ASSERT_TRUE(project_.DoUserSelection());
        project_.AddLanguageAfterString(true);
    }
    void TearDown() override {
        GetProjectFileStatus() = CFileStatus{};
        if (!loaded_) return;
        GlobalUnlock(loaded_);
        testsupport::ReleaseProject(loaded_);
    }

    mprjtest::Codec codec_;
    std::vector<BYTE> body_;
    HGLOBAL loaded_ = 0;
};

TEST_F(CodecProjectTables, AlarmListHasARowPerAlarmAndLanguage) {
    const int blocks = project_.GetNumOfAlarmBlocks();
    ASSERT_GT(blocks, 0);
    int rows = 1 + 7;
    for (int b = 0; b < blocks; ++b) rows += 1 + 5 + 1 + project_.GetNumOfAlarms(b) * 2;
    CTableAlarmList table;
    table.FillFromProject(&project_);
    EXPECT_EQ(table.GetRowCount(), rows);
    alarm_desc alarm;
    ASSERT_TRUE(project_.GetAlarmData(0, 0, &alarm));
    ASSERT_EQ(alarm.texts.GetSize(), 2);
    EXPECT_EQ(text(table, 8, 9), std::string("\t") + alarm.texts.GetAt(0).GetString());
    EXPECT_EQ(text(table, 9, 9), std::string("\t") + alarm.texts.GetAt(1).GetString());
    EXPECT_NE(text(table, 9, 9).find(" ("), std::string::npos);
    EXPECT_FALSE(table.CheckEmpty(&project_));
}

TEST_F(CodecProjectTables, SummaryAndPanelSetup) {
    GetProjectFileStatus().m_size = static_cast<LONG>(body_.size());
    CTableUsedMemory summary;
    summary.FillFromProject(&project_);
    ASSERT_EQ(summary.GetRowCount(), 6);
    EXPECT_EQ(text(summary, 1, 1), std::to_string(body_.size()) + " [bytes]");
    EXPECT_EQ(text(summary, 3, 1), "20");

    CTablePanelSetup setup;
    setup.FillFromProject(&project_);
    EXPECT_GT(rowOf(setup, "Screen saver for LCD backlight:"), 40);
    EXPECT_FALSE(setup.CheckEmpty(&project_));
}

TEST_F(CodecProjectTables, DataFieldsAndPagePicturesOfADecodedPage) {
    CTableVariableList fields;
    fields.SetPage(0).FillFromProject(&project_);
    EXPECT_EQ(text(fields, 1, 0), "001");
    EXPECT_NE(rowOf(fields, "002"), -1);
    EXPECT_EQ(rowOf(fields, "003"), -1);
    EXPECT_FALSE(fields.CheckEmpty(&project_));

    CTableMirakPageView picture;
    picture.SetPage(0).FillFromProject(&project_);
    ASSERT_EQ(picture.GetRowCount(), 4);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(text(picture, 2 * k, 0).rfind("Page 1: \\\"", 0), 0u);
        EXPECT_NE(text(picture, 2 * k, 0).find(" ("), std::string::npos);
    }
}

}  // namespace
