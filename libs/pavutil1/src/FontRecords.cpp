#include "FontRecords.h"

#include <cstring>

namespace {
// Results live here until the next call, as callers expect.
sLOGFONT16 narrowFont;
sLOGFONT32 wideFont;

template <typename To, typename From>
void copyStyleAndFace(To& to, const From& from) {
    to.italic = from.italic;
    to.underline = from.underline;
    to.strikeOut = from.strikeOut;
    to.charSet = from.charSet;
    to.outPrecision = from.outPrecision;
    to.clipPrecision = from.clipPrecision;
    to.quality = from.quality;
    to.pitchAndFamily = from.pitchAndFamily;
    std::memcpy(to.faceName, from.faceName, sizeof to.faceName);
}
}  // namespace

extern "C" sLOGFONT16* LogFont32to16(const sLOGFONT32* font) {
    if (!font) return nullptr;
    narrowFont.height = static_cast<SHORT>(font->height);
    narrowFont.width = static_cast<SHORT>(font->width);
    narrowFont.escapement = static_cast<SHORT>(font->escapement);
    narrowFont.orientation = static_cast<SHORT>(font->orientation);
    narrowFont.weight = static_cast<SHORT>(font->weight);
    copyStyleAndFace(narrowFont, *font);
    return &narrowFont;
}

extern "C" sLOGFONT32* LogFont16to32(const sLOGFONT16* font) {
    if (!font) return nullptr;
    wideFont.height = font->height;
    wideFont.width = font->width;
    wideFont.escapement = font->escapement;
    wideFont.orientation = font->orientation;
    wideFont.weight = font->weight;
    copyStyleAndFace(wideFont, *font);
    return &wideFont;
}
