/*
 * Reads and writes the string table's entry count and memory handle at fixed byte offsets inside a
 * project, which must not be null.
 */
#include "StringFolderHost.h"

#include <cstring>

namespace pavutil2mfc {
namespace {

template <typename T>
T readField(const sPROJECT* host, std::size_t offset) {
    T value{};
    // memcpy also works at offsets that are not aligned for T, where reading through a cast
    // pointer would not be valid.
    std::memcpy(&value, reinterpret_cast<const BYTE*>(host) + offset, sizeof value);
    return value;
}

template <typename T>
void writeField(sPROJECT* host, std::size_t offset, T value) {
    std::memcpy(reinterpret_cast<BYTE*>(host) + offset, &value, sizeof value);
}

}  // namespace

WORD folderEntryCount(const sPROJECT* host) { return readField<WORD>(host, kFolderCountOffset); }

void setFolderEntryCount(sPROJECT* host, WORD count) { writeField(host, kFolderCountOffset, count); }

HGLOBAL folderTableHandle(const sPROJECT* host) { return readField<HGLOBAL>(host, kFolderHandleOffset); }

void setFolderTableHandle(sPROJECT* host, HGLOBAL table) { writeField(host, kFolderHandleOffset, table); }

}  // namespace pavutil2mfc
