// What the node list of the network configuration and the node list boxes
// show of a network: one row or line per node, a double-protocol node once.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pavimonetwork_export.h"
#include "sNETNODEREC.h"
#include "sSETUPNETINFO.h"
#include "win32/types.h"

namespace network {

struct DriverNames {
    std::string driver;  // display name of the node's controller driver
    std::string model;   // its model name for the record
};
// The driver of a record (by the low byte of its project code); nothing when
// that driver is not installed.
using DriverNameLookup = std::function<std::optional<DriverNames>(const sSETUPNETINFO& record)>;
using MessageSink = std::function<void(const std::string& text)>;

struct NodeRow {
    WORD key = 0;
    std::string number;           // "%d" of the key's low byte
    bool internalController = false;
    std::string driver;
    std::string model;
};

// The rows of the network's nodes in folder order. Client records are left
// out while `hideClients` is set; the second half of a double-protocol node
// joins its first ("\" between the names), and a first half without its
// second is listed alone after the message "Secondary protocol doesn't exist".
PAVIMONETWORK_EXPORT std::vector<NodeRow> BuildNodeRows(const sNETNODEREC& root, bool hideClients,
                                                        const DriverNameLookup& drivers, const MessageSink& message);
// Orders the rows by key.
PAVIMONETWORK_EXPORT void SortRows(std::vector<NodeRow>& rows, bool ascending);

// One line of a node list box: the key in decimal (a "0" before keys below
// 10), a tab, "dORO" for a node with its internal controller, a tab and the
// companion text (the name of the node's driver).
PAVIMONETWORK_EXPORT std::string NodeListLine(const sSETUPNETINFO& record, const std::string& companionText);

}  // namespace network
