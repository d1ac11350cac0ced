/*
 * Creates, searches and edits lists of layers keyed by id, and holds one editor state that all
 * callers share.
 */
#include "kernel/objects/LayerData.h"

#include <algorithm>
#include <cstdio>

CLayerData::CLayerData(DWORD layerId) : id(layerId), flags(LAYER_SHOWN) {
    char text[32];
    std::snprintf(text, sizeof text, "Layer %u", static_cast<unsigned>(layerId));
    name = text;
}

// The first layer takes the name a new layer 1 would get.
CLayerList MakeDefaultLayers() {
    // Ids count from 0 but the names from 1, so layer 0 is called "Layer 1".
    return {CLayerData(0, CLayerData(1).name, LAYER_SHOWN), CLayerData(1, "Background Layer", LAYER_SHOWN)};
}

void ResetLayers(CLayerList& layers) { layers = MakeDefaultLayers(); }

CLayerData* FindLayerById(CLayerList& layers, DWORD id) {
    auto it = std::find_if(layers.begin(), layers.end(), [id](const CLayerData& layer) { return layer.HasId(id); });
    return it == layers.end() ? nullptr : &*it;
}

void RemoveLayer(CLayerList& layers, DWORD id) {
    auto it = std::find_if(layers.begin(), layers.end(), [id](const CLayerData& layer) { return layer.HasId(id); });
    if (it != layers.end()) layers.erase(it);
}

// Counts up from 0 to the lowest id no layer holds, so gaps are reused: ids 0, 1 and 3 give 2. At
// kLayerIdLimit or above the result is -1.
int NextFreeLayerId(const CLayerList& layers) {
    DWORD next = 0;
    while (std::any_of(layers.begin(), layers.end(), [next](const CLayerData& layer) { return layer.HasId(next); }))
        ++next;
    return next >= kLayerIdLimit ? -1 : static_cast<int>(next);
}

LayerEditorState& EditorLayerState() {
    static LayerEditorState state;
    return state;
}
