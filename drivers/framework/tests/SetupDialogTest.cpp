// The controller setup dialog and the node selection dialog of the test
// plug-in (a network-address family: IP address in setup bytes 3-6, edit
// 522), driven headlessly through the driver manager's DoPlc.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "NetworkFolder.h"
#include "PluginFixture.h"
#include "plcframework/SetupDialog.h"
#include "sNETNODEREC.h"
#include "sTARGSETUP.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/testing.h"

namespace {

// Opens the plug-in's dialogs without a user and checks what they leave behind. A test queues a
// script, run() enters DoPlc, and the script works the controls from inside that call, so scripts
// and message box answers have to be queued before the action that needs them. The Add button
// opens a nested dialog that takes a script of its own. Afterwards the test reads the fixture's
// setup, the node list hanging on it, and the recorded message boxes.
constexpr int kIpEdit = 522;
constexpr UINT kProjectInUse = 1;

class SetupDialogTest : public PluginTest {
protected:
    // A script left over from a failed test would otherwise run in the next one. The node list is
    // freed here because setup, viewed as an sNETNODEREC, is its root.
    void TearDown() override {
        win32::clearDialogScripts();
        ExpDeleteNetworkFolder(reinterpret_cast<sNETNODEREC*>(&setup));
        PluginTest::TearDown();
    }

    // Returns DoPlc's result: TRUE when the dialog ended with OK, FALSE when it ended with Cancel.
    BOOL run(win32::DialogScript script, UINT targetFlag = 0) {
        win32::scriptNextDialog(std::move(script));
        return driver.DoPlc(nullptr, static_cast<int>(targetFlag), target.get(), &setup, &field, 0, 0);
    }
    // Adds a node through the Add button, typing its node address and IP address.
    void addNode(win32::DialogPilot& pilot, const std::string& node, const std::string& ip) {
        // Queued before the press, because the nested dialog opens and ends inside pilot.press().
        win32::scriptNextDialog([=](win32::DialogPilot& sub) {
            sub.setText(kIpEdit, ip);
            sub.setText(plc::kSetupNode, node);
            sub.press(IDOK);
        });
        pilot.press(plc::kSetupAdd);
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown()) texts.push_back(box.text);
        return texts;
    }
    std::vector<sNETNODEREC> nodes() const {
        std::vector<sNETNODEREC> list;
        sNETNODEREC node;
        // Walks by position from 0 until the call reports no further node, so an empty list yields
        // an empty vector.
        for (DWORD i = 0; ExpGetNetNodeData(reinterpret_cast<const sNETNODEREC*>(&setup), FALSE, i, &node); ++i)
            list.push_back(node);
        return list;
    }

    std::unique_ptr<sTARGSETUP> target = std::make_unique<sTARGSETUP>();
    // Edited in place by DoPlc on OK and kept between two run() calls of a test, so the second
    // opening sees what the first one stored.
    uPLCSETUP setup = setupOf(1);
    tagFIELDREC field{};
    win32::MessageBoxSink boxes;
};

const char* kDuplicateIp = "Entry not accepted. An IP address already exists. Use a different IP address.";
const char* kNoNode = "There are no configured PLC Slaves. If the PLC network is enabled there must be at least one "
                      "configured PLC Slave";

TEST_F(SetupDialogTest, OpeningTakesTheNodeFromTheTargetOnceAndOkStoresTheControls) {
    // Byte 83 of the target record is where the dialog finds the node address on first opening.
    reinterpret_cast<BYTE*>(target.get())[83] = 12;
    ASSERT_TRUE(run([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Test Controller Setup");
        EXPECT_EQ(pilot.text(plc::kSetupNode), "12");
        EXPECT_EQ(pilot.items(plc::kSetupModel),
                  (std::vector<std::string>{"AG90/100/115/135", "AG115 CPU 945", "TP3"}));
        EXPECT_TRUE(pilot.isChecked(plc::kSetupRdaNew));
        EXPECT_FALSE(pilot.isEnabled(plc::kSetupAdd)) << "the node list is folded away";
        // The picture is only written out; the test checks that rendering succeeds, not what it
        // shows.
        const auto picture = testsupport::dialogPictureFolder() / "TestPlcPlugin-500.png";
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), picture.string()));
        pilot.setText(plc::kSetupNode, "20");
        pilot.setText(kIpEdit, "10.0.0.7");
        pilot.check(plc::kSetupRdaOld, true);
        pilot.press(IDOK);
    }));
    EXPECT_EQ(WORD{setup.common.nodeId}, 20);
    EXPECT_NE(setup.common.flags & kPlcSetupNodeIdSet, 0);
    EXPECT_EQ(setup.bytes[8], 1) << "Old RDA Compatibility";
    EXPECT_EQ((std::vector<BYTE>{setup.bytes + 3, setup.bytes + 7}), (std::vector<BYTE>{10, 0, 0, 7}));

    // The target now offers 30, but the first OK set kPlcSetupNodeIdSet, so the stored 20 wins.
    reinterpret_cast<BYTE*>(target.get())[83] = 30;
    ASSERT_TRUE(run([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(plc::kSetupNode), "20") << "a node already set is kept";
        pilot.setText(plc::kSetupNode, "99");  // above the model's highest node: the default
        pilot.press(IDOK);
    }));
    // The 99 is neither refused nor cut to the highest node: OK still closes the dialog and stores
    // 2, the default of model 1.
    EXPECT_EQ(WORD{setup.common.nodeId}, 2);
}

