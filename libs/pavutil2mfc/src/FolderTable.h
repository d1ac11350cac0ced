// A project's folder table, locked for the length of one call. Every entry
// access goes through entry(), which refuses indexes beyond the table.
#pragma once

#include "StringFolderEntry.h"
#include "win32/types.h"

struct sPROJECT;

namespace pavutil2mfc {

class FolderTable {
public:
    // Locks the host's table, when it has one.
    explicit FolderTable(sPROJECT* host);
    ~FolderTable();
    FolderTable(const FolderTable&) = delete;
    FolderTable& operator=(const FolderTable&) = delete;

    bool exists() const { return entries_ != nullptr; }
    // Entries that both the host's count and the block's size cover.
    WORD count() const { return count_; }
    sSTRINGFOLDERENTRY* entry(WORD index) { return index < count_ ? &entries_[index] : nullptr; }

    // A new table holding only the header, with the given reference count.
    bool create(WORD headerRefCount);
    // One more zero-filled entry at the end; false when the table is full or
    // cannot grow (it then stays as it was).
    bool grow();
    // Frees the entry's text and clears it.
    void release(WORD index);
    // Cuts off the entries without references at the end; frees the whole
    // table when only the header would remain.
    void trimUnreferencedTail();

private:
    void lock();
    void unlock();
    void resize(WORD count);
    void destroy();

    sPROJECT* host_;
    HGLOBAL handle_ = 0;
    sSTRINGFOLDERENTRY* entries_ = nullptr;
    WORD count_ = 0;
};

// An entry that names no text: no hash, no reference or no text copy.
bool isFreeEntry(const sSTRINGFOLDERENTRY& entry);

}  // namespace pavutil2mfc
