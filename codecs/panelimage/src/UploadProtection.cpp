/*
 * Copies the 13-byte upload protection block between its fixed place in the project and the image,
 * one function for each direction, with the same byte order on both sides.
 */
#include "UploadProtection.h"

#include <cstring>

#include "ProjectFields.h"

namespace saveget {
namespace {

constexpr std::size_t kProtectionBlock = 838;  // u32 word, then the 9-byte password field

}  // namespace

DWORD WriteUploadProtection(sPROJECT& project, Image& image, DWORD cursor) {
    const BYTE* block = bytesOf(project) + kProtectionBlock;
    // Byte 4 is the password's first character, so a word without a password writes nothing.
    if (block[4] == 0) return cursor;
    image.putBytes(cursor, block, kUploadProtectionSize);
    return cursor + kUploadProtectionSize;
}

void DecodeUploadProtection(sPROJECT& project, const ImageView& image, DWORD element) {
    BYTE* block = bytesOf(project) + kProtectionBlock;
    // Cleared first, so an element that the image cannot supply leaves an empty password.
    std::memset(block, 0, kUploadProtectionSize);
    if (const BYTE* source = image.at(element, kUploadProtectionSize)) std::memcpy(block, source, kUploadProtectionSize);
}

}  // namespace saveget
