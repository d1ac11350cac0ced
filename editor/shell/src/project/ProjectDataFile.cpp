/*
 * Reads a project from a data file or template into global memory, and writes it back. Reading
 * goes from the whole file to the body behind its text header, through checks of the format
 * version, to the codec library that builds the image. The image then gets the blocks it lacks and
 * its protocol drivers before it becomes the global project. Driver libraries are found by number
 * in the installed list or by a bare file name. Most failures are shown to the user where they are
 * found, and the caller gets a null handle or false.
 */
#include "shell/project/ProjectDataFile.h"

#include "shell/document/DocumentFileHost.h"
#include "shell/controllers/DoubleProtocolPreparation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "P32MPRJ200.h"
#include "afx/CString.h"
#include "controllers/KeptProtocolModule.h"
#include "mec/CPlcInfo.h"
#include "mec/CPlcInfoList.h"
#include "mec/MECPlcDriver.h"
#include "model/alarms/AlarmRecords.h"
#include "shell/resource.h"
#include "shell/app/PavimoApp.h"
#include "shell/project/ProjectData.h"
#include "shell/app/TemplateContainer.h"
#include "win32/file.h"
#include "win32/ini.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/path.h"

namespace {

// Root record bytes read here.
constexpr std::size_t kProtocolOffset = 15;
constexpr std::size_t kDriverOffset = 81;
// Body bytes: the locator offset, the writer's version and its build kind.
constexpr std::size_t kBodyVersionOffset = 8;
constexpr std::size_t kBodyBuildKindOffset = 13;
// One more than the build kind's offset, so a body of this length can be read for its version and
// build kind without further checks.
constexpr std::size_t kBodyHeadSize = 14;
constexpr int kNewestOpenableFormat = 0x38;
constexpr std::size_t kPanelModelBlockSize = 131;
// The second protocol record: enabled byte and driver code.
constexpr std::size_t kSecondEnabled = 11;
constexpr std::size_t kSecondDriver = 12;
// Module names longer than a Windows path are refused.
constexpr std::size_t kMaxModuleName = 259;

void showMessage(const CString& text, UINT icon) { MessageBox(nullptr, text.GetString(), PavGetCaption(), MB_OK | icon); }

void showString(UINT id, UINT icon) {
    CString text;
    text.LoadString(id);
    showMessage(text, icon);
}

// Copies the bytes because the words in file bodies and records may lie at odd addresses.
WORD u16(const BYTE* at) {
    WORD value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// A bare module name that the program folder can hold; anything with a
// folder or too long for a Windows path is not loaded.
bool acceptableModuleName(const std::string& name) {
    // A name of 259 characters passes and one of 260 does not. Both kinds of slash are refused,
    // since either can separate folders in a name.
    return !name.empty() && name.size() <= kMaxModuleName && name.find_first_of("/\\") == std::string::npos;
}

// A refused name and a library that fails to load both give null, so callers need only one check.
// A module that is returned belongs to the caller.
HMODULE loadFromProgramFolder(const std::string& name) {
    return acceptableModuleName(name) ? LoadLibrary(name.c_str()) : nullptr;
}

// The installed plug-in of a driver number, loaded by its file name from
// the program folder.
HMODULE loadInstalledDriver(BYTE driver) {
    // Number 0 names no protocol driver (a project without one).
    if (driver == 0) return nullptr;
    CPlcInfoList list;
    list.InsertClientInfo(TRUE);
    list.Load(FALSE);
    const CPlcInfo* info = list.FindVersion(driver);
    if (info == nullptr) return nullptr;
    // Only the last part of the listed path is kept. Here the path class splits at '/' alone, so a
    // name that still holds a backslash is turned down by the check in loadFromProgramFolder.
    const std::string file = std::filesystem::path(info->GetDLLName().GetString()).filename().string();
    return loadFromProgramFolder(file);
}

// Looks the number up in the list without loading the library, which is enough to decide whether a
// warning is due.
bool isDriverInstalled(BYTE driver) {
    CPlcInfoList list;
    list.InsertClientInfo(TRUE);
    list.Load(FALSE);
    return list.FindVersion(driver) != nullptr;
}

// Loads the driver of the first protocol and lets it set its defaults in the root record. A
// missing driver only brings a message: the function returns nothing, so the project still opens.
void loadProjectDriver(sPROJECT& project) {
    BYTE* root = reinterpret_cast<BYTE*>(&project);
    sDRIVERREQUEST request{};
    request.kind = DRIVER_REQUEST_BY_NUMBER;
    request.protocol = root[kProtocolOffset];
    request.driver = root[kDriverOffset];
    // With a null body the request alone decides, so the kind and driver number set above are the
    // ones used.
    HMODULE module = LoadDriverLibrary(nullptr, 0, request);
    if (module == nullptr) {
        ShowMissingDriverMessage(request.driver);
        return;
    }
    // The module is handed over to be kept and is not freed here, unlike the modules that
    // AfterProjectLoad loads for a single call.
    controllers::KeptFirstProtocolModule().Keep(module);
    MECPlcDriver driver(module);
    driver.InitPlcDefaults(nullptr, nullptr, reinterpret_cast<uPLCSETUP*>(root + 17), &GetDefaultFieldRecord(), 4);
}

// Warns when the second protocol is enabled but its driver is not installed. Opening continues
// either way.
void checkSecondProtocol(const sPROJECT& project) {
    // Asks for 13 bytes, so that indexes 11 and 12 both lie inside the record. A project without
    // such a record gives an empty span and counts as having no second protocol.
    const auto record = win32::resolve(project.secondProtocol, kSecondDriver + 1);
    if (record.empty() || record[kSecondEnabled] == 0) return;
    const BYTE driver = record[kSecondDriver];
    if (isDriverInstalled(driver)) return;
    CString file, product, text;
    CPlcInfo::GetDriverDetails(file, product, driver);
    text.Format(IDS_SECOND_DRIVER_NOT_FOUND, file.GetString(), product.GetString());
    showMessage(text, MB_ICONEXCLAMATION);
}

// A block that is already there is left untouched, so repeated calls do no harm. If the allocation
// fails the handle stays 0 and nothing is reported.
void ensurePanelModelBlock(sPROJECT& project) {
    if (project.panelModel != 0) return;
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kPanelModelBlockSize);
    if (block == 0) return;
    const DWORD size = kPanelModelBlockSize;
    // The block starts with its own size, 131, as a DWORD; the remaining bytes stay zero from the
    // allocation.
    std::memcpy(win32::resolve(block, sizeof size).data(), &size, sizeof size);
    project.panelModel = block;
}

// The data file has no place for the alarm options of the setup block (the
// alarm font, icons and class table): a project read from it gets an empty
// block, as a new project has, so that its alarm set can store its classes
// again and a download finds them.
void ensureAlarmOptionsBlock(sPROJECT& project) {
    constexpr std::size_t kSetupAlarmOptions = 32;
    // The options handle is a DWORD at offset 32, so the setup block must hold at least 36 bytes;
    // with a shorter one nothing is done.
    const auto setup = win32::resolve(project.setupBlock, kSetupAlarmOptions + sizeof(DWORD));
    if (setup.empty()) return;
    DWORD options = 0;
    std::memcpy(&options, setup.data() + kSetupAlarmOptions, sizeof options);
    if (options != 0) return;
    options = win32::heapCalloc(model::alarmext::kMinimumSize);
    // The handle is stored only when the allocation worked; otherwise the field keeps its 0, which
    // still reads as no options.
    if (options != 0) std::memcpy(setup.data() + kSetupAlarmOptions, &options, sizeof options);
}

// The refusal of a newer (or beta) file, with the writer's and our version.
void showNewerVersionMessage(const BYTE* body) {
    CString text;
    // Four version bytes are read from offset 8 on, and the build kind at 13. The length is not
    // checked here: decodeBody has already refused bodies under 14 bytes.
    const BYTE* v = body + kBodyVersionOffset;
    if (body[kBodyBuildKindOffset] != 0)
        text.Format(IDS_PROJECT_BETA_VERSION, kEditorVersion[0], kEditorVersion[1], kEditorVersion[2],
                    kEditorVersion[3]);
    else
        text.Format(IDS_PROJECT_NEWER_VERSION, v[0], v[1], v[2], v[3], kEditorVersion[0], kEditorVersion[1],
                    kEditorVersion[2], kEditorVersion[3]);
    showMessage(text, MB_ICONEXCLAMATION);
}

// Turns the body into a project image, or returns 0. The checks run from the cheapest to the codec
// itself, and the later ones rely on the earlier: the build kind may be read only after the length
// test.
HGLOBAL decodeBody(HGLOBAL data, std::size_t bodyOffset, std::size_t bodyLength, int kind, const BYTE* body) {
    const int version = GetFormatVersion(body, bodyLength);
    if (version < 0 || bodyLength < kBodyHeadSize) {
        showString(IDS_PROJECT_CORRUPTED, MB_ICONEXCLAMATION);
        return 0;
    }
    // The limit holds only for opening a project: format 0x38 still opens and 0x39 is refused,
    // while other kinds of request go on to the codec with either.
    if (kind == DECODE_OPEN_PROJECT && version > kNewestOpenableFormat) {
        showNewerVersionMessage(body);
        return 0;
    }
    // This is information only, and decoding goes on after it. Formats below 0x20 are not tested
    // for a build kind.
    if (version >= 0x20 && body[kBodyBuildKindOffset] > 1) showString(IDS_PROJECT_DEVELOPMENT_BUILD, MB_ICONINFORMATION);

    HMODULE codec = LoadProjectCodec(body, bodyLength);
    if (codec == nullptr) {
        // For formats 0x10 to 0x1F LoadProjectCodec has already shown its own message, so a second
        // one is held back.
        if ((version >> 4) != 1) showMessage("P32Mprj200.DLL not found", MB_ICONEXCLAMATION);
        return 0;
    }
    HGLOBAL image = 0;
    if (auto getProject = reinterpret_cast<GETPROJECTPROC>(GetProcAddress(codec, "GetProject")))
        image = getProject(sPROJECTREF{static_cast<DWORD>(data + bodyOffset), 1, 0});
    // The image is a global memory handle and not something inside the library, so the codec can
    // be released before the image is used. A codec without the "GetProject" entry leaves the
    // image 0 and ends in the same message as a failed decoding.
    FreeLibrary(codec);
    if (image == 0) showString(IDS_PROJECT_CORRUPTED, MB_ICONEXCLAMATION);
    return image;
}

}  // namespace

