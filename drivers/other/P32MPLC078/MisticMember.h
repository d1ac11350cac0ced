// What the Opto 22 Mistic member adds to the SAIA family's design: its own
// tag file, setup and tag checks.
#pragma once

#include <cstddef>

#include "SaiaFamily.h"

namespace plc::saia {

// The integer table, the one data type with offsets, for special-usage
// fields and the reserved data area.
inline constexpr WORD kIntegerTable = 43;

// The suite's own tag file ("*.utg"): entries of 45 bytes behind a header
// text, their names behind them. Option 1 names groups by their class.
void* ParseUtgFile(const char* text, std::size_t length, const uPLCSETUP* setup, void* block, LONG& count,
                   LONG option);

// The protocol mode in setup byte 3, the table index on the page, the
// reserved data area at the table's start.
void MisticSetup(DriverDescription& description);

}  // namespace plc::saia
