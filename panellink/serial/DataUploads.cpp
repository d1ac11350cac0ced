// Reads of the data a panel collects (trends, events, alarm history) and of
// the memory-card listing: sequences of block uploads that end at the first
// block that is not full. All-or-nothing: a failed block leaves the
// destination cleared.
#include <algorithm>
#include <cstring>
#include <optional>

#include "BankBlocks.h"
#include "Checksum.h"
#include "LinkState.h"
#include "panellink/P32PANLINK.h"
#include "win32/exports.h"

using namespace panellink;

namespace {

constexpr DWORD kDataTimeout = 30000;
constexpr std::size_t kBlockReplyRoom = 516;

struct ListingBlock {
    std::vector<BYTE> data;
    bool full;
};

// One listing block; its header says how many bytes are valid, 0 meaning a
// full block. Any reply whose size disagrees with its header is bad.
std::optional<ListingBlock> readListingBlock(const std::vector<BYTE>& request, bool wide) {
    std::vector<BYTE> reply;
    if (panelRequest(kBlockUpload, request, kBlockReplyRoom, reply) != 0 || reply.size() < 2) return std::nullopt;
    if (checksum(std::span(reply).first(reply.size() - 1)) != reply.back()) return std::nullopt;
    std::size_t headerSize = wide ? 3 : 1;
    std::size_t blockSize = wide ? 512 : 128;
    if (reply.size() < headerSize + 1 || (wide && reply[0] != 0xFF)) return std::nullopt;
    std::size_t count = wide ? (reply[1] | (reply[2] << 8)) : reply[0];
    if (count > blockSize) return std::nullopt;
    std::size_t valid = count == 0 ? blockSize : count;
    if (reply.size() != valid + headerSize + 1) return std::nullopt;
    return ListingBlock{{reply.begin() + headerSize, reply.begin() + headerSize + valid}, count == 0};
}

std::vector<BYTE> listingRequest(BYTE area, BYTE type, WORD selector, DWORD window, DWORD offset, bool wide) {
    std::vector<BYTE> request{0,
                              area,
                              type,
                              static_cast<BYTE>(selector),
                              static_cast<BYTE>(selector >> 8),
                              static_cast<BYTE>(window),
                              static_cast<BYTE>(offset),
                              static_cast<BYTE>(offset >> 8),
                              0,
                              0,
                              static_cast<BYTE>(wide ? 0 : 128)};
    appendChecksum(request);
    return request;
}

bool panelTakes512() {
    BYTE identification[65] = {};
    GetSystemIdentification(identification);
    return allow_512 != 0 && (identification[37] & 0x02) != 0;
}

void clear(BYTE* destination, DWORD size) {
    if (destination) std::memset(destination, 0, size);
}

// Event and alarm history: always window 1, the offset counting the bytes
// gathered so far.
DWORD uploadHistory(BYTE area, DWORD size, BYTE* destination) {
    if (destination == nullptr) return 0;
    bool wide = panelTakes512();
    clear(destination, size);
    CommandSettings settings(kDataTimeout, 2);
    std::vector<BYTE> gathered;
    for (;;) {
        if (gathered.size() > 0xFFFF) return 0;
        auto block = readListingBlock(
            listingRequest(area, wide ? 128 : 0, 0, 1, static_cast<DWORD>(gathered.size()), wide), wide);
        if (!block) return 0;
        gathered.insert(gathered.end(), block->data.begin(), block->data.end());
        if (!block->full) break;
    }
    std::memcpy(destination, gathered.data(), std::min<std::size_t>(size, gathered.size()));
    return static_cast<DWORD>(gathered.size());
}

// The card's file listing in 128-byte blocks; at most size - 1 bytes.
std::optional<std::vector<BYTE>> uploadCardListing(DWORD size, DWORD reserved) {
    CommandSettings settings(kDataTimeout, 2);
    std::vector<BYTE> listing;
    for (DWORD position = 0;; position += 128) {
        DWORD window = position / 32768 + 1;
        if (window > 0xFF) return std::nullopt;
        auto block = readListingBlock(listingRequest(137, 6, 0, window, position % 32768, false), false);
        if (!block) return std::nullopt;
        listing.insert(listing.end(), block->data.begin(), block->data.end());
        if (listing.size() >= size || listing.size() + reserved > size) return std::nullopt;
        if (!block->full) return listing;
    }
}

constexpr BYTE kCardManagement = 79;
constexpr std::size_t kCardReplySize = 30;

std::optional<std::vector<BYTE>> cardRequest(BYTE group, BYTE operation, std::optional<BYTE> argument) {
    CommandSettings settings(kDataTimeout, 2);
    std::vector<BYTE> request(10, 0);
    request.push_back(group);
    request.push_back(operation);
    if (argument) request.push_back(*argument);
    appendChecksum(request);
    std::vector<BYTE> reply;
    if (panelRequest(kCardManagement, request, kCardReplySize, reply) != 0) return std::nullopt;
    return reply;
}

DWORD cardCommandResult(const std::optional<std::vector<BYTE>>& reply) {
    if (!reply) return 1;
    return reply->size() == kCardReplySize ? 0 : 2;
}

WORD bigEndian16(const BYTE* p) { return static_cast<WORD>((p[0] << 8) | p[1]); }
DWORD bigEndian32(const BYTE* p) {
    return (DWORD{p[0]} << 24) | (DWORD{p[1]} << 16) | (DWORD{p[2]} << 8) | p[3];
}

}  // namespace

