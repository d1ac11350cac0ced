#include "shell/RomFileDecoder.h"

#include <cstring>

#include "P32SAVEGET.h"
#include "UploadFields.h"
#include "afx/CString.h"
#include "resource.h"
#include "shell/PavimoApp.h"
#include "shell/ProjectDataFile.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"

namespace {

// The image's end pointer lies in its bytes 34 to 36.
constexpr DWORD kImageHeadSize = 37;

using GetProjectProc = HGLOBAL (*)(sPROJECTREF image, const void* callbacks, const BYTE* panelCapability);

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

// Network nodes are not served while a ROM file is read: their plug-ins are
// loaded when the project is opened.
HMODULE noDriverByProtocol(WORD, sPROJECT*, WORD, uPLCSETUP*, WORD, HMODULE) { return nullptr; }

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

HGLOBAL decodeImage(HGLOBAL image, HMODULE codec) {
    auto getProject = reinterpret_cast<GetProjectProc>(GetProcAddress(codec, "GetProject"));
    if (getProject == nullptr) return 0;
    saveget::UploadCallbacks callbacks{};
    callbacks.loadDriver = &loadDriver;
    callbacks.releaseDriver = &releaseDriver;
    callbacks.loadDriverByProtocol = &noDriverByProtocol;
    return getProject(sPROJECTREF{static_cast<DWORD>(image), 0, 0}, &callbacks, nullptr);
}

}  // namespace

HGLOBAL DecodeRomFile(const std::string& path) {
    HGLOBAL file = 0;
    DWORD length = 0;
    if (!ReadWholeFile(path, file, length)) {
        showCorrupted();
        return 0;
    }
    HMODULE codec = LoadLibrary(kPanelImageCodecFile);
    if (codec == nullptr) {
        GlobalFree(file);
        MessageBox(nullptr, "P32SAVEGET.DLL not found", PavGetCaption(), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    const HGLOBAL image = imagePart(file, length, codec);
    GlobalFree(file);
    const HGLOBAL project = image != 0 ? decodeImage(image, codec) : 0;
    if (image != 0) GlobalFree(image);
    FreeLibrary(codec);
    if (project == 0) showCorrupted();
    return project;
}
