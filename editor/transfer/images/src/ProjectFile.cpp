/*
 * Saves a project as a disk file or a ROM image, and checks that a file can be opened before it is
 * loaded. SaveProjectDataFile settles the ROM options, collects the output in memory through a
 * ByteSink and replaces the target only when everything was encoded. Between them,
 * WriteProjectFile chooses the disk codec, a library loaded for each call, or the image encoder of
 * the ImageFileSource. The byte writers return 0 for success and 1 for failure, while the saving
 * and loading functions return TRUE or FALSE.
 */
#include "images/ProjectFile.h"

#include <cstring>
#include <ctime>
#include <filesystem>

#include "P32MPRJ200.h"
#include "ProjectRecordOffsets.h"
#include "images/RomOptions.h"
#include "sPROJECTREF.h"
#include "win32/file.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/path.h"
#include "win32/time.h"

namespace images {

namespace {

// The DOS end-of-file character; it stands between the magic text and the body.
constexpr BYTE kEndOfText = 0x1A;
// Project byte 81 set to 1: the project is kept as its panel image.
constexpr BYTE kImageProject = 1;

// A block the writer owns until it goes out of scope.
struct OwnedBlock {
    // Filled in by an encoder through a reference or pointer. It stays 0 when nothing was made,
    // and then nothing is freed.
    HGLOBAL handle = 0;
    ~OwnedBlock() {
        if (handle != 0) GlobalFree(handle);
    }
};

// Keeps the project locked for as long as `root` is used. A failed lock leaves `root` null and is
// not unlocked, so the lock count stays balanced.
struct LockedProject {
    explicit LockedProject(HGLOBAL project) : handle(project), root(static_cast<BYTE*>(GlobalLock(project))) {}
    ~LockedProject() {
        if (root != nullptr) GlobalUnlock(handle);
    }
    HGLOBAL handle;
    BYTE* root;
};

// The disk codec's body of a disk type: its size, 0 when the codec or its
// export is missing or the type has none.
DWORD encodeDiskBody(HGLOBAL project, int type, const void* argument, HGLOBAL& body) {
    HMODULE codec = LoadLibrary(kProjectCodecFile);
    if (codec == nullptr) return 0;
    DWORD size = 0;
    if (type == PROJECT_FILE_DATA) {
        if (auto save = reinterpret_cast<SAVEPROJECTPROC>(GetProcAddress(codec, "SaveProject")))
            size = save(sPROJECTREF{project, 0, 0}, &body);
    } else if (type == PROJECT_FILE_NETWORK || type == PROJECT_FILE_TAGS) {
        const WORD kind = type == PROJECT_FILE_NETWORK ? PROJECT_ELEMENT_NETWORK : PROJECT_ELEMENT_TAGS;
        // The export takes a plain pointer, hence the const_cast on the argument.
        if (auto save = reinterpret_cast<SAVEPROJECTELEMENTPROC>(GetProcAddress(codec, "SaveProjectElement")))
            size = save(sPROJECTREF{project, 0, 0}, &body, kind, const_cast<void*>(argument));
    }
    // The body is a global memory block and outlives the library; the caller frees it.
    FreeLibrary(codec);
    return size;
}

// The order is magic text, end character, body; the first write that fails ends the chain.
bool writeDiskFile(const ByteSink& sink, int type, Bytes body) {
    const std::string_view magic = FileMagic(type);
    const BYTE end = kEndOfText;
    return WriteBytes(sink, reinterpret_cast<const BYTE*>(magic.data()), static_cast<DWORD>(magic.size())) == 0 &&
           WriteBytes(sink, &end, 1) == 0 && WriteBytes(sink, body.data(), static_cast<DWORD>(body.size())) == 0;
}

// The encoder's recipe defaults replace "Recipedefault.dat".
void writeRecipeDefaults(ImageFileSource& source, HGLOBAL recipe, DWORD size) {
    // A block shorter than the stated size is not written, and the file on disk stays as it was.
    const auto bytes = win32::resolve(recipe, size);
    if (bytes.size() == size)
        win32::replaceFileContents(source.RecipeDefaultsPath(), {reinterpret_cast<const char*>(bytes.data()), size});
}

// Serves EPROM files as well as projects kept as their panel image. Both need the encoded image;
// they differ only in what is written around it.
int writeImageFile(const ByteSink& sink, HGLOBAL project, int type, const sROMOPTIONS& options, const ImageStamp* stamp,
                   ImageFileSource& source) {
    OwnedBlock image, recipe;
    DWORD recipeSize = 0;
    const LONG size = source.EncodeImage(project, options.firmwareVersion, stamp ? stamp->time : nullptr,
                                         stamp ? stamp->date : nullptr, image.handle, recipe.handle, recipeSize);
    // An encoder result of 1 or less is a failure, not a length.
    if (size <= 1 || image.handle == 0) return 1;
    if (source.MemoryExceeded(static_cast<DWORD>(size))) return 1;
    if (recipe.handle != 0) writeRecipeDefaults(source, recipe.handle, recipeSize);
    const auto bytes = win32::resolve(image.handle, static_cast<std::size_t>(size));
    if (bytes.empty()) return 1;
    // A project kept as its image goes into the ordinary disk file, with the encoded image as the
    // body.
    if (type != PROJECT_FILE_EPROM) return writeDiskFile(sink, type, bytes) ? 0 : 1;
    RomBody body;
    body.options = options;
    body.externalMemory = source.HasExternalMemory();
    body.image = bytes;
    body.driver = source.Driver();
    body.noRoomForDriver = [&source] { source.NoRoomForDriver(); };
    const bool written = WriteRomBody(sink, body);
    // Called only after WriteRomBody, because body.driver is a view of bytes the source holds.
    source.ReleaseDriver();
    return written ? 0 : 1;
}

}  // namespace

// An empty text means that the type has no disk format. WriteProjectFile relies on that to refuse
// unknown types.
std::string_view FileMagic(int type) {
    switch (type) {
    case PROJECT_FILE_DATA: return "Mirak Project File";
    case PROJECT_FILE_NETWORK: return "Mirak Network File";
    case PROJECT_FILE_TAGS: return "Mirak Tag File";
    default: return {};
    }
}

// A count of 0 succeeds without calling the sink, so an empty part may come with a null pointer.
int WriteBytes(const ByteSink& sink, const BYTE* data, DWORD count) {
    if (count == 0) return 0;
    return data != nullptr && sink(data, count) ? 0 : 1;
}

std::optional<ImageStamp> StampFor(DWORD firmwareVersion) {
    // The major version is the top byte: 0x04060000 gives 4 and gets a stamp, 0x03090000 gives 3
    // and gets none. SaveProjectDataFile passes 0 for other file types, which leaves them
    // unstamped.
    if ((firmwareVersion >> 24) < 4) return std::nullopt;
    const std::time_t now = win32::currentTime();
    std::tm local{};
    localtime_r(&now, &local);
    ImageStamp stamp;
    stamp.time[0] = static_cast<BYTE>(local.tm_sec);
    stamp.time[1] = static_cast<BYTE>(local.tm_min);
    stamp.time[2] = static_cast<BYTE>(local.tm_hour);
    stamp.date[0] = static_cast<BYTE>(local.tm_mday);
    stamp.date[1] = static_cast<BYTE>(local.tm_mon + 1);
    // tm_year counts from 1900, so 124 becomes 2024. The two bytes are copied with memcpy because
    // they sit inside a byte array.
    const auto year = static_cast<WORD>(local.tm_year + 1900);
    std::memcpy(stamp.date + 2, &year, sizeof year);
    return stamp;
}

// For PROJECT_FILE_EPROM the argument must point to an sROMOPTIONS; for the other types it goes to
// the codec untouched. Image types also need a source and fail without one.
int WriteProjectFile(const ByteSink& sink, HGLOBAL project, int type, const void* argument, const ImageStamp* stamp,
                     ImageFileSource* source) {
    if (project == 0) return 1;
    const LockedProject locked(project);
    if (locked.root == nullptr) return 1;
    sROMOPTIONS options{};
    if (type == PROJECT_FILE_EPROM) {
        if (argument == nullptr) return 1;
        std::memcpy(&options, argument, sizeof options);
    }
    // The project's own byte can turn an ordinary save into an image save, so it is examined
    // before the type is checked.
    const bool imageType = type == PROJECT_FILE_EPROM || locked.root[projectrecord::kProtocolByte] == kImageProject;
    if (imageType) return source != nullptr ? writeImageFile(sink, project, type, options, stamp, *source) : 1;
    if (FileMagic(type).empty()) return 1;
    OwnedBlock body;
    const DWORD size = encodeDiskBody(project, type, argument, body.handle);
    const auto bytes = win32::resolve(body.handle, size);
    if (size == 0 || bytes.empty()) return 1;
    return writeDiskFile(sink, type, bytes) ? 0 : 1;
}

namespace {

std::string fileTitle(const std::string& path) { return std::filesystem::path(win32::resolvePath(path)).filename().string(); }

// The pattern must contain "%s"; without it find gives npos and replace throws.
std::string formatted(const char* pattern, const std::string& name) {
    std::string text = pattern;
    text.replace(text.find("%s"), 2, name);
    return text;
}

std::string withExtension(const std::string& path, const char* extension) {
    return std::filesystem::path(win32::resolvePath(path)).replace_extension(extension).string();
}

// The EPROM options: the external memory's size, else the user's choice.
bool epromOptions(ProjectFileHost& host, const BYTE* root, sROMOPTIONS& options) {
    // A project with external memory fixes the ROM size, so the user is not asked: code 3 gives 8
    // MB. Only without such a size does the dialog decide, and an answer of 0 there cancels the
    // save.
    if (const auto size = ExternalMemoryRomSize(root[projectrecord::kExtendedMemoryCode])) {
        options = {*size, ROM_PROJECT_ONLY, ROM_FIRMWARE_4_0};
        return true;
    }
    options = {};
    return host.AskRomOptions(options) != 0;
}

}  // namespace

BOOL SaveProjectDataFile(ProjectFileHost& host, HGLOBAL project, int type, const void* argument, const std::string& path) {
    host.StoreTouchMode();
    sROMOPTIONS options{};
    if (type == PROJECT_FILE_EPROM) {
        const auto* root = win32::resolveAs<BYTE>(project);
        // Left before BeforeWrite, so a cancelled dialog owes no AfterWrite and shows no error.
        if (root == nullptr || !epromOptions(host, root, options)) return FALSE;
        // Replaces the caller's argument; `options` lives until the function ends, so the pointer
        // stays valid for the write.
        argument = &options;
    }
    host.BeforeWrite(type);
    const auto stamp = StampFor(type == PROJECT_FILE_EPROM ? options.firmwareVersion : 0);
    std::string file;
    // Collecting in memory cannot refuse bytes, so a failure of WriteProjectFile comes from
    // encoding, not from the disk.
    const ByteSink sink = [&file](const BYTE* data, std::size_t count) {
        file.append(reinterpret_cast<const char*>(data), count);
        return true;
    };
    bool written = WriteProjectFile(sink, project, type, argument, stamp ? &*stamp : nullptr, &host) == 0;
    const bool externalMemory = type == PROJECT_FILE_EPROM && host.HasExternalMemory();
    std::string graphics;
    if (written && type == PROJECT_FILE_EPROM && host.NeedsGraphics()) {
        graphics = host.EncodeGraphics();
        // With external memory the graphics belong behind the image in the same file; otherwise
        // they wait for their own file below.
        if (externalMemory) file += graphics;
    }
    // The target is touched only here. After a failed encoding the short circuit leaves the old
    // file as it was.
    written = written && win32::replaceFileContents(path, file);
    if (!written) {
        host.ShowError(formatted("Can not save %s.", fileTitle(path)));
        host.AfterWrite(type, false);
        return FALSE;
    }
    // Made after the main file, so a failed save does not leave new graphics beside an old ROM.
    if (type == PROJECT_FILE_EPROM && host.NeedsGraphics() && !externalMemory)
        win32::replaceFileContents(withExtension(path, ".XRM"), graphics);
    if (type == PROJECT_FILE_EPROM) host.WriteTrueTypeFiles();
    host.AfterWrite(type, true);
    // Only the project file itself clears the unsaved state; writing a ROM, network or tag file
    // does not.
    if (type == PROJECT_FILE_DATA) host.MarkSaved();
    return TRUE;
}

namespace {
ImageFileLoader g_imageFileLoader = nullptr;
}

void SetImageFileLoader(ImageFileLoader loader) { g_imageFileLoader = loader; }

// Gives 0 until SetImageFileLoader has set a loader.
HGLOBAL LoadImageFileAsDib(const char* path) { return g_imageFileLoader != nullptr ? g_imageFileLoader(path) : 0; }

BOOL OpenAndLoadProjectFile(ProjectFileLoader& loader, int type, void* element, const std::string& path) {
    if (type != PROJECT_FILE_IMAGE) {
        // The file must exist and be writable, as the document keeps it open.
        const HANDLE file = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            loader.ShowError(formatted("Can not open %s.", fileTitle(path)), MB_ICONERROR);
            return FALSE;
        }
        // The handle served only as a test. Left open, its share mode would refuse a loader that
        // asks for write access.
        CloseHandle(file);
    }
    if (!loader.LoadProjectFile(type, path, element)) {
        loader.ShowError(formatted("Can not load %s.", fileTitle(path)), MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

}  // namespace images
