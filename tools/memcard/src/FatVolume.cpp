// CFatCard: mounting, the two-window sector cache and the FAT itself.
#include <algorithm>
#include <cstring>

#include "memcard/FatCard.h"
#include "memcard/SmartMedia.h"
#include "SmState.h"

namespace {

unsigned le16(const BYTE* at) { return unsigned(at[0]) | unsigned(at[1]) << 8; }
DWORD le32(const BYTE* at) { return DWORD(le16(at)) | DWORD(le16(at + 2)) << 16; }

constexpr DWORD kSector = 512;

}  // namespace

CFatCard::CFatCard(CSSFDCInterface* device) : m_device(device) { memcard::sm::useDevice(device); }

CFatCard::~CFatCard() = default;

// Reads the partition entry and boot sector and checks every field the
// volume's layout is computed from: a card is outside input.
int CFatCard::readVolume(Volume& v) {
    WORD cylinders = 0, heads = 0, sectorsPerTrack = 0;
    if (SmGetGeometry(&cylinders, &heads, &sectorsPerTrack) != SM_SUCCESS) return FAT_ERR_NOT_FAT;
    v.cardSectors = DWORD(cylinders) * heads * sectorsPerTrack;
    BYTE sector[kSector];
    if (SmReadSectors(0, 1, sector) != SM_SUCCESS) return FAT_ERR_MEDIA;
    v.partitionStart = le16(sector + 454);
    if (v.partitionStart >= v.cardSectors) return FAT_ERR_NOT_FAT;
    if (SmReadSectors(v.partitionStart, 1, sector) != SM_SUCCESS) return FAT_ERR_MEDIA;

    v.totalSectors = le16(sector + 19);
    if (v.totalSectors == 0) v.totalSectors = le32(sector + 32);
    const unsigned bytesPerSector = le16(sector + 11);
    const DWORD reserved = le16(sector + 14);
    v.sectorsPerFat = le16(sector + 22);
    v.sectorsPerCluster = sector[13];
    v.fatCount = sector[16];
    v.rootEntries = le16(sector + 17);
    if (v.totalSectors == 0 || bytesPerSector != kSector || reserved == 0 || v.sectorsPerFat == 0 ||
        v.sectorsPerCluster == 0)
        return FAT_ERR_NOT_FAT;
    if (v.fatCount == 0 || v.rootEntries == 0 || v.totalSectors > v.cardSectors - v.partitionStart)
        return FAT_ERR_NOT_FAT;
    v.firstFat = reserved;
    v.rootStart = v.firstFat + v.fatCount * v.sectorsPerFat;
    v.dataStart = v.rootStart + v.rootEntries / 16;
    if (v.rootEntries / 16 == 0 || v.dataStart >= v.totalSectors) return FAT_ERR_NOT_FAT;
    const DWORD clusters = (v.totalSectors - v.dataStart) / v.sectorsPerCluster;
    if (clusters == 0) return FAT_ERR_NOT_FAT;
    v.fat16 = clusters >= 4085;
    v.endOfChain = v.fat16 ? 0xFFF8 : 0xFF8;
    v.highestCluster = clusters + 1;
    // A FAT shorter than the clusters it must describe ends the volume early.
    const DWORD fatEntries = v.fat16 ? v.sectorsPerFat * kSector / 2 : v.sectorsPerFat * kSector * 2 / 3;
    v.highestCluster = std::min<DWORD>({v.highestCluster, fatEntries - 1, v.endOfChain - 9});
    if (v.highestCluster < 2) return FAT_ERR_NOT_FAT;
    return FAT_OK;
}

int CFatCard::mount() {
    if (m_mounted) return FAT_OK;
    Volume volume;
    if (const int result = readVolume(volume); result != FAT_OK) return m_error = result;
    m_volume = volume;
    for (auto& window : m_windows) window.state = 0;
    m_mounted = true;
    return FAT_OK;
}

bool CFatCard::FatIsFormatted(CSSFDCInterface* device) {
    memcard::sm::useDevice(device);
    Volume volume;
    return readVolume(volume) == FAT_OK;
}

