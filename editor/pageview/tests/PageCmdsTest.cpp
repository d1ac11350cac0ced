/*
 * Executes the page commands on a FakePageHost and checks everything that refers to a page by
 * number: alarm links, recipes, key macros, report records and the current page. The first group
 * covers inserting, deleting, renaming, selecting and zooming, the second the page options with
 * their scroll table, link words and names. Commands mostly run directly through Execute and
 * Unexecute, and the host's logs show whom they told. Page numbers count from 1, while report
 * records and link words count from 0. Some commands write to the global PanelWindow, so the
 * fixture restores it after each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "PageCmdTestHost.h"
#include "model/alarms/AlarmBlock.h"
#include "model/alarms/AlarmOptions.h"
#include "model/chunks/ProjectImage.h"
#include "pageview/commands/PageCmds.h"
#include "pageview/views/PageScrollTable.h"
#include "panelreports/ReportImage.h"
#include "sPAGEREC.h"
#include "win32/memory.h"

using pagecmdtest::FakePageHost;

namespace {

// An alarm block whose alarms link to the given pages (flag bit 0 set).
CAlarmBlock* BlockLinkingTo(std::initializer_list<int> pages) {
    auto* block = new CAlarmBlock();
    // The records must exist before they are filled. They count from 1, and index moves on only in
    // the flag line, so both calls address the same record.
    block->AddRecords(static_cast<int>(pages.size()));
    int index = 1;
    for (int page : pages) {
        block->GetRecord(index)->SetLinkPage(static_cast<WORD>(page));
        block->GetRecord(index++)->SetFlags(1);
    }
    return block;
}

std::vector<int> LinkPages(const CAlarmData& alarms) {
    std::vector<int> pages;
    for (int b = 1; b <= alarms.GetBlockCount(); ++b)
        for (int i = 1; i <= alarms.GetBlock(b)->GetRecordCount(); ++i)
            pages.push_back(alarms.GetBlock(b)->GetRecord(i)->GetLinkPage());
    return pages;
}

class PageCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // PanelWindow is shared by all tests in the program, so a zoom or edit option left behind
        // would change the outcome of later ones.
        savedWindow_ = PanelWindow().editOptions;
        savedZoom_ = PanelWindow().zoom;
    }
    void TearDown() override {
        PanelWindow().editOptions = savedWindow_;
        PanelWindow().zoom = savedZoom_;
        PanelWindow().specialPage = SPECIAL_PAGE_CODE_REGULAR;
        // The scroll array remains allocated in the project even when its last entry is undone, so
        // it is freed here. Zero means that no test step created one.
        if (VADDR array = pageview::PageScrollArray(host.image.Project())) win32::heapFree(array);
    }

    FakePageHost host;
    WORD savedWindow_ = 0;
    int savedZoom_ = 100;
};

TEST_F(PageCommands, InsertingInFrontOfPage3MovesEveryLaterReferenceUp) {
    host.alarms.AddBlock(BlockLinkingTo({1, 2, 3, 5}));
    host.recipes.AddPage(2);
    host.recipes.AddPage(3);
    host.recipes.AddPage(5);
    host.currentPage = 3;

    // The argument is the page to insert after: 2 makes a new page 3, and the old P3 becomes page
    // 4. Links to 1 and 2 stay, 3 becomes 4 and 5 becomes 6. The current number 3 stays and now
    // means the new page, while the key lists are told the argument, 2.
    CInsertPageCmd command(&host, 2);
    EXPECT_EQ(command.Execute(), 1);

    EXPECT_EQ(host.pages.GetPageCount(), 6);
    EXPECT_EQ(host.PageName(3), "Page 3");
    EXPECT_EQ(host.PageName(4), "P3");
    EXPECT_EQ(host.currentPage, 3);
    EXPECT_EQ(LinkPages(host.alarms), (std::vector<int>{1, 2, 4, 6}));
    EXPECT_EQ(host.recipes.GetPages(), (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(host.keys.log, (std::vector<std::string>{"global inserted 2"}));
    EXPECT_EQ(host.hints, (std::vector<int>{PAVCMD_INSERT_PAGE}));
    EXPECT_EQ(host.alarmHints, (std::vector<int>{PAVCMD_INSERT_PAGE}));
    EXPECT_EQ(command.IsUndoable(), 0);
}

TEST_F(PageCommands, DeletingAPageKeepsTheCurrentPageOnTheSamePage) {
    struct Case {
        int deleted;
        int current;
        int expectedCurrent;
    };
    // Deleting 2 while on 4 moves the current number to 3, the same page. Deleting the last page
    // while on it steps back from 5 to 4. Deleting 4 while on 4 keeps the number, which now shows
    // the old page 5. The number 32819 is not shifted by a deletion.
    const Case cases[] = {{2, 4, 3}, {5, 5, 4}, {4, 2, 2}, {4, 4, 4}, {1, 32819, 32819}};
    for (const Case& c : cases) {
        FakePageHost document;
        document.currentPage = c.current;
        CDeletePageCmd command(&document, c.deleted);
        EXPECT_EQ(command.Execute(), 1);
        EXPECT_EQ(document.pages.GetPageCount(), 4) << c.deleted;
        EXPECT_EQ(document.currentPage, c.expectedCurrent) << c.deleted << " of current " << c.current;
        EXPECT_EQ(document.committedEdits, 1);
    }
}

TEST_F(PageCommands, DeletingSendsReferencesToTheGonePageToPage1AndMovesLaterOnesDown) {
    host.alarms.AddBlock(BlockLinkingTo({1, 2, 3, 5}));
    host.recipes.AddPage(2);
    host.recipes.AddPage(5);
    // Alarm links to page 2 turn to page 1 and lose flag bit 0, while 3 becomes 2 and 5 becomes 4.
    // Recipes differ: their entry for the deleted page is dropped and not redirected, so {2, 5}
    // leaves {4}.
    CDeletePageCmd(&host, 2).Execute();

    EXPECT_EQ(LinkPages(host.alarms), (std::vector<int>{1, 1, 2, 4}));
    EXPECT_EQ(host.alarms.GetBlock(1)->GetRecord(2)->GetFlags() & 1, 0);  // the link flag goes
    EXPECT_EQ(host.alarms.GetBlock(1)->GetRecord(3)->GetFlags() & 1, 1);
    EXPECT_EQ(host.recipes.GetPages(), (std::vector<int>{4}));
    EXPECT_EQ(host.keys.log, (std::vector<std::string>{"global deleted 2"}));
    EXPECT_EQ(host.PageName(2), "P3");
    EXPECT_EQ(host.hints, (std::vector<int>{PAVCMD_DELETE_PAGE}));
}

// The pages a report prints (from 0), in print order.
std::vector<int> ReportPages(const sPROJECT& project) {
    std::vector<int> pages;
    const sREPORTIMAGE* image = GetReportImage(project);
    const sREPORT* report = image ? win32::resolveAs<sREPORT>(image->firstReport) : nullptr;
    // Records form a list linked by addresses that must be resolved at each step, with 0 as the
    // end. A project without a report image or report gives an empty result.
    for (VADDR at = report ? report->firstRecord : 0; at; at = win32::resolveAs<sPRINTRECORD>(at)->next)
        pages.push_back(win32::resolveAs<sPRINTRECORD>(at)->page);
    return pages;
}

TEST_F(PageCommands, ReportPrintRecordsFollowInsertedAndDeletedPages) {
    sPROJECT& project = host.image.Project();
    ASSERT_EQ(CreateReportImage(project), 1);
    ReportPageContext context;
    context.page = 1;
    ASSERT_EQ(AddReport(project, sREPORTSETTINGS{0x45, 0, 0, 0, 1, ' ', 1, 1, 1, 1}, sHFLIST{}, sHFLIST{}, "R",
                        context),
              1);
    for (WORD page : {2, 4}) {
        sPRINTRECORD record{};
        record.page = page;
        AppendPrintRecord(project, record);
    }
    // The new page gets index 2, so records 1, 2, 4 become 1, 3, 5. Deleting page 2 then removes
    // the record for index 1 and moves 3 and 5 down to 2 and 4.
    CInsertPageCmd(&host, 2).Execute();
    EXPECT_EQ(ReportPages(project), (std::vector<int>{1, 3, 5}));
    CDeletePageCmd(&host, 2).Execute();  // page 2 is index 1
    EXPECT_EQ(ReportPages(project), (std::vector<int>{2, 4}));
    FreeReportImage(project);
    // Cleared after the image is freed, so the project keeps no address of it.
    project.reportDefinitions = 0;
}

TEST_F(PageCommands, APageListThatRefusesTheChangeMovesNoReference) {
    host.alarms.AddBlock(BlockLinkingTo({2, 5}));
    host.recipes.AddPage(5);
    host.currentPage = 5;
    // With five pages, inserting after 9 and deleting 7 are both refused by the page list.
    // References may move only when the list has really changed, otherwise the links to page 5
    // would point to the wrong page.
    CInsertPageCmd(&host, 9).Execute();  // beyond the end
    CDeletePageCmd(&host, 7).Execute();  // no such page
    EXPECT_EQ(host.pages.GetPageCount(), 5);
    EXPECT_EQ(host.currentPage, 5);
    EXPECT_EQ(LinkPages(host.alarms), (std::vector<int>{2, 5}));
    EXPECT_EQ(host.recipes.GetPages(), (std::vector<int>{5}));
    EXPECT_TRUE(host.keys.log.empty());
    EXPECT_EQ(host.modified, 0);
}

TEST_F(PageCommands, TheOnlyPageIsNeverDeleted) {
    FakePageHost single(1);
    CDeletePageCmd command(&single, 1);
    // The command reports 1 although the page stays, so the return value does not show whether a
    // page was deleted. The alarm documents are told even so, but nothing counts as modified.
    EXPECT_EQ(command.Execute(), 1);
    EXPECT_EQ(single.pages.GetPageCount(), 1);
    EXPECT_EQ(single.modified, 0);
    EXPECT_EQ(single.alarmHints, (std::vector<int>{PAVCMD_DELETE_PAGE}));
}

TEST_F(PageCommands, RenamingTellsTheViewsOnlyWhenTheyShowThePage) {
    // Page 2 is renamed in both rounds. With page 2 current a hint goes out, with page 4 current
    // none does, yet the change counts as a modification either way.
    for (int current : {2, 4}) {
        FakePageHost document;
        document.currentPage = current;
        CRenamePageCmd command(&document, 2, "Overview");
        EXPECT_EQ(command.Execute(), 1);
        EXPECT_EQ(command.GetState(), PAVCMD_EXECUTED);
        EXPECT_EQ(document.PageName(2), "Overview");
        EXPECT_EQ(document.modified, 1);
        EXPECT_EQ(document.hints.size(), current == 2 ? 1u : 0u);
        EXPECT_EQ(command.Unexecute(), 1);
        EXPECT_EQ(command.GetState(), PAVCMD_UNDONE);
        EXPECT_EQ(document.PageName(2), "P2");
    }
    // A name of 60 characters is cut to kLongestPageName and not refused.
    CRenamePageCmd longName(&host, 1, CString(std::string(60, 'x').c_str()));
    longName.Execute();
    EXPECT_EQ(host.PageName(1), std::string(model::kLongestPageName, 'x'));
}

TEST_F(PageCommands, SelectingShowsThePageOrTheSpecialPageAndUndoGoesBack) {
    host.currentPage = 2;
    // Selecting 32819 sets the special page bit and code 8 in PanelWindow. Undo must reset both
    // along with the page number, or the window would still be in special page mode while page 2
    // is current.
    CSelectPageCmd special(&host, 32819);
    EXPECT_EQ(special.Execute(), 1);
    EXPECT_EQ(host.currentPage, 32819);
    EXPECT_NE(PanelWindow().editOptions & EDIT_SPECIAL_PAGE, 0);
    EXPECT_EQ(PanelWindow().specialPage, 8);
    EXPECT_EQ(host.hints, (std::vector<int>{PAVCMD_SELECT_PAGE}));
    EXPECT_EQ(special.Unexecute(), 1);
    EXPECT_EQ(host.currentPage, 2);
    EXPECT_EQ(PanelWindow().editOptions & EDIT_SPECIAL_PAGE, 0);
    EXPECT_EQ(PanelWindow().specialPage, SPECIAL_PAGE_CODE_REGULAR);
    EXPECT_EQ(host.selectedNodes, (std::vector<int>{32819, 2}));

    CSelectPageCmd same(&host, 2);
    same.Execute();
    EXPECT_EQ(host.hints.size(), 2u);  // the page shown already: no hint
}

TEST_F(PageCommands, ZoomChangesNeverEnterTheHistory) {
    struct Case {
        int zoom;
        int expectedZoom;
        int expectedModified;
    };
    // Values out of range, such as 49 and 900, fall back to 100 and not to the nearest limit, and
    // still count as a change. Asking for the present 100 reports nothing. Best fit takes the
    // host's fitZoom, 150 here.
    const Case cases[] = {{200, 200, 1}, {900, 100, 1}, {49, 100, 1}, {100, 100, 0}, {kZoomBestFit, 150, 1}};
    for (const Case& c : cases) {
        FakePageHost document;
        document.fitZoom = 150;
        // The zoom is global and survives the document of the previous case, so it is set again
        // for each one.
        PanelWindow().zoom = 100;
        CZoomChangeCmd command(&document, c.zoom);
        // Returning 0 is what keeps the command out of the history, even when the zoom did change.
        EXPECT_EQ(command.Execute(), 0) << c.zoom;
        EXPECT_EQ(PanelWindow().zoom, c.expectedZoom) << c.zoom;
        EXPECT_EQ(document.modified, c.expectedModified) << c.zoom;
        EXPECT_EQ(document.hints.size(), static_cast<std::size_t>(c.expectedModified)) << c.zoom;
    }
}

// ---- page options --------------------------------------------------------

class PageOptionsCommand : public PageCommands {
protected:
    // Both arrays filled from the project as it is.
    void Fill() {
        const int count = host.pages.GetPageCount();
        oldProps = std::make_unique<CPageProps[]>(count);
        newProps = std::make_unique<CPageProps[]>(count);
        for (int i = 0; i < count; ++i) {
            // Pages count from 1 and the arrays from 0. Both arrays start out equal, so whatever a
            // test then edits in newProps is the difference the command has to write and later
            // undo.
            newProps[i].FillFromPage(&host.image.Project(), nullptr, nullptr, host.pages.FindPage(i + 1), i + 1);
            oldProps[i].CopyFrom(newProps[i]);
        }
    }
    std::unique_ptr<CPageOptionsCmd> Command() {
        // Both arrays move into the command and are null here afterwards, so Fill must run again
        // before a test edits newProps for another command.
        return std::make_unique<CPageOptionsCmd>(&host, std::move(oldProps), std::move(newProps),
                                                 host.pages.GetPageCount());
    }
    std::array<BYTE, 16> Entry(int i) {
        std::array<BYTE, 16> bytes{};
        std::memcpy(bytes.data(), &pageview::PageScrollEntries(host.image.Project())[i], 16);
        return bytes;
    }
    WORD LinkWord(int page, std::size_t offset) {
        WORD value = 0;
        // Copied bytewise because the offsets used, 41 and 43, are odd and a direct WORD access
        // would be misaligned.
        std::memcpy(&value, reinterpret_cast<BYTE*>(model::GetPageRecord(host.image.Project(), page)) + offset, 2);
        return value;
    }

    std::unique_ptr<CPageProps[]> oldProps, newProps;
};

TEST_F(PageOptionsCommand, PageScrollWritesItsEntryAndUndoRemovesIt) {
    // Sets the row count of the current page, the upper limit for the stored rows: 0 is raised to
    // 1, 40 is lowered to 16, and 3 and 16 stay as they are.
    CurrentPageRowCount() = 16;
    struct Case {
        int rows;
        BYTE stored;
    };
    for (const Case c : {Case{3, 3}, Case{0, 1}, Case{16, 16}, Case{40, 16}}) {
        Fill();
        newProps[1].m_bScroll = 1;
        newProps[1].m_nFrequency = 7;
        newProps[1].m_nRows = c.rows;
        auto command = Command();
        command->Execute();
        ASSERT_EQ(pageview::PageScrollCount(host.image.Project()), 1);
        // Only the byte at index 8 differs between the cases, as it holds the limited row count.
        EXPECT_EQ(Entry(0), (std::array<BYTE, 16>{2, 0, 2, 0, 1, 7, 0x83, 7, c.stored, 0, 0, 0, 0, 0, 0, 0}))
            << c.rows;
        command->Unexecute();
        EXPECT_EQ(pageview::PageScrollCount(host.image.Project()), 0);
        EXPECT_NE(pageview::PageScrollArray(host.image.Project()), 0u);  // the array stays
    }
}

TEST_F(PageOptionsCommand, ScrollOffForEveryPageEmptiesTheTable) {
    Fill();
    for (int i = 0; i < 5; ++i) newProps[i].m_bScroll = 1;
    Command()->Execute();
    EXPECT_EQ(pageview::PageScrollCount(host.image.Project()), 5);
    // The first command took the arrays with it. Filling them again also shows that the scroll
    // flags are read from the table the command wrote.
    Fill();
    EXPECT_EQ(newProps[3].m_bScroll, 1);  // read back from the table
    for (int i = 0; i < 5; ++i) newProps[i].m_bScroll = 0;
    Command()->Execute();
    EXPECT_EQ(pageview::PageScrollCount(host.image.Project()), 0);
}

TEST_F(PageOptionsCommand, LinksAndNamesAreWrittenAndTakenBack) {
    Fill();
    newProps[0].m_bLinkNext = 1;
    newProps[4].m_bLinkPrev = 1;
    newProps[2].SetName(0, "Menu");
    auto command = Command();
    command->Execute();
    // A link word holds the index of its target page, counted from 0, and a page without a link
    // holds its own index. After undo, page 1 therefore has 0 at offset 41 and page 5 has 4 at
    // offset 43.
    EXPECT_EQ(LinkWord(1, 41), 1);  // next of page 1: index 1
    EXPECT_EQ(LinkWord(5, 43), 3);  // previous of page 5: index 3
    EXPECT_EQ(LinkWord(5, 41), 4);  // no next link: its own index
    EXPECT_EQ(host.PageName(3), "Menu");
    EXPECT_EQ(host.hints, (std::vector<int>{PAVCMD_PAGE_OPTIONS}));

    Fill();
    // Code 2 stands for a next link alone and code 1 for a previous link alone.
    EXPECT_EQ(newProps[0].GetLinkCode(), 2);
    EXPECT_EQ(newProps[4].GetLinkCode(), 1);
    EXPECT_EQ(newProps[2].GetName(0), "Menu");

    // The undo works from the arrays the command owns, so the second Fill has no effect on it.
    command->Unexecute();
    EXPECT_EQ(LinkWord(1, 41), 0);
    EXPECT_EQ(LinkWord(5, 43), 4);
    EXPECT_EQ(host.PageName(3), "P3");
    EXPECT_EQ(host.PageName(2), "P2");  // names not edited stay as they were
}

}  // namespace
