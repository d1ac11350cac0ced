/*
 * Checks how node records become the rows of the node list and the lines of the list box.
 * BuildNodeRows walks the working network, asks a lookup function for driver names and reports a
 * broken pair through a message callback; SortRows then orders the finished rows. NodeListLine
 * works on a single record and is given the name directly. Installed stands in for the driver
 * lookup and puts the key into the model name, which shows which record a name came from.
 */
#include <gtest/gtest.h>

#include "NetworkFixture.h"
#include "confignetwork/NodeRows.h"

using namespace network;

namespace {

// Drivers 14 and 20 are installed; the model name tells the record's key.
std::optional<DriverNames> Installed(const sSETUPNETINFO& record) {
    if (record.projectCodeLow == 14) return DriverNames{"Alpha", "A" + std::to_string(record.nodeKey)};
    if (record.projectCodeLow == 20) return DriverNames{"Beta", "B" + std::to_string(record.nodeKey)};
    return std::nullopt;
}

std::vector<WORD> KeysOf(const std::vector<NodeRow>& rows) {
    std::vector<WORD> keys;
    for (const auto& row : rows) keys.push_back(row.key);
    return keys;
}

}  // namespace

TEST_F(NetworkFixture, ClientsStayOutOfTheRowsButNotOutOfTheListBoxLines) {
    StartWith({NodeRecord(1), NodeRecord(2, kClientCode), NodeRecord(12, kClientCode)});
    // The second argument leaves clients out of the rows; with false the same network gives all
    // three keys.
    EXPECT_EQ(KeysOf(BuildNodeRows(data_.network.root, true, Installed, {})), (std::vector<WORD>{1}));
    EXPECT_EQ(KeysOf(BuildNodeRows(data_.network.root, false, Installed, {})), (std::vector<WORD>{1, 2, 12}));
    const auto nodes = NodesOf(data_.network.root);
    EXPECT_EQ(NodeListLine(nodes[1], "Client"), "02\t\tClient");
    EXPECT_EQ(NodeListLine(nodes[2], ""), "12\t\t");
}

TEST(NodeListLines, MarkTheInternalControllerWithItsName) {
    sSETUPNETINFO record = NodeRecord(5);
    record.internalFlags = 1;
    EXPECT_EQ(NodeListLine(record, "Alpha"), "05\tdORO\tAlpha");
    // The line prints the whole key in decimal, not the node number: 0x1005 gives 4101, while key
    // 5 is padded to "05".
    record.nodeKey = 0x1005;
    EXPECT_EQ(NodeListLine(record, "Alpha"), "4101\tdORO\tAlpha");
}

// Three records make two rows. The pair keeps the first half's key but shows the number 1, and its
// names are joined by a backslash, first half first: 0x1001 is 4097 and 0x2001 is 8193.
TEST_F(NetworkFixture, ADoubleNodeIsOneRowWithBothNamesJoined) {
    StartWith({NodeRecord(0x1001, 14), NodeRecord(0x2001, 20), NodeRecord(3, 20)});
    const auto rows = BuildNodeRows(data_.network.root, true, Installed, {});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].key, 0x1001);
    EXPECT_EQ(rows[0].number, "1");
    EXPECT_EQ(rows[0].driver, "Alpha\\Beta");
    EXPECT_EQ(rows[0].model, "A4097\\B8193");
    EXPECT_EQ(rows[1].driver, "Beta");
}

TEST_F(NetworkFixture, AFirstHalfWithoutItsSecondIsListedAloneAfterTheMessage) {
    // Neither record is dropped: the lone first half keeps its own driver name, and driver 99,
    // which the lookup does not know, leaves its row's driver empty.
    StartWith({NodeRecord(0x1001, 14), NodeRecord(7, 99)});
    std::vector<std::string> shown;
    const auto rows = BuildNodeRows(data_.network.root, true, Installed, [&](const std::string& t) { shown.push_back(t); });
    EXPECT_EQ(shown, (std::vector<std::string>{"Secondary protocol doesn't exist"}));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].driver, "Alpha");
    EXPECT_EQ(rows[1].driver, "");  // not installed
}

TEST_F(NetworkFixture, TwoSortsByTheHeaderRestoreTheOrder) {
    StartWith({NodeRecord(4), NodeRecord(1), NodeRecord(0x1002), NodeRecord(0x2002)});
    auto rows = BuildNodeRows(data_.network.root, true, Installed, {});
    SortRows(rows, true);
    const auto ascending = KeysOf(rows);
    // Rows sort by key, not by the number shown: node 2 has the key 0x1002, which is 4098, and so
    // comes after 4.
    EXPECT_EQ(ascending, (std::vector<WORD>{1, 4, 0x1002}));
    SortRows(rows, false);
    EXPECT_EQ(KeysOf(rows), (std::vector<WORD>{0x1002, 4, 1}));
    SortRows(rows, true);
    EXPECT_EQ(KeysOf(rows), ascending);
}
