/*
 * Gives access to the installed palette, or to one without colours, and converts default colour
 * indexes and colour values to what a panel can show.
 */
#include "modelservices/PanelPalette.h"

namespace model {
namespace {

class NoPalette final : public PanelPalette {
public:
    LONG GetPaletteColor(int, int) const override { return kNoColour; }
    int GetPaletteIndex(LONG, int) const override { return 0; }
};

const NoPalette noPalette;
const PanelPalette* currentPalette = nullptr;

// The index counts in the 16-colour palette, so for 256 colours it goes by way of its colour
// value. When either lookup fails, the index is returned unconverted.
int InPaletteOfKind(const PanelPalette& palette, int index, int paletteKind) {
    if (paletteKind != kPalette256Colours) return index;
    const LONG colour = palette.GetPaletteColor(index, kPalette16Colours);
    const int converted = colour == kNoColour ? -1 : palette.GetPaletteIndex(colour, paletteKind);
    return converted >= 0 ? converted : index;
}

}  // namespace

const PanelPalette& CurrentPanelPalette() { return currentPalette ? *currentPalette : noPalette; }

void SetCurrentPanelPalette(const PanelPalette* palette) { currentPalette = palette; }

int PanelPalette::DefaultBackgroundIn(int paletteKind) const {
    return InPaletteOfKind(*this, DefaultBackgroundIndex(), paletteKind);
}

int PanelPalette::DefaultForegroundIn(int paletteKind) const {
    return InPaletteOfKind(*this, DefaultForegroundIndex(), paletteKind);
}

// Red sits in the low byte of the input but in the top five bits of the result: 0x0000FF gives
// 0xF800.
WORD ToRGB565(LONG colour) {
    const auto value = static_cast<DWORD>(colour);
    return static_cast<WORD>((value & 0xF8) << 8 | (value >> 8 & 0xFC) << 3 | (value >> 16 & 0xF8) >> 3);
}

LONG RoundColorTo16Bit(LONG colour) {
    const WORD packed = ToRGB565(colour);
    // Zero is handled apart because 0 * 256 - 1 would wrap around in unsigned arithmetic. A red of
    // 128 packs to 16 and widens to 4095 / 31 = 132; the top level gives 255.
    const auto widen = [](DWORD level, DWORD top) { return level == 0 ? 0 : (level * 256 - 1) / top; };
    const DWORD red = widen(packed >> 11, 31), green = widen(packed >> 5 & 0x3F, 63), blue = widen(packed & 0x1F, 31);
    return static_cast<LONG>(red | green << 8 | blue << 16);
}

}  // namespace model
