/*
 * Reads and changes a project's folder entries through a locked global block, whose handle and
 * entry count are stored with the host. The constructor locks the block and the destructor unlocks
 * it; growing and shrinking unlock it, reallocate, and lock again, because the block may move. A
 * pointer obtained from entry() therefore does not outlive grow() or a trim. Changes are passed on
 * to the side index while it matches the table, and lookups rebuild it when it does not.
 */
#include "FolderTable.h"

#include <algorithm>

#include "FolderText.h"
#include "StringFolderHost.h"
#include "win32/memory.h"

namespace pavutil2mfc {

bool isFreeEntry(const sSTRINGFOLDERENTRY& entry) {
    return entry.hash == 0 || entry.refCount == 0 || entry.text == 0;
}

FolderTable::FolderTable(sPROJECT* host) : host_(host), index_(folderIndexOf(host)) { lock(); }

FolderTable::~FolderTable() { unlock(); }

void FolderTable::lock() {
    handle_ = folderTableHandle(host_);
    const WORD recorded = folderEntryCount(host_);
    // Returning here leaves entries_ null, so exists() is false and count_ stays 0.
    if (handle_ == 0 || recorded == 0) return;
    void* bytes = GlobalLock(handle_);
    if (bytes == nullptr) return;
    entries_ = static_cast<sSTRINGFOLDERENTRY*>(bytes);
    block_ = win32::blockSerial(handle_);
    // A count that claims more entries than the block holds is not trusted.
    const SIZE_T held = GlobalSize(handle_) / sizeof(sSTRINGFOLDERENTRY);
    // With 10 entries recorded and a block that holds 8, count_ becomes 8.
    count_ = static_cast<WORD>(std::min<SIZE_T>(recorded, held));
}

void FolderTable::unlock() {
    // handle_ is kept, since the callers still pass it to GlobalReAlloc or GlobalFree.
    if (entries_ != nullptr) GlobalUnlock(handle_);
    entries_ = nullptr;
    count_ = 0;
    block_ = 0;
}

FolderShape FolderTable::shape() const { return FolderShape{handle_, block_, count_}; }

FolderIndex& FolderTable::currentIndex() {
    if (!indexInStep()) index_->rebuild(shape(), entries_);
    return *index_;
}

bool FolderTable::write(WORD index, const sSTRINGFOLDERENTRY& contents) {
    if (index >= count_) return false;
    // The index has to see the old contents to find where the entry is filed, so this comes before
    // the overwrite.
    if (indexInStep()) index_->update(index, entries_[index], contents);
    entries_[index] = contents;
    return true;
}

bool FolderTable::setRefCount(WORD index, WORD refCount) {
    const sSTRINGFOLDERENTRY* held = entry(index);
    if (held == nullptr) return false;
    // Changed in a copy, because write() compares the old entry with the new one.
    sSTRINGFOLDERENTRY changed = *held;
    changed.refCount = refCount;
    return write(index, changed);
}

WORD FolderTable::findEqualText(WORD hash, std::string_view text) {
    if (!exists()) return 0;
    return currentIndex().findEqual(entries_, hash, text);
}

WORD FolderTable::findFreeEntry() {
    if (!exists()) return 0;
    return currentIndex().findFree(entries_);
}

bool FolderTable::create(WORD headerRefCount) {
    const HGLOBAL table = GlobalAlloc(GHND, sizeof(sSTRINGFOLDERENTRY));
    if (table == 0) return false;
    setFolderTableHandle(host_, table);
    // lock() reads the handle and the count back from the host, so both are stored before it runs.
    setFolderEntryCount(host_, 1);
    lock();
    if (!exists()) return false;
    entries_[0] = sSTRINGFOLDERENTRY{0, headerRefCount, 0};
    index_->rebuild(shape(), entries_);
    return true;
}

bool FolderTable::grow() {
    if (count_ >= kMaxFolderEntries) return false;
    const WORD grown = static_cast<WORD>(count_ + 1);
    // Asked before unlock(), which zeroes the count and block serial that the comparison uses.
    const bool inStep = indexInStep();
    unlock();
    const HGLOBAL table =
        GlobalReAlloc(handle_, SIZE_T{grown} * sizeof(sSTRINGFOLDERENTRY), GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (table == 0) {
        // A failed reallocation leaves the old block valid, so the table can be locked again as it
        // was.
        lock();
        return false;
    }
    setFolderTableHandle(host_, table);
    setFolderEntryCount(host_, grown);
    lock();
    if (count_ != grown) {
        index_->invalidate();
        return false;
    }
    entries_[grown - 1] = sSTRINGFOLDERENTRY{};
    if (inStep) {
        index_->reshape(shape());
        index_->update(static_cast<WORD>(grown - 1), sSTRINGFOLDERENTRY{}, entries_[grown - 1]);
    }
    return true;
}

void FolderTable::release(WORD index) {
    const sSTRINGFOLDERENTRY* released = entry(index);
    if (released == nullptr) return;
    freeFolderText(released->text);
    write(index, sSTRINGFOLDERENTRY{});
}

void FolderTable::trimUnreferencedTail() {
    WORD kept = count_;
    // With reference counts 2, 0, 1, 0, 0 after the header, entries 5 and 4 go and four remain;
    // entry 2 stays because entry 3 is still in use.
    while (kept > 1 && entries_[kept - 1].refCount == 0) {
        release(static_cast<WORD>(kept - 1));
        --kept;
    }
    if (kept <= 1) {
        destroy();
    } else if (kept < folderEntryCount(host_)) {
        resize(kept);
    }
}

void FolderTable::resize(WORD count) {
    const bool inStep = indexInStep();
    unlock();
    const HGLOBAL table = GlobalReAlloc(handle_, SIZE_T{count} * sizeof(sSTRINGFOLDERENTRY), GMEM_MOVEABLE);
    // A block that cannot shrink stays larger than needed, which is harmless.
    if (table != 0) setFolderTableHandle(host_, table);
    setFolderEntryCount(host_, count);
    lock();
    if (inStep) index_->reshape(shape());
}

void FolderTable::destroy() {
    // The header's own text has to be freed while the block is still locked.
    release(0);
    unlock();
    GlobalFree(handle_);
    handle_ = 0;
    setFolderTableHandle(host_, 0);
    setFolderEntryCount(host_, 0);
    // Dropping only removes the registry's reference; this object still holds the index, so it
    // must stop describing the freed table.
    index_->invalidate();
    dropFolderIndex(host_);
}

}  // namespace pavutil2mfc
