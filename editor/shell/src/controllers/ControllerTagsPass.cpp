#include "shell/controllers/ControllerTagsPass.h"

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

WORD ReadWord(const void* bytes, std::size_t at) {
    WORD value = 0;
    std::memcpy(&value, static_cast<const BYTE*>(bytes) + at, sizeof value);
    return value;
}

std::vector<sNETNODEREC> NetworkNodes(const sPROJECT& project) {
    std::vector<sNETNODEREC> nodes;
    for (WORD i = 0; i < project.network.childCount; ++i) {
        sNETNODEREC node{};
        if (ExpGetNetNodeData(&project.network, FALSE, i, &node)) nodes.push_back(node);
    }
    return nodes;
}

// The node whose tags the first protocol asks for in the folder.
std::optional<WORD> FirstProtocolNode(const sPROJECT& project, const std::vector<sNETNODEREC>& nodes) {
    const BYTE* root = reinterpret_cast<const BYTE*>(&project);
    const WORD protocol = project.targetSetup.protocolNumber;
    if (IsTagFolderProtocol(protocol)) return ReadWord(root, kPanelProtocolNodeAt);
    if (root[kNetworkUsedAt] == 0 || protocol != kNetworkProtocol) return std::nullopt;
    for (const sNETNODEREC& node : nodes)
        if (IsTagFolderProtocol(ReadWord(&node, kNodeControllerTypeAt))) return node.nodeId;
    return std::nullopt;
}

}  // namespace

OldTagFolderBuild ImportControllerOldTags(sPROJECT& project, const std::vector<COldTagFolder::Tag>& tags,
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
        wanted = true;
        if (answer.downloadsAllTags) folder.ImportDriverTags({}, tags, node.nodeId);
    }
    if (!wanted) return OldTagFolderBuild::NotWanted;
    // A folder already in the image (an earlier build, or an older editor's
    // whose tags the open moved into the project's list) is released first.
    const bool built = folder.BuildTagBlock(project.tagFolder, project);
    COldTagFolder::Compact(project.tagFolder);
    return built ? OldTagFolderBuild::Built : OldTagFolderBuild::Failed;
}

std::vector<COldTagFolder::Tag> FolderTagsOf(const CTagVector& tags) {
    std::vector<COldTagFolder::Tag> out;
    for (int index = 1; index <= tags.GetCount(); ++index)
        if (const auto tag = tags.GetTag(index)) out.push_back({tag->name, tag->address});
    return out;
}