// There is one record for the whole program, zeroed at first. It is handed out by reference, so
// whatever a driver writes into it is seen by the next caller.
tagFIELDREC& GetDefaultFieldRecord() {
    static tagFIELDREC record{};
    return record;
}

// The text header ends at the first 0x1A byte: with that byte at offset 40 the body starts at 41.
// Without the mark the result is null. If the mark is the last byte the body is empty, which
// GetFormatVersion then refuses.
const BYTE* SkipTextHeader(const BYTE* data, std::size_t length) {
    if (data == nullptr) return nullptr;
    const BYTE* end = data + length;
    const BYTE* mark = std::find(data, end, BYTE{0x1A});
    return mark == end ? nullptr : mark + 1;
}

int GetFormatVersion(const BYTE* body, std::size_t length) {
    if (body == nullptr || length < sizeof(WORD)) return -1;
    // The first word of the body locates the version byte: a word of 20 points to byte 23, so the
    // body needs at least 24 bytes. The failure value -1 cannot be mistaken for a version, as a
    // byte is never negative.
    const std::size_t at = static_cast<std::size_t>(u16(body)) + 3;
    return at < length ? body[at] : -1;
}

HMODULE LoadProjectCodec(const BYTE* body, std::size_t length) {
    const int version = GetFormatVersion(body, length);
    if (version < 0 || version >= 0x40) return nullptr;
    // The high half of the version byte selects the format family. Family 1 is turned away with a
    // message, families 0, 2 and 3 share one codec, and anything from 0x40 up was refused above.
    if ((version >> 4) == 1) {
        showMessage(" Can not open project. This project was created with Simatic S5 Old controller. Please use "
                    "Pavimo ver 6.05.",
                    MB_OK);
        return nullptr;
    }
    return loadFromProgramFolder(kProjectCodecFile);
}

