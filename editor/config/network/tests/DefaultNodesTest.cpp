/*
 * Tests which node records CreateDefaultNodes makes for each kind of network, and which node
 * counts CheckNodeCounts refuses. The creation tests start from an empty network, create nodes in
 * the working copy and read them back by key or as a list. A scripted second-protocol host answers
 * the questions asked during creation and keeps the messages it is given. Marker bytes in the
 * setups show which protocol's setup a record received.
 */
#include <gtest/gtest.h>

#include "NetworkFixture.h"
#include "confignetwork/DefaultNodes.h"

using namespace network;

namespace {

// A project on protocol 14 whose first-protocol setup starts with 0xAB.
class DefaultNodes : public NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        project_.targetSetup.protocolNumber = 14;
        // The marker lets a test recognise a record that was given the first protocol's setup.
        project_.targetSetup.plcSetup[0] = 0xAB;
    }
};

// A second protocol (code 20) that the network takes, or whose pair it refuses.
class SecondProtocol : public SecondProtocolHost {
public:
    bool DoubleProtocolInUse() override { return true; }
    WORD SecondProtocolCode() override { return 20; }
    bool CopySecondProtocolSetup(sNETNODEREC& out) override {
        out = {};
        // This differs from the first protocol's 0xAB, so the two setups cannot be mistaken for
        // each other.
        out.ownerData[0] = 0xCD;
        return true;
    }
    bool NetworkAcceptsControllers(bool) override { return true; }
    bool NetworkAcceptsPair(int) override { return pairAccepted; }
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    // A test sets this to false to have the controller pair refused.
    bool pairAccepted = true;
    std::vector<std::string> shown;
};

}  // namespace

TEST_F(DefaultNodes, ASingleServerWithClients) {
    StartWith({});
    // One server and three clients make four nodes, so the maximum node becomes 4.
    ASSERT_TRUE(CreateDefaultNodes(data_, {NETWORK_SINGLE_SERVER, MEDIUM_RS485, 1, 3}, nullptr));
    const auto nodes = NodesOf(data_.network.root);
    ASSERT_EQ(nodes.size(), 4u);
    // The plus passes a plain value, because the macro binds its arguments by reference.
    EXPECT_EQ(+data_.network.maxNode, 4);
    EXPECT_EQ(data_.network.serialSettings, 0x17);
    struct Expect {
        WORD key, code;
        BYTE port;
    };
    // The server takes the project's protocol code 14 and port 1; the clients take code 2 and port
    // 2. All four print on node 2, the first client.
    const Expect expected[] = {{1, 14, 1}, {2, 2, 2}, {3, 2, 2}, {4, 2, 2}};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i].nodeKey, expected[i].key);
        EXPECT_EQ(nodes[i].projectCode, expected[i].code);
        EXPECT_EQ(nodes[i].projectCodeLow, expected[i].code);
        EXPECT_EQ(nodes[i].panelPort, expected[i].port);
        EXPECT_EQ(nodes[i].printoutNode, 2);
        EXPECT_EQ(nodes[i].printoutNodeCopy, 2);
        EXPECT_EQ(nodes[i].nodeNumber, i + 1);
        EXPECT_EQ(nodes[i].timeout, 100);
        EXPECT_EQ(nodes[i].retries, 3);
    }
    EXPECT_EQ(nodes[0].plcSetup[0], 0xAB);  // the server carries the first protocol's setup
    EXPECT_EQ(nodes[1].plcSetup[0], 0);
    // The project stays as it was until the setup is finished.
    EXPECT_EQ(+project_.network.childCount, 0);
    // The working copy's maximum is 4 by now, while the project still holds 31.
    EXPECT_EQ(+NetConfigOf(project_).maxNode, 31);
}

TEST_F(DefaultNodes, NoClientsMakeOneServerThatPrintsItself) {
    StartWith({});
    ASSERT_TRUE(CreateDefaultNodes(data_, {NETWORK_SINGLE_SERVER, MEDIUM_RS485, 1, 0}, nullptr));
    const auto nodes = NodesOf(data_.network.root);
    ASSERT_EQ(nodes.size(), 1u);
    // With no client to print on, the server is its own printout node.
    EXPECT_EQ(nodes[0].printoutNode, 1);
    EXPECT_EQ(+data_.network.maxNode, 1);
}

