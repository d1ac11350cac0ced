/*
 * Turns a picture's own colour table into indexes of the panel palette by an exhaustive
 * nearest-colour search per entry, and picks the mode code for a colour count. Nothing is kept
 * between calls, so a map holds only for the picture and palette it was built from.
 */
#include "ColourMap.h"

namespace xsg {

WORD ColourModeCode(DWORD colours, bool onePixelPerByte) {
    switch (colours) {
        case 256: return 8;
        case 65536: return 16;
        case 64: return 6;
        case 16: return onePixelPerByte ? 3 : 4;
        case 8: return onePixelPerByte ? 3 : 2;
        default: return 2;
    }
}

BYTE NearestPaletteIndex(BYTE red, BYTE green, BYTE blue, std::span<const BYTE> palette256) {
    constexpr unsigned kLargestDistance = 3 * 255 * 255;
    unsigned best = kLargestDistance;
    BYTE bestIndex = 0;
    const std::size_t entries = std::min<std::size_t>(256, palette256.size() / 4);
    for (std::size_t i = 0; i < entries; ++i) {
        const int dr = int{palette256[4 * i]} - red;
        const int dg = int{palette256[4 * i + 1]} - green;
        const int db = int{palette256[4 * i + 2]} - blue;
        const auto distance = static_cast<unsigned>(dr * dr + dg * dg + db * db);
        if (distance == 0) return static_cast<BYTE>(i);
        // Strictly less, so the lowest index wins a tie; if no entry is nearer than black is to
        // white (195,075), index 0 stays.
        if (distance < best) {
            best = distance;
            bestIndex = static_cast<BYTE>(i);
        }
    }
    return bestIndex;
}

ColourMap BuildColourMap(const PictureView& picture, std::span<const BYTE> palette256) {
    ColourMap map{};
    const std::size_t item = picture.paletteItemSize;
    // Without a colour table the item size would be a zero divisor below.
    if (item == 0) return map;
    const std::size_t entries = std::min<std::size_t>(256, picture.palette.size() / item);
    for (std::size_t i = 0; i < entries; ++i) {
        const auto colour = picture.palette.subspan(i * item, 3);
        map[i] = NearestPaletteIndex(colour[2], colour[1], colour[0], palette256);
    }
    return map;
}

}  // namespace xsg
