// The calls into the panel image codec (P32SAVEGET) and the graphics coder
// (P32XSG): each is loaded by file name for one call and freed right after.
// The option and callback block of the panel image codec is filled here from
// the panel's identification, the transfer options and the project; what
// the editor's other parts give the block comes in as settings.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "pavimotransfer_export.h"
#include "P32SAVEGET.h"
#include "sGFXPARAMS.h"
#include "sPROJECT.h"
#include "sPROJECTREF.h"
#include "transfer/MemoryUse.h"
#include "win32/types.h"

// The option and callback block of the codec's two calls, 80 bytes with the
// three functions at 0, 4 and 8 in the 32-bit layout (native pointers here,
// so every later field sits 3 x (pointer size - 4) bytes further on).
#pragma pack(push, 1)
struct sCODECBLOCK {
    LOADDRIVERPROC loadDriver;                  // 0
    RELEASEDRIVERPROC releaseDriver;            // 4
    LOADDRIVERBYPROTOCOLPROC loadDriverByProtocol;  // 8
    BYTE one;                                   // 12: 1
    BYTE identification2B;                      // 13: identification byte 0x2B, else 60
    BYTE identification2C;                      // 14: identification byte 0x2C, else 255
    BYTE reserved15;
    WORD recipeMemory;                          // 16: encode: recipe memory; decode: identification word 0x1A
    BYTE capability1;                           // 18
    BYTE capability2;                           // 19
    BYTE capability4;                           // 20: identification byte 0x2F, else capability 4
    BYTE reserved21;
    WORD capability5;                           // 22: identification word 0x30, else capability 5
    BYTE translate;                             // 24: bit 4 of the editor setup's byte 56
    BYTE reserved25[3];
    VADDR textTable;                            // 28
    VADDR panelTable;                           // 32
    BYTE firmwareVersion;                       // 36: decode
    BYTE flagsAB;                               // 37: encode flags A, decode flags B
    BYTE reserved38[2];
    VADDR modifiedRecipeData;                   // 40: decode
    BYTE flagsC;                                // 44: encode flags C; decode bit 2 recipe data supplied
    BYTE reserved45[3];
    VADDR colourTable;                          // 48: decode
    VADDR memoryUse;                            // 52: encode: the memory-use record
    BYTE blockSize;                             // 56: 80
    BYTE reserved57[3];
    VADDR time;                                 // 60: seconds, minutes, hours
    VADDR date;                                 // 64: day, month, year u16
    BYTE identification1F;                      // 68: decode
    BYTE reserved69[7];
    VADDR recipeDefaults;                       // 76: decode
};
#pragma pack(pop)

// A field's place in the block: its offset in the 32-bit layout.
constexpr std::size_t CodecBlockAt(std::size_t offset) { return offset + 3 * (sizeof(void*) - 4); }
static_assert(sizeof(sCODECBLOCK) == CodecBlockAt(80));
static_assert(offsetof(sCODECBLOCK, one) == CodecBlockAt(12));
static_assert(offsetof(sCODECBLOCK, recipeMemory) == CodecBlockAt(16));
static_assert(offsetof(sCODECBLOCK, translate) == CodecBlockAt(24));
static_assert(offsetof(sCODECBLOCK, flagsAB) == CodecBlockAt(37));
static_assert(offsetof(sCODECBLOCK, flagsC) == CodecBlockAt(44));
static_assert(offsetof(sCODECBLOCK, memoryUse) == CodecBlockAt(52));
static_assert(offsetof(sCODECBLOCK, blockSize) == CodecBlockAt(56));
static_assert(offsetof(sCODECBLOCK, identification1F) == CodecBlockAt(68));
static_assert(offsetof(sCODECBLOCK, recipeDefaults) == CodecBlockAt(76));
// The decoder reads the block as its own upload record.
static_assert(sizeof(sCODECBLOCK) == sizeof(UploadCallbacks));
static_assert(offsetof(sCODECBLOCK, recipeMemory) == offsetof(UploadCallbacks, recoveryDataSize));
static_assert(offsetof(sCODECBLOCK, firmwareVersion) == offsetof(UploadCallbacks, defaultCommByte));
static_assert(offsetof(sCODECBLOCK, flagsAB) == offsetof(UploadCallbacks, uploadFlags));
static_assert(offsetof(sCODECBLOCK, modifiedRecipeData) == offsetof(UploadCallbacks, recoveryData));
static_assert(offsetof(sCODECBLOCK, colourTable) == offsetof(UploadCallbacks, bitmapColours));
static_assert(offsetof(sCODECBLOCK, identification1F) == offsetof(UploadCallbacks, projectOption));
static_assert(offsetof(sCODECBLOCK, recipeDefaults) == offsetof(UploadCallbacks, recipeSource));

