// "&Network Setup..." as a user runs it in the started editor: the wizard
// makes the network of a new project, the network configuration adds a node
// to it, and both survive save and reopen.
#include <gtest/gtest.h>

#include <vector>

#include "EditorFixture.h"
#include "confignetwork/NetworkNodes.h"
#include "sNETCONFIG.h"
#include "shell/document/PavimoDoc.h"
#include "shell/document/ShellCommands.h"
#include "win32ui/commctrl.h"
#include "win32ui/testing.h"

namespace {

// Control ids: kClients is looked up on the wizard's pages, the other three in the configuration
// dialog.
constexpr int kClients = 1019, kNodes = 1101, kAdd = 720, kMaxNode = 700;

// The keys come in the order the project holds its nodes, so comparing the result with a list also
// checks that order. A project without a network gives an empty list.
std::vector<WORD> KeysOf(const sPROJECT& project) {
    std::vector<WORD> keys;
    for (const auto& node : network::NodesOf(project.network)) keys.push_back(node.nodeKey);
    return keys;
}

// The wizard's page that shows the control.
win32::DialogPilot Page(win32::DialogPilot& sheet, int id) {
    // The wizard's pages are child windows of the sheet, and one already passed may still exist
    // hidden. Visibility is therefore tested along with the control; without a match the pilot
    // falls back to the sheet itself.
    for (HWND child = GetWindow(sheet.dialog(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child) && GetDlgItem(child, id) != nullptr) return win32::DialogPilot(child);
    return win32::DialogPilot(sheet.dialog());
}

class NetworkSetupCommandTest : public shelltest::EditorFixture {
protected:
    // The ini files have to be in place before the editor starts. A failed start gives nullptr,
    // which the caller must assert on.
    CPavimoDoc* openProject() {
        shipIniFiles();
        if (!start()) return nullptr;
        newProjectThroughWizard();
        return app->GetCurrentDoc();
    }
};

// The same menu command runs twice: on a project without nodes it opens the wizard, on one with
// nodes the configuration.
TEST_F(NetworkSetupCommandTest, TheWizardsNetworkAndAnAddedNodeAreSavedWithTheProject) {
    CPavimoDoc* doc = openProject();
    ASSERT_NE(doc, nullptr);
    CCmdUI ui;
    ui.m_nID = ID_NETWORK_SETUP;
    ui.DoUpdate(app->m_pMainWnd, FALSE);
    EXPECT_TRUE(ui.m_bEnabled);
    EXPECT_TRUE(KeysOf(*doc->GetProject()).empty());
    // Cleared here so that the modified flag found after the wizard comes from the command and not
    // from making the project.
    doc->SetModifiedFlag(FALSE);

    // A new network: one server and two clients over RS485.
    win32::scriptNextDialog([](win32::DialogPilot& wizard) {
        EXPECT_EQ(wizard.caption(), "Network Type Selection");
        wizard.press(ID_WIZNEXT);
        wizard.press(ID_WIZNEXT);
        // Two clients and the one server make three nodes, hence keys 1, 2, 3 and a highest node
        // of 3 below.
        Page(wizard, kClients).setText(kClients, "2");
        wizard.press(ID_WIZNEXT);
        wizard.press(ID_WIZFINISH);
    }, IDCANCEL);
    ASSERT_TRUE(win32::chooseMenuBarItem(app->m_pMainWnd->m_hWnd, ID_NETWORK_SETUP));
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(KeysOf(*doc->GetProject()), (std::vector<WORD>{1, 2, 3}));
    EXPECT_EQ(+NetConfigOf(*doc->GetProject()).maxNode, 3);

    // Reopening replaces the document, so the old pointer must not be used after this.
    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(KeysOf(*doc->GetProject()), (std::vector<WORD>{1, 2, 3}));

    // The network now has nodes: the configuration opens; a fourth node.
    win32::MessageBoxSink boxes;
    // The scripts nest as the dialogs do: each inner one is queued just before the press that
    // opens its dialog.
    win32::scriptNextDialog([&](win32::DialogPilot& configuration) {
        EXPECT_EQ(configuration.caption(), "Network Configuration");
        EXPECT_EQ(configuration.items(kNodes).size(), 1u) << "the clients are not listed";
        // The row marks are the network library's two pictures, not another module's bitmap 233.
        const auto marks = reinterpret_cast<HIMAGELIST>(
            ::SendMessage(configuration.control(kNodes), LVM_GETIMAGELIST, LVSIL_SMALL, 0));
        EXPECT_EQ(ImageList_GetImageCount(marks), 2);
        // The wizard left the highest node at 3, and the node added next gets number 4.
        configuration.setText(kMaxNode, "8");
        win32::scriptNextDialog([&](win32::DialogPilot& node) {
            EXPECT_EQ(node.caption(), "Add Panel Node");
            EXPECT_EQ(node.text(705), "4") << "the clients keep their numbers";
            // The controller: the first installed driver, with its own setup.
            win32::scriptNextDialog([&](win32::DialogPilot& select) {
                EXPECT_EQ(select.caption(), "Select Controller");
                select.choose(43804, 0);
                // Queued before OK is pressed, because that press brings up the driver's own
                // setup.
                win32::scriptNextDialog([](win32::DialogPilot& setup) { setup.press(IDOK); });
                select.press(IDOK);
                EXPECT_TRUE(select.ended());
            });
            node.press(43832);
            EXPECT_TRUE(node.isEnabled(IDOK));
            // The answer must be waiting before OK, which asks its question during the press.
            boxes.queueAnswer(IDYES);
            node.press(IDOK);
            EXPECT_TRUE(node.ended());
        });
        configuration.press(kAdd);
        EXPECT_EQ(configuration.items(kNodes).size(), 2u);
        configuration.press(IDOK);
    }, IDCANCEL);
    ASSERT_TRUE(win32::chooseMenuBarItem(app->m_pMainWnd->m_hWnd, ID_NETWORK_SETUP));
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    const auto before = network::NodesOf(doc->GetProject()->network);
    // Stops the test unless there are four nodes, since the next line reads the fourth by index.
    // Its nonzero project code shows that the chosen controller reached the node.
    ASSERT_EQ(KeysOf(*doc->GetProject()), (std::vector<WORD>{1, 2, 3, 4}));
    EXPECT_NE(before[3].projectCode, 0);
    EXPECT_EQ(+NetConfigOf(*doc->GetProject()).maxNode, 8);

    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    const auto after = network::NodesOf(doc->GetProject()->network);
    // Equal sizes are required first because the loop indexes both lists with one counter.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].nodeKey, before[i].nodeKey);
        EXPECT_EQ(after[i].projectCode, before[i].projectCode);
        EXPECT_EQ(after[i].printoutNode, before[i].printoutNode);
        EXPECT_EQ(after[i].panelPort, before[i].panelPort);
    }
    EXPECT_EQ(+NetConfigOf(*doc->GetProject()).maxNode, 8);
}

}  // namespace
