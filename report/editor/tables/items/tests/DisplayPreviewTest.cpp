// The display preview item on synthetic projects: its per-page lists, the
// special pages added to the page list, the data sets a print takes with
// their headings and spacers, and its stored settings.
#include <gtest/gtest.h>

#include "TablesFixture.h"
#include "afxui/CWinApp.h"
#include "afx/CArchive.h"
#include "afx/CMemFile.h"
#include "reportlayout/CTableContainer.h"
#include "reporttableitems/DisplayPreviewItem.h"
#include "reporttables/PageViewTables.h"
#include "reporttables/SimpleTables.h"
#include "reporttables/ResourceTables.h"
#include "reporttables/CTableVariableList.h"

namespace {

using namespace tablestest;
using namespace projectrecord;

using Selection = int[CTableMirakPageViewItem::kDataSetCount];

// Builds synthetic project bytes for the preview item and turns its results into plain vectors, so
// a test compares a whole page list or container in one expectation. A test attaches a record,
// defines special pages if it wants any, and then constructs the item, because the constructor is
// what reads the project. The print tests then pass a selection and a page list to
// AppendPrintTables, which may extend that list.
class DisplayPreviewTest : public TablesTest {
protected:
    // Special pages of the given numbers are defined in `record`.
    void specialPages(sPROJECT* record, std::initializer_list<int> numbers) {
        // Slot n lies at offset 10 + 4 * (n - 1), so number 1 goes to 10 and number 8 to 38. With
        // 52 bytes the highest number that fits is 10, whose slot ends at byte 50.
        const VADDR table = image_.block(52);
        for (int number : numbers)
            writeField<DWORD>(image_.bytes(table), 10 + 4 * (number - 1), image_.block(400));
        // The flag and the table address are written together, and before the item is constructed;
        // a later change would not be in the lists it has already built.
        writeField<DWORD>(record, kSpecialPagesPresent, 1);
        writeField<DWORD>(record, kSpecialPages, table);
    }
    static std::vector<UINT> entries(const CUIntArray& list) {
        std::vector<UINT> out;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) out.push_back(list.GetAt(i));
        return out;
    }
    static void fill(CUIntArray& list, std::initializer_list<UINT> pages) {
        for (UINT page : pages) list.Add(page);
    }
    // What the container got: 'P' picture, 'L' pictures list, 'V' variables,
    // 'H' heading, 'S' spacer, each with the page it names.
    static std::vector<std::string> added(const CTableContainer& container) {
        // A table of another class, or a null entry, comes out as "?", so an unexpected table
        // breaks the comparison instead of vanishing from it.
        std::vector<std::string> out;
        for (int i = 0; i < container.GetTableCount(); ++i) {
            CRpTable* table = container.GetTableAt(i);
            if (auto* dummy = dynamic_cast<CTableDummy*>(table))
                out.push_back((dummy->GetMode() == CTableDummy::kSpacer ? "S" : "H") + std::to_string(dummy->GetPage()));
            else if (auto* view = dynamic_cast<CTableMirakPageView*>(table))
                out.push_back("P" + std::to_string(view->GetPage()));
            else if (auto* pictures = dynamic_cast<CTablePicturesList*>(table))
                out.push_back("L" + std::to_string(pictures->GetPage()));
            else if (auto* variables = dynamic_cast<CTableVariableList*>(table))
                out.push_back("V" + std::to_string(variables->GetPage()));
            else
                out.push_back("?");
        }
        return out;
    }
};

