/*
 * Checks the rules for node numbers and for the tree of node records that a network setup edits.
 * The plain tests run tables of cases through the number helpers, while the fixture tests first
 * call StartWith, which fills the project's network and then copies it into data_. From then on
 * edits go to the copy, and the tests compare it with project_ to show which of the two changed.
 * TearDown releases both trees and compares the block counts, so a test that falsifies a count has
 * to put it back.
 */
#include <gtest/gtest.h>

#include "NetworkFixture.h"

using namespace network;

TEST(MaxNodeNumber, TypedTextStoresTheValueInRange) {
    struct Case {
        const char* text;
        WORD stored;
    };
    // Numbers are clamped to 1..31, while text that is not wholly digits gives the second
    // argument, here 7. So "4x" yields 7 and not 4, and "-3" counts as bad text, not as a number
    // below the range.
    const Case cases[] = {{"0", 1}, {"1", 1}, {"12", 12}, {"31", 31}, {"32", 31}, {"45", 31},
                          {"99999", 31}, {"ab", 7}, {"", 7}, {"-3", 7}, {"4x", 7}};
    for (const Case& c : cases) EXPECT_EQ(MaxNodeFromText(c.text, 7), c.stored) << c.text;
}

TEST(MaxNodeNumber, SpinWrapsAtBothEnds) {
    struct Case {
        WORD current;
        int delta;
        WORD next;
    };
    const Case cases[] = {{31, 1, 1}, {1, -1, 31}, {5, 1, 6}, {5, -1, 4}, {30, 1, 31}, {2, -1, 1}};
    for (const Case& c : cases) EXPECT_EQ(SpinMaxNode(c.current, c.delta), c.next) << c.current << " " << c.delta;
}

TEST(AddNode, ProposesTheSmallestFreeNumber) {
    struct Case {
        std::vector<WORD> keys;
        WORD proposed;
    };
    // A double node's key counts by its low part: 0x1001 occupies number 1, so {0x1001, 2}
    // proposes 3 and {0x1001, 3} proposes the gap at 2.
    const Case cases[] = {
        {{1, 2, 4}, 3}, {{1, 2}, 3}, {{}, 1}, {{2, 3}, 1}, {{0x1001, 2}, 3}, {{0x1001, 3}, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(ProposeNodeNumber(c.keys), c.proposed);
    EXPECT_EQ(HighestNodeNumber({1, 0x1005, 3}), 5);
}

TEST_F(NetworkFixture, DeletingADoubleNodeRemovesBothHalvesAndOnlyThem) {
    StartWith({NodeRecord(0x1001), NodeRecord(0x2001), NodeRecord(2), NodeRecord(0x1003), NodeRecord(0x2003)});
    // Given the key of the first half, DeleteNode also finds 0x2001 through the shared number 1.
    // The pair on number 3 has to survive, which shows that the prefix alone does not select a
    // record.
    DeleteNode(data_.network.root, 0x1001);  // the row's key
    EXPECT_EQ(WorkingKeys(), (std::vector<WORD>{2, 0x1003, 0x2003}));
    DeleteNode(data_.network.root, 2);
    EXPECT_EQ(WorkingKeys(), (std::vector<WORD>{0x1003, 0x2003}));
}

TEST_F(NetworkFixture, WorkingCopiesOwnTheirFolders) {
    StartWith({NodeRecord(1), NodeRecord(2)});
    EXPECT_NE(+data_.network.root.children, +project_.network.children);
    DeleteNode(data_.network.root, 1);
    EXPECT_EQ(NodesOf(project_.network).size(), 2u);
    EXPECT_EQ(data_.projectNetwork, &NetConfigOf(project_));
    EXPECT_EQ(&data_.projectNetwork->root, &project_.network);
}

TEST_F(NetworkFixture, ACountPastTheBlockIsNeverFollowed) {
    StartWith({NodeRecord(1), NodeRecord(2)});
    data_.network.root.childCount = 500;
    EXPECT_LE(NodesOf(data_.network.root).size(), 2u);
    EXPECT_FALSE(FindNode(data_.network.root, 3));
    // The true count returns before TearDown, which releases this folder.
    data_.network.root.childCount = 2;
}

TEST_F(NetworkFixture, AnEmptyRootIsNormalisedIntoAFolderInTheWorkingCopyOnly) {
    project_.network.childCount = 4;  // but no block
    ASSERT_TRUE(BeginNetworkSetup(data_, project_));
    EXPECT_EQ(+data_.network.root.childCount, 0);
    EXPECT_EQ(data_.network.root.flags & 1, 1);
    EXPECT_FALSE(IsFolder(data_.network.root));
    EXPECT_EQ(+project_.network.childCount, 4);
    EXPECT_EQ(project_.network.flags & 1, 0);
    project_.network.childCount = 0;
}

// Clock sync sets and clears bits 0 and 1 together and leaves the rest: 0x10 becomes 0x13 and then
// 0x10 again. Mode four needs bit 2 set and bit 1 clear; bit 0 does not matter, so 0x05 counts and
// 0x06 does not.
TEST(TargetSetupBits, ClockBitsGoTogetherAndModeFourIsBitTwoAlone) {
    sTARGSETUP target{};
    target.panelBlockFlags = 0x10;
    SetClockSync(target, true);
    EXPECT_EQ(target.panelBlockFlags, 0x13);
    SetClockSync(target, false);
    EXPECT_EQ(target.panelBlockFlags, 0x10);
    const std::pair<BYTE, bool> modes[] = {{0x04, true}, {0x05, true}, {0x06, false}, {0x02, false}, {0x00, false}};
    for (auto [features, four] : modes) {
        target.features1 = features;
        EXPECT_EQ(InternalControllerModeFour(target), four) << int{features};
    }
}

TEST_F(NetworkFixture, ExportReKeysANodesOwnSubRecordsByTheirModelWord) {
    sSETUPNETINFO node = NodeRecord(3);
    sNETNODEREC folder = AsNodeRecord(node);
    folder.flags = 1;
    for (WORD model : {0x40, 0x41}) {
        // The keys start as 0x10 and 0x11, different from the models 0x40 and 0x41, so the keys
        // checked below can only come from the re-keying.
        sSETUPNETINFO sub = NodeRecord(static_cast<WORD>(model - 0x30));
        sub.model = model;
        ASSERT_TRUE(RegisterNode(folder, sub));
    }
    StartWith({NodeRecord(1), AsNodeInfo(folder)});
    RekeyNodeSubRecords(data_.network.root);
    const auto three = FindNode(data_.network.root, 3);
    ASSERT_TRUE(three);
    const auto subs = NodesOf(AsNodeRecord(*three));
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(subs[0].nodeKey, 0x40);
    EXPECT_EQ(subs[1].nodeKey, 0x41);
    EXPECT_EQ(NodesOf(data_.network.root).size(), 2u);
}
