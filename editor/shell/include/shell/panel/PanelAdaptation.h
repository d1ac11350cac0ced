// What a connected panel reports of itself when its resources are read, and
// the rules by which the project's panel model and setup take it over.
#pragma once

#include <array>
#include <string>

#include "pavimoshell_export.h"
#include "win32/types.h"

namespace model {
class CPanelFile;
}

// The panel's description as the resources query reads it.
struct PanelResourceDescription {
    BYTE touchMode = 0;
    WORD firmwareVersion = 0;  // major x 100 + minor
    WORD modelNumber = 0;      // the display type of the panel model
    BYTE secondProtocolController = 0;  // 0: none
    std::string modelFile;              // the panel model file; empty: none
};

// The panel's identification reply beside the description.
inline constexpr std::size_t kPanelIdentificationSize = 65;
struct PanelResources {
    PanelResourceDescription description;
    std::array<BYTE, kPanelIdentificationSize> identification{};

    // The reply names the panel's memory code (its byte 15 reads 'p').
    bool HasMemoryCode() const { return identification[15] == 'p'; }
    BYTE MemoryCode() const { return identification[16]; }
    // Bit 6: the panel shows 256-colour objects.
    BYTE Flags() const { return identification[58]; }
};

// The panel setup's memory code (1 to 11) for a panel's memory code: 0 and
// 128 give 1, 129 gives 2, 131 to 138 give 4 to 11, every other value 3.
PAVIMOSHELL_EXPORT BYTE PanelMemoryCode(BYTE panelCode);

// The firmware version the project takes for the panel's: the panel's when
// the model file lists it, else the first listed one above it, else the
// file's latest. `warn` is set when the result lies in another tenth
// (version / 10 differs), which the user is told of.
PAVIMOSHELL_EXPORT int SettleFirmwareVersion(const model::CPanelFile& file, int version, bool& warn);

// Message 10204 for the two versions.
PAVIMOSHELL_EXPORT std::string FirmwareReplacedMessage(int panelVersion, int projectVersion);
