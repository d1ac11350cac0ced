/*
 * Runs the arranging commands on a test page, then undoes them and compares the page with its
 * earlier state. The fixture adds the objects and the commands reach the page through its host.
 * Z-order results are read as a sorted object list and as rank numbers. A group or rectangle that
 * is off the page stays with the command that took it off, so several tests go on reading such
 * objects after the page can no longer find them.
 */
#include <gtest/gtest.h>

#include "PageEditFixture.h"
#include "pageview/commands/ArrangeCmds.h"

namespace {

class ArrangeCmdsTest : public PageEditTest {
protected:
    // Sorts a list of its own, so the result depends on the objects' z order and leaves the page's
    // list as it is.
    std::vector<CObDataChunk*> DrawingOrder() {
        CObDataChunkVector list(Page().GetDrawingList());
        list.SortByZOrder();
        return {list.begin(), list.end()};
    }
};

TEST_F(ArrangeCmdsTest, TextAlignmentIsSetAndRestored) {
    TestObject* a = Add({0, 0, 6, 8});
    a->GetRecord()->alignment = TEXT_ALIGN_LEFT;
    CChangeObTextAlignCmd align(&host, 1, CObDataChunkVector{a}, TEXT_ALIGN_RIGHT);
    align.Execute();
    EXPECT_EQ(a->GetRecord()->alignment, TEXT_ALIGN_RIGHT);
    align.Unexecute();
    EXPECT_EQ(a->GetRecord()->alignment, TEXT_ALIGN_LEFT);
}

// Without drawing by rank an object passes only the objects it overlaps.
TEST_F(ArrangeCmdsTest, DrawingOrderMovesPassOverlappingObjectsOnly) {
    // An object passes just the neighbours it overlaps. For "to back", object 2 (12..20) overlaps
    // 1 (5..15) but not 0 (0..10), so it goes under 1 and stops above 0, giving 0, 2, 1, 3.
    struct Case {
        const char* name;
        int move;
        int selected;  // index into the objects
        std::vector<int> order;
    };
    // 0 and 1 overlap, 2 overlaps 1, 3 stands alone.
    const Case cases[] = {
        {"back", ZORDER_BACK, 1, {1, 0, 2, 3}},
        {"to back acts as back", ZORDER_TO_BACK, 2, {0, 2, 1, 3}},
        {"forward", ZORDER_FORWARD, 0, {1, 0, 2, 3}},
        {"to front", ZORDER_TO_FRONT, 1, {0, 2, 1, 3}},
        {"to front when already highest", ZORDER_TO_FRONT, 2, {0, 1, 2, 3}},
        {"alone", ZORDER_BACK, 3, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        CObDataChunkVector all;
        Page().CollectObjects(all);
        // Every case starts on an empty page; objects left from the case before would add to the
        // drawing order and shift the ranks.
        Page().RemoveObjects(nullptr, all, true);
        // The last argument is the z-order rank. A braced list is evaluated from left to right, so
        // index i is the object with rank i + 1.
        std::vector<CObDataChunk*> objects{Add({0, 0, 10, 10}, 0, 1), Add({5, 5, 15, 15}, 0, 2),
                                           Add({12, 12, 20, 20}, 0, 3), Add({50, 50, 60, 60}, 0, 4)};
        CChangeObZOrderCmd move(&host, 1, CObDataChunkVector{objects[c.selected]}, c.move);
        move.Execute();
        std::vector<CObDataChunk*> expected;
        for (int i : c.order) expected.push_back(objects[i]);
        EXPECT_EQ(DrawingOrder(), expected) << c.name;
        // Whatever the move, the ranks must stay 1 to 4 without a gap or a duplicate.
        EXPECT_EQ(Ranks(DrawingOrder()), (std::vector<LONG>{1, 2, 3, 4})) << c.name;
        move.Unexecute();
        EXPECT_EQ(DrawingOrder(), objects) << c.name;
    }
}

TEST_F(ArrangeCmdsTest, ToBackGoesUnderEverythingWhenThePanelDrawsByRank) {
    // With this flag overlap no longer matters: b goes under a although the two rectangles are far
    // apart.
    env.panel.pixelAddressed = true;
    TestObject* a = Add({0, 0, 10, 10}, 0, 1);
    TestObject* b = Add({50, 50, 60, 60}, 0, 2);
    CChangeObZOrderCmd move(&host, 1, CObDataChunkVector{b}, ZORDER_TO_BACK);
    move.Execute();
    EXPECT_EQ(DrawingOrder(), (std::vector<CObDataChunk*>{b, a}));
}

TEST_F(ArrangeCmdsTest, GroupingTakesTheCurrentLayerAndUndoRestoresIt) {
    env.panel.pixelAddressed = true;
    TestObject* below = Add({0, 0, 6, 8}, 2, 1);
    TestObject* a = Add({10, 0, 16, 8}, 2, 2);
    TestObject* b = Add({20, 0, 26, 8}, 2, 3);
    TestObject* top = Add({30, 0, 36, 8}, 2, 4);
    // The objects start on layer 2, so finding 5 on the members and on the group shows that
    // grouping applied the current layer.
    EditorLayerState().currentLayer = 5;
    // The selection is given against the rank order. The command sits in a pointer so that the
    // test can end its life while the page still exists.
    auto group = std::make_unique<CGroupObCmd>(&host, 1, CObDataChunkVector{b, a});
    group->Execute();
    CGroupData* made = group->GetGroup();
    EXPECT_EQ(made->GetMembers().size(), 2u);
    for (CObDataChunk* object : {static_cast<CObDataChunk*>(a), static_cast<CObDataChunk*>(b),
                                 static_cast<CObDataChunk*>(made)})
        EXPECT_EQ(object->GetRecord()->layer, 5);
    EXPECT_EQ(a->GetRecord()->ownerGroup, made->GetGroupNumber());
    // The group's rectangle spans its members: 10..16 and 20..26 give 10..26.
    EXPECT_EQ(made->GetRect(), (model::Rect{10, 0, 26, 8}));
    EXPECT_NE(Page().FindObject(made->GetNumber()), nullptr);

    group->Unexecute();
    // The group is off the page here but still held by the command, so its number can still be
    // read.
    EXPECT_EQ(Page().FindObject(made->GetNumber()), nullptr);
    EXPECT_EQ(a->GetRecord()->layer, 2);
    EXPECT_EQ(a->GetRecord()->ownerGroup, 0);
    EXPECT_EQ(Ranks({below, a, b, top}), (std::vector<LONG>{1, 2, 3, 4}));
    group.reset();  // deletes the group it holds
    // The editor's layer state outlives the test; without this reset a later test would start on
    // layer 5.
    EditorLayerState().currentLayer = 0;
}

TEST_F(ArrangeCmdsTest, UngroupingAndUndoGiveEachGroupItsOwnMembers) {
    env.panel.pixelAddressed = true;
    TestObject* a = Add({0, 0, 6, 8}, 0, 1);
    TestObject* b = Add({10, 0, 16, 8}, 0, 2);
    TestObject* c = Add({20, 0, 26, 8}, 0, 3);
    TestObject* d = Add({30, 0, 36, 8}, 0, 4);
    CGroupObCmd first(&host, 1, CObDataChunkVector{a, b});
    first.Execute();
    CGroupObCmd second(&host, 1, CObDataChunkVector{c, d});
    second.Execute();
    // Members name their group by number, so two groups with the same number could not be told
    // apart below.
    ASSERT_NE(first.GetGroup()->GetGroupNumber(), second.GetGroup()->GetGroupNumber());

    // One command dissolves both groups, so its undo has to remember which members came from which
    // group.
    CUnGroupObCmd ungroup(&host, 1, CObDataChunkVector{first.GetGroup(), second.GetGroup()});
    ungroup.Execute();
    EXPECT_EQ(Page().FindObject(first.GetGroup()->GetNumber()), nullptr);
    EXPECT_EQ(c->GetRecord()->ownerGroup, 0);
    ungroup.Unexecute();
    EXPECT_EQ(first.GetGroup()->GetMembers(), (CObDataChunkVector{a, b}));
    EXPECT_EQ(second.GetGroup()->GetMembers(), (CObDataChunkVector{c, d}));
    EXPECT_EQ(d->GetRecord()->ownerGroup, second.GetGroup()->GetGroupNumber());
}

}  // namespace

#include "model/pages/ShapeData.h"
#include "model/text/StaticText.h"

namespace {

TEST_F(ArrangeCmdsTest, CharacterRectanglesBecomeTextsWithoutMarkingTheProject) {
    // The page gets this object through AddObject, and the convert command holds it while the text
    // stands in its place.
    auto* rect = new CCharRectData;
    rect->SetRectExact({6, 8, 30, 32});
    rect->GetRecord()->layer = 3;
    rect->GetRecord()->colour1 = 4;
    rect->GetRecord()->colour2 = 7;
    ASSERT_TRUE(Page().AddObject(&host.services, rect, false, true));
    TestObject* other = Add({60, 0, 66, 8});
    const DWORD number = rect->GetNumber();

    // Two objects are selected but the count is 1: the plain test object is not a character
    // rectangle and is left out.
    auto convert = std::make_unique<CRectObToCharObCmd>(&host, 1, CObDataChunkVector{rect, other}, 2);
    EXPECT_EQ(convert->GetCount(), 1u);
    // There is nothing to undo until the command has run, so the answer changes from 0 to 1 with
    // Execute.
    EXPECT_EQ(convert->IsUndoable(), 0);
    convert->Execute();
    EXPECT_EQ(convert->IsUndoable(), 1);
    // The text takes over the rectangle's object number, so looking up the old number finds the
    // new object.
    auto* text = dynamic_cast<CTTFText*>(Page().FindObject(number));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetRect(), (model::Rect{6, 8, 30, 32}));
    EXPECT_EQ(text->GetRecord()->layer, 3);
    // The colours change fields on the way: colour2 (7) arrives in colour4 and colour1 (4) in
    // colour3.
    EXPECT_EQ(text->GetRecord()->colour4, 7);
    EXPECT_EQ(text->GetRecord()->colour3, 4);
    EXPECT_EQ(text->GetText(1), rect->BoxText());
    EXPECT_EQ(host.modifications, 0);

    convert->Unexecute();
    // Undo brings back the very same object, not a copy of it.
    EXPECT_EQ(Page().FindObject(number), rect);
    convert->Execute();
    convert.reset();  // takes the rectangle, which is off the page, with it
    EXPECT_NE(dynamic_cast<CTTFText*>(Page().FindObject(number)), nullptr);
}

}  // namespace
