// The tag folder: a count and a movable block of 45-byte tag records.
#include "TagFolder.h"

#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "NetworkFolder.h"
#include "StringFolder.h"
#include "sPROJECT.h"
#include "win32/memory.h"

namespace {

constexpr std::size_t kRecordSize = sizeof(sTAGREC);
constexpr std::size_t kNameSize = 256;

// The folder's records; nullopt when its block does not hold its count (a
// damaged folder is neither read nor changed).
std::optional<std::span<sTAGREC>> recordsOf(const sTAGFOLDER& folder) {
    if (folder.records == 0 || folder.tagCount == 0) return std::span<sTAGREC>{};
    const std::size_t bytes = std::size_t(folder.tagCount) * kRecordSize;
    if (GlobalSize(folder.records) < bytes) return std::nullopt;
    auto block = win32::resolve(folder.records, bytes);
    if (block.size() < bytes) return std::nullopt;
    return std::span<sTAGREC>{reinterpret_cast<sTAGREC*>(block.data()), folder.tagCount};
}

std::span<sTAGREC> recordsOrNone(const sTAGFOLDER& folder) { return recordsOf(folder).value_or(std::span<sTAGREC>{}); }

std::optional<std::size_t> positionOfId(std::span<const sTAGREC> records, WORD id) {
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].id == id) return i;
    return std::nullopt;
}

std::string nameOf(WORD text, sPROJECT* host) {
    char name[kNameSize] = {};
    if (text == 0 || !host || !RemoveString(text, host, name, sizeof name, FALSE)) return {};
    return name;
}

void releaseName(WORD text, sPROJECT* host) {
    if (text != 0 && host) RemoveString(text, host, nullptr, 0, TRUE);
}

void referenceName(WORD text, sPROJECT* host) {
    if (text != 0 && host) CheckIndexIn(text, host);
}

WORD readTag(const sTAGREC& record, WORD position, sPROJECT* host, uPLCADR* address, WORD* parentId,
             DWORD* isFolder, LPSTR name, int nameSize, WORD* positionOut) {
    if (address) *address = record.address;
    if (parentId) *parentId = record.parentId;
    if (isFolder) *isFolder = record.flags & kTagIsFolder;
    if (name && nameSize > 0 && host) {
        name[0] = '\0';
        if (record.nameText == 0 || !RemoveString(record.nameText, host, name, nameSize, FALSE)) name[0] = '\0';
    }
    if (positionOut) *positionOut = position;
    return record.id;
}

bool networkNodesInUse(const sPROJECT& host) { return host.targetSetup.networkKind != 0; }

// The setup data (64 bytes) of the node a tag's address belongs to; nullopt
// when the project uses network nodes and the address names none of them.
std::optional<sNETNODEREC> nodeSetupOf(sPROJECT& host, const uPLCADR& address) {
    sNETNODEREC setup{};
    if (!networkNodesInUse(host)) {
        static_assert(sizeof(host.targetSetup.plcSetup) == sizeof(setup));
        std::memcpy(&setup, host.targetSetup.plcSetup, sizeof setup);
        return setup;
    }
    if (!ExpGetNetNodeData(&host.network, TRUE, address.record.protocolCode, &setup)) return std::nullopt;
    return setup;
}

struct TagPath {
    bool hasTab = false;
    std::string parentName;  // the text before the tab
    std::string name;
};

TagPath splitPath(const char* path) {
    const std::string text = path;
    const std::size_t tab = text.find('\t');
    if (tab == std::string::npos) return {false, {}, text};
    return {true, text.substr(0, tab), text.substr(tab + 1)};
}

bool parentMatches(std::span<const sTAGREC> records, const sTAGREC& record, const TagPath& path, WORD wantedParent,
                   sPROJECT* host) {
    if (!path.hasTab) return record.parentId == wantedParent;
    if (record.parentId == 0) return path.parentName.empty();
    const auto parent = positionOfId(records, record.parentId);
    return parent && nameOf(records[*parent].nameText, host) == path.parentName;
}

