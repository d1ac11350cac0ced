// The menu bar of frames: the frame's own menu from its resource, the shared
// menu of the active document's template, the list of children in the Window
// pop-up, and the items' states set through the command routing when a
// pop-up opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afxui/afxwin.h"
#include "frame_menu_ids.h"
#include "win32ui/testing.h"

namespace {

// Log of the handlers that ran, in call order. It outlives the single test, so SetUp clears it.
std::vector<std::string> ran;

class SheetDoc : public CDocument {
    DECLARE_DYNCREATE(SheetDoc)

public:
    void OnSheet() { ran.push_back("sheet"); }
    DECLARE_MESSAGE_MAP()
};
// The dynamic creation macros let the document template build the document, child frame and view
// from their RUNTIME_CLASS alone.
IMPLEMENT_DYNCREATE(SheetDoc, CDocument)
BEGIN_MESSAGE_MAP(SheetDoc, CDocument)
    ON_COMMAND(ID_FM_SHEET, OnSheet)
END_MESSAGE_MAP()

class SheetView : public CView {
    DECLARE_DYNCREATE(SheetView)
};
IMPLEMENT_DYNCREATE(SheetView, CView)

class SheetChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(SheetChild)
};
IMPLEMENT_DYNCREATE(SheetChild, CMDIChildWnd)

class MenuFrame : public CMDIFrameWnd {
public:
    void OnHandled() { ran.push_back("handled"); }
    void OnInner() { ran.push_back("inner"); }
    void OnUpdateChecked(CCmdUI* ui) {
        ui->SetCheck(1);
        ui->SetText("&Checked now");
    }
    // An update handler may take items away.
    void OnUpdateInner(CCmdUI* ui) {
        ui->Enable(!disableInner);
        // The handler is also called for the pop-up item that holds this command, and then
        // m_pSubMenu is set. Deleting only when it is null keeps the removal to the pass over the
        // inner pop-up itself.
        if (removeInner && ui->m_pSubMenu == nullptr) ui->m_pMenu->DeleteMenu(ID_FM_INNER, MF_BYCOMMAND);
    }
    bool removeInner = false;
    bool disableInner = false;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MenuFrame, CMDIFrameWnd)
    ON_COMMAND(ID_FM_HANDLED, OnHandled)
    ON_COMMAND(ID_FM_INNER, OnInner)
    ON_UPDATE_COMMAND_UI(ID_FM_CHECKED, OnUpdateChecked)
    ON_UPDATE_COMMAND_UI(ID_FM_INNER, OnUpdateInner)
END_MESSAGE_MAP()

class MenuApp : public CWinApp {
public:
    MenuApp() : CWinApp("FrameMenuTest") {}
};

// Each test gets a loaded main frame and one registered template, with no document open. The
// frame's own menu is therefore showing until a test opens a document.
class FrameMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ran.clear();
        frame = new MenuFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_FRAME_MENU, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        // From here DestroyWindow also deletes the frame, so no test may delete it or use the
        // pointer afterwards.
        frame->m_bAutoDelete = TRUE;
        app.m_pMainWnd = frame;
        sheets = new CMultiDocTemplate(IDR_SHEET, RUNTIME_CLASS(SheetDoc), RUNTIME_CLASS(SheetChild),
                                       RUNTIME_CLASS(SheetView));
        app.AddDocTemplate(sheets);
    }
    void TearDown() override {
        // Documents close while the frame that holds their child windows still exists; only then
        // is the frame destroyed. The null test below serves the test that destroys the frame
        // itself.
        app.CloseAllDocuments(FALSE);
        if (frame != nullptr && frame->m_hWnd != nullptr) frame->DestroyWindow();
        app.m_pMainWnd = nullptr;
    }

    HWND window() const { return frame->m_hWnd; }
    // Gives the text of a bar item, or an empty string when position lies past the last item, so a
    // short bar fails the comparison instead of reading out of range.
    std::string barText(int position) const {
        const auto items = win32::menuBarEntries(window());
        return position < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(position)].text : "";
    }

    MenuApp app;
    MenuFrame* frame = nullptr;
    CMultiDocTemplate* sheets = nullptr;
};

