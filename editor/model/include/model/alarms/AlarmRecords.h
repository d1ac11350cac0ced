// The packed alarm records of the project image: the alarm class, the alarm
// record in its current and earlier forms, the alarm block, the alarm header
// of the root record and an entry of the alarm picture table, with the
// offsets of the alarm extension record that the alarm set reads and writes.
#pragma once

#include <cstddef>

#include "uPLCADR.h"
#include "win32/types.h"

#pragma pack(push, 1)

struct sALARMCLASS {
    char name[32];        // 0: NUL-terminated when shorter than 32
    WORD number;          // 32
    BYTE attributes;      // 34: bit 0 event log off, 1 message only, 2-4 print mask, 6 ack required
    BYTE classByte;       // 35
    WORD reserved36;      // 36
    WORD flags;           // 38: 0-7 default alarm flags, 8-10 log mask (inverted), 11 event only, 12 256-colour
    WORD word40;          // 40
    WORD linkPage;        // 42
    WORD word44;          // 44
    BYTE textColour;      // 46
    BYTE backColour;      // 47
    BYTE ackTextColour;   // 48
    BYTE ackBackColour;   // 49
    BYTE reserved50[14];  // 50
    WORD extra;           // 64
};
static_assert(sizeof(sALARMCLASS) == 66);
static_assert(offsetof(sALARMCLASS, textColour) == 46);

struct sALARMREC {
    WORD textId;       // 0: pooled text, 0 = no alarm
    WORD classNumber;  // 2
    WORD linkPage;     // 4
    BYTE flags;        // 6: bit 0 link page enabled
    BYTE zero[5];      // 7
};
static_assert(sizeof(sALARMREC) == 12);

struct sALARMREC16 {
    BYTE attributes;  // 0: as sALARMCLASS offset 34
    BYTE classByte;   // 1
    WORD textId;      // 2
    WORD flags;       // 4: low byte the alarm's flags, high byte class flag bits 8-15
    WORD word6;       // 6
    WORD linkPage;    // 8
    WORD word10;      // 10
    BYTE colours[4];  // 12: text, back, ack text, ack back
};
static_assert(sizeof(sALARMREC16) == 16);

struct sALARMBLOCK {
    DWORD blockWord;       // 0
    WORD recordCount;      // 4
    WORD firstAlarm;       // 6: from 1
    WORD pollTime;         // 8
    WORD flags;            // 10: bit 0 any link page
    uPLCADR address;       // 12
    BYTE driverData[64];   // 44
    DWORD records16;       // 108: handle of sALARMREC16 records (read only)
    DWORD records;         // 112: handle of sALARMREC records
    BYTE zero[2];          // 116
};
static_assert(sizeof(sALARMBLOCK) == 118);
static_assert(offsetof(sALARMBLOCK, records16) == 108);

struct sALARMHEADER {
    BYTE blockCount;  // 0
    BYTE optionA;     // 1
    BYTE optionB;     // 2
    BYTE flags;       // 3: bit 1 Windows font
    DWORD blocks;     // 4: handle of the sALARMBLOCK array
    BYTE timeByte;    // 8
};
static_assert(sizeof(sALARMHEADER) == 9);

struct sALARMIMAGE {
    char name[9];    // 0
    DWORD dib;       // 9: packed DIB in global memory
    WORD width;      // 13
    WORD height;     // 15
    BYTE zero[8];    // 17
};
static_assert(sizeof(sALARMIMAGE) == 25);

#pragma pack(pop)

namespace model::alarmext {
// Offsets within the alarm extension record.
inline constexpr std::size_t kFontFlags = 0;
inline constexpr std::size_t kLogFont = 1;
inline constexpr std::size_t kLogFontSize = 60;
inline constexpr std::size_t kExtensionByte = 61;
inline constexpr std::size_t kImageTable = 62;
inline constexpr std::size_t kClassTable = 66;
inline constexpr std::size_t kIconPairs = 74;
inline constexpr std::size_t kRects = 138;
inline constexpr std::size_t kBlockCount = 198;
inline constexpr std::size_t kImageIndexTable = 199;
// The bytes this code touches: through the image index table pointer.
inline constexpr std::size_t kMinimumSize = 203;
// Font flags.
inline constexpr BYTE kFontFixed = 0x01;
inline constexpr BYTE kFontMultilanguage = 0x02;
inline constexpr BYTE kFontCustom = 0x04;
// Entries of the image index table.
inline constexpr std::size_t kIndexEntrySize = 10;
}  // namespace model::alarmext
