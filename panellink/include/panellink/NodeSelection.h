// What the node-selection dialog knows without its window: the list of
// panels that answered a discovery broadcast, the texts of its columns, which
// commands apply to a node, and the pick itself. The dialog library draws the
// list and is the picker; without one the pick is cancelled.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ethpanlink_export.h"
#include "panellink/UdpFrame.h"

namespace panellink {

enum NodeMode : DWORD {
    kNodeConfiguration = 0,
    kNodeOperation = 1,
    kNodeSwitchingToConfiguration = 2,
    kNodeSwitchingToOperation = 3,
};

struct PanelNode {
    MacAddress mac{};
    std::string ip;  // dotted; empty for "OK without a selection"
    WORD hardware = 0;
    DWORD mode = kNodeConfiguration;
    DWORD subnet = 0;
    DWORD gateway = 0;
};

class ETHPANLINK_EXPORT PanelNodeList {
public:
    enum Column { kIpColumn = 0, kMacColumn = 1, kHardwareColumn = 2, kModeColumn = 3 };

    // Takes one discovery reply (whole datagram and its sender). Only
    // successful replies (type 0x80, status 0) of listable nodes count; a
    // node already listed under the same MAC is updated. Returns the index
    // of the node's line, or nothing when the reply is not listed.
    std::optional<std::size_t> applyReply(std::span<const BYTE> datagram, const std::string& sender);

    // A refresh: the list empties, and the node selected now is selected
    // again when it answers.
    void refresh(std::optional<std::size_t> selected);
    std::optional<std::size_t> reselected() const { return reselected_; }

    const std::vector<PanelNode>& nodes() const { return nodes_; }
    std::string columnText(std::size_t index, Column column) const;

    static bool canChangeAddress(const PanelNode& node);
    static bool canSwitchToConfiguration(const PanelNode& node);
    static bool canSwitchToOperation(const PanelNode& node);

private:
    std::vector<PanelNode> nodes_;
    std::optional<MacAddress> selectionMac_;
    std::optional<std::size_t> reselected_;
};

// The discovery request: header only, sent to the broadcast address.
ETHPANLINK_EXPORT std::vector<BYTE> discoveryRequest(WORD sequence);

// Lets the user pick a panel (the picker discovers the panels itself) and
// returns the pick (a node with an empty IP for OK without a selection), or
// nothing for Cancel.
using NodePicker = std::function<std::optional<PanelNode>(const std::string& preset)>;
ETHPANLINK_EXPORT void setNodePicker(NodePicker picker);

// Runs the installed picker. With none installed yet, the dialog library
// EthPanLinkUI beside this library is loaded first (once), which installs
// its "Pick Panel" dialog; nothing (as Cancel) when there is still none.
std::optional<PanelNode> pickPanelNode(const std::string& preset);

}  // namespace panellink
