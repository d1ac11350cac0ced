// Icon and bitmap files made for the tests and the fuzz corpus.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace keypad::testing {

// Builds small image files in memory from plain numbers, so that tests can spoil a single field at
// a known offset. iconImage makes one image, iconFile joins several behind a directory, and
// bitmapFile stands apart from both. They write their multi-byte fields through put, which copies
// a value in the machine's own byte order and never grows the vector, so the bytes from at onwards
// must already exist.
template <typename T>
void put(std::vector<uint8_t>& out, size_t at, T value) {
    std::memcpy(out.data() + at, &value, sizeof value);
}

// One image as an icon file holds it: bitmap header, colour table, colour
// bits, mask.
inline std::vector<uint8_t> iconImage(int32_t width, int32_t height, uint16_t bits) {
    const size_t colours = bits <= 8 ? (size_t{1} << bits) : 0;
    // Rows are padded to four bytes: 16 pixels of 4 bits give 8 bytes, and their mask row 4.
    const size_t colourRow = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    const size_t maskRow = (static_cast<size_t>(width) + 31) / 32 * 4;
    std::vector<uint8_t> data(40 + colours * 4 + (colourRow + maskRow) * static_cast<size_t>(height), 0x5A);
    std::memset(data.data(), 0, 40);
    put<uint32_t>(data, 0, 40);
    put<int32_t>(data, 4, width);
    // The header counts colour and mask rows together, hence twice the height.
    put<int32_t>(data, 8, height * 2);
    put<uint16_t>(data, 12, 1);
    put<uint16_t>(data, 14, bits);
    return data;
}

inline std::vector<uint8_t> iconFile(const std::vector<std::vector<uint8_t>>& images) {
    std::vector<uint8_t> file(6 + 16 * images.size(), 0);
    put<uint16_t>(file, 2, 1);
    put<uint16_t>(file, 4, static_cast<uint16_t>(images.size()));
    for (size_t i = 0; i < images.size(); ++i) {
        put<uint32_t>(file, 6 + 16 * i + 8, static_cast<uint32_t>(images[i].size()));
        // The file's size is the image's offset only until the insert below.
        put<uint32_t>(file, 6 + 16 * i + 12, static_cast<uint32_t>(file.size()));
        file.insert(file.end(), images[i].begin(), images[i].end());
    }
    return file;
}

// A 2 by 2 bitmap file of 24 bits, every pixel of the given colour.
inline std::vector<uint8_t> bitmapFile(uint8_t red, uint8_t green, uint8_t blue) {
    std::vector<uint8_t> bytes(14 + 40 + 16, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    put<uint32_t>(bytes, 2, static_cast<uint32_t>(bytes.size()));
    put<uint32_t>(bytes, 10, 54);
    put<uint32_t>(bytes, 14, 40);
    put<int32_t>(bytes, 18, 2);
    put<int32_t>(bytes, 22, 2);
    put<uint16_t>(bytes, 26, 1);
    put<uint16_t>(bytes, 28, 24);
    for (size_t row = 0; row < 2; ++row)
        for (size_t x = 0; x < 2; ++x) {
            // Two pixels take 6 bytes, padded to 8 per row.
            const size_t at = 54 + row * 8 + x * 3;
            bytes[at] = blue, bytes[at + 1] = green, bytes[at + 2] = red;
        }
    return bytes;
}

}  // namespace keypad::testing