bool addressMatches(sPROJECT& host, const sTAGREC& record, const uPLCADR& address, TAGCOMPAREPROC compare) {
    if (networkNodesInUse(host) && record.address.record.protocolCode != address.record.protocolCode) return false;
    const auto setup = nodeSetupOf(host, record.address);
    if (!setup) return false;  // a node that names no node never matches
    return !compare || compare(&address, &record.address, reinterpret_cast<const BYTE*>(&*setup)) == 1;
}

// The index of the name in the string folder without keeping a reference.
WORD textIndexOf(const std::string& name, sPROJECT* host) {
    const WORD text = CheckStringIn(name.c_str(), host);
    releaseName(text, host);
    return text;
}

// Removes the record at the position; the block shrinks, or goes with the
// last record.
void removeRecord(sTAGFOLDER& folder, std::span<sTAGREC> records, std::size_t position) {
    if (records.size() <= 1) {
        GlobalFree(folder.records);
        folder.records = 0;
        folder.tagCount = 0;
        return;
    }
    std::memmove(&records[position], &records[position + 1], (records.size() - position - 1) * kRecordSize);
    folder.tagCount = static_cast<WORD>(records.size() - 1);
    // A block that cannot shrink keeps its size: the count says what is used.
    if (const HGLOBAL smaller = GlobalReAlloc(folder.records, folder.tagCount * kRecordSize, GMEM_MOVEABLE))
        folder.records = smaller;
}

WORD smallestFreeId(std::span<const sTAGREC> records) {
    for (DWORD id = 1; id <= 0xFFFF; ++id)
        if (!positionOfId(records, static_cast<WORD>(id))) return static_cast<WORD>(id);
    return 0;
}

// A zeroed record more at the end of the block; null when memory runs out
// (the folder is unchanged).
sTAGREC* appendRecord(sTAGFOLDER& folder) {
    const std::size_t count = std::size_t(folder.tagCount) + 1;
    const HGLOBAL block = folder.records == 0 ? GlobalAlloc(GHND, count * kRecordSize)
                                              : GlobalReAlloc(folder.records, count * kRecordSize, GHND);
    if (block == 0) return nullptr;
    folder.records = block;
    folder.tagCount = static_cast<WORD>(count);
    auto records = recordsOrNone(folder);
    if (records.size() != count) return nullptr;
    std::memset(&records.back(), 0, kRecordSize);
    return &records.back();
}

}  // namespace

extern "C" WORD GetTagElement(const sTAGFOLDER* folder, sPROJECT* host, WORD id, uPLCADR* address, WORD* parentId,
                              DWORD* isFolder, LPSTR name, int nameSize, WORD* position) {
    if (!folder) return 0;
    const auto records = recordsOrNone(*folder);
    const auto found = positionOfId(records, id);
    if (!found || id == 0) return 0;
    return readTag(records[*found], static_cast<WORD>(*found), host, address, parentId, isFolder, name, nameSize,
                   position);
}

extern "C" WORD GetBasedTagElement(const sTAGFOLDER* folder, sPROJECT* host, WORD position, uPLCADR* address,
                                   WORD* parentId, DWORD* isFolder, LPSTR name, int nameSize, WORD* positionOut) {
    if (!folder) return 0;
    const auto records = recordsOrNone(*folder);
    if (position >= records.size()) return 0;
    return readTag(records[position], position, host, address, parentId, isFolder, name, nameSize, positionOut);
}

extern "C" WORD ScanForExistingTag(const sTAGFOLDER* folder, sPROJECT* host, LPCSTR path, const uPLCADR* address,
                                   uPLCADR* found, WORD* position, TAGCOMPAREPROC compare) {
    if (!folder || !host || !path || !address) return 0;
    const auto records = recordsOrNone(*folder);
    if (records.empty()) return 0;
    const TagPath tagPath = splitPath(path);
    WORD wantedParent = 0;
    if (!tagPath.hasTab) {
        if (const auto tagged = positionOfId(records, address->record.tagIndex); tagged && address->record.tagIndex != 0)
            wantedParent = records[*tagged].parentId;
    }
    const WORD text = textIndexOf(tagPath.name, host);
    if (text == 0) return 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const sTAGREC& record = records[i];
        if (record.nameText != text) continue;
        if (!parentMatches(records, record, tagPath, wantedParent, host)) continue;
        if (!addressMatches(*host, record, *address, compare)) continue;
        if (found) *found = record.address;
        if (position) *position = static_cast<WORD>(i);
        return record.id;
    }
    return 0;
}

