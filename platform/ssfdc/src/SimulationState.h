// The simulated programmer's switches, shared by its files.
#pragma once

#include <optional>
#include <set>

#include "win32/types.h"

namespace ssfdc {

struct SimulationState {
    std::set<unsigned> failingWritePages;
    std::set<unsigned> failingReadPages;
    std::optional<BYTE> reportedDeviceCode;
};

SimulationState& simulationState();

}  // namespace ssfdc
