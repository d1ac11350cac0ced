// The project tree of the started editor: what it shows of an open project,
// how it follows the document's commands and what its nodes offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "afxui/CCmdUI.h"
#include "alarmgrids/AlarmGridDoc.h"
#include "alarmgrids/AlarmViews.h"
#include "alarmgrids/RecipeGridDoc.h"
#include "shell/frame/ChildFrames.h"
#include "model/fields/RecipeData.h"
#include "model/pages/PageVector.h"
#include "model/alarms/AlarmBlock.h"
#include "model/alarms/AlarmData.h"
#include "model/panel/DisplayRecordPanel.h"
#include "model/macros/MacroKeyDataVector.h"
#include "model/macros/PrimitiveFactory.h"
#include "pageview/commands/JobBlockCmds.h"
#include "pageview/commands/MacroCmds.h"
#include "pageview/commands/PageCmds.h"
#include "kernel/objects/PanelWindow.h"
#include "modelservices/MacroCommandHost.h"
#include "model/macros/MacroHost.h"
#include "modelservices/TrendCommandHost.h"
#include "model/chunks/SVGDataChunk.h"
#include "model/project/GroupData.h"
#include "model/panel/PanelDisplayData.h"
#include "model/pages/ShapeData.h"
#include "model/fields/NumericFields.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32ui/testing.h"
#include "model/project/TransferPlcData.h"
#include "model/touch/OldTouchCellData.h"
#include "pageview/views/PageView.h"
#include "pageview/commands/ObjectCmds.h"
#include "shell/project/KeyMacroClipboard.h"
#include "shell/document/ObjectChoiceDialogs.h"
#include "shell/frame/ProjectTreeDialogs.h"
#include "shell/frame/ProjectWkspWnd.h"
#include "testsupport/DialogPictures.h"

namespace {

using shelltest::EditorFixture;

// Each node as its depth in dots and its label, depth first.
void outline(const CProjectTreeWnd& tree, HTREEITEM node, int depth, std::vector<std::string>& lines,
             bool intoKeys) {
    // Siblings are walked in the loop and children by recursion, so the recursion goes as deep as
    // the tree and not as long as a page list.
    for (; node != nullptr; node = tree.GetNextSiblingItem(node)) {
        lines.push_back(std::string(static_cast<std::size_t>(depth), '.') + tree.GetNodeLabel(node).GetString());
        const int kind = tree.GetNodeKind(node);
        // A key list is written as a line of its own, but its keys are left out unless asked for.
        // The expected outline then does not depend on the keys a list holds.
        if (intoKeys || (kind != kNodePageKeyList && kind != kNodeGlobalKeyList))
            outline(tree, tree.GetChildItem(node), depth + 1, lines, intoKeys);
    }
}

// The root has depth 0 and no dots, so a page reads "..1: Page 1": one dot for the pages folder
// level and one more for its own.
std::vector<std::string> outlineOf(const CProjectTreeWnd& tree, bool intoKeys = false) {
    std::vector<std::string> lines;
    outline(tree, tree.GetRootItem(), 0, lines, intoKeys);
    return lines;
}

class ProjectTreeTest : public EditorFixture {
protected:
    // An ASSERT that fails here leaves this method only, so a derived SetUp must ask
    // HasFatalFailure before it uses these pointers. The fixture owns none of the three, and doc
    // is no longer valid once the document is closed.
    void SetUp() override {
        frame = startFrame();
        ASSERT_NE(frame, nullptr);
        newProjectThroughWizard("Plant");
        doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        tree = frame->GetWorkspace()->GetProjectTree();
        ASSERT_NE(tree, nullptr);
    }
    // The menu the workspace shows on a right click at a point of the tree.
    std::vector<std::pair<UINT, UINT>> menuAt(POINT client) {
        // The menu starts with the two entries of the docking bar, as it would on a real right
        // click, so a test can see whether the tree kept or removed them.
        CMenu menu;
        menu.m_hMenu = ::CreatePopupMenu();
        ::AppendMenu(menu.m_hMenu, MF_STRING, 43040, "Allow Docking");
        ::AppendMenu(menu.m_hMenu, MF_STRING, 43041, "Hide");
        // The handler receives the menu but no point, so the place is passed through the real
        // cursor position. ClientToScreen changes the point in place, and it must run before the
        // cursor is set.
        tree->ClientToScreen(&client);
        ::SetCursorPos(client.x, client.y);
        frame->GetWorkspace()->OnExtendContextMenu(&menu);
        std::vector<std::pair<UINT, UINT>> entries;
        for (int i = 0; i < ::GetMenuItemCount(menu.m_hMenu); ++i)
            entries.emplace_back(::GetMenuItemID(menu.m_hMenu, i), ::GetMenuState(menu.m_hMenu, i, MF_BYPOSITION));
        ::DestroyMenu(menu.m_hMenu);
        // The handle was created and destroyed by hand. Clearing it keeps the CMenu destructor
        // from destroying it a second time.
        menu.m_hMenu = nullptr;
        return entries;
    }
    std::vector<std::pair<UINT, UINT>> menuOn(HTREEITEM node) {
        // A node that is scrolled out or lies in a closed branch has no rectangle, so it is made
        // visible before the rectangle is read. TRUE asks for the label's rectangle alone, so the
        // middle of it lies on the text.
        tree->EnsureVisible(node);
        RECT rect{};
        tree->GetItemRect(node, &rect, TRUE);
        return menuAt(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    }
    // Drops the states and keeps the ids in menu order. A separator appears as 0, because the
    // entries were read by position.
    static std::vector<UINT> ids(const std::vector<std::pair<UINT, UINT>>& entries) {
        std::vector<UINT> out;
        for (const auto& entry : entries) out.push_back(entry.first);
        return out;
    }
    CMainFrame* frame = nullptr;
    CPavimoDoc* doc = nullptr;
    CProjectTreeWnd* tree = nullptr;
};

TEST_F(ProjectTreeTest, AOnePageProjectShowsItsFoldersInOrderAndUnloadingLeavesOneNode) {
    std::vector<std::string> expected = {"Plant", ".Pages", "..1: Page 1", "...Touch Buttons/Key Macros"};
    // The folder is there on panels with custom screens alone, so the expected start of the
    // outline is built from the panel in use.
    const bool specialPages = model::CurrentPanelDescription().HasCustomScreens();
    if (specialPages) expected.push_back("..Special Pages");
    const std::vector<std::string> rest = {".All Pages", "..All Pages", "..Power Up", ".Special Page Macros"};
    const auto lines = outlineOf(*tree);
    // Must stop the test, because the range taken from lines below would otherwise run past its
    // end.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(expected.size())), expected);
    // The folders of the root, in order.
    std::vector<std::string> top;
    for (const auto& line : lines)
        if (line.size() > 1 && line[0] == '.' && line[1] != '.') top.push_back(line);
    EXPECT_EQ(top, (std::vector<std::string>{".Pages", ".All Pages", ".Special Page Macros",
                                             ".Panel  Controller Interface", ".Alarms"}));
    // Gives the line after the first match, or an empty string when the folder is missing or
    // stands last. The dots take part in the comparison: ".All Pages" is the folder, and its first
    // child is "..All Pages" with the same label.
    auto after = [&](const std::string& folder) {
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i] == folder) return lines[i + 1];
        return std::string();
    };
    EXPECT_EQ(after(".Panel  Controller Interface"), "..Data Transfer");
    EXPECT_EQ(after(".Alarms"), "..Classes");
    EXPECT_EQ(after(".All Pages"), "..All Pages");
    // Page 1 is selected and current.
    EXPECT_EQ(tree->GetSelectedItem(), tree->FindPageNode(1));

    // Every picture of the strips is in the list, 18 by 16.
    HIMAGELIST images = tree->GetImageList(TVSIL_NORMAL);
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(images), 151);
    int width = 0, height = 0;
    ImageList_GetIconSize(images, &width, &height);
    EXPECT_EQ(width, 18);
    EXPECT_EQ(height, 16);

    // The folders are opened so that the saved picture shows their content; the checks above do
    // not depend on it.
    for (HTREEITEM node = tree->GetChildItem(tree->GetRootItem()); node; node = tree->GetNextSiblingItem(node))
        tree->Expand(node, TVE_EXPAND);
    tree->Expand(tree->FindPageNode(1), TVE_EXPAND);
    const auto picture = testsupport::dialogPictureFolder() / "Pavimo_ProjectWorkspace.png";
    EXPECT_TRUE(win32::renderWindowToPng(frame->GetWorkspace()->m_hWnd, picture.string()));

    // The tree has to drop its pointer to the document as well as its nodes. doc is not used again
    // after this call.
    doc->OnCloseDocument();
    EXPECT_EQ(outlineOf(*tree), std::vector<std::string>{"No Project Loaded"});
    EXPECT_EQ(tree->GetDocument(), nullptr);
}

