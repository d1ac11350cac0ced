// The controller setup table on a panel network (RS485 and TCP/IP) and on a
// single panel with one or two protocols, from bare project records.
#include <vector>

#include "TablesFixture.h"
#include "reporttables/CTablePLCSetup.h"

namespace {

using namespace tablestest;
using namespace projectrecord;

class ControllerSetupTable : public TablesTest {
protected:
    // A panel network of `count` nodes numbered 1, 2, ...; with an IP address
    // and a network port the nodes speak TCP/IP.
    void network(WORD count, bool tcpip) {
        const VADDR nodes = image_.block(count * kNodeRecordSize);
        for (WORD i = 0; i < count; ++i) {
            BYTE* record = image_.bytes(nodes) + i * kNodeRecordSize;
            writeField<WORD>(record, kNodeNumber, static_cast<WORD>(i + 1));
            if (tcpip)
                for (int b = 0; b < 4; ++b) record[kNodeIpAddress + b] = static_cast<BYTE>(10 + b + i);
        }
        image_.setByte(kPanelNetwork, 1);
        image_.setWord(kNetworkNodeCount, count);
        image_.setDword(kNetworkNodes, nodes);
        image_.setWord(kNetworkPort, tcpip ? 5000 : 0);
    }

    int count(CRpTable& table, const std::string& label) {
        int n = 0;
        for (int row = 0; row < table.GetRowCount(); ++row) n += text(table, row, 0) == label ? 1 : 0;
        return n;
    }
};

TEST_F(ControllerSetupTable, NotLoadedShowsTheNotice) {
    CTablePLCSetup table;
    EXPECT_EQ(table.m_strTitle, "Controller Setup");
    table.FillFromProject(nullptr);
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(text(table, 0, 0), "Controller and Network Setup");
    EXPECT_EQ(text(table, 1, 0), kNotLoadedText);
    EXPECT_TRUE(table.CheckEmpty(nullptr));
}

TEST_F(ControllerSetupTable, Rs485NetworkNamesThePanelNode) {
    const struct {
        WORD panelNode;
        const char* value;
    } cases[] = {{3, "[03] Unknown"}, {7, ""}};
    for (const auto& c : cases) {
        network(3, false);
        image_.setWord(kOwnNode, c.panelNode);
        attachBare();
        CTablePLCSetup table;
        table.FillFromProject(&project_);
        EXPECT_EQ(text(table, 1, 0), "Network type: RS485");
        const int panel = rowOf(table, "NPanel Node:");
        ASSERT_EQ(panel, 2);
        EXPECT_EQ(text(table, panel, 1), c.value);
        EXPECT_EQ(text(table, 3, 0), "Network Port Parameters:");
        // Three nodes of a heading and seven item rows each.
        ASSERT_EQ(table.GetRowCount(), 4 + 3 * 8);
        EXPECT_EQ(text(table, 4, 0), "Node 01");
        EXPECT_EQ(table.GetCell(4, 0)->m_style, 1);
        EXPECT_EQ(text(table, 5, 0), "Communication port used:");
        EXPECT_EQ(table.GetCell(5, 0)->m_marginLeft, 1000);  // 10 mm
        EXPECT_EQ(text(table, 20, 0), "Node 03");
        EXPECT_EQ(count(table, "IP address:"), 0);
        EXPECT_EQ(count(table, "Communication port used:"), 3);
    }
}

TEST_F(ControllerSetupTable, TcpIpNetworkListsAddressesNotPorts) {
    network(2, true);
    attachBare();
    CTablePLCSetup table;
    table.FillFromProject(&project_);
    EXPECT_EQ(text(table, 1, 0), "Network type: TCP/IP");
    EXPECT_EQ(text(table, 2, 0), "MirNET port:");
    EXPECT_EQ(text(table, 2, 1), "5000");
    EXPECT_EQ(text(table, 3, 0), "Disable undeclared access:");
    EXPECT_EQ(text(table, 3, 1), "No");
    ASSERT_EQ(table.GetRowCount(), 4 + 2 * 8);
    EXPECT_EQ(count(table, "Communication port used:"), 0);
    EXPECT_EQ(count(table, "IP address:"), 2);
    EXPECT_EQ(text(table, rowOf(table, "IP address:"), 1), "10.11.12.13");
}

TEST_F(ControllerSetupTable, NetworkWithoutNodesPrintsOnlyTheTitle) {
    network(0, false);
    attachBare();
    CTablePLCSetup table;
    table.FillFromProject(&project_);
    EXPECT_EQ(table.GetRowCount(), 1);
    EXPECT_FALSE(table.CheckEmpty(&project_));
}

TEST_F(ControllerSetupTable, DoubleProtocolListsBothControllers) {
    image_.setWord(kProtocolNumber, 30);
    const VADDR second = image_.block(kSecondSetup + kSetupSize);
    image_.bytes(second)[kSecondInUse] = 1;
    writeField<WORD>(image_.bytes(second), kSecondProtocolNumber, 31);
    image_.setDword(kSecondProtocol, second);
    attachBare();
    ASSERT_TRUE(project_.isDoubleProtocol());
    CTablePLCSetup table;
    table.FillFromProject(&project_);
    ASSERT_EQ(table.GetRowCount(), 1 + 1 + 2 * 4);
    EXPECT_EQ(text(table, 1, 0), "Double protocol is used");
    EXPECT_EQ(table.GetCell(1, 0)->m_style, 7);
    for (int first : {2, 6}) {
        EXPECT_EQ(text(table, first, 0), first == 2 ? "Controller 1:" : "Controller 2:");
        EXPECT_EQ(table.GetCell(first, 0)->m_style, 1);
        EXPECT_EQ(text(table, first + 1, 0), "Controller driver:");
        EXPECT_EQ(text(table, first + 2, 0), "Software version:");
        EXPECT_EQ(text(table, first + 3, 0), "Controller Model:");
    }
}

TEST_F(ControllerSetupTable, SingleProtocolListsOneController) {
    attachBare();
    CTablePLCSetup table;
    table.FillFromProject(&project_);
    ASSERT_EQ(table.GetRowCount(), 4);
    EXPECT_EQ(text(table, 1, 0), "Controller driver:");
    EXPECT_EQ(text(table, 1, 1), "Unknown");
}

}  // namespace
