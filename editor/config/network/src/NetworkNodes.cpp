/*
 * Reads and changes the node records held in a folder's global memory block, and prepares the
 * working copy on which a network setup is edited. Records are read as copies through NodesOf and
 * FindNode; a change takes effect only by registering or deleting under a key, whose high bits
 * mark the two halves of a double-protocol node. BeginNetworkSetup deep-copies the project's
 * network and first protocol setup, and ReleaseNetworkSetup frees those copies. The remaining
 * functions hold the rules for option bits, typed numbers and the choice of node numbers.
 */
#include "confignetwork/NetworkNodes.h"

#include <algorithm>
#include <cstring>

#include "NetworkFolder.h"
#include "win32/memory.h"

namespace network {

// The two types are views of the same bytes and are converted by memcpy, so a size that drifts
// apart must stop the build.
static_assert(sizeof(sSETUPNETINFO) == sizeof(sNETNODEREC));

sSETUPNETINFO AsNodeInfo(const sNETNODEREC& record) {
    sSETUPNETINFO info;
    std::memcpy(&info, &record, sizeof info);
    return info;
}

sNETNODEREC AsNodeRecord(const sSETUPNETINFO& info) {
    sNETNODEREC record;
    std::memcpy(&record, &info, sizeof record);
    return record;
}

bool IsFolder(const sNETNODEREC& record) {
    return (record.flags & kFolderBit) != 0 && record.children != 0 && record.childCount != 0;
}

// Brings handle and count into agreement: if either is zero, both become zero. The folder bit is
// set even then, though IsFolder still answers false for an empty folder.
void NormaliseFolder(sNETNODEREC& record) {
    if (record.childCount == 0) record.children = 0;
    if (record.children == 0) record.childCount = 0;
    record.flags |= kFolderBit;
}

std::vector<sSETUPNETINFO> NodesOf(const sNETNODEREC& folder) {
    std::vector<sSETUPNETINFO> nodes;
    if (folder.children == 0) return nodes;
    // A count from a file may claim more records than the block holds.
    const std::size_t held = GlobalSize(folder.children) / sizeof(sNETNODEREC);
    // With a count of 10 and a block that holds 4 records, only 4 are read.
    const std::size_t count = std::min<std::size_t>(folder.childCount, held);
    for (std::size_t i = 0; i < count; ++i) {
        sNETNODEREC node{};
        if (ExpGetNetNodeData(&folder, FALSE, static_cast<DWORD>(i), &node)) nodes.push_back(AsNodeInfo(node));
    }
    return nodes;
}

// The result is a copy; to change the stored node, pass the altered record to RegisterNode.
std::optional<sSETUPNETINFO> FindNode(const sNETNODEREC& folder, WORD key) {
    for (const sSETUPNETINFO& node : NodesOf(folder))
        if (node.nodeKey == key) return node;
    return std::nullopt;
}

bool RegisterNode(sNETNODEREC& folder, const sSETUPNETINFO& node) {
    const sNETNODEREC record = AsNodeRecord(node);
    return ExpRegisterNetNodeData(&folder, &record) != FALSE;
}

void DeleteNode(sNETNODEREC& folder, WORD node) {
    const WORD number = NodeNumberOf(node);
    // Node 5 may be stored as 5, 0x1005 or 0x2005. Each form is tried, so any of these keys
    // removes the whole node.
    for (WORD key : {number, static_cast<WORD>(number | kFirstHalf), static_cast<WORD>(number | kSecondHalf)})
        if (FindNode(folder, key)) ExpDeleteNetNodeData(&folder, key);
}

void RekeyNodeSubRecords(sNETNODEREC& root) {
    // NodesOf returns a separate list, so registering into the root inside the loop does not
    // disturb the walk.
    for (const sSETUPNETINFO& info : NodesOf(root)) {
        sNETNODEREC node = AsNodeRecord(info);
        if (!IsFolder(node)) continue;
        sNETNODEREC rebuilt = node;
        // The rebuilt folder starts empty; with the old handle kept, new sub-records would be
        // registered into the old block.
        rebuilt.children = 0;
        rebuilt.childCount = 0;
        for (const sSETUPNETINFO& sub : NodesOf(node)) {
            sNETNODEREC child{};
            // A sub-record's own sub-records are deep-copied with it.
            const sNETNODEREC original = AsNodeRecord(sub);
            if (!ExpDuplicateNetworkFolder(&child, &original)) continue;
            child.nodeId = sub.model;
            ExpRegisterNetNodeData(&rebuilt, &child);
        }
        // Registering under the same key frees the old sub-records.
        ExpRegisterNetNodeData(&root, &rebuilt);
    }
}

// The reference points into the target itself, so writing through it changes the target's setup
// bytes.
sNETNODEREC& FirstProtocolSetupOf(sTARGSETUP& target) {
    static_assert(sizeof(sTARGSETUP::plcSetup) == sizeof(sNETNODEREC));
    return *reinterpret_cast<sNETNODEREC*>(target.plcSetup);
}

bool BeginNetworkSetup(sNETSETUPDATA& data, sPROJECT& project) {
    data.project = &project;
    data.projectTarget = &project.targetSetup;
    data.projectNetwork = &NetConfigOf(project);
    data.tcpIp = TcpIpSetupOf(project);
    // The working copy is normalised, so that a cancelled setup leaves the
    // project as it was.
    sNETNODEREC root = project.network;
    NormaliseFolder(root);
    data.network = *data.projectNetwork;
    if (!ExpDuplicateNetworkFolder(&data.network.root, &root)) {
        // The assignment above also copied the project's handle. It is cleared here so that the
        // working copy does not refer to a block the project owns.
        data.network.root.children = 0;
        data.network.root.childCount = 0;
        return false;
    }
    data.target = project.targetSetup;
    if (!ExpDuplicateNetworkFolder(&FirstProtocolSetupOf(data.target), &FirstProtocolSetupOf(project.targetSetup))) {
        FirstProtocolSetupOf(data.target).children = 0;
        // The network copy already succeeded, so it is undone; a caller that gets false has
        // nothing to release.
        ExpDeleteNetworkFolder(&data.network.root);
        return false;
    }
    return true;
}

void ReleaseNetworkSetup(sNETSETUPDATA& data) {
    ExpDeleteNetworkFolder(&data.network.root);
    ExpDeleteNetworkFolder(&FirstProtocolSetupOf(data.target));
}

bool NetworkEnabled(const sTARGSETUP& target) { return target.networkKind != 0; }
void SetNetworkEnabled(sTARGSETUP& target, bool enabled) { target.networkKind = enabled ? 1 : 0; }

// Bits 0 and 1 of the panel options byte, always set or cleared together.
constexpr BYTE kClockBits = 0x03;
bool ClockSyncEnabled(const sTARGSETUP& target) { return (target.panelBlockFlags & 0x01) != 0; }
void SetClockSync(sTARGSETUP& target, bool enabled) {
    target.panelBlockFlags = enabled ? (target.panelBlockFlags | kClockBits) : (target.panelBlockFlags & ~kClockBits);
}

// Bits 1 and 2 are compared together: 0x04 and 0x05 match, 0x06 does not.
bool InternalControllerModeFour(const sTARGSETUP& target) { return (target.features1 & 0x06) == 0x04; }

std::optional<unsigned long> ParseUnsigned(const std::string& text) {
    // Nine digits give at most 999999999, which fits an unsigned long of 32 bits, so the loop
    // needs no overflow test.
    if (text.empty() || text.size() > 9) return std::nullopt;
    unsigned long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    return value;
}

// Unreadable text keeps the current maximum, 0 becomes 1, and larger values stop at kHighestNode.
WORD MaxNodeFromText(const std::string& text, WORD current) {
    const auto value = ParseUnsigned(text);
    if (!value) return current;
    if (*value == 0) return 1;
    return static_cast<WORD>(std::min<unsigned long>(*value, kHighestNode));
}

WORD SpinMaxNode(WORD current, int delta) {
    // The spin wraps at both ends: up from kHighestNode leads to 1, down from 1 leads to
    // kHighestNode.
    if (delta > 0) return current >= kHighestNode ? 1 : static_cast<WORD>(current + 1);
    if (delta < 0) return current <= 1 ? kHighestNode : static_cast<WORD>(current - 1);
    return current;
}

WORD ProposeNodeNumber(const std::vector<WORD>& listedKeys) {
    auto listed = [&](WORD key) { return std::find(listedKeys.begin(), listedKeys.end(), key) != listedKeys.end(); };
    // Looks for the lowest gap. With keys 1, 0x1002 and 4, numbers 1 and 2 are taken and 3 is
    // returned; with 1 and 2 there is no gap, so the result is 3, one past the list's size.
    for (WORD n = 1; n <= listedKeys.size(); ++n)
        if (!listed(n) && !listed(static_cast<WORD>(n | kFirstHalf))) return n;
    return static_cast<WORD>(listedKeys.size() + 1);
}

WORD HighestNodeNumber(const std::vector<WORD>& listedKeys) {
    WORD highest = 0;
    // The low byte is the node number, so 0x2005 counts as 5; an empty list gives 0.
    for (WORD key : listedKeys) highest = std::max<WORD>(highest, key & 0xFF);
    return highest;
}

}  // namespace network