// Flags A (encode).
inline constexpr BYTE kCodecColourGraphics = 0x02;
inline constexpr BYTE kCodecReportFolder = 0x08;
inline constexpr BYTE kCodecExternalMemory = 0x10;
inline constexpr BYTE kCodecNewTags = 0x40;
inline constexpr BYTE kCodecTextObjectInfo = 0x80;
// Flags C (encode).
inline constexpr BYTE kCodecObjectFormatInfo = 0x01;
inline constexpr BYTE kCodecDisableUpload = 0x02;
inline constexpr BYTE kCodecLargeRecipes = 0x04;
// Flags B (decode).
inline constexpr BYTE kCodecRunningFirmware = 0x01;
inline constexpr BYTE kCodecColourPanel = 0x02;
inline constexpr BYTE kCodecRecipeDataGiven = 0x04;

namespace transfer {

inline constexpr const char* kPanelImageCodec = "P32SAVEGET.DLL";
inline constexpr const char* kGraphicsCoder = "P32XSG.DLL";

// The five capability numbers of a firmware version (section
// "PanelCapabilities" of the main INI file), all 0 when none is found.
using CapabilityNumbers = std::array<LONG, 5>;
// The key of the version text ("%u.%u%c"), else the last key in file order
// whose version is not above it, else the first key; false when the section
// gives no numbers.
PAVIMOTRANSFER_EXPORT bool LookupPanelCapabilities(const std::string& iniFile, const std::string& version,
                                                   CapabilityNumbers& numbers);

// The firmware version as the codec block's lookups take it.
struct FirmwareVersion {
    BYTE major = 0;
    BYTE minor = 0;
    char letter = 0;
};
std::string VersionText(const FirmwareVersion& version);

// What the editor gives an encoding besides the project.
struct EncodeSettings {
    LOADDRIVERPROC loadDriver = nullptr;
    RELEASEDRIVERPROC releaseDriver = nullptr;
    LOADDRIVERBYPROTOCOLPROC loadDriverByProtocol = nullptr;
    // The editor environment record the codec keeps for its writers.
    const BYTE* environment = nullptr;
    std::string iniFile;               // where "PanelCapabilities" is read
    int internalVariables = 0;
    bool manyInternalVariables = false;  // bit 14 of the panel's second display flag word
    bool colourGraphics = false;       // bit 9 of the panel's display flags
    bool externalMemory = false;       // project byte 404
    bool networkEnabled = false;       // project byte 411
    bool downloadNewTags = false;
    bool downloadTextObInfo = false;
    bool downloadObFormatInfo = false;
    bool disableUpload = false;        // the transfer option "Disable Upload"
    bool largeRecipeSupport = false;
    bool translate = false;
    VADDR textTable = 0;
    VADDR panelTable = 0;
    // The recipe memory of the panel model file for the firmware, when the
    // file is open, valid and not the generic description.
    std::optional<LONG> modelRecipeMemory;
    // The encoding time (blocks of 3 and 4 bytes); a stamp-free encoding
    // leaves them 0.
    VADDR time = 0;
    VADDR date = 0;
    std::function<void(const char*)> showMessage;
    // The drivers' additional files of a double-protocol project, made
    // before the codec runs (the download's preparation); none: nothing.
    std::function<void(sPROJECT& project)> prepareDoubleProtocolFiles;
};

// The block of an encoding. `identification` is the panel's identification
// record (at least 0x3A bytes) when a worker read one.
PAVIMOTRANSFER_EXPORT sCODECBLOCK FillEncodeBlock(const EncodeSettings& settings, const BYTE* identification,
                                                  const FirmwareVersion& version, sMEMORYUSE* memoryUse);

// Encodes the project: the image size, -1 when the codec or its export is
// missing or the project has too many internal variables, or the codec's
// own small result. The image and the recipe defaults are the caller's.
PAVIMOTRANSFER_EXPORT LONG EncodePanelImage(sPROJECTREF project, HGLOBAL* image, HGLOBAL* recipeDefaults,
                                            const BYTE* identification, bool useIdentification,
                                            const FirmwareVersion& version, sMEMORYUSE* memoryUse,
                                            const EncodeSettings& settings);

// What the editor gives a decoding besides the image.
struct DecodeSettings {
    LOADDRIVERPROC loadDriver = nullptr;
    RELEASEDRIVERPROC releaseDriver = nullptr;
    LOADDRIVERBYPROTOCOLPROC loadDriverByProtocol = nullptr;
    const BYTE* environment = nullptr;
    VADDR colourTable = 0;
    // The upload password the user enters in "Upload Protection"; none when
    // the user cancels.
    std::function<std::optional<std::string>()> askUploadPassword;
    std::function<void(const char*)> showMessage;
    // The drivers adjust the loaded project (first and second protocol,
    // the internal controller).
    std::function<void(HGLOBAL project)> adjustProject;
    // Gives back a decoded project that is refused.
    std::function<void(HGLOBAL project)> releaseProject;
    // The controller manager has the panel's internal controller enabled.
    bool internalControllerEnabled = false;
    // Loads the internal controller's plug-in, proxies it to the runtime
    // that the project's record names and frees it again.
    std::function<void(WORD runtime)> proxyInternalController;
};

struct DecodeResult {
    bool externalMemory = false;
};

// The project of an image, or null. `codec` is a loaded P32SAVEGET, freed
// here once its decoder is found. `resources` is the application resource
// record of an upload (at least 19 bytes).
PAVIMOTRANSFER_EXPORT HGLOBAL DecodePanelImage(sPROJECTREF image, const BYTE* identification, const BYTE* resources,
                                               VADDR modifiedRecipeData, VADDR recipeDefaults, DecodeResult& result,
                                               HMODULE codec, const DecodeSettings& settings);

// An image of a project on the internal controller (protocol 107) that the
// manager has enabled: the project gets its internal controller record
// when it has none (runtime 89), the plug-in is proxied to the record's
// runtime, and a record of runtime 89 gets setup bytes 1 and 2 (record
// bytes 5 and 6) set to 1 and 0. False when the project keeps no record
// (no setup block, or memory runs out).
PAVIMOTRANSFER_EXPORT bool PrepareDecodedInternalController(sPROJECT& project, const DecodeSettings& settings);

// The project's trend buffers of a page lie in the folder's shared list with
// their page as owner key (u32 at byte 1011 of a record of kind 7); the
// panel reads them from the page's entry. Before an encoding each moves to
// the end of its page's entry (the shared list keeps the rest in order);
// after it they move back. A folder, an entry or a list whose count runs
// past its array is left as it is.
PAVIMOTRANSFER_EXPORT void SpreadDeferredItems(sPROJECT& project);
PAVIMOTRANSFER_EXPORT void GatherDeferredItems(sPROJECT& project);

// The graphics coder's calls on its block of 16 words (sGFXPARAMS): the
// export's result (a byte count for the saves), 0 when the coder or the
// export is missing.
PAVIMOTRANSFER_EXPORT DWORD XsgSaveProject(sGFXPARAMS& block);
PAVIMOTRANSFER_EXPORT DWORD XsgGetProject(sGFXPARAMS& block);
PAVIMOTRANSFER_EXPORT DWORD XsgSaveTTFBitmapFile(sGFXPARAMS& block);
PAVIMOTRANSFER_EXPORT DWORD XsgSaveAlarmIconsFile(sGFXPARAMS& block);

}  // namespace transfer