TEST_F(SetupDialogTest, AModelChangeAnsweredNoKeepsTheOldModel) {
    const uPLCSETUP before = setup;
    // The question appears while choose() is running, so its answer has to be waiting by then.
    boxes.queueAnswer(IDNO);
    ASSERT_TRUE(run(
        [](win32::DialogPilot& pilot) {
            // An ASSERT that fails inside a script leaves only the lambda; the rest of the test
            // still runs.
            ASSERT_TRUE(pilot.choose(plc::kSetupModel, 2));
            EXPECT_EQ(pilot.selection(plc::kSetupModel), 0) << "the old model is selected again";
            pilot.press(IDOK);
        },
        kProjectInUse));
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "Changing the model type will reset the reserved block addresses to default values. "
                              "Continue ?"}));
    EXPECT_EQ(WORD{setup.common.model}, WORD{before.common.model});

    boxes.clear();
    boxes.queueAnswer(IDYES);
    ASSERT_TRUE(run(
        [](win32::DialogPilot& pilot) {
            ASSERT_TRUE(pilot.choose(plc::kSetupModel, 1));
            EXPECT_EQ(pilot.text(plc::kSetupNode), "3") << "the new model's default node";
            pilot.press(IDOK);
        },
        kProjectInUse));
    // Model numbers start at 1 and list positions at 0, so position 1 is stored as model 2.
    EXPECT_EQ(WORD{setup.common.model}, 2);
}

TEST_F(SetupDialogTest, OkWithMultipleControllersAndNoNodeStaysOpen) {
    ASSERT_FALSE(run([](win32::DialogPilot& pilot) {
        pilot.check(plc::kSetupMultiple, true);
        EXPECT_TRUE(pilot.isEnabled(plc::kSetupAdd));
        EXPECT_FALSE(pilot.isEnabled(plc::kSetupModel)) << "each node has its own model";
        pilot.press(IDOK);
        // OK was refused with a message, so the script has to press Cancel to end the dialog; that
        // is why run() returns FALSE here.
        EXPECT_FALSE(pilot.ended());
        pilot.press(IDCANCEL);
    }));
    EXPECT_EQ(messages(), (std::vector<std::string>{kNoNode}));
    EXPECT_EQ(setup.common.flags & kPlcSetupMultipleControllers, 0) << "Cancel keeps the caller's setup";
}

TEST_F(SetupDialogTest, NodesAreAddedCheckedByIpAddressAndDeleted) {
    ASSERT_TRUE(run([&](win32::DialogPilot& pilot) {
        pilot.check(plc::kSetupMultiple, true);
        win32::scriptNextDialog([](win32::DialogPilot& sub) {
            EXPECT_FALSE(sub.isVisible(plc::kSetupComm));
            EXPECT_FALSE(sub.isVisible(plc::kSetupMultiple));
            EXPECT_FALSE(sub.isEnabled(plc::kSetupRdaNew));
            sub.setText(kIpEdit, "10.0.0.1");
            sub.setText(plc::kSetupNode, "5");
            sub.press(IDOK);
        });
        pilot.press(plc::kSetupAdd);
        // The refused entry reserves nothing: address 6 stays free, and the next node, typed as 5,
        // can move up to it.
        addNode(pilot, "6", "10.0.0.1");  // the same IP address: refused
        addNode(pilot, "5", "10.0.0.2");  // the same node address: moved up to 6
        EXPECT_EQ(pilot.items(plc::kSetupNodeList), (std::vector<std::string>{"05\tAG90/100/115/135",
                                                                               "06\tAG90/100/115/135"}));
        const auto picture = testsupport::dialogPictureFolder() / "TestPlcPlugin-500-nodes.png";
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), picture.string()));

        ASSERT_TRUE(pilot.choose(plc::kSetupNodeList, 0));
        EXPECT_TRUE(pilot.isEnabled(plc::kSetupDelete));
        boxes.queueAnswer(IDYES);
        pilot.press(plc::kSetupDelete);
        EXPECT_EQ(pilot.items(plc::kSetupNodeList), (std::vector<std::string>{"06\tAG90/100/115/135"}));
        pilot.press(IDOK);
    }));
    // The whole list is compared, which also shows that moving a node from 5 to 6 raises no
    // message.
    EXPECT_EQ(messages(), (std::vector<std::string>{kDuplicateIp,
                                                    "Do you really want to delete the data for this PLC Slave ?"}));
    const auto list = nodes();
    ASSERT_EQ(list.size(), 1u);
    // One record, two views: through uPLCSETUP, common.nodeId is the node address (6), while
    // nodeId of sNETNODEREC is the key under which the list holds it (0).
    const auto& node = *reinterpret_cast<const uPLCSETUP*>(&list[0]);
    EXPECT_EQ(WORD{node.common.nodeId}, 6);
    EXPECT_EQ(node.bytes[6], 2);
    EXPECT_EQ(WORD{list[0].nodeId}, 0) << "address 5 was the first node's key: the lowest free key";
    EXPECT_EQ(node.bytes[30], 0x80) << "the family saw the added node with its key";
}

