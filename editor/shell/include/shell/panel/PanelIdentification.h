// The system identification of the panel on the transfer link the options
// name: the serial line (opened with the options' port and line settings
// and closed again), Ethernet (the link's own panel address) or MPI.
#pragma once

#include <array>

#include "pavimoshell_export.h"
#include "win32/types.h"

enum PanelLinkKind : int { kPanelLinkSerial = 0, kPanelLinkEthernet = 1, kPanelLinkMpi = 2 };

struct PanelLinkSettings {
    int linkKind = kPanelLinkSerial;
    DWORD port = 0;            // 0 for COM1
    BYTE lineSettings = 0x06;  // baud rate index in bits 0-3
};

// The link settings the options manager keeps (the defaults without one).
PanelLinkSettings CurrentPanelLinkSettings();

// The panel's identification record as the link reads it.
using PanelIdentification = std::array<BYTE, 65>;

enum class IdentificationResult {
    kAnswered,      // the reply holds the panel's record
    kNoAnswer,      // the link opened, the panel did not answer whole
    kLinkNotOpened  // the serial port or the MPI link could not be opened
};

PAVIMOSHELL_EXPORT IdentificationResult AskPanelIdentification(const PanelLinkSettings& link,
                                                               PanelIdentification& reply);
