#include "shell/transfer/RomFileDecoder.h"

#include <cstring>

#include "P32SAVEGET.h"
#include "afx/CString.h"
#include "controllers/DriverPreparation.h"
#include "shell/resource.h"
#include "ProjectRecordOffsets.h"
#include "shell/app/EditorEnvironment.h"
#include "shell/app/Managers.h"
#include "shell/options/OptionsMgr.h"
#include "shell/controllers/DoubleProtocolPreparation.h"
#include "sGFXPARAMS.h"
#include "shell/project/GraphicsCoderCall.h"
#include "shell/app/PavimoApp.h"
#include "shell/project/ProjectDataFile.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "NetworkFolder.h"
#include "mec/MECPlcDriver.h"
#include "model/chunks/ProjectImage.h"
#include "transferdialogs/MemoryUseDialogs.h"
#include "afxui/CWinApp.h"
#include "afxui/CWnd.h"

namespace {

HGLOBAL decodeImageWithRecipes(HGLOBAL bytes, DWORD length, HGLOBAL recipeDefaults);
void decodeGraphics(HGLOBAL project, HGLOBAL graphics, DWORD size, bool externalMemory);

// The image's end pointer lies in its bytes 34 to 36.
constexpr DWORD kImageHeadSize = 37;

void showCorrupted() {
    CString text;
    text.LoadString(IDS_PROJECT_CORRUPTED);
    MessageBox(nullptr, text.GetString(), PavGetCaption(), MB_OK | MB_ICONEXCLAMATION);
}

// The codec asks for the image's controller plug-in by protocol number.
HMODULE loadDriver(DWORD, DriverRequest* request) {
    if (request == nullptr) return nullptr;
    sDRIVERREQUEST editorRequest{};
    static_assert(sizeof editorRequest == sizeof *request);
    std::memcpy(&editorRequest, request, sizeof editorRequest);
    return LoadDriverLibrary(nullptr, 0, editorRequest);
}

void releaseDriver(HMODULE module) {
    if (module != nullptr) FreeLibrary(module);
}

// Protocol sources a lookup names in bits 12-15 besides a network node key
// in bits 0-7.
constexpr WORD kSourceMask = 0xF000;
constexpr WORD kFirstProtocol = 0x1000;
constexpr WORD kSecondProtocol = 0x2000;
constexpr WORD kDriver222 = 0x4000;
constexpr WORD kInternalController = 0x8000;
constexpr WORD kForthController = 0xA000;
// A network entry keeps its driver number in its byte 50.
constexpr std::size_t kEntryDriver = 50;
constexpr BYTE kNoDefaultsDriver = 189;

bool looksUpNetworkEntry(WORD flags) {
    const WORD high = flags >> 8;
    return high == 0 || ((high == 0x10 || high == 0x20) && (flags & 0xFF) != 0);
}

HMODULE loadDriverNumber(BYTE driver) {
    sDRIVERREQUEST request{};
    request.kind = DRIVER_REQUEST_BY_NUMBER;
    request.driver = driver;
    return LoadDriverLibrary(nullptr, 0, request);
}

// The plug-in of a network entry: the current one when the entry names its
// driver, else the entry's own; the entry's setup goes to `setup`.
HMODULE networkEntryDriver(const sPROJECT& project, WORD flags, uPLCSETUP& setup, WORD driver, HMODULE current) {
    sNETNODEREC entry{};
    static_assert(sizeof entry == sizeof setup);
    // The key is in bits 0-7 also when a source bit stands beside it.
    if (!ExpGetNetNodeData(&project.network, TRUE, flags & 0xFF, &entry)) return nullptr;
    std::memcpy(&setup, &entry, sizeof setup);
    const BYTE entryDriver = reinterpret_cast<const BYTE*>(&entry)[kEntryDriver];
    if (current != nullptr && driver == entryDriver) return current;
    return loadDriverNumber(entryDriver);
}

BYTE driverOfSource(WORD flags, WORD driver) {
    switch (flags & kSourceMask) {
    case kInternalController: return 107;
    case kForthController: return 126;
    case kDriver222: return 222;
    default: return static_cast<BYTE>(driver);
    }
}

// The codec asks for the plug-in of a network node or of a protocol of the
// image it reads. Modules other than the current one are freed by the codec
// through releaseDriver.
HMODULE resolveForCodec(WORD flags, sPROJECT* project, WORD, uPLCSETUP* setup, WORD driver, HMODULE current) {
    if (project == nullptr || setup == nullptr) return nullptr;
    return ResolveProtocolDriver(*project, flags, *setup, driver, current);
}

// The image part in a block of its own: the code behind it never reaches
// the codec. Null when the file is too short for the image it announces.
HGLOBAL imagePart(HGLOBAL file, DWORD length, HMODULE codec) {
    using SizeofProjectProc = DWORD (*)(const BYTE*);
    auto sizeofProject = reinterpret_cast<SizeofProjectProc>(GetProcAddress(codec, "SizeofProject"));
    const auto bytes = win32::resolve(file, length);
    if (sizeofProject == nullptr || length < kImageHeadSize || bytes.empty()) return 0;
    const DWORD size = sizeofProject(bytes.data());
    if (size < kImageHeadSize || size > length) return 0;
    const HGLOBAL image = GlobalAlloc(GMEM_MOVEABLE, size);
    const auto target = win32::resolve(image, size);
    if (target.empty()) {
        if (image != 0) GlobalFree(image);
        return 0;
    }
    std::memcpy(target.data(), bytes.data(), size);
    return image;
}

}  // namespace

