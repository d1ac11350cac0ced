/*
 * Decides which objects are drawn and which can be selected. UpdateLayerMasks turns the layer list
 * into two bit masks, and FilterByLayers tests each object's layer against them. Masks must be
 * rebuilt when layers or the view change, since the filter reads no layer flags.
 */
#include "kernel/objects/LayerFilter.h"

namespace {

// Ids from the limit on have no bit, so their objects are never selectable; the test also keeps
// the shift in range.
DWORD LayerBit(DWORD layer) { return layer < kLayerIdLimit ? 1u << layer : 0; }

}  // namespace

LayerMasks UpdateLayerMasks(const CLayerList& layers, const LayerView& view) {
    LayerMasks masks;
    for (const CLayerData& layer : layers) {
        const DWORD bit = LayerBit(layer.id & 0xFFFF);
        if (view.showAllLayers) {
            if (layer.IsLocked()) masks.editable &= ~bit;
            continue;
        }
        // The current layer stays visible even when its own flag hides it.
        if (!layer.IsShown() && !layer.HasId(view.currentLayer)) {
            masks.editable &= ~bit;
            continue;
        }
        masks.visible |= bit;
        if (layer.IsLocked()) masks.editable &= ~bit;
    }
    if (view.showAllLayers) masks.visible = 0xFFFFFFFF;
    return masks;
}

void FilterByLayers(const CObDataChunkVector& objects, const LayerMasks& masks, const LayerView& view,
                    CObDataChunkVector& drawn, CObDataChunkVector& selectable) {
    drawn.clear();
    selectable.clear();
    for (CObDataChunk* object : objects) {
        const sOBHDR* record = object ? object->GetRecord() : nullptr;
        if (!record) continue;
        const DWORD layer = record->layer;
        const bool editable = (masks.editable & LayerBit(layer)) != 0;
        const bool current = (layer & 0xFFFF) == (view.currentLayer & 0xFFFF);
        bool shown;
        if (view.showAllLayers)
            shown = true;
        else if (view.hideInactiveLayers)
            shown = current;
        else
            shown = (masks.visible & LayerBit(layer)) != 0 || current;
        if (!shown) continue;
        // Selectable objects are a subset of the drawn ones, both in input order.
        drawn.push_back(object);
        if (editable) selectable.push_back(object);
    }
}
