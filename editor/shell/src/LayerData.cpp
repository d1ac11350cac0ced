/*
 * Builds the default layer list, with the background layer last.
 */
#include "shell/LayerData.h"

std::vector<CLayerData> MakeDefaultLayers() { return {{0, "Layer 1", 1}, {1, "Background Layer", 1}}; }
