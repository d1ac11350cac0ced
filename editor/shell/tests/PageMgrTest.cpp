// The page manager's commands, their enable and check rules, the delete
// confirmation, the special-page warning and the go-to-page dialog, run on a
// stand-in document with five pages inside the started editor.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "PageCmdTestHost.h"
#include "pageview/commands/PageCmds.h"
#include "pageview/views/PageScrollTable.h"
#include "kernel/objects/PanelWindow.h"
#include "shell/frame/MainFrame.h"
#include "shell/document/PageMgr.h"
#include "testsupport/DialogPictures.h"

namespace {

using pagecmdtest::FakePageHost;

constexpr UINT kSpecialAlarmPage = 32819;
constexpr UINT kSpecialSystemPage = 32814;

class TestPageMgr : public CPageMgr {
public:
    using CPageMgr::CPageMgr;
    PageCmdHost* host = nullptr;

protected:
    PageCmdHost* GetPageHost() const override { return host; }
};

class PageMgrTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        shipIniFiles();
        ASSERT_TRUE(start());
        manager = std::make_unique<TestPageMgr>(app->m_pMainWnd);
        manager->host = &document;
        savedOptions = PanelWindow().editOptions;
    }
    void TearDown() override {
        PanelWindow().editOptions = savedOptions;
        PanelWindow().specialPage = SPECIAL_PAGE_CODE_REGULAR;
        manager.reset();
        shelltest::EditorFixture::TearDown();
    }

    void run(UINT id) { manager->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    CCmdUI update(UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(manager.get(), FALSE);
        return ui;
    }
    void showSpecialPage(UINT id) {
        document.SetCurrentPage(static_cast<int>(id));
        PanelWindow().editOptions |= EDIT_SPECIAL_PAGE;
        PanelWindow().specialPage = static_cast<WORD>(id - 32811);
    }

    FakePageHost document;
    std::unique_ptr<TestPageMgr> manager;
    WORD savedOptions = 0;
};

TEST_F(PageMgrTest, InsertGoesInFrontOfTheCurrentPageAndAddAfterTheLast) {
    document.SetCurrentPage(3);
    run(32839);
    EXPECT_EQ(document.pages.GetPageCount(), 6);
    EXPECT_EQ(document.PageName(3), "Page 3");
    EXPECT_EQ(document.currentPage, 3);
    run(32840);
    EXPECT_EQ(document.PageName(7), "Page 7");
    EXPECT_EQ(document.currentPage, 7);
}

TEST_F(PageMgrTest, DeletingAsksWithThePageNameAndNoKeepsThePage) {
    document.SetCurrentPage(3);
    boxes.queueAnswer(IDNO);
    run(32841);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "The Page \"P3 \" will be deleted!\nAre you sure ?");
    EXPECT_EQ(boxes.shown()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(document.pages.GetPageCount(), 5);

    boxes.queueAnswer(IDYES);
    run(32841);
    EXPECT_EQ(document.pages.GetPageCount(), 4);
    EXPECT_EQ(document.PageName(3), "P4");
}

TEST_F(PageMgrTest, TheOnlyPageOrASpecialPageCannotBeDeleted) {
    const char* refusal = "Can not delete the Page : The Project shall have atleast one page";
    FakePageHost single(1);
    manager->host = &single;
    EXPECT_FALSE(manager->ConfirmDeletePage(1));
    manager->host = &document;
    showSpecialPage(kSpecialAlarmPage);
    EXPECT_FALSE(manager->ConfirmDeletePage(1));
    ASSERT_EQ(boxes.shown().size(), 2u);
    for (const auto& box : boxes.shown()) EXPECT_EQ(box.text, refusal);
    EXPECT_EQ(document.pages.GetPageCount(), 5);
}

TEST_F(PageMgrTest, PreviousAndNextStopAtTheEndsAndWhileASpecialPageIsShown) {
    struct Case {
        int page;
        bool special;
        bool previous;
        bool next;
    };
    const Case cases[] = {{1, false, false, true}, {3, false, true, true}, {5, false, true, false}, {3, true, false, false}};
    for (const Case& c : cases) {
        document.SetCurrentPage(c.page);
        PanelWindow().editOptions = c.special ? EDIT_SPECIAL_PAGE : 0;
        EXPECT_EQ(update(32843).m_bEnabled, c.previous) << c.page;
        EXPECT_EQ(update(32844).m_bEnabled, c.next) << c.page;
        EXPECT_EQ(update(32839).m_bEnabled, !c.special) << c.page;
    }
    PanelWindow().editOptions = 0;
    document.SetCurrentPage(5);
    run(32844);
    EXPECT_EQ(document.currentPage, 5);
    run(32843);
    EXPECT_EQ(document.currentPage, 4);
    document.SetCurrentPage(1);
    run(32843);
    EXPECT_EQ(document.currentPage, 1);

    manager->host = nullptr;  // no project open
    EXPECT_FALSE(update(32839).m_bEnabled);
    EXPECT_FALSE(update(32842).m_bEnabled);
}