// Loads a driver either for a request or for a file body. A body overrides the request's kind and
// number: family 0 stores the driver number in the body, family 1 stands for driver 1, and other
// families give null. The caller owns the returned module.
HMODULE LoadDriverLibrary(const BYTE* body, std::size_t length, const sDRIVERREQUEST& request) {
    DWORD kind = request.kind;
    BYTE driver = request.driver;
    if (body != nullptr) {
        kind = DRIVER_REQUEST_BY_NUMBER;
        const int version = GetFormatVersion(body, length);
        if (version < 0) return nullptr;
        if ((version >> 4) == 0) {
            // The second word occupies bytes 2 and 3, so a body under four bytes cannot be asked
            // for it.
            if (length < 2 * sizeof(WORD)) return nullptr;
            // With a second word of 100 the driver number is byte 124, which must lie inside the
            // body.
            const std::size_t at = static_cast<std::size_t>(u16(body + 2)) + 24;
            if (at >= length) return nullptr;
            driver = body[at];
        } else if ((version >> 4) == 1) {
            driver = 1;
        } else {
            return nullptr;
        }
    }
    HMODULE module = nullptr;
    if (kind == DRIVER_REQUEST_BY_NAME) {
        const auto name = win32::resolve(request.fileName, 1);
        if (name.empty()) return nullptr;
        // The name may fill its block without a terminator, so the search for the end is bounded.
        // The bound of 261 is above the longest accepted name, so an overlong name stays too long
        // and is refused, not cut down to some other name.
        const std::size_t size = std::min(name.size(), kMaxModuleName + 2);
        module = loadFromProgramFolder(std::string(reinterpret_cast<const char*>(name.data()),
                                                   strnlen(reinterpret_cast<const char*>(name.data()), size)));
    } else if (kind == DRIVER_REQUEST_BY_NUMBER) {
        module = loadInstalledDriver(driver);
    }
    return module;
}

