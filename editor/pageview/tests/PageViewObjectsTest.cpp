/*
 * Checks that the view's object lists mirror a page and keep up with the commands run on it.
 * Loading sorts the objects by rank, and the layer masks then decide which are drawn and which can
 * be selected. A command first changes the page and is then handed to the view, after an undo as
 * well as after a run, so each pair of calls must keep that order. The layer state is shared by
 * the whole process, and the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include "PageEditFixture.h"
#include "model/fields/NumericFields.h"
#include "pageview/commands/LayerCmds.h"
#include "pageview/commands/ObjectCmds.h"
#include "pageview/views/PageViewObjects.h"

namespace {

class PageViewObjectsTest : public PageEditTest {
protected:
    PageViewObjectsTest() {
        EditorLayerState() = LayerEditorState{};
        env.panel.pixelAddressed = true;
    }
    ~PageViewObjectsTest() override { EditorLayerState() = LayerEditorState{}; }

    CNumericField* Field(model::Rect rect, WORD layer, LONG rank) {
        auto* field = new CNumericField;
        field->SetRectExact(rect);
        field->GetRecord()->layer = layer;
        field->SetZOrder(rank);
        // An EXPECT, since gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(Page().AddObject(&host.services, field, false, true));
        return field;
    }
    std::vector<CObDataChunk*> Chunks(const std::vector<CPavOb*>& objects) {
        std::vector<CObDataChunk*> chunks;
        for (CPavOb* object : objects) chunks.push_back(object->GetChunk());
        return chunks;
    }

    ViewMapping mapping;
};

TEST_F(PageViewObjectsTest, MirrorsThePageByLayerAndFollowsInserts) {
    // Ranks 2, 1 and 3 differ from the order of insertion, so the list below, top, other can only
    // come from sorting.
    CNumericField* top = Field({0, 0, 24, 8}, 0, 2);
    CNumericField* below = Field({0, 8, 24, 16}, 0, 1);
    CNumericField* other = Field({0, 16, 24, 24}, 1, 3);
    PageViewObjects view(&host, mapping, true, {6, 8});
    view.UpdateLayerMasks();
    view.LoadPageObjects(1, true);
    EXPECT_EQ(Chunks(view.GetObjects()), (std::vector<CObDataChunk*>{below, top, other})) << "by rank";
    EXPECT_EQ(Chunks(view.GetDrawn()), (std::vector<CObDataChunk*>{below, top})) << "only the active layer";

    EditorLayerState().onlyActive = false;
    host.layers[1].flags = LAYER_SHOWN | LAYER_LOCKED;
    // The masks must be worked out from the changed flags before the lists are rebuilt from them.
    view.UpdateLayerMasks();
    view.RebuildDrawLists();
    EXPECT_EQ(view.GetDrawn().size(), 3u);
    EXPECT_EQ(Chunks(view.GetSelectable()), (std::vector<CObDataChunk*>{below, top})) << "locked: drawn only";

    auto* fresh = new CNumericField;
    fresh->SetRectExact({30, 0, 54, 8});
    auto insert = std::make_unique<CInsertObCmd>(&host, fresh, 1);
    insert->Execute();
    view.OnCommand(PAVCMD_INSERT_OB, insert.get());
    EXPECT_EQ(view.GetObjects().back()->GetChunk(), fresh);
    EXPECT_EQ(view.GetSelection().GetChunks(), (CObDataChunkVector{fresh}));
    insert->Unexecute();
    // The same command with the same ID is passed again; the view has to tell from the command's
    // state that it was undone, and drops the object and its selection.
    view.OnCommand(PAVCMD_INSERT_OB, insert.get());
    EXPECT_EQ(view.FindObjectOfChunk(fresh), nullptr);
    EXPECT_TRUE(view.GetSelection().IsEmpty());

    CDeleteObListCmd remove(&host, 1, CObDataChunkVector{top});
    remove.Execute();
    view.OnCommand(PAVCMD_DELETE_OB_LIST, &remove);
    EXPECT_EQ(view.FindObjectOfChunk(top), nullptr);
    remove.Unexecute();
    view.OnCommand(PAVCMD_DELETE_OB_LIST, &remove);
    EXPECT_NE(view.FindObjectOfChunk(top), nullptr) << "undone, it is back and selected";
    EXPECT_EQ(view.GetSelection().GetCount(), 1u);

    PageViewObjects elsewhere(&host, mapping, true, {6, 8});
    elsewhere.LoadPageObjects(2, true);
    auto* onOne = new CNumericField;
    CInsertObCmd insertOnOne(&host, onOne, 1);
    insertOnOne.Execute();
    // The command names page 1 while this view has loaded page 2.
    elsewhere.OnCommand(PAVCMD_INSERT_OB, &insertOnOne);
    EXPECT_TRUE(elsewhere.GetObjects().empty()) << "an insert on another page is not shown";
    (void)other;
}

}  // namespace
