// What the Selectron PMC member adds to the SAIA family's design: a base
// area number before the offset, with its own range and step, and the
// address text over it.
#pragma once

#include "SaiaFamily.h"

namespace plc::saia {

// The base area number stepped (0 up, 1 down, other none) and kept in the
// area's numbers: inputs take even numbers and outputs odd ones, stepping
// by 2; a number past either end wraps to the other.
LONG SpinBaseArea(WORD model, LONG value, WORD area, int direction);

BOOL ParseSelectronAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int special);
BOOL FormatSelectronAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                            int special);

void SelectronSetup(DriverDescription& description);

}  // namespace plc::saia
