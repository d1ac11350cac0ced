// The table and address engine of the serial scanner and Yokogawa plug-ins:
// one code base whose members differ in their tables and a few named
// settings. Address text, conversions, capability answers, moves and the
// printout are the framework's over the member's tables and its address
// layout; what the engine adds is the reference page's parts (the offset
// label of the string area, the command area, areas with a single cell, the
// CPU number) and the CPU number in the panel address record.
#pragma once

#include <span>

#include "plcframework/DriverDescription.h"

namespace plc::engine {

// Display types as bits of a format/area cell.
inline constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kBars = 0x18, kGraphics = 0x60;
inline constexpr BYTE kDecimal = 0x04, kHexadecimal = 0x08, kAllBases = 0x0F;
inline constexpr BYTE kScalingTypes = kNumeric | kBars;

// The standard display-form codes: NUMERIC by its base, the other types fixed.
std::array<std::array<WORD, kNumericBaseCount>, kDisplayTypeCount> StandardDisplayForms();

struct Member {
    WORD protocol = 0;
    const char* familyText = "";
    WORD modelCount = 0;
    WORD areaCount = 0;
    WORD formatCount = 0;
    std::span<const ModelEntry> models;
    std::span<const AreaEntry> areas;
    std::span<const FormatEntry> formats;
    std::span<const FormatAreaEntry> formatAreas;
    std::span<const BYTE> areaAccess;
    std::span<const AreaPrefix> prefixes;
    // The address member; a layout with a block word keeps the CPU number
    // there, which the page edits as its second number and the panel address
    // record carries in its byte 4.
    AddressLayout layout = SixteenByteMember();
    WORD fallbackRdaArea = 1;
    BYTE tagCopyLength = 0;
    bool decimalByteSuffix = false;
    // The page: the area whose offset edit is labelled "From Char" (0: none),
    // the area a field with usage bit 29 is kept to (0: none), and the areas
    // (bit a) that hold one cell: offset 0, no offset label or edit.
    WORD stringArea = 0;
    WORD commandArea = 0;
    DWORD singleCellAreas = 0;
    DriverHooks hooks;
    SetupDialogHooks setupDialog;
};

DriverDescription EngineDescription(const Member& member);

}  // namespace plc::engine
