// The project's disk files and the EPROM file: the project data file (type
// 1), the EPROM file for the card program (2), the network element file (3)
// and the tag element file (6). A disk file is its magic text, the byte
// 0x1A and the body of the disk project codec; the EPROM file is the panel
// image with the panel-side driver as the ROM options place it. Every file
// is built whole and then put in place of the old one, so a failed save
// leaves the old file as it was.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "pavimoimages_export.h"
#include "images/RomLayout.h"
#include "sROMOPTIONS.h"
#include "win32/types.h"

namespace images {

enum : int {
    PROJECT_FILE_DATA = 1,
    PROJECT_FILE_EPROM = 2,
    PROJECT_FILE_NETWORK = 3,
    PROJECT_FILE_IMAGE = 5,
    PROJECT_FILE_TAGS = 6,
    PROJECT_FILE_ICON = 7,
};

inline constexpr const char* kProjectCodecFile = "P32MPRJ200.DLL";
// The magic text of a disk type ("" for the others); 0x1A follows it.
PAVIMOIMAGES_EXPORT std::string_view FileMagic(int type);

// 0 when all `count` bytes went to the sink, 1 otherwise.
int WriteBytes(const ByteSink& sink, const BYTE* data, DWORD count);

// What the EPROM file and the image types take from the editor.
class ImageFileSource {
public:
    virtual ~ImageFileSource() = default;
    // The panel image of the project (the plug-in's own "SaveProject" or the
    // panel image codec): its size, 1 or less on failure. The image and the
    // recipe defaults (with their size) become the caller's.
    virtual LONG EncodeImage(HGLOBAL project, DWORD firmwareVersion, const BYTE* time, const BYTE* date, HGLOBAL& image,
                             HGLOBAL& recipeDefaults, DWORD& recipeSize) = 0;
    // The quiet memory check on an image of that size: true on an excess.
    virtual bool MemoryExceeded(DWORD imageSize) = 0;
    virtual bool HasExternalMemory() = 0;
    // The panel-side driver of the project's protocol; empty when none.
    virtual Bytes Driver() = 0;
    virtual void ReleaseDriver() = 0;
    // The ROM has no room for the driver ("Not enough memory").
    virtual void NoRoomForDriver() = 0;
    // Where the encoder's recipe defaults go: "Recipedefault.dat" in the
    // folder of the document's path.
    virtual std::string RecipeDefaultsPath() = 0;
};

// The time and date stamp of an image for firmware 4.0 and later.
struct ImageStamp {
    BYTE time[3] = {};  // seconds, minutes, hours
    BYTE date[4] = {};  // day, month 1 to 12, year (u16, four digits)
};
// The local time as a stamp; nothing below firmware 4.0.
std::optional<ImageStamp> StampFor(DWORD firmwareVersion);

// One file of `type` into the sink: 0 success, 1 failure (nothing useful
// was written). `argument` is the ROM options of type 2 and the element
// of types 3 and 6. The image types (2, and every type of a project whose
// byte 81 is 1) go through `source`.
PAVIMOIMAGES_EXPORT int WriteProjectFile(const ByteSink& sink, HGLOBAL project, int type, const void* argument,
                                         const ImageStamp* stamp, ImageFileSource* source);

// The document's steps around a save.
class ProjectFileHost : public ImageFileSource {
public:
    // The touch mode code into bits 3 to 7 of the word at project byte 702.
    virtual void StoreTouchMode() = 0;
    // "ROM_SELECTION" on the options: 0 cancels, -1 (no dialog) goes on.
    virtual INT_PTR AskRomOptions(sROMOPTIONS& options) = 0;
    // The download character set and the before-transfer steps of a type.
    virtual void BeforeWrite(int type) = 0;
    // Their after forms; `written` tells whether the file was written.
    virtual void AfterWrite(int type, bool written) = 0;
    // The graphics image of an EPROM file (colour graphics panels and
    // external memory); empty when none.
    virtual bool NeedsGraphics() = 0;
    virtual std::string EncodeGraphics() = 0;
    // "Graphics.gfx" and "Alarm_icons.gfx" beside the document, where the
    // panel takes them.
    virtual void WriteTrueTypeFiles() = 0;
    // The document is saved: its modified state is cleared.
    virtual void MarkSaved() = 0;
    virtual void ShowError(const std::string& text) = 0;
};

// Writes the file of `type` at `path` ("Can not save %s." with the file's
// name when it cannot be written). `argument` as for WriteProjectFile; the
// EPROM file takes its options from the project or from "ROM_SELECTION".
PAVIMOIMAGES_EXPORT BOOL SaveProjectDataFile(ProjectFileHost& host, HGLOBAL project, int type, const void* argument,
                                             const std::string& path);

// The loader of OpenAndLoadProjectFile.
class ProjectFileLoader {
public:
    virtual ~ProjectFileLoader() = default;
    // The document's loader for a file of `type`.
    virtual bool LoadProjectFile(int type, const std::string& path, void* element) = 0;
    virtual void ShowError(const std::string& text, UINT icon) = 0;
};

// The image loader of type 5: an image file into a DIB. Null until the
// picture controls set it; a type-5 open fails while it is null.
using ImageFileLoader = HGLOBAL (*)(const char* path);
PAVIMOIMAGES_EXPORT void SetImageFileLoader(ImageFileLoader loader);
PAVIMOIMAGES_EXPORT HGLOBAL LoadImageFileAsDib(const char* path);

// Opens the chosen file of a type ("Can not open %s.") and lets the loader
// read it ("Can not load %s."); type 5 goes to LoadImageFileAsDib.
PAVIMOIMAGES_EXPORT BOOL OpenAndLoadProjectFile(ProjectFileLoader& loader, int type, void* element,
                                                const std::string& path);

}  // namespace images
