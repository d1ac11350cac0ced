// The dictionary tree: what it shows, renames, deletes, its menus, its drag
// record and its pop-up help.
#include <cstring>

#include "TagBenchFixture.h"
#include "tagbench/resource.h"
#include "tagbench/DictionaryDragRecord.h"
#include "tagbench/TagBenchDoc.h"
#include "win32ui/htmlhelp.h"
#include "win32ui/menus.h"
#include "win32ui/testing.h"

namespace tagbenchtest {
namespace {

// Drives the dictionary tree of a running program through key presses, menu commands and direct
// calls, then compares what the tree shows with the database, the open group documents, the
// message boxes and the help requests. Menu commands act on the current item, so tests select an
// item before they send one. Answers to boxes and menus are queued before the action that needs
// them, because the action runs to its end inside SendMessage or the direct call.
class TreeTest : public TagBenchFixture {
protected:
    void SetUp() override {
        TagBenchFixture::SetUp();
        // Kept for the whole test: the path is needed again for SQL queries, document titles and
        // the drag record.
        database = sampleDatabase();
        ASSERT_TRUE(start({"/nosplash", database}));
    }
    // Direct children only, in the order the tree holds them, so comparisons check order as well
    // as names.
    std::vector<std::string> childrenOf(HTREEITEM parent) const {
        std::vector<std::string> names;
        for (HTREEITEM item = tree()->GetChildItem(parent); item != nullptr; item = tree()->GetNextSiblingItem(item))
            names.push_back(tree()->GetItemText(item).str());
        return names;
    }
    // Searches by the text shown now, so a renamed group must be asked for by its new name. Gives
    // nullptr when no group matches.
    HTREEITEM groupItem(const char* dictionary, const char* group) const {
        for (HTREEITEM item = tree()->GetChildItem(tree()->FindDictionaryItem(dictionary)); item != nullptr;
             item = tree()->GetNextSiblingItem(item))
            if (tree()->GetItemText(item) == group) return item;
        return nullptr;
    }
    std::vector<std::pair<UINT, std::string>> menuOf(HTREEITEM item) const {
        const HMENU handle = CreatePopupMenu();
        CMenu menu;
        menu.m_hMenu = handle;
        tree()->ExtendContextMenu(&menu, item);
        std::vector<std::pair<UINT, std::string>> entries;
        for (int i = 0; i < GetMenuItemCount(handle); ++i) {
            // Starts empty so that an entry without text, such as a separator, is recorded as "".
            char text[128] = "";
            GetMenuString(handle, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            entries.emplace_back(GetMenuItemID(handle, i), text);
        }
        // CMenu's destructor destroys the menu it holds. Taking the handle back first leaves
        // DestroyMenu as its one owner.
        menu.m_hMenu = nullptr;
        DestroyMenu(handle);
        return entries;
    }
    std::string database;
};

TEST_F(TreeTest, TheTreeShowsTheDatabaseItsDictionariesAndTheirGroupsButNotTheChecksumGroup) {
    // The root shows the bare file name, not the full path.
    EXPECT_STREQ(tree()->GetItemText(tree()->GetRootItem()).GetString(), "t.mdb");
    EXPECT_EQ(childrenOf(tree()->GetRootItem()), (std::vector<std::string>{"D1", "D2", "Other"}));
    EXPECT_EQ(childrenOf(tree()->FindDictionaryItem("D1")), (std::vector<std::string>{"G"}));
}

TEST_F(TreeTest, RenamesAreCheckedBeforeTheDatabaseSeesThem) {
    const std::string forbidden =
        "Groupname and Dictionaryname cannot contain any of the following characters \\ / : * ? \" < > |";
    // The items are looked up once, while the names are still G and D2. The two renames that
    // succeed stand last, because the "same name" case needs the group to be called G still.
    struct Case {
        const char* what;
        HTREEITEM item;
        const char* text;
        bool kept;
        std::vector<std::string> messages;
    } const cases[] = {
        {"colon", groupItem("D1", "G"), "a:b", false, {forbidden}},
        {"quote", groupItem("D1", "G"), "a\"b", false, {forbidden}},
        {"same name", groupItem("D1", "G"), "G", false, {}},
        {"empty", groupItem("D1", "G"), "", false, {}},
        {"database item", tree()->GetRootItem(), "x.mdb", false, {}},
        {"group", groupItem("D1", "G"), "Pumps", true, {}},
        {"dictionary", tree()->FindDictionaryItem("D2"), "Line 2", true, {}},
    };
    for (const Case& c : cases) {
        boxes.clear();
        if (std::string(c.what) == "dictionary") boxes.queueAnswer(IDOK);  // the library asks to confirm
        // An unchanged name, an empty one and the database item are turned down without a message;
        // only the forbidden characters bring one up.
        EXPECT_EQ(tree()->EndLabelEdit(c.item, c.text) != FALSE, c.kept) << c.what;
        std::vector<std::string> shown = texts();
        // Drops the library's confirmation, so that the rest can be compared with the tree's own
        // messages.
        if (std::string(c.what) == "dictionary" && !shown.empty()) shown.erase(shown.begin());
        EXPECT_EQ(shown, c.messages) << c.what;
    }
    EXPECT_EQ(childrenOf(tree()->FindDictionaryItem("D1")), (std::vector<std::string>{"Pumps"}));
    EXPECT_EQ(queryText(database, "SELECT \"Group\" FROM GroupTable WHERE GroupId = 1"), "Pumps");
    // Group rows carry their dictionary's name, so renaming a dictionary has to reach GroupTable
    // too.
    EXPECT_EQ(queryText(database, "SELECT Dictionary FROM GroupTable WHERE GroupId = 3"), "Line 2");
    EXPECT_NE(tree()->FindDictionaryItem("Line 2"), nullptr);
}

TEST_F(TreeTest, ARenamedGroupRetitlesItsWindow) {
    tree()->SelectItem(groupItem("D1", "G"));
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_OPEN_GROUP);
    // 1 is the GroupId of G in the database; the document is found by id, not by name, so a rename
    // does not lose it.
    CTagBenchDoc* doc = TagBenchGroupTemplate()->FindGroup(1);
    ASSERT_NE(doc, nullptr);
    // Image 1 stands for a group with an open window, image 2 for one whose window has been
    // closed.
    EXPECT_EQ(tree()->ImageOf(*tree()->NodeOf(groupItem("D1", "G"))), 1);
    ASSERT_TRUE(tree()->EndLabelEdit(groupItem("D1", "G"), "Pumps"));
    // The path name joins database, dictionary and group with " : ", and its last part must follow
    // the rename while the window stays open.
    EXPECT_STREQ(doc->GetPathName().GetString(), (database + " : D1 : Pumps").c_str());
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_CLOSE_GROUP);
    EXPECT_EQ(TagBenchGroupTemplate()->FindGroup(1), nullptr);
    EXPECT_EQ(tree()->ImageOf(*tree()->NodeOf(groupItem("D1", "Pumps"))), 2);
}

TEST_F(TreeTest, AGroupOpensOnceAndClosesWithoutQuestions) {
    CGroupManager* d1 = g_pDicMgr->FindGroupManager("D1");
    d1->OpenGroup(nullptr);
    tree()->SelectItem(groupItem("D1", "G"));
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_OPEN_GROUP);
    // One document after both the manager's call with a null argument and the menu command.
    EXPECT_EQ(TagBenchGroupTemplate()->GetDocuments().size(), 1u);
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_CLOSE_ALL_GROUPS);
    EXPECT_TRUE(TagBenchGroupTemplate()->GetDocuments().empty());
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(tree()->ImageOf(*tree()->NodeOf(groupItem("D1", "G"))), 2);
}