TEST_F(PageMgrTest, SpecialPageWarningShowsUntilItsBoxWasChecked) {
    int warnings = 0;
    auto answer = [&warnings](bool dontShow) {
        win32::scriptNextDialog([&warnings, dontShow](win32::DialogPilot& dialog) {
            ++warnings;
            EXPECT_EQ(dialog.caption(), "Warning !");
            EXPECT_EQ(dialog.text(1300),
                      "Customized special page would substitute existing default implementation of that page on the "
                      "panel.");
            if (dontShow) {
                dialog.check(1301, true);
                win32::renderWindowToPng(dialog.dialog(),
                                         (testsupport::dialogPictureFolder() / "Pavimo_ErrorMessage.png").string());
            }
            dialog.press(IDOK);
        });
    };
    answer(false);
    run(kSpecialAlarmPage);
    EXPECT_EQ(document.currentPage, static_cast<int>(kSpecialAlarmPage));
    EXPECT_EQ(PanelWindow().specialPage, 8);

    run(kSpecialAlarmPage);  // shown already: nothing, not even the warning
    EXPECT_EQ(warnings, 1);

    answer(true);
    run(kSpecialSystemPage);
    EXPECT_EQ(warnings, 2);
    run(32821);  // back to the page being edited
    EXPECT_EQ(document.currentPage, 1);
    run(kSpecialAlarmPage);
    EXPECT_EQ(warnings, 2);
    EXPECT_EQ(document.currentPage, static_cast<int>(kSpecialAlarmPage));
    win32::clearDialogScripts();
}

TEST_F(PageMgrTest, SpecialPageItemsAreCheckedByTheCodeShownAndNamedShortly) {
    showSpecialPage(kSpecialAlarmPage);
    EXPECT_EQ(update(kSpecialAlarmPage).m_nCheck, 1);
    EXPECT_EQ(update(kSpecialSystemPage).m_nCheck, 0);
    EXPECT_TRUE(update(32821).m_bEnabled);
    document.specialMenus = false;
    EXPECT_FALSE(update(kSpecialAlarmPage).m_bEnabled);
    EXPECT_EQ(manager->LookupPageText(32818), "Time & Date");
    EXPECT_EQ(manager->LookupPageText(32839), "");
}

TEST_F(PageMgrTest, GoToPageSelectsTheChosenPage) {
    document.SetCurrentPage(2);
    win32::scriptNextDialog([](win32::DialogPilot& dialog) {
        EXPECT_EQ(dialog.caption(), "Go to page");
        EXPECT_EQ(dialog.selection(1085), 1);
        EXPECT_EQ(dialog.items(1082), (std::vector<std::string>{"P1", "P2", "P3", "P4", "P5"}));
        EXPECT_EQ(dialog.text(1084), "5");
        dialog.choose(1082, 3);
        EXPECT_EQ(dialog.selection(1085), 3);
        win32::renderWindowToPng(dialog.dialog(), (testsupport::dialogPictureFolder() / "Pavimo_GoToPage.png").string());
        dialog.press(IDOK);
    });
    run(32842);
    EXPECT_EQ(document.currentPage, 4);
    EXPECT_EQ(document.commands, (std::vector<int>{PAVCMD_SELECT_PAGE}));
}

TEST_F(PageMgrTest, GoToPageWithoutAChoiceOrWithABadCountChangesNothing) {
    showSpecialPage(kSpecialAlarmPage);
    win32::scriptNextDialog([](win32::DialogPilot& dialog) {
        EXPECT_EQ(dialog.selection(1085), -1);  // a special page is shown
        dialog.press(IDOK);
    });
    run(32863);
    EXPECT_EQ(document.currentPage, static_cast<int>(kSpecialAlarmPage));

    document.SetCurrentPage(2);
    win32::scriptNextDialog([](win32::DialogPilot& dialog) {
        dialog.choose(1085, 4);
        dialog.setText(1084, "4001");
        dialog.press(IDOK);
        EXPECT_FALSE(dialog.ended());  // the count is refused
        dialog.press(IDCANCEL);
    });
    run(32842);
    EXPECT_EQ(document.currentPage, 2);
    EXPECT_TRUE(document.commands.empty());
}

TEST_F(PageMgrTest, PageOptionsRunOneCommandOnOkAndNoneOnCancel) {
    document.SetCurrentPage(2);
    const WORD savedCapabilities = PanelWindow().display.capabilities;
    PanelWindow().display.capabilities |= 0x0080;  // bitmap support: the special pages are listed
    win32::scriptNextDialog([](win32::DialogPilot& dialog) {
        EXPECT_EQ(dialog.caption(), "Page Options");
        EXPECT_FALSE(dialog.isChecked(1214));
        dialog.press(1214);  // page scroll for page 2
        win32::renderWindowToPng(dialog.dialog(), (testsupport::dialogPictureFolder() / "Pavimo_PageOptions.png").string());
        dialog.press(IDOK);
    });
    run(32845);
    PanelWindow().display.capabilities = savedCapabilities;
    EXPECT_EQ(document.commands, (std::vector<int>{PAVCMD_PAGE_OPTIONS}));
    ASSERT_EQ(pageview::PageScrollCount(document.image.Project()), 1);
    EXPECT_EQ(pageview::PageScrollEntries(document.image.Project())[0].page, 2);

    win32::scriptNextDialog([](win32::DialogPilot& dialog) {
        dialog.press(1214);
        dialog.press(IDCANCEL);
    });
    run(32845);
    EXPECT_EQ(document.commands.size(), 1u);
    EXPECT_EQ(pageview::PageScrollCount(document.image.Project()), 1);

    EXPECT_TRUE(update(32845).m_bEnabled);
    showSpecialPage(kSpecialAlarmPage);
    EXPECT_FALSE(update(32845).m_bEnabled);
    win32::clearDialogScripts();
}

}  // namespace
