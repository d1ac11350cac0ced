// Raster fonts of .fon files added as font resources. Windows draws these
// from their own glyph bitmaps, pixel for pixel, at every size the file holds,
// and scales a size by whole multiples when another is asked for; the panel
// fonts rely on exactly that, so the layer draws them itself instead of
// handing them to Qt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win32ui/gdi.h"

namespace win32::ui {

struct RasterFace {
    std::string face;
    int height = 0;  // pixel height of the cell
    int averageWidth = 0;
    int maximumWidth = 0;
    int ascent = 0;
    int first = 0;
    int last = 0;
    int defaultChar = 0;
    BYTE charSet = 0;
    // Per code first..last: its width and its rows, (width + 7) / 8 bytes
    // each, the leftmost pixel in the highest bit.
    std::vector<int> widths;
    std::vector<std::vector<BYTE>> rows;
};

// The raster fonts of a .fon file's bytes, every size in file order; empty
// when the bytes are no NE module with raster font resources. Every offset
// is checked against the bytes.
std::vector<RasterFace> parseFonFile(const std::vector<BYTE>& bytes);

// One size of a registered face drawn at a whole-number scale.
struct RasterChoice {
    const RasterFace* font = nullptr;
    int scaleX = 1;
    int scaleY = 1;
    int Height() const { return font->height * scaleY; }
    int Width(BYTE code) const;
    // Ink of a pixel of the scaled glyph.
    bool Ink(BYTE code, int x, int y) const;
};

// Registers the raster fonts of a file (counted per path); the number of
// fonts, 0 when it holds none.
int addRasterFontFile(const std::string& path);
bool removeRasterFontFile(const std::string& path);
bool isRasterFace(const std::string& face);
// Every registered size of the face (case-insensitive), in the order added.
std::vector<const RasterFace*> rasterSizesOf(const std::string& face);
// The size that draws a logical font: the exact height, else a size the
// height is a whole multiple of, else the largest below it, else the
// smallest. No choice when the face is not a registered raster face.
bool chooseRasterFont(const LOGFONT& request, RasterChoice& choice);

}  // namespace win32::ui
