// State that the Ethernet link library shares between its link objects and
// with the serial link library: the abort status, the identification cache,
// and the addresses that tests and users set.
#pragma once

#include <string>

#include "ethpanlink_export.h"
#include "win32/types.h"

extern "C" {
// The 65-byte identification cache that the serial link library fills after
// every identification, and its validity word (2 at start, 0 once filled).
extern ETHPANLINK_EXPORT BYTE* ethpanlink_sysid_cacheptr;
extern ETHPANLINK_EXPORT WORD ethpanlink_sysid_res;
}

namespace panellink {

constexpr std::size_t kIdentificationSize = 65;

// The auto-reset event that EthSetCommStatus signals to end every wait.
HANDLE statusEvent();
// The status flag: nonzero stops running requests.
LONG statusFlag();
void setStatusFlag(LONG value);

// The broadcast address for discovery and address queries:
// "255.255.255.255" unless set here or through PAVIMO_PANEL_BROADCAST (tests
// point it at a simulated panel on loopback).
ETHPANLINK_EXPORT std::string broadcastAddress();
ETHPANLINK_EXPORT void setBroadcastAddress(const std::string& address);

}  // namespace panellink
