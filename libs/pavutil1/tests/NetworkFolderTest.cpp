#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "NetworkFolder.h"
#include "win32/memory.h"

namespace {

sNETNODEREC node(WORD id, BYTE tag = 0) {
    sNETNODEREC n{};
    n.nodeId = id;
    n.ownerData[0] = tag;
    n.moreData[18] = tag;
    return n;
}

std::vector<WORD> childIds(const sNETNODEREC& parent) {
    std::vector<WORD> ids;
    sNETNODEREC child{};
    for (DWORD i = 0; ExpGetNetNodeData(&parent, FALSE, i, &child); ++i) ids.push_back(child.nodeId);
    return ids;
}

// A root with children 1, 2 and 3; child 2 has children 20 and 21.
class NetworkFolder : public ::testing::Test {
protected:
    void SetUp() override {
        blocksBefore_ = win32::liveBlockCount();
        sNETNODEREC second = node(2, 0x22);
        second.flags = 1;
        const sNETNODEREC grandchildren[] = {node(20), node(21)};
        for (const auto& g : grandchildren) ASSERT_TRUE(ExpRegisterNetNodeData(&second, &g));
        const sNETNODEREC children[] = {node(1, 0x11), second, node(3, 0x33)};
        for (const auto& c : children) ASSERT_TRUE(ExpRegisterNetNodeData(&root_, &c));
    }
    void TearDown() override {
        ExpDeleteNetworkFolder(&root_);
        EXPECT_EQ(win32::liveBlockCount(), blocksBefore_);
    }
    sNETNODEREC child(WORD id) {
        sNETNODEREC out{};
        EXPECT_TRUE(ExpGetNetNodeData(&root_, TRUE, id, &out)) << id;
        return out;
    }

    sNETNODEREC root_ = node(0);
    std::size_t blocksBefore_ = 0;
};

TEST_F(NetworkFolder, RegisterAppendsNewIdsAndReplacesKnownOnesInPlace) {
    EXPECT_EQ(childIds(root_), (std::vector<WORD>{1, 2, 3}));
    const sNETNODEREC replacement = node(1, 0x99);
    ASSERT_TRUE(ExpRegisterNetNodeData(&root_, &replacement));
    EXPECT_EQ(childIds(root_), (std::vector<WORD>{1, 2, 3}));
    EXPECT_EQ(child(1).ownerData[0], 0x99);
    EXPECT_FALSE(ExpRegisterNetNodeData(nullptr, &replacement));
}

TEST_F(NetworkFolder, ReplacingANodeWithAnotherTreeDeletesTheOldTree) {
    const HGLOBAL oldTree = child(2).children;
    ASSERT_NE(GlobalSize(oldTree), 0u);
    const sNETNODEREC bare = node(2, 0x44);
    ASSERT_TRUE(ExpRegisterNetNodeData(&root_, &bare));
    EXPECT_EQ(GlobalSize(oldTree), 0u);
    EXPECT_EQ(+child(2).childCount, 0);
}

TEST_F(NetworkFolder, GetsByIdOrPosition) {
    const struct {
        BOOL byId;
        DWORD key;
        BOOL found;
        WORD id;
    } cases[] = {
        {TRUE, 3, TRUE, 3}, {TRUE, 0x10003, TRUE, 3}, {TRUE, 4, FALSE, 0},
        {FALSE, 0, TRUE, 1}, {FALSE, 2, TRUE, 3}, {FALSE, 3, FALSE, 0},
    };
    for (const auto& c : cases) {
        sNETNODEREC out{};
        EXPECT_EQ(ExpGetNetNodeData(&root_, c.byId, c.key, &out), c.found) << c.key;
        EXPECT_EQ(+out.nodeId, c.id) << c.key;
    }
}

TEST_F(NetworkFolder, DeletingChildrenKeepsTheOthersInOrder) {
    EXPECT_FALSE(ExpDeleteNetNodeData(&root_, 7));
    ASSERT_TRUE(ExpDeleteNetNodeData(&root_, 2));
    EXPECT_EQ(childIds(root_), (std::vector<WORD>{1, 3}));
    EXPECT_EQ(child(3).ownerData[0], 0x33);
    ASSERT_TRUE(ExpDeleteNetNodeData(&root_, 1));
    ASSERT_TRUE(ExpDeleteNetNodeData(&root_, 3));
    EXPECT_EQ(+root_.children, 0u);
    EXPECT_EQ(+root_.childCount, 0);
}

TEST_F(NetworkFolder, ADuplicateOwnsASeparateTree) {
    sNETNODEREC copy{};
    ASSERT_TRUE(ExpDuplicateNetworkFolder(&copy, &root_));
    EXPECT_NE(+copy.children, +root_.children);
    EXPECT_EQ(childIds(copy), childIds(root_));
    sNETNODEREC copiedSecond{};
    ASSERT_TRUE(ExpGetNetNodeData(&copy, TRUE, 2, &copiedSecond));
    EXPECT_NE(+copiedSecond.children, +child(2).children);
    EXPECT_EQ(childIds(copiedSecond), (std::vector<WORD>{20, 21}));

    ASSERT_TRUE(ExpDeleteNetworkFolder(&copy));
    EXPECT_EQ(+copy.children, 0u);
    EXPECT_EQ(childIds(child(2)), (std::vector<WORD>{20, 21}));
}

TEST_F(NetworkFolder, DeletingATreeClearsTheNetworkFlag) {
    sNETNODEREC second = child(2);
    EXPECT_EQ(+second.flags & 1, 1);
    ASSERT_TRUE(ExpDeleteNetNodeData(&root_, 2));
    root_.flags = 1;
    ASSERT_TRUE(ExpDeleteNetworkFolder(&root_));
    EXPECT_EQ(+root_.flags & 1, 0);
    EXPECT_EQ(+root_.childCount, 0);
}

TEST_F(NetworkFolder, SharedAndLoopingTreesAreFreedOnce) {
    // A plain copy of child 2 shares its children; a looping record names
    // the block that holds it.
    sNETNODEREC sharing = child(2);
    sharing.nodeId = 9;
    ASSERT_TRUE(ExpRegisterNetNodeData(&root_, &sharing));
    sNETNODEREC looping = node(10);
    ASSERT_TRUE(ExpRegisterNetNodeData(&root_, &looping));
    auto block = win32::resolve(root_.children, root_.childCount * sizeof(sNETNODEREC));
    ASSERT_FALSE(block.empty());
    auto* last = reinterpret_cast<sNETNODEREC*>(block.data()) + root_.childCount - 1;
    last->children = root_.children;
    last->childCount = root_.childCount;

    sNETNODEREC copy{};
    EXPECT_FALSE(ExpDuplicateNetworkFolder(&copy, &root_));
    EXPECT_EQ(+copy.children, 0u);
    ExpDeleteNetworkFolder(&root_);  // TearDown checks that every block went
}

TEST_F(NetworkFolder, AChildCountBeyondTheBlockIsRefused) {
    root_.childCount = 50;
    sNETNODEREC out{};
    EXPECT_FALSE(ExpGetNetNodeData(&root_, FALSE, 40, &out));
    EXPECT_FALSE(ExpGetNetNodeData(&root_, TRUE, 1, &out));
    const sNETNODEREC extra = node(4);
    EXPECT_FALSE(ExpRegisterNetNodeData(&root_, &extra));
    EXPECT_FALSE(ExpDeleteNetNodeData(&root_, 1));
    EXPECT_FALSE(ExpDeleteNetworkFolder(&root_));
    EXPECT_EQ(+root_.children, 0u);
    // The records that fit were walked: the grandchildren went with the block.
}

}  // namespace
