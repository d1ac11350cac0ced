/*
 * Follows a node through the edit dialog's data path: OpenNode makes a NodeEdit from the working
 * data, the test changes it or a NodeForm as a user would, and StoreNode writes both back.
 * StoreNode returns a refusal text, or nothing when it stored the node, so ASSERT_FALSE on its
 * result means success. NodeOkRefusal is a separate check made on an opened edit without storing
 * it. The results are read back from data_ by key, where a double node is two records, 0x1000 and
 * 0x2000 plus its number.
 */
#include <gtest/gtest.h>

#include "NetworkFixture.h"
#include "confignetwork/NodeRecords.h"

using namespace network;

// Node 2 is not in the network yet, so the values come from OpenNode's defaults. The stored
// timeout counts in hundreds: 100 stands for 10000 in the form.
TEST_F(NetworkFixture, ANewNodeOffersTheControllerPortDefaultsAndItsOwnPrintoutNode) {
    StartWith({NodeRecord(1)});
    const NodeEdit edit = OpenNode(data_, 2, true, {});
    EXPECT_EQ(edit.first.panelPort, 200);  // not 1: the controller port radio
    EXPECT_EQ(edit.first.timeout * 100, 10000);
    EXPECT_EQ(edit.first.retries, 3);
    EXPECT_EQ(PrintoutShown(edit), 2);
}

TEST_F(NetworkFixture, ThePrintoutNodeMustBeConfiguredOrBecomesTheOwnNumber) {
    struct Case {
        const char* typed;
        bool stored;
        WORD printout;
    };
    // With node 1 configured and node 3 being edited, 1 and 3 are accepted, the own number even
    // before the node is stored. 0 and 9 are refused as unconfigured, whereas text without a
    // number and 40, which is above the maximum of 31, fall back to 3.
    const Case cases[] = {{"0", false, 0}, {"9", false, 0}, {"abc", true, 3}, {"40", true, 3},
                          {"", true, 3},   {"1", true, 1},  {"3", true, 3}};
    StartWith({NodeRecord(1)});
    for (const Case& c : cases) {
        NodeEdit edit = OpenNode(data_, 3, true, {});
        NodeForm form;
        form.printoutText = c.typed;
        const auto refusal = StoreNode(data_, edit, form);
        EXPECT_EQ(!refusal, c.stored) << c.typed;
        if (refusal) {
            EXPECT_EQ(*refusal, "Node 3 uses Node " + std::to_string(std::atoi(c.typed)) +
                                    " for Printouts. The Node used for Printouts is not in the list of Configured Nodes.");
            // A refusal has to leave the working data untouched, so the new node must not appear.
            EXPECT_FALSE(FindNode(data_.network.root, 3)) << c.typed;
            continue;
        }
        const auto stored = FindNode(data_.network.root, 3);
        ASSERT_TRUE(stored) << c.typed;
        EXPECT_EQ(stored->printoutNode, c.printout) << c.typed;
        EXPECT_EQ(stored->printoutNodeCopy, c.printout) << c.typed;
        // StoreNode also writes the number it settled on back into the form, so "abc" reads "3"
        // afterwards.
        EXPECT_EQ(form.printoutText, std::to_string(c.printout)) << c.typed;
        // Node 3 goes again so that the next case starts without it; otherwise the check after a
        // refusal would find the record of an earlier case.
        ExpDeleteNetNodeData(&data_.network.root, 3);
    }
}

TEST(NodeRetries, TypedRetriesStayBetweenOneAnd255) {
    const std::pair<const char*, int> cases[] = {{"0", 1}, {"300", 255}, {"x", 1}, {"", 1}, {"7", 7}, {"255", 255}};
    for (auto [text, retries] : cases) EXPECT_EQ(RetriesFromText(text), retries) << text;
}

// Both directions run on one network, so the second part starts from the keys the first part left.
// StoreNode has to remove the records under the old keys as well as add the new ones, and it
// updates edit.nodeKey to match.
TEST_F(NetworkFixture, DoubleProtocolOnAndOffReKeysTheNode) {
    StartWith({NodeRecord(1), NodeRecord(0x1002, 14), NodeRecord(0x2002, 20)});
    // Unticking double protocol on node 2: 0x1002 becomes 2, 0x2002 goes.
    NodeEdit edit = OpenNode(data_, 0x1002, false, {});
    ASSERT_TRUE(edit.doubleProtocol);
    edit.doubleProtocol = false;
    NodeForm form;
    form.printoutText = "2";
    ASSERT_FALSE(StoreNode(data_, edit, form));
    EXPECT_EQ(edit.nodeKey, 2);
    EXPECT_EQ(WorkingKeys(), (std::vector<WORD>{1, 2}));
    // Ticking it on node 1: 1 goes, 0x1001 and 0x2001 come.
    edit = OpenNode(data_, 1, false, {});
    edit.doubleProtocol = true;
    // The second half starts with key 0 and number 0; StoreNode derives 0x2001 and number 1 from
    // the node being edited. Its internal flag is set on purpose, to show that storing clears it.
    edit.second = NodeRecord(0, 20);
    edit.second.internalFlags = 1;
    form.printoutText = "1";
    form.internalController = true;
    ASSERT_FALSE(StoreNode(data_, edit, form));
    EXPECT_EQ(WorkingKeys(), (std::vector<WORD>{2, 0x1001, 0x2001}));
    EXPECT_EQ(FindNode(data_.network.root, 0x1001)->internalFlags & 1, 1);
    EXPECT_EQ(FindNode(data_.network.root, 0x2001)->internalFlags & 1, 0);  // never on the second controller
    EXPECT_EQ(FindNode(data_.network.root, 0x2001)->nodeNumber, 1);
}

