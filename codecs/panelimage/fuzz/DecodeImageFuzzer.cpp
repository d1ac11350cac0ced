// Fuzz entry for the panel image decoder: any bytes go through GetProject's
// pass with the reference plug-in's build that has the extension query as the
// image's controller; a project that comes out is freed whole by the editor's
// release of a project image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "CodecSupport.h"
#include "DecodingPass.h"
#include "P32SAVEGET.h"
#include "model/chunks/ProjectImage.h"
#include "ProjectFields.h"
#include "StringFolder.h"
#include "UtilityFrame.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"

namespace {

HMODULE plugin = nullptr;
// The codec's blocks of this run with their serials, freed after it unless
// the project's release gave them back already.
std::vector<std::pair<VADDR, std::uint64_t>> allocated;

VADDR trackingAllocator(DWORD size) {
    const VADDR block = AppFmallocExport(size);
    if (block) allocated.emplace_back(block, win32::blockSerial(block));
    return block;
}

// The plug-in stays loaded for the whole run.
HMODULE load(DWORD, DriverRequest*) { return plugin; }
void release(HMODULE) {}
HMODULE loadByProtocol(WORD, sPROJECT*, WORD, uPLCSETUP*, WORD, HMODULE) { return nullptr; }

bool prepare() {
    SetAppFmalloc(&AppFmallocExport);
    saveget::SetCodecAllocator(&trackingAllocator);
    // A damaged image asks whether to go on: the fuzz run always does.
    win32::setMessageBoxPresenter([](const win32::MessageBoxRequest&) { return IDYES; });
    // An uploaded Forth program is written to the user's data folder: the
    // run keeps its own.
    setenv("XDG_DATA_HOME", (std::filesystem::temp_directory_path() / "panelimage_fuzz_data").c_str(), 1);
    // The reference plug-in's build with the extension query (ordinal 75),
    // so the plug-in extension block is read as well.
    plugin = LoadLibrary("SaveGetReferenceExtension.dll");
    return plugin != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = prepare();
    if (!ready) return 0;
    const HGLOBAL image = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
    if (!image) return 0;
    if (size) std::memcpy(win32::resolve(image, size).data(), data, size);
    saveget::UploadCallbacks callbacks{};
    callbacks.loadDriver = &load;
    callbacks.releaseDriver = &release;
    callbacks.loadDriverByProtocol = &loadByProtocol;
    const BYTE capability[200] = {};
    // A decoding fault ends the pass with an exception, which GetProject turns
    // into its message box; the pass has freed what it made by then.
    HGLOBAL project = 0;
    try {
        project = saveget::DecodeProjectImage({image, 0, 0}, &callbacks, capability);
    } catch (...) {
        project = 0;
    }
    // The editor's own release of a project image frees what it points to.
    if (project) model::ReleaseProjectImage(project);
    for (const auto& [block, serial] : allocated)
        if (win32::blockSerial(block) == serial) win32::heapFree(block);
    allocated.clear();
    GlobalFree(image);
    return 0;
}
