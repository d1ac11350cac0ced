/*
 * Exercises groups of page objects: how number, rectangle, drawing order and cell record of a
 * CGroupData relate to its members. Changes flow from the group to its members when it is
 * renumbered, resized or ordered, and from the members to the group when its rectangle is
 * recomputed. The fixture owns the plain members, and the groups are locals of the tests, so
 * members outlive the groups that point at them.
 */
#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "model/project/GroupData.h"

namespace {

class GroupTest : public ::testing::Test {
protected:
    TestObject* Member(model::Rect rect) {
        members_.push_back(std::make_unique<TestObject>(2, 1, rect));
        return members_.back().get();
    }

    ModelEnvironment env;
    std::vector<std::unique_ptr<TestObject>> members_;
};

TEST_F(GroupTest, MembersTakeTheNumberAndTheRectangleCoversThem) {
    CGroupData group;
    ASSERT_TRUE(group.SetGroupNumber(4));
    TestObject* a = Member({10, 10, 30, 20});
    TestObject* b = Member({50, 5, 60, 40});
    group.AddMember(a, true);
    group.AddMember(b, true);
    group.AddMember(&group, true);  // never its own member
    EXPECT_EQ(group.GetMembers().size(), 2u);
    EXPECT_EQ(+a->GetRecord()->ownerGroup, 4);
    // The union of both members: left 10 and bottom 40 come from one each, as do top 5 and right
    // 60.
    EXPECT_EQ(group.GetRect(), (model::Rect{10, 5, 60, 40}));

    ASSERT_TRUE(group.SetGroupNumber(7));
    EXPECT_EQ(+b->GetRecord()->ownerGroup, 7);
    EXPECT_FALSE(group.SetGroupNumber(256));  // no wrapping to 0
    EXPECT_EQ(group.GetGroupNumber(), 7);

    b->SetRectExact({50, 5, 80, 45});
    // A member changed directly does not update its group; the rectangle has to be recomputed on
    // request.
    group.RecalcRect();
    EXPECT_EQ(group.GetRect(), (model::Rect{10, 5, 80, 45}));

    group.Ungroup();
    EXPECT_TRUE(group.GetMembers().empty());
    EXPECT_EQ(+a->GetRecord()->ownerGroup, 0);
}

TEST_F(GroupTest, ResizingScalesTheMembers) {
    CGroupData group;
    group.SetRectExact({0, 0, 100, 50});
    TestObject* member = Member({10, 10, 30, 20});
    TestObject* tiny = Member({90, 40, 91, 41});
    // With false the group keeps the rectangle set above instead of shrinking to its members,
    // which gives the scaling below a known base.
    group.AddMember(member, false);
    group.AddMember(tiny, false);

    group.SetRect({0, 0, 200, 50});  // double the width
    // x is scaled by 200 / 100, so 10 and 30 become 20 and 60; the height is unchanged and so is
    // y.
    EXPECT_EQ(member->GetRect(), (model::Rect{20, 10, 60, 20}));
    EXPECT_EQ(group.GetRect(), (model::Rect{0, 0, 200, 50}));

    group.SetRect({5, 0, 206, 51});  // a small growth still adds a unit
    // Width 2 scaled by 201 / 200 is 2.01 and would stay 2 if cut, yet it must grow to 3.
    EXPECT_EQ(tiny->GetRect().Width(), 3);  // 2 after the first resize
    EXPECT_EQ(tiny->GetRect().Height(), 2);
}

TEST_F(GroupTest, AFlatGroupMovesItsMembersWithoutDividingByZero) {
    CGroupData group;
    group.SetRectExact({10, 10, 10, 40});  // width 0
    TestObject* member = Member({10, 10, 10, 20});
    group.AddMember(member, false);
    group.SetRect({20, 10, 60, 70});
    // With no width to divide by, x just moves by 10. The height still doubles from 30 to 60, so
    // bottom 20 becomes 30.
    EXPECT_EQ(member->GetRect(), (model::Rect{20, 10, 20, 30}));
}

TEST_F(GroupTest, OrderNumbersDescendFromTheLastMember) {
    CGroupData outer, inner;
    TestObject* a = Member({});
    TestObject* b = Member({});
    TestObject* c = Member({});
    c->GetRecord()->layer = 3;
    inner.AddMember(b, false);
    outer.AddMember(a, false);
    outer.AddMember(&inner, false);
    outer.AddMember(c, false);
    // Numbers run down from 10: c, the inner group, its member b, then a. The result 6 is the next
    // number free.
    EXPECT_EQ(outer.AssignOrder(10), 6);
    EXPECT_EQ(c->GetZOrder(), 10);
    EXPECT_EQ(inner.GetZOrder(), 9);
    EXPECT_EQ(b->GetZOrder(), 8);
    EXPECT_EQ(a->GetZOrder(), 7);
    EXPECT_EQ(+a->GetRecord()->layer, 3);
}

TEST_F(GroupTest, FreeGroupNumbersSkipThoseInUse) {
    CGroupData groups[3];
    const int numbers[] = {1, 2, 4};
    CObDataChunkVector page;
    for (int i = 0; i < 3; ++i) {
        groups[i].SetGroupNumber(numbers[i]);
        page.push_back(&groups[i]);
    }
    EXPECT_EQ(CGroupData::FirstFreeGroupNumber(page, 1), 3);
    EXPECT_EQ(CGroupData::FirstFreeGroupNumber(page, 4), 5);
    // A start beyond the range of group numbers gives -1.
    EXPECT_EQ(CGroupData::FirstFreeGroupNumber(page, 300), -1);
}

TEST_F(GroupTest, CellRecordsRoundTrip) {
    CGroupData group;
    group.SetGroupNumber(9);
    group.SetRectInCells({2, 3, 7, 5});
    BYTE record[GROUP_CELL_RECORD_SIZE] = {};
    group.StoreToCellRecord(record);
    // After the number 9 come top 3, left 2, height 5 - 3 = 2 and width 7 - 2 = 5.
    EXPECT_EQ(std::vector<BYTE>(record, record + 8), (std::vector<BYTE>{7, 9, 3, 2, 2, 5, 0, 0}));
    CGroupData back;
    back.LoadFromCellRecord(record);
    EXPECT_EQ(back.GetGroupNumber(), 9);
    EXPECT_EQ(back.GetRectInCells(), (model::Rect{2, 3, 7, 5}));
}

class NumberingDocument : public FakeDocument {
public:
    int GetGroupNumber(DWORD) override { return answer; }
    int answer = 0;
};

TEST_F(GroupTest, JoiningTheDocumentTakesItsGroupNumber) {
    NumberingDocument document;
    CGroupData group;
    document.answer = 12;
    EXPECT_TRUE(group.AddToDocument(&document));
    EXPECT_EQ(group.GetGroupNumber(), 12);
    // A number too large for a group makes joining fail and leaves the group at 0.
    document.answer = 300;
    CGroupData another;
    EXPECT_FALSE(another.AddToDocument(&document));
    EXPECT_EQ(another.GetGroupNumber(), 0);
}

}  // namespace
