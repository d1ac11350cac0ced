// The "Change IP Address properties" dialog of the node-selection dialog: it
// shows a panel's MAC and addresses and reads back the three addresses.
#pragma once

#include <optional>
#include <string>

#include "win32/types.h"

struct HWND__;
using HWND = HWND__*;

namespace panellink {

struct PanelAddresses {
    DWORD ip = 0;  // first octet in the lowest byte
    DWORD subnet = 0;
    DWORD gateway = 0;
};

struct PanelAddressRequest {
    std::string macText;
    PanelAddresses current;
    bool editable = false;  // the address fields take input (configuration mode)
};

// Runs the dialog modally; the addresses read back on "Set", nothing on
// Cancel. "Set" while an address control has a blank field keeps the dialog
// open on that control.
std::optional<PanelAddresses> runPanelAddressDialog(HWND parent, const PanelAddressRequest& request);

}  // namespace panellink
