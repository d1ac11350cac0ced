// "&Configure Controller..." in the started editor over the installed
// plug-ins: with no project it only lists them; a network project whose
// first protocol is the network client is left alone; otherwise the
// protocol chosen in "Configure Controllers" becomes the project's.
#include <cstring>
#include <string>
#include <vector>

#include "TouchProjectFixture.h"
#include "controllers/KeptProtocolModule.h"
#include "NetworkFolder.h"
#include "model/panel/PanelDisplayData.h"
#include "model/fields/FieldRec.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/document/ShellCommands.h"
#include "win32/module.h"
#include "win32ui/testing.h"

namespace {

// Sends the configure command to the running editor and plays the user in the dialogs it opens.
// Scripts are queued before the command and taken in the order in which dialogs appear, including
// dialogs opened from within another one. What counts afterwards is the project's target setup,
// its network nodes and the scripts left over: none when all expected dialogs came, one when a
// dialog had to stay away.
constexpr int kDriverList = 43804;
constexpr int kSelectFirst = 43832;
constexpr int kFirstName = 43829;

// The tabs on both sides make the name match a whole column, not a part of a longer one. Gives -1
// when no row matches, so callers check for at least 0 before choosing a row.
int RowOfDll(const win32::DialogPilot& pilot, const std::string& dll) {
    const std::vector<std::string> rows = pilot.items(kDriverList);
    for (std::size_t row = 0; row < rows.size(); ++row)
        if (rows[row].find("\t" + dll + "\t") != std::string::npos) return static_cast<int>(row);
    return -1;
}

class ConfigureControllerTest : public shelltest::TouchProjectFixture {
protected:
    HWND frame() const { return app->m_pMainWnd->m_hWnd; }
    // As the accelerator sends it: the command is there with or without a project.
    void configure() { ::SendMessage(frame(), WM_COMMAND, ID_CONFIGURE_CONTROLLER, 0); }
};

TEST_F(ConfigureControllerTest, WithNoProjectTheDriversAreOnlyListed) {
    ASSERT_EQ(app->GetCurrentDoc(), nullptr);
    // Set inside the script, because expectations in a script that never runs cannot fail.
    bool shown = false;
    win32::scriptNextDialog([&shown](win32::DialogPilot& pilot) {
        shown = true;
        EXPECT_EQ(pilot.caption(), "View Controllers");
        for (const int id : {6120, 731, 732, 733, 57670}) EXPECT_FALSE(pilot.isVisible(id)) << id;
        EXPECT_GE(RowOfDll(pilot, "P32MPLC014.dll"), 0) << "the installed plug-ins";
        pilot.press(IDOK);
    }, IDCANCEL);
    configure();
    EXPECT_TRUE(shown);
}

TEST_F(ConfigureControllerTest, ANetworkProjectWhoseFirstProtocolIsTheClientIsLeftAlone) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    sTARGSETUP& setup = g_pProject->targetSetup;
    setup.networkKind = 1;
    const WORD client = 2;
    // Protocol code 2 at this offset, together with the network kind, makes up the case that the
    // command must leave alone.
    std::memcpy(setup.plcSetup + 50, &client, sizeof client);
    const sTARGSETUP before = setup;
    // A trap: this script must not run. It is expected to be still waiting after the command, and
    // is then cleared so that no later dialog picks it up.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        ADD_FAILURE() << "no dialog expected: " << pilot.caption();
        pilot.press(IDCANCEL);
    }, IDCANCEL);
    configure();
    EXPECT_EQ(win32::pendingDialogScripts(), 1u);
    win32::clearDialogScripts();
    // Compares the whole setup byte by byte with the copy, so a change to any field is noticed.
    EXPECT_EQ(std::memcmp(&setup, &before, sizeof before), 0);
}

TEST_F(ConfigureControllerTest, TheChosenProtocolBecomesTheProjectsFirstProtocolAndItsKeptModule) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    // P32MPLC030 serves project code 48, P32MPLC014 code 30.
    g_pProject->targetSetup.protocolNumber = 48;
    // Cleared after the project is set up, so that a modified document at the end can only come
    // from the command.
    doc->SetModifiedFlag(FALSE);
    std::string shownBefore, shownAfter;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Configure Controllers");
        shownBefore = pilot.text(kFirstName);
        // This press opens the selection dialog, and the next two scripts run before it returns.
        // The name read afterwards is therefore already the new one.
        pilot.press(kSelectFirst);
        shownAfter = pilot.text(kFirstName);
        pilot.press(IDOK);
    }, IDCANCEL);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Select Controller");
        const int row = RowOfDll(pilot, "P32MPLC014.dll");
        ASSERT_GE(row, 0);
        pilot.choose(kDriverList, row);
        pilot.press(IDOK);
    }, IDCANCEL);
    // The plug-in's own setup dialog, which OK of the selection runs first.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); }, IDOK);
    configure();
    EXPECT_EQ(win32::pendingDialogScripts(), 0u) << "the plug-in's setup ran before the selection closed";
    win32::clearDialogScripts();
    EXPECT_EQ(shownBefore, "P32MPLC030.dll");
    EXPECT_EQ(shownAfter, "P32MPLC014.dll");
    const WORD first = g_pProject->targetSetup.protocolNumber;
    EXPECT_EQ(first, 30);
    EXPECT_TRUE(doc->IsModified()) << "a changed protocol asks to be saved";
    HMODULE kept = controllers::KeptFirstProtocolModule().Get();
    ASSERT_NE(kept, nullptr);
    // Starts zeroed, so a failed call leaves an empty path and the search below fails.
    char path[512] = {};
    GetModuleFileName(kept, path, sizeof path);
    EXPECT_NE(std::string(path).find("P32MPLC014"), std::string::npos) << path;
}