TEST_F(DisplayPreviewTest, EveryPageAndSpecialPageHasItsTables) {
    sPROJECT* record = attachSynthetic(3, 1);
    specialPages(record, {1, 8});
    CTableMirakPageViewItem item(&project_);
    EXPECT_EQ(item.GetName(), "Display Preview");
    EXPECT_EQ(item.GetType(), 213);
    EXPECT_EQ(item.GetPageCount(), 3);
    // The three project pages take indexes 0 to 2 and the special pages follow from 3. Index 11 is
    // the last one, although just two special pages are defined here.
    EXPECT_NE(item.GetPageViewTable(11), nullptr);
    EXPECT_EQ(item.GetPageViewTable(12), nullptr);
    EXPECT_NE(item.GetRecipesTable(11), nullptr);
    EXPECT_NE(item.GetVariablesTable(2), nullptr);
    EXPECT_EQ(item.GetVariablesTable(3), nullptr) << "special pages have no variables";
    EXPECT_EQ(item.GetPicturesTable(-1), nullptr);
    // Index 10 is the eighth special page, counted from index 3, and its table names it 0x8000 +
    // 8.
    EXPECT_EQ(static_cast<CTableMirakPageView*>(item.GetPageViewTable(10))->GetPage(), 0x8008);
    // The tables are kept per page, so code that works through the base class must expect null
    // here.
    EXPECT_EQ(item.GetTable(), nullptr);
    EXPECT_EQ(item.GetPageViewStartPage(12), -1);

    CTableMirakPageViewItem empty(nullptr);
    // Without a project the count is -1, not 0, yet index 0 still holds a set whose view names
    // page -1.
    EXPECT_EQ(empty.GetPageCount(), -1);
    ASSERT_NE(empty.GetPageViewTable(0), nullptr) << "the placeholder set";
    EXPECT_EQ(empty.GetPageViewTable(1), nullptr);
    EXPECT_EQ(static_cast<CTableMirakPageView*>(empty.GetPageViewTable(0))->GetPage(), -1);
}

// The main window stand-in that keeps the progress messages it is sent.
std::vector<std::vector<long long>>& progressSeen() {
    // The window procedure receives no pointer to the test, so both share this list. It lives as
    // long as the process and has to be cleared before a run is measured.
    static std::vector<std::vector<long long>> seen;
    return seen;
}

LRESULT CALLBACK recordProgress(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Every message still goes on to DefWindowProc, which window creation needs; these three are
    // merely noted on the way, in order of arrival.
    if (message >= 9984 && message <= 9986)
        progressSeen().push_back({static_cast<long long>(message), static_cast<long long>(wParam), static_cast<long long>(lParam)});
    return ::DefWindowProc(window, message, wParam, lParam);
}

