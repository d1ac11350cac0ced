// Which objects of a page the view draws and which it lets the user select,
// by the layers' shown and locked flags, the current layer and the
// show-all and hide-inactive settings.
#pragma once

#include <vector>

#include "pavimoobjectcore_export.h"
#include "model/chunks/ObDataChunkVector.h"
#include "kernel/objects/LayerData.h"

struct LayerMasks {
    // One bit per layer number 0 to 31.
    DWORD visible = 0;
    DWORD editable = 0xFFFFFFFF;
};

struct LayerView {
    DWORD currentLayer = 0;
    bool showAllLayers = false;
    bool hideInactiveLayers = false;
};

PAVIMOOBJECTCORE_EXPORT LayerMasks UpdateLayerMasks(const CLayerList& layers, const LayerView& view);

// Splits the page's objects (in drawing order) into the drawn and the
// selectable ones.
PAVIMOOBJECTCORE_EXPORT void FilterByLayers(const CObDataChunkVector& objects, const LayerMasks& masks,
                                            const LayerView& view, CObDataChunkVector& drawn,
                                            CObDataChunkVector& selectable);