HMODULE ResolveProtocolDriver(const sPROJECT& project, WORD flags, uPLCSETUP& setup, WORD driver, HMODULE current) {
    if (looksUpNetworkEntry(flags)) return networkEntryDriver(project, flags, setup, driver, current);
    const BYTE chosen = driverOfSource(flags, driver);
    HMODULE module = current;
    if ((flags & kSourceMask) != kFirstProtocol) {
        module = loadDriverNumber(chosen);
        // The current plug-in asked for again keeps its single load.
        if (module != nullptr && module == current) FreeLibrary(module);
    }
    if (chosen == 107) {
        if (const auto internal = controllers::InternalControllerSetup(project)) {
            setup = *internal;
            return module;
        }
    }
    if (chosen != kNoDefaultsDriver) {
        std::memset(&setup, 0, sizeof setup);
        if (module != nullptr) MECPlcDriver(module).InitPlcDefaults(nullptr, &setup, &setup, nullptr, 0);
    }
    return module;
}

transfer::EncodeSettings EditorEncodeCallbacks() {
    transfer::EncodeSettings settings;
    settings.loadDriver = &loadDriver;
    settings.releaseDriver = &releaseDriver;
    settings.loadDriverByProtocol = &resolveForCodec;
    // Every encoding of the editor (download, memory check, card, USB and
    // ROM images, the project data file) gets the plug-ins' files first.
    settings.prepareDoubleProtocolFiles = [](sPROJECT& project) { PrepareDoubleProtocolFiles(project); };
    // The codec writes the image for the panel model the editor has now.
    settings.environment = CurrentEditorEnvironment();
    return settings;
}

transfer::DecodeSettings EditorDecodeSettings() {
    transfer::DecodeSettings settings;
    settings.loadDriver = &loadDriver;
    settings.releaseDriver = &releaseDriver;
    settings.loadDriverByProtocol = &resolveForCodec;
    // The codec reads the image as written for the current panel model.
    settings.environment = CurrentEditorEnvironment();
    settings.askUploadPassword = [] {
        CWnd* main = AfxGetMainWnd();
        return transferdialogs::AskUploadPassword(main != nullptr ? main->m_hWnd : nullptr);
    };
    settings.showMessage = [](const char* text) { MessageBox(nullptr, text, PavGetCaption(), MB_OK | MB_ICONEXCLAMATION); };
    settings.releaseProject = &model::ReleaseProjectImage;
    // The first and second protocol's plug-ins adjust the loaded project.
    settings.adjustProject = [](HGLOBAL project) {
        if (auto* loaded = win32::resolveAs<sPROJECT>(project)) AfterProjectLoad(*loaded);
    };
    settings.internalControllerEnabled = g_pControllerMgr != nullptr && g_pControllerMgr->IsInternalControllerEnabled() != 0;
    settings.proxyInternalController = [](WORD runtime) {
        constexpr unsigned short kInternalControllerDll = 89;
        MECPlcDriver driver;
        if (driver.LoadDriverByDllCode(kInternalControllerDll)) driver.ProxyToDll(runtime);
        driver.FreeDrivers();
    };
    return settings;
}

HGLOBAL DecodeUploadedImage(HGLOBAL bytes, DWORD length) { return decodeImageWithRecipes(bytes, length, 0); }

namespace {

HGLOBAL decodeImageWithRecipes(HGLOBAL bytes, DWORD length, HGLOBAL recipeDefaults) {
    HMODULE codec = LoadLibrary(kPanelImageCodecFile);
    if (codec == nullptr) {
        MessageBox(nullptr, "P32SAVEGET.DLL not found", PavGetCaption(), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    const HGLOBAL image = imagePart(bytes, length, codec);
    if (image == 0 || GetProcAddress(codec, "GetProject") == nullptr) {
        if (image != 0) GlobalFree(image);
        FreeLibrary(codec);
        showCorrupted();
        return 0;
    }
    // A refused password has said why; any other refusal is a bad image.
    bool refusedPassword = false;
    transfer::DecodeSettings settings = EditorDecodeSettings();
    settings.showMessage = [&refusedPassword](const char* text) {
        refusedPassword = true;
        MessageBox(nullptr, text, PavGetCaption(), MB_OK | MB_ICONEXCLAMATION);
    };
    transfer::DecodeResult result;
    const HGLOBAL project = transfer::DecodePanelImage({static_cast<DWORD>(image), 0, 0}, nullptr, nullptr, 0,
                                                       static_cast<VADDR>(recipeDefaults), result, codec, settings);
    GlobalFree(image);
    if (project == 0 && !refusedPassword) showCorrupted();
    return project;
}

// The pictures of a graphics image into the decoded project: flag bit 0 the
// project's external memory.
void decodeGraphics(HGLOBAL project, HGLOBAL graphics, DWORD size, bool externalMemory) {
    const DWORD flags = (externalMemory ? GFX_FLAG_PIXEL_FORMAT : 0) | shell::EightColourGraphicsFlag();
    shell::DecodeGraphicsIntoProject(project, win32::resolve(graphics, size), flags);
}

}  // namespace

void ShowProjectCorrupted() { showCorrupted(); }

images::ImageReaders EditorImageReaders(bool& reported) {
    images::ImageReaders readers;
    if (g_pOptionsMgr != nullptr) readers.recipeUpload = g_pOptionsMgr->nRecipeUpload;
    readers.decodeImage = [&reported](HGLOBAL image, DWORD size, HGLOBAL recipeDefaults, bool& externalMemory) {
        reported = true;
        const HGLOBAL project = decodeImageWithRecipes(image, size, recipeDefaults);
        if (const auto* root = project != 0 ? win32::resolveAs<BYTE>(project) : nullptr)
            externalMemory = root[projectrecord::kExtendedMemoryCode] != 0;
        return project;
    };
    readers.decodeGraphics = &decodeGraphics;
    return readers;
}
