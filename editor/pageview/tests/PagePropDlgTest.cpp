// The page options dialog on a five-page stand-in document: the page tree,
// the merged (three-state) check boxes over several pages, the scroll
// controls, and the page-name limit on typing, dropping, pasting and label
// editing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PageCmdTestHost.h"
#include "pageview/dialogs/PagePropDlg.h"
#include "pageview/dialogs/PagePropIds.h"
#include "win32/memory.h"
#include "win32ui/clipboard.h"
#include "win32ui/droptarget.h"
#include "win32ui/testing.h"

using pagecmdtest::FakePageHost;

namespace {

// The fixture owns two arrays of five page records that outlive the dialog, so a test can still
// read them after run() returns. run() builds the dialog, and the script acts on it while DoModal
// is in progress, ending it with IDOK or IDCANCEL. The helpers count pages from 1 and the arrays
// from 0, so page 2 is newProps[1].
class PagePropDlgTest : public ::testing::Test {
protected:
    PagePropDlgTest()
        : oldProps(std::make_unique<CPageProps[]>(5)), newProps(std::make_unique<CPageProps[]>(5)) {}
    // A script captures locals of run() by reference, so one that no dialog used must not survive
    // into a later test.
    ~PagePropDlgTest() override { win32::clearDialogScripts(); }

    // Runs the dialog on the page with the script; the dialog's answer.
    INT_PTR run(int page, const std::function<void(CPagePropDlg&, win32::DialogPilot&)>& script) {
        // The count 5 has to match the length of both arrays, since the dialog gets only bare
        // pointers to them.
        CPagePropDlg dialog(&host, nullptr, oldProps.get(), newProps.get(), 5, page);
        // The special pages go in before DoModal, so they are there when the dialog fills its
        // tree.
        dialog.SetSpecialPages(specialPages);
        // DoModal blocks until the dialog closes, so the script has to be registered first.
        // Capturing by reference is enough because DoModal returns before the dialog goes out of
        // scope.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) { script(dialog, pilot); });
        return dialog.DoModal();
    }

    // Selects the pages as Ctrl clicks would and tells the dialog once.
    static void select(CPagePropDlg& dialog, std::initializer_list<int> pages) {
        // The list must not be empty, because its first page becomes the tree's current item
        // before the others are marked as selected too.
        CPageOptTreeCtrl& tree = dialog.GetTree();
        tree.SelectItem(dialog.GetPageItem(*pages.begin()));
        for (const int page : pages) tree.SetItemState(dialog.GetPageItem(page), TVIS_SELECTED, TVIS_SELECTED);
        // The state changes above are followed by one hand-made TVN_SELCHANGED, so the dialog sees
        // the finished selection and not each step towards it.
        NMTREEVIEW notice{};
        notice.hdr = NMHDR{tree.m_hWnd, IDC_PAGE_OPTION_TREE, TVN_SELCHANGED};
        dialog.SendMessage(WM_NOTIFY, IDC_PAGE_OPTION_TREE, reinterpret_cast<LPARAM>(&notice));
    }
    static int checkState(CPagePropDlg& dialog, UINT id) { return static_cast<int>(dialog.IsDlgButtonChecked(id)); }
    // The text is copied into a std::string while the CString from GetItemText still exists.
    static std::string itemText(CPagePropDlg& dialog, int page) {
        return static_cast<LPCSTR>(dialog.GetTree().GetItemText(dialog.GetPageItem(page)));
    }
    // Writes the label straight into the tree, without the TVN_ENDLABELEDIT notice that a user's
    // edit would send.
    static void setItemText(CPagePropDlg& dialog, int page, const std::string& text) {
        dialog.GetTree().SetItemText(dialog.GetPageItem(page), text.c_str());
    }