// Opening the node is enough to turn the edit single: the key 0x1004 becomes 4 and the callback
// gets one message.
TEST_F(NetworkFixture, AMissingSecondHalfTurnsTheNodeSingle) {
    StartWith({NodeRecord(0x1004)});
    std::vector<std::string> shown;
    const NodeEdit edit = OpenNode(data_, 0x1004, false, [&](const std::string& t) { shown.push_back(t); });
    EXPECT_FALSE(edit.doubleProtocol);
    EXPECT_EQ(edit.nodeKey, 4);
    EXPECT_EQ(shown, (std::vector<std::string>{"Sec protocol node missing. Reverting to Single protocol"}));
}

TEST_F(NetworkFixture, StoredFieldsAndTheInternalControllerRule) {
    struct Case {
        WORD projectCode;
        bool internalKept;
    };
    // The internal controller flag survives only beside an ordinary driver. It is dropped when the
    // node's own driver is the internal controller or the client, even though both the record and
    // the form ask for it.
    const Case cases[] = {{14, true}, {kInternalControllerCode, false}, {kClientCode, false}};
    StartWith({});
    for (const Case& c : cases) {
        NodeEdit edit = OpenNode(data_, 6, true, {});
        edit.first.projectCode = c.projectCode;
        edit.first.internalFlags = 1;
        // The form's 2500 is stored as 25, in hundreds. Later passes replace the node 6 that the
        // pass before stored.
        NodeForm form{"6", 2500, 9, true, {192, 168, 0, 6}, true, true};
        ASSERT_FALSE(StoreNode(data_, edit, form));
        const auto stored = *FindNode(data_.network.root, 6);
        EXPECT_EQ(stored.internalFlags & 1, c.internalKept ? 1 : 0) << c.projectCode;
        EXPECT_EQ(stored.timeout, 25);
        EXPECT_EQ(stored.retries, 9);
        EXPECT_EQ(stored.panelPort, 1);
        EXPECT_EQ(stored.flags & kMemoryBufferBit, kMemoryBufferBit);
        EXPECT_EQ(stored.ipAddress[3], 6);
        EXPECT_EQ(stored.nodeNumber, 6);
    }
}

// Two separate refusals: node 5 lies above the maximum of 4, and node 1 is the panel's own node.
// The second needs both an enabled network and a true last argument, so each condition is first
// tried without the other.
TEST_F(NetworkFixture, OkRefusesANodeAboveTheMaximumAndANewControllerOnThePanelNode) {
    StartWith({NodeRecord(1), NodeRecord(5)}, 4);
    const NodeEdit five = OpenNode(data_, 5, false, {});
    ASSERT_TRUE(NodeOkRefusal(data_, five, false));
    EXPECT_NE(NodeOkRefusal(data_, five, false)->find("Maximum Node Number is smaller"), std::string::npos);
    const NodeEdit one = OpenNode(data_, 1, false, {});
    data_.target.networkNode = 1;
    EXPECT_FALSE(NodeOkRefusal(data_, one, true));  // network disabled
    SetNetworkEnabled(data_.target, true);
    EXPECT_FALSE(NodeOkRefusal(data_, one, false));
    ASSERT_TRUE(NodeOkRefusal(data_, one, true));
    EXPECT_NE(NodeOkRefusal(data_, one, true)->find("The PLC type of this node cannot be changed."), std::string::npos);
}

// Storing the node that the panel itself uses also updates the target's first protocol setup, so
// the address and printout node typed here have to show up there too.
TEST_F(NetworkFixture, ThePanelNodeOfAnEnabledNetworkBecomesTheFirstProtocolSetup) {
    StartWith({NodeRecord(1), NodeRecord(2)});
    SetNetworkEnabled(data_.target, true);
    data_.target.networkNode = 2;
    NodeEdit edit = OpenNode(data_, 2, false, {});
    NodeForm form;
    form.printoutText = "1";
    form.ip[0] = 10;
    ASSERT_FALSE(StoreNode(data_, edit, form));
    const sSETUPNETINFO setup = AsNodeInfo(FirstProtocolSetupOf(data_.target));
    EXPECT_EQ(setup.nodeKey, 2);
    EXPECT_EQ(setup.ipAddress[0], 10);
    EXPECT_EQ(setup.printoutNode, 1);
}
