// The media layer's one state and the steps its entry points share.
#pragma once

#include <cstdint>

#include "p32ssfdcapp_export.h"
#include "memcard/SmartMedia.h"
#include "win32/types.h"

namespace memcard::sm {

constexpr int kMaxZones = 8;
constexpr int kMaxLogicalBlocks = 1000;
constexpr int kMaxPhysicalBlocks = 1024;
constexpr WORD kNoBlock = 0xFFFF;
constexpr int kSectorBytes = 512;
constexpr int kSpareBytes = 16;

// One row of the card geometry table.
struct CardModel {
    int model;
    BYTE attribute;
    int zones;
    int physicalBlocks;
    int logicalBlocks;
    int sectorsPerBlock;
    int cylinders, heads, sectorsPerTrack;
    int sectorsPerCluster;
    int bootSector;
};

// The model of a device code; null when it is no SmartMedia card.
const CardModel* modelForDeviceCode(BYTE deviceCode);

enum class CopyMode { none, eraseOld, markOldFailed };

struct Sector {
    BYTE data[kSectorBytes];
    BYTE spare[kSpareBytes];
};

struct State {
    CSSFDCInterface* device = nullptr;
    const CardModel* model = nullptr;
    bool mediaChanged = true;
    // Current address.
    int zone = 0, sector = 0, logicalBlock = 0;
    WORD physicalBlock = kNoBlock;
    int lastNonZeroZone = 0;
    int cisBlock = 0, cisSector = 0;
    WORD table[kMaxZones][kMaxLogicalBlocks];
    BYTE assigned[kMaxZones][kMaxPhysicalBlocks / 8];
    int cursor[kMaxZones];
    WORD readBlock = kNoBlock, writeBlock = kNoBlock;
    CopyMode copyMode = CopyMode::none;
    BYTE workSpare[kSpareBytes];
    int error = 0;
};

P32SSFDCAPP_EXPORT State& state();

// --- spare area -------------------------------------------------------------
bool dataStatusBad(BYTE status);
bool blockStatusBad(BYTE status);
bool allErased(const BYTE* bytes, int count);
WORD addressField(int logicalBlock);
// The logical block a spare area names, or -1.
int logicalBlockOf(const BYTE* spare);
void setAddressFields(BYTE* spare, WORD field);
// Fills data status, ECCs of both halves, keeps the other bytes.
P32SSFDCAPP_EXPORT void setEcc(Sector& sector);

// --- pages ------------------------------------------------------------------
// Both: false = the programmer did not carry the request out.
bool readSectorRaw(int zone, int block, int sector, Sector& out);
bool readSpare(int zone, int block, int sector, BYTE* spare);
// SM_SUCCESS, SM_ERR_WRITE_FAULT (failure status) or SM_ERR_HARDWARE.
int writeSectorRaw(int zone, int block, int sector, const Sector& in);
int eraseBlock(int zone, int block, bool& failed);
int markBlockFailed(int zone, int block);

// The device the layer works through; another device than before counts as
// a changed card.
void useDevice(CSSFDCInterface* device);

// --- identification and tables ----------------------------------------------
int identify();
int buildTables();
P32SSFDCAPP_EXPORT bool isAssigned(int zone, int block);
void setAssigned(int zone, int block, bool used);
// Reads the current sector with ECC: SM_SUCCESS, SM_ERR_CORRECTED,
// SM_ERR_UNCORRECTABLE, SM_ERR_DATA_STATUS or SM_ERR_HARDWARE.
int readCurrentSector(BYTE* data);
// Reads one sector of a block with the ECC check and one retry.
int readCheckedSector(int zone, int block, int sector, Sector& out, bool& dataStatusWasBad);

// --- addresses --------------------------------------------------------------
int convertAddress(DWORD sectorNumber);
int advanceAddress();

// --- block copies (writes and moves) ----------------------------------------
int assignFreeBlock();
int copySector(int sectorInBlock);
void finishCopy();
void abandonCopy();
int moveCurrentBlock(int readResult);
int writeSectors(DWORD firstSector, DWORD count, const BYTE* data);

}  // namespace memcard::sm
