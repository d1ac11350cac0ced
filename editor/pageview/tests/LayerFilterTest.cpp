/*
 * Checks how layer flags and the editor's view decide which objects are drawn and which can be
 * selected. The layers and the view are first turned into two bit masks, and the filter then sorts
 * the objects by them. One test looks at the resulting lists, the other at the masks themselves.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ModelTestSupport.h"
#include "kernel/objects/LayerFilter.h"

namespace {

class LayerFilterTest : public ::testing::Test {
protected:
    LayerFilterTest() {
        layers = {CLayerData(0, "Layer 1", LAYER_SHOWN), CLayerData(1, "Hidden", 0),
                  CLayerData(2, "Locked", LAYER_SHOWN | LAYER_LOCKED)};
        // One object per layer, so the layer numbers in a result name the objects that passed.
        for (WORD layer : {0, 1, 2}) {
            owned_.push_back(std::make_unique<TestObject>(10, 6, model::Rect{0, 0, 6, 8}));
            owned_.back()->GetRecord()->layer = layer;
            objects.push_back(owned_.back().get());
        }
    }
    // The layers of the drawn and of the selectable objects.
    std::pair<std::vector<int>, std::vector<int>> Filter(const LayerView& view) {
        CObDataChunkVector drawn, selectable;
        FilterByLayers(objects, UpdateLayerMasks(layers, view), view, drawn, selectable);
        auto layersOf = [](const CObDataChunkVector& list) {
            std::vector<int> result;
            for (CObDataChunk* object : list) result.push_back(object->GetRecord()->layer);
            return result;
        };
        return {layersOf(drawn), layersOf(selectable)};
    }

    ModelEnvironment env;
    CLayerList layers;
    CObDataChunkVector objects;

private:
    // Owns the objects; the list handed to the filter holds plain pointers to them.
    std::vector<std::unique_ptr<TestObject>> owned_;
};

TEST_F(LayerFilterTest, ShownLockedAndCurrentLayersDecide) {
    struct Case {
        const char* name;
        LayerView view;
        std::vector<int> drawn, selectable;
    };
    // The view gives the current layer, then show all, then hide inactive. In the first case
    // layers 0 and 2 are shown, but 2 is locked, so only 0 can be selected.
    const Case cases[] = {
        {"by the flags", {0, false, false}, {0, 2}, {0}},
        {"a hidden current layer is drawn", {1, false, false}, {0, 1, 2}, {0, 1}},
        {"show all keeps locked layers unselectable", {0, true, false}, {0, 1, 2}, {0, 1}},
        {"hide inactive draws only the current layer", {2, false, true}, {2}, {}},
    };
    for (const Case& c : cases) {
        const auto [drawn, selectable] = Filter(c.view);
        EXPECT_EQ(drawn, c.drawn) << c.name;
        EXPECT_EQ(selectable, c.selectable) << c.name;
    }
}

TEST_F(LayerFilterTest, MasksHaveOneBitPerLayer) {
    const LayerMasks masks = UpdateLayerMasks(layers, {0, false, false});
    // Bits 0 and 2 stand for the shown layers; bit 1 is clear because that layer is hidden.
    EXPECT_EQ(masks.visible, 0b101u);
    // Only the hidden layer 1 and the locked layer 2 lose their bit. Ids without a layer keep
    // theirs here, unlike in the visible mask.
    EXPECT_EQ(masks.editable, ~0b110u);
    EXPECT_EQ(UpdateLayerMasks(layers, {0, true, false}).visible, 0xFFFFFFFFu);
}

}  // namespace
