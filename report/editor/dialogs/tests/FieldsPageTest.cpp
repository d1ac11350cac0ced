// The project information fields page: one checked entry per included field,
// select and deselect all, and OK writing the included flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reportdialogs/CProjectInfoFieldsPage.h"
#include "reporteditor/resource.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

class FieldsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        fields.push_back(std::make_unique<CFieldDesc>("A", true));
        fields.push_back(std::make_unique<CFieldDesc>("B", false));
        fields.push_back(std::make_unique<CFieldDesc>("C", true));
        page.SetFields(&fields);
        sheet.AddPage(&page);
    }
    std::vector<bool> checks() {
        std::vector<bool> shown;
        for (int i = 0; i < page.GetCheckList().GetCount(); ++i) shown.push_back(page.GetCheckList().GetCheck(i));
        return shown;
    }
    std::vector<bool> included() const {
        std::vector<bool> flags;
        for (const auto& field : fields) flags.push_back(field->m_bIncluded);
        return flags;
    }

    CFieldDescArray fields;
    CProjectInfoFieldsPage page;
    CPropertySheet sheet{"Project Information Table Properties"};
};

TEST_F(FieldsPageTest, ShowsEachFieldCheckedWhenIncludedAndDeselectAllEmptiesTheTable) {
    win32::scriptNextDialog([&](win32::DialogPilot& sheetPilot) {
        win32::DialogPilot pilot(page.m_hWnd);
        EXPECT_EQ(pilot.items(IDC_INFO_FIELD_LIST), (std::vector<std::string>{" A", " B", " C"}));
        EXPECT_EQ(checks(), (std::vector<bool>{true, false, true}));
        EXPECT_EQ(pilot.selection(IDC_INFO_FIELD_LIST), 0);
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(page.m_hWnd, IDOK))) << "the page's Close button is hidden";
        EXPECT_EQ(win32::findLayoutProblems(page.m_hWnd), std::vector<std::string>{});
        win32::renderWindowToPng(sheetPilot.dialog(), (testsupport::dialogPictureFolder() / "report-info-fields.png").string());
        pilot.press(IDC_DESELECT_ALL_FIELDS);
        EXPECT_EQ(checks(), (std::vector<bool>{false, false, false}));
        sheetPilot.press(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(included(), (std::vector<bool>{false, false, false}));
}

TEST_F(FieldsPageTest, SelectAllChecksEveryEntryAndOnlyOkWritesIt) {
    win32::scriptNextDialog([&](win32::DialogPilot& sheetPilot) {
        win32::DialogPilot pilot(page.m_hWnd);
        pilot.press(IDC_SELECT_ALL_FIELDS);
        EXPECT_EQ(checks(), (std::vector<bool>{true, true, true}));
        sheetPilot.press(IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(included(), (std::vector<bool>{true, false, true})) << "Cancel writes nothing";

    win32::scriptNextDialog([&](win32::DialogPilot& sheetPilot) {
        win32::DialogPilot pilot(page.m_hWnd);
        EXPECT_EQ(checks(), (std::vector<bool>{true, false, true})) << "opened again from the fields";
        pilot.press(IDC_SELECT_ALL_FIELDS);
        sheetPilot.press(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(included(), (std::vector<bool>{true, true, true}));
}

TEST_F(FieldsPageTest, SpaceAndDoubleClickToggleTheCurrentEntry) {
    win32::scriptNextDialog([&](win32::DialogPilot& sheetPilot) {
        win32::DialogPilot pilot(page.m_hWnd);
        pilot.choose(IDC_INFO_FIELD_LIST, 1);
        pilot.doubleClick(IDC_INFO_FIELD_LIST);
        EXPECT_EQ(checks(), (std::vector<bool>{true, true, true}));
        pilot.type(IDC_INFO_FIELD_LIST, " ");
        EXPECT_EQ(checks(), (std::vector<bool>{true, false, true}));
        sheetPilot.press(IDOK);
    });
    sheet.DoModal();
    EXPECT_EQ(included(), (std::vector<bool>{true, false, true}));
}

}  // namespace
