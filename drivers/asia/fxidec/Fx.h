// The FX and IDEC members of the Asian family: the panel addresses an area by
// its code (the FX device base code in 16 bits, or an IDEC area code in 8)
// and a 16-bit byte address relative to it, so the family's neutral form
// does not fit.
#pragma once

#include "AsiaFamily.h"

namespace plc::asia {

// Bytes of the panel form: node, area code, byte address.
std::size_t FxPanelSize();

// The FX Ethernet member's setup: the Ethernet member's page start and node
// list, with its own setup fields, protocol parameters and address check.
void FxEthernetSetup(DriverDescription& description);

}  // namespace plc::asia
