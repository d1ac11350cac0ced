// Fuzz entry for the panel image decoder: any bytes go through GetProject's
// pass with the reference plug-in as the image's controller; a project that
// comes out is freed whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "CodecSupport.h"
#include "DecodingPass.h"
#include "P32SAVEGET.h"
#include "PictureRecords.h"
#include "ProjectFields.h"
#include "StringFolder.h"
#include "UtilityFrame.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"

namespace {

HMODULE plugin = nullptr;
std::vector<VADDR> allocated;

// The codec's blocks of this run, freed after it.
VADDR trackingAllocator(DWORD size) {
    const VADDR block = AppFmallocExport(size);
    if (block) allocated.push_back(block);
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

void freeHandle(const BYTE* record, std::size_t at) {
    DWORD handle = 0;
    std::memcpy(&handle, record + at, 4);
    if (handle) GlobalFree(handle);
}

// A communication record's table of further records, each with its own
// table (the decoder builds two levels at most).
void freeRecordTable(const BYTE* record, int depth = 0) {
    DWORD handle = 0;
    WORD count = 0;
    std::memcpy(&count, record + saveget::comm::kSetCount, 2);
    std::memcpy(&handle, record + saveget::comm::kSetTable, 4);
    if (!handle) return;
    const auto children = win32::resolve(handle, std::size_t{count} * 64);
    for (std::size_t i = 0; i < count && !children.empty() && depth < 1; ++i)
        freeRecordTable(children.data() + 64 * i, depth + 1);
    GlobalFree(handle);
}

// The value lists of the pages' fields and of their sub-fields.
void freeFieldLists(const BYTE* fields, WORD count, int depth = 0) {
    for (WORD i = 0; i < count; ++i) {
        const BYTE* field = fields + 111 * i;
        freeHandle(field, 32);
        freeHandle(field, 42);
        WORD subCount = 0;
        DWORD subTable = 0;
        std::memcpy(&subCount, field + 97, 2);
        std::memcpy(&subTable, field + 99, 4);
        const auto subs = win32::resolve(subTable, std::size_t{subCount} * 111);
        if (depth < 1 && !subs.empty()) freeFieldLists(subs.data(), subCount, depth + 1);
    }
}

void freePageLists(const sPROJECT& project) {
    const auto pages = win32::resolve(project.pages, std::size_t{project.pageCount} * 76);
    for (WORD p = 0; p < project.pageCount && !pages.empty(); ++p) {
        WORD count = 0;
        DWORD table = 0;
        std::memcpy(&count, pages.data() + 76 * p + 50, 2);
        std::memcpy(&table, pages.data() + 76 * p + 52, 4);
        const auto fields = win32::resolve(table, std::size_t{count} * 111);
        if (!fields.empty()) freeFieldLists(fields.data(), count);
    }
}

// The bitmaps of the first picture table (the tables themselves are the
// codec's allocator's).
void freePictures(const BYTE* bytes) {
    WORD count = 0;
    DWORD table = 0;
    std::memcpy(&count, bytes + saveget::project::kPictureCount, 2);
    std::memcpy(&table, bytes + saveget::project::kPictures, 4);
    const auto entries = win32::resolve(table, std::size_t{count} * saveget::kPictureEntrySize);
    for (WORD i = 0; i < count && !entries.empty(); ++i) freeHandle(entries.data() + saveget::kPictureEntrySize * i, 9);
}

void releaseProject(HGLOBAL handle) {
    auto* project = static_cast<sPROJECT*>(GlobalLock(handle));
    const BYTE* bytes = reinterpret_cast<const BYTE*>(project);
    freeRecordTable(bytes + saveget::project::kNetworkRecord);
    DWORD second = 0;
    std::memcpy(&second, bytes + saveget::project::kSecondProtocol, 4);
    if (const auto block = win32::resolve(second, saveget::secondprotocol::kSize); !block.empty())
        freeRecordTable(block.data() + saveget::secondprotocol::kCommRecord);
    for (std::size_t at : {saveget::project::kPasswords, saveget::project::kCharData,
                           saveget::project::kByteBlockA, saveget::project::kByteBlockA + 4,
                           saveget::project::kTextList, saveget::project::kRaw})
        freeHandle(bytes, at);
    DWORD storedB = 0;
    std::memcpy(&storedB, bytes + saveget::project::kRemoteAccess, 4);
    if (const auto record = win32::resolve(storedB, 8); !record.empty()) freeHandle(record.data(), 4);
    freeRecordTable(bytes + saveget::project::kCommRecord);
    freePageLists(*project);
    freePictures(bytes);
    freeHandle(bytes, saveget::project::kListBlock);  // the plug-in extension record
    for (WORD index = project->stringCount; index > 0; --index)
        for (int uses = 0; uses < 0x10000 && RemoveString(index, project, nullptr, 0, TRUE); ++uses) {
        }
    if (project->strings) GlobalFree(project->strings);
    GlobalUnlock(handle);
    GlobalFree(handle);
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
    if (project) releaseProject(project);
    for (VADDR block : allocated) win32::heapFree(block);
    allocated.clear();
    GlobalFree(image);
    return 0;
}
