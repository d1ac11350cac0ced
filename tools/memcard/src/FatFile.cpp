// CFatCard: opening, reading, writing and closing files.
#include <algorithm>
#include <cstring>
#include <ctime>

#include "memcard/FatCard.h"

namespace {

constexpr BYTE kAttrProtected = 0x01 | 0x02 | 0x04;  // read-only, hidden, system
constexpr BYTE kAttrDirectory = 0x10, kAttrArchive = 0x20;
// Shares the byte with the open mode, which FatRead and FatWrite get back with & 0x7F. 0xFF as a
// whole means that no file is open.
constexpr BYTE kModified = 0x80;
constexpr DWORD kSector = 512;

FatTime now() {
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    return {local.tm_sec, local.tm_min, local.tm_hour, local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

}  // namespace

// One file is open at a time, held in m_entry. Close a written file before opening the next, since
// FatClose is what puts its size and first cluster into the directory.
int CFatCard::FatOpen(const char* path, int mode) {
    if (const int result = mount(); result != FAT_OK) return result;
    // Set before any check, so an open that fails leaves no file open.
    m_openMode = 0xFF;
    if (mode != FAT_CREATE && mode != FAT_READ && mode != FAT_UPDATE) return m_error = FAT_ERR_WRONG_MODE;
    DWORD directory = 0;
    std::string name;
    if (const int result = walkFolders(path, directory, name); result != FAT_OK) return result;
    Entry entry;
    const int lookup = findComponent(directory, name, entry);
    if (lookup != FAT_OK && lookup != FAT_ERR_NOT_FOUND) return m_error = lookup;
    if (lookup == FAT_OK) {
        if (entry.attribute & kAttrDirectory) return m_error = FAT_ERR_IS_DIRECTORY;
        // Protected files can still be opened for reading.
        if (mode != FAT_READ && (entry.attribute & kAttrProtected)) return m_error = FAT_ERR_ACCESS_DENIED;
        if (mode == FAT_CREATE) {
            // Truncated at once: the entry must never name a chain that is free.
            if (entry.firstCluster != 0)
                if (const int result = freeChain(entry.firstCluster); result != FAT_OK) return result;
            entry.firstCluster = 0;
            entry.size = 0;
            entry.attribute = entry.attributeToWrite = kAttrArchive;
            entry.time = now();
            if (const int result = writeEntry(entry); result != FAT_OK) return result;
            // Puts the emptied entry and the freed chain on the card before any new data is
            // written.
            if (const int result = flushAll(); result != FAT_OK) return result;
        }
    } else if (mode != FAT_CREATE) {
        return m_error = FAT_ERR_NOT_FOUND;
    } else if (const int result = createEntry(directory, name, kAttrArchive, 0, entry); result != FAT_OK) {
        return result;
    } else if (const int flushed = flushAll(); flushed != FAT_OK) {
        return flushed;
    }
    // The lookup fills `attribute` only, while writeEntry stores attributeToWrite.
    entry.attributeToWrite = entry.attribute;
    entry.position = 0;
    m_entry = entry;
    m_openMode = BYTE(mode);
    // An empty file has cluster 0 here, which clusterAt takes as no position in the chain yet.
    m_currentCluster = entry.firstCluster;
    m_currentClusterIndex = 0;
    return m_error = FAT_OK;
}

// The cluster holding byte `position` of the open file; with `allocate` a
// chain that ends early grows (lowest free cluster from the call's start).
int CFatCard::clusterAt(DWORD position, bool allocate, DWORD& cluster) {
    // With clusters of 16384 bytes, position 40000 lies in the cluster with index 2, the third of
    // the chain.
    const DWORD index = position / clusterBytes();
    if (m_entry.firstCluster == 0) {
        if (!allocate) return m_error = FAT_ERR_BAD_CLUSTER;
        DWORD first = 0;
        if (const int result = allocateCluster(0, m_allocateFrom, first); result != FAT_OK) return result;
        // The next search starts behind the cluster just taken, so a long write does not go over
        // the same used clusters again.
        m_allocateFrom = first + 1;
        m_entry.firstCluster = WORD(first);
        m_currentCluster = first;
        m_currentClusterIndex = 0;
    }
    // The chain can only be followed forwards, so an earlier position starts again from the first
    // cluster.
    if (m_currentCluster < 2 || m_currentClusterIndex > index) {
        m_currentCluster = m_entry.firstCluster;
        m_currentClusterIndex = 0;
    }
    if (m_currentCluster < 2 || m_currentCluster > m_volume.highestCluster) return m_error = FAT_ERR_BAD_CLUSTER;
    while (m_currentClusterIndex < index) {
        // Ends the walk on a chain that loops, which would otherwise never reach its end.
        if (m_currentClusterIndex > m_volume.highestCluster) return m_error = FAT_ERR_BAD_CLUSTER;
        DWORD next = 0;
        if (const int result = nextCluster(m_currentCluster, next); result != FAT_OK) return result;
        if (isEndOfChain(next)) {
            if (!allocate) return m_error = FAT_ERR_BAD_CLUSTER;
            if (const int result = allocateCluster(m_currentCluster, m_allocateFrom, next); result != FAT_OK) return result;
            m_allocateFrom = next + 1;
        }
        m_currentCluster = next;
        ++m_currentClusterIndex;
    }
    cluster = m_currentCluster;
    return FAT_OK;
}

// Gives the number of bytes read, 0 at the end of the file, or an error code. The position moves
// on with each piece, also when a later piece fails.
int CFatCard::FatRead(void* buffer, int count) {
    const BYTE mode = m_openMode & 0x7F;
    if (m_openMode == 0xFF || (mode != FAT_READ && mode != FAT_UPDATE)) return m_error = FAT_ERR_WRONG_MODE;
    if (count < 0) return m_error = FAT_ERR_WRONG_MODE;
    BYTE* out = static_cast<BYTE*>(buffer);
    // The inner min keeps the unsigned subtraction from wrapping when the position is past the
    // size. With size 1000, position 900 and count 512, 100 bytes are read.
    const DWORD wanted = std::min<DWORD>(DWORD(count), m_entry.size - std::min(m_entry.position, m_entry.size));
    DWORD moved = 0;
    while (moved < wanted) {
        DWORD cluster = 0;
        if (const int result = clusterAt(m_entry.position, false, cluster); result != FAT_OK) return result;
        const DWORD inCluster = m_entry.position % clusterBytes();
        const BYTE* at = sector(clusterSector(cluster) + inCluster / kSector, false);
        if (at == nullptr) return m_error;
        const DWORD inSector = inCluster % kSector;
        // A piece stays within one sector, since the next may lie in another cluster: 100 bytes
        // from position 500 are read as 12 and 88.
        const DWORD chunk = std::min(wanted - moved, kSector - inSector);
        std::memcpy(out + moved, at + inSector, chunk);
        moved += chunk;
        m_entry.position += chunk;
    }
    m_error = FAT_OK;
    return int(moved);
}

int CFatCard::FatWrite(const void* data, int count) {
    const BYTE mode = m_openMode & 0x7F;
    if (m_openMode == 0xFF || (mode != FAT_CREATE && mode != FAT_UPDATE)) return m_error = FAT_ERR_WRONG_MODE;
    if (count < 0) return m_error = FAT_ERR_WRONG_MODE;
    const BYTE* in = static_cast<const BYTE*>(data);
    // Each write searches from the lowest cluster again, so clusters freed since the last one are
    // found.
    m_allocateFrom = 2;
    DWORD moved = 0;
    m_error = FAT_OK;
    while (moved < DWORD(count)) {
        DWORD cluster = 0;
        if (const int result = clusterAt(m_entry.position, true, cluster); result != FAT_OK) {
            if (result != FAT_ERR_NO_ROOM) return result;
            // The caller sees a full card as a count smaller than it asked for, not as an error
            // code.
            break;  // the card is full: the write ends short
        }
        const DWORD inCluster = m_entry.position % clusterBytes();
        BYTE* at = sector(clusterSector(cluster) + inCluster / kSector, true);
        if (at == nullptr) return m_error;
        const DWORD inSector = inCluster % kSector;
        const DWORD chunk = std::min(DWORD(count) - moved, kSector - inSector);
        std::memcpy(at + inSector, in + moved, chunk);
        moved += chunk;
        m_entry.position += chunk;
        // Overwriting the middle of a file leaves its size alone; only writing past the end raises
        // it.
        m_entry.size = std::max(m_entry.size, m_entry.position);
        // Set once bytes have moved, so a write of 0 bytes gives FatClose nothing to store.
        m_openMode |= kModified;
    }
    return int(moved);
}

int CFatCard::FatClose() {
    if (m_openMode == 0xFF) return m_error = FAT_OK;
    const bool modified = (m_openMode & kModified) != 0;
    // Cleared before the writing below, so the file counts as closed even if that fails, and a
    // second FatClose does nothing.
    m_openMode = 0xFF;
    if (!modified) return m_error = FAT_OK;
    m_entry.attributeToWrite = BYTE(m_entry.attribute | kAttrArchive);
    m_entry.time = now();
    // The size and first cluster that writing changed in m_entry reach the directory here, and the
    // flush follows.
    if (const int result = writeEntry(m_entry); result != FAT_OK) return result;
    return m_error = flushAll();
}

// Any pointer may be null to skip that value. The values come from m_entry, which FatClose does
// not clear, so they can still be read after closing.
int CFatCard::FatGetInfo(BYTE* attribute, DWORD* size, FatTime* time) {
    if (attribute) *attribute = m_entry.attribute;
    if (size) *size = m_entry.size;
    if (time) *time = m_entry.time;
    return FAT_OK;
}

// Counts bytes written since opening, before the directory entry has them.
DWORD CFatCard::FatGetSize() { return m_entry.size; }
