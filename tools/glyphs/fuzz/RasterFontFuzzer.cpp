// The window layer's reader of .fon raster fonts on mutated font files: every
// font it takes is drawn whole, at its own size and at a larger one, so that
// each glyph's offsets and widths are met.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster_fonts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<BYTE> bytes(data, data + size);
    int ink = 0;
    for (const win32::ui::RasterFace& font : win32::ui::parseFonFile(bytes)) {
        for (int scale : {1, 2}) {
            win32::ui::RasterChoice choice;
            choice.font = &font;
            choice.scaleX = choice.scaleY = scale;
            for (int code = 0; code < 256; ++code)
                for (int y = 0; y < choice.Height(); ++y)
                    for (int x = 0; x < choice.Width(static_cast<BYTE>(code)); ++x)
                        ink += choice.Ink(static_cast<BYTE>(code), x, y) ? 1 : 0;
        }
    }
    return ink < 0;
}
