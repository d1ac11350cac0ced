// The Matsushita FP member: its special data registers (area 13) are
// written, and shown on the reference page, as their full register number.
#pragma once

#include "AsiaFamily.h"

namespace plc::asia {

// The family's formatter; area 13 as "S90" and its offset in three digits.
BOOL FormatMatsushitaAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                             int special);

// The reference page's offset edit: area 13 shows and takes 90000 + offset.
void SetMatsushitaPage(DriverDescription& description);

}  // namespace plc::asia