TEST_F(DisplayPreviewTest, TheRebuildDrivesTheProgressBar) {
    attachSynthetic(3, 1);
    CWinApp app("DisplayPreviewTest");
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = &recordProgress;
    windowClass.lpszClassName = "DisplayPreviewMain";
    RegisterClass(&windowClass);
    HWND handle = CreateWindowEx(0, "DisplayPreviewMain", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    CWnd main;
    main.Attach(handle);
    app.m_pMainWnd = &main;
    progressSeen().clear();
    // Construction is the step being measured: the main window is set just before it and taken
    // away just after, so the messages come from the rebuild inside the constructor.
    CTableMirakPageViewItem item(&project_);
    app.m_pMainWnd = nullptr;
    // The handle is detached before it is destroyed, so the CWnd destructor finds no window left
    // to destroy.
    main.Detach();
    DestroyWindow(handle);
    // For three pages, 9984 carries 0, 1 and 2, and then 0 once more at the end.
    EXPECT_EQ(progressSeen(), (std::vector<std::vector<long long>>{
                                  {9985, 1, 0}, {9986, 0, 2}, {9984, 0, 0}, {9984, 1, 0}, {9984, 2, 0}, {9984, 0, 0}}));
}

TEST_F(DisplayPreviewTest, TheChosenSpecialPagesJoinThePageListOnce) {
    sPROJECT* record = attachSynthetic(3, 1);
    specialPages(record, {1, 8});
    CTableMirakPageViewItem item(&project_);
    EXPECT_EQ(item.GetSpecialPagesPage().m_nAllPages, 0) << "an inserted item starts with none";
    item.GetSpecialPagesPage().m_nAllPages = 1;
    CUIntArray pages;
    fill(pages, {1, 2, 3});
    const Selection all = {1, 1, 1, 1, 1, 1};
    CTableContainer container;
    item.AppendPrintTables(container, all, pages, &project_);
    // The chosen pages are appended to the caller's own list. An entry is 0x8000 plus the page
    // count plus the number: 3 + 1 gives 0x8004 and 3 + 8 gives 0x800B. This differs from the
    // table's GetPage, which leaves the page count out.
    EXPECT_EQ(entries(pages), (std::vector<UINT>{1, 2, 3, 0x8004, 0x800B}));
    CTableContainer again;
    // The same list goes in again with both special entries already present, and they must not be
    // added twice.
    item.AppendPrintTables(again, all, pages, &project_);
    EXPECT_EQ(entries(pages), (std::vector<UINT>{1, 2, 3, 0x8004, 0x800B}));
}

TEST_F(DisplayPreviewTest, HeadingsAndSpacersFollowTheChosenDataSets) {
    attachSynthetic(3, 1);
    CTableMirakPageViewItem item(&project_);
    CUIntArray pages;
    fill(pages, {1, 2, 3});

    // Entries count from 1 and tables from 0, so entry 1 yields "L0".
    const Selection picturesOnly = {1, 0, 0, 0, 0, 0};
    CTableContainer pictures;
    item.AppendPrintTables(pictures, picturesOnly, pages, &project_);
    EXPECT_EQ(added(pictures), (std::vector<std::string>{"L0", "L1", "L2"})) << "empty lists, no heading";

    const Selection variablesOnly = {0, 0, 1, 0, 0, 0};
    CTableContainer variables;
    item.AppendPrintTables(variables, variablesOnly, pages, &project_);
    EXPECT_EQ(added(variables), (std::vector<std::string>{"H0", "V0", "S0", "H1", "V1", "S1", "H2", "V2", "S2"}));
    // Six matches the three headings and three spacers made for this print; the variables tables
    // are not counted among them.
    EXPECT_EQ(item.GetMadeTables().size(), 6u);

    const Selection pictureView = {0, 1, 0, 0, 0, 0};
    CTableContainer view;
    item.AppendPrintTables(view, pictureView, pages, &project_);
    EXPECT_EQ(added(view), (std::vector<std::string>{"P0", "S0", "P1", "S1", "P2", "S2"})) << "the picture stands first";

    // A subset of pages is headed by the pages' own names.
    CUIntArray later;
    fill(later, {2, 3});
    CTableContainer subset;
    item.AppendPrintTables(subset, variablesOnly, later, &project_);
    EXPECT_EQ(added(subset), (std::vector<std::string>{"H1", "V1", "S1", "H2", "V2", "S2"}));
    auto* heading = static_cast<CTableDummy*>(subset.GetTableAt(0));
    // The heading gets its text when it is filled, not when it is appended. Entry 2 is page index
    // 1 and reads "Page 2: "; rfind with position 0 tests for that prefix alone.
    heading->FillFromProject(&project_);
    EXPECT_EQ(text(*heading, 0, 0).rfind("Page 2: ", 0), 0u) << text(*heading, 0, 0);

    // Entries that name no page of the item are passed over.
    CUIntArray damaged;
    // Entry 0 would be index -1 and 99 index 98, and neither exists among three pages. Such an
    // entry leaves no heading or spacer behind either.
    fill(damaged, {0, 99});
    CTableContainer none;
    item.AppendPrintTables(none, variablesOnly, damaged, &project_);
    EXPECT_EQ(none.GetTableCount(), 0);
}

TEST_F(DisplayPreviewTest, TheDataSetsAreStoredAndOlderFilesKeepTwoDefaults) {
    CTableMirakPageViewItem item;
    // An item made without a project starts with 1 here, while one inserted from a project starts
    // with 0.
    EXPECT_EQ(item.GetSpecialPagesPage().m_nAllPages, 1);
    // Zeros are stored so that a value which was not read, and therefore stays 1, can be told from
    // one that was.
    for (int& flag : item.GetDataSets().flags) flag = 0;
    item.GetDataSets().layout = 0;
    item.GetLayoutSettings().SetWidthPercent(85);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        item.Serialize(ar);
    }
    // The same bytes are read twice. At 48 all values come from the record; at 47 the recipes flag
    // and the layout are not taken from it and come out as 1.
    for (const int version : {48, 47}) {
        file.SeekToBegin();
        CTableMirakPageViewItem read;
        SetTemplateFileVersion(version);
        CArchive ar(&file, CArchive::load);
        read.Serialize(ar);
        EXPECT_EQ(read.GetLayoutSettings().GetWidthPercent(), 85);
        EXPECT_EQ(read.GetDataSets().flags[CTableMirakPageViewItem::kPagePicture], 0);
        EXPECT_EQ(read.GetDataSets().flags[CTableMirakPageViewItem::kKeyMacros], 0);
        EXPECT_EQ(read.GetDataSets().flags[CTableMirakPageViewItem::kRecipes], version == 48 ? 0 : 1);
        EXPECT_EQ(read.GetDataSets().layout, version == 48 ? 0 : 1);
    }
    // The template version is global state, so it is set back to 50 for the tests that run
    // afterwards.
    SetTemplateFileVersion(50);
}

}  // namespace