TEST_F(TreeTest, DeleteActsByTheKindOfTheCurrentItem) {
    tree()->SelectItem(tree()->GetRootItem());
    tree()->SendMessage(WM_KEYDOWN, VK_DELETE);
    // Delete on the database item does nothing: the three dictionaries are still there.
    EXPECT_EQ(childrenOf(tree()->GetRootItem()).size(), 3u);

    tree()->SelectItem(groupItem("D1", "G"));
    tree()->SendMessage(WM_KEYDOWN, VK_DELETE);
    EXPECT_TRUE(childrenOf(tree()->FindDictionaryItem("D1")).empty());
    // Deleting the group takes its tags with it. No answer was queued for this step, unlike for
    // the dictionary below.
    EXPECT_EQ(queryText(database, "SELECT count(*) FROM TagTable"), "0");

    boxes.queueAnswer(IDYES);
    tree()->SelectItem(tree()->FindDictionaryItem("D2"));
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_DELETE_DICTIONARY);
    // D1 stays in the tree although its last visible group is gone.
    EXPECT_EQ(childrenOf(tree()->GetRootItem()), (std::vector<std::string>{"D1", "Other"}));
    EXPECT_EQ(g_pDicMgr->FindGroupManager("D2"), nullptr);
}

TEST_F(TreeTest, NewGroupAddsTheLibrarysNextFreeName) {
    tree()->SelectItem(tree()->FindDictionaryItem("D1"));
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_NEW_GROUP);
    // The new group is the current item now: New Group needs its dictionary.
    EXPECT_STREQ(tree()->GetItemText(tree()->GetSelectedItem()).GetString(), "New group");
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_NEW_GROUP);
    // Still G and one new group: the second command found a group selected, not a dictionary, and
    // added nothing. Selecting D1 again makes the third command work, and the taken name gets "
    // (1)".
    EXPECT_EQ(childrenOf(tree()->FindDictionaryItem("D1")).size(), 2u);
    tree()->SelectItem(tree()->FindDictionaryItem("D1"));
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_NEW_GROUP);
    EXPECT_EQ(childrenOf(tree()->FindDictionaryItem("D1")), (std::vector<std::string>{"G", "New group", "New group (1)"}));
}

