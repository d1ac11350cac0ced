// The compiled resource file format (as the resource compiler writes it):
// a sequence of entries, each starting on a 4-byte boundary:
//   DWORD dataSize, DWORD headerSize,
//   type, name: 0xFFFF and a WORD number, or a NUL-terminated UTF-16 text,
//   padding to 4 bytes,
//   DWORD dataVersion, WORD memoryFlags, WORD language, DWORD version,
//   DWORD characteristics,
//   then dataSize bytes of data and padding to 4 bytes.
// The file starts with an empty entry of type 0, which carries no resource.
#include <cstring>

#include "win32/resources.h"

namespace win32 {

namespace {

constexpr std::size_t kMinimumHeader = 32;
constexpr std::size_t kTrailingFields = 16;
constexpr std::size_t kLanguageInTrailer = 6;

std::size_t alignUp4(std::size_t value) { return (value + 3) & ~std::size_t{3}; }

template <typename T>
T readAt(std::span<const BYTE> bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

char16_t upperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// Reads a type or name at `offset` of the header and moves past it; nullopt
// when it runs past the header or is an empty text.
std::optional<ResourceId> readId(std::span<const BYTE> header, std::size_t& offset) {
    if (header.size() - offset < sizeof(WORD)) return std::nullopt;
    if (readAt<WORD>(header, offset) == 0xFFFF) {
        if (header.size() - offset < 2 * sizeof(WORD)) return std::nullopt;
        ResourceId id{readAt<WORD>(header, offset + sizeof(WORD)), {}};
        offset += 2 * sizeof(WORD);
        return id;
    }
    ResourceId id;
    for (; header.size() - offset >= sizeof(WORD); offset += sizeof(WORD)) {
        const auto c = readAt<char16_t>(header, offset);
        if (c == 0) {
            offset += sizeof(WORD);
            if (id.text.empty()) return std::nullopt;
            return id;
        }
        id.text.push_back(upperAscii(c));
    }
    return std::nullopt;
}

// Parses the entry at `offset`; nullopt when damaged. `next` receives where
// the following entry starts.
std::optional<ResourceEntry> readEntry(std::span<const BYTE> bytes, std::size_t offset, std::size_t& next) {
    const std::size_t left = bytes.size() - offset;
    if (left < 2 * sizeof(DWORD)) return std::nullopt;
    const std::size_t dataSize = readAt<DWORD>(bytes, offset);
    const std::size_t headerSize = readAt<DWORD>(bytes, offset + sizeof(DWORD));
    if (headerSize < kMinimumHeader || headerSize % 4 != 0 || headerSize > left || dataSize > left - headerSize)
        return std::nullopt;
    const auto header = bytes.subspan(offset, headerSize);
    std::size_t position = 2 * sizeof(DWORD);
    auto type = readId(header, position);
    if (!type) return std::nullopt;
    auto name = readId(header, position);
    if (!name) return std::nullopt;
    position = alignUp4(position);
    if (position > headerSize || headerSize - position < kTrailingFields) return std::nullopt;

    ResourceEntry entry{std::move(*type), std::move(*name), readAt<WORD>(header, position + kLanguageInTrailer),
                        offset + headerSize, dataSize};
    // The last entry may end without its padding.
    next = std::min(alignUp4(entry.offset + dataSize), bytes.size());
    return entry;
}

}  // namespace

std::optional<std::vector<ResourceEntry>> parseResourceFile(std::span<const BYTE> bytes) {
    std::vector<ResourceEntry> entries;
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        std::size_t next = 0;
        auto entry = readEntry(bytes, offset, next);
        if (!entry) return std::nullopt;
        const bool placeholder = entry->type.isNumber() && entry->type.number == 0;
        if (!placeholder) entries.push_back(std::move(*entry));
        offset = next;
    }
    return entries;
}

}  // namespace win32
