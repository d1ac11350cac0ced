// What the IDEC members (and the Keyence and Hitachi members written after
// them) share over the FX table set: the timer/counter format, whose values
// are 14 bits wide, the protocol block with the terminator flag, the limits
// of a new field, and the page's offsets in the members' own numbering.
#pragma once

#include <cstddef>

#include "Fx.h"

namespace plc::asia {

// The display form of the timer/counter format (format 9, decimal).
inline constexpr WORD kTimerCounterForm = 128;

// The formats of the IDEC members: the FX formats with words and double
// words stored byte-swapped and format 9 the 14-bit timer/counter value.
Formats IdecFormats();

// Limits of the timer/counter format: text to value for a limit action, and value to text.
DWORD ParseTimerCounterLimit(const sDISPFORMAT& display, WORD form, const char* text, int action);
void FormatTimerCounterLimit(const sDISPFORMAT& display, WORD form, DWORD value, char* text, std::size_t size);
// A timer/counter value in the limit block and in a recipe definition: true when it was one.
bool ConvertTimerCounterMaxMin(BYTE* block, sDISPFORMAT& display, int formClass, int code, bool toImage);
bool ConvertTimerCounterRecDef(BYTE* image, DWORD& value, const sDISPFORMAT& display, const BYTE* pair, int code,
                               bool toImage);

// A new field takes the first format its type may use from the area's
// preferred one on, unsigned, with that format's limits.
void IdecNewFieldDefaults(DriverDescription& description);
// The IDEC hooks on a description: timer/counter limits and values, the
// terminator flag in protocol byte 0, a new field's address, the page's
// offset texts and the area list's special-area bit.
void IdecSetup(DriverDescription& description);

}  // namespace plc::asia
