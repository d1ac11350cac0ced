// Node list boxes: one line per network node, and the node selection with
// which the user picks the node whose controller reads an imported element.
#pragma once

#include <functional>

#include "pavimonetworkdialogs_export.h"
#include "sNETCONFIG.h"
#include "win32/types.h"
#include "win32ui/window.h"

// Fills list box `listId` of `dialog` with the network's nodes; the driver
// names come from the companion list box, whose item data are project codes.
// Client nodes are left out when `skipClients` is set. An empty network
// leaves the list box empty and disabled.
PAVIMONETWORKDIALOGS_EXPORT void FillNodeListBox(HWND dialog, int listId, int companionId, BOOL skipClients,
                                             const sNETCONFIG* network);

// The input of the node selection.
struct sNODESELECTION {
    const sNETCONFIG* network;
    BYTE* address;        // the controller address part of a field: its node key 22 bytes in
    HINSTANCE resources;
    void* field;          // the field record, for the driver's defaults
};
inline constexpr std::size_t kAddressNodeKeyAt = 22;

// A node other than the field's was picked: its driver fills the field's
// defaults ("InitPlcDefaults" request 6).
using NodeDefaultsHook = std::function<void(const sNETCONFIG& network, WORD key, void* field)>;

// "NODE_SELECTION": IDOK with the chosen key written into the address, or 0
// when cancelled or started without a network. With fewer than two lines it
// accepts at once.
PAVIMONETWORKDIALOGS_EXPORT INT_PTR RunNodeSelection(sNODESELECTION* input, NodeDefaultsHook defaults = {});