TEST_F(ConfigureControllerTest, ANetworkProjectRewritesThePanelsOwnNodeFromTheConfirmedSetup) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    sTARGSETUP& setup = g_pProject->targetSetup;
    setup.protocolNumber = 30;
    setup.networkKind = 1;
    setup.networkNode = 5;
    // Fills the 34 bytes with distinct values from 0x40 to 0x61, so a shifted or shortened copy
    // into the node would be noticed.
    for (std::size_t i = 0; i < 34; ++i) setup.plcSetup[i] = static_cast<BYTE>(0x40 + i);
    sNETNODEREC own{};
    own.nodeId = 5;
    // The node is registered under number 5, the project's own network node, and holds nothing
    // else yet. The command needs such an entry to rewrite.
    ASSERT_TRUE(ExpRegisterNetNodeData(&g_pProject->network, &own));
    // The plug-in's own setup dialog, confirmed.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); }, IDOK);
    configure();
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    win32::clearDialogScripts();
    sNETNODEREC node{};
    ASSERT_TRUE(ExpGetNetNodeData(&g_pProject->network, TRUE, 5, &node));
    // Compared with the setup as it stands after the dialog, not with the pattern filled in above,
    // since the plug-in may have changed it.
    EXPECT_EQ(std::memcmp(&node, setup.plcSetup, 34), 0) << "the node holds the first protocol's setup";
    EXPECT_EQ(node.nodeId, 5);
}

TEST_F(ConfigureControllerTest, ANetworkProjectWithoutItsOwnNodeStopsAfterTheSetupDialog) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    sTARGSETUP& setup = g_pProject->targetSetup;
    setup.protocolNumber = 30;
    setup.networkKind = 1;
    // Node 6 is never registered, which is the one thing this case lacks compared with the
    // previous one.
    setup.networkNode = 6;
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); }, IDOK);
    configure();
    EXPECT_EQ(win32::pendingDialogScripts(), 0u) << "the plug-in's setup ran";
    win32::clearDialogScripts();
    sNETNODEREC node{};
    EXPECT_FALSE(ExpGetNetNodeData(&g_pProject->network, TRUE, 6, &node)) << "no node is made up";
}

TEST_F(ConfigureControllerTest, UntickingDoubleProtocolWhileAFieldUsesTheSecondAsksAndNoKeepsIt) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    CDocumentChunks& chunks = *doc->GetChunks();
    model::CurrentDisplayRecord().capabilities |= DISPLAY_CAP_DOUBLE_PROTOCOL;
    chunks.secondProtocol.used = 1;
    chunks.secondProtocol.controllerType = 48;
    CFieldRec* field = CreateFieldForRecord(2, 0);
    ASSERT_NE(field, nullptr);
    field->Init();
    // This protocol code ties the field to the second protocol. Without such a field on a page
    // there would be nothing to ask about.
    field->GetFieldRecord()->address.record.protocolCode = 0x2000;
    field->SetPositionInCells({10, 3});
    field->SetSizeInCells({4, 1});
    field->UpdateRecord();
    ASSERT_TRUE(chunks.chunks.pages.FindPage(1)->AddObject(&chunks, field, false, false));
    // Drops messages from setting up the project, so that the box found later belongs to this
    // command. The answer must be queued before the dialog runs.
    boxes.clear();
    boxes.queueAnswer(IDNO);
    bool kept = false;
    win32::scriptNextDialog([&kept](win32::DialogPilot& pilot) {
        // Unticking raises the question at once, within this call. The state read next is
        // therefore the one after the answer No, and the tick must be back.
        pilot.check(43835, false);
        kept = pilot.isChecked(43835);
        pilot.press(IDCANCEL);
    }, IDCANCEL);
    configure();
    EXPECT_TRUE(kept);
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown().back().text,
              "Some fields in this project refer to secondary node. Are you sure to remove Double protocol support?.");
    // The stored setting is checked apart from the tick, which only shows what the dialog
    // displayed.
    EXPECT_EQ(chunks.secondProtocol.used, 1) << "Cancel keeps the project's second protocol";
}

}  // namespace
