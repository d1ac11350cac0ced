#include "keypad/IconResource.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace keypad {
namespace {

constexpr size_t kBitmapHeaderSize = 40;
constexpr size_t kIconDirSize = 6;
constexpr size_t kIconDirEntrySize = 16;

template <typename T>
T get(std::span<const uint8_t> bytes, size_t at) {
    T value{};
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

template <typename T>
void put(std::vector<uint8_t>& out, T value) {
    uint8_t raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    out.insert(out.end(), raw, raw + sizeof value);
}

void putPath(std::vector<uint8_t>& out, const std::string& path) {
    const size_t kept = std::min(path.size(), IconResource::kPathSize - 1);
    out.insert(out.end(), path.begin(), path.begin() + static_cast<std::ptrdiff_t>(kept));
    out.insert(out.end(), IconResource::kPathSize - kept, 0);
}

std::string getPath(std::span<const uint8_t> bytes, size_t at) {
    const auto* first = reinterpret_cast<const char*>(bytes.data() + at);
    return std::string(first, strnlen(first, IconResource::kPathSize));
}

uint64_t rowBytes(uint64_t width, uint64_t bits) { return (width * bits + 31) / 32 * 4; }

void putEntry(std::vector<uint8_t>& out, const IconImage& image) {
    put<uint32_t>(out, image.width);
    put<uint32_t>(out, image.height);
    put<uint32_t>(out, image.bitDepth);
    put<uint32_t>(out, 0);
    put<uint32_t>(out, static_cast<uint32_t>(image.data.size()));
    put<uint32_t>(out, 0);
    put<uint32_t>(out, 0);
    put<uint32_t>(out, 0);
}

// Entry fields come from the image's own bitmap header, which is what the
// drawing uses.
IconImage imageFrom(std::span<const uint8_t> data) {
    IconImage image;
    image.width = static_cast<uint32_t>(get<int32_t>(data, 4));
    image.height = static_cast<uint32_t>(get<int32_t>(data, 8) / 2);
    image.bitDepth = static_cast<uint32_t>(get<uint16_t>(data, 12)) * get<uint16_t>(data, 14);
    image.data.assign(data.begin(), data.end());
    return image;
}

}  // namespace

bool IconImageIsWhole(std::span<const uint8_t> data) {
    if (data.size() < kBitmapHeaderSize)
        return false;
    const uint32_t headerSize = get<uint32_t>(data, 0);
    const int32_t width = get<int32_t>(data, 4);
    const int32_t doubleHeight = get<int32_t>(data, 8);
    const uint16_t planes = get<uint16_t>(data, 12);
    const uint16_t bits = get<uint16_t>(data, 14);
    const uint32_t coloursUsed = get<uint32_t>(data, 32);
    if (headerSize < kBitmapHeaderSize || headerSize > data.size() || width <= 0 || doubleHeight <= 0 ||
        doubleHeight % 2 != 0 || planes != 1)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    const uint64_t colours = coloursUsed != 0 ? coloursUsed : (bits <= 8 ? (1u << bits) : 0u);
    const uint64_t height = static_cast<uint64_t>(doubleHeight) / 2;
    const uint64_t needed = uint64_t{headerSize} + colours * 4 + rowBytes(static_cast<uint64_t>(width), bits) * height +
                            rowBytes(static_cast<uint64_t>(width), 1) * height;
    return needed <= data.size();
}

size_t IconMaskOffset(std::span<const uint8_t> data) {
    if (!IconImageIsWhole(data))
        return data.size();
    const uint16_t bits = get<uint16_t>(data, 14);
    const uint32_t coloursUsed = get<uint32_t>(data, 32);
    const uint64_t colours = coloursUsed != 0 ? coloursUsed : (bits <= 8 ? (1u << bits) : 0u);
    const uint64_t height = static_cast<uint64_t>(get<int32_t>(data, 8)) / 2;
    return static_cast<size_t>(get<uint32_t>(data, 0) + colours * 4 +
                               rowBytes(static_cast<uint64_t>(get<int32_t>(data, 4)), bits) * height);
}

std::optional<IconResource> ParseIconFile(std::span<const uint8_t> bytes) {
    if (bytes.size() < kIconDirSize || get<uint16_t>(bytes, 0) != 0 || get<uint16_t>(bytes, 2) != 1)
        return std::nullopt;
    const size_t count = get<uint16_t>(bytes, 4);
    if (count == 0 || (bytes.size() - kIconDirSize) / kIconDirEntrySize < count)
        return std::nullopt;
    IconResource icon;
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = kIconDirSize + i * kIconDirEntrySize;
        const uint64_t size = get<uint32_t>(bytes, entry + 8);
        const uint64_t offset = get<uint32_t>(bytes, entry + 12);
        if (offset > bytes.size() || size > bytes.size() - offset)
            return std::nullopt;
        const auto data = bytes.subspan(static_cast<size_t>(offset), static_cast<size_t>(size));
        if (!IconImageIsWhole(data))
            return std::nullopt;
        icon.images.push_back(imageFrom(data));
    }
    return icon;
}

std::optional<IconResource> ReadIconFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto icon = ParseIconFile(bytes);
    if (icon)
        icon->iconFile = file.string();
    return icon;
}

std::vector<uint8_t> StoreIconBlock(const IconResource& icon) {
    std::vector<uint8_t> out;
    put<int32_t>(out, icon.changed);
    putPath(out, icon.iconFile);
    putPath(out, icon.libraryFile);
    put<uint32_t>(out, static_cast<uint32_t>(icon.images.size()));
    // The header's own copy of the first entry (zeros when there is none).
    if (icon.images.empty())
        out.insert(out.end(), IconResource::kEntrySize, 0);
    else
        putEntry(out, icon.images.front());
    for (const IconImage& image : icon.images) {
        putEntry(out, image);
        out.insert(out.end(), image.data.begin(), image.data.end());
    }
    return out;
}

std::optional<IconResource> LoadIconBlock(std::span<const uint8_t> bytes, size_t& offset) {
    if (offset > bytes.size())
        return std::nullopt;
    const auto rest = bytes.subspan(offset);
    if (rest.size() < IconResource::kHeaderSize + IconResource::kEntrySize)
        return std::nullopt;
    const uint64_t count = get<uint32_t>(rest, 524);
    size_t at = IconResource::kHeaderSize + IconResource::kEntrySize;
    // Each image needs at least its entry and a bitmap header.
    if (count > (rest.size() - at) / (IconResource::kEntrySize + kBitmapHeaderSize))
        return std::nullopt;
    IconResource icon;
    icon.changed = get<int32_t>(rest, 0);
    icon.iconFile = getPath(rest, 4);
    icon.libraryFile = getPath(rest, 4 + IconResource::kPathSize);
    for (uint64_t i = 0; i < count; ++i) {
        if (rest.size() - at < IconResource::kEntrySize)
            return std::nullopt;
        const uint64_t size = get<uint32_t>(rest, at + 16);
        at += IconResource::kEntrySize;
        if (size > rest.size() - at)
            return std::nullopt;
        const auto data = rest.subspan(at, static_cast<size_t>(size));
        if (!IconImageIsWhole(data))
            return std::nullopt;
        icon.images.push_back(imageFrom(data));
        at += static_cast<size_t>(size);
    }
    offset += at;
    return icon;
}

}  // namespace keypad
