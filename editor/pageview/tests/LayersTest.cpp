/*
 * Tests the layer list helpers on plain lists and the layer commands on pages with objects. The
 * helpers hand out ids, find and remove layers and restore the defaults. The commands work through
 * the fixture's host, whose counters show what was broadcast and whether the project was marked as
 * modified. Objects refer to their layer by number, so deleting or changing a layer has to reach
 * the objects too.
 */
#include <gtest/gtest.h>

#include "PageEditFixture.h"
#include "afx/CString.h"
#include "pageview/commands/LayerCmds.h"

namespace {

std::vector<DWORD> Ids(const CLayerList& layers) {
    std::vector<DWORD> ids;
    for (const CLayerData& layer : layers) ids.push_back(layer.id);
    return ids;
}

TEST(LayerList, DefaultsAndTheNextFreeId) {
    CLayerList layers = MakeDefaultLayers();
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].name, "Layer 1");
    EXPECT_EQ(layers[0].id, 0u);
    EXPECT_EQ(layers[1].name, "Background Layer");
    EXPECT_EQ(layers[1].flags, LAYER_SHOWN);
    // The defaults use ids 0 and 1, so 2 is next. A layer made from an id alone is named after
    // that id.
    ASSERT_EQ(NextFreeLayerId(layers), 2);
    EXPECT_EQ(CLayerData(2).name, "Layer 2");

    layers.emplace_back(2);
    layers.emplace_back(3);
    RemoveLayer(layers, 2);
    // Ids 0, 1 and 3 remain, and the lowest gap is taken, not the number after the highest.
    EXPECT_EQ(NextFreeLayerId(layers), 2) << "a freed id is given out again";

    CLayerList full;
    // Ids 0 to 31 are all in use, so none is left to give out and the result is -1.
    for (DWORD id = 0; id < 32; ++id) full.emplace_back(id);
    EXPECT_EQ(NextFreeLayerId(full), -1) << "the 33rd layer is refused";
}

TEST(LayerList, IdsCompareByTheirLowWord) {
    CLayerList layers = MakeDefaultLayers();
    // The low word of 0x10001 is 1, which matches the background layer.
    ASSERT_NE(FindLayerById(layers, 0x10001), nullptr);
    EXPECT_EQ(FindLayerById(layers, 0x10001)->name, "Background Layer");
    EXPECT_EQ(FindLayerById(layers, 7), nullptr);
    RemoveLayer(layers, 7);  // absent: nothing happens
    EXPECT_EQ(Ids(layers), (std::vector<DWORD>{0, 1}));
    // The assignment yields the list itself, so the reset works on a list holding only layer 5 and
    // must bring back ids 0 and 1.
    ResetLayers(layers = {CLayerData(5)});
    EXPECT_EQ(Ids(layers), (std::vector<DWORD>{0, 1}));
}

class LayerCommandsTest : public PageEditTest {};

TEST_F(LayerCommandsTest, SelectingALayerBroadcastsWithoutMarkingTheProject) {
    // Fixes the layer that undo has to return to, as the editor state is shared with other tests.
    EditorLayerState().currentLayer = 0;
    CSelectLayerCmd select(&host, 3);
    CString label;
    select.GetLabel(label);
    EXPECT_STREQ(label, "Select Layer");
    EXPECT_EQ(select.IsUndoable(), 1);
    select.Execute();
    // GetLayer follows the last run or undo, so observers can read the layer that is now current
    // from the command.
    EXPECT_EQ(select.GetLayer(), 3u);
    select.Unexecute();
    EXPECT_EQ(select.GetLayer(), 0u) << "undone, the previous layer is current again";
    EXPECT_EQ(host.modifications, 0);
    // Run and undo are broadcast under the same id.
    EXPECT_EQ(host.broadcasts, (std::vector<UINT>{PAVCMD_SELECT_LAYER, PAVCMD_SELECT_LAYER}));
}

TEST_F(LayerCommandsTest, ConfiguringReplacesTheList) {
    CLayerList wanted = MakeDefaultLayers();
    wanted.emplace_back(2);
    wanted[0].flags = LAYER_LOCKED;
    CConfigureLayersCmd configure(&host, wanted);
    EXPECT_EQ(configure.IsUndoable(), 0);
    configure.Execute();
    EXPECT_EQ(Ids(host.layers), (std::vector<DWORD>{0, 1, 2}));
    EXPECT_TRUE(host.layers[0].IsLocked());
    // Unlike selecting a layer, replacing the list is a change to the project.
    EXPECT_EQ(host.modifications, 1);
}

TEST_F(LayerCommandsTest, DeletingALayerDeletesItsObjectsButDataEntries) {
    host.layers.emplace_back(2);
    TestObject* kept = Add({0, 0, 6, 8}, 0);
    Add({0, 8, 6, 16}, 2);
    // The last argument puts this object on page 2, to show that the deletion is not limited to
    // one page.
    Add({0, 16, 6, 24}, 2, 0, 2);
    auto* entry = MakeDataEntry();
    entry->GetRecord()->layer = 2;
    ASSERT_TRUE(Page(2).AddObject(&host.services, entry, false, true));

    // The command is created for page 1, yet it clears layer 2 on page 2 as well.
    CLayerDeleteCmd remove(&host, 1, {2});
    remove.Execute();
    EXPECT_EQ(Page(1).FindObject(kept->GetNumber()), kept);
    EXPECT_EQ(Page(1).GetObjectCount(), 1);
    EXPECT_EQ(Page(2).GetObjectCount(), 1) << "the data-entry object stays";
    EXPECT_EQ(Page(2).FindObject(entry->GetNumber()), entry);
    EXPECT_EQ(Ids(host.layers), (std::vector<DWORD>{0, 1}));
    EXPECT_EQ(remove.IsUndoable(), 0);
}

TEST_F(LayerCommandsTest, ChangingTheLayerCarriesGroupMembersAndUndoes) {
    TestObject* loose = Add({0, 0, 6, 8}, 1);
    TestObject* member = Add({10, 0, 16, 8}, 0);
    // The group lives on the stack and is not added to the page; the command reaches it through
    // the selection alone.
    CGroupData group;
    group.AddMember(member, true);
    CObDataChunkVector selection{loose, &group};

    CChangeObLayerCmd change(&host, 1, selection, 4, FALSE);
    change.Execute();
    EXPECT_EQ(loose->GetRecord()->layer, 4);
    // The member is not selected itself; its layer changes because its group is.
    EXPECT_EQ(member->GetRecord()->layer, 4);
    EXPECT_EQ(group.GetRecord()->layer, 4);
    change.Unexecute();
    // Each object returns to its own former layer, 1 and 0, not to one common value.
    EXPECT_EQ(loose->GetRecord()->layer, 1);
    EXPECT_EQ(member->GetRecord()->layer, 0);
    EXPECT_EQ(host.broadcasts, (std::vector<UINT>{PAVCMD_CHANGE_OB_LAYER, PAVCMD_CHANGE_OB_LAYER}));
    // The member is an object of the page, so the group lets go of it before it goes out of scope.
    group.ClearMembers();
}

}  // namespace
