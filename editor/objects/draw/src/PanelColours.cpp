/*
 * Builds each fixed table once, on the first call of its function, and hands out references to it
 * from then on. The variants start as copies of another table and change single entries, so the
 * source table stays as it was. GetPaletteTable gathers them by depth and returns a copy. The
 * 256-colour choice and the panel queries ask the current panel description afresh at each call,
 * while the monochrome pair is derived from the display colours held here.
 */
#include "draw/PanelColours.h"

#include <cstdlib>

#include "model/services/PanelDescription.h"

namespace draw {
namespace {

constexpr DWORD kPaletteRelative = 0x02000000;

// Components are not masked, so each must be at most 0xFF. Example: Rgb(0xC0, 0x80, 0) gives
// 0x020080C0.
constexpr DWORD Rgb(DWORD red, DWORD green, DWORD blue) { return kPaletteRelative | red | green << 8 | blue << 16; }

// A 3-3-2 table: index = red level x 32 + green level x 4 + blue level.
ColourTable LevelTable(const std::array<DWORD, 8>& redGreen, const std::array<DWORD, 4>& blue) {
    ColourTable table(256);
    for (int index = 0; index < 256; ++index)
        table[index] = Rgb(redGreen[index >> 5], redGreen[(index >> 2) & 7], blue[index & 3]);
    return table;
}

const std::array<DWORD, 8> kDefaultLevels{0x00, 0x2C, 0x56, 0x80, 0xA6, 0xC0, 0xE0, 0xFF};
const std::array<DWORD, 4> kDefaultBlueLevels{0x00, 0x80, 0xC0, 0xFF};
const std::array<DWORD, 8> kAlternativeLevels{0x00, 0x24, 0x48, 0x6D, 0x91, 0xB6, 0xDA, 0xFF};
const std::array<DWORD, 4> kAlternativeBlueLevels{0x00, 0x55, 0xAA, 0xFF};

// Until SetDisplayColours is called, colour 0 is black and colour 4 white, so the display is not
// bright and the monochrome pair is black and white.
std::array<DWORD, 7> displayColours{0, 0, 0, 0, 0xFFFFFF, 0, 0};

// The division truncates, so sums of 300 and 302 both give 100 and count as equally bright.
int Brightness(DWORD colour) { return static_cast<int>((colour & 0xFF) + (colour >> 8 & 0xFF) + (colour >> 16 & 0xFF)) / 3; }

}  // namespace

const ColourTable& PanelOrder16Colours() {
    static const ColourTable table{Rgb(0, 0, 0),          Rgb(0x80, 0, 0),       Rgb(0, 0x80, 0),
                                   Rgb(0x80, 0x80, 0),    Rgb(0, 0, 0x80),       Rgb(0x80, 0, 0x80),
                                   Rgb(0, 0x80, 0x80),    Rgb(0x80, 0x80, 0x80), Rgb(0xC0, 0xC0, 0xC0),
                                   Rgb(0xFF, 0, 0),       Rgb(0, 0xFF, 0),       Rgb(0xFF, 0xFF, 0),
                                   Rgb(0, 0, 0xFF),       Rgb(0xFF, 0, 0xFF),    Rgb(0, 0xFF, 0xFF),
                                   Rgb(0xFF, 0xFF, 0xFF)};
    return table;
}

const ColourTable& WindowsOrder16Colours() {
    static const ColourTable table = [] {
        ColourTable windows = PanelOrder16Colours();
        std::swap(windows[7], windows[8]);
        return windows;
    }();
    return table;
}

const ColourTable& GreyLevels() {
    static const ColourTable table = [] {
        ColourTable greys;
        for (DWORD level : {0x00, 0x20, 0x40, 0x60, 0x80, 0xA0, 0xC0, 0xFF}) greys.push_back(Rgb(level, level, level));
        return greys;
    }();
    return table;
}

const ColourTable& BlackAndWhite() {
    static const ColourTable table{Rgb(0, 0, 0), Rgb(0xFF, 0xFF, 0xFF)};
    return table;
}

const ColourTable& Default256Colours() {
    static const ColourTable table = LevelTable(kDefaultLevels, kDefaultBlueLevels);
    return table;
}

const ColourTable& Reduction256Colours() {
    static const ColourTable table = LevelTable(kAlternativeLevels, kAlternativeBlueLevels);
    return table;
}

const ColourTable& Alternative256Colours() {
    static const ColourTable table = [] {
        ColourTable alternative = Reduction256Colours();
        // The overwritten slots are those whose levels lie near a standard colour. Index 146 = 4 x
        // 32 + 4 x 4 + 2 held 0x91, 0x91, 0xAA and becomes silver.
        alternative[2] = Rgb(0, 0, 0x80);
        alternative[16] = Rgb(0, 0x80, 0);
        alternative[18] = Rgb(0, 0x80, 0x80);
        alternative[73] = Rgb(0x80, 0x80, 0x80);
        alternative[128] = Rgb(0x80, 0, 0);
        alternative[130] = Rgb(0x80, 0, 0x80);
        alternative[144] = Rgb(0x80, 0x80, 0);
        alternative[146] = Rgb(0xC0, 0xC0, 0xC0);
        return alternative;
    }();
    return table;
}

const ColourTable& Current256Colours() {
    return PanelUsesAlternative256() ? Alternative256Colours() : Default256Colours();
}

ColourTable GetPaletteTable(int bits, int variant) {
    switch (bits) {
    case k256ColourBits: return Current256Colours();
    case kGreyBits: return GreyLevels();
    case kMonochromeBits: {
        const auto pair = MonochromePair();
        // These entries are plain values, without the palette-relative byte that the other depths
        // carry.
        return {pair[0], pair[1]};
    }
    default: return variant == 0 ? PanelOrder16Colours() : WindowsOrder16Colours();
    }
}

int FindNearestColorIndex(DWORD colour, std::span<const DWORD> table) {
    int best = -1;
    int bestDistance = 765;
    for (std::size_t i = 0; i < table.size(); ++i) {
        int distance = 0;
        // Only the three colour bytes are compared, so a plain value matches a palette-relative
        // entry of the same colour at distance 0.
        for (int shift : {0, 8, 16})
            distance += std::abs(static_cast<int>(colour >> shift & 0xFF) - static_cast<int>(table[i] >> shift & 0xFF));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

bool PanelHasColour() { return model::CurrentPanelDescription().HasColour(); }

// Without colour the depth is 1, whatever ColourBits would report.
int PanelColourBits() { return PanelHasColour() ? model::CurrentPanelDescription().ColourBits() : kMonochromeBits; }

bool PanelUsesAlternative256() {
    return (model::CurrentPanelDescription().CapabilityFlags() & kAlternative256Capability) != 0;
}

// Nothing derived is cached: the pair and the brightness are worked out on each call, but a
// monochrome table fetched earlier keeps its old colours.
void SetDisplayColours(const std::array<DWORD, 7>& colours) { displayColours = colours; }

bool IsBrightDisplay() { return Brightness(displayColours[0]) > Brightness(displayColours[4]); }

std::array<DWORD, 2> MonochromePair() {
    // The brighter colour keeps its own index and the other entry becomes black: a bright display
    // gives {colour 0, 0}, otherwise, also on equal brightness, {0, colour 4}.
    if (IsBrightDisplay()) return {displayColours[0] & 0xFFFFFF, 0};
    return {0, displayColours[4] & 0xFFFFFF};
}

}  // namespace draw
