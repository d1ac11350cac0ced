/*
 * Gathers imported tags in memory and writes them out as one global memory block of sTAGREC
 * records hung on a folder head. Tags come in per node through the import calls, which pass over
 * those already held. BuildTagBlock then drops the head's old records, sorts a copy of the tags
 * and lays out the tag records followed by one record per name group. Compact trims the finished
 * block.
 */
#include "model/OldTagFolder.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <tuple>

#include "StringFolder.h"
#include "TagFolder.h"
#include "sPROJECT.h"
#include "sTAGREC.h"
#include "win32/memory.h"

namespace {

// The flag byte of the folder head: bit 1 says the editor built the folder.
constexpr std::size_t kFolderFlagsAt = 8;
constexpr BYTE kBuiltByEditor = 0x02;
constexpr BYTE kBuiltFromImport = 0x01;

// Only the first dot splits a name: "a.b.c" has group "a" and tag part "b.c".
std::string GroupPart(const std::string& name) {
    const std::size_t dot = name.find('.');
    return dot == std::string::npos ? std::string() : name.substr(0, dot);
}

std::string TagPart(const std::string& name) {
    const std::size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

bool SameTag(const COldTagFolder::Tag& a, const COldTagFolder::Tag& b) {
    return a.name == b.name && a.reference.record.protocolCode == b.reference.record.protocolCode &&
           a.reference.record.nodeKey == b.reference.record.nodeKey;
}

// The panel's order: node words first, then the tag's own name.
bool FolderOrder(const COldTagFolder::Tag& a, const COldTagFolder::Tag& b) {
    // Groups play no part here; tags with equal keys keep their import order through the stable
    // sort below.
    return std::make_tuple(a.reference.record.protocolCode, a.reference.record.nodeKey, TagPart(a.name)) <
           std::make_tuple(b.reference.record.protocolCode, b.reference.record.nodeKey, TagPart(b.name));
}

// Releases the old records; the head keeps its own name and flag bits.
void ClearHead(sTAGFOLDER& folder, sPROJECT& host) {
    const WORD nameText = folder.nameText;
    const BYTE flags = reinterpret_cast<const BYTE*>(&folder)[kFolderFlagsAt];
    // With nameText at 0, DeleteTagFolder is not handed the name; the memset would wipe both saved
    // values, so they are written back after it.
    folder.nameText = 0;
    DeleteTagFolder(&folder, &host);
    std::memset(&folder, 0, sizeof folder);
    folder.nameText = nameText;
    reinterpret_cast<BYTE*>(&folder)[kFolderFlagsAt] = flags;
}

}  // namespace

int COldTagFolder::importFor(const std::vector<Tag>& tags, WORD node) {
    int taken = 0;
    for (const Tag& tag : tags) {
        if (tag.reference.record.protocolCode != node) continue;
        // Tags taken earlier in this same loop are in tags_ too, so a tag repeated in the input is
        // taken once.
        if (std::any_of(tags_.begin(), tags_.end(), [&](const Tag& held) { return SameTag(held, tag); })) continue;
        tags_.push_back(tag);
        ++taken;
    }
    return taken;
}

int COldTagFolder::ImportNodeTags(const std::vector<Tag>& tags, WORD node) { return importFor(tags, node); }

int COldTagFolder::ImportDriverTags(const std::string&, const std::vector<Tag>& tags, WORD node) {
    return importFor(tags, node);
}

// On false the folder has already lost its old records, as the head is cleared first; an empty tag
// list is a success and leaves no block.
bool COldTagFolder::BuildTagBlock(sTAGFOLDER& folder, sPROJECT& host) const {
    ClearHead(folder, host);
    std::vector<Tag> sorted = tags_;
    std::stable_sort(sorted.begin(), sorted.end(), FolderOrder);
    std::vector<std::string> groups;
    for (const Tag& tag : sorted) {
        const std::string group = GroupPart(tag.name);
        if (!group.empty() && std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
    }
    const std::size_t count = sorted.size() + groups.size();
    if (count == 0) return true;
    if (count > TAG_FOLDER_MAX_RECORDS) return false;
    // GHND gives zeroed memory, so fields not set below, such as a group's parentId, read as 0.
    const HGLOBAL block = GlobalAlloc(GHND, count * sizeof(sTAGREC));
    auto* records = static_cast<sTAGREC*>(GlobalLock(block));
    if (!records) {
        if (block) GlobalFree(block);
        return false;
    }
    // Group g (in the order met) lies at position count - 1 - g.
    auto groupId = [&](const std::string& group) -> WORD {
        const auto at = std::find(groups.begin(), groups.end(), group);
        // 0 stands for no parent; empty group names are not listed, so ungrouped tags end up here.
        return at == groups.end() ? 0 : static_cast<WORD>(count - (at - groups.begin()));
    };
    // Ids are position plus one. With 3 tags and 2 groups, count is 5: tags get ids 1 to 3, the
    // first group met gets id 5 at position 4, the second id 4 at position 3.
    for (std::size_t g = 0; g < groups.size(); ++g) {
        sTAGREC& record = records[count - 1 - g];
        record.id = static_cast<WORD>(count - g);
        record.nameText = CheckStringIn(groups[g].c_str(), &host);
        record.flags = kTagIsFolder;
    }
    for (std::size_t t = 0; t < sorted.size(); ++t) {
        sTAGREC& record = records[t];
        record.id = static_cast<WORD>(t + 1);
        record.nameText = CheckStringIn(TagPart(sorted[t].name).c_str(), &host);
        record.address = sorted[t].reference;
        record.parentId = groupId(GroupPart(sorted[t].name));
    }
    GlobalUnlock(block);
    folder.records = block;
    folder.tagCount = static_cast<WORD>(count);
    BYTE* head = reinterpret_cast<BYTE*>(&folder);
    head[kFolderFlagsAt] = static_cast<BYTE>((head[kFolderFlagsAt] & ~kBuiltFromImport) | kBuiltByEditor);
    return true;
}

void COldTagFolder::Compact(sTAGFOLDER& folder) {
    if (folder.records == 0) return;
    if (folder.tagCount == 0) {
        GlobalFree(folder.records);
        folder.records = 0;
        return;
    }
    const SIZE_T used = static_cast<SIZE_T>(folder.tagCount) * sizeof(sTAGREC);
    if (GlobalSize(folder.records) <= used) return;
    // A failed GlobalReAlloc leaves the old block valid, so the handle is replaced only on
    // success.
    if (const HGLOBAL smaller = GlobalReAlloc(folder.records, used, GMEM_MOVEABLE)) folder.records = smaller;
}

void COldTagFolder::FreeTagBlock(sTAGFOLDER& folder, sPROJECT& host, bool release) {
    Empty();
    if (!release) return;
    const WORD nameText = folder.nameText;
    folder.nameText = 0;  // the folder's own name stays with the project
    DeleteTagFolder(&folder, &host);
    folder.nameText = nameText;
}