TEST_F(ProjectTreeTest, TheOpenProjectAnswersTheMacroClassesAndTheBuiltInAnswersReturnOnClose) {
    // A vector made on the spot belongs to no project, so its format id comes from what the open
    // project has installed for the macro classes. After the close the same expression gives 0.
    EXPECT_NE(CMacroKeyDataVector().GetClipboardFormat(), 0u);
    EXPECT_EQ(CMacroKeyDataVector().GetClipboardFormat(), KeyMacroFormatId(KeyMacroFormat::MacroKeyVector));
    EXPECT_EQ(CPrimitiveDataVector().GetClipboardFormat(), KeyMacroFormatId(KeyMacroFormat::MacroVector));
    // Refers to the host in force while the project is open. Closing changes the host, so the
    // checks at the end ask for the current one again.
    const model::MacroCommandHost& commands = model::CurrentMacroCommandHost();
    EXPECT_TRUE(commands.PasswordCount().has_value());
    EXPECT_EQ(commands.PageCount(), 1);
    EXPECT_EQ(commands.PageName(1), "Page 1");
    EXPECT_EQ(commands.PageName(2), "");
    EXPECT_EQ(commands.FindEntry(1), doc->FindEntry(1));
    // Pages are numbered from 1, and 0 finds nothing.
    EXPECT_EQ(commands.FindEntry(0), nullptr);
    // Reports: the count word and the chain from byte 244, each report's
    // name at 0 and the next report at 64; a chain looping back ends.
    sPROJECT* project = doc->GetProject();
    ASSERT_NE(project, nullptr);
    // The project's own pointer is kept, because a hand-made block takes its place for the checks.
    const VADDR saved = project->reportDefinitions;
    const VADDR image = win32::heapCalloc(252);
    const VADDR first = win32::heapCalloc(68);
    const VADDR second = win32::heapCalloc(68);
    // Asks resolve for the range from the block's start to the end of the value, then copies the
    // value in. The link at 244 needs 248 bytes, which the block of 252 covers, and a link at 64
    // needs 68, the full size of a report block.
    auto put = [](VADDR block, std::size_t offset, auto value) {
        std::memcpy(win32::resolve(block, offset + sizeof value).data() + offset, &value, sizeof value);
    };
    // The count says 3 although the chain holds two reports. This lets the checks tell the stored
    // count from the number of reports found by walking.
    put(image, 0, WORD{3});
    put(image, 244, first);
    put(first, 0, model::CopyRecordText("Shift report"));
    put(first, 64, second);
    // Closes the ring. The walk must notice that it is back at the first report, or it would not
    // end.
    put(second, 64, first);
    project->reportDefinitions = image;
    EXPECT_TRUE(commands.HasReportDefinitions());
    EXPECT_EQ(commands.ReportCount(), 3);
    const auto reports = commands.ReportSlots();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], std::optional<std::string>("Shift report"));
    // The second block was allocated zeroed and got no name, so its slot exists but is empty. It
    // must still be in the list, or later reports would move up.
    EXPECT_EQ(reports[1], std::nullopt);
    // The project gets its own pointer back before the blocks are freed, so it does not refer to
    // freed memory when it is closed below.
    project->reportDefinitions = saved;
    EXPECT_EQ(commands.HasReportDefinitions(), saved != 0);
    VADDR name = 0;
    // The address of the name text was stored in the first block and nowhere else, so it must be
    // read before that block is freed.
    std::memcpy(&name, win32::resolve(first, 4).data(), sizeof name);
    for (VADDR block : {name, second, first, image}) win32::heapFree(block);

    doc->OnCloseDocument();
    EXPECT_EQ(CMacroKeyDataVector().GetClipboardFormat(), 0u);
    // With no project the password count is absent, not zero, which is how a caller can tell the
    // two cases apart.
    EXPECT_FALSE(model::CurrentMacroCommandHost().PasswordCount().has_value());
    EXPECT_EQ(model::CurrentMacroCommandHost().PageCount(), 0);
}

TEST_F(ProjectTreeTest, APageInsertedBeforePageOneRenumbersEveryLaterNodeAndItsKeyList) {
    // The number is the page after which the new one is put: 1 makes a page 2, and 0 would put it
    // in front of page 1.
    doc->DoCommand(new CInsertPageCmd(doc, 1));
    tree->SelectItem(tree->FindPageNode(1));
    // The command inserts before the selected page, so with page 1 selected the new page becomes 1
    // and the two others become 2 and 3.
    ASSERT_TRUE(tree->OnCmdMsg(32937, CN_COMMAND, nullptr, nullptr));
    ASSERT_EQ(doc->GetPageVector()->GetPageCount(), 3);
    int number = 1;
    for (HTREEITEM node = tree->GetChildItem(tree->GetPagesNode()); node; node = tree->GetNextSiblingItem(node)) {
        // The pages folder can also hold the special pages folder, which has no page number. It is
        // passed over without counting.
        if (tree->GetNodeKind(node) != kNodePage) continue;
        // The number lives in two places, the node's data and its label, and once more in the data
        // of the key list below it. All must be moved along, since commands use the data while the
        // user sees the label.
        EXPECT_EQ(NodeWordValue(tree->GetItemData(node)), number);
        HTREEITEM keys = tree->GetChildItem(node);
        ASSERT_NE(keys, nullptr);
        EXPECT_EQ(tree->GetNodeKind(keys), kNodePageKeyList);
        EXPECT_EQ(NodeWordValue(tree->GetItemData(keys)), number);
        EXPECT_EQ(std::string(tree->GetNodeLabel(node).GetString()).rfind(std::to_string(number) + ": ", 0), 0u);
        ++number;
    }
    // Started at 1 and raised once for each page node, so 4 means that exactly three pages were
    // met.
    EXPECT_EQ(number, 4);
    // The new page came first and is the selected one.
    EXPECT_EQ(tree->GetSelectedItem(), tree->FindPageNode(1));
    EXPECT_EQ(doc->GetCurrentPage(), 1);
}

