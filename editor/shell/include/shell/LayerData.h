// One page layer: its id (compared by the low 16 bits), its shown name and
// its state word (bit 0 shown, bit 1 locked). The project keeps the list in
// its header file.
#pragma once

#include <string>
#include <vector>

#include "win32/types.h"

struct CLayerData {
    DWORD id = 0;
    std::string name;
    DWORD flags = 1;
};

// The list of a new project or of a header file without a usable list:
// "Layer 1" with id 0, then "Background Layer" with id 1, both shown.
std::vector<CLayerData> MakeDefaultLayers();