TEST_F(TreeTest, TheContextMenuOffersTheCommandsOfTheItemsKind) {
    using Menu = std::vector<std::pair<UINT, std::string>>;
    // The ids are written as numbers, so a renumbered command shows up here. Each menu starts with
    // a separator, id 0 and no text, which sets the added commands apart from whatever the menu
    // held before.
    EXPECT_EQ(menuOf(tree()->GetRootItem()), (Menu{{0, ""}, {40017, "New Dictionary"}, {40012, "Import Tags"},
                                                   {40010, "Export Tags"}, {40023, "Rename"}}));
    EXPECT_EQ(menuOf(tree()->FindDictionaryItem("D1")),
              (Menu{{0, ""}, {40012, "Import Tags"}, {40010, "Export Tags"}, {40005, "Delete Dictionary"},
                    {40018, "New Group"}, {40023, "Rename"}}));
    EXPECT_EQ(menuOf(groupItem("D1", "G")),
              (Menu{{0, ""}, {40020, "Open Group"}, {40006, "Delete Group"}, {40023, "Rename"}}));
}

TEST_F(TreeTest, TheWorkspaceWindowsMenuOffersDockingAndHidingItself) {
    win32::PopupMenuSink menus;
    CDicWkspWnd& workspace = frame()->GetWorkspace();
    // Queued before the click, since the menu is shown and answered inside SendMessage; the
    // workspace is therefore already hidden when the entries are checked.
    menus.queueChoice(ID_BAR_HIDE);
    workspace.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(3, 3));
    ASSERT_EQ(menus.shown().size(), 1u);
    const auto& items = menus.shown()[0].items;
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0].id, UINT(ID_BAR_ALLOW_DOCKING));
    EXPECT_EQ(items[0].text, "Allow Docking");
    EXPECT_TRUE(items[0].checked);
    EXPECT_EQ(items[1].id, UINT(ID_BAR_HIDE));
    EXPECT_EQ(items[1].text, "Hide");
    EXPECT_FALSE(frame()->IsBarVisible(&workspace));
    app->m_pMainWnd->SendMessage(WM_COMMAND, 40028);  // View Workspace
    EXPECT_TRUE(frame()->IsBarVisible(&workspace));
}

