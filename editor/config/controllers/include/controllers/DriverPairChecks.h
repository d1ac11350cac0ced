// The controller manager's checks of two controller plug-ins chosen by
// project code: as first and second protocol, or beside the panel network;
// whether a plug-in's panel-side driver talks Ethernet; and the switch of the
// document's second protocol. The plug-ins are loaded for the check and
// released before it returns; messages come back in the caller's string.
#pragma once

#include <string>

#include "pavimocontrollers_export.h"
#include "afx/CString.h"
#include "win32/types.h"

// The two plug-ins can run as the panel's two protocols; otherwise FALSE
// with the reason in `message` (when given).
PAVIMOCONTROLLERS_EXPORT BOOL CheckDoubleProtocol(WORD code1, WORD code2, CString* message);

namespace controllers {

// The double-protocol check, then the pair beside a panel network of kind
// 3 (RS485) or 4 (UDP/IP); `order` 1 or 2 is the controller that comes
// first on the network.
PAVIMOCONTROLLERS_EXPORT bool CheckNetworkPair(WORD code1, WORD code2, int networkKind, int order,
                                               std::string& message);
// Whether a network node can carry both protocols of the document.
PAVIMOCONTROLLERS_EXPORT bool CheckNetworkControllers(WORD code1, WORD code2, bool checkSerialPort);
PAVIMOCONTROLLERS_EXPORT bool UsesEthernet(WORD code);
// Turns the document's second protocol off (code 0) or onto the plug-in of
// `code`, after the user agreed to lose address information.
PAVIMOCONTROLLERS_EXPORT void SetSecondProtocol(WORD code);

}  // namespace controllers
