// Default-language values of the project's multi-language block. Every block
// reached through the root record is resolved with its size, and only the
// entries that lie inside both the source and the destination are copied.
#include "MultiLangDefaults.h"

#include <algorithm>
#include <span>

#include "ByteFields.h"
#include "UtilityFrame.h"
#include "sPAGEREC.h"
#include "sPROJECT.h"
#include "win32/memory.h"

using pavutil1::readField;
using pavutil1::writeField;

namespace {

constexpr std::size_t kLanguageRecordSize = 11;
constexpr std::size_t kFirstArrayAt = 3;   // in the first language record
constexpr std::size_t kSecondArrayAt = 7;
constexpr std::size_t kEntrySize = 20;
constexpr std::size_t kOverlayCount = 9;
constexpr std::size_t kOverlayPointersAt = 10;
constexpr std::size_t kOverlayRecordReach = 34;  // bytes 10 to 33 are read

// Page record fields that the first array mirrors.
constexpr std::size_t kPageRowAt = 49;
constexpr std::size_t kPageCharLayerAt = 45;
constexpr std::size_t kPageAttributeLayerAt = 56;

std::span<BYTE> wholeBlock(VADDR address) { return win32::resolve(address); }

std::size_t pagesInBlock(const sPROJECT& project) {
    return std::min<std::size_t>(project.pageCount, wholeBlock(project.pages).size() / sizeof(sPAGEREC));
}

// A block from the host allocator, zeroed; 0 when there is no allocator or memory.
VADDR allocateFromHost(std::size_t bytes) {
    APPFMALLOCPROC allocate = GetAppFmalloc();
    const VADDR block = allocate ? allocate(static_cast<DWORD>(bytes)) : 0;
    if (block == 0) return 0;
    auto span = win32::resolve(block, bytes);
    if (bytes != 0 && span.empty()) return 0;
    std::fill(span.begin(), span.end(), BYTE{0});
    return block;
}

std::span<BYTE> overlayRecord(const sPROJECT& project, std::size_t k) {
    const auto table = win32::resolve(project.overlayTable, kOverlayPointersAt + kOverlayCount * sizeof(VADDR));
    if (table.empty()) return {};
    return win32::resolve(readField<VADDR>(table, kOverlayPointersAt + k * sizeof(VADDR)), kOverlayRecordReach);
}

bool hasOverlays(const sPROJECT& project) { return project.overlayTablePresent != 0 && project.overlayTable != 0; }

void copyPagesToArray(const sPROJECT& project, std::span<BYTE> array) {
    const auto pages = wholeBlock(project.pages);
    const std::size_t count = std::min(pagesInBlock(project), array.size() / kEntrySize);
    for (std::size_t i = 0; i < count; ++i) {
        const auto page = pages.subspan(i * sizeof(sPAGEREC), sizeof(sPAGEREC));
        auto entry = array.subspan(i * kEntrySize, kEntrySize);
        writeField<BYTE>(entry, 0, readField<BYTE>(page, kPageRowAt));
        writeField<DWORD>(entry, 12, readField<DWORD>(page, kPageCharLayerAt));
        writeField<DWORD>(entry, 16, readField<DWORD>(page, kPageAttributeLayerAt));
    }
}

void copyArrayToPages(const sPROJECT& project, std::span<const BYTE> array) {
    const auto pages = wholeBlock(project.pages);
    const std::size_t count = std::min(pagesInBlock(project), array.size() / kEntrySize);
    for (std::size_t i = 0; i < count; ++i) {
        auto page = pages.subspan(i * sizeof(sPAGEREC), sizeof(sPAGEREC));
        const auto entry = array.subspan(i * kEntrySize, kEntrySize);
        writeField<BYTE>(page, kPageRowAt, readField<BYTE>(entry, 0));
        writeField<DWORD>(page, kPageCharLayerAt, readField<DWORD>(entry, 12));
        writeField<DWORD>(page, kPageAttributeLayerAt, readField<DWORD>(entry, 16));
    }
}

void copyOverlaysToArray(const sPROJECT& project, std::span<BYTE> array) {
    for (std::size_t k = 0; k < kOverlayCount; ++k) {
        const auto record = overlayRecord(project, k);
        if (record.empty()) continue;
        auto entry = array.subspan(k * kEntrySize, kEntrySize);
        writeField<WORD>(entry, 0, readField<WORD>(record, 10));
        writeField<WORD>(entry, 2, readField<WORD>(record, 14));
        writeField<DWORD>(entry, 12, readField<DWORD>(record, 26));
        writeField<DWORD>(entry, 16, readField<DWORD>(record, 30));
    }
}

void copyArrayToOverlays(const sPROJECT& project, std::span<const BYTE> array) {
    const std::size_t count = std::min(kOverlayCount, array.size() / kEntrySize);
    for (std::size_t k = 0; k < count; ++k) {
        auto record = overlayRecord(project, k);
        if (record.empty()) continue;
        const auto entry = array.subspan(k * kEntrySize, kEntrySize);
        writeField<WORD>(record, 10, readField<WORD>(entry, 0));
        writeField<WORD>(record, 14, readField<WORD>(entry, 2));
        writeField<DWORD>(record, 26, readField<DWORD>(entry, 12));
        writeField<DWORD>(record, 30, readField<DWORD>(entry, 16));
    }
}

}  // namespace

extern "C" BOOL DefaultToMultiLang(sPROJECT* project) {
    if (!project) return FALSE;
    if (project->languages == 0) return TRUE;
    auto block = win32::resolve(project->languages, kLanguageRecordSize);
    if (block.empty()) return FALSE;
    BOOL result = TRUE;
    if (project->pageCount != 0) {
        const std::size_t bytes = std::size_t(project->languagePageEntries) * kEntrySize;
        const VADDR array = allocateFromHost(bytes);
        if (array != 0) {
            writeField<VADDR>(block, kFirstArrayAt, array);
            copyPagesToArray(*project, win32::resolve(array, bytes));
        } else {
            result = FALSE;
        }
    }
    if (hasOverlays(*project)) {
        const VADDR array = allocateFromHost(kOverlayCount * kEntrySize);
        if (array == 0) return FALSE;
        writeField<VADDR>(block, kSecondArrayAt, array);
        copyOverlaysToArray(*project, win32::resolve(array, kOverlayCount * kEntrySize));
    }
    return result;
}

extern "C" BOOL MultiLangToDefault(sPROJECT* project) {
    if (!project) return FALSE;
    if (project->languages == 0) return TRUE;
    const auto block = win32::resolve(project->languages, kLanguageRecordSize);
    if (block.empty()) return FALSE;
    BOOL result = TRUE;
    if (project->pageCount != 0) {
        const VADDR array = readField<VADDR>(block, kFirstArrayAt);
        if (array == 0)
            result = FALSE;
        else
            copyArrayToPages(*project, wholeBlock(array));
    }
    if (hasOverlays(*project)) {
        const VADDR array = readField<VADDR>(block, kSecondArrayAt);
        if (array == 0) return FALSE;
        copyArrayToOverlays(*project, wholeBlock(array));
    }
    return result;
}