int CFatCard::FatFormat(CSSFDCInterface* device) {
    m_mounted = false;
    for (auto& window : m_windows) window.state = 0;
    m_error = SmFormatCard(device) == SM_SUCCESS ? FAT_OK : FAT_ERR_FORMAT_FAILED;
    return m_error;
}

// --- the sector cache -------------------------------------------------------

BYTE* CFatCard::sector(DWORD relativeSector, bool forWrite) {
    const DWORD absolute = m_volume.partitionStart + relativeSector;
    if (relativeSector >= m_volume.totalSectors || absolute >= m_volume.cardSectors) {
        m_error = FAT_ERR_MEDIA;
        return nullptr;
    }
    const DWORD start = absolute - absolute % kWindowSectors;
    int index = -1;
    for (int i = 0; i < 2; ++i)
        if (m_windows[i].state != 0 && m_windows[i].start == start) index = i;
    if (index < 0) {
        index = 1 - m_lastWindow;
        Window& window = m_windows[index];
        if (flushWindow(index) != FAT_OK) return nullptr;
        const DWORD count = std::min<DWORD>(kWindowSectors, m_volume.cardSectors - start);
        std::memset(window.bytes, 0, sizeof window.bytes);
        window.state = 0;
        if (SmReadSectors(start, count, window.bytes) != SM_SUCCESS) {
            m_error = FAT_ERR_MEDIA;
            return nullptr;
        }
        window.start = start;
        window.state = 1;
        window.dirty = 0;
    }
    m_lastWindow = index;
    Window& window = m_windows[index];
    const DWORD offset = absolute - start;
    if (forWrite) {
        window.state = 2;
        window.dirty |= DWORD(1) << offset;
    }
    return window.bytes + offset * kSector;
}

// Writes the window's changed sectors that lie from the first FAT to the end
// of the volume; the boot area is never written.
int CFatCard::flushWindow(int index) {
    Window& window = m_windows[index];
    if (window.state != 2) return FAT_OK;
    const DWORD first = m_volume.partitionStart + m_volume.firstFat;
    const DWORD end = m_volume.partitionStart + m_volume.totalSectors;
    int k = 0;
    while (k < kWindowSectors) {
        const DWORD absolute = window.start + DWORD(k);
        if (!(window.dirty >> k & 1) || absolute < first || absolute >= end) {
            ++k;
            continue;
        }
        int run = 1;
        while (k + run < kWindowSectors && (window.dirty >> (k + run) & 1) && absolute + DWORD(run) < end) ++run;
        if (SmWriteSectors(absolute, DWORD(run), window.bytes + k * kSector) != SM_SUCCESS) return m_error = FAT_ERR_MEDIA;
        k += run;
    }
    window.state = 1;
    window.dirty = 0;
    return FAT_OK;
}

int CFatCard::flushAll() {
    for (int i = 0; i < 2; ++i)
        if (const int result = flushWindow(i); result != FAT_OK) return result;
    return FAT_OK;
}

// --- the FAT ----------------------------------------------------------------

int CFatCard::fatEntry(DWORD cluster, DWORD& value) {
    if (cluster < 2 || cluster > m_volume.highestCluster) return m_error = FAT_ERR_BAD_CLUSTER;
    const DWORD offset = m_volume.fat16 ? cluster * 2 : cluster + cluster / 2;
    BYTE bytes[2];
    for (DWORD i = 0; i < 2; ++i) {
        const BYTE* at = sector(m_volume.firstFat + (offset + i) / kSector, false);
        if (at == nullptr) return m_error;
        bytes[i] = at[(offset + i) % kSector];
    }
    const DWORD word = le16(bytes);
    value = m_volume.fat16 ? word : (cluster & 1 ? word >> 4 : word & 0xFFF);
    return FAT_OK;
}

