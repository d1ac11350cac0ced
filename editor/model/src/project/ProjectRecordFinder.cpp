#include "model/project/ProjectRecordFinder.h"

#include <cstring>

#include "win32/memory.h"

namespace {

constexpr int kFirstSpecialPage = 32812;
constexpr int kLastSpecialPage = 32820;
constexpr std::size_t kPagesOffset = 472;
constexpr std::size_t kOverlayFlagsOffset = 702;
constexpr std::size_t kOverlayTableOffset = 706;
constexpr std::size_t kImageTableOffset = 718;
constexpr std::size_t kImageInfoTableOffset = 722;
constexpr std::size_t kSpecialTableOffset = 770;
constexpr std::size_t kImageEntrySize = 31;
constexpr std::size_t kOverlayEntrySize = 10;

DWORD ReadDword(const BYTE* base, std::size_t offset) {
    DWORD value = 0;
    std::memcpy(&value, base + offset, sizeof value);
    return value;
}

// The 32-bit value at `address`, 0 when it lies outside its block.
DWORD ReadDwordAt(VADDR address) {
    const auto bytes = win32::resolve(address, sizeof(DWORD));
    return bytes.empty() ? 0 : ReadDword(bytes.data(), 0);
}

bool IsSpecialPage(int pageNumber) { return pageNumber >= kFirstSpecialPage; }

int SpecialIndex(int pageNumber) {
    return pageNumber <= kLastSpecialPage ? pageNumber - kFirstSpecialPage : -1;
}

}  // namespace

sPAGEREC* CProjectData::GetPageRecord(int pageNumber) const {
    if (!project_ || pageNumber < 1 || IsSpecialPage(pageNumber)) return nullptr;
    const VADDR pages = ReadDword(reinterpret_cast<const BYTE*>(project_), kPagesOffset);
    return win32::resolveAs<sPAGEREC>(pages + static_cast<VADDR>((pageNumber - 1) * sizeof(sPAGEREC)));
}

tagFIELDREC* CProjectData::GetObjectRecord(int pageNumber, int index) const {
    const sPAGEREC* page = GetPageRecord(pageNumber);
    if (!page || index < 0 || !page->fields) return nullptr;
    return win32::resolveAs<tagFIELDREC>(page->fields + static_cast<VADDR>(index * sizeof(tagFIELDREC)));
}

int CProjectData::FindObjectIndex(int pageNumber, const tagFIELDREC* record) const {
    const sPAGEREC* page = GetPageRecord(pageNumber);
    if (!page || !record) return -1;
    for (int i = 0; i < page->fieldCount; ++i)
        if (GetObjectRecord(pageNumber, i) == record) return i;
    return -1;
}

DWORD CProjectData::GetSpecialPageValue(int pageNumber) const {
    if (!project_ || !IsSpecialPage(pageNumber)) return 0;
    const int index = SpecialIndex(pageNumber);
    if (index < 0) return 0;
    const VADDR table = ReadDword(reinterpret_cast<const BYTE*>(project_), kSpecialTableOffset);
    return table ? ReadDwordAt(table + 10 + static_cast<VADDR>(index * 4)) : 0;
}

VADDR CProjectData::FindOverlayRecord(int pageNumber) const {
    if (!project_) return 0;
    const auto* root = reinterpret_cast<const BYTE*>(project_);
    if ((root[kOverlayFlagsOffset] & 0x07) == 0) return 0;
    const VADDR table = ReadDword(root, kOverlayTableOffset);
    if (!table) return 0;
    if (IsSpecialPage(pageNumber)) {
        const int index = SpecialIndex(pageNumber);
        return index < 0 ? 0 : ReadDwordAt(table + 16 + static_cast<VADDR>(index * 4));
    }
    const auto head = win32::resolve(table, 62);
    if (head.empty()) return 0;
    WORD count = 0;
    std::memcpy(&count, head.data() + 56, sizeof count);
    const VADDR entries = ReadDword(head.data(), 58);
    for (WORD i = 0; i < count; ++i) {
        const VADDR entry = entries + static_cast<VADDR>(i * kOverlayEntrySize);
        const auto bytes = win32::resolve(entry, kOverlayEntrySize);
        if (bytes.empty()) return 0;
        WORD page = 0;
        std::memcpy(&page, bytes.data() + 2, sizeof page);
        if (page == pageNumber - 1) return entry;
    }
    return 0;
}

namespace {

BYTE* TableEntry(const sPROJECT* project, std::size_t tableOffset, int index) {
    if (!project || index < 0) return nullptr;
    const VADDR table = ReadDword(reinterpret_cast<const BYTE*>(project), tableOffset);
    if (!table) return nullptr;
    const auto bytes = win32::resolve(table + static_cast<VADDR>(index * kImageEntrySize), kImageEntrySize);
    return bytes.empty() ? nullptr : bytes.data();
}

}  // namespace

BYTE* CProjectData::GetImageEntry(int index) const { return TableEntry(project_, kImageTableOffset, index); }
BYTE* CProjectData::GetImageInfoEntry(int index) const { return TableEntry(project_, kImageInfoTableOffset, index); }
