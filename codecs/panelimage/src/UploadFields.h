// Project fields, image positions and records that the decoding pass and the
// writers of the settings, network and head-table elements use, by byte offset.
#pragma once

#include <cstddef>

#include "P32SAVEGET.h"
#include "ProjectFields.h"
#include "win32/types.h"

namespace saveget {

inline constexpr std::size_t kPasswordRecordSize = 20;
inline constexpr std::size_t kPasswordEntrySize = 11;
inline constexpr std::size_t kLanguageRecordSize = 11;
inline constexpr std::size_t kTextListRecordSize = 14;
inline constexpr std::size_t kCommRecordSize = 64;

// The caller's record of GetProject. Function pointers are native; data
// pointers are virtual addresses of blocks.
#pragma pack(push, 1)
struct UploadCallbacks {
    LOADDRIVERPROC loadDriver;
    RELEASEDRIVERPROC releaseDriver;
    LOADDRIVERBYPROTOCOLPROC loadDriverByProtocol;
    BYTE callerReserved1[4];
    WORD recoveryDataSize;
    BYTE callerReserved2[18];
    BYTE defaultCommByte;
    BYTE uploadFlags;           // bit 0: extra byte present by default; bit 2: recoveryData valid
    BYTE callerReserved3[2];
    VADDR recoveryData;
    BYTE callerReserved4[4];
    VADDR bitmapColours;
    BYTE callerReserved5[16];
    BYTE projectOption;
    BYTE callerReserved6[7];
    VADDR recipeSource;
};
#pragma pack(pop)
static_assert(sizeof(UploadCallbacks) == 3 * sizeof(void*) + 68);

}  // namespace saveget