TEST_F(FrameMenuTest, ItemsWithoutAHandlerAreDisabledWhenTheirPopUpOpens) {
    ASSERT_NE(frame->m_hMenuDefault, nullptr);
    EXPECT_EQ(::GetMenu(window()), frame->m_hMenuDefault);
    const auto file = win32::openMenuBarPopup(window(), 0);
    // An assertion rather than an expectation, because the lines below index up to item 4.
    ASSERT_EQ(file.size(), 5u);
    EXPECT_TRUE(file[0].enabled) << "a command with a handler";
    EXPECT_FALSE(file[1].enabled) << "a command nobody handles";
    EXPECT_TRUE(file[3].checked) << "an update handler's check";
    EXPECT_EQ(file[3].text, "&Checked now") << "and its text";
    EXPECT_TRUE(file[4].enabled) << "a pop-up is never disabled for want of a handler";

    EXPECT_TRUE(win32::chooseMenuBarItem(window(), ID_FM_HANDLED));
    // The item was disabled when its pop-up opened, so choosing it reports false and adds nothing
    // to the log.
    EXPECT_FALSE(win32::chooseMenuBarItem(window(), ID_FM_UNHANDLED));
    EXPECT_TRUE(win32::chooseMenuBarItem(window(), ID_FM_INNER));
    EXPECT_EQ(ran, (std::vector<std::string>{"handled", "inner"}));
}

// A key of an accelerator table (code 1) runs its command's handler, unless
// the command's update handler disables it.
TEST_F(FrameMenuTest, KeyCommandsRunOnlyWhileEnabled) {
    // MAKEWPARAM puts the command in the low word and this code in the high word, where a menu
    // choice would have 0.
    constexpr WORD kFromKey = 1;
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FM_HANDLED, kFromKey));
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FM_INNER, kFromKey));
    // No pop-up opens in this test, so the update handler has to be consulted when the key command
    // itself arrives. The third message adds nothing, and "inner" stays in the log once.
    frame->disableInner = true;
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FM_INNER, kFromKey));
    EXPECT_EQ(ran, (std::vector<std::string>{"handled", "inner"}));
}

TEST_F(FrameMenuTest, TheRecentFilesStandInPlaceOfTheirFirstItem) {
    const HMENU file = ::GetSubMenu(::GetMenu(window()), 0);
    ::InsertMenu(file, 2, MF_BYPOSITION | MF_STRING, ID_FILE_MRU_FILE1, "Recent File");
    auto shown = win32::openMenuBarPopup(window(), 0);
    ASSERT_EQ(shown[2].id, UINT(ID_FILE_MRU_FILE1));
    EXPECT_FALSE(shown[2].enabled) << "no recent file: the placeholder, greyed";

    app.LoadStdProfileSettings(4);
    // The latest file added comes first in the list: b is added before a, so a gets number 1 and b
    // number 2.
    app.AddToRecentFileList("/projects/b.sht");
    app.AddToRecentFileList("/projects/a.sht");
    shown = win32::openMenuBarPopup(window(), 0);
    // Five items from the resource plus the placeholder make six; two files in place of the
    // placeholder make seven.
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(shown[2].text, "&1 /projects/a.sht");
    EXPECT_EQ(shown[3].text, "&2 /projects/b.sht");
    EXPECT_EQ(shown[3].id, UINT(ID_FILE_MRU_FILE1 + 1));
    EXPECT_TRUE(shown[3].enabled);
    EXPECT_EQ(win32::openMenuBarPopup(window(), 0).size(), 7u) << "opened again, the list is not doubled";
}

