// The order in which the main frame offers commands and update requests to
// the managers, the active child and itself.
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "shell/frame/MainFrame.h"
#include "shell/app/Managers.h"
#include "shell/document/PavimoDoc.h"
#include "shell/document/ShellCommands.h"

namespace {

// Swaps three of the started frame's managers for subclasses that note in a shared list which of
// their handlers ran, then sends commands and update requests through the frame and compares the
// list with the expected order. Two managers map the same id, which shows whether routing goes on
// after one has answered; the options manager's own handlers show where it ends. The list outlives
// a single test, so SetUp empties it before the editor starts.
constexpr UINT kShared = 40001;     // mapped by the project and the transfer manager
constexpr UINT kOptionsOwn = 40002; // mapped by the options manager

std::vector<std::string>& heard() {
    static std::vector<std::string> log;
    return log;
}

class TestProjectMgr : public CProjectMgr {
public:
    using CProjectMgr::CProjectMgr;
    void OnShared() { heard().push_back("project"); }
    void OnUpdateShared(CCmdUI* ui) {
        heard().push_back("project update");
        // The two update handlers give opposite answers, so the state left in the CCmdUI tells
        // which of them ran last.
        ui->Enable(TRUE);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestProjectMgr, CProjectMgr)
    ON_COMMAND(kShared, OnShared)
    ON_UPDATE_COMMAND_UI(kShared, OnUpdateShared)
END_MESSAGE_MAP()

class TestTransferMgr : public CTransferMgr {
public:
    using CTransferMgr::CTransferMgr;
    void OnShared() { heard().push_back("transfer"); }
    void OnUpdateShared(CCmdUI* ui) {
        heard().push_back("transfer update");
        ui->Enable(FALSE);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestTransferMgr, CTransferMgr)
    ON_COMMAND(kShared, OnShared)
    ON_UPDATE_COMMAND_UI(kShared, OnUpdateShared)
END_MESSAGE_MAP()

class TestOptionsMgr : public COptionsMgr {
public:
    using COptionsMgr::COptionsMgr;
    void OnOwn() { heard().push_back("options"); }
    void OnUpdateUndo(CCmdUI* ui) { ui->SetText("options"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestOptionsMgr, COptionsMgr)
    ON_COMMAND(kOptionsOwn, OnOwn)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO_ACTION, OnUpdateUndo)
END_MESSAGE_MAP()

class RoutingTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        heard().clear();
        shipIniFiles();
        ASSERT_TRUE(start());
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        // The manager left by the start is deleted before its global takes the test one. The test
        // maps name the standard classes as their base, so ids not mapped here still reach the
        // standard handlers.
        delete g_pProjectMgr;
        g_pProjectMgr = new TestProjectMgr(frame, frame->GetHiddenStatic());
        delete g_pTransferMgr;
        g_pTransferMgr = new TestTransferMgr(frame);
        delete g_pOptionsMgr;
        g_pOptionsMgr = new TestOptionsMgr(frame);
    }

    CString updateText(UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        // FALSE keeps an id without a handler from being disabled; the text stays empty unless a
        // handler sets it.
        ui.DoUpdate(frame, FALSE);
        return ui.m_strText;
    }

    CMainFrame* frame = nullptr;
};

TEST_F(RoutingTest, ACommandTwoManagersMapRunsInBothProjectManagerFirst) {
    frame->SendMessage(WM_COMMAND, kShared);
    EXPECT_EQ(heard(), (std::vector<std::string>{"project", "transfer"}));

    // Update handlers run in the same order; the later one decides.
    heard().clear();
    CCmdUI ui;
    ui.m_nID = kShared;
    // DoUpdate returns TRUE because a handler was found, so the disabled state below is the
    // transfer manager's answer and not the default for an unhandled id.
    EXPECT_TRUE(ui.DoUpdate(frame, TRUE));
    EXPECT_EQ(heard(), (std::vector<std::string>{"project update", "transfer update"}));
    EXPECT_FALSE(ui.m_bEnabled);
}

TEST_F(RoutingTest, TheOptionsManagerEndsTheRoutingBeforeTheActiveChild) {
    newProjectThroughWizard();
    ASSERT_NE(app->GetCurrentDoc(), nullptr);
    // The project document answers Redo itself; Undo the options manager takes first.
    EXPECT_EQ(updateText(ID_EDIT_REDO_ACTION), CString("&Redo\tCtrl+Y"));
    EXPECT_EQ(updateText(ID_EDIT_UNDO_ACTION), CString("options"));
    frame->SendMessage(WM_COMMAND, kOptionsOwn);
    // OnUpdateUndo writes no entry, so the list holds the command alone.
    EXPECT_EQ(heard(), std::vector<std::string>{"options"});
}

TEST_F(RoutingTest, WithoutChildAndManagerTheFrameItselfHandlesIt) {
    ASSERT_EQ(frame->MDIGetActive(), nullptr);
    EXPECT_EQ(app->GetInsertMode(), 1);
    EXPECT_TRUE(frame->OnCmdMsg(ID_TOGGLE_INSERT, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(app->GetInsertMode(), 0);
    // No handler takes 40999, so FALSE comes back through the whole route.
    EXPECT_FALSE(frame->OnCmdMsg(40999, CN_COMMAND, nullptr, nullptr));
}

TEST_F(RoutingTest, AMissingManagerIsSkipped) {
    delete g_pTransferMgr;
    // The global must be cleared as well as deleted, or the routing would call into the freed
    // manager.
    g_pTransferMgr = nullptr;
    frame->SendMessage(WM_COMMAND, kShared);
    EXPECT_EQ(heard(), std::vector<std::string>{"project"});
}

}  // namespace