TEST_F(DefaultNodes, MixedServersStartWithOneNodeAndMultipleServersWithTheirCount) {
    StartWith({});
    // Five servers and five clients are asked for, yet mixed servers begin with node 1 alone.
    ASSERT_TRUE(CreateDefaultNodes(data_, {NETWORK_MIXED_SERVERS, MEDIUM_ETHERNET, 5, 5}, nullptr));
    EXPECT_EQ(WorkingKeys(), (std::vector<WORD>{1}));
    // The old copies are freed before the setup begins again; otherwise their handles would be
    // overwritten and the memory lost. The second creation then starts from the unchanged project.
    ReleaseNetworkSetup(data_);
    ASSERT_TRUE(BeginNetworkSetup(data_, project_));
    ASSERT_TRUE(CreateDefaultNodes(data_, {NETWORK_MULTIPLE_SERVERS, MEDIUM_RS485, 2, 1}, nullptr));
    const auto nodes = NodesOf(data_.network.root);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[1].projectCode, 14);
    EXPECT_EQ(nodes[2].projectCode, 2);
    // Two servers occupy nodes 1 and 2, so the first client, and with it the printout node, is 3.
    EXPECT_EQ(nodes[2].printoutNode, 3);
}

TEST_F(DefaultNodes, InternalModeFourMarksNodeOneOnly) {
    // The working copy takes its target from the project, so the option is set before the setup
    // starts. Of bits 1 and 2 only bit 2 is set, which is what InternalControllerModeFour looks
    // for.
    project_.targetSetup.features1 = 0x04;
    StartWith({});
    ASSERT_TRUE(CreateDefaultNodes(data_, {NETWORK_MULTIPLE_SERVERS, MEDIUM_RS485, 2, 0}, nullptr));
    const auto nodes = NodesOf(data_.network.root);
    EXPECT_EQ(nodes[0].internalFlags & 1, 1);
    EXPECT_EQ(nodes[1].internalFlags & 1, 0);
}

TEST_F(DefaultNodes, DoubleProtocolServersGetTwoRecordsUnlessThePairIsRefused) {
    StartWith({});
    SecondProtocol second;
    ASSERT_TRUE(CreateDefaultNodes(data_, {NETWORK_SINGLE_SERVER, MEDIUM_RS485, 1, 1}, &second));
    // Server 1 is split into the keys 0x1001 and 0x2001, while the client keeps its plain key 2.
    EXPECT_EQ(WorkingKeys(), (std::vector<WORD>{0x1001, 0x2001, 2}));
    const auto half = *FindNode(data_.network.root, 0x2001);
    EXPECT_EQ(half.projectCode, 20);
    EXPECT_EQ(half.plcSetup[0], 0xCD);
    // The second half prints on the first client, as a single-protocol server would.
    EXPECT_EQ(half.printoutNode, 2);
    EXPECT_TRUE(second.shown.empty());

    ReleaseNetworkSetup(data_);
    ASSERT_TRUE(BeginNetworkSetup(data_, project_));
    // A refused pair does not stop the creation: the server becomes the single record 1 and the
    // host receives one message.
    second.pairAccepted = false;
    ASSERT_TRUE(CreateDefaultNodes(data_, {NETWORK_SINGLE_SERVER, MEDIUM_ETHERNET, 1, 0}, &second));
    EXPECT_EQ(WorkingKeys(), (std::vector<WORD>{1}));
    EXPECT_EQ(second.shown, (std::vector<std::string>{"Controler pair is incomaptible with UDP/IP MirNET !!!"}));
}

TEST(NodeCounts, NumbersOutsideTheirRangesAreRefused) {
    struct Case {
        int type, servers, clients;
        bool refused, aboutServers;
    };
    // Servers and clients together may reach 31: 1 + 30 and 20 + 11 pass, while 1 + 31 and 20 + 12
    // are refused on account of the clients. A single server's own count is not tested, so 0
    // passes there, but with multiple servers 0 and 32 are refused.
    const Case cases[] = {
        {NETWORK_SINGLE_SERVER, 1, 30, false, false}, {NETWORK_SINGLE_SERVER, 1, 31, true, false},
        {NETWORK_SINGLE_SERVER, 0, 0, false, false},  {NETWORK_SINGLE_SERVER, 1, -1, true, false},
        {NETWORK_MULTIPLE_SERVERS, 0, 3, true, true}, {NETWORK_MULTIPLE_SERVERS, 32, 0, true, true},
        {NETWORK_MULTIPLE_SERVERS, 31, 0, false, false}, {NETWORK_MULTIPLE_SERVERS, 20, 11, false, false},
        {NETWORK_MULTIPLE_SERVERS, 20, 12, true, false},  // no node may pass 31
    };
    for (const Case& c : cases) {
        const auto refusal = CheckNodeCounts({c.type, MEDIUM_RS485, c.servers, c.clients});
        EXPECT_EQ(refusal.has_value(), c.refused) << c.type << " " << c.servers << " " << c.clients;
        // An accepted count has no text to compare.
        if (!refusal) continue;
        EXPECT_EQ(refusal->servers, c.aboutServers);
        const char* expected = c.aboutServers ? "The number of server nodes must be between 1 and 31."
                                              : "The number of client nodes must be between 0 and 30.";
        // Searching backwards from position 0 matches only at the start, so the message may go on
        // after the expected sentence.
        EXPECT_EQ(refusal->text.rfind(expected, 0), 0u) << refusal->text;
    }
}
