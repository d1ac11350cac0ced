/*
 * Fills the project's tag folder from its project tags for controllers that read tags in the old
 * form. ProjectTagsOfImage turns the image's tag block into a list, and ImportControllerOldTags
 * offers that list to the folder once for the first protocol's node and once for each network node
 * whose driver downloads all tags. The collected tags reach the project only at the end, when
 * BuildTagBlock writes them, and only if some controller wanted them and no imported folder is in
 * place.
 */
#include "shell/ControllerTagsPass.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "NetworkFolder.h"
#include "model/network/NetNodeImp.h"
#include "sNETNODEREC.h"
#include "win32/memory.h"

namespace {

constexpr std::size_t kNetworkUsedAt = 411;
constexpr std::size_t kPanelProtocolNodeAt = 409;
// A node record's controller type.
constexpr std::size_t kNodeControllerTypeAt = 50;
constexpr WORD kNetworkProtocol = 2;
constexpr WORD kTagFolderProtocols[] = {96, 177};

bool IsTagFolderProtocol(WORD protocol) {
    return std::find(std::begin(kTagFolderProtocols), std::end(kTagFolderProtocols), protocol) !=
           std::end(kTagFolderProtocols);
}

// Copied byte by byte because the offsets can be odd, as 409 is, where a direct WORD read would be
// misaligned.
WORD ReadWord(const void* bytes, std::size_t at) {
    WORD value = 0;
    std::memcpy(&value, static_cast<const BYTE*>(bytes) + at, sizeof value);
    return value;
}

// Children whose data cannot be read are left out, so a position in the result need not match the
// child index. Callers identify a node by its nodeId.
std::vector<sNETNODEREC> NetworkNodes(const sPROJECT& project) {
    std::vector<sNETNODEREC> nodes;
    for (WORD i = 0; i < project.network.childCount; ++i) {
        sNETNODEREC node{};
        if (ExpGetNetNodeData(&project.network, FALSE, i, &node)) nodes.push_back(node);
    }
    return nodes;
}

std::string TextAt(VADDR address) {
    auto bytes = win32::resolve(address);
    const auto end = std::find(bytes.begin(), bytes.end(), BYTE{0});
    return {bytes.begin(), end};
}

// The node whose tags the first protocol asks for in the folder.
std::optional<WORD> FirstProtocolNode(const sPROJECT& project, const std::vector<sNETNODEREC>& nodes) {
    const BYTE* root = reinterpret_cast<const BYTE*>(&project);
    const WORD protocol = project.targetSetup.protocolNumber;
    // The panel's own protocol is asked first and names its node in the project record. The node
    // list is searched only when the network is in use and the protocol is 2; there the first
    // matching node wins.
    if (IsTagFolderProtocol(protocol)) return ReadWord(root, kPanelProtocolNodeAt);
    if (root[kNetworkUsedAt] == 0 || protocol != kNetworkProtocol) return std::nullopt;
    for (const sNETNODEREC& node : nodes)
        if (IsTagFolderProtocol(ReadWord(&node, kNodeControllerTypeAt))) return node.nodeId;
    return std::nullopt;
}

// A folder this editor did not build (bit 1 of its flag byte clear) came
// with a project of an older editor and holds that project's only copy of
// its tags: it is not replaced.
bool HoldsImportedFolder(const sTAGFOLDER& folder) {
    constexpr std::size_t kFlagsAt = 8;
    constexpr BYTE kBuiltByEditor = 0x02;
    return folder.records != 0 && folder.tagCount > 0 &&
           (reinterpret_cast<const BYTE*>(&folder)[kFlagsAt] & kBuiltByEditor) == 0;
}

}  // namespace

std::vector<COldTagFolder::Tag> ProjectTagsOfImage(const sPROJECT& project) {
    std::vector<COldTagFolder::Tag> tags;
    const auto* block = win32::resolveAs<sPROJECTTAGBLOCK>(project.networkTable);
    if (!block) return tags;
    auto records = win32::resolve(block->tags);
    // The stored count is capped by what the block can hold: a tagCount of 10 over room for 8
    // records reads 8.
    const std::size_t count = std::min<std::size_t>(block->tagCount, records.size() / sizeof(sPROJECTTAGREC));
    for (std::size_t i = 0; i < count; ++i) {
        sPROJECTTAGREC record;
        std::memcpy(&record, records.data() + i * sizeof record, sizeof record);
        const auto* reference = win32::resolveAs<uPLCADR>(record.address);
        const std::string name = TextAt(record.name);
        // A tag needs both a resolvable address and a name; otherwise it is dropped.
        if (reference && !name.empty()) tags.push_back({name, *reference});
    }
    return tags;
}

bool ImportControllerOldTags(sPROJECT& project, const std::vector<COldTagFolder::Tag>& tags,
                             const OldTagDriverProbe& probe, COldTagFolder& folder) {
    const std::vector<sNETNODEREC> nodes = NetworkNodes(project);
    bool wanted = false;
    if (const std::optional<WORD> node = FirstProtocolNode(project, nodes)) {
        folder.ImportNodeTags(tags, *node);
        wanted = true;
    }
    for (const sNETNODEREC& node : nodes) {
        const OldTagDriverAnswer answer = probe ? probe(ReadWord(&node, kNodeControllerTypeAt)) : OldTagDriverAnswer{};
        if (!answer.supportsOldTags) continue;
        // Support alone makes the folder wanted, even when the driver does not download all tags
        // and nothing is imported for this node.
        wanted = true;
        if (answer.downloadsAllTags) folder.ImportDriverTags({}, tags, node.nodeId);
    }
    // Up to here only the folder object has changed, so returning false leaves the project's tag
    // folder as it was.
    if (!wanted || HoldsImportedFolder(project.tagFolder)) return false;
    const bool built = folder.BuildTagBlock(project.tagFolder, project);
    COldTagFolder::Compact(project.tagFolder);
    return built;
}