int CFatCard::setFatEntry(DWORD cluster, DWORD value) {
    if (cluster < 2 || cluster > m_volume.highestCluster) return m_error = FAT_ERR_BAD_CLUSTER;
    m_walkDirectory = 0;
    const DWORD offset = m_volume.fat16 ? cluster * 2 : cluster + cluster / 2;
    const DWORD lowOffset = offset % kSector, highOffset = (offset + 1) % kSector;
    for (DWORD copy = 0; copy < m_volume.fatCount; ++copy) {
        const DWORD base = m_volume.firstFat + copy * m_volume.sectorsPerFat;
        const DWORD lowSector = base + offset / kSector, highSector = base + (offset + 1) / kSector;
        // A FAT12 entry may straddle two sectors; both stay in the two windows.
        const BYTE* lowAt = sector(lowSector, true);
        if (lowAt == nullptr) return m_error;
        BYTE low = lowAt[lowOffset];
        const BYTE* highAt = sector(highSector, true);
        if (highAt == nullptr) return m_error;
        BYTE high = highAt[highOffset];
        if (m_volume.fat16) {
            low = BYTE(value);
            high = BYTE(value >> 8);
        } else if (cluster & 1) {
            low = BYTE((low & 0x0F) | (value << 4 & 0xF0));
            high = BYTE(value >> 4);
        } else {
            low = BYTE(value);
            high = BYTE((high & 0xF0) | (value >> 8 & 0x0F));
        }
        // Both sectors are held by the two windows now, so neither fetch
        // below can evict the other.
        BYTE* highOut = sector(highSector, true);
        BYTE* lowOut = highOut == nullptr ? nullptr : sector(lowSector, true);
        if (lowOut == nullptr) return m_error;
        lowOut[lowOffset] = low;
        highOut[highOffset] = high;
    }
    return FAT_OK;
}

bool CFatCard::isEndOfChain(DWORD value) const { return value >= m_volume.endOfChain; }

int CFatCard::nextCluster(DWORD cluster, DWORD& next) {
    if (const int result = fatEntry(cluster, next); result != FAT_OK) return result;
    if (isEndOfChain(next)) return FAT_OK;
    if (next < 2 || next > m_volume.highestCluster) return m_error = FAT_ERR_BAD_CLUSTER;
    return FAT_OK;
}

int CFatCard::allocateCluster(DWORD previous, DWORD from, DWORD& allocated) {
    for (DWORD cluster = std::max<DWORD>(from, 2); cluster <= m_volume.highestCluster; ++cluster) {
        DWORD value = 0;
        if (const int result = fatEntry(cluster, value); result != FAT_OK) return result;
        if (value != 0) continue;
        if (const int result = setFatEntry(cluster, m_volume.endOfChain); result != FAT_OK) return result;
        if (previous != 0)
            if (const int result = setFatEntry(previous, cluster); result != FAT_OK) return result;
        allocated = cluster;
        return FAT_OK;
    }
    return m_error = FAT_ERR_NO_ROOM;
}

int CFatCard::freeChain(DWORD first) {
    DWORD cluster = first;
    for (DWORD steps = 0; cluster >= 2 && !isEndOfChain(cluster); ++steps) {
        if (steps > m_volume.highestCluster) return m_error = FAT_ERR_BAD_CLUSTER;
        DWORD next = 0;
        if (const int result = fatEntry(cluster, next); result != FAT_OK) return result;
        if (const int result = setFatEntry(cluster, 0); result != FAT_OK) return result;
        if (!isEndOfChain(next) && (next < 2 || next > m_volume.highestCluster)) break;
        cluster = next;
    }
    return FAT_OK;
}

DWORD CFatCard::clusterSector(DWORD cluster) const {
    return m_volume.dataStart + (cluster - 2) * m_volume.sectorsPerCluster;
}

DWORD CFatCard::clusterBytes() const { return m_volume.sectorsPerCluster * kSector; }

int CFatCard::zeroCluster(DWORD cluster) {
    for (DWORD i = 0; i < m_volume.sectorsPerCluster; ++i) {
        BYTE* at = sector(clusterSector(cluster) + i, true);
        if (at == nullptr) return m_error;
        std::memset(at, 0, kSector);
    }
    return FAT_OK;
}

DWORD CFatCard::FatFreeBytes() {
    if (mount() != FAT_OK) return 0;
    DWORD free = 0;
    for (DWORD cluster = 2; cluster <= m_volume.highestCluster; ++cluster) {
        DWORD value = 1;
        if (fatEntry(cluster, value) != FAT_OK) return 0;
        if (value == 0) ++free;
    }
    return free * m_volume.sectorsPerCluster * kSector;
}

DWORD CFatCard::FatClusterBytes() {
    if (mount() != FAT_OK) return 0;
    return clusterBytes();
}
