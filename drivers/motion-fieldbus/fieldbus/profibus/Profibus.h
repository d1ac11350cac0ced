// The Profibus DP design that several fieldbus members share: the fourteen
// data formats, the framework's table-driven address text over a member's
// prefixes, the reference page with its tag-link drop and format notice,
// the panel's own node number in the setup and the bytes the protocol
// parameter record carries. A member is its tables and the settings below.
#pragma once

#include <array>
#include <cstddef>

#include "plcframework/DriverDescription.h"

namespace plc::profibus {

enum Format : WORD { BIT = 1, BYTE_BIN, BYTE_BCD, WORD_BIN, WORD_BCD, DWORD_BIN, DWORD_BCD, ASCII, FLOAT, WORD_INV,
                     DWORD_INV, WORD_INV_BCD, DWORD_INV_BCD, FLOAT_INV };
inline constexpr WORD kFormatCount = 14;
using Formats = std::array<FormatEntry, kFormatCount + 1>;

// Setup bytes of the design.
inline constexpr std::size_t kPanelNodeByte = 3, kSecondByte = 4;
inline constexpr BYTE kLowestPanelNode = 1;
inline constexpr BYTE kSecondByteValue = 1;  // no control edits it: a setup always holds 1

// Display types as bits of the format-area table.
inline constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kBars = 0x18, kGraphics = 0x60,
                      kTags = kAttributeFieldBit;
inline constexpr BYTE kDecimal = 0x04, kHexadecimal = 0x08;

struct DesignSettings {
    // The highest node number of the panel in edit 534; 0: the setup dialog
    // has no panel node (the member's panel takes none).
    BYTE highestPanelNode = 0;
    // FLOAT INV shows the float form only in the decimal base, as FLOAT
    // does; else in every base.
    bool floatInvLikeFloat = false;
};

// The fourteen formats with their display forms.
Formats ProfibusFormats(const DesignSettings& settings);

// The design's hooks and settings on a member's description: the address
// member, the page and the setup of the panel's node with its record.
void SetProfibusDesign(DriverDescription& description, const DesignSettings& settings);
// The address member and the page alone, for a member whose setup is the
// framework's (a controller's node number on a serial line).
void SetProfibusPage(DriverDescription& description);

}  // namespace plc::profibus