TEST_F(FrameMenuTest, AnUpdateHandlerThatRemovesItemsLeavesTheOthersUpdated) {
    frame->removeInner = true;
    // The pop-up nested at position 4 of the first menu. It starts with ID_FM_INNER alone, and the
    // appended item makes two.
    const HMENU more = ::GetSubMenu(::GetSubMenu(::GetMenu(window()), 0), 4);
    ::AppendMenu(more, MF_STRING, ID_FM_UNHANDLED, "After");
    ::SendMessage(window(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(more), MAKELPARAM(4, FALSE));
    // Deleting item 0 during the update moves the appended item from position 1 to 0 and drops the
    // count from 2 to 1. A loop that simply went on to position 1 would end without updating it.
    ASSERT_EQ(::GetMenuItemCount(more), 1);
    EXPECT_EQ(::GetMenuItemID(more, 0), UINT(ID_FM_UNHANDLED));
    EXPECT_TRUE(::GetMenuState(more, 0, MF_BYPOSITION) & MF_GRAYED) << "the item after the removed one was updated";
}

TEST_F(FrameMenuTest, AnActiveDocumentShowsItsTemplatesMenuAndTheWindowList) {
    // A null path opens a new, untitled document, here with its own child window in the frame.
    CDocument* first = sheets->OpenDocumentFile(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(::GetMenu(window()), sheets->m_hMenuShared);
    EXPECT_EQ(barText(0), "&Sheet");
    CDocument* second = sheets->OpenDocumentFile(nullptr);
    ASSERT_NE(second, nullptr);

    const auto windows = win32::openMenuBarPopup(window(), 1);
    ASSERT_EQ(windows.size(), 4u) << "New Window, a separator and the two children";
    EXPECT_TRUE(windows[1].separator);
    EXPECT_EQ(windows[2].text, "&1 Sheet1");
    EXPECT_EQ(windows[3].text, "&2 Sheet2");
    // The second document was opened last, so its child is the active one.
    EXPECT_TRUE(windows[3].checked) << "the active child";

    // Choosing the first child activates it; the document's command follows it.
    EXPECT_TRUE(win32::chooseMenuBarItem(window(), AFX_IDM_FIRST_MDICHILD));
    EXPECT_EQ(frame->GetActiveDocument(), first);
    // MenuFrame has no handler for this command; it reaches SheetDoc only because the routing goes
    // on to the active document.
    EXPECT_TRUE(win32::chooseMenuBarItem(window(), ID_FM_SHEET));
    EXPECT_EQ(ran, std::vector<std::string>{"sheet"});

    // With no document the frame's own menu comes back, without a list.
    first->OnCloseDocument();
    second->OnCloseDocument();
    EXPECT_EQ(::GetMenu(window()), frame->m_hMenuDefault);
    EXPECT_EQ(barText(0), "&File");
    // The frame's own second menu has one item, so a size of 1 shows that neither a separator nor
    // a child was left in it.
    EXPECT_EQ(win32::openMenuBarPopup(window(), 1).size(), 1u);
    EXPECT_EQ(::GetMenuItemCount(::GetSubMenu(sheets->m_hMenuShared, 1)), 1) << "the shared menu's list is gone too";
}

TEST_F(FrameMenuTest, AFrameThatGoesLeavesTheSharedMenuToItsTemplate) {
    sheets->OpenDocumentFile(nullptr);
    // The handle is kept in a local so that it can be tested once the frame is gone.
    const HMENU shared = sheets->m_hMenuShared;
    ASSERT_EQ(::GetMenu(window()), shared);
    frame->DestroyWindow();  // the frame deletes itself
    // TearDown tests this pointer before using it; left as it was, it would refer to the deleted
    // frame.
    frame = nullptr;
    // Win32 destroys the menu attached to a window together with the window, so the handle stays
    // valid only if the frame gives up the shared menu before it goes.
    EXPECT_TRUE(::IsMenu(shared));
}

}  // namespace
