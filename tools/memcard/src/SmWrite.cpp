// Writing sectors through block copies, moving blocks after read errors, and
// the media layer's entry points for sector access.
#include <cstring>

#include "SmState.h"
#include "ssfdc/P32SSFDCLib10.h"

namespace memcard::sm {

int assignFreeBlock() {
    State& s = state();
    const int blocks = s.model->physicalBlocks;
    s.readBlock = s.physicalBlock;
    const int start = s.cursor[s.zone];
    for (int step = 0; step < blocks; ++step) {
        const int block = (start + step) % blocks;
        if (isAssigned(s.zone, block)) continue;
        setAssigned(s.zone, block, true);
        s.writeBlock = s.physicalBlock = WORD(block);
        s.cursor[s.zone] = (block + 1) % blocks;
        s.copyMode = CopyMode::eraseOld;
        return SM_SUCCESS;
    }
    s.writeBlock = kNoBlock;
    return SM_ERR_WRITE_FAULT;
}

// Writes one sector of the current logical block into the write block.
static int writeSector(int sectorInBlock, const BYTE* data, BYTE dataStatus) {
    State& s = state();
    Sector out;
    std::memcpy(out.data, data, kSectorBytes);
    std::memset(out.spare, 0xFF, kSpareBytes);
    out.spare[4] = dataStatus;
    setAddressFields(out.spare, addressField(s.logicalBlock));
    setEcc(out);
    return writeSectorRaw(s.zone, s.writeBlock, sectorInBlock, out);
}

int copySector(int sectorInBlock) {
    State& s = state();
    if (s.readBlock == kNoBlock) {
        // An erased sector, but with the block's address: a block whose first
        // sectors were never written must still be found by the next mount.
        Sector erased;
        std::memset(&erased, 0xFF, sizeof erased);
        setAddressFields(erased.spare, addressField(s.logicalBlock));
        return writeSectorRaw(s.zone, s.writeBlock, sectorInBlock, erased);
    }
    Sector in;
    bool dataStatusWasBad = false;
    const int result = readCheckedSector(s.zone, s.readBlock, sectorInBlock, in, dataStatusWasBad);
    if (result == SM_ERR_HARDWARE) return result;
    if (result == SM_ERR_UNCORRECTABLE) s.copyMode = CopyMode::markOldFailed;
    const bool unreadable = dataStatusWasBad || result == SM_ERR_UNCORRECTABLE;
    return writeSector(sectorInBlock, in.data, unreadable ? 0x00 : 0xFF);
}

void finishCopy() {
    State& s = state();
    s.table[s.zone][s.logicalBlock] = s.writeBlock;
    if (s.readBlock != kNoBlock) {
        bool failed = false;
        if (s.copyMode == CopyMode::eraseOld && eraseBlock(s.zone, s.readBlock, failed) == SM_SUCCESS && !failed)
            setAssigned(s.zone, s.readBlock, false);
        else if (s.copyMode != CopyMode::none)
            markBlockFailed(s.zone, s.readBlock);
    }
    s.readBlock = s.writeBlock = kNoBlock;
    s.copyMode = CopyMode::none;
}

void abandonCopy() {
    State& s = state();
    if (s.writeBlock != kNoBlock) markBlockFailed(s.zone, s.writeBlock);
    s.physicalBlock = s.readBlock;
    s.writeBlock = kNoBlock;
}

// Copies sectors [from, to) of the read block into the write block.
static int copySectors(int from, int to) {
    for (int sector = from; sector < to; ++sector)
        if (const int result = copySector(sector); result != SM_SUCCESS) return result;
    return SM_SUCCESS;
}

int moveCurrentBlock(int readResult) {
    State& s = state();
    const WORD original = s.physicalBlock;
    for (int attempt = 0; attempt < 2; ++attempt) {
        s.physicalBlock = original;
        if (assignFreeBlock() != SM_SUCCESS) break;
        s.copyMode = readResult == SM_ERR_CORRECTED ? CopyMode::eraseOld : CopyMode::markOldFailed;
        if (copySectors(0, s.model->sectorsPerBlock) == SM_SUCCESS) {
            finishCopy();
            s.physicalBlock = s.table[s.zone][s.logicalBlock];
            return SM_SUCCESS;
        }
        abandonCopy();
    }
    s.physicalBlock = original;
    s.readBlock = s.writeBlock = kNoBlock;
    s.copyMode = CopyMode::none;
    s.mediaChanged = true;
    return SM_ERR_WRITE_FAULT;
}

// A write into the write block failed before sector `failedAt`: take a new
// block, copy what the failed one got so far, and drop the failed one. The
// old data block stays the block to be released when the copy finishes.
static int replaceWriteBlock(int failedAt) {
    State& s = state();
    const WORD failed = s.writeBlock, oldData = s.readBlock;
    const CopyMode mode = s.copyMode;
    s.physicalBlock = failed;
    if (assignFreeBlock() != SM_SUCCESS) {
        s.readBlock = oldData;
        s.writeBlock = failed;
        return SM_ERR_WRITE_FAULT;
    }
    const int copied = copySectors(0, failedAt);
    markBlockFailed(s.zone, failed);
    s.readBlock = oldData;
    s.copyMode = mode;
    return copied;
}

// Runs `step` for the sector; one failure (not a hardware error) gets one new
// block, then the step runs again.
template <typename Step>
static int withOneRetry(int sectorInBlock, Step step) {
    int result = step();
    if (result == SM_SUCCESS || result == SM_ERR_HARDWARE) return result;
    if (replaceWriteBlock(sectorInBlock) == SM_SUCCESS && (result = step()) == SM_SUCCESS) return SM_SUCCESS;
    if (result != SM_ERR_HARDWARE) {
        markBlockFailed(state().zone, state().writeBlock);
        state().mediaChanged = true;
    }
    return result == SM_ERR_HARDWARE ? result : SM_ERR_WRITE_FAULT;
}

// Copies the sectors in front of the first one written into a fresh block.
static int copyHead() {
    State& s = state();
    const WORD original = s.physicalBlock;
    for (int attempt = 0; attempt < 2; ++attempt) {
        s.physicalBlock = original;
        if (assignFreeBlock() != SM_SUCCESS) break;
        if (copySectors(0, s.sector) == SM_SUCCESS) return SM_SUCCESS;
        abandonCopy();
    }
    s.physicalBlock = original;
    return SM_ERR_WRITE_FAULT;
}

int writeSectors(DWORD firstSector, DWORD count, const BYTE* data) {
    State& s = state();
    if (s.model->attribute & 0x80) return SM_ERR_WRITE_PROTECTED;
    if (const int result = convertAddress(firstSector); result != SM_SUCCESS) return result;
    if (count == 0) return SM_SUCCESS;
    bool blockOpen = false;
    if (s.sector != 0) {
        if (copyHead() != SM_SUCCESS) return SM_ERR_WRITE_FAULT;
        blockOpen = true;
    }
    for (DWORD i = 0; i < count; ++i) {
        if (!blockOpen) {
            if (assignFreeBlock() != SM_SUCCESS) return SM_ERR_WRITE_FAULT;
            blockOpen = true;
        }
        const BYTE* sectorData = data + std::size_t(i) * kSectorBytes;
        const int sector = s.sector;
        if (const int result = withOneRetry(sector, [&] { return writeSector(sector, sectorData, 0xFF); });
            result != SM_SUCCESS)
            return result;
        if (s.sector == s.model->sectorsPerBlock - 1) {
            finishCopy();
            blockOpen = false;
        }
        if (i + 1 < count)
            if (const int result = advanceAddress(); result != SM_SUCCESS) return result;
    }
    if (!blockOpen) return SM_SUCCESS;
    // The rest of the last block comes from its old copy.
    while (s.sector < s.model->sectorsPerBlock - 1) {
        ++s.sector;
        const int sector = s.sector;
        if (withOneRetry(sector, [&] { return copySector(sector); }) != SM_SUCCESS) return SM_ERR_WRITE_FAULT;
    }
    finishCopy();
    return SM_SUCCESS;
}

void useDevice(CSSFDCInterface* device) {
    if (state().device != device) state().mediaChanged = true;
    state().device = device;
}

// Identifies the card when it changed since the last call.
static int ensureIdentified() {
    State& s = state();
    if (!s.mediaChanged) return SM_SUCCESS;
    return s.error = identify();
}

}  // namespace memcard::sm