std::string GetNewProjectDriverFile(const BYTE* root, const std::string& iniPath) {
    constexpr std::size_t kPlcMode = 405;
    // Looks at bits 1 and 2 together and wants only bit 1 set: 0x02 and 0x03 match, 0x06 and 0x04
    // do not. In the other cases the ini file names the driver.
    if ((root[kPlcMode] & 0x06) == 0x02) return "P32MPLC089.DLL";
    char value[kMaxModuleName + 2] = {};
    GetPrivateProfileString("Pavimo", "TargetLib", "", value, sizeof value, iniPath.c_str());
    return value;
}

void ShowMissingDriverMessage(WORD driver) {
    // These two numbers get the general text, which names neither file nor product.
    if (driver == 0 || driver == 19) {
        showString(IDS_DRIVER_NOT_FOUND, MB_ICONEXCLAMATION);
        return;
    }
    CString file, product, text;
    CPlcInfo::GetDriverDetails(file, product, driver);
    text.Format(IDS_DRIVER_FILE_NOT_FOUND, file.GetString(), product.GetString());
    showMessage(text, MB_ICONEXCLAMATION);
}

// Lets the drivers of both protocols work on a freshly loaded project. The modules are loaded for
// these calls alone and are released at the end, apart from the one kept by loadProjectDriver.
void AfterProjectLoad(sPROJECT& project) {
    const BYTE* root = reinterpret_cast<const BYTE*>(&project);
    // Here the driver is read as a word at offset 12, so 14 bytes are needed, one more than
    // checkSecondProtocol asks for. The cast then keeps only the low byte.
    const auto second = win32::resolve(project.secondProtocol, kSecondDriver + 2);
    const bool secondEnabled = !second.empty() && second[kSecondEnabled] != 0;
    HMODULE firstModule = loadInstalledDriver(static_cast<BYTE>(u16(root + kProtocolOffset)));
    HMODULE secondModule = secondEnabled ? loadInstalledDriver(static_cast<BYTE>(u16(second.data() + kSecondDriver))) : nullptr;
    MECPlcDriver(firstModule).AfterPrjLoadAndUpload(&project, secondEnabled ? 0x1000 : 0);
    if (secondEnabled) MECPlcDriver(secondModule).AfterPrjLoadAndUpload(&project, 0x2000);
    // The driver objects above are temporaries that end with their statements, so none is left
    // using a module when it is freed. A driver that was not found is null and is skipped.
    for (HMODULE module : {firstModule, secondModule})
        if (module != nullptr) FreeLibrary(module);
}