TEST_F(TreeTest, TheDragRecordNamesTheDatabaseTheDictionaryAndTheGroup) {
    std::vector<BYTE> bytes;
    EXPECT_FALSE(tree()->MakeDragRecordOf(tree()->GetRootItem(), bytes));
    ASSERT_TRUE(tree()->MakeDragRecordOf(groupItem("D1", "G"), bytes));
    // The fields have fixed places: database path at 0, dictionary at 260, group at 324 and a
    // two-byte kind at 388, which gives 388 + 2 = 390 bytes.
    ASSERT_EQ(bytes.size(), 390u);
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[0]), database.c_str());
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[260]), "D1");
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[324]), "G");
    // The kind is stored low byte first: 2 for a group, 1 for a dictionary.
    EXPECT_EQ(bytes[388] | bytes[389] << 8, 2);
    ASSERT_TRUE(tree()->MakeDragRecordOf(tree()->FindDictionaryItem("D2"), bytes));
    // The vector still held the group's record before this call, so the zero also shows that the
    // old "G" does not remain.
    EXPECT_EQ(bytes[324], 0);
    EXPECT_EQ(bytes[388], 1);
}

TEST_F(TreeTest, HelpOverTheTreeShowsItsPopupText) {
    win32::clearHelpRequests();
    tree()->ShowPopupHelp(CPoint(-50, -50));
    frame()->WinHelp(0x19C41, 1);
    tree()->SetFocus();
    app->m_pMainWnd->SendMessage(WM_COMMAND, 57670);  // F1
    auto requests = win32::helpRequests();
    // One request from each way in: the direct call, the frame's WinHelp and F1 with the focus on
    // the tree.
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& request : requests) EXPECT_EQ(request.command, static_cast<UINT>(HH_DISPLAY_TEXT_POPUP));
    // Elsewhere F1 asks the help file for the main window's context.
    win32::clearHelpRequests();
    // The focus decides what F1 does, so it has to leave the tree before the same command is sent
    // again.
    app->m_pMainWnd->SetFocus();
    app->m_pMainWnd->SendMessage(WM_COMMAND, 57670);
    requests = win32::helpRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].command, static_cast<UINT>(HH_HELP_CONTEXT));
    EXPECT_EQ(requests[0].data, 0x2006Au);
}

TEST_F(TreeTest, AHelpRequestForAWindowShowsItsPopupTextWhenTheDefaultTableHoldsIt) {
    // A window of the frame with a standard id, and the tree whose id no
    // table holds; the request climbs from the window to the frame.
    CWnd cancel;
    ASSERT_TRUE(cancel.CreateEx(0, "button", "Cancel", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 20), app->m_pMainWnd, IDCANCEL));
    struct Case {
        HWND window;
        int context;
        size_t requests;
    };
    // The button is found in the table and gives one request. The tree gives none, and neither
    // does the same button when the context is a menu item instead of a window.
    const Case cases[] = {{cancel.m_hWnd, HELPINFO_WINDOW, 1}, {tree()->m_hWnd, HELPINFO_WINDOW, 0},
                          {cancel.m_hWnd, HELPINFO_MENUITEM, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.context);
        win32::clearHelpRequests();
        HELPINFO info{sizeof(HELPINFO), c.context, ::GetDlgCtrlID(c.window), c.window, 0, {0, 0}};
        ::SendMessage(c.window, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        const auto requests = win32::helpRequests();
        ASSERT_EQ(requests.size(), c.requests);
        // Without a request there is no first element to look at.
        if (c.requests == 0) continue;
        EXPECT_EQ(requests[0].command, static_cast<UINT>(HH_TP_HELP_WM_HELP));
        EXPECT_EQ(requests[0].caller, cancel.m_hWnd);
        const std::string suffix = "Pavimo.chm::/popups.txt";
        // Only the end is compared, because the folder in front of the help file depends on where
        // the program runs.
        EXPECT_EQ(requests[0].file.substr(requests[0].file.size() - suffix.size()), suffix);
    }
    cancel.DestroyWindow();
}

}  // namespace
}  // namespace tagbenchtest
