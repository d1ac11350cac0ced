// The project's tag list: entries by name and node, numbered from 1, their
// addresses resolved once when they are added.
#include <gtest/gtest.h>

#include <map>

#include "projecttext/ProjectTagVector.h"

namespace {

// Nodes and tag addresses of a small project: node words (code, node) give
// node number code + node; "Group.Tag" of node 1 is resolved.
class FakeResolver : public CProjectTagVector::Resolver {
public:
    // The sum makes different word pairs equal: (1, 0) and (0, 1) are both node 1, (3, 0) and (0,
    // 3) are both node 3.
    WORD NodeNumber(WORD protocolCode, WORD nodeCode) override { return static_cast<WORD>(protocolCode + nodeCode); }
    uPLCADR ResolveAddress(const std::string& name, WORD protocolCode, WORD nodeCode) override {
        // Counted on every call, also for names that resolve to nothing, so a test can tell a new
        // entry from a found one.
        ++lookups;
        uPLCADR address{};
        if (name == "Group.Tag" && protocolCode + nodeCode == 1) address.common.offset = 100;
        return address;
    }
    int lookups = 0;
};

uPLCADR NodeWords(WORD protocolCode, WORD nodeCode) {
    uPLCADR address{};
    address.record.protocolCode = protocolCode;
    address.record.nodeKey = nodeCode;
    return address;
}

TEST(ProjectTagVector, EntriesAreKeptByNameAndNode) {
    FakeResolver resolver;
    CProjectTagVector tags(&resolver);
    const uPLCADR any{};
    // An empty name gets number 0, makes no entry and costs no lookup; the counts of 4 below would
    // otherwise be 5.
    EXPECT_EQ(tags.FindOrAddTag("", 1, 0, any, 0), 0);
    EXPECT_EQ(tags.FindOrAddTag("Group.Tag", 1, 0, any, 0), 1);
    EXPECT_EQ(tags.FindOrAddTag("Group.Tag", 0, 1, any, 0), 1) << "other words, same node number";
    EXPECT_EQ(tags.FindOrAddTag("Group.Tag", 2, 0, any, 0), 2) << "another node";
    EXPECT_EQ(tags.FindOrAddTag("group.tag", 1, 0, any, 0), 3) << "names compare byte for byte";
    EXPECT_EQ(tags.FindOrAddTag("Dict2.Group.Tag", 1, 0, any, 1), 4) << "unresolved names get an entry";
    EXPECT_EQ(resolver.lookups, 4) << "a found entry is not resolved again";
    EXPECT_EQ(tags.GetCount(), 4);

    const auto first = tags.GetTag(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(int{first->address.common.offset}, 100);
    // The resolver returns an address with protocolCode 0, so the 1 was put in by the list from
    // the words passed to FindOrAddTag.
    EXPECT_EQ(int{first->address.record.protocolCode}, 1) << "the entry names its reference's node";
    EXPECT_EQ(int{tags.GetTag(2)->address.common.offset}, 0);
    EXPECT_EQ(int{tags.GetTag(2)->address.record.protocolCode}, 2);
    EXPECT_EQ(tags.GetTag(4)->flag, 1);
    EXPECT_EQ(tags.GetNode(2), 2);

    EXPECT_EQ(tags.GetItemName(0), "");
    EXPECT_EQ(tags.GetItemName(4), "Dict2.Group.Tag");
    EXPECT_EQ(tags.GetItemName(5), "");
    // Valid numbers run from 1 to the count, here 4; the numbers just outside give no tag and an
    // empty name.
    EXPECT_FALSE(tags.GetTag(0));
    EXPECT_FALSE(tags.GetTag(5));

    // Stored tags come back with their own address, one entry per name and node.
    uPLCADR stored = NodeWords(3, 0);
    stored.common.offset = 7;
    EXPECT_EQ(tags.AddTag("Stored.Tag", stored, 2, 1), 5);
    // Words (0, 3) give node 3 as (3, 0) did, so entry 5 is found and keeps its offset 7 and kind
    // 2, though this call passes zeros.
    EXPECT_EQ(tags.AddTag("Stored.Tag", NodeWords(0, 3), 0, 0), 5);
    EXPECT_EQ(tags.AddTag("Stored.Tag", NodeWords(4, 0), 0, 0), 6);
    EXPECT_EQ(tags.AddTag("", stored, 0, 0), 0);
    EXPECT_EQ(int{tags.GetTag(5)->address.common.offset}, 7);
    EXPECT_EQ(tags.GetTag(5)->kind, 2);

    tags.DeleteAll();
    EXPECT_EQ(tags.GetCount(), 0);
    // Numbering starts again at 1, so a number taken before DeleteAll must not be used after it.
    EXPECT_EQ(tags.FindOrAddTag("Group.Tag", 1, 0, any, 0), 1);
}

TEST(ProjectTagVector, WithoutAProjectEveryNodeIsZeroAndNothingResolves) {
    CProjectTagVector tags;
    EXPECT_EQ(tags.FindOrAddTag("Group.Tag", 1, 0, uPLCADR{}, 0), 1);
    // With a resolver this would be node 7 and a second entry; without one both calls count as
    // node 0 and share entry 1.
    EXPECT_EQ(tags.FindOrAddTag("Group.Tag", 2, 5, uPLCADR{}, 0), 1);
    EXPECT_EQ(int{tags.GetTag(1)->address.common.offset}, 0);
}

}  // namespace