extern "C" WORD AddTagElement(sTAGFOLDER* folder, sPROJECT* host, LPCSTR name, const uPLCADR* address,
                              SHORT parentId, BYTE isFolder, TAGCOMPAREPROC compare) {
    if (!folder || !host || !name || !*name || !address) return 0;
    if (folder->tagCount >= TAG_FOLDER_MAX_RECORDS || !recordsOf(*folder)) return 0;
    std::string path;
    if (parentId != 0) {
        const auto parent = positionOfId(recordsOrNone(*folder), static_cast<WORD>(parentId));
        if (parent) path = nameOf(recordsOrNone(*folder)[*parent].nameText, host);
    }
    path += '\t';
    path += name;
    WORD position = 0;
    sTAGREC* record = nullptr;
    if (ScanForExistingTag(folder, host, path.c_str(), address, nullptr, &position, compare) != 0) {
        record = &recordsOrNone(*folder)[position];
        if (parentId == -1) parentId = static_cast<SHORT>(record->parentId);
    } else {
        if (parentId == -1) parentId = 0;
        const WORD id = smallestFreeId(recordsOrNone(*folder));
        const WORD text = CheckStringIn(name, host);
        if (id == 0 || text == 0) {
            releaseName(text, host);
            return 0;
        }
        record = appendRecord(*folder);
        if (!record) {
            releaseName(text, host);
            return 0;
        }
        record->id = id;
        record->nameText = text;
    }
    record->address = *address;
    record->address.record.tagIndex = 0;
    record->address.record.linkFlags &= BYTE(~kPlcAdrFromTag);
    record->parentId = static_cast<WORD>(parentId);
    record->flags = BYTE((record->flags & ~kTagIsFolder) | (isFolder ? kTagIsFolder : 0));
    return record->id;
}

extern "C" BOOL DeleteTagElement(sTAGFOLDER* folder, sPROJECT* host, WORD id) {
    if (!folder || id == 0) return FALSE;
    const auto records = recordsOrNone(*folder);
    const auto position = positionOfId(records, id);
    if (!position) return FALSE;
    const bool wasFolder = records[*position].flags & kTagIsFolder;
    releaseName(records[*position].nameText, host);
    removeRecord(*folder, records, *position);
    if (!wasFolder) return TRUE;
    // Members go one by one, each with its own members; the scan starts over
    // after each deletion, as the block has changed.
    for (bool deleted = true; deleted;) {
        deleted = false;
        for (const sTAGREC& member : recordsOrNone(*folder)) {
            if (member.parentId != id) continue;
            deleted = DeleteTagElement(folder, host, member.id);
            break;
        }
    }
    return TRUE;
}

extern "C" void DeleteTagFolder(sTAGFOLDER* folder, sPROJECT* host) {
    if (!folder) return;
    releaseName(folder->nameText, host);
    folder->nameText = 0;
    if (folder->records != 0) {
        for (const sTAGREC& record : recordsOrNone(*folder)) releaseName(record.nameText, host);
        GlobalFree(folder->records);
    }
    folder->records = 0;
    folder->tagCount = 0;
}

extern "C" BOOL DuplicateTagFolder(sTAGFOLDER* destination, const sTAGFOLDER* source, sPROJECT* host) {
    if (!destination || !source) return FALSE;
    const sTAGFOLDER original = *source;
    *destination = original;
    destination->records = 0;
    destination->tagCount = 0;
    referenceName(destination->nameText, host);
    if (original.records == 0 || original.tagCount == 0) return TRUE;
    const auto records = recordsOf(original);
    if (!records) return FALSE;
    const std::size_t bytes = records->size() * kRecordSize;
    const HGLOBAL block = GlobalAlloc(GHND, bytes);
    auto copy = win32::resolve(block, bytes);
    if (copy.size() < bytes) {
        GlobalFree(block);
        return FALSE;
    }
    std::memcpy(copy.data(), records->data(), bytes);
    for (const sTAGREC& record : *records) referenceName(record.nameText, host);
    destination->records = block;
    destination->tagCount = original.tagCount;
    return TRUE;
}
