// Project fields, image positions and records that the decoding pass and the
// writers of the settings, network and head-table elements use, by byte offset.
#pragma once

#include <cstddef>

#include "P32SAVEGET.h"
#include "win32/types.h"

namespace saveget {

namespace project {
inline constexpr std::size_t kUploadMark = 14;        // 2 after an upload
inline constexpr std::size_t kProtocolVersion = 82;
inline constexpr std::size_t kSetupWord = 423;
inline constexpr std::size_t kPasswordCount = 427;
inline constexpr std::size_t kPasswords = 428;
inline constexpr std::size_t kPasswordTimeout = 432;
inline constexpr std::size_t kPasswordTimeoutUnit = 434;
inline constexpr std::size_t kCharacterCount = 492;
inline constexpr std::size_t kCharacterSetName = 494;
inline constexpr std::size_t kCharacterWidth = 503;    // bytes per character minus 1
inline constexpr std::size_t kCharacterData = 505;
inline constexpr std::size_t kCharacterExtra = 509;
inline constexpr std::size_t kCharacterFullTable = 510;
inline constexpr std::size_t kByteStringLengths = 525;  // two bytes
inline constexpr std::size_t kByteStrings = 527;        // two handles
inline constexpr std::size_t kTextListCount = 551;
inline constexpr std::size_t kTextList = 553;
inline constexpr std::size_t kNetworkMode = 629;
inline constexpr std::size_t kNetworkBytes = 415;       // network bytes 1-3
inline constexpr std::size_t kCurrentLanguage = 856;
inline constexpr std::size_t kLanguages = 861;
inline constexpr std::size_t kModemSettings = 865;      // 8 bytes
inline constexpr std::size_t kModemStrings = 874;       // nine string numbers
inline constexpr std::size_t kStoredLengthA = 924;
inline constexpr std::size_t kAreaList = 930;
inline constexpr std::size_t kRecipeGroups = 934;
inline constexpr std::size_t kNetworkWord = 961;
inline constexpr std::size_t kStoredBlockA = 967;
inline constexpr std::size_t kStoredBlockB = 991;
}  // namespace project

namespace setupext {
inline constexpr std::size_t kSize = 420;
inline constexpr std::size_t kMarker = 16;
inline constexpr std::size_t kAlarmOptions = 32;
inline constexpr std::size_t kEditorVersion = 36;
inline constexpr std::size_t kZeroBlock = 40;
}  // namespace setupext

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