// Runs the same two driver steps as DecodeProjectData, in the same order, for an image that
// already exists.
void LoadImageDrivers(sPROJECT& project) {
    loadProjectDriver(project);
    checkSecondProtocol(project);
}

void EnsurePanelModelBlock(sPROJECT& project) { ensurePanelModelBlock(project); }

// Builds a complete project image from the bytes of a data file. The input block stays the
// caller's to free, and the returned image is a separate block that the caller owns.
HGLOBAL DecodeProjectData(HGLOBAL data, DWORD length, int kind) {
    if (data == 0) {
        showString(IDS_PROJECT_CORRUPTED, MB_ICONEXCLAMATION);
        return 0;
    }
    const auto bytes = win32::resolve(data, length);
    // A block that cannot be reached at its stated length ends here without a message. An empty
    // one goes on, finds no header mark and is reported as corrupted.
    if (bytes.empty() && length != 0) return 0;
    const BYTE* body = SkipTextHeader(bytes.data(), bytes.size());
    if (body == nullptr) {
        showString(IDS_PROJECT_CORRUPTED, MB_ICONEXCLAMATION);
        return 0;
    }
    // The body is passed on as an offset from the start of the block, because decodeBody gives the
    // codec a place based on the handle, not a pointer.
    const std::size_t offset = static_cast<std::size_t>(body - bytes.data());
    const HGLOBAL image = decodeBody(data, offset, bytes.size() - offset, kind, body);
    if (image == 0) return 0;
    auto* project = static_cast<sPROJECT*>(GlobalLock(image));
    if (project == nullptr) {
        GlobalFree(image);
        return 0;
    }
    ensurePanelModelBlock(*project);
    ensureAlarmOptionsBlock(*project);
    loadProjectDriver(*project);
    GlobalUnlock(image);
    checkSecondProtocol(*project);
    return image;
}

