// The project data file (".mpr"): a text header ended by the byte 0x1A, then
// the body that the disk project codec reads and writes. Reading checks the
// body's version locator and the format version before the codec sees it,
// and loads the controller plug-in the project names.
#pragma once

#include <cstddef>
#include <string>

#include "pavimoshell_export.h"
#include "sPROJECT.h"
#include "win32/types.h"

// The text written before the body.
inline constexpr const char* kDataFileMagic = "Mirak Project File";
// The codec's file name, found in the program folder only.
inline constexpr const char* kProjectCodecFile = "P32MPRJ200.DLL";

// Request kinds of DecodeProjectData.
enum : int { DECODE_OPEN_PROJECT = 1, DECODE_WHOLE_PROJECT = 4 };

// The plug-in request that LoadDriverLibrary reads.
#pragma pack(push, 1)
struct sDRIVERREQUEST {
    DWORD kind;  // 2 by driver number, 3 by file name
    BYTE reserved4[12];
    BYTE protocol;  // 16
    BYTE driver;    // 17
    BYTE reserved18;
    VADDR fileName;  // 19: kind 3
};
#pragma pack(pop)
static_assert(sizeof(sDRIVERREQUEST) == 23);
inline constexpr DWORD DRIVER_REQUEST_BY_NUMBER = 2;
inline constexpr DWORD DRIVER_REQUEST_BY_NAME = 3;

// The byte after the first 0x1A within `length` bytes; null when none.
const BYTE* SkipTextHeader(const BYTE* data, std::size_t length);
// The format version byte of a body; -1 when the locator points outside it.
int GetFormatVersion(const BYTE* body, std::size_t length);

struct tagFIELDREC;
// The application's default field record, the template of new fields, which
// the plug-ins fill with their defaults.
PAVIMOSHELL_EXPORT tagFIELDREC& GetDefaultFieldRecord();

// The codec for a body of this format; null for an unknown format (after
// the old-controller message for format family 1).
HMODULE LoadProjectCodec(const BYTE* body, std::size_t length);
// The plug-in a request names, from the program folder only; null when it
// is not installed or cannot be loaded.
PAVIMOSHELL_EXPORT HMODULE LoadDriverLibrary(const BYTE* body, std::size_t length, const sDRIVERREQUEST& request);
void ShowMissingDriverMessage(WORD driver);
// The plug-in file of a new project: the internal controller's when the
// panel setup selects it, else "TargetLib" of section "Pavimo" in the INI file.
PAVIMOSHELL_EXPORT std::string GetNewProjectDriverFile(const BYTE* root, const std::string& iniPath);

// Tells the plug-ins of the project's protocols that the project was
// loaded: the first one (with 0x1000 when a second protocol is enabled) and
// the second one (0x2000), also when the second could not be loaded.
void AfterProjectLoad(sPROJECT& project);

// An image decoded elsewhere (from a ROM file): its controller plug-in into
// the kept first-protocol module, with the missing-driver message, and the check that its
// second protocol's plug-in is installed.
void LoadImageDrivers(sPROJECT& project);

// Gives an image without a panel model block an empty one (131 bytes, its
// size at byte 0), as every decoded project has.
void EnsurePanelModelBlock(sPROJECT& project);

// Decodes the whole-file block (text header and body) into a new image;
// null after the message that says why.
HGLOBAL DecodeProjectData(HGLOBAL data, DWORD length, int kind);

// Reads the data file into a new image that becomes g_hProject/g_pProject
// and loads its plug-in into the kept first-protocol module; false after the reason was shown.
PAVIMOSHELL_EXPORT bool ReadProjectDataFile(const std::string& path);
// The whole file in a new movable block; false when it cannot be read whole.
bool ReadWholeFile(const std::string& path, HGLOBAL& block, DWORD& length);

// The project data file of the image (images::SaveProjectDataFile, type 1):
// false, with the old file untouched; told says whether "Can not save" was shown.
PAVIMOSHELL_EXPORT bool WriteProjectDataFile(const std::string& path, HGLOBAL project, bool* told = nullptr);
