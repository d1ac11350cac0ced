// A side index of one project's folder table: the entries by hash and the
// free entries in order, so that storing a text needs neither a walk over the
// whole table for an equal text nor one for a free entry.
//
// The table itself lives in project memory and is the only truth; the index
// is kept in step by FolderTable for every change made through it, and names
// the table's shape (handle, block, entry count) that it describes. When that
// shape differs (other code freed, replaced or resized the table) the index
// is rebuilt from the table before it is used. Every answer is checked against
// the entry itself, so an index entry that went stale only costs a look.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "StringFolderEntry.h"
#include "StringFolderHost.h"
#include "win32/types.h"

struct sPROJECT;

namespace pavutil2mfc {

// What identifies a folder table as the index saw it last.
struct FolderShape {
    HGLOBAL handle = 0;
    std::uint64_t block = 0;  // the block's serial, never reused by a later block
    WORD count = 0;
    bool operator==(const FolderShape&) const = default;
};

class FolderIndex {
public:
    bool describes(const FolderShape& shape) const { return valid_ && shape_ == shape; }
    void rebuild(const FolderShape& shape, const sSTRINGFOLDERENTRY* entries);
    void invalidate() { valid_ = false; }

    // The lowest index holding `text` under `hash`, as a walk from entry 1
    // would find it; 0 when none does.
    WORD findEqual(const sSTRINGFOLDERENTRY* entries, WORD hash, std::string_view text) const;
    // The lowest free entry past the header; 0 when none is free.
    WORD findFree(const sSTRINGFOLDERENTRY* entries);

    // Entry `index` changes from `before` to `after`.
    void update(WORD index, const sSTRINGFOLDERENTRY& before, const sSTRINGFOLDERENTRY& after);
    // The table now has the given shape; entries at or past its count are gone.
    void reshape(const FolderShape& shape);

private:
    void add(WORD index, const sSTRINGFOLDERENTRY& entry);
    void remove(WORD index, const sSTRINGFOLDERENTRY& entry);
    void notePositions(const std::vector<WORD>& indexes);

    bool valid_ = false;
    FolderShape shape_;
    std::unordered_map<WORD, std::vector<WORD>> byHash_;  // entries in use, in no order
    // Where each entry in use stands in its hash's list, so that a removal
    // swaps it with the last instead of searching: a table of one text in
    // many entries (or 65,536 hashes over many more entries) has long lists.
    std::vector<WORD> position_;
    std::set<WORD> free_;
};

// The index kept for a host, made empty (not describing any table) the first
// time. Only the hosts used most recently keep theirs; a host whose index was
// dropped gets a fresh one, rebuilt on its first use.
std::shared_ptr<FolderIndex> folderIndexOf(const sPROJECT* host);

}  // namespace pavutil2mfc