WIN32_EXPORT DWORD UploadTrendsData(DWORD size, BYTE* destination, DWORD secondArea, WORD selector) {
    if (destination == nullptr) return 0;
    bool wide = panelTakes512();
    DWORD blockSize = wide ? 512 : 128;
    clear(destination, size);
    CommandSettings settings(kDataTimeout, 2);
    std::vector<BYTE> gathered;
    for (DWORD position = 0;; position += blockSize) {
        DWORD window = position / 32768 + 1;
        if (window > 0xFF) return 0;
        auto block = readListingBlock(
            listingRequest(secondArea ? 140 : 12, wide ? 128 : 0, selector, window, position % 32768, wide), wide);
        if (!block) return 0;
        gathered.insert(gathered.end(), block->data.begin(), block->data.end());
        // One byte of the caller's room must stay free.
        if (gathered.size() >= size) return 0;
        if (!block->full) break;
    }
    std::memcpy(destination, gathered.data(), gathered.size());
    return static_cast<DWORD>(gathered.size());
}

WIN32_EXPORT DWORD UploadEventsData(DWORD size, BYTE* destination) { return uploadHistory(15, size, destination); }

WIN32_EXPORT DWORD UploadAlarmsData(DWORD size, BYTE* destination) { return uploadHistory(16, size, destination); }

WIN32_EXPORT DWORD UploadSSFDCFileProperties(DWORD size, BYTE* destination) {
    if (destination == nullptr) return 0;
    clear(destination, size);
    auto listing = uploadCardListing(size, 4);
    if (!listing) return 0;
    DWORD count = static_cast<DWORD>(listing->size());
    std::memcpy(destination, &count, 4);
    std::memcpy(destination + 4, listing->data(), listing->size());
    return 1;
}

WIN32_EXPORT DWORD UploadSSFDCFileProperties2(DWORD size, BYTE* destination) {
    if (destination == nullptr) return 0;
    clear(destination, size);
    auto listing = uploadCardListing(size, 0);
    if (!listing) return 0;
    std::memcpy(destination, listing->data(), listing->size());
    return static_cast<DWORD>(listing->size());
}

WIN32_EXPORT DWORD UploadSSFDCProperties(sSSFDCPROPERTY* record) {
    linkState().retryCount = 6;
    if (record == nullptr) return 0;
    CommandSettings settings(kDataTimeout, 6);
    auto block = readListingBlock(listingRequest(128, 6, 0, 1, 0, false), false);
    if (!block || block->data.size() < sizeof(sSSFDCPROPERTY)) return 0;
    const BYTE* p = block->data.data();
    std::memcpy(record->reserved, p, sizeof record->reserved);
    record->value12 = bigEndian16(p + 12);
    record->value14 = bigEndian16(p + 14);
    record->value16 = bigEndian16(p + 16);
    record->value18 = bigEndian32(p + 18);
    record->value22 = bigEndian32(p + 22);
    record->value26 = bigEndian32(p + 26);
    return 1;
}

WIN32_EXPORT DWORD GetManageSsfdcStatus(BYTE* record) {
    auto reply = cardRequest(1, 1, std::nullopt);
    if (!reply) return 1;
    if (!hasChecksummedSize(*reply, kCardReplySize)) return 2;
    if (record) std::memcpy(record, reply->data(), kCardReplySize - 1);
    return 0;
}

WIN32_EXPORT DWORD SetActiveSSFDC(BYTE card) { return cardCommandResult(cardRequest(2, 3, card)); }

WIN32_EXPORT DWORD FormatActiveSSFDC() { return cardCommandResult(cardRequest(2, 4, std::nullopt)); }

WIN32_EXPORT DWORD DeleteFileOnMirak(BYTE area, BYTE type, BYTE p3) {
    CommandSettings settings(kDataTimeout, linkState().retryCount);
    std::vector<BYTE> request{0, static_cast<BYTE>(area + 128), type, p3, static_cast<BYTE>(linkState().fontSubtype),
                              1, 0, 0, 0, 0, 1, 0};
    appendChecksum(request);
    std::vector<BYTE> reply;
    if (panelRequest(kBlockDownload, request, 16, reply) != 0) return 1;
    return reply.size() == 2 && reply[0] == reply[1] ? 0 : 2;
}
