/*
 * Checks how a list of page objects inserts, sorts, stacks, groups and filters its entries, and
 * how it is written to and read back from an object list record of the project image. The lists
 * hold plain pointers, and most cases compare the whole list by pointer identity, so both order
 * and membership count. Objects from Make and MakeGroup belong to the fixture and must not be
 * deleted through a list; objects loaded from an image list are new and the test deletes them.
 * Image cases follow one path: store, inspect or alter the record, load, delete the loaded
 * objects, then free the record's blocks, whose number is checked at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ModelTestSupport.h"
#include "win32/memory.h"

namespace {

// A fixture that owns the objects of its lists.
class ObjectListTest : public ::testing::Test {
protected:
    // The returned pointer stays valid until the test ends, whichever lists the object enters or
    // leaves.
    TestObject* Make(BYTE kind, WORD drawClass, model::Rect rect) {
        owned_.push_back(std::make_unique<TestObject>(kind, drawClass, rect));
        return owned_.back().get();
    }
    TestGroup* MakeGroup(BYTE id) {
        auto group = std::make_unique<TestGroup>(id);
        // The plain pointer is taken before the move, which leaves group empty.
        TestGroup* raw = group.get();
        owned_.push_back(std::move(group));
        return raw;
    }

    ModelEnvironment env;
    // Declared after env and so destroyed before it: the objects go while their environment still
    // stands.
    std::vector<std::unique_ptr<TestObject>> owned_;
};

TEST_F(ObjectListTest, InsertNextToAnAnchor) {
    CObDataChunkVector list;
    TestObject* a = Make(0, 0, {});
    TestObject* b = Make(0, 0, {});
    TestObject* outsider = Make(0, 0, {});
    list = {a};
    // The anchor comes first, the new object second. An anchor that is not in the list gives -1
    // and leaves the list as it was.
    EXPECT_EQ(list.InsertAfter(outsider, b), -1);
    EXPECT_EQ(list.InsertBefore(outsider, b), -1);
    EXPECT_EQ(list, (CObDataChunkVector{a}));
    // Success is 0, not the new object's index: b lands at index 1.
    EXPECT_EQ(list.InsertAfter(a, b), 0);
    EXPECT_EQ(list.InsertBefore(a, outsider), 0);
    EXPECT_EQ(list, (CObDataChunkVector{outsider, a, b}));
    EXPECT_EQ(list.NextAfter(b), nullptr);
    EXPECT_EQ(list.PreviousBefore(outsider), nullptr);
    EXPECT_EQ(list.NextAfter(outsider), a);
}

TEST_F(ObjectListTest, SortByPlacementComparesPositionSizeThenDrawClass) {
    // All objects of a case share one rectangle, so position and size tie and the draw class alone
    // decides the order.
    struct Case {
        const char* name;
        bool legacy;
        std::vector<WORD> drawClasses;  // all at the same place and size
        std::vector<WORD> expected;
    };
    // The two orders differ in where class 10 goes: {10, 2, 1} becomes {1, 2, 10}, but {1, 10, 2}
    // in the legacy order.
    const Case cases[] = {
        {"static text after data field", false, {9, 6}, {6, 9}},
        {"attribute field after colour box and bitmap", false, {10, 2, 1}, {1, 2, 10}},
        {"legacy: attribute field between colour box and bitmap", true, {10, 2, 1}, {1, 10, 2}},
        {"equal classes keep their order", false, {6, 6}, {6, 6}},
    };
    for (const auto& c : cases) {
        CObDataChunkVector list;
        for (WORD drawClass : c.drawClasses) list.push_back(Make(0, drawClass, {6, 8, 12, 16}));
        c.legacy ? list.SortByPlacementLegacy() : list.SortByPlacement();
        std::vector<WORD> order;
        for (CObDataChunk* o : list) order.push_back(o->GetDrawClass());
        EXPECT_EQ(order, c.expected) << c.name;
    }
}

// The top edge decides first, so lower (16) goes last; then the left edge, so right (12) follows
// the two at 0; of those the 12 wide object precedes the 6 wide one.
TEST_F(ObjectListTest, SortByPlacementOrdersRowsThenColumnsThenWiderFirst) {
    TestObject* lower = Make(0, 1, {0, 16, 6, 24});
    TestObject* right = Make(0, 1, {12, 0, 18, 8});
    TestObject* narrow = Make(0, 1, {0, 0, 6, 8});
    TestObject* wide = Make(0, 1, {0, 0, 12, 8});
    CObDataChunkVector list{lower, right, narrow, wide};
    list.SortByPlacement();
    EXPECT_EQ(list, (CObDataChunkVector{wide, narrow, right, lower}));
}

// The draw class outweighs the position: box, of class 1, comes first although it lies lowest.
// Within class 2 the row decides, so the object at y 0 precedes the one at y 16 despite its larger
// x.
TEST_F(ObjectListTest, SortByDrawClassThenCellPosition) {
    TestObject* bitmapLow = Make(0, 2, {0, 16, 6, 24});
    TestObject* bitmapHigh = Make(0, 2, {30, 0, 36, 8});
    TestObject* box = Make(0, 1, {0, 30, 6, 38});
    CObDataChunkVector list{bitmapLow, bitmapHigh, box};
    list.SortByDrawClass();
    EXPECT_EQ(list, (CObDataChunkVector{box, bitmapHigh, bitmapLow}));
}

TEST_F(ObjectListTest, ZOrderMovesOnACharacterPanelPassOnlyOverlappingObjects) {
    // a and c overlap b; d lies elsewhere.
    TestObject* a = Make(0, 1, {0, 0, 12, 8});
    TestObject* b = Make(0, 1, {6, 0, 18, 8});
    TestObject* d = Make(0, 1, {60, 60, 66, 68});
    TestObject* c = Make(0, 1, {12, 0, 24, 8});
    TestObject* alone = Make(0, 1, {100, 100, 106, 108});

    // List order is stacking order, with later entries in front. The moves below build on one
    // another, so each expected list is the next one's start.
    CObDataChunkVector list{a, b, d, c, alone};
    list.MoveToFront(alone);
    EXPECT_EQ(list, (CObDataChunkVector{a, b, d, c, alone})) << "nothing overlaps it";

    // b skips d, which it does not overlap, and passes c, the next overlapping object above.
    list.MoveForward(b);
    EXPECT_EQ(list, (CObDataChunkVector{a, d, c, b, alone}));
    list.MoveToBack(b);
    EXPECT_EQ(list, (CObDataChunkVector{a, d, b, c, alone})) << "only the nearest overlapping object below";
    // The nearest overlapping object below b is now a; d between them is passed without counting
    // as a step.
    list.MoveBackward(b);
    EXPECT_EQ(list, (CObDataChunkVector{b, a, d, c, alone}));
    // Moving to the front goes beyond the last overlapping object: b passes a and then c, but not
    // alone, which it does not overlap.
    list.MoveToFront(b);
    EXPECT_EQ(list, (CObDataChunkVector{a, d, c, b, alone}));
}

TEST_F(ObjectListTest, ZOrderMovesOnAPixelPanelUseTheWholeList) {
    // The moves take no panel argument; the panel mode reaches them through the environment, so it
    // must be set before the first move.
    env.panel.pixelAddressed = true;
    TestObject* a = Make(0, 1, {0, 0, 1, 1});
    TestObject* b = Make(0, 1, {10, 10, 11, 11});
    TestObject* c = Make(0, 1, {20, 20, 21, 21});
    CObDataChunkVector list{a, b, c};
    // None of the three objects overlap, yet a goes to the very end and c to the very start. The
    // single step forward then exchanges c with its neighbour b.
    list.MoveToFront(a);
    EXPECT_EQ(list, (CObDataChunkVector{b, c, a}));
    list.MoveToBack(c);
    EXPECT_EQ(list, (CObDataChunkVector{c, b, a}));
    list.MoveForward(c);
    EXPECT_EQ(list, (CObDataChunkVector{b, c, a}));
}

TEST_F(ObjectListTest, AssignZOrderNumbersGroupMembersBelowTheirGroup) {
    TestObject* member = Make(0, 1, {});
    // Membership is recorded twice: the member names the group's id in its record, and the group
    // lists the member.
    member->GetRecord()->ownerGroup = 5;
    TestGroup* group = MakeGroup(5);
    group->members = {member};
    TestObject* top = Make(0, 1, {});
    CObDataChunkVector list{member, group, top};
    list.AssignZOrder();
    EXPECT_EQ(list, (CObDataChunkVector{member, group, top}));
    // Numbers start at 1 and rise by one along the list, so a member lies directly below its
    // group.
    EXPECT_EQ(member->GetZOrder(), 1);
    EXPECT_EQ(group->GetZOrder(), 2);
    EXPECT_EQ(top->GetZOrder(), 3);
}

TEST_F(ObjectListTest, AssignZOrderMovesMembersBelowTheirGroup) {
    TestGroup* group = MakeGroup(5);
    TestObject* member = Make(0, 1, {});
    member->GetRecord()->ownerGroup = 5;
    group->members = {member};
    // Here the group comes before its member, so the list itself has to be reordered before 1 and
    // 2 can be given out.
    CObDataChunkVector list{group, member};
    list.AssignZOrder();
    EXPECT_EQ(list, (CObDataChunkVector{member, group}));
    EXPECT_EQ(member->GetZOrder(), 1);
    EXPECT_EQ(group->GetZOrder(), 2);
}

TEST_F(ObjectListTest, ArrangeGroupsTakesMembersIntoTheirGroups) {
    TestGroup* group = MakeGroup(5);
    TestObject* member = Make(0, 1, {});
    member->GetRecord()->ownerGroup = 5;
    TestObject* orphan = Make(0, 1, {});
    orphan->GetRecord()->ownerGroup = 9;  // names no group of the list
    TestObject* free = Make(0, 1, {});
    free->touchOrder = 2;

    CObDataChunkVector list{group, member, orphan, free};
    // With these flags the list is ordered by touch order, which brings free from last to first.
    // The member leaves the list for its group, which is updated once, while the orphan stays.
    list.ArrangeGroups(true, false);
    EXPECT_EQ(list, (CObDataChunkVector{free, group, orphan})) << "by touch order; members inside";
    EXPECT_EQ(group->members, std::vector<CObDataChunk*>{member});
    EXPECT_EQ(group->groupUpdates, 1);
    EXPECT_TRUE(list.HasGroup(5));
    // An object that names group 9 as its owner does not make that group present.
    EXPECT_FALSE(list.HasGroup(9));

    CObDataChunkVector kept{group, member, orphan};
    // With the flags reversed the member keeps its place in the list beside its group, and the
    // orphan, whose group 9 is not there, is removed.
    kept.ArrangeGroups(false, true);
    EXPECT_EQ(kept, (CObDataChunkVector{group, member})) << "members stay; an orphan is dropped";
}

TEST_F(ObjectListTest, ExpandGroupsPutsMembersBeforeTheirGroup) {
    TestGroup* outer = MakeGroup(1);
    TestGroup* inner = MakeGroup(2);
    TestObject* x = Make(0, 1, {});
    TestObject* y = Make(0, 1, {});
    inner->members = {x};
    outer->members = {inner, y};
    CObDataChunkVector list{outer};
    // Expansion goes through nested groups: outer gives inner and y, and inner gives x ahead of
    // itself. The groups stay in the list, so one entry becomes four.
    list.ExpandGroups();
    EXPECT_EQ(list, (CObDataChunkVector{x, inner, y, outer}));
}

TEST_F(ObjectListTest, RemoveInvalidDeletesOnlyInvalidObjects) {
    CObDataChunkVector list;
    std::vector<TestObject*> valid;
    for (int i = 0; i < 5; ++i) {
        // These objects are not made with Make, because RemoveInvalid and DeleteAll delete them;
        // the fixture would delete them a second time.
        auto* object = new TestObject(0, 1);
        object->SetNumber(i + 1);
        if (i % 2 == 0) {
            object->SetValid(FALSE);
            object->bitmaps = 1;
        } else {
            valid.push_back(object);
        }
        list.push_back(object);
    }
    // The objects at 0, 2 and 4 are invalid, so three go and the two valid ones keep their order.
    // Each removed object has one bitmap, hence three releases at the document.
    EXPECT_EQ(list.RemoveInvalid(&env.document), 3);
    EXPECT_EQ(list, (CObDataChunkVector{valid[0], valid[1]}));
    EXPECT_EQ(env.document.released.size(), 3u);
    list.DeleteAll();
    EXPECT_TRUE(list.empty());
}

TEST_F(ObjectListTest, AdaptAllMarksObjectsThatNoLongerFit) {
    TestObject* fits = Make(0, 1, {0, 0, 6, 8});
    TestObject* flat = Make(0, 1, {0, 0, 6, 0});
    CObDataChunkVector list{fits, flat};
    // One object that does not fit, here flat with its height of 0, makes the whole result false,
    // while the fitting one stays valid.
    EXPECT_FALSE(list.AdaptAllToPanelModel(&env.document, env.panel, false));
    EXPECT_TRUE(fits->IsValid());
    EXPECT_FALSE(flat->IsValid());
}

TEST_F(ObjectListTest, CollectByKindAndKeepLayer) {
    TestObject* a = Make(13, 2, {});
    TestObject* b = Make(28, 1, {});
    b->GetRecord()->layer = 2;
    CObDataChunkVector list{a, b};
    CObDataChunkVector bitmaps;
    EXPECT_EQ(list.CollectByKind(13, &bitmaps), 1);
    EXPECT_EQ(bitmaps, (CObDataChunkVector{a}));
    // KeepLayer takes a out of the list without deleting it; the fixture still owns it.
    list.KeepLayer(2);
    EXPECT_EQ(list, (CObDataChunkVector{b}));
}

// The object-list form of a page in the project image.
class ImageListTest : public ObjectListTest {
protected:
    // Runs before the fixture's members are destroyed, so each test must already have freed its
    // image list and loaded objects.
    void TearDown() override { EXPECT_EQ(win32::liveBlockCount(), blocksBefore_); }
    std::size_t blocksBefore_ = win32::liveBlockCount();
};

TEST_F(ImageListTest, EmptyListStoresCountZero) {
    sOBLISTREC record{};
    CObDataChunkVector list;
    ASSERT_TRUE(list.StoreToImageList(record, nullptr, 1));
    // The unary plus passes a copy of the value, so that the macro binds no reference to a field
    // of the record.
    EXPECT_EQ(+record.count, 0);
    // Even an empty list gets an array block, so its record must be freed as well.
    EXPECT_NE(+record.records, 0u);
    model::FreeImageList(record);
}

TEST_F(ImageListTest, StoredObjectsComeBackWithTheirLinks) {
    TestObject* touch = Make(3, 7, {0, 0, 12, 8});
    TestObject* field = Make(OBTYPE_NUMERIC_FIELD, 6, {12, 8, 24, 16});
    TestObject* text = Make(OBTYPE_TTF_TEXT, 9, {0, 16, 24, 24});
    CObDataChunkVector list{touch, field, text};
    sOBLISTREC record{};
    ASSERT_TRUE(list.StoreToImageList(record, nullptr, 4));
    ASSERT_EQ(+record.count, 3);
    // For touch and text the link equals the place in the list, 0 and 2; field, at place 1, keeps
    // its 0.
    EXPECT_EQ(+touch->GetRecord()->link, 0u);
    EXPECT_EQ(+text->GetRecord()->link, 2u);
    EXPECT_EQ(+field->GetRecord()->link, 0u) << "fields above kind 11 keep their link";

    CObDataChunkVector loaded;
    EXPECT_EQ(loaded.LoadFromImageList(record, nullptr, 4), 3);
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[1]->GetRect(), field->GetRect());
    EXPECT_EQ(loaded[2]->GetKindCode(), OBTYPE_TTF_TEXT);
    EXPECT_EQ(+loaded[2]->GetRecord()->link, 2u);
    EXPECT_EQ(loaded[0]->GetDrawClass(), 7);
    loaded.DeleteAll();
    model::FreeImageList(record);
}

TEST_F(ImageListTest, LoadSkipsRecordsItCannotUse) {
    sOBLISTREC record{};
    TestObject touchGroup(OBTYPE_TOUCH_GROUP_RECORD, 0);
    TestObject noClass(99, 0);
    TestObject good(2, 7);
    // The list points to objects on the stack, so DeleteAll must not be called on it.
    CObDataChunkVector list{&touchGroup, &noClass, &good};
    ASSERT_TRUE(list.StoreToImageList(record, nullptr, 1));

    // A fourth address that names no block, inside a grown array.
    const VADDR grown = win32::heapCalloc(4 * sizeof(VADDR));
    auto* addresses = reinterpret_cast<VADDR*>(win32::resolve(grown).data());
    std::memcpy(addresses, win32::resolve(record.records).data(), 3 * sizeof(VADDR));
    addresses[3] = 0xDEAD0000;
    // Only the old array is freed, after its addresses have been copied; the three object records
    // live on through the grown array.
    win32::heapFree(record.records);
    record.records = grown;
    record.count = 4;

    CObDataChunkVector loaded;
    // The result counts the records gone through, not the objects made: of four entries just the
    // one of kind 2 becomes an object.
    EXPECT_EQ(loaded.LoadFromImageList(record, nullptr, 1), 4);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->GetKindCode(), 2);
    loaded.DeleteAll();

    record.count = 40;  // more than the array holds
    EXPECT_EQ(loaded.LoadFromImageList(record, nullptr, 1), 0);
    // Back to the three real entries, so that the address that names no block lies outside the
    // count when the list is freed.
    record.count = 3;
    model::FreeImageList(record);
}

TEST_F(ImageListTest, PixelPanelsJoinObjectsInDrawingLevelOrder) {
    env.panel.pixelAddressed = true;
    TestObject high(2, 7), low(3, 7), middle(4, 7);
    high.GetRecord()->drawingLevel = 9;
    low.GetRecord()->drawingLevel = 1;
    middle.GetRecord()->drawingLevel = 5;
    CObDataChunkVector list{&high, &low, &middle};
    sOBLISTREC record{};
    // The objects go in with levels 9, 1 and 5 and come back as 1, 5, 9, that is as kinds 3, 4 and
    // 2.
    ASSERT_TRUE(list.StoreToImageList(record, nullptr, 1));
    CObDataChunkVector loaded;
    loaded.LoadFromImageList(record, nullptr, 1);
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[0]->GetKindCode(), 3);
    EXPECT_EQ(loaded[1]->GetKindCode(), 4);
    EXPECT_EQ(loaded[2]->GetKindCode(), 2);
    loaded.DeleteAll();
    model::FreeImageList(record);
}

TEST_F(ImageListTest, TrueTypeTextsAreCreatedFromTheirRecordsOnly) {
    TestObject text(OBTYPE_TTF_TEXT, 9), message(OBTYPE_TTF_MSG_FIELD, 6), message2(OBTYPE_TTF_MSG_FIELD_2, 6);
    TestObject staticText(10, 9), field(OBTYPE_NUMERIC_FIELD, 6);
    CObDataChunkVector list{&staticText, &text, &field, &message, &message2};
    sOBLISTREC record{};
    ASSERT_TRUE(list.StoreToImageList(record, nullptr, 5));
    // The page index is zero-based and the page number given to the objects one-based, so index 4
    // arrives as page 5.
    record.pageIndex = 4;

    TestObject existing(2, 7);
    CObDataChunkVector receiving{&existing};
    // New objects are appended in record order behind the existing one; the static text and the
    // numeric field are passed over.
    EXPECT_EQ(receiving.CreateTextObjectsFromRecords(record, nullptr), 3);
    ASSERT_EQ(receiving.size(), 4u);
    EXPECT_EQ(receiving[0], &existing);
    const BYTE types[] = {OBTYPE_TTF_TEXT, OBTYPE_TTF_MSG_FIELD, OBTYPE_TTF_MSG_FIELD_2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(receiving[i + 1]->GetKindCode(), types[i]);
        EXPECT_EQ(static_cast<TestObject*>(receiving[i + 1])->loadedPage, 5);
    }
    // Starts at 1 because entry 0 is the object on the stack.
    for (std::size_t i = 1; i < receiving.size(); ++i) delete receiving[i];

    record.count = 40;  // more than the array holds
    CObDataChunkVector none;
    EXPECT_EQ(none.CreateTextObjectsFromRecords(record, nullptr), 0);
    // The true count is restored so that the free covers all five records and no more.
    record.count = 5;
    model::FreeImageList(record);
}

}  // namespace
