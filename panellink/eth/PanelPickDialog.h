// The "Pick Panel" dialog: lists the panels that answer a discovery
// broadcast, refreshes the list every 15 seconds, switches a panel between
// configuration and operation mode, changes its IP settings, and hands back
// the panel picked. It works with a link and a discovery socket of its own,
// so the library's link and target stay untouched.
//
// It lives in a library of its own over the window layer, so that the link
// library stays free of windows; loading this library makes the dialog the
// node picker of EthSelectMirakNode and EthSelectMACAndIP, and the link
// library loads it when one of them is first called.
#pragma once

#include <optional>
#include <string>

#include "panellink/NodeSelection.h"

struct HWND__;
using HWND = HWND__*;

namespace panellink {

// The command a node announcement reaches the dialog with (lParam: the
// NodeAnnouncement).
constexpr WORD kNodeAnnouncementCommand = 1025;
// The period of the repeated discovery, in milliseconds.
constexpr UINT kDiscoveryPeriod = 15000;
constexpr UINT_PTR kDiscoveryTimer = 1;

// The picked node (its IP empty for OK without a selection), or nothing for
// Cancel or when the dialog cannot be shown.
std::optional<PanelNode> runPanelPickDialog(const std::string& preset, HWND parent = nullptr);

// Makes the dialog the node picker (done when the library is loaded).
void installPanelPickDialog();

}  // namespace panellink
