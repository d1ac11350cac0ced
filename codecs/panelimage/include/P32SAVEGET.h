// The panel image codec: the records that cross its exports and the exports
// themselves. The editor loads P32SAVEGET by name and binds these by name.
//
// Data pointers inside the records are 32-bit virtual addresses of blocks
// (resolved with bounds checks); the caller's functions are plain function
// pointers, as they never leave the process.
#pragma once

#include <cstddef>

#include "sPROJECT.h"
#include "sPROJECTREF.h"
#include "uPLCSETUP.h"
#include "win32/types.h"

#pragma pack(push, 1)

// What the codec asks the editor's load-driver function for.
struct DriverRequest {
    DWORD kind;          // 2
    DWORD zero[3];
    BYTE protocol;       // low byte of the project's protocol number
    BYTE protocolAgain;
    BYTE zeroByte;
    DWORD zeroTail;
};
static_assert(sizeof(DriverRequest) == 23);

using LOADDRIVERPROC = HMODULE (*)(DWORD zero, DriverRequest* request);
using RELEASEDRIVERPROC = void (*)(HMODULE module);
// (protocol word, project, node number, communication record out, protocol
// number, main plug-in) -> the plug-in that serves that node or protocol.
using LOADDRIVERBYPROTOCOLPROC = HMODULE (*)(WORD protocolWord, sPROJECT* project, WORD node, uPLCSETUP* setupOut,
                                             WORD protocolNumber, HMODULE mainModule);

// The caller's record of SaveProject.
struct SaveCallbacks {
    LOADDRIVERPROC loadDriver;
    RELEASEDRIVERPROC releaseDriver;
    LOADDRIVERBYPROTOCOLPROC loadDriverByProtocol;
    BYTE recipeMemoryGiven;     // non-zero: recipeMemory is valid
    WORD recipeMemory;          // panel bytes for recipes
    BYTE downloadFlags;
    BYTE callerReserved[8];     // not read by the encoder
    BYTE translationFlag;       // non-zero: the two tables below are valid
    VADDR textTranslation;      // 256 bytes
    VADDR panelTranslation;     // 256 bytes, written into the image
    BYTE optionFlagsA;
    BYTE optionFlagsB;
    VADDR result;               // SaveResult, or 0
    VADDR prefixIdentity;       // 3 bytes, or 0
    VADDR prefixValue;          // u32, or 0
};
static_assert(sizeof(SaveCallbacks) == 3 * sizeof(void*) + 35);

// Option flags A.
inline constexpr BYTE kOptionFullLayout = 0x02;
inline constexpr BYTE kOptionReportFolder = 0x08;
inline constexpr BYTE kOptionPrefixForm = 0x10;
inline constexpr BYTE kOptionOmitTagList = 0x20;
inline constexpr BYTE kOptionNamedLists = 0x40;
inline constexpr BYTE kOptionTenByteList = 0x80;
// Option flags B.
inline constexpr BYTE kOptionSixByteList = 0x01;
inline constexpr BYTE kOptionNotUploadable = 0x02;
inline constexpr BYTE kOptionSeparateRecipeDefaults = 0x04;

// What SaveProject reports besides its result (56 bytes, cleared first).
struct SaveResult {
    DWORD imageSize;
    DWORD recipeBytes;
    DWORD recipeMemory;
    DWORD reserved;
    BYTE prefixForm;
    DWORD reportedSize;
    BYTE pageError;
    DWORD recipeDefaultBlockSize;
    BYTE further[30];
};
static_assert(sizeof(SaveResult) == 56);
static_assert(offsetof(SaveResult, reportedSize) == 17);

// The caller's record of GetProject (80 bytes in the 32-bit original: its
// three functions are native pointers here). The decoder reads only the
// fields named; the reserved bytes belong to the caller.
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
static_assert(sizeof(UploadCallbacks) == 3 * sizeof(void*) + 68);

#pragma pack(pop)

// The codec's own code names it within its namespace.
namespace saveget {
using ::UploadCallbacks;
}

extern "C" {
// Encodes the project into a new movable block (sized exactly). The image
// size; 0 after a reported failure; after an overflow the needed size with a
// null image.
LONG SaveProject(sPROJECTREF project, HGLOBAL* image, HGLOBAL* recipeDefaults, const SaveCallbacks* callbacks,
                 const BYTE* panelCapability);
// The size of a whole image from its first 37 bytes; 0 when the end pointer is 0.
DWORD SizeofProject(const BYTE* head);
// Bit 0 of the project information block's flags; 0 when the block lies past length.
int IsUploadSupported(const BYTE* head, DWORD length);
// The status of an upload recovery file: 0 good, 1 no records, 2 short, 3 bad checksum.
WORD GetURFFileStatus(const BYTE* file, DWORD length);
// Rebuilds a project from an uploaded image (`callbacks`: an UploadCallbacks);
// null when the image is refused.
HGLOBAL GetProject(sPROJECTREF image, const void* callbacks, const BYTE* panelCapability);
}