// Both outputs are cleared first. On success the caller owns the block; on failure the block is 0,
// but the length may already be set, so only the return value counts.
bool ReadWholeFile(const std::string& path, HGLOBAL& block, DWORD& length) {
    block = 0;
    length = 0;
    const int fd = ::open(win32::resolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // Only regular files under 2 GB are taken, so the size fits a DWORD, and pipes or devices
    // cannot stall the read.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size < 0x7FFFFFFF;
    if (ok) {
        const auto size = static_cast<DWORD>(info.st_size);
        block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        const auto bytes = win32::resolve(block, size);
        std::size_t done = 0;
        ok = block != 0 && (size == 0 || !bytes.empty());
        while (ok && done < size) {
            // A read may deliver less than was asked for, hence the loop. An end of file before
            // the expected size, as when the file shrinks meanwhile, counts as a failure.
            const ssize_t got = ::read(fd, bytes.data() + done, size - done);
            if (got <= 0) ok = false;
            else done += static_cast<std::size_t>(got);
        }
        length = size;
    }
    ::close(fd);
    // GlobalFree returns 0 when it succeeds, so this frees the block and clears the caller's
    // handle in one step.
    if (!ok && block != 0) block = GlobalFree(block);
    return ok;
}

namespace {

// The project data element of a template, read whole into a new movable block.
bool readTemplateProjectData(const TemplateContainer& container, HGLOBAL& block, DWORD& length) {
    TemplateElementPtr element = OpenTemplateElement(container, TEMPLATE_ELEMENT_PROJECT_DATA, nullptr, 0);
    if (!element) return false;
    length = GetTemplateElementLength(*element);
    block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, length);
    const auto bytes = win32::resolve(block, length);
    const bool ok = block != 0 && (length == 0 || !bytes.empty()) &&
                    ReadTemplateElement(*element, bytes.data(), length) == length;
    // The element is closed on success and on failure alike, before the verdict is acted on.
    CloseTemplateElement(std::move(element));
    if (!ok && block != 0) block = GlobalFree(block);
    return ok;
}

// The bitmap folder of a template goes to a new unique "NCode" file in the
// temporary folder; its path, or empty when there is none.
std::string extractTemplatePictures(const TemplateContainer& container) {
    char folder[MAX_PATH] = "";
    char name[MAX_PATH] = "";
    if (GetTempPath(sizeof folder, folder) == 0 || GetTempFileName(folder, "NCode", 0, name) == 0) return {};
    if (ExtractTemplateElement(name, container, TEMPLATE_ELEMENT_BITMAP_FOLDER, nullptr)) return name;
    // GetTempFileName with the number 0 has already created the file, so a failed extraction must
    // remove it again.
    DeleteFile(name);
    return {};
}

// Reads the data file, or a template's project data and its bitmap folder.
bool readDataOrTemplate(const std::string& path, HGLOBAL& data, DWORD& length, std::string& pictures) {
    const int fd = ::open(win32::resolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool isTemplate = IsTemplateFile(fd);
    bool ok = false;
    if (isTemplate) {
        // The container lives only inside this block, so it is gone before the descriptor it was
        // opened on is closed.
        if (TemplateContainerPtr container = OpenTemplateContainer(fd)) {
            ok = readTemplateProjectData(*container, data, length);
            // Pictures are optional: a template without them still counts as read, with an empty
            // path.
            if (ok) pictures = extractTemplatePictures(*container);
        }
    }
    ::close(fd);
    // A plain data file is opened a second time by ReadWholeFile, which does its own checks on it.
    return isTemplate ? ok : ReadWholeFile(path, data, length);
}

// Reads the picture folder extracted from a template into the new image.
void applyTemplatePictures(HGLOBAL image, const std::string& pictures) {
    // Every failure here is passed over in silence, and the project then opens without the
    // template's pictures.
    if (HMODULE codec = loadFromProgramFolder(kProjectCodecFile)) {
        auto readFolder = reinterpret_cast<READDIBFOLDERPROC>(GetProcAddress(codec, "ReadDIBFolder"));
        const int fd = ::open(pictures.c_str(), O_RDONLY | O_CLOEXEC);
        if (readFolder != nullptr && fd >= 0) readFolder(sPROJECTREF{image, 0, 0}, fd, 0);
        if (fd >= 0) ::close(fd);
        FreeLibrary(codec);
    }
}

}  // namespace

// Opens a project and makes it the global one. The globals are set only after decoding has
// succeeded, so an unreadable or refused file leaves the earlier project's handle and pointer as
// they were.
bool ReadProjectDataFile(const std::string& path) {
    HGLOBAL data = 0;
    DWORD length = 0;
    std::string pictures;
    if (!readDataOrTemplate(path, data, length, pictures)) {
        showString(IDS_PROJECT_CORRUPTED, MB_ICONEXCLAMATION);
        return false;
    }
    const HGLOBAL image = DecodeProjectData(data, length, DECODE_OPEN_PROJECT);
    if (image != 0 && !pictures.empty()) applyTemplatePictures(image, pictures);
    // The extracted folder is never left behind, whatever the decoding gave.
    if (!pictures.empty()) DeleteFile(pictures.c_str());
    GlobalFree(data);
    if (image == 0) return false;
    g_hProject = image;
    // The image stays locked on success, because g_pProject points into it for as long as the
    // project is open.
    g_pProject = static_cast<sPROJECT*>(GlobalLock(image));
    if (g_pProject == nullptr) return false;
    AfterProjectLoad(*g_pProject);
    // The touch mode is the editor's, left by whichever panel it had before;
    // the project's own is what it saved.
    TakeStoredTouchMode(image);
    return true;
}

// The preparation changes the project image itself, so it has to come before the save that reads
// it. The told pointer is optional and is filled whether or not the save worked.
bool WriteProjectDataFile(const std::string& path, HGLOBAL project, bool* told) {
    // The file keeps the plug-ins' additional files as they are now, like an
    // image built for the panel.
    if (auto* root = win32::resolveAs<sPROJECT>(project)) PrepareDoubleProtocolFiles(*root);
    CDocumentFileHost host(PavGetCurrentDoc(), project);
    const bool written = images::SaveProjectDataFile(host, project, images::PROJECT_FILE_DATA, nullptr, path) != FALSE;
    if (told) *told = host.Told();
    return written;
}
