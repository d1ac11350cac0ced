// A key's icon as the keypad file stores it: a 528-byte header (changed
// flag, source icon file, source library file, image count N), N 32-byte
// image entries and each image's data as an icon file holds it (bitmap
// header of twice the icon height, colour table, colour bits, one-bit mask).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace keypad {

struct IconImage {
    uint32_t width = 0;
    uint32_t height = 0;  // half the height of the image's bitmap header
    uint32_t bitDepth = 0;  // planes times bits per pixel
    std::vector<uint8_t> data;
};

struct IconResource {
    static constexpr size_t kHeaderSize = 528;
    static constexpr size_t kEntrySize = 32;
    static constexpr size_t kPathSize = 260;

    int32_t changed = 0;
    std::string iconFile;  // at most 259 bytes are kept
    std::string libraryFile;
    std::vector<IconImage> images;
};

// The images of an .ico file; nothing when the file is missing or any image
// does not hold what its bitmap header announces.
std::optional<IconResource> ReadIconFile(const std::filesystem::path& file);
std::optional<IconResource> ParseIconFile(std::span<const uint8_t> bytes);

// The block after the key's icon flag: header, the first entry again, then
// every entry followed by its data. Pointer fields are written as zero.
std::vector<uint8_t> StoreIconBlock(const IconResource& icon);
// Reads a block at `offset`, advancing it past the block. Every count, size
// and image is checked against the bytes left before anything is built; a
// bad block answers nothing and leaves `offset` where it was.
std::optional<IconResource> LoadIconBlock(std::span<const uint8_t> bytes, size_t& offset);

// True when `data` starts with a bitmap header whose colour table, colour
// bits and mask fit in it.
bool IconImageIsWhole(std::span<const uint8_t> data);
// Where the one-bit mask of a whole image starts; the data's size for one
// that is not whole.
size_t IconMaskOffset(std::span<const uint8_t> data);

}  // namespace keypad