using namespace memcard::sm;

int SmMount(CSSFDCInterface* device) {
    State& s = state();
    s.device = device;
    s.error = SM_SUCCESS;
    s.mediaChanged = true;
    return s.error = identify();
}

int SmReadSectors(DWORD firstSector, DWORD count, BYTE* buffer) {
    State& s = state();
    if (const int result = ensureIdentified(); result != SM_SUCCESS) return result;
    if (const int result = convertAddress(firstSector); result != SM_SUCCESS) return s.error = result;
    for (DWORD i = 0; i < count; ++i) {
        BYTE* out = buffer + std::size_t(i) * kSectorBytes;
        int result = readCurrentSector(out);
        if (result == SM_ERR_CORRECTED || result == SM_ERR_UNCORRECTABLE) {
            // The block moves away from the weak cells. Corrected data is good
            // data whether or not the move succeeds; uncorrectable data never is.
            moveCurrentBlock(result);
            if (result == SM_ERR_CORRECTED) result = SM_SUCCESS;
        }
        if (result != SM_SUCCESS) {
            s.error = result;
            return SM_ERR_UNCORRECTABLE;
        }
        if (i + 1 < count)
            if (const int advanced = advanceAddress(); advanced != SM_SUCCESS) return s.error = advanced;
    }
    return SM_SUCCESS;
}

int SmWriteSectors(DWORD firstSector, DWORD count, const BYTE* data) {
    State& s = state();
    if (const int result = ensureIdentified(); result != SM_SUCCESS) return result;
    return s.error = writeSectors(firstSector, count, data);
}

int SmGetGeometry(WORD* cylinders, WORD* heads, WORD* sectorsPerTrack) {
    State& s = state();
    if (const int result = ensureIdentified(); result != SM_SUCCESS) return result == SM_ERR_NOT_SMARTMEDIA ? SM_ERR_NO_CARD : result;
    *cylinders = WORD(s.model->cylinders);
    *heads = WORD(s.model->heads);
    *sectorsPerTrack = WORD(s.model->sectorsPerTrack);
    return SM_SUCCESS;
}