    FakePageHost host;
    std::unique_ptr<CPageProps[]> oldProps, newProps;
    std::vector<CString> specialPages;
};

TEST_F(PagePropDlgTest, OpensWithEveryPageAndTheCurrentOneSelected) {
    // Any special page makes the tree show the "Special Pages" folder after the last page; its
    // children are the names given here.
    specialPages = {"Data Entry Screen", "System"};
    const INT_PTR answer = run(5, [](CPagePropDlg& dialog, win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Page Options");
        CPageOptTreeCtrl& tree = dialog.GetTree();
        const HTREEITEM root = tree.GetRootItem();
        EXPECT_EQ(std::string(tree.GetItemText(root)), "Pages");
        EXPECT_EQ(tree.GetItemKind(root), PAGEOPT_ROOT);
        std::vector<std::string> children;
        // Walks only the direct children of the root, so the special pages inside the folder do
        // not appear in the list.
        for (HTREEITEM item = tree.GetChildItem(root); item != nullptr; item = tree.GetNextSiblingItem(item))
            children.emplace_back(static_cast<LPCSTR>(tree.GetItemText(item)));
        EXPECT_EQ(children, (std::vector<std::string>{"P1", "P2", "P3", "P4", "P5", "Special Pages"}));
        // The folder has no page number of its own and is reached as the sibling after page 5.
        const HTREEITEM folder = tree.GetNextSiblingItem(dialog.GetPageItem(5));
        EXPECT_EQ(std::string(tree.GetItemText(tree.GetChildItem(folder))), "Data Entry Screen");
        // GetSelection gives zero-based indexes, so page 5 comes back as 4.
        EXPECT_EQ(dialog.GetSelection(), std::vector<int>{4});
        EXPECT_TRUE(pilot.isEnabled(IDC_LINK_PREVIOUS));
        EXPECT_FALSE(pilot.isEnabled(IDC_LINK_NEXT)) << "the last page links to no next page";
        EXPECT_FALSE(pilot.isEnabled(IDC_SCROLL_FREQUENCY)) << "scroll is off";

        tree.SelectItem(tree.GetChildItem(folder));  // a special page is no page
        EXPECT_TRUE(dialog.GetSelection().empty());
        // With no page selected there is no record to write to, so the link and scroll controls
        // must all be off.
        for (const UINT id : {IDC_LINK_PREVIOUS, IDC_LINK_NEXT, IDC_SCROLL_ENABLE, IDC_SCROLL_ROWS})
            EXPECT_FALSE(pilot.isEnabled(static_cast<int>(id))) << id;
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(answer, IDCANCEL);
    // The fixture never fills the records, so the number 3 at index 2 shows that the dialog
    // numbered them, even though it was cancelled.
    EXPECT_EQ(newProps[2].m_nPage, 3);
    EXPECT_EQ(oldProps[2].m_nPage, 3) << "the old records copy the new ones";
}

// Pages 2 and 3 disagree about their previous link. The box shows the
// indeterminate state; unchecked and checked go to both, and the
// indeterminate state again gives each page its own value back.
TEST_F(PagePropDlgTest, IndeterminateStateRestoresEachSelectedPagesOwnValue) {
    // A link flag is 0 or 1, so the checks after the run cannot pass on -1 if the script never
    // ran.
    int own2 = -1, own3 = -1;
    run(2, [&](CPagePropDlg& dialog, win32::DialogPilot& pilot) {
        own3 = newProps[2].m_bLinkPrev;
        // The test does not assume the initial flags. If both are 0, for example, this press gives
        // page 2 a 1 while page 3 keeps 0.
        if (newProps[1].m_bLinkPrev == own3) pilot.press(IDC_LINK_PREVIOUS);  // page 2 alone: now they differ
        own2 = newProps[1].m_bLinkPrev;
        // An ASSERT inside the script leaves only the lambda, not the whole test.
        ASSERT_NE(own2, own3);
        // Selecting both pages is the point from which each page's own value has to be remembered.
        select(dialog, {2, 3});
        EXPECT_EQ(checkState(dialog, IDC_LINK_PREVIOUS), BST_INDETERMINATE);

        struct Step {
            int state;
            int page2;
            int page3;
        };
        // Each press moves the box one state on from indeterminate. With own values 1 and 0 the
        // two pages go to 0 and 0, then 1 and 1, then back to 1 and 0.
        for (const Step step : {Step{BST_UNCHECKED, 0, 0}, Step{BST_CHECKED, 1, 1}, Step{BST_INDETERMINATE, own2, own3}}) {
            pilot.press(IDC_LINK_PREVIOUS);
            ASSERT_EQ(checkState(dialog, IDC_LINK_PREVIOUS), step.state);
            EXPECT_EQ(newProps[1].m_bLinkPrev, step.page2) << step.state;
            EXPECT_EQ(newProps[2].m_bLinkPrev, step.page3) << step.state;
        }
        pilot.press(IDOK);
    });
    // OK is pressed in the restored state, so closing the dialog must not flatten the two values
    // into one.
    EXPECT_EQ(newProps[1].m_bLinkPrev, own2);
    EXPECT_EQ(newProps[2].m_bLinkPrev, own3);
}

// A selection that mixes page 1 with a page that has a predecessor keeps the box usable, but the
// press may write only where a previous page exists.
TEST_F(PagePropDlgTest, PreviousPageOnFirstAndLastLinksOnlyTheLast) {
    run(1, [](CPagePropDlg& dialog, win32::DialogPilot& pilot) {
        EXPECT_FALSE(pilot.isEnabled(IDC_LINK_PREVIOUS)) << "page 1 alone has no previous page";
        select(dialog, {1, 5});
        EXPECT_TRUE(pilot.isEnabled(IDC_LINK_PREVIOUS));
        pilot.press(IDC_LINK_PREVIOUS);
        // Going to page 3 and back makes the dialog work out the box from the records again. Page
        // 1 holds 0 and page 5 holds 1, hence indeterminate.
        select(dialog, {3});
        select(dialog, {1, 5});
        EXPECT_EQ(checkState(dialog, IDC_LINK_PREVIOUS), BST_INDETERMINATE);
        int image = -1, selectedImage = -1;
        dialog.GetTree().GetItemImage(dialog.GetPageItem(5), image, selectedImage);
        EXPECT_EQ(image, 1) << "the item shows its link code";
        pilot.press(IDOK);
    });
    // Page 1 was selected when the box was pressed and must still have no previous link.
    EXPECT_EQ(newProps[0].m_bLinkPrev, 0);
    EXPECT_EQ(newProps[4].m_bLinkPrev, 1);
}

// The frequency and rows shown for several pages are the first page's;
// leaving them alone keeps every page's own, changing them sets all.
TEST_F(PagePropDlgTest, ScrollControlsWriteOnlyWhatTheUserChanged) {
    run(2, [](CPagePropDlg& dialog, win32::DialogPilot& pilot) {
        // Only page 2 is selected here, so scrolling, 5 seconds and 3 rows belong to it alone.
        pilot.press(IDC_SCROLL_ENABLE);
        EXPECT_TRUE(pilot.isEnabled(IDC_SCROLL_FREQUENCY));
        dialog.GetTimer().SetTimerPos(5, TIMER_SECONDS);
        pilot.setText(IDC_SCROLL_ROWS, "3");
        select(dialog, {3});
        // Page 3 gets scrolling and 9 seconds, a frequency different from page 2's, so that a
        // wrong overwrite would show later.
        pilot.press(IDC_SCROLL_ENABLE);
        dialog.GetTimer().SetTimerPos(9, TIMER_SECONDS);
        select(dialog, {2, 3});
        // Both pages scroll, so the box is plainly checked although their frequencies differ.
        EXPECT_EQ(checkState(dialog, IDC_SCROLL_ENABLE), BST_CHECKED);
        // Five seconds read back as 0x85 in the timer's byte, and page 3's nine seconds as 0x89.
        EXPECT_EQ(dialog.GetTimer().GetMirakFlaggedByte(), 0x85) << "the first page's frequency";
        // Leaving and returning without touching the timer must not write the displayed 0x85 into
        // page 3.
        select(dialog, {4});
        select(dialog, {2, 3});
        // The rows are edited while both pages are selected, so page 2's 3 and whatever page 3 had
        // both become 7.
        pilot.setText(IDC_SCROLL_ROWS, "7");
        pilot.press(IDOK);
    });
    EXPECT_EQ(newProps[1].m_bScroll, 1);
    EXPECT_EQ(newProps[1].m_nFrequency, 0x85);
    EXPECT_EQ(newProps[2].m_nFrequency, 0x89) << "page 3 keeps its own frequency";
    EXPECT_EQ(newProps[1].m_nRows, 7);
    EXPECT_EQ(newProps[2].m_nRows, 7);
    // Page 4 was only passed through, so looking at it must not switch its scrolling on.
    EXPECT_EQ(newProps[3].m_bScroll, 0);
}

// A name holds 40 characters whichever way text arrives: a typed (special)
// character or a drop that would pass the limit is refused, pasted text and
// a label edit are cut to it.
TEST_F(PagePropDlgTest, PageNamesHoldFortyCharacters) {
    run(2, [this](CPagePropDlg& dialog, win32::DialogPilot& pilot) {
        CPageOptTreeCtrl& tree = dialog.GetTree();
        // 38 characters leave room for two, so of "abc" the a and b are taken and the c is
        // refused.
        setItemText(dialog, 2, std::string(38, 'n'));
        tree.InsertCharacters("abc");
        EXPECT_EQ(itemText(dialog, 2), std::string(38, 'n') + "ab");
        // Inserted characters must reach the record for language 0 as well as the label.
        EXPECT_EQ(std::string(newProps[1].GetName(0)), std::string(38, 'n') + "ab");
        tree.InsertCharacters("z");
        EXPECT_EQ(itemText(dialog, 2), std::string(38, 'n') + "ab") << "a 40-character name takes no further typed character";

        RECT rect{};
        // TRUE asks for the rectangle of the label text only, so its centre surely hits the item.
        ASSERT_TRUE(tree.GetItemRect(dialog.GetPageItem(3), &rect, TRUE));
        const CPoint onPage3((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        ASSERT_TRUE(tree.GetItemRect(tree.GetRootItem(), &rect, TRUE));
        const CPoint onRoot((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        COleDataObject files(std::vector<std::string>{"/tmp/a.txt"});
        EXPECT_EQ(tree.DragOver(&files, onPage3), DROPEFFECT_NONE) << "only text is taken";
        // "P3" and 39 characters make 41, one too many.
        COleDataObject text = COleDataObject::WithText(std::string(39, 'd'));
        EXPECT_EQ(tree.DragOver(&text, onRoot), DROPEFFECT_NONE);
        // DragOver judges the kind of data and the item under the point, not the length; the limit
        // is applied only in Drop.
        EXPECT_EQ(tree.DragOver(&text, onPage3), DROPEFFECT_COPY);
        EXPECT_FALSE(tree.Drop(&text)) << "P3 and 39 characters pass the limit";
        EXPECT_EQ(itemText(dialog, 3), "P3");
        // "P3" and 38 characters make exactly 40, which is still allowed.
        COleDataObject fits = COleDataObject::WithText(std::string(38, 'd'));
        tree.DragOver(&fits, onPage3);
        EXPECT_TRUE(tree.Drop(&fits));
        EXPECT_EQ(itemText(dialog, 3), "P3" + std::string(38, 'd'));
        // Drop takes no point and works on the item of the last DragOver, so the root has to be
        // dragged over to replace page 3 as the target.
        tree.DragOver(&fits, onRoot);
        EXPECT_FALSE(tree.Drop(&fits)) << "the root is no page";
        EXPECT_EQ(std::string(tree.GetItemText(tree.GetRootItem())), "Pages");

        if (OpenClipboard(dialog.m_hWnd)) {
            EmptyClipboard();
            const std::string pasted(50, 'p');
            // The clipboard needs movable memory, and the extra byte holds the nul that ends
            // CF_TEXT.
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, pasted.size() + 1);
            std::memcpy(GlobalLock(block), pasted.c_str(), pasted.size() + 1);
            GlobalUnlock(block);
            // From here the system owns the block, so the test does not free it.
            SetClipboardData(CF_TEXT, block);
            CloseClipboard();
        }
        select(dialog, {4});
        // This is the paste button; 50 characters come in and the first 40 stay.
        pilot.pressToolbarButton(131, 57637);
        EXPECT_EQ(itemText(dialog, 4), std::string(40, 'p')) << "paste is cut to the limit";

        NMTVDISPINFO edit{};
        std::string typed(45, 'e');
        edit.hdr = NMHDR{tree.m_hWnd, IDC_PAGE_OPTION_TREE, TVN_ENDLABELEDIT};
        edit.item.hItem = dialog.GetPageItem(5);
        // The notice points into typed, which stays alive because SendMessage returns only after
        // the dialog has handled it.
        edit.item.pszText = typed.data();
        dialog.SendMessage(WM_NOTIFY, IDC_PAGE_OPTION_TREE, reinterpret_cast<LPARAM>(&edit));
        EXPECT_EQ(itemText(dialog, 5), std::string(40, 'e')) << "a label edit is cut to the limit";
        edit.item.pszText = nullptr;  // a cancelled edit
        dialog.SendMessage(WM_NOTIFY, IDC_PAGE_OPTION_TREE, reinterpret_cast<LPARAM>(&edit));
        // A null text pointer means that the edit was given up, so the name must be kept and not
        // emptied.
        EXPECT_EQ(itemText(dialog, 5), std::string(40, 'e'));
        pilot.press(IDOK);
    });
    EXPECT_EQ(std::string(newProps[2].GetName(0)), "P3" + std::string(38, 'd'));
    EXPECT_EQ(std::string(newProps[3].GetName(0)), std::string(40, 'p'));
    EXPECT_EQ(std::string(newProps[4].GetName(0)), std::string(40, 'e'));
    // Page 1 was never edited, so its changed flag stays 0 while page 5's is set.
    EXPECT_EQ(newProps[0].m_bNameChanged, 0);
    EXPECT_EQ(newProps[4].m_bNameChanged, 1);
}

TEST_F(PagePropDlgTest, CopyAndCutTakeOnePagesNameToTheClipboard) {
    run(3, [](CPagePropDlg& dialog, win32::DialogPilot& pilot) {
        EXPECT_TRUE(pilot.isToolbarButtonEnabled(131, 57634));
        // Cut has to do both halves: empty the label and leave "P3" on the clipboard.
        pilot.pressToolbarButton(131, 57635);
        EXPECT_EQ(itemText(dialog, 3), "");
        // With two pages selected there is no single name to take, so both buttons go off.
        select(dialog, {1, 2});
        EXPECT_FALSE(pilot.isToolbarButtonEnabled(131, 57634)) << "copy wants at most one page";
        EXPECT_FALSE(pilot.isToolbarButtonEnabled(131, 57635));
        pilot.press(IDOK);
    });
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The handle still belongs to the clipboard, so it is unlocked after reading but not freed.
    HGLOBAL block = GetClipboardData(CF_TEXT);
    ASSERT_NE(block, HGLOBAL{});
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), "P3");
    GlobalUnlock(block);
    CloseClipboard();
    EXPECT_EQ(std::string(newProps[2].GetName(0)), "");
    // An empty name is an edit like any other and has to be marked as a change.
    EXPECT_EQ(newProps[2].m_bNameChanged, 1);
}

// The working language chosen on the text tool bar relabels every page; a
// name edited in one language stays in that language only.
TEST_F(PagePropDlgTest, WorkingLanguageRelabelsThePagesAndKeepsEditsInTheirLanguage) {
    // The languages are added before the dialog opens, because its tool bar lists them from the
    // start.
    host.image.AddLanguages(2);
    run(1, [](CPagePropDlg& dialog, win32::DialogPilot& pilot) {
        EXPECT_EQ(dialog.GetTextToolBar().GetLanguageNames(), (std::vector<std::string>{"Language 1", "Language 2"}));
        // The text is taken by value since the notice wants a writable buffer that lasts through
        // SendMessage.
        auto rename = [&dialog](int page, std::string text) {
            NMTVDISPINFO edit{};
            edit.hdr = NMHDR{dialog.GetTree().m_hWnd, IDC_PAGE_OPTION_TREE, TVN_ENDLABELEDIT};
            edit.item.hItem = dialog.GetPageItem(page);
            edit.item.pszText = text.data();
            dialog.SendMessage(WM_NOTIFY, IDC_PAGE_OPTION_TREE, reinterpret_cast<LPARAM>(&edit));
        };
        rename(1, "Alpha");
        // Languages are picked by zero-based index, so 1 means "Language 2".
        ASSERT_TRUE(dialog.GetTextToolBar().SelectLanguage(1));
        EXPECT_EQ(dialog.GetCurrentLanguage(), 1);
        // Page 1 now shows its name in the second language, which the first edit must not have
        // touched.
        EXPECT_NE(itemText(dialog, 1), "Alpha");
        rename(1, "Beta");
        EXPECT_FALSE(dialog.GetTextToolBar().SelectLanguage(5)) << "no such language";
        ASSERT_TRUE(dialog.GetTextToolBar().SelectLanguage(0));
        EXPECT_EQ(itemText(dialog, 1), "Alpha");
        pilot.press(IDOK);
    });
    // GetName takes the same zero-based language index, so both edits can be read back side by
    // side.
    EXPECT_EQ(std::string(newProps[0].GetName(0)), "Alpha");
    EXPECT_EQ(std::string(newProps[0].GetName(1)), "Beta");
}

TEST_F(PagePropDlgTest, DraggingAnItemOffersItsTextAsPlainText) {
    std::vector<win32::ui::DragRequest> drags;
    // The presenter is shared by the whole process and holds a reference to drags, so the previous
    // one is kept and put back before drags goes away.
    const auto previous = win32::ui::setDragPresenter([&drags](const win32::ui::DragRequest& request) {
        drags.push_back(request);
        return DROPEFFECT_COPY;
    });
    run(2, [](CPagePropDlg& dialog, win32::DialogPilot& pilot) {
        NMTREEVIEW notice{};
        notice.hdr = NMHDR{dialog.GetTree().m_hWnd, IDC_PAGE_OPTION_TREE, TVN_BEGINDRAG};
        // Page 2 is selected but page 4 is dragged: the text has to come from the item in the
        // notice, not from the selection.
        notice.itemNew.hItem = dialog.GetPageItem(4);
        dialog.SendMessage(WM_NOTIFY, IDC_PAGE_OPTION_TREE, reinterpret_cast<LPARAM>(&notice));
        pilot.press(IDCANCEL);
    });
    win32::ui::setDragPresenter(previous);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].text, "P4");
    EXPECT_EQ(drags[0].allowed, DWORD(DROPEFFECT_COPY | DROPEFFECT_MOVE));
}

}  // namespace
