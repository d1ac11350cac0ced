// A project's folder table, locked for the length of one call. Every entry
// access goes through entry(), which refuses indexes beyond the table.
#pragma once

#include <memory>
#include <string_view>

#include "FolderIndex.h"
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
    const sSTRINGFOLDERENTRY* entry(WORD index) const { return index < count_ ? &entries_[index] : nullptr; }

    // Gives an entry new contents; false for an index beyond the table.
    // Every change to an entry goes through here, so that the side index
    // stays in step with the table.
    bool write(WORD index, const sSTRINGFOLDERENTRY& contents);
    bool setRefCount(WORD index, WORD refCount);

    // The lowest entry past the header that holds `text` under `hash`; 0 when
    // none does.
    WORD findEqualText(WORD hash, std::string_view text);
    // The lowest free entry past the header; 0 when none is.
    WORD findFreeEntry();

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
    FolderShape shape() const;
    // The index, rebuilt first when it does not describe the table as it is.
    FolderIndex& currentIndex();
    // Whether the index describes the table now, so that a change can be
    // carried into it; when it does not, it is rebuilt on its next use.
    bool indexInStep() const { return index_->describes(shape()); }

    sPROJECT* host_;
    std::shared_ptr<FolderIndex> index_;
    HGLOBAL handle_ = 0;
    std::uint64_t block_ = 0;
    sSTRINGFOLDERENTRY* entries_ = nullptr;
    WORD count_ = 0;
};

// An entry that names no text: no hash, no reference or no text copy.
bool isFreeEntry(const sSTRINGFOLDERENTRY& entry);

}  // namespace pavutil2mfc