// The test family takes two nodes: a third one entered is not added.
TEST_F(SetupDialogTest, AFullNodeListTakesNoFurtherNode) {
    ASSERT_TRUE(run([&](win32::DialogPilot& pilot) {
        pilot.check(plc::kSetupMultiple, true);
        addNode(pilot, "1", "10.0.0.1");
        addNode(pilot, "2", "10.0.0.2");
        addNode(pilot, "3", "10.0.0.3");
        EXPECT_EQ(pilot.items(plc::kSetupNodeList).size(), 2u);
        pilot.press(IDOK);
    }));
    // Exactly one box: the first two nodes went in without a message.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "No more than 2 slaves allowed");
    EXPECT_EQ(boxes.shown()[0].caption, "Warning");
    EXPECT_EQ(boxes.shown()[0].type, UINT{MB_OK | MB_ICONEXCLAMATION});
    EXPECT_EQ(nodes().size(), 2u);
}

TEST_F(SetupDialogTest, NodeSelectionListsTheNodesAndHandsBackTheChosenKey) {
    using Select = INT_PTR (*)(HWND, plc::NodeSelectContext*);
    auto select = exportOf<Select>("TestExecNodeSelectDlg");
    ASSERT_NE(select, nullptr);
    auto context = std::make_unique<plc::NodeSelectContext>();
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Select PLC Node for Tags");
        EXPECT_TRUE(pilot.items(plc::kNodeSelectList).empty());
        pilot.press(IDOK);
    });
    EXPECT_EQ(select(nullptr, context.get()), 0) << "OK on an empty list ends as Cancel";
    EXPECT_EQ(context->chosenKey, 0) << "no key is stored";

    // The context's setup is the root of its own node list, separate from the fixture's.
    auto& root = *reinterpret_cast<sNETNODEREC*>(&context->setup);
    for (const BYTE last : {1, 2}) {
        uPLCSETUP node{};
        // Keys 10 and 20 differ from the list positions 0 and 1, so the 20 expected below can only
        // be the key, not the selected row.
        node.common.nodeKey = last * 10;
        node.bytes[3] = 192;
        node.bytes[4] = 168;
        node.bytes[6] = last;
        ASSERT_TRUE(ExpRegisterNetNodeData(&root, reinterpret_cast<const sNETNODEREC*>(&node)));
    }
    // Neither node has key 0, and the dialog then opens with the first row selected.
    context->chosenKey = 0;
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(plc::kNodeSelectList),
                  (std::vector<std::string>{"192.168.  0.  1 Slot 0", "192.168.  0.  2 Slot 0"}));
        EXPECT_EQ(pilot.selection(plc::kNodeSelectList), 0);
        const auto picture = testsupport::dialogPictureFolder() / "TestPlcPlugin-PLCSELECT.png";
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), picture.string()));
        ASSERT_TRUE(pilot.choose(plc::kNodeSelectList, 1));
        pilot.press(IDOK);
    });
    EXPECT_EQ(select(nullptr, context.get()), 1);
    EXPECT_EQ(context->chosenKey, 20);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
    EXPECT_EQ(select(nullptr, context.get()), 0);
    // TearDown frees only the list under the fixture's setup, so this one has to go before the
    // context does.
    ExpDeleteNetworkFolder(&root);
}

TEST_F(SetupDialogTest, AFamilyClaimsOneOfTheIdsTheFrameworkLeavesAlone) {
    ASSERT_TRUE(run([](win32::DialogPilot& pilot) {
        // SendMessage returns after the dialog has handled the click, so both ids are dealt with
        // before OK. Only byte 50 gets a mark; byte 51 stays 0.
        for (const int id : {550, 551}) SendMessage(pilot.dialog(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        pilot.press(IDOK);
    }));
    EXPECT_EQ(setup.bytes[50], 0x5A);
    EXPECT_EQ(setup.bytes[51], 0);
}

}  // namespace
