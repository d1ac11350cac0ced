// Typed access to named files on the panel's memory card, over whichever
// route is chosen: the lookup reads the card's file listing, the transfer
// moves the whole file as area-9 bank blocks.
//
// A listing record (see the card listing upload) is laid out as:
//   0     length of the record in bytes, this byte included (0 ends the list)
//   1     file type (parameter 3 of an area-9 block)
//   2     file subtype (parameter 4)
//   3     flags
//   4-7   file size in bytes, little-endian
//   17    length of the file name
//   18-   file name, no terminator
// so its first 8 bytes are the caller's file type record.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <strings.h>
#include <vector>

#include "panellink/P32PANLINK.h"
#include "win32/exports.h"

namespace {

constexpr DWORD kListingRoom = 65536;
constexpr std::size_t kRecordHead = sizeof(MirakFileType);
constexpr std::size_t kNameLengthAt = 17;
constexpr std::size_t kNameAt = 18;
constexpr BYTE kFileArea = 9;
constexpr BYTE kFileType = 6;
constexpr BYTE kOtherFiles = 64;  // parameter 3 of a file that has no listed type
constexpr DWORD kWindowSize = 32768;
constexpr DWORD kSendToPanel = 1;
constexpr DWORD kReadFromPanel = 2;
constexpr DWORD kFailed = 1;

std::optional<MirakFileType> findInListing(const std::vector<BYTE>& listing, const std::string& name) {
    std::size_t at = 0;
    while (at < listing.size()) {
        std::size_t length = listing[at];
        if (length == 0) break;
        // A record too short for its head or running past the listing ends the walk.
        if (length < kNameAt || at + length > listing.size()) break;
        const std::size_t nameLength = listing[at + kNameLengthAt];
        if (kNameAt + nameLength > length) break;
        std::string recordName(reinterpret_cast<const char*>(&listing[at + kNameAt]), nameLength);
        if (recordName.size() == name.size() && strncasecmp(recordName.c_str(), name.c_str(), name.size()) == 0) {
            MirakFileType found;
            std::memcpy(&found, &listing[at], kRecordHead);
            return found;
        }
        at += length;
    }
    return std::nullopt;
}

std::optional<MirakFileType> lookUp(const std::string& name) {
    if (name.empty()) return std::nullopt;
    std::vector<BYTE> listing(kListingRoom);
    DWORD length = UploadSSFDCFileProperties2(kListingRoom, listing.data());
    if (length == 0) return std::nullopt;
    listing.resize(length);
    return findInListing(listing, name);
}

}  // namespace

WIN32_EXPORT DWORD GetMIPSFileTypes(MirakFileType* record, LPSTR name, DWORD length) {
    if (record == nullptr || name == nullptr) return kFailed;
    auto found = lookUp(std::string(name, strnlen(name, length)));
    if (!found) return kFailed;
    *record = *found;
    return 0;
}

WIN32_EXPORT DWORD TransferEx(BYTE* buffer, DWORD /*one*/, DWORD subtype, DWORD total, DWORD largestBlock,
                              DWORD direction, DWORD grandTotal, DWORD /*alsoOne*/, LPCSTR name) {
    if (direction != kSendToPanel && direction != kReadFromPanel) return kFailed;
    if (buffer == nullptr && total != 0) return kFailed;
    BYTE fileType = kOtherFiles;
    if (name != nullptr && name[0] != '\0') {
        auto found = lookUp(name);
        // A file is read only when the card holds it; a new one is written as
        // an other panel file.
        if (found) fileType = found->type;
        else if (direction == kReadFromPanel) return kFailed;
    }
    BYTE command = direction == kSendToPanel ? 67 : 68;
    return ExBankTransferAll2(command, buffer, kFileArea, kFileType, fileType, static_cast<BYTE>(subtype), 0, total,
                              grandTotal, kWindowSize, largestBlock, 1, 0) == 0
               ? 0
               : kFailed;
}
