#include "NetworkBlocks.h"

#include <algorithm>
#include <cstring>

#include "DriverBinding.h"
#include "ImageOffsets.h"
#include "PassState.h"
#include "SettingDecoders.h"
#include "ProjectFields.h"
#include "UploadFields.h"
#include "win32/memory.h"

namespace saveget {
namespace {

// A length and the bytes of a stored block; absent when empty or unreachable.
DWORD writeStored(Image& image, DWORD cursor, DWORD length, VADDR block) {
    if (length == 0) return cursor;
    const auto bytes = win32::resolve(block, length);
    if (bytes.empty()) return cursor;
    image.put32(cursor, length);
    image.putBytes(cursor + 4, bytes.data(), length);
    return cursor + 4 + length;
}

// The block's bytes in a global block; 0 when they leave the image or no
// memory is left.
HGLOBAL storedCopy(const ImageView& image, DWORD element, DWORD& length) {
    length = image.u32(element);
    const BYTE* bytes = image.at(element + 4, length);
    if (!bytes || length == 0) return length = 0, 0;
    const HGLOBAL block = AllocateGlobalForProject(length);
    const auto target = win32::resolve(block, length);
    if (target.empty()) return length = 0, 0;
    std::memcpy(target.data(), bytes, length);
    return block;
}

}  // namespace

DWORD WriteNetworkBlock(sPROJECT& project, Image& image, DWORD cursor) {
    if (!IsNetworkProject(project)) return cursor;
    for (DWORD i = 0; i < kNetworkBlockSize; ++i) image.put8(cursor + i, 0);
    const BYTE options = projectByte(project, project::kExtendedOptions);
    image.put8(cursor + 3, static_cast<BYTE>((options & 0x03) | (~options & 0x0C)));
    image.put8(cursor + 4, projectByte(project, project::kNetworkBytes));
    image.put8(cursor + 5, 1);
    image.put16(cursor + 6, static_cast<WORD>((cursor + 8) % kImagePageSize));
    image.put8(cursor + 9, 2);
    image.put8(cursor + 12, projectByte(project, project::kNetworkBytes + 1));
    image.put8(cursor + 13, projectByte(project, project::kNetworkBytes + 2));
    DWORD start = cursor;
    DWORD end = cursor + kNetworkBlockSize;
    if (const WORD shift = image.KeepInPage(start, end)) FixNetworkOffsets(image, start, shift);
    CurrentPass().elementStart = start;
    return end;
}

void FixNetworkOffsets(Image& image, DWORD block, DWORD shift) {
    const BYTE count = image.get8(block + 5);
    for (DWORD i = 0; i < count; ++i) {
        const DWORD at = block + 6 + 2 * i;
        image.put16(at, static_cast<WORD>((image.get16(at) + shift) % kImagePageSize));
    }
}

DWORD WriteStoredBlockA(sPROJECT& project, Image& image, DWORD cursor) {
    return writeStored(image, cursor, projectDword(project, project::kRawLength),
                       projectDword(project, project::kRaw));
}

DWORD WriteStoredBlockB(sPROJECT& project, Image& image, DWORD cursor) {
    const auto record = win32::resolve(projectDword(project, project::kRemoteAccess), 8);
    if (record.empty()) return cursor;
    return writeStored(image, cursor, readField<DWORD>(record.data(), 0), readField<DWORD>(record.data(), 4));
}

DWORD WriteTransferSetup(sPROJECT& project, Image& image, DWORD cursor) {
    const BYTE options = projectByte(project, project::kTransferOptions);
    if (!(options & 0x06)) return cursor;
    for (DWORD i = 0; i < kTransferSetupSize; ++i) image.put8(cursor + i, 0);
    image.put8(cursor, 2);
    image.put8(cursor + 1, (options >> 1) & 3);
    image.put16(cursor + 2, kTransferCopy);
    const auto extension = win32::resolve(projectDword(project, project::kSetupBlock), setupext::kSize);
    const VADDR transfer = extension.empty() ? 0 : readField<VADDR>(extension.data(), setupext::kProxyRecord);
    const auto leading = win32::resolve(transfer, 2);
    if (!leading.empty()) {
        const DWORD count = std::min<DWORD>(readField<WORD>(leading.data(), 0), kTransferCopy);
        // A block shorter than it claims gives what it holds.
        const auto bytes = win32::resolve(transfer);
        image.putBytes(cursor + 4, bytes.data(), std::min<DWORD>(count, static_cast<DWORD>(bytes.size())));
    }
    return cursor + kTransferSetupSize;
}

DWORD WritePanelInfoCopy(sPROJECT& project, Image& image, DWORD cursor) {
    const auto info = win32::resolve(projectDword(project, project::kPanelInfo));
    if (info.size() < 4) return cursor;
    for (DWORD i = 0; i < kPanelInfoCopySize; ++i) image.put8(cursor + i, 0);
    const DWORD size = std::min<DWORD>({readField<DWORD>(info.data(), 0), kPanelInfoCopySize,
                                        static_cast<DWORD>(info.size())});
    image.putBytes(cursor, info.data(), size);
    return cursor + kPanelInfoCopySize;
}

void DecodeStoredBlockA(sPROJECT& project, const ImageView& image, DWORD element) {
    DWORD length = 0;
    const HGLOBAL block = storedCopy(image, element, length);
    writeField<DWORD>(&project, project::kRawLength, length);
    writeField<HGLOBAL>(&project, project::kRaw, block);
}

void DecodeStoredBlockB(sPROJECT& project, const ImageView& image, DWORD element) {
    const VADDR record = AllocateForProject(8);
    BYTE* bytes = record ? win32::resolve(record, 8).data() : nullptr;
    if (!bytes) return;
    DWORD length = 0;
    const HGLOBAL block = storedCopy(image, element, length);
    writeField<DWORD>(bytes, 0, length);
    writeField<HGLOBAL>(bytes, 4, block);
    writeField<VADDR>(&project, project::kRemoteAccess, record);
}

}  // namespace saveget
