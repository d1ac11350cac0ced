/*
 * Keeps the list of panels built from discovery replies and routes a request to pick one to
 * whatever picker is installed. Replies enter through applyReply, which keys nodes by MAC, so an
 * index stays valid until refresh clears the list. The picker is shared by the whole process and
 * guarded by a mutex; if none is installed, the first request loads the dialog library, which
 * installs its own.
 */
#include "panellink/NodeSelection.h"

#include <cstring>
#include <mutex>

#include "panellink/UdpSocket.h"
#include "panellink/EthLinkState.h"
#include "win32/module.h"
#include "win32/path.h"

namespace panellink {

namespace {

std::mutex pickerMutex;
// Built on the first call, so a picker can be installed while another library is still loading.
// Callers hold pickerMutex.
NodePicker& installedPicker() {
    static NodePicker picker;
    return picker;
}

// The dialog library beside this one; loading it installs its dialog as the
// picker. It stays loaded for the life of the process.
constexpr const char* kDialogLibrary = "EthPanLinkUI.dll";

void loadDialogLibraryOnce() {
    static std::once_flag loaded;
    // The attempt counts as done even when the path or the library is not found, so a failed load
    // is not repeated.
    std::call_once(loaded, [] {
        char ownPath[4096] = {};
        const HMODULE own = win32::moduleOfAddress(reinterpret_cast<const void*>(&loadDialogLibraryOnce));
        const DWORD length = own ? GetModuleFileName(own, ownPath, sizeof ownPath) : 0;
        // A length equal to the buffer size means that the path was cut off.
        if (length == 0 || length >= sizeof ownPath) return;
        LoadLibrary(win32::joinPath(win32::folderOf(ownPath), kDialogLibrary).c_str());
    });
}

bool pickerInstalled() {
    std::lock_guard lock(pickerMutex);
    return static_cast<bool>(installedPicker());
}

DWORD addressOf(const BYTE octets[4]) {
    DWORD value;
    std::memcpy(&value, octets, 4);
    return value;
}

}  // namespace

// Returns the index of the node added or updated, or nothing when the datagram is not a usable
// discovery reply.
std::optional<std::size_t> PanelNodeList::applyReply(std::span<const BYTE> datagram, const std::string& sender) {
    auto parsed = parseDatagram(datagram);
    if (!parsed || parsed->header.type != (kDiscovery | kReplyFlag) || parsed->header.status != 0)
        return std::nullopt;
    auto record = parseNodeRecord(parsed->payload);
    if (!record || record->present == 0 || record->kind <= 2) return std::nullopt;
    PanelNode node;
    std::memcpy(node.mac.data(), record->mac, node.mac.size());
    node.ip = dottedText(record->ip);
    node.hardware = record->hardware;
    node.mode = record->mode == 0 ? kNodeConfiguration : kNodeOperation;
    node.subnet = addressOf(record->subnet);
    node.gateway = addressOf(record->gateway);
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].mac != node.mac) continue;
        // A known panel takes the address the reply came from; a new one keeps the address in its
        // record.
        if (!sender.empty() && sender != "0.0.0.0") node.ip = sender;
        nodes_[i] = node;
        return i;
    }
    nodes_.push_back(node);
    // The panel selected before the refresh has answered again, perhaps at another index, so it is
    // found by MAC.
    if (selectionMac_ && *selectionMac_ == node.mac) reselected_ = nodes_.size() - 1;
    return nodes_.size() - 1;
}

void PanelNodeList::refresh(std::optional<std::size_t> selected) {
    selectionMac_.reset();
    // The MAC must be read before the list is cleared, since the index means nothing afterwards.
    if (selected && *selected < nodes_.size()) selectionMac_ = nodes_[*selected].mac;
    reselected_.reset();
    nodes_.clear();
}

std::string PanelNodeList::columnText(std::size_t index, Column column) const {
    if (index >= nodes_.size()) return {};
    const PanelNode& node = nodes_[index];
    switch (column) {
        case kIpColumn: return node.ip;
        case kMacColumn: return macText(node.mac);
        case kHardwareColumn: return std::to_string(node.hardware);
        case kModeColumn:
            switch (node.mode) {
                case kNodeConfiguration: return "Configuration";
                case kNodeOperation: return "Operation";
                case kNodeSwitchingToConfiguration:
                case kNodeSwitchingToOperation: return "Transient";
                default: return {};
            }
    }
    return {};
}

bool PanelNodeList::canChangeAddress(const PanelNode& node) {
    return node.mode == kNodeConfiguration || node.mode == kNodeOperation;
}
bool PanelNodeList::canSwitchToConfiguration(const PanelNode& node) { return node.mode == kNodeOperation; }
bool PanelNodeList::canSwitchToOperation(const PanelNode& node) { return node.mode == kNodeConfiguration; }

std::vector<BYTE> discoveryRequest(WORD sequence) { return buildDatagram(kDiscovery, sequence, 0, {}); }

void setNodePicker(NodePicker picker) {
    std::lock_guard lock(pickerMutex);
    installedPicker() = std::move(picker);
}

std::optional<PanelNode> pickPanelNode(const std::string& preset) {
    // Not under the lock: the library installs its picker while it loads.
    if (!pickerInstalled()) loadDialogLibraryOnce();
    NodePicker picker;
    {
        std::lock_guard lock(pickerMutex);
        // The picker is copied out and called without the lock, because a dialog may run for long
        // and setNodePicker needs the same mutex.
        picker = installedPicker();
    }
    if (!picker) return std::nullopt;
    return picker(preset);
}

}  // namespace panellink
