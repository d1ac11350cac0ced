// Inputs of the alarm set fuzz target: byte 0 holds the language count (bits
// 0-1) and the panel kind (bit 2: TrueType colour panel), then blocks as in
// the project block inputs (a 16-bit length and the bytes, references to
// other blocks as kBlockReference + i). Block 0 is the 9-byte alarm header,
// block 1 the alarm extension record; the others are what they point to.
// Blocks are laid out as global memory blocks.
#pragma once

#include "ProjectBlockInputs.h"

inline constexpr BYTE kAlarmInputLanguages = 0x03;
inline constexpr BYTE kAlarmInputTrueType = 0x04;
