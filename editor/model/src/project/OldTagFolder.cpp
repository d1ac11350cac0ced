#include "model/project/OldTagFolder.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <tuple>

#include "StringFolder.h"
#include "TagFolder.h"
#include "modelservices/TagServices.h"
#include "sPROJECT.h"
#include "sTAGREC.h"
#include "win32/memory.h"

namespace {

// The flag byte of the folder head: bit 1 says the editor built the folder.
constexpr std::size_t kFolderFlagsAt = 8;
constexpr BYTE kBuiltByEditor = 0x02;
constexpr BYTE kBuiltFromImport = 0x01;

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
    return std::make_tuple(a.reference.record.protocolCode, a.reference.record.nodeKey, TagPart(a.name)) <
           std::make_tuple(b.reference.record.protocolCode, b.reference.record.nodeKey, TagPart(b.name));
}

// Releases the old records; the head keeps its own name and flag bits.
void ClearHead(sTAGFOLDER& folder, sPROJECT& host) {
    const WORD nameText = folder.nameText;
    const BYTE flags = reinterpret_cast<const BYTE*>(&folder)[kFolderFlagsAt];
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
    const HGLOBAL block = GlobalAlloc(GHND, count * sizeof(sTAGREC));
    auto* records = static_cast<sTAGREC*>(GlobalLock(block));
    if (!records) {
        if (block) GlobalFree(block);
        return false;
    }
    // Group g (in the order met) lies at position count - 1 - g.
    auto groupId = [&](const std::string& group) -> WORD {
        const auto at = std::find(groups.begin(), groups.end(), group);
        return at == groups.end() ? 0 : static_cast<WORD>(count - (at - groups.begin()));
    };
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

bool COldTagFolder::Build(sTAGFOLDER& folder, sPROJECT& host, const CTagVector& tags) {
    tags_.clear();
    for (int index = 1; index <= tags.GetCount(); ++index)
        if (const auto tag = tags.GetTag(index)) tags_.push_back({tag->name, tag->address});
    return BuildTagBlock(folder, host);
}

namespace {

constexpr const char* kNoGroupName = "Group0";
constexpr int kNameSize = 256;

struct FolderRecord {
    WORD id = 0;
    WORD parentId = 0;
    bool isGroup = false;
    uPLCADR address{};
    std::string name;
};

// The record at a position of the folder; none past its end or without a name.
std::optional<FolderRecord> RecordAt(const sTAGFOLDER& folder, sPROJECT* host, WORD position) {
    FolderRecord record;
    DWORD isGroup = 0;
    char name[kNameSize] = {};
    record.id = GetBasedTagElement(&folder, host, position, &record.address, &record.parentId, &isGroup, name,
                                   sizeof name, nullptr);
    if (record.id == 0 || name[0] == '\0') return std::nullopt;
    record.isGroup = isGroup != 0;
    record.name = name;
    return record;
}

std::optional<FolderRecord> RecordWithId(const sTAGFOLDER& folder, sPROJECT* host, WORD id) {
    WORD position = 0;
    if (id == 0 || GetTagElement(&folder, host, id, nullptr, nullptr, nullptr, nullptr, 0, &position) != id)
        return std::nullopt;
    return RecordAt(folder, host, position);
}

}  // namespace

std::optional<std::string> COldTagFolder::GetNameOfReference(const uPLCADR& reference) {
    if (!folder_ || !host_) return std::nullopt;
    const auto record = RecordWithId(*folder_, host_, reference.record.tagIndex);
    if (!record) return std::nullopt;
    if (record->isGroup) return record->name;
    if (record->parentId == 0) return std::string(kNoGroupName) + "." + record->name;
    const auto group = RecordWithId(*folder_, host_, record->parentId);
    if (!group || !group->isGroup) return std::nullopt;
    std::string groupName = group->name;
    std::replace(groupName.begin(), groupName.end(), '.', '_');
    return groupName + "." + record->name;
}

WORD COldTagFolder::FindLegacyIndex(const std::string& name, WORD protocolCode, WORD nodeKey) {
    const std::size_t dot = name.find('.');
    if (!folder_ || !host_ || dot == std::string::npos) return 0;
    const std::string groupPart = name.substr(0, dot);
    const std::string tagPart = name.substr(dot + 1);
    const WORD count = folder_->tagCount;
    for (WORD position = 0; position < count; ++position) {
        const auto record = RecordAt(*folder_, host_, position);
        if (!record || record->isGroup || record->parentId == 0 || record->name != tagPart) continue;
        if (record->address.record.protocolCode != protocolCode || record->address.record.nodeKey != nodeKey) continue;
        // Groups are written from the end of the block: they are looked
        // for from the last record down to the second.
        for (WORD at = static_cast<WORD>(count - 1); at >= 1; --at) {
            const auto group = RecordAt(*folder_, host_, at);
            if (group && group->id == record->parentId) {
                if (group->name == groupPart) return record->id;
                break;
            }
        }
    }
    return 0;
}

void COldTagFolder::bindToFolder(uPLCADR* reference, const CTagVector& tags) {
    if (!reference) return;
    const std::string name = tags.GetItemName(reference->record.tagListIndex);
    if (name.empty()) return;
    reference->record.tagIndex =
        FindLegacyIndex(name, reference->record.protocolCode, reference->record.nodeKey);
    reference->record.linkFlags |= kPlcAdrFromTag;
}

void COldTagFolder::AssignLegacyIndices(LegacyReferenceSet& references, const CTagVector& tags) {
    for (LegacyReferenceSet::Field& field : references.fields) {
        bindToFolder(field.main, tags);
        for (uPLCADR* extra : field.extras) bindToFolder(extra, tags);
    }
    for (uPLCADR* reference : references.project) bindToFolder(reference, tags);
}

void COldTagFolder::Release(LegacyReferenceSet& references, bool freeFolder) {
    ClearLegacyBindings(references);
    if (freeFolder && folder_ && host_) FreeTagBlock(*folder_, *host_, true);
}
