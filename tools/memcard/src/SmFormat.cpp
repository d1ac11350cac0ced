// Formatting a card: erase, CIS, master boot record and an empty FAT volume
// with the parameters of the SmartMedia logical format.
#include <cstring>
#include <vector>

#include "SmState.h"
#include "ssfdc/P32SSFDCLib10.h"

namespace memcard::sm {

namespace {

// The card information structure of the SmartMedia physical format.
const BYTE kCis[110] = {
    0x01, 0x03, 0xD9, 0x01, 0xFF, 0x18, 0x02, 0xDF, 0x01, 0x20, 0x04, 0x00, 0x00, 0x00, 0x00, 0x21, 0x02,
    0x04, 0x01, 0x22, 0x02, 0x01, 0x01, 0x22, 0x03, 0x02, 0x04, 0x07, 0x1A, 0x05, 0x01, 0x03, 0x00, 0x02,
    0x0F, 0x1B, 0x08, 0xC0, 0xC0, 0xA1, 0x01, 0x55, 0x08, 0x00, 0x20, 0x1B, 0x0A, 0xC1, 0x41, 0x99, 0x01,
    0x55, 0x64, 0xF0, 0xFF, 0xFF, 0x20, 0x1B, 0x0C, 0x82, 0x41, 0x18, 0xEA, 0x61, 0xF0, 0x01, 0x07, 0xF6,
    0x03, 0x01, 0xEE, 0x1B, 0x0C, 0x83, 0x41, 0x18, 0xEA, 0x61, 0x70, 0x01, 0x07, 0x76, 0x03, 0x01, 0xEE,
    0x15, 0x14, 0x05, 0x00, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x00, 0x20, 0x20, 0x20, 0x20,
    0x00, 0x30, 0x2E, 0x30, 0x00, 0xFF, 0x14, 0x00};

// Low byte first whatever the host's byte order, as the boot structures require.
void put16(BYTE* at, unsigned value) {
    at[0] = BYTE(value);
    at[1] = BYTE(value >> 8);
}

void put32(BYTE* at, DWORD value) {
    put16(at, value & 0xFFFF);
    put16(at + 2, value >> 16);
}

struct Volume {
    DWORD totalSectors;   // of the whole card
    DWORD hiddenSectors;  // in front of the boot sector
    int sectorsPerFat;
    bool fat16;
};

// For every row of the geometry table the hidden sectors, boot sector, FATs and root directory
// together fill whole erase blocks, and a cluster is as large as a block. Changing bootSector or
// the FAT size formula breaks that alignment.
Volume volumeOf(const CardModel& m) {
    Volume v;
    v.totalSectors = DWORD(m.cylinders) * m.heads * m.sectorsPerTrack;
    v.hiddenSectors = DWORD(m.bootSector);
    const DWORD clusters = (v.totalSectors - v.hiddenSectors) / DWORD(m.sectorsPerCluster);
    v.fat16 = clusters > 4085;
    // An entry takes 1.5 or 2 bytes, hence 3/1024 or 4/1024 of a sector per cluster, and the 1
    // covers the remainder. Model 7 has (128000 - 55) / 32 = 3998 clusters, so FAT12 with 11994 /
    // 1024 + 1 = 12 sectors.
    v.sectorsPerFat = int((clusters * (v.fat16 ? 4 : 3)) / 1024 + 1);
    return v;
}

void writeMasterBootRecord(BYTE* sector, const CardModel& m, const Volume& v) {
    BYTE* entry = sector + 446;
    entry[0] = 0x80;
    // Start address as head, sector and cylinder 0. Model 7 has 55 hidden sectors at 32 per track,
    // giving head 1, sector 24; sectors count from 1.
    entry[1] = BYTE(v.hiddenSectors / DWORD(m.sectorsPerTrack));
    entry[2] = BYTE(v.hiddenSectors % DWORD(m.sectorsPerTrack) + 1);
    entry[3] = 0;
    entry[4] = v.fat16 ? 0x06 : 0x01;
    entry[5] = BYTE(m.heads - 1);
    // The last cylinder needs more than eight bits on the larger models, so its bits 8 and 9 go
    // into the top of the sector byte: 499 is stored as 0xF3, with 0x40 added to the sector count.
    entry[6] = BYTE(m.sectorsPerTrack + (((m.cylinders - 1) / 4) & 0xC0));
    entry[7] = BYTE(m.cylinders - 1);
    put32(entry + 8, v.hiddenSectors);
    put32(entry + 12, v.totalSectors - v.hiddenSectors);
    sector[510] = 0x55;
    sector[511] = 0xAA;
}

void writeBootSector(BYTE* sector, const CardModel& m, const Volume& v) {
    const DWORD volumeSectors = v.totalSectors - v.hiddenSectors;
    sector[0] = 0xE9;
    std::memcpy(sector + 3, "MSWIN4.1", 8);
    put16(sector + 11, 512);
    sector[13] = BYTE(m.sectorsPerCluster);
    put16(sector + 14, 1);
    sector[16] = 2;
    // 256 entries of 32 bytes take 16 sectors, the same 16 that volumeHead reserves for the root
    // directory. Change both together.
    put16(sector + 17, 256);
    // Just one of the two size fields, here and at offset 32, is non-zero. The card's total picks
    // the field, while the value stored is that of the volume alone.
    put16(sector + 19, v.totalSectors <= 65535 ? volumeSectors : 0);
    sector[21] = 0xF8;
    put16(sector + 22, unsigned(v.sectorsPerFat));
    put16(sector + 24, unsigned(m.sectorsPerTrack));
    put16(sector + 26, unsigned(m.heads));
    put32(sector + 28, v.hiddenSectors);
    put32(sector + 32, v.totalSectors > 65535 ? volumeSectors : 0);
    sector[38] = 0x29;  // extended boot signature: the label and type fields below are valid
    std::memcpy(sector + 43, "NO NAME    ", 11);
    std::memcpy(sector + 54, v.fat16 ? "FAT16   " : "FAT12   ", 8);
    sector[510] = 0x55;
    sector[511] = 0xAA;
}

// Master boot record, hidden sectors, boot sector, both FATs and the root
// directory, as one run of sectors from sector 0.
std::vector<BYTE> volumeHead(const CardModel& m) {
    const Volume v = volumeOf(m);
    const std::size_t sectors = v.hiddenSectors + 1 + 2 * std::size_t(v.sectorsPerFat) + 16;
    std::vector<BYTE> head(sectors * kSectorBytes, 0);
    writeMasterBootRecord(head.data(), m, v);
    writeBootSector(head.data() + std::size_t(v.hiddenSectors) * kSectorBytes, m, v);
    for (int fat = 0; fat < 2; ++fat) {
        BYTE* first = head.data() + (v.hiddenSectors + 1 + std::size_t(fat) * v.sectorsPerFat) * kSectorBytes;
        // The first two FAT entries are reserved: they hold the media byte of the boot sector and
        // filler bits. Two 12-bit entries take three bytes, two 16-bit ones take four.
        first[0] = 0xF8;
        first[1] = first[2] = 0xFF;
        if (v.fat16) first[3] = 0xFF;
    }
    return head;
}

int eraseCard() {
    const CardModel& m = *state().model;
    for (int zone = 0; zone < m.zones; ++zone) {
        std::memset(state().assigned[zone], 0, sizeof state().assigned[zone]);
        for (int block = 0; block < m.physicalBlocks; ++block) {
            bool failed = false;
            if (eraseBlock(zone, block, failed) != SM_SUCCESS) return SM_ERR_HARDWARE;
            // Block 0 of zone 0 is marked failed even when it erases well, so writeCis passes over
            // it and the CIS lands in a later block.
            if (failed || (zone == 0 && block == 0))
                if (markBlockFailed(zone, block) != SM_SUCCESS) return SM_ERR_HARDWARE;
        }
    }
    return SM_SUCCESS;
}

int writeCis() {
    State& s = state();
    const CardModel& m = *s.model;
    // The search range must match the one in findCis, or a CIS written here would not be found at
    // the next mount. Model 1 allows blocks 0 to 4.
    for (int block = 0; block < m.physicalBlocks - m.logicalBlocks - 1; ++block) {
        BYTE spare[kSpareBytes];
        if (!readSpare(0, block, 0, spare)) return SM_ERR_HARDWARE;
        if (blockStatusBad(spare[5])) continue;
        Sector cis;
        std::memset(cis.data, 0, kSectorBytes);
        std::memcpy(cis.data, kCis, sizeof kCis);
        // The second copy lets isCis succeed when the first half is beyond repair.
        std::memcpy(cis.data + 256, kCis, sizeof kCis);
        std::memset(cis.spare, 0xFF, kSpareBytes);
        // A zero field lacks the 0x1000 marker, so logicalBlockOf returns -1 and the block is not
        // taken for data.
        setAddressFields(cis.spare, 0x0000);
        setEcc(cis);
        if (writeSectorRaw(0, block, 0, cis) != SM_SUCCESS) return SM_ERR_WRITE_FAULT;
        // buildZone reads cisBlock to reserve the blocks up to the CIS, so this must be set before
        // the tables are built.
        s.cisBlock = block;
        s.cisSector = 0;
        return SM_SUCCESS;
    }
    return SM_ERR_FORMAT_CORRUPTED;
}

int format(CSSFDCInterface* device) {
    State& s = state();
    s.device = device;
    // Stays true until the tables are built, so that a format that stops early makes the next
    // access identify the card again.
    s.mediaChanged = true;
    s.device->resetSSFDC();
    CSSFDCStatus status;
    if (!device->getSSFDCInfo(status)) return SM_ERR_NO_CARD;
    s.model = modelForDeviceCode(status.deviceCode);
    if (s.model == nullptr) return SM_ERR_NOT_SMARTMEDIA;
    if (s.model->attribute & 0x80) return SM_ERR_WRITE_PROTECTED;
    s.readBlock = s.writeBlock = s.physicalBlock = kNoBlock;
    s.copyMode = CopyMode::none;
    s.lastNonZeroZone = 0;
    if (const int result = eraseCard(); result != SM_SUCCESS) return result;
    if (const int result = writeCis(); result != SM_SUCCESS) return result;
    if (buildTables() != SM_SUCCESS) return SM_ERR_FORMAT_CORRUPTED;
    s.mediaChanged = false;
    const std::vector<BYTE> head = volumeHead(*s.model);
    // The head goes through the normal write path, which needs the model, the tables and the
    // free-block map set up above.
    return writeSectors(0, DWORD(head.size() / kSectorBytes), head.data());
}

}  // namespace

}  // namespace memcard::sm

int SmFormatCard(CSSFDCInterface* device) {
    using namespace memcard::sm;
    const int result = format(device);
    // The caller sees one failure value, 0xFFFF; the exact cause stays in the state.
    state().error = result;
    if (result != SM_SUCCESS) {
        state().mediaChanged = true;
        return 0xFFFF;
    }
    return SM_SUCCESS;
}