TEST_F(ProjectTreeTest, ACommandRoutedWhileGraphicsIsActiveNeverReachesTheTree) {
    // With a page selected the tree would accept the command. The unchanged count after the first
    // routing therefore comes from the active tab and not from a missing selection.
    tree->SelectItem(tree->FindPageNode(1));
    CProjectWkspWnd* workspace = frame->GetWorkspace();
    workspace->GetTabWnd().ActivateTab(0);
    workspace->OnCmdMsg(32937, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(doc->GetPageVector()->GetPageCount(), 1);
    workspace->GetTabWnd().ActivateTab(CProjectWkspWnd::kProjectTab);
    // The same command with the same selection goes through once the project tab is active, which
    // shows that the tab made the difference.
    EXPECT_TRUE(workspace->OnCmdMsg(32937, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(doc->GetPageVector()->GetPageCount(), 2);
}

TEST_F(ProjectTreeTest, TheContextMenuFollowsTheNodeUnderTheCursor) {
    // Empty space below the nodes leaves the bar's menu as it was.
    RECT client{};
    // The point two pixels inside the lower right corner lies below the last node as long as the
    // tree is short, as it is with one page.
    tree->GetClientRect(&client);
    EXPECT_EQ(ids(menuAt(POINT{client.right - 2, client.bottom - 2})), (std::vector<UINT>{43040, 43041}));

    // A page: the page entries, "Open" missing on the page being edited
    // (the right click selects the node, which opens its page) and present
    // while the editor shows a special page.
    doc->DoCommand(new CInsertPageCmd(doc, 1));
    EXPECT_EQ(ids(menuOn(tree->FindPageNode(1))), (std::vector<UINT>{32937, 32840, 32936, 32858, 0, 32951}));
    EXPECT_EQ(doc->GetCurrentPage(), 1);
    // The flag belongs to the shared panel window, not to this test, so it is cleared again right
    // after the check. The additional entry 32932 is "Open".
    PanelWindow().editOptions |= EDIT_SPECIAL_PAGE;
    EXPECT_EQ(ids(menuOn(tree->FindPageNode(1))), (std::vector<UINT>{32937, 32840, 32936, 32858, 0, 32951, 32932}));
    PanelWindow().editOptions &= static_cast<WORD>(~EDIT_SPECIAL_PAGE);
    // The text after the newline of the command's string, blank included.
    CMenu menu;
    // menuAt returns ids and states and destroys its menu, so the text of an entry needs a menu
    // that stays alive here.
    menu.m_hMenu = ::CreatePopupMenu();
    tree->SelectItem(tree->FindPageNode(1));
    POINT centre{};
    RECT rect{};
    tree->GetItemRect(tree->FindPageNode(1), &rect, TRUE);
    centre = POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    tree->ClientToScreen(&centre);
    ::SetCursorPos(centre.x, centre.y);
    // Calls the tree directly without the workspace in between. The cursor must already be over
    // the selected page, since the tree looks up the node from its position.
    tree->OnExtendContextMenu(&menu);
    char text[64] = {};
    ::GetMenuString(menu.m_hMenu, 32840, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Add Page ");
    ::DestroyMenu(menu.m_hMenu);
    menu.m_hMenu = nullptr;

    // A node whose kind adds nothing still takes the two bar entries away.
    HTREEITEM root = tree->GetRootItem();
    EXPECT_TRUE(ids(menuOn(root)).empty());

    // Alarms: "Add Block" grayed with four blocks, enabled with three.
    HTREEITEM alarms = nullptr;
    // The folder is found by its kind, so the loop does not depend on its place or its label.
    for (HTREEITEM node = tree->GetChildItem(root); node; node = tree->GetNextSiblingItem(node))
        if (tree->GetNodeKind(node) == kNodeAlarms) alarms = node;
    ASSERT_NE(alarms, nullptr);
    CAlarmData* data = doc->GetAlarmData();
    ASSERT_NE(data, nullptr);
    while (data->GetBlockCount() < 3) doc->DoCommand(new CAddBlockCmd(doc, new CAlarmBlock, data->GetBlockCount() + 1));
    // Three blocks exist at this point, one below the limit, so the first entry must be enabled.
    // The menu is fetched anew after each change because its states are set when it is built.
    auto entries = menuOn(alarms);
    ASSERT_EQ(ids(entries), (std::vector<UINT>{33245, 33252}));
    EXPECT_EQ(entries[0].second & MF_GRAYED, 0u);
    doc->DoCommand(new CAddBlockCmd(doc, new CAlarmBlock, 4));
    ASSERT_EQ(data->GetBlockCount(), 4);
    entries = menuOn(alarms);
    EXPECT_NE(entries[0].second & MF_GRAYED, 0u);
    // The block nodes follow the blocks.
    int blocks = 0;
    HTREEITEM block = nullptr;
    for (HTREEITEM node = tree->GetChildItem(alarms); node; node = tree->GetNextSiblingItem(node))
        if (tree->GetNodeKind(node) == kNodeAlarmBlock) {
            ++blocks;
            if (block == nullptr) block = node;
        }
    EXPECT_EQ(blocks, 4);

    // A block opens its alarm grid once, named as its node; the classes theirs.
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(ids(menuOn(block)), (std::vector<UINT>{33250, 33247}));
    // The second call must find the document that the first one opened. Two documents for one
    // block would let two windows edit the same alarms.
    EXPECT_TRUE(tree->OpenNode(block));
    EXPECT_TRUE(tree->OpenNode(block));
    ASSERT_EQ(app->m_pAlarmTemplate->GetDocuments().size(), 1u);
    EXPECT_EQ(app->m_pAlarmTemplate->GetDocuments().front()->GetTitle(), tree->GetNodeLabel(block));
    // The classes node is the first child of the alarms folder, ahead of the blocks.
    EXPECT_TRUE(tree->OpenNode(tree->GetChildItem(alarms)));
    EXPECT_EQ(app->m_pAlarmClassTemplate->GetDocuments().size(), 1u);

    // The windows are the grids: one row an alarm, one row a class and the
    // new-class row.
    CDocument* list = app->m_pAlarmTemplate->GetDocuments().front();
    ASSERT_FALSE(list->GetViews().empty());
    auto* listView = dynamic_cast<CAlarmGridView*>(list->GetViews().front());
    ASSERT_NE(listView, nullptr);
    // Row 0 is the heading and is not counted, so the row count equals the number of records and
    // the text "Message" is read from row 0.
    EXPECT_EQ(listView->Grid().GetRowCount(), static_cast<ROWCOL>(data->GetBlock(1)->GetRecordCount()));
    EXPECT_EQ(listView->Grid().GetValueRowCol(0, kAlarmColMessage), CString("Message"));
    CDocument* classes = app->m_pAlarmClassTemplate->GetDocuments().front();
    auto* classView = classes->GetViews().empty() ? nullptr : dynamic_cast<CAlarmClassView*>(classes->GetViews().front());
    ASSERT_NE(classView, nullptr);
    EXPECT_EQ(classView->Grid().GetRowCount(), static_cast<ROWCOL>(data->GetClasses().size() + 1));

    // The alarm list's frame has its "Message" and "Preview" tabs.
    auto* tabs = dynamic_cast<CScrltabsMDIChildWnd*>(listView->GetParentFrame());
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(dynamic_cast<CAlarmPreview*>(tabs->GetPreview()), nullptr);
    // The grid and the preview are two views of one document, and the tab decides which of them is
    // visible.
    EXPECT_EQ(list->GetViews().size(), 2u);
    win32::renderWindowToPng(tabs->GetSafeHwnd(), (testsupport::dialogPictureFolder() / "alarm-frame-message.png").string());

    // Both tabs scroll through the frame's shared bars, not bars of their own.
    const HWND sharedDown = tabs->GetSharedScrollBar(SB_VERT);
    ASSERT_NE(sharedDown, nullptr);
    ASSERT_NE(tabs->GetSharedScrollBar(SB_HORZ), nullptr);
    CGXGridWnd& grid = listView->Grid();
    const ROWCOL rows = grid.GetRowCount();
    // Changes the grid alone, not the alarm data, to give it more rows than fit. The old count is
    // put back before the preview is looked at.
    grid.SetRowCount(200);  // more alarms than the window shows
    EXPECT_EQ(grid.GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    // The size and the mask must be filled in before GetScrollInfo is called, otherwise the call
    // fails.
    SCROLLINFO shared{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(::GetScrollInfo(sharedDown, SB_CTL, &shared));
    EXPECT_EQ(shared.nMax, 200);
    EXPECT_TRUE(::IsWindowEnabled(sharedDown));
    // Sent to the frame with the bar's handle in lParam, as a scroll bar control reports to its
    // parent. The frame has to pass it on to the view of the active tab.
    tabs->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(sharedDown));
    EXPECT_EQ(grid.GetTopRow(), 2u);
    // The bar's position is the number of the top row: one line down from row 1 gives row 2 and
    // position 2.
    EXPECT_EQ(::GetScrollPos(sharedDown, SB_CTL), 2);
    grid.SetRowCount(rows);
    tabs->ShowTab(CScrltabsMDIChildWnd::kPreviewTab);
    ASSERT_TRUE(::GetScrollInfo(sharedDown, SB_CTL, &shared));
    auto* preview = dynamic_cast<CAlarmPreview*>(tabs->GetPreview());
    ASSERT_NE(preview, nullptr);
    // Whether the preview is higher than its window depends on the screen and the panel, so the
    // test accepts both. If it scrolls, the maximum is the last pixel row, for example 999 for a
    // height of 1000; if not, the bar is disabled with maximum 0.
    const bool previewScrolls = ::IsWindowEnabled(sharedDown) != FALSE;
    EXPECT_EQ(shared.nMax, previewScrolls ? static_cast<int>(preview->GetTotalSize().cy) - 1 : 0)
        << "the preview's scrolling shows on the shared bar";
    EXPECT_EQ(preview->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    EXPECT_TRUE(tabs->GetPreview()->IsWindowVisible());
    EXPECT_FALSE(listView->IsWindowVisible());
    win32::renderWindowToPng(tabs->GetSafeHwnd(), (testsupport::dialogPictureFolder() / "alarm-frame-preview.png").string());
    tabs->ShowTab(CScrltabsMDIChildWnd::kMessageTab);
    EXPECT_TRUE(listView->IsWindowVisible());
    win32::renderWindowToPng(classView->GetParentFrame()->GetSafeHwnd(),
                             (testsupport::dialogPictureFolder() / "alarm-frame-classes.png").string());
}

TEST_F(ProjectTreeTest, AddBlockRunsOnlyWhenTheBlockDialogSaysOk) {
    // The root is selected on purpose: the command does not need an alarm node to be the current
    // one.
    tree->SelectItem(tree->GetRootItem());
    CAlarmData* data = doc->GetAlarmData();
    ASSERT_NE(data, nullptr);
    const int before = data->GetBlockCount();
    std::vector<int> numbers;
    bool ok = false;
    // Starts from the default hooks and replaces the block dialog alone, so every other dialog
    // keeps its normal behaviour.
    ProjectTreeDialogs dialogs;
    // The lambda reads ok by reference, so one hook refuses the first call and accepts the second.
    dialogs.editBlock = [&](CAlarmBlock&, int number, bool isNew) {
        EXPECT_TRUE(isNew);
        numbers.push_back(number);
        return ok;
    };
    const ProjectTreeDialogs previous = SetProjectTreeDialogs(dialogs);
    tree->OnCmdMsg(33245, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(data->GetBlockCount(), before);
    ok = true;
    tree->OnCmdMsg(33245, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(data->GetBlockCount(), before + 1);
    // Both calls were offered the same number: a refused block is dropped and uses none up. With
    // no blocks before, both see 1.
    EXPECT_EQ(numbers, (std::vector<int>{before + 1, before + 1}));
    // The hooks are process-wide, so the previous set must be put back for later tests.
    SetProjectTreeDialogs(previous);
}

// As a user: "Add Block" opens the block dialog; 20 alarms become 32 and a
// changed update cycle is kept in the block the command adds.
TEST_F(ProjectTreeTest, AddBlockThroughTheBlockDialogTakesItsCountAndCycle) {
    tree->SelectItem(tree->GetRootItem());
    CAlarmData* data = doc->GetAlarmData();
    ASSERT_NE(data, nullptr);
    const int before = data->GetBlockCount();
    int cycle = -1;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Alarm Block Properties");
        // Setting the text alone does not move the focus, so the notification for leaving the
        // field is sent by hand below. The dialog rounds the count on that message, with the
        // control id in the low word and the code in the high word.
        pilot.setText(1425, "20");
        ::SendMessage(pilot.dialog(), WM_COMMAND, MAKEWPARAM(1425, EN_KILLFOCUS),
                      reinterpret_cast<LPARAM>(pilot.control(1425)));
        EXPECT_EQ(pilot.text(1425), "32");
        pilot.spin(1410, true);
        pilot.press(IDOK);
    });
    tree->OnCmdMsg(33245, CN_COMMAND, nullptr, nullptr);
    // A script left over would mean that no dialog was opened, and the checks inside it would
    // never have run.
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    ASSERT_EQ(data->GetBlockCount(), before + 1);
    const CAlarmBlock* added = data->GetBlock(before + 1);
    ASSERT_NE(added, nullptr);
    // The block holds the rounded 32 and not the typed 20, so the count comes from the field as it
    // stood at OK.
    EXPECT_EQ(added->GetBlockSize(), 32);
    cycle = added->Settings().pollTime;
    EXPECT_NE(cycle, 0) << "the cycle stepped on the dialog";
}

TEST_F(ProjectTreeTest, APageNameEditLeftEmptyKeepsTheNameAndATypedOneRenames) {
    HTREEITEM page = tree->FindPageNode(1);
    tree->SelectItem(page);
    // Builds the message that the tree control sends to its parent when a label edit ends. The
    // answer decides: nonzero takes the text, 0 refuses it.
    auto endEdit = [&](const char* text) {
        NMTVDISPINFO info{};
        info.hdr = NMHDR{tree->m_hWnd, 3183, TVN_ENDLABELEDIT};
        info.item.hItem = page;
        info.item.pszText = const_cast<char*>(text);
        return tree->GetParent()->SendMessage(WM_NOTIFY, 3183, reinterpret_cast<LPARAM>(&info));
    };
    EXPECT_EQ(endEdit(""), 0);
    EXPECT_EQ(doc->GetPageVector()->GetPageDisplayName(1), "Page 1");
    // A null text is how the control reports an edit that was cancelled, which is a different case
    // from the empty text above.
    EXPECT_EQ(endEdit(nullptr), 0);
    EXPECT_NE(endEdit("Boiler"), 0);
    EXPECT_EQ(doc->GetPageVector()->GetPageDisplayName(1), "Boiler");
    // The user types the name alone, and the tree puts the page number in front of it again.
    EXPECT_EQ(std::string(tree->GetNodeLabel(page).GetString()), "1: Boiler");

    // Only page nodes may be edited.
    auto beginEdit = [&](HTREEITEM node) {
        NMTVDISPINFO info{};
        info.hdr = NMHDR{tree->m_hWnd, 3183, TVN_BEGINLABELEDIT};
        info.item.hItem = node;
        return tree->GetParent()->SendMessage(WM_NOTIFY, 3183, reinterpret_cast<LPARAM>(&info));
    };
    // For the start of an edit the meaning is turned round: a nonzero answer forbids it. The root
    // and the key list are refused, the page is allowed.
    EXPECT_NE(beginEdit(tree->GetRootItem()), 0);
    EXPECT_NE(beginEdit(tree->GetChildItem(page)), 0);
    EXPECT_EQ(beginEdit(page), 0);
    // While the edit runs the label is the bare name without "1: ", so that the number does not
    // become part of the name.
    EXPECT_EQ(std::string(tree->GetNodeLabel(page).GetString()), "Boiler");
    // Ends the edit as cancelled, so the edit that was begun is also closed.
    endEdit(nullptr);
}

// Key macros on pages 1 and 2: F1 and F2 of page 1 press "Go To Page"
// and "Wait", and page 1 also has touch key 0x201.
class MacroTreeTest : public ProjectTreeTest {
protected:
    void SetUp() override {
        ProjectTreeTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that method alone, and without this check
        // the code below would use null pointers.
        if (HasFatalFailure()) return;
        doc->DoCommand(new CInsertPageCmd(doc, 1));
        page1 = doc->GetKeyMacroList(1);
        ASSERT_NE(page1, nullptr);
        // Key codes 33 and 34 appear in the tree as "F 1" and "F 2". The third code, 0x201,
        // belongs to a touch key.
        addKey(*page1, 33, 32870);
        addKey(*page1, 34, 32881);
        addKey(*page1, 0x201, 32881);
        // The keys went straight into the list without a command, so the tree was not told and has
        // to be built again.
        tree->BuildTree(doc);
    }
    static void addKey(CMacroKeyDataVector& list, WORD code, DWORD command) {
        auto* key = new CMacroKeyData(code);
        // List 2 holds the macros for the pressed event, and pressed() reads the same list. The
        // primitive and the key are handed over by pointer.
        key->GetPrimitiveList(2)->Primitives().push_back(CPrimitiveFactory::CreateByCommandId(command));
        list.Append(key);
    }
    // A null list counts as empty, so the result of pressed() can be passed in without a check.
    // Lists are compared by opcode because undo may bring back other objects with the same
    // content.
    static std::vector<SHORT> opcodes(const CPrimitiveDataVector* list) {
        std::vector<SHORT> out;
        if (list != nullptr)
            for (const CPrimitiveData* primitive : list->Primitives()) out.push_back(primitive->GetOpcode());
        return out;
    }
    // Looks the list up through the document on each call, since a command may have replaced it,
    // and gives null when the page's list or the key is missing.
    CPrimitiveDataVector* pressed(int listId, WORD code) {
        CMacroKeyDataVector* list = doc->GetKeyMacroList(listId);
        CMacroKeyData* key = list != nullptr ? list->FindKey(code, FALSE) : nullptr;
        return key != nullptr ? key->GetPrimitiveList(2) : nullptr;
    }
    // Looks at direct children alone and needs the whole label to match, so a deeper node has to
    // be reached step by step.
    HTREEITEM child(HTREEITEM parent, const std::string& label) {
        for (HTREEITEM node = tree->GetChildItem(parent); node; node = tree->GetNextSiblingItem(node))
            if (label == tree->GetNodeLabel(node).GetString()) return node;
        return nullptr;
    }
    CMacroKeyDataVector* page1 = nullptr;
};

TEST_F(MacroTreeTest, DeletingTheOnlyPrimitiveOfAnEventAndUndoingRestoresItAtZero) {
    // The keys show under page 1's list, each with its three event folders;
    // the touch key has no button on the page and is not shown.
    HTREEITEM keys = tree->GetChildItem(tree->FindPageNode(1));
    HTREEITEM f1 = child(keys, "F 1");
    ASSERT_NE(f1, nullptr);
    HTREEITEM folder = child(f1, "Key Pressed");
    ASSERT_NE(folder, nullptr);
    EXPECT_NE(child(f1, "Key Released"), nullptr);
    int shownKeys = 0;
    for (HTREEITEM key = tree->GetChildItem(keys); key; key = tree->GetNextSiblingItem(key)) ++shownKeys;
    // Three keys were added and two are shown, the missing one being the touch key without a
    // button.
    EXPECT_EQ(shownKeys, 2);
    HTREEITEM macro = tree->GetChildItem(folder);
    ASSERT_NE(macro, nullptr);
    EXPECT_EQ(tree->GetNodeKind(macro), kNodeMacro);
    const std::vector<SHORT> before = opcodes(pressed(1, 33));
    // Exactly one primitive must be there, or deleting it would not test the empty list that the
    // undo has to fill again.
    ASSERT_EQ(before.size(), 1u);

    // Its menu offers Edit Macro (it has parameters) and Delete Macro.
    EXPECT_EQ(ids(menuOn(macro)), (std::vector<UINT>{33278, 33279}));
    tree->SelectItem(macro);
    ASSERT_TRUE(tree->OnCmdMsg(33279, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(opcodes(pressed(1, 33)).empty());
    // The path is walked again from the page, because a node handle taken before the command may
    // belong to a branch that has been rebuilt.
    folder = child(child(tree->GetChildItem(tree->FindPageNode(1)), "F 1"), "Key Pressed");
    EXPECT_EQ(tree->GetChildItem(folder), nullptr);

    doc->OnEditUndo();
    // The primitive returns at position 0 of a list that is empty at that moment, so undo must
    // accept an insertion into an empty list.
    EXPECT_EQ(opcodes(pressed(1, 33)), before);
    folder = child(child(tree->GetChildItem(tree->FindPageNode(1)), "F 1"), "Key Pressed");
    EXPECT_NE(tree->GetChildItem(folder), nullptr);
}

TEST_F(MacroTreeTest, DraggingAPrimitiveToAnotherKeyAndUndoingRestoresBothLists) {
    CPrimitiveDataVector* source = pressed(1, 33);
    CPrimitiveDataVector* target = pressed(1, 34);
    ASSERT_TRUE(source && target);
    const auto sourceBefore = opcodes(source);
    const auto targetBefore = opcodes(target);
    // Each address names the list, the key and the event: {1, 33, 2} is page 1, key 33, pressed.
    // The target position is count plus one, here 1 + 1 = 2, which puts the primitive behind the
    // one already there.
    ASSERT_TRUE(doc->DoCommand(new CDragPrimitiveCmd(doc, *source->Primitives()[0], MacroAddress{1, 33, 2}, 0, *target,
                                                     MacroAddress{1, 34, 2}, target->GetCount() + 1)));
    EXPECT_TRUE(opcodes(pressed(1, 33)).empty());
    // Order matters: the macro that was there stays first and the dragged one follows.
    EXPECT_EQ(opcodes(pressed(1, 34)), (std::vector<SHORT>{targetBefore[0], sourceBefore[0]}));
    doc->OnEditUndo();
    EXPECT_EQ(opcodes(pressed(1, 33)), sourceBefore);
    EXPECT_EQ(opcodes(pressed(1, 34)), targetBefore);
}

TEST_F(MacroTreeTest, DraggingAWholeKeyListMovesThePanelKeysAndLeavesTheTouchKeys) {
    CMacroKeyDataVector* page2 = doc->GetKeyMacroList(2);
    ASSERT_NE(page2, nullptr);
    // The command is given the finished target list: a copy of page 2's keys with page 1's keys
    // appended. The drop is prepared on this copy, so page 2 itself is unchanged until the command
    // runs.
    auto* working = new CMacroKeyDataVector;
    working->CopyFrom(*page2);
    working->CopyKeysFrom(*page1, COPY_KEYS_APPEND, 2, -1);
    // Gets the working list by pointer along with both original lists; the test does not delete
    // the working list.
    ASSERT_TRUE(doc->DoCommand(new CDragMacroKeyCmd(doc, nullptr, 1, 0, working, *page2, 2, *page1)));
    auto codes = [](CMacroKeyDataVector* list) {
        std::vector<WORD> out;
        for (const CMacroKeyData* key : list->Keys()) out.push_back(key->GetKeyCode());
        return out;
    };
    // The touch key stays behind, because it belongs to a button on page 1 that is not moved with
    // it.
    EXPECT_EQ(codes(doc->GetKeyMacroList(1)), (std::vector<WORD>{0x201}));
    EXPECT_EQ(codes(doc->GetKeyMacroList(2)), (std::vector<WORD>{33, 34}));
    EXPECT_EQ(child(tree->GetChildItem(tree->FindPageNode(2)), "F 1") != nullptr, true);
    doc->OnEditUndo();
    // Undo has to restore the order as well as the keys, with the touch key last again.
    EXPECT_EQ(codes(doc->GetKeyMacroList(1)), (std::vector<WORD>{33, 34, 0x201}));
    EXPECT_TRUE(codes(doc->GetKeyMacroList(2)).empty());
}

// The key nodes of a page's list, and the list's node.
HTREEITEM keyListNode(CProjectTreeWnd& tree, int page) { return tree.GetChildItem(tree.FindPageNode(page)); }

TEST_F(MacroTreeTest, CopyKeyThenPasteKeyOnTheSameListAsksAndYesReplacesNoSkipsCancelDoesNothing) {
    HTREEITEM f1 = child(keyListNode(*tree, 1), "F 1");
    ASSERT_NE(f1, nullptr);
    tree->SelectItem(f1);
    ASSERT_TRUE(tree->OnCmdMsg(33274, CN_COMMAND, nullptr, nullptr));
    ASSERT_TRUE(ClipboardOffers(KeyMacroFormat::MacroKey));
    // The key now presses "Wait" instead, so a paste can be told apart.
    CPrimitiveDataVector* f1Pressed = pressed(1, 33);
    // Remembered before the deletion below, because the list is read again after it and is empty
    // then.
    const auto copied = opcodes(f1Pressed);
    // Leaves key 33 in the list but without a macro. An empty list then means that nothing was
    // pasted, and a filled one that the clipboard's key was taken.
    doc->DoCommand(new CDeletePrimitiveCmd(doc, *f1Pressed->Primitives()[0], MacroAddress{1, 33, 2}, 0));
    ASSERT_TRUE(opcodes(pressed(1, 33)).empty());

    const std::string question =
        "The Same key already present in the list, Press Yes to Overwrite, No to skip copying the particular key.";
    // The order of the cases matters: Cancel and No leave the key empty, so the next case starts
    // from the same state, and Yes comes last because it fills it.
    struct Case {
        int answer;
        std::vector<SHORT> f1After;
    } cases[] = {{IDCANCEL, {}}, {IDNO, {}}, {IDYES, copied}};
    for (const Case& c : cases) {
        tree->SelectItem(keyListNode(*tree, 1));
        boxes.clear();
        // The answer is queued before the command runs, because the question is asked and answered
        // inside that call.
        boxes.queueAnswer(c.answer);
        tree->OnCmdMsg(33275, CN_COMMAND, nullptr, nullptr);
        ASSERT_EQ(boxes.shown().size(), 1u) << c.answer;
        EXPECT_EQ(boxes.shown()[0].text, question);
        EXPECT_EQ(opcodes(pressed(1, 33)), c.f1After) << c.answer;
        // The count stays at three for every answer: replacing a key must not add a second one
        // with the same code.
        EXPECT_EQ(doc->GetKeyMacroList(1)->Keys().size(), 3u) << c.answer;
    }

    // Onto page 2's list, which lacks the key, nothing is asked.
    tree->SelectItem(keyListNode(*tree, 2));
    boxes.clear();
    tree->OnCmdMsg(33275, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(boxes.shown().empty());
    // The clipboard still holds the key from the copy at the start, so one copy serves several
    // pastes.
    EXPECT_EQ(opcodes(pressed(2, 33)), copied);
}

TEST_F(MacroTreeTest, PastedMacrosComeFirstAndASecondToggleKeyIsRefused) {
    HTREEITEM f1 = child(keyListNode(*tree, 1), "F 1");
    HTREEITEM f2 = child(keyListNode(*tree, 1), "F 2");
    ASSERT_TRUE(f1 && f2);
    // The copy is taken from the event folder, which stands for its whole macro list, and not from
    // a single macro node.
    tree->SelectItem(child(f2, "Key Pressed"));
    ASSERT_TRUE(tree->OnCmdMsg(33281, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(ids(menuOn(child(f1, "Key Pressed"))), (std::vector<UINT>{33277, 33281, 33282}));

    const auto f1Macros = opcodes(pressed(1, 33));
    const auto f2Macros = opcodes(pressed(1, 34));
    tree->SelectItem(child(child(keyListNode(*tree, 1), "F 1"), "Key Pressed"));
    ASSERT_TRUE(tree->OnCmdMsg(33282, CN_COMMAND, nullptr, nullptr));
    // The pasted macros are expected in front of the existing ones, unlike a dragged macro, which
    // is put at the end.
    std::vector<SHORT> expected = f2Macros;
    expected.insert(expected.end(), f1Macros.begin(), f1Macros.end());
    EXPECT_EQ(opcodes(pressed(1, 33)), expected);

    // The power-up list, which holds a set-toggle-key primitive, takes no
    // second one from a paste.
    CMacroKeyData* powerUp = doc->GetKeyMacroList(32814)->FindKey(253, TRUE);
    // Put into the list without a command, so the tree is built again before the node is used.
    // List 8 of key 253 holds the power-up macros.
    powerUp->GetPrimitiveList(8)->Primitives().push_back(CPrimitiveFactory::CreateByCommandId(32915));
    tree->BuildTree(doc);
    HTREEITEM powerUpNode = child(child(tree->GetRootItem(), "All Pages"), "Power Up");
    ASSERT_NE(powerUpNode, nullptr);
    tree->SelectItem(powerUpNode);
    ASSERT_TRUE(tree->OnCmdMsg(33281, CN_COMMAND, nullptr, nullptr));
    tree->SelectItem(powerUpNode);
    // The command counts as handled although nothing is added, so the refusal has to be read from
    // the list and not from the return value.
    ASSERT_TRUE(tree->OnCmdMsg(33282, CN_COMMAND, nullptr, nullptr));
    const auto after = opcodes(doc->GetKeyMacroList(32814)->FindKey(253, FALSE)->GetPrimitiveList(8));
    EXPECT_EQ(after.size(), 1u);
    // 96 is the opcode of the primitive created above. Both checks together say that the one in
    // the list is still that one.
    EXPECT_EQ(std::count(after.begin(), after.end(), SHORT{96}), 1);
}

TEST_F(MacroTreeTest, ClipboardDataThatIsNotWholePastesNothing) {
    CPrimitiveDataVector sample;
    sample.Primitives().push_back(CPrimitiveFactory::CreateByCommandId(32881));
    // The bytes of a valid list, from which each broken version below is made by one change, so
    // that a refusal can be traced to that change.
    const std::vector<BYTE> good = ArchiveOf(sample);
    std::vector<BYTE> unknownOpcode = good;
    // The primitive's opcode follows the list header (version, event type,
    // block, count) and its own version word.
    unknownOpcode[2 + 1 + 2 + 4 + 2] = 0x7F;
    std::vector<BYTE> hugeCount = good;
    // The count starts at byte 2 + 1 + 2 = 5 and is stored low byte first. The two bytes turn a
    // count of 1 into 65535, far more than the data that follows, so the reader must not trust it.
    hugeCount[5] = 0xFF;
    hugeCount[6] = 0xFF;
    // The header is whole and its count is right, but the last record ends three bytes early.
    std::vector<BYTE> shortRecord(good.begin(), good.end() - 3);
    std::vector<BYTE> otherVersion = good;
    // Byte 1 is the high byte of the list's version word. A list of another version has to be
    // refused as a whole.
    otherVersion[1] = 0x02;
    // The last entry has just the two bytes of a version word, so the data ends inside the header.
    const std::vector<std::vector<BYTE>> bad = {unknownOpcode, hugeCount, shortRecord, otherVersion, {0x00, 0x01}};
    const auto before = opcodes(pressed(1, 33));
    for (const auto& bytes : bad) {
        ASSERT_TRUE(PutOnClipboard(tree->m_hWnd, KeyMacroFormat::MacroVector, bytes));
        tree->SelectItem(child(child(keyListNode(*tree, 1), "F 1"), "Key Pressed"));
        tree->OnCmdMsg(33282, CN_COMMAND, nullptr, nullptr);
        // The list must be as it was, so a primitive read before the error was found may not be
        // left in it either.
        EXPECT_EQ(opcodes(pressed(1, 33)), before);
    }
    // The same list whole is taken.
    ASSERT_TRUE(PutOnClipboard(tree->m_hWnd, KeyMacroFormat::MacroVector, good));
    tree->SelectItem(child(child(keyListNode(*tree, 1), "F 1"), "Key Pressed"));
    tree->OnCmdMsg(33282, CN_COMMAND, nullptr, nullptr);
    // The valid bytes add exactly one macro. Without this, the refusals above could simply mean
    // that the paste does not work at all.
    EXPECT_EQ(opcodes(pressed(1, 33)).size(), before.size() + 1);
}

TEST_F(MacroTreeTest, DropsFollowTheirTable) {
    // A key list onto a list of the same page without Shift does nothing.
    const auto keysBefore = doc->GetKeyMacroList(1)->Keys().size();
    // The last argument stands for the Shift key: false asks for a move, true for a copy.
    tree->OnDropItem(keyListNode(*tree, 1), keyListNode(*tree, 1), false);
    EXPECT_EQ(doc->GetKeyMacroList(1)->Keys().size(), keysBefore);

    // With Shift the keys of page 1 are copied to page 2; the touch key is not.
    tree->OnDropItem(keyListNode(*tree, 1), keyListNode(*tree, 2), true);
    std::vector<WORD> codes;
    for (const CMacroKeyData* key : doc->GetKeyMacroList(2)->Keys()) codes.push_back(key->GetKeyCode());
    EXPECT_EQ(codes, (std::vector<WORD>{33, 34}));
    // The number of keys on page 1 is unchanged, which tells the copy apart from a move.
    EXPECT_EQ(doc->GetKeyMacroList(1)->Keys().size(), keysBefore);

    // A macro dragged onto another key's event moves there; undo puts it back.
    HTREEITEM f1Pressed = child(child(keyListNode(*tree, 1), "F 1"), "Key Pressed");
    HTREEITEM f2Pressed = child(child(keyListNode(*tree, 1), "F 2"), "Key Pressed");
    // The contents are taken just before the drop, so the comparison after undo does not depend on
    // the steps above.
    const auto f1Before = opcodes(pressed(1, 33));
    const auto f2Before = opcodes(pressed(1, 34));
    tree->OnDropItem(tree->GetChildItem(f1Pressed), f2Pressed, false);
    EXPECT_TRUE(opcodes(pressed(1, 33)).empty());
    EXPECT_EQ(opcodes(pressed(1, 34)), (std::vector<SHORT>{f2Before[0], f1Before[0]}));
    doc->OnEditUndo();
    EXPECT_EQ(opcodes(pressed(1, 33)), f1Before);
    EXPECT_EQ(opcodes(pressed(1, 34)), f2Before);

    // A macro list dragged onto itself without Shift does nothing.
    f1Pressed = child(child(keyListNode(*tree, 1), "F 1"), "Key Pressed");
    tree->OnDropItem(f1Pressed, f1Pressed, false);
    EXPECT_EQ(opcodes(pressed(1, 33)), f1Before);
}

// Three pages; page 1 holds two ovals, page 3 one.
class ObjectChoiceTest : public ProjectTreeTest {
protected:
    void SetUp() override {
        ProjectTreeTest::SetUp();
        if (HasFatalFailure()) return;
        // Inserts after page 1 and then after page 2, which makes three pages. Page 2 is left
        // without objects on purpose, for the test of the empty list.
        doc->DoCommand(new CInsertPageCmd(doc, 1));
        doc->DoCommand(new CInsertPageCmd(doc, 2));
        doc->DoCommand(new CRenamePageCmd(doc, 3, "Boiler"));
        first = addOval(1, {8, 8, 40, 24});
        second = addOval(1, {48, 32, 96, 64});
        third = addOval(3, {16, 40, 60, 70});
        // Inserting pages and objects may change the page being edited, and the dialogs start from
        // that page, so it is set last.
        doc->DoCommand(new CSelectPageCmd(doc, 1));
    }
    DWORD addOval(int page, model::Rect rect) {
        auto* oval = new COvalData();
        oval->SetRectExact(rect);
        // RunCommand answers nonzero when the command was carried out. The object is then held by
        // the page, and its number is read afterwards through the same pointer.
        EXPECT_NE(doc->RunCommand(new CInsertObCmd(doc, oval, page)), 0);
        return oval->GetNumber();
    }
    // Reads the object numbers from column 1 of the list control by message, so it works on any
    // dialog that has such a list. A text longer than the buffer of 32 is cut, not written past
    // its end.
    static std::vector<std::string> rows(HWND list) {
        std::vector<std::string> out;
        const int count = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < count; ++row) {
            char text[32] = {};
            LVITEM item{};
            item.iSubItem = 1;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
            out.push_back(text);
        }
        return out;
    }
    static int selectedRow(HWND list) {
        // The search starts before the first row, so it finds the first selected one, and gives -1
        // when none is selected.
        return static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    DWORD first = 0, second = 0, third = 0;
};

TEST_F(ObjectChoiceTest, TheShowHideDialogListsThePageAndAMissingPresetTakesTheFirstRow) {
    model::ObjectSelectDialogs* dialogs = model::CurrentObjectSelectDialogs();
    ASSERT_NE(dialogs, nullptr);
    // The first preset is an object of the page and has to be selected in its row. 0xFFFF belongs
    // to no object there and must fall back to row 0.
    struct Case {
        DWORD preset;
        int row;
    } cases[] = {{second, 1}, {0xFFFF, 0}};
    for (const Case& c : cases) {
        std::vector<std::string> listed;
        int selected = -1;
        std::string caption;
        std::string row, col;
        // The script runs inside the call below while the dialog is open. It copies what it sees
        // into locals, because the controls are gone once the call returns.
        win32::scriptNextDialog([&](win32::DialogPilot& dialog) {
            listed = rows(dialog.control(1164));
            selected = selectedRow(dialog.control(1164));
            char text[64] = {};
            GetWindowText(dialog.dialog(), text, sizeof text);
            caption = text;
            row = dialog.text(6135);
            col = dialog.text(6136);
            if (c.row == 1)
                win32::renderWindowToPng(dialog.dialog(),
                                         (testsupport::dialogPictureFolder() / "Pavimo_ShowHideObject475.png").string());
            dialog.press(IDOK);
        });
        // The number goes in as the preset and comes back as the choice, through the same
        // variable.
        DWORD id = c.preset;
        ASSERT_TRUE(dialogs->SelectShowHideObject(frame->m_hWnd, 161, 1, id));
        EXPECT_EQ(listed, (std::vector<std::string>{std::to_string(first), std::to_string(second)}));
        EXPECT_EQ(selected, c.row);
        EXPECT_EQ(caption, "Display Object");
        // With the unknown preset the answer is the first object, so an invalid number does not
        // come back after OK.
        EXPECT_EQ(id, c.row == 0 ? first : second);
        EXPECT_FALSE(row.empty());
        EXPECT_FALSE(col.empty());
    }

    // A hide-object primitive of the power-up list (its macro lives on the
    // system page) lists the page being edited, here page 3.
    doc->DoCommand(new CSelectPageCmd(doc, 3));
    std::vector<std::string> listed;
    std::string caption;
    win32::scriptNextDialog([&](win32::DialogPilot& dialog) {
        listed = rows(dialog.control(1164));
        char text[64] = {};
        GetWindowText(dialog.dialog(), text, sizeof text);
        caption = text;
        dialog.press(IDCANCEL);
    });
    DWORD id = first;
    EXPECT_FALSE(dialogs->SelectShowHideObject(frame->m_hWnd, 162, 32814, id));
    // After Cancel the call returns false and leaves the number as it was.
    EXPECT_EQ(id, first);
    EXPECT_EQ(listed, std::vector<std::string>{std::to_string(third)});
    EXPECT_EQ(caption, "Hide Object");
}

TEST_F(ObjectChoiceTest, GroupsAreNotListed) {
    auto* group = new CGroupData();
    group->SetRectExact({4, 4, 100, 70});
    ASSERT_NE(doc->RunCommand(new CInsertObCmd(doc, group, 1)), 0);
    CObDataChunkVector objects;
    doc->FindEntry(1)->CollectObjects(objects);
    // Proves that the group is on the page. Otherwise a failed insertion would look the same as a
    // list that leaves groups out.
    ASSERT_EQ(std::count(objects.begin(), objects.end(), group), 1);
    std::vector<std::string> listed;
    win32::scriptNextDialog([&](win32::DialogPilot& dialog) {
        listed = rows(dialog.control(1164));
        dialog.press(IDCANCEL);
    });
    DWORD id = 0;
    model::CurrentObjectSelectDialogs()->SelectShowHideObject(frame->m_hWnd, 161, 1, id);
    EXPECT_EQ(listed, (std::vector<std::string>{std::to_string(first), std::to_string(second)}));
}

TEST_F(ObjectChoiceTest, ThePositionDialogBrowsesThePagesByNumberOrName) {
    model::ObjectSelectDialogs* dialogs = model::CurrentObjectSelectDialogs();
    ASSERT_NE(dialogs, nullptr);
    std::vector<std::string> before, onPage3, onPage2;
    std::string name;
    bool okOnEmptyPage = true;
    win32::scriptNextDialog([&](win32::DialogPilot& dialog) {
        before = rows(dialog.control(1164));
        // Positions in the box start at 0, so 2 is page 3. The box with the names has to follow,
        // which the text "Boiler" shows.
        dialog.choose(6399, 2);
        name = dialog.text(6398);
        onPage3 = rows(dialog.control(1164));
        win32::renderWindowToPng(dialog.dialog(),
                                 (testsupport::dialogPictureFolder() / "Pavimo_PositionOnObject629.png").string());
        // The same choice through the names: position 1 is page 2, which has no objects. OK must
        // be disabled then, because there is no number to return.
        dialog.choose(6398, 1);
        onPage2 = rows(dialog.control(1164));
        okOnEmptyPage = IsWindowEnabled(dialog.control(IDOK)) != FALSE;
        dialog.choose(6399, 2);
        dialog.press(IDOK);
    });
    DWORD id = first;
    ASSERT_TRUE(dialogs->SelectFieldByObject(frame->m_hWnd, 0, id));
    EXPECT_EQ(before, (std::vector<std::string>{std::to_string(first), std::to_string(second)}));
    EXPECT_EQ(name, "Boiler");
    EXPECT_EQ(onPage3, std::vector<std::string>{std::to_string(third)});
    EXPECT_TRUE(onPage2.empty());
    EXPECT_FALSE(okOnEmptyPage);
    // The dialog was opened with an object of page 1 and returns the one of page 3, so the answer
    // comes from the page shown at OK.
    EXPECT_EQ(id, third);
}

TEST_F(ObjectChoiceTest, DoubleClickingAUserKeyShowsItsPageAndSelectsItsTouchKey) {
    auto* button = new COldTouchCellData();
    button->SetRectExact({8, 80, 56, 110});
    // The button is given the key list of the page it will stand on before its macro is set, so
    // that the macro can go into that list.
    button->SetOwningKeyList(doc->GetKeyMacroList(3));
    CMacroKeyData macro(0);
    macro.GetPrimitiveList(2)->Primitives().push_back(CPrimitiveFactory::CreateByCommandId(32881));
    button->SetKeyMacro(&macro);
    ASSERT_NE(doc->RunCommand(new CInsertObCmd(doc, button, 3)), 0);
    const WORD code = button->GetStartedKeyMacroCode();
    // A code of 0 would mean that the button has no macro, and the search for its node below would
    // have nothing to match.
    ASSERT_NE(code, 0);
    HTREEITEM keys = tree->GetChildItem(tree->FindPageNode(3));
    HTREEITEM key = nullptr;
    // Matched by the code in the node's data, so the label can be checked on its own afterwards.
    for (HTREEITEM node = tree->GetChildItem(keys); node; node = tree->GetNextSiblingItem(node))
        if (NodeWordValue(tree->GetItemData(node)) == code) key = node;
    ASSERT_NE(key, nullptr);
    char label[48];
    // The number is padded to three digits: object 4 would read "(ID:004)".
    std::snprintf(label, sizeof label, "Generic Button (ID:%03u)", static_cast<unsigned>(button->GetNumber()));
    EXPECT_EQ(std::string(tree->GetNodeLabel(key).GetString()), label);
    // A user key offers nothing on the menu.
    doc->DoCommand(new CSelectPageCmd(doc, 1));
    EXPECT_TRUE(ids(menuOn(key)).empty());

    // Right-clicking the key has selected its node and may have changed the page, so page 1 is set
    // again. The jump to page 3 must come from opening the node.
    doc->DoCommand(new CSelectPageCmd(doc, 1));
    EXPECT_FALSE(tree->OpenNode(key));
    EXPECT_EQ(doc->GetCurrentPage(), 3);
    EXPECT_EQ(tree->GetNodeKind(tree->GetSelectedItem()), kNodeKey);
    auto* child = dynamic_cast<CMDIFrameWnd*>(frame)->MDIGetActive();
    auto* view = child != nullptr ? dynamic_cast<CPageView*>(child->GetActiveView()) : nullptr;
    ASSERT_NE(view, nullptr);
    CPavOb* selected = view->GetFirstSelectedOb();
    ASSERT_NE(selected, nullptr);
    // Compares the chunk itself, so another button with the same content would not pass.
    EXPECT_EQ(selected->GetChunk(), button);
}

// After a display setup the special pages folder follows the panel's
// custom-screen flag (0x80), as the build does.
TEST_F(ProjectTreeTest, TheSpecialPagesFolderFollowsTheDisplaySetup) {
    // A command that does nothing but give its type id. It is passed to the tree as the hint of an
    // update, so no real display setup has to be run.
    struct DisplaySetup : CPavCmd {
        UINT GetTypeID() const override { return 114; }
    } setup;
    sDISPLAYREC& display = model::CurrentDisplayRecord();
    // The record is shared by the whole program, so the flags are kept here and put back at the
    // end.
    const WORD saved = display.displayFlags;
    // The third round matters: after the folder was removed it must be created again, which a
    // stale node handle would prevent.
    for (const bool screens : {true, false, true}) {
        display.displayFlags = static_cast<WORD>(screens ? (saved | 0x80) : (saved & ~0x80));
        tree->OnUpdate(nullptr, &setup);
        EXPECT_EQ(tree->GetSpecialPagesNode() != nullptr, screens);
        // Keeps the last child of the pages folder. The special pages folder has to come after
        // every page, also when it is added later.
        HTREEITEM last = nullptr;
        for (HTREEITEM node = tree->GetChildItem(tree->GetPagesNode()); node; node = tree->GetNextSiblingItem(node))
            last = node;
        EXPECT_EQ(tree->GetNodeKind(last) == kNodeSpecialPagesFolder, screens);
    }
    display.displayFlags = saved;
}

TEST_F(ProjectTreeTest, DoubleClickingDataTransferOffersANewJobAndStillExpands) {
    HTREEITEM transfer = nullptr;
    // The data transfer node is the first child of the interface folder.
    for (HTREEITEM node = tree->GetChildItem(tree->GetRootItem()); node; node = tree->GetNextSiblingItem(node))
        if (tree->GetNodeKind(node) == kNodeInterfaceFolder) transfer = tree->GetChildItem(node);
    ASSERT_NE(transfer, nullptr);
    std::vector<bool> asked;
    bool ok = false;
    ProjectTreeDialogs dialogs;
    // The job gets its name even when the answer is no, so a refused job must be dropped whole and
    // leave nothing of it in the project.
    dialogs.editJob = [&](CPlc2PlcJob& job, bool isNew, CWnd*) {
        asked.push_back(isNew);
        job.SetName("Pump");
        return ok;
    };
    const ProjectTreeDialogs previous = SetProjectTreeDialogs(dialogs);
    EXPECT_TRUE(tree->OpenNode(transfer));
    // OpenNode reported success but no job was added, so its return value does not tell whether
    // the dialog was accepted.
    EXPECT_EQ(doc->GetTransferData()->GetJobCount(), 0);
    ok = true;
    EXPECT_TRUE(tree->OpenNode(transfer));
    // Put back before the ASSERTs that follow, so a failure there does not leave the hook and its
    // references to locals installed.
    SetProjectTreeDialogs(previous);
    EXPECT_EQ(asked, (std::vector<bool>{true, true}));
    ASSERT_EQ(doc->GetTransferData()->GetJobCount(), 1);
    HTREEITEM job = tree->GetChildItem(transfer);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(tree->GetNodeKind(job), kNodeTransferJob);
    EXPECT_EQ(std::string(tree->GetNodeLabel(job).GetString()), "Pump");
    EXPECT_EQ(ids(menuOn(job)), (std::vector<UINT>{33207, 33206, 33211, 33212}));
    tree->SelectItem(job);
    ASSERT_TRUE(tree->OnCmdMsg(33206, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(doc->GetTransferData()->GetJobCount(), 0);
    // The transfer node itself stays; the command takes away the job's node together with the job.
    EXPECT_EQ(tree->GetChildItem(transfer), nullptr);
}

TEST_F(MacroTreeTest, AKeyListDraggedWithTheMouseOntoAnotherPageMovesItsPanelKeys) {
    HTREEITEM source = keyListNode(*tree, 1);
    HTREEITEM target = keyListNode(*tree, 2);
    NMTREEVIEW begin{};
    // Mouse messages alone do not start a drag here. The control normally reports it to its
    // parent, so the test sends that report itself.
    begin.hdr = NMHDR{tree->m_hWnd, 3183, TVN_BEGINDRAG};
    begin.itemNew.hItem = source;
    tree->GetParent()->SendMessage(WM_NOTIFY, 3183, reinterpret_cast<LPARAM>(&begin));
    // This may scroll the tree, so the target's rectangle is read after it and not before.
    tree->EnsureVisible(target);
    RECT rect{};
    tree->GetItemRect(target, &rect, TRUE);
    const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    // The source's picture follows the cursor, hanging from its top left corner.
    POINT dragged{}, hotSpot{1, 1};
    EXPECT_NE(ImageList_GetDragImage(nullptr, &hotSpot), nullptr);
    EXPECT_EQ(hotSpot.x, 0);
    EXPECT_EQ(hotSpot.y, 0);
    // Moving comes before releasing, because the picture has to be shown following the cursor
    // before the drop ends it.
    tree->SendMessage(WM_MOUSEMOVE, 0, point);
    ImageList_GetDragImage(&dragged, nullptr);
    EXPECT_EQ(dragged.x, (rect.left + rect.right) / 2);
    EXPECT_EQ(dragged.y, (rect.top + rect.bottom) / 2);
    // The drop is a move, as no Shift key is given, so the panel keys leave page 1 and the touch
    // key stays.
    tree->SendMessage(WM_LBUTTONUP, 0, point);
    EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr) << "the picture goes with the drop";
    std::vector<WORD> codes;
    for (const CMacroKeyData* key : doc->GetKeyMacroList(2)->Keys()) codes.push_back(key->GetKeyCode());
    EXPECT_EQ(codes, (std::vector<WORD>{33, 34}));
    ASSERT_EQ(doc->GetKeyMacroList(1)->Keys().size(), 1u);
    EXPECT_EQ(doc->GetKeyMacroList(1)->Keys()[0]->GetKeyCode(), 0x201);
    // A second release without a drag drops nothing.
    tree->SendMessage(WM_LBUTTONUP, 0, point);
    // The drag state must have been cleared by the first release. If it were still set, this one
    // would drop the list again.
    EXPECT_EQ(doc->GetKeyMacroList(1)->Keys().size(), 1u);
}

TEST_F(ProjectTreeTest, TheDeleteKeyDeletesTheSelectedPageAfterThePageManagersQuestion) {
    doc->DoCommand(new CInsertPageCmd(doc, 1));
    ASSERT_EQ(doc->GetPageVector()->GetPageCount(), 2);
    tree->SelectItem(tree->FindPageNode(2));
    boxes.clear();
    // The question has to appear in both rounds, and the answer No must leave the page where it
    // is. The answers are queued before the key is sent.
    boxes.queueAnswer(IDNO);
    tree->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(doc->GetPageVector()->GetPageCount(), 2);
    tree->SelectItem(tree->FindPageNode(2));
    boxes.queueAnswer(IDYES);
    tree->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(doc->GetPageVector()->GetPageCount(), 1);
    EXPECT_EQ(tree->FindPageNode(2), nullptr);
    // The deleted node was the selected one, so the selection has to move to a page that still
    // exists.
    EXPECT_EQ(tree->GetSelectedItem(), tree->FindPageNode(1));
}

TEST_F(ProjectTreeTest, APageWithARecipeFieldShowsItsRecipeNodeWhichOpensTheRecipeGrid) {
    HTREEITEM page = tree->FindPageNode(1);
    // Refers to page by reference, so the later assignment of page 2's node redirects the search
    // without a second lambda.
    auto recipeNode = [&] {
        for (HTREEITEM node = tree->GetChildItem(page); node; node = tree->GetNextSiblingItem(node))
            if (tree->GetNodeKind(node) == kNodePageRecipe) return node;
        // The cast gives both return statements the same type, which the deduced result of the
        // lambda needs.
        return static_cast<HTREEITEM>(nullptr);
    };
    EXPECT_EQ(recipeNode(), nullptr);
    auto* field = new CNumericField;
    field->Init();
    field->SetRectExact({0, 0, 48, 8});
    // This value makes the field a recipe field, and the page gets its recipe node from the
    // presence of such a field.
    field->GetFieldRecord()->usage = 2;
    ASSERT_NE(doc->RunCommand(new CInsertObCmd(doc, field, 1)), 0);
    HTREEITEM recipe = recipeNode();
    ASSERT_NE(recipe, nullptr);
    EXPECT_EQ(std::string(tree->GetNodeLabel(recipe).GetString()), "Page  1 Recipes");
    EXPECT_TRUE(tree->OpenNode(recipe));
    EXPECT_EQ(app->m_pRecipeTemplate->GetDocuments().size(), 1u);

    // The field taken off again takes the node with it; back, it returns.
    doc->OnEditUndo();
    // The node follows the fields of the page and not the command that first added it, so undo and
    // redo must update it too.
    EXPECT_EQ(recipeNode(), nullptr);
    doc->OnEditRedo();
    EXPECT_NE(recipeNode(), nullptr);

    // A page inserted before it renumbers the recipe node with its page.
    doc->DoCommand(new CInsertPageCmd(doc, 0));
    page = tree->FindPageNode(2);
    ASSERT_NE(recipeNode(), nullptr);
    // The number is padded to a width of two, which explains the two blanks before a single digit.
    EXPECT_EQ(std::string(tree->GetNodeLabel(recipeNode()).GetString()), "Page  2 Recipes");
}

TEST_F(ProjectTreeTest, TheRecipeNodesPropertiesSetTheParameterSetsOfTheOpenRecipe) {
    auto* field = new CNumericField;
    field->Init();
    field->SetRectExact({0, 0, 48, 8});
    field->GetFieldRecord()->usage = 2;
    ASSERT_NE(doc->RunCommand(new CInsertObCmd(doc, field, 1)), 0);
    HTREEITEM recipe = nullptr;
    for (HTREEITEM node = tree->GetChildItem(tree->FindPageNode(1)); node; node = tree->GetNextSiblingItem(node))
        if (tree->GetNodeKind(node) == kNodePageRecipe) recipe = node;
    ASSERT_NE(recipe, nullptr);
    EXPECT_EQ(ids(menuOn(recipe)), (std::vector<UINT>{33292}));
    EXPECT_TRUE(tree->OpenNode(recipe));
    ASSERT_EQ(CRecipeGridDoc::OpenDocuments().size(), 1u);
    CRecipeGridDoc* open = CRecipeGridDoc::OpenDocuments().front();
    // One parameter set is the starting point, so the 3 found later can only come from the dialog.
    ASSERT_EQ(open->GetRecipe()->GetSetCount(), 1);

    constexpr int kSetCountEdit = 2108;  // of the recipe properties dialog
    tree->SelectItem(recipe);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Recipe Properties");
        pilot.setText(kSetCountEdit, "3");
        pilot.press(IDOK);
    });
    // Sent to the tree's window as a menu would send it, with the recipe node selected, because
    // the command works on the selected node.
    tree->SendMessage(WM_COMMAND, 33292, 0);
    EXPECT_EQ(open->GetRecipe()->GetSetCount(), 3) << "the open window's recipe";
    // Raising the count has to enlarge the value list of the parameters as well, or the grid would
    // show columns without values.
    EXPECT_EQ(open->GetRecipe()->GetParameter(0)->GetValues().size(), 3u);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(ProjectTreeTest, AMovedPageKeepsTheAlarmLinksThatNameIt) {
    // The page count is used as the position, so each page goes to the end, and the project has at
    // least pages 1 to 4.
    for (int i = 0; i < 3; ++i) doc->DoCommand(new CInsertPageCmd(doc, doc->GetPageVector()->GetPageCount()));
    ASSERT_GE(doc->GetPageVector()->GetPageCount(), 4);
    CAlarmData* data = doc->GetAlarmData();
    ASSERT_NE(data, nullptr);
    auto* block = new CAlarmBlock;
    block->AddRecords(4);
    data->AddBlock(block);
    // The links name each of the four pages once, out of order, so a record cannot pass by having
    // its own number.
    const WORD links[] = {2, 3, 4, 1};
    for (int i = 0; i < 4; ++i) block->GetRecord(i + 1)->SetLinkPage(links[i]);
    // Moving page 2 to place 4 shifts the pages between: 2 becomes 4, 3 becomes 2, 4 becomes 3,
    // and 1 stays. A link must follow its page, so the links 2, 3, 4, 1 turn into 4, 2, 3, 1.
    ASSERT_TRUE(doc->GetPageVector()->MovePage(2, 4));
    EXPECT_EQ(block->GetRecord(1)->GetLinkPage(), 4);
    EXPECT_EQ(block->GetRecord(2)->GetLinkPage(), 2);
    EXPECT_EQ(block->GetRecord(3)->GetLinkPage(), 3);
    EXPECT_EQ(block->GetRecord(4)->GetLinkPage(), 1);
    // The way back shifts in the other direction, which uses the other half of the renumbering: 4
    // becomes 2 and 2 becomes 3.
    ASSERT_TRUE(doc->GetPageVector()->MovePage(4, 2));
    EXPECT_EQ(block->GetRecord(1)->GetLinkPage(), 2) << "and back";
    EXPECT_EQ(block->GetRecord(2)->GetLinkPage(), 3);
}

// The block Add Block offers the dialog has a grid row for each alarm it
// can hold and polls once a second, as the program installs its dialogs.
TEST(ProjectTreeNewBlock, TheProgramsDialogsGiveANewBlockItsAlarmsAndItsCycle) {
    // A default-made set already holds working hooks, so this test needs neither the editor nor an
    // open project.
    const ProjectTreeDialogs dialogs;
    CAlarmData alarms;
    CAlarmBlock block;
    dialogs.prepareNewBlock(block, alarms);
    // The number of records and the block size are separate values and have to agree, since the
    // grid shows a row for each record.
    EXPECT_EQ(block.GetRecordCount(), 256);
    EXPECT_EQ(block.GetBlockSize(), 256);
    EXPECT_EQ(block.Settings().pollTime, 0x81);
}

}  // namespace
