// Card geometry, spare areas, page access, identification and the
// logical-to-physical tables of the media layer.
#include <algorithm>
#include <bit>
#include <cstring>

#include "SmEcc.h"
#include "SmState.h"
#include "ssfdc/P32SSFDCLib10.h"

namespace memcard::sm {

namespace {

// Rows must stay in model order, since modelForDeviceCode indexes by model - 1. In each row
// cylinders * heads * sectorsPerTrack equals zones * logicalBlocks * sectorsPerBlock: for model 6
// that is 500 * 8 * 16 = 2 * 1000 * 32 = 64000.
const CardModel kModels[] = {
    {1, 0x20, 1, 256, 250, 8, 125, 4, 4, 8, 13},     {2, 0x20, 1, 512, 500, 8, 125, 4, 8, 8, 11},
    {3, 0x21, 1, 512, 500, 16, 250, 4, 8, 16, 27},   {4, 0x21, 1, 1024, 1000, 16, 250, 4, 16, 16, 25},
    {5, 0x25, 1, 1024, 1000, 32, 500, 4, 16, 32, 41}, {6, 0x25, 2, 1024, 1000, 32, 500, 8, 16, 32, 35},
    {7, 0x35, 4, 1024, 1000, 32, 500, 8, 32, 32, 55}, {8, 0x35, 8, 1024, 1000, 32, 500, 16, 32, 32, 47},
};

struct DeviceCode {
    BYTE code;
    int model;
};
const DeviceCode kDeviceCodes[] = {{0x6E, 1}, {0xE8, 1}, {0xEC, 1}, {0x64, 2}, {0xEA, 2}, {0x6B, 3}, {0xE3, 3},
                                   {0xE5, 3}, {0x12, 4}, {0xE6, 4}, {0x73, 5}, {0x98, 5}, {0x75, 6}, {0x76, 7},
                                   {0x79, 8}};

// Equals the first ten bytes that writeCis puts on a card, so a change to either table needs the
// other.
const BYTE kCisHead[10] = {0x01, 0x03, 0xD9, 0x01, 0xFF, 0x18, 0x02, 0xDF, 0x01, 0x20};

// True for models 1 and 2 alone, where a 512-byte sector is spread over two pages of 256 + 8
// bytes.
bool smallPages() { return (state().model->attribute & 0x03) == 0; }

// Counts physical blocks across the zones before it. On model 1, block 3, sector 2 is sector
// address 3 * 8 + 2 = 26 and so page 52. Needs state().model to be set.
unsigned firstPageOf(int zone, int block, int sector) {
    const CardModel& m = *state().model;
    const unsigned address = (unsigned(zone) * m.physicalBlocks + unsigned(block)) * m.sectorsPerBlock + sector;
    return smallPages() ? address * 2 : address;
}

// A sector whose first (or, failing that, second) half reads as the CIS.
bool isCis(Sector& sector) {
    for (int half = 0; half < 2; ++half) {
        BYTE* bytes = sector.data + half * 256;
        Ecc stored = half == 0 ? Ecc{sector.spare[13], sector.spare[14], sector.spare[15]}
                               : Ecc{sector.spare[8], sector.spare[9], sector.spare[10]};
        // Only a half beyond repair passes the decision on. The first readable half settles it,
        // even when its bytes do not match. Repairs are made in the caller's sector.
        if (checkAndCorrect(bytes, stored) == EccCheck::uncorrectable) continue;
        return std::memcmp(bytes, kCisHead, sizeof kCisHead) == 0;
    }
    return false;
}

}  // namespace

// One instance serves the whole layer, so its functions share one device, one current address and
// one block copy in progress.
State& state() {
    static State instance;
    return instance;
}

const CardModel* modelForDeviceCode(BYTE deviceCode) {
    for (const auto& entry : kDeviceCodes)
        if (entry.code == deviceCode) return &kModels[entry.model - 1];
    return nullptr;
}

// --- spare area -------------------------------------------------------------

bool dataStatusBad(BYTE status) { return status != 0xFF && (status == 0 || std::popcount(unsigned(status)) < 5); }

// Seven set bits still count as good, which tolerates one flipped bit: 0xFE passes, while the 0xF0
// that markBlockFailed writes does not.
bool blockStatusBad(BYTE status) { return status != 0xFF && (status == 0 || std::popcount(unsigned(status)) < 7); }

bool allErased(const BYTE* bytes, int count) { return std::all_of(bytes, bytes + count, [](BYTE b) { return b == 0xFF; }); }

// Bit 0 is spare and makes the number of set bits even. Block 0 gives 0x1000, which is odd and
// becomes 0x1001; block 1 gives 0x1002 and stays. The largest block, 999, fits in the twelve bits
// below the marker.
WORD addressField(int logicalBlock) {
    const WORD field = WORD(0x1000 + 2 * logicalBlock);
    return (std::popcount(unsigned(field)) & 1) ? WORD(field + 1) : field;
}

static bool validField(WORD field) { return (field & 0xF000) == 0x1000 && (std::popcount(unsigned(field)) & 1) == 0; }

int logicalBlockOf(const BYTE* spare) {
    const WORD first = WORD(spare[6] << 8 | spare[7]);
    const WORD second = WORD(spare[11] << 8 | spare[12]);
    // Two equal copies are accepted on the marker alone, without the parity test.
    if (first == second) return (first & 0xF000) == 0x1000 ? (first & 0x0FFF) / 2 : -1;
    // With copies one bit apart, only one can have even parity, so the choice is clear. 0x1001
    // against 0x1003 yields the first, block 0. A wider difference names no block.
    if (std::popcount(unsigned(first ^ second)) != 1) return -1;
    if (validField(first)) return (first & 0x0FFF) / 2;
    if (validField(second)) return (second & 0x0FFF) / 2;
    return -1;
}

void setAddressFields(BYTE* spare, WORD field) {
    spare[6] = spare[11] = BYTE(field >> 8);
    spare[7] = spare[12] = BYTE(field);
}

void setEcc(Sector& sector) {
    // The low half's code goes to bytes 13 to 15 and the high half's to 8 to 10, the order isCis
    // and checkSector read them in. The other spare bytes, the data status at 4 included, stay as
    // the caller set them, and the data must be final by now.
    const Ecc low = computeEcc(sector.data), high = computeEcc(sector.data + 256);
    std::copy(high.begin(), high.end(), sector.spare + 8);
    std::copy(low.begin(), low.end(), sector.spare + 13);
}

// --- pages ------------------------------------------------------------------

bool readSectorRaw(int zone, int block, int sector, Sector& out) {
    CSSFDCInterface& device = *state().device;
    const unsigned page = firstPageOf(zone, block, sector);
    if (!smallPages()) {
        BYTE buffer[kSectorBytes + kSpareBytes];
        if (!device.readPage(page, buffer, sizeof buffer)) return false;
        std::memcpy(out.data, buffer, kSectorBytes);
        std::memcpy(out.spare, buffer + kSectorBytes, kSpareBytes);
        return true;
    }
    // Each small page carries eight of the sixteen spare bytes behind its 256 data bytes. If the
    // second read fails, out is left half filled.
    for (int half = 0; half < 2; ++half) {
        BYTE buffer[264];
        if (!device.readPage(page + half, buffer, sizeof buffer)) return false;
        std::memcpy(out.data + half * 256, buffer, 256);
        std::memcpy(out.spare + half * 8, buffer + 256, 8);
    }
    return true;
}

bool readSpare(int zone, int block, int sector, BYTE* spare) {
    CSSFDCInterface& device = *state().device;
    const unsigned page = firstPageOf(zone, block, sector);
    if (!smallPages()) return device.readPageRedt(page, spare, kSpareBytes);
    return device.readPageRedt(page, spare, 8) && device.readPageRedt(page + 1, spare + 8, 8);
}

int writeSectorRaw(int zone, int block, int sector, const Sector& in) {
    CSSFDCInterface& device = *state().device;
    const unsigned page = firstPageOf(zone, block, sector);
    const int halves = smallPages() ? 2 : 1;
    const int dataBytes = kSectorBytes / halves, spareBytes = kSpareBytes / halves;
    bool failed = false;
    for (int half = 0; half < halves; ++half) {
        BYTE buffer[kSectorBytes + kSpareBytes];
        std::memcpy(buffer, in.data + half * dataBytes, dataBytes);
        std::memcpy(buffer + dataBytes, in.spare + half * spareBytes, spareBytes);
        if (!device.writePage(page + half, buffer, unsigned(dataBytes + spareBytes), true)) {
            // A refused request puts the card itself in doubt, so the next access identifies it
            // again. A failure status from the card, below, does not.
            state().mediaChanged = true;
            return SM_ERR_HARDWARE;
        }
        // Collected page by page, since the status tells only of the last operation and the second
        // page would hide a failure of the first.
        failed |= (device.m_status.lastOperationStatus & 1) != 0;
    }
    return failed ? SM_ERR_WRITE_FAULT : SM_SUCCESS;
}

int eraseBlock(int zone, int block, bool& failed) {
    CSSFDCInterface& device = *state().device;
    bool bad = false;
    // The return value tells whether the request was carried out, and failed whether the card
    // reported a bad erase. On SM_ERR_HARDWARE failed is not written, so callers test the result
    // first.
    if (!device.deleteBlock(firstPageOf(zone, block, 0), bad)) {
        state().mediaChanged = true;
        return SM_ERR_HARDWARE;
    }
    failed = bad;
    return SM_SUCCESS;
}

int markBlockFailed(int zone, int block) {
    CSSFDCInterface& device = *state().device;
    BYTE spare[kSpareBytes];
    std::memset(spare, 0xFF, sizeof spare);
    // Four set bits are below the seven that blockStatusBad asks for. The other bytes are 0xFF,
    // which programs nothing.
    spare[5] = 0xF0;
    device.setWriteRedtMode();
    bool done = true;
    for (int sector = 0; done && sector < state().model->sectorsPerBlock; ++sector) {
        const unsigned page = firstPageOf(zone, block, sector);
        if (smallPages())
            done = device.writePageRedt(page, spare, 8, true) && device.writePageRedt(page + 1, spare + 8, 8, true);
        else
            done = device.writePageRedt(page, spare, kSpareBytes, true);
    }
    // Runs after a failed write too, so the device does not stay in the spare-writing mode.
    device.resetSSFDC();
    // The block stays taken even if the marking failed, which keeps assignFreeBlock from handing
    // it out while this map lasts.
    setAssigned(zone, block, true);
    if (!done) {
        state().mediaChanged = true;
        return SM_ERR_HARDWARE;
    }
    return SM_SUCCESS;
}

// --- identification and tables ----------------------------------------------

bool isAssigned(int zone, int block) { return (state().assigned[zone][block / 8] >> (block % 8)) & 1; }

void setAssigned(int zone, int block, bool used) {
    // Eight blocks share a byte: block 13 is bit 5 of byte 1.
    BYTE& cell = state().assigned[zone][block / 8];
    cell = used ? BYTE(cell | (1u << (block % 8))) : BYTE(cell & ~(1u << (block % 8)));
}

// Finds the CIS in the first good, written block of zone 0.
static int findCis() {
    State& s = state();
    const CardModel& m = *s.model;
    for (int block = 0; block < m.physicalBlocks - m.logicalBlocks - 1; ++block) {
        BYTE spare[kSpareBytes];
        if (!readSpare(0, block, 0, spare)) return SM_ERR_FORMAT_CORRUPTED;
        // Bad and erased blocks are passed over, but the first block that is neither decides:
        // without a CIS there, the card is rejected and no later block is tried.
        if (blockStatusBad(spare[5]) || allErased(spare, kSpareBytes)) continue;
        for (int sector = 0; sector < std::min(8, m.sectorsPerBlock); ++sector) {
            if (!readSpare(0, block, sector, spare)) return SM_ERR_FORMAT_CORRUPTED;
            // A sector with a bad data status moves the search on to the next sector, up to eight;
            // the first one with a good status must hold the CIS.
            if (dataStatusBad(spare[4])) continue;
            Sector candidate;
            if (!readSectorRaw(0, block, sector, candidate) || !isCis(candidate)) return SM_ERR_FORMAT_CORRUPTED;
            s.cisBlock = block;
            s.cisSector = sector;
            return SM_SUCCESS;
        }
        return SM_ERR_FORMAT_CORRUPTED;
    }
    return SM_ERR_FORMAT_CORRUPTED;
}

// Does the last sector of the block still name that logical block?
static bool lastSectorNames(int zone, int block, int logicalBlock) {
    BYTE spare[kSpareBytes];
    // A failed read counts as a no, so the block can lose against a duplicate.
    if (!readSpare(zone, block, state().model->sectorsPerBlock - 1, spare)) return false;
    return logicalBlockOf(spare) == logicalBlock;
}

static int buildZone(int zone) {
    State& s = state();
    const CardModel& m = *s.model;
    std::fill(std::begin(s.table[zone]), std::end(s.table[zone]), kNoBlock);
    std::memset(s.assigned[zone], 0, sizeof s.assigned[zone]);
    s.cursor[zone] = 0;
    for (int block = 0; block < m.physicalBlocks; ++block) {
        // Blocks up to the CIS are reserved without being read, so neither the table nor
        // assignFreeBlock can reach them. identify and format therefore set cisBlock first.
        if (zone == 0 && block <= s.cisBlock) {
            setAssigned(zone, block, true);
            continue;
        }
        BYTE spare[kSpareBytes];
        if (!readSpare(zone, block, 0, spare)) {
            s.device->resetSSFDC();
            return SM_ERR_HARDWARE;
        }
        if (allErased(spare, kSpareBytes)) continue;
        setAssigned(zone, block, true);
        const int logical = logicalBlockOf(spare);
        // Such a block stays assigned though no logical block leads to it, so it is not reused as
        // free space.
        if (blockStatusBad(spare[5]) || logical < 0 || logical >= m.logicalBlocks) continue;
        WORD& entry = s.table[zone][logical];
        if (entry == kNoBlock) {
            entry = WORD(block);
            continue;
        }
        // Two blocks naming one logical block are what an interrupted copy leaves behind. Copies
        // fill a block from sector 0 upwards, so a named last sector marks a complete one. The
        // later block wins only if it is complete and the earlier is not; otherwise the earlier
        // stays.
        int loser = block;
        if (lastSectorNames(zone, block, logical) && !lastSectorNames(zone, entry, logical)) {
            loser = entry;
            entry = WORD(block);
        }
        bool failed = false;
        // Building the tables can therefore change the card: the loser is erased and freed, or
        // marked failed if that does not work.
        if (eraseBlock(zone, loser, failed) != SM_SUCCESS || failed)
            markBlockFailed(zone, loser);
        else
            setAssigned(zone, loser, false);
    }
    return SM_SUCCESS;
}

int buildTables() {
    // A read failure in any zone also comes back as SM_ERR_FORMAT_CORRUPTED.
    for (int zone = 0; zone < state().model->zones; ++zone)
        if (buildZone(zone) != SM_SUCCESS) return SM_ERR_FORMAT_CORRUPTED;
    return SM_SUCCESS;
}

int identify() {
    State& s = state();
    if (s.device == nullptr) return SM_ERR_NO_CARD;
    s.device->resetSSFDC();
    CSSFDCStatus status;
    if (!s.device->getSSFDCInfo(status)) return SM_ERR_NO_CARD;
    // The model must be known before findCis, because page addresses are computed from it, and
    // findCis must run before buildTables, which needs cisBlock.
    s.model = modelForDeviceCode(status.deviceCode);
    if (s.model == nullptr) return SM_ERR_NOT_SMARTMEDIA;
    s.readBlock = s.writeBlock = s.physicalBlock = kNoBlock;
    s.copyMode = CopyMode::none;
    s.lastNonZeroZone = 0;
    if (const int result = findCis(); result != SM_SUCCESS) return result;
    if (const int result = buildTables(); result != SM_SUCCESS) return result;
    // Cleared only after every step has succeeded, so that a failed identification is tried again
    // at the next access.
    s.mediaChanged = false;
    return SM_SUCCESS;
}

// --- reading ----------------------------------------------------------------

// Checks both halves of a sector read from the card.
static int checkSector(Sector& sector) {
    // The codes are local copies: data is repaired in the sector, but its spare bytes keep the
    // code as read. One wrong code bit also counts as SM_ERR_CORRECTED, though the data was
    // intact.
    Ecc high{sector.spare[8], sector.spare[9], sector.spare[10]};
    Ecc low{sector.spare[13], sector.spare[14], sector.spare[15]};
    const EccCheck first = checkAndCorrect(sector.data, low);
    const EccCheck second = checkAndCorrect(sector.data + 256, high);
    if (first == EccCheck::uncorrectable || second == EccCheck::uncorrectable) return SM_ERR_UNCORRECTABLE;
    if (first != EccCheck::clean || second != EccCheck::clean) return SM_ERR_CORRECTED;
    return SM_SUCCESS;
}

// Is the card still the one identified? Its CIS sector must still read.
static bool cisStillReads() {
    Sector cis;
    return readSectorRaw(0, state().cisBlock, state().cisSector, cis) && isCis(cis);
}

int readCheckedSector(int zone, int block, int sectorInBlock, Sector& out, bool& dataStatusWasBad) {
    if (!readSectorRaw(zone, block, sectorInBlock, out)) {
        state().mediaChanged = true;
        return SM_ERR_HARDWARE;
    }
    // A bad data status ends the check before the ECC is looked at. The raw data is already in
    // out, and copySector copies it on with status 0x00.
    dataStatusWasBad = dataStatusBad(out.spare[4]);
    if (dataStatusWasBad) return SM_ERR_DATA_STATUS;
    int result = checkSector(out);
    if (result != SM_ERR_UNCORRECTABLE) return result;
    // The error may come from a removed or exchanged card, so the device is reset and the CIS read
    // before the one retry. If either read fails, the card counts as changed.
    state().device->resetSSFDC();
    if (!cisStillReads() || !readSectorRaw(zone, block, sectorInBlock, out)) {
        state().mediaChanged = true;
        return SM_ERR_HARDWARE;
    }
    return checkSector(out);
}

int readCurrentSector(BYTE* data) {
    State& s = state();
    // A logical block without a physical one reads as erased flash and is no error.
    if (s.physicalBlock == kNoBlock) {
        std::memset(data, 0xFF, kSectorBytes);
        return SM_SUCCESS;
    }
    Sector sector;
    bool dataStatusWasBad = false;
    const int result = readCheckedSector(s.zone, s.physicalBlock, s.sector, sector, dataStatusWasBad);
    // In these two cases the caller's buffer is untouched. Uncorrectable data, in contrast, is
    // copied out along with its error code.
    if (result == SM_ERR_HARDWARE || result == SM_ERR_DATA_STATUS) return result;
    std::memcpy(data, sector.data, kSectorBytes);
    return result;
}

// --- addresses --------------------------------------------------------------

static int enterZone(int zone) {
    State& s = state();
    // Zone 0 does not trigger a rebuild, nor does returning to the last other zone, so 1, 0, 1
    // rebuilds once. A rebuild covers all zones and resets their cursors.
    if (zone != 0 && zone != s.lastNonZeroZone) {
        if (buildTables() != SM_SUCCESS) return SM_ERR_FORMAT_CORRUPTED;
        s.lastNonZeroZone = zone;
    }
    return SM_SUCCESS;
}

static void enterBlock() {
    State& s = state();
    // May be kNoBlock, which readCurrentSector and copySector both handle.
    s.physicalBlock = s.table[s.zone][s.logicalBlock];
    std::memset(s.workSpare, 0xFF, sizeof s.workSpare);
    setAddressFields(s.workSpare, addressField(s.logicalBlock));
}

int convertAddress(DWORD sectorNumber) {
    State& s = state();
    const CardModel& m = *s.model;
    // On model 6, sector 40005 is block 1250, sector 5; with 1000 logical blocks per zone that is
    // zone 1, logical block 250.
    const DWORD blockNumber = sectorNumber / DWORD(m.sectorsPerBlock);
    const DWORD zone = blockNumber / DWORD(m.logicalBlocks);
    if (zone >= DWORD(m.zones)) return SM_ERR_OUT_OF_RANGE;
    // Done before the address is stored, so a failed rebuild leaves the previous address fields in
    // place.
    if (const int result = enterZone(int(zone)); result != SM_SUCCESS) return result;
    s.zone = int(zone);
    s.logicalBlock = int(blockNumber % DWORD(m.logicalBlocks));
    s.sector = int(sectorNumber % DWORD(m.sectorsPerBlock));
    enterBlock();
    return SM_SUCCESS;
}

int advanceAddress() {
    State& s = state();
    const CardModel& m = *s.model;
    // Inside a block physicalBlock is left alone, because during a write it already points to the
    // new block while the table still names the old one.
    if (++s.sector < m.sectorsPerBlock) return SM_SUCCESS;
    s.sector = 0;
    if (++s.logicalBlock >= m.logicalBlocks) {
        s.logicalBlock = 0;
        if (++s.zone >= m.zones) {
            // Past the card's last sector the position returns to the start, but enterBlock is not
            // run, so physicalBlock keeps its old value until the next convertAddress.
            s.zone = 0;
            return SM_ERR_OUT_OF_RANGE;
        }
        if (const int result = enterZone(s.zone); result != SM_SUCCESS) return result;
        s.sector = 0;
        s.logicalBlock = 0;
    }
    enterBlock();
    return SM_SUCCESS;
}

}  // namespace memcard::sm
