// Page layers: one list for all pages of a project, in display order. Every
// page object names its layer in the layer word of its packed record; the
// views show, hide and lock objects by their layer's flags.
#pragma once

#include <string>
#include <vector>

#include "pavimoobjectcore_export.h"
#include "win32/types.h"

// Layer flags.
inline constexpr DWORD LAYER_SHOWN = 0x0001;
inline constexpr DWORD LAYER_LOCKED = 0x0002;
// Ids a project can give out: 0 to 31.
inline constexpr DWORD kLayerIdLimit = 32;

struct PAVIMOOBJECTCORE_EXPORT CLayerData {
    CLayerData() = default;
    CLayerData(DWORD layerId, std::string layerName, DWORD layerFlags)
        : id(layerId), name(std::move(layerName)), flags(layerFlags) {}
    // A new layer: "Layer %d" with its id, shown and not locked.
    explicit CLayerData(DWORD layerId);

    // Layers are the same layer when the low 16 bits of their ids agree
    // (the object records keep 16 bits).
    bool HasId(DWORD other) const { return (id & 0xFFFF) == (other & 0xFFFF); }
    bool IsShown() const { return (flags & LAYER_SHOWN) != 0; }
    bool IsLocked() const { return (flags & LAYER_LOCKED) != 0; }

    DWORD id = 0;
    std::string name;
    DWORD flags = LAYER_SHOWN;
};

using CLayerList = std::vector<CLayerData>;

// The list of a new project or of a header file without a usable list:
// "Layer 1" with id 0, then "Background Layer" with id 1, both shown.
PAVIMOOBJECTCORE_EXPORT CLayerList MakeDefaultLayers();
PAVIMOOBJECTCORE_EXPORT void ResetLayers(CLayerList& layers);
// The first layer with the id (16-bit compare), or null.
PAVIMOOBJECTCORE_EXPORT CLayerData* FindLayerById(CLayerList& layers, DWORD id);
// Deletes the first layer with the id; nothing when there is none.
PAVIMOOBJECTCORE_EXPORT void RemoveLayer(CLayerList& layers, DWORD id);
// The id a new layer gets: the smallest id from 0 up that no layer uses.
// -1 when that id would be 32 or more (the project is full).
PAVIMOOBJECTCORE_EXPORT int NextFreeLayerId(const CLayerList& layers);

// The editor-wide layer state the views and new objects follow.
struct LayerEditorState {
    DWORD currentLayer = 0;
    // Show only the current layer (on at start).
    bool onlyActive = true;
};
PAVIMOOBJECTCORE_EXPORT LayerEditorState& EditorLayerState();
