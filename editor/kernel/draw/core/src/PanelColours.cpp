/*
 * Builds the colour tables of a panel and converts between colours and table indexes. The fixed
 * tables are made on first use, and Current256Colours chooses between two of them by the current
 * panel's capability flags, so its answer follows a change of panel. Display colours, the
 * two-colour pair derived from them, a kept palette and the palette drawing switch are state
 * shared by the whole file. Display colours must be set through SetDisplayColours, which brings
 * the pair into step. PanelPaletteService offers the same lookups to the model layer once
 * InstallPanelPalette has run.
 */
#include "drawcore/PanelColours.h"

#include <cstdlib>
#include <vector>

#include "modelservices/PanelDescription.h"

namespace draw {
namespace {

// A high byte of 2 is what the Win32 PALETTERGB macro puts into a COLORREF. Colour comparisons
// look at the low 24 bits only, so the flag never affects a match.
constexpr DWORD kPaletteRelative = 0x02000000;

constexpr DWORD Rgb(DWORD red, DWORD green, DWORD blue) { return kPaletteRelative | red | green << 8 | blue << 16; }

// A 3-3-2 table: index = red level x 32 + green level x 4 + blue level.
ColourTable LevelTable(const std::array<DWORD, 8>& redGreen, const std::array<DWORD, 4>& blue) {
    ColourTable table(256);
    for (int index = 0; index < 256; ++index)
        table[index] = Rgb(redGreen[index >> 5], redGreen[(index >> 2) & 7], blue[index & 3]);
    return table;
}

// Red and green share eight levels because each has three bits of the index; blue has two bits and
// so four levels.
const std::array<DWORD, 8> kDefaultLevels{0x00, 0x2C, 0x56, 0x80, 0xA6, 0xC0, 0xE0, 0xFF};
const std::array<DWORD, 4> kDefaultBlueLevels{0x00, 0x80, 0xC0, 0xFF};
const std::array<DWORD, 8> kAlternativeLevels{0x00, 0x24, 0x48, 0x6D, 0x91, 0xB6, 0xDA, 0xFF};
const std::array<DWORD, 4> kAlternativeBlueLevels{0x00, 0x55, 0xAA, 0xFF};

const std::array<DWORD, 8> kCompatibilityLevels{0x00, 0x2C, 0x40, 0x60, 0x80, 0xA6, 0xC0, 0xFF};
const std::array<DWORD, 4> kCompatibilityBlueLevels{0x00, 0x40, 0x80, 0xFF};

std::array<DWORD, 7> displayColours{0, 0, 0, 0, 0xFFFFFF, 0, 0};
// Derived from display colours 0 and 4. These starting values equal what UpdatePanelColorTables
// computes from the starting colours above.
std::array<DWORD, 2> monochromePair{0, 0xFFFFFF};
std::vector<DWORD> keptPalette;
bool paletteDrawing = false;

constexpr DWORD kLow24 = 0xFFFFFF;

int Channel(DWORD colour, int shift) { return static_cast<int>(colour >> shift & 0xFF); }

// The nearest entry as a palette device finds it: least squared distance,
// the lowest index on a tie.
int NearestBySquares(DWORD colour, std::span<const DWORD> table) {
    int best = -1;
    long bestDistance = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        long distance = 0;
        for (int shift : {0, 8, 16}) {
            const long d = Channel(colour, shift) - Channel(table[i], shift);
            distance += d * d;
        }
        // The test for best < 0 accepts the first entry at any distance, so only an empty table
        // gives -1. The strict comparison keeps the lower index on a tie.
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

// Table entries carry the palette flag while a caller's colour may not, so both sides are masked
// before they are compared.
int FirstExactMatch(DWORD colour, std::span<const DWORD> table) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if ((table[i] & kLow24) == (colour & kLow24)) return static_cast<int>(i);
    return -1;
}

// The panel model's own depth, also on monochrome panels.
int PanelModelDepth() { return model::CurrentPanelDescription().ColourBits(); }

int Brightness(DWORD colour) { return (Channel(colour, 0) + Channel(colour, 8) + Channel(colour, 16)) / 3; }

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
        // The two greys change places: 0xC0C0C0 moves to index 7 and 0x808080 to index 8.
        std::swap(windows[7], windows[8]);
        return windows;
    }();
    return table;
}

const ColourTable& GreyLevels() {
    static const ColourTable table = [] {
        ColourTable greys;
        // Steps of 0x20 up to 0xC0, then straight to 0xFF, which gives eight entries with pure
        // white as the last.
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
        // Works on a copy, so Reduction256Colours keeps its plain level colours. Index 146, for
        // example, is red level 4, green level 4 and blue level 2, that is (0x91, 0x91, 0xAA), and
        // is replaced by (0xC0, 0xC0, 0xC0).
        ColourTable alternative = Reduction256Colours();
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

namespace {

// A row of a colour box: the red pair (levels 2p and 2p + 1) and the blue level.
struct BoxRow {
    int redPair;
    int blue;
};

// Entry j of the box is in row j / 16 and column j % 16.
ColourTable BoxOrder(const ColourTable& palette, const std::array<BoxRow, 16>& rows) {
    ColourTable box(256);
    for (int entry = 0; entry < 256; ++entry) {
        const BoxRow row = rows[entry >> 4];
        const int column = entry & 15;
        // Entry 37 of PanelColors256Box is in row 2, which is {1, 0}, and column 5: red is 2 x 1 +
        // 1 = 3, green is 2 and blue is 0, so it takes palette index 3 x 32 + 2 x 4 = 104.
        const int red = 2 * row.redPair + (column & 1);
        const int green = column >> 1;
        box[entry] = palette[red << 5 | green << 2 | row.blue];
    }
    return box;
}

}  // namespace

const ColourTable& PanelColors256Box() {
    static const ColourTable table = BoxOrder(Default256Colours(), {{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}, {0, 3},
                                                                     {1, 2}, {1, 3}, {2, 0}, {2, 1}, {2, 2}, {2, 3},
                                                                     {3, 0}, {3, 1}, {3, 2}, {3, 3}}});
    return table;
}

const ColourTable& PanelColors332StdBox() {
    static const ColourTable table = [] {
        ColourTable box = BoxOrder(Alternative256Colours(), {{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {0, 3},
                                                              {1, 3}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {3, 0}, {3, 1},
                                                              {3, 2}, {3, 3}}});
        // The standard colours' places in the box; the level colour of 130
        // moves to 128.
        box[8] = Rgb(0, 0x80, 0);
        box[32] = Rgb(0, 0, 0x80);
        box[40] = Rgb(0, 0x80, 0x80);
        box[68] = Rgb(0x80, 0x80, 0x80);
        // BoxOrder alone puts (0x80, 0, 0) here, since row 8, column 0 takes palette index 128.
        // Column 2 has green level 1 and takes index 132, which is (0x91, 0x24, 0). This line and
        // the next exchange the two.
        box[128] = Rgb(0x91, 0x24, 0);
        box[130] = Rgb(0x80, 0, 0);
        box[136] = Rgb(0x80, 0x80, 0);
        box[160] = Rgb(0x80, 0, 0x80);
        box[168] = Rgb(0xC0, 0xC0, 0xC0);
        return box;
    }();
    return table;
}

const ColourTable& Compatibility256Colours() {
    static const ColourTable table = [] {
        ColourTable compatibility = LevelTable(kCompatibilityLevels, kCompatibilityBlueLevels);
        // Single entries are replaced after the levels are filled in. Index 7 is red level 0,
        // green level 1 and blue level 3, so the levels alone would give (0, 0x2C, 0xFF).
        compatibility[7] = Rgb(0, 0x2C, 0xE0);
        compatibility[11] = Rgb(0, 0x40, 0xE0);
        compatibility[219] = Rgb(0xC0, 0xC0, 0xC0);
        compatibility[241] = Rgb(0xFF, 0x80, 0x80);
        compatibility[242] = Rgb(0xFF, 0x80, 0xC0);
        return compatibility;
    }();
    return table;
}

// The panel is asked on each call, so a caller that keeps the reference does not notice a later
// change of panel.
const ColourTable& Current256Colours() {
    return PanelUsesAlternative256() ? Alternative256Colours() : Default256Colours();
}

ColourTable GetPaletteTable(int bits, int variant) {
    switch (bits) {
    case k256ColourBits: return Current256Colours();
    case kGreyBits: return GreyLevels();
    case kMonochromeBits: {
        const auto pair = MonochromePair();
        return {pair[0], pair[1]};
    }
    // The variant matters only here. Depths not listed above also get 16 colours.
    default: return variant == 0 ? PanelOrder16Colours() : WindowsOrder16Colours();
    }
}

ColourTable GetPaletteTableForMode(int mode) {
    switch (mode) {
    case kMode16Colours: return PanelOrder16Colours();
    case kModeMonochrome: return {monochromePair[0], monochromePair[1]};
    // This mode gives the default table on any panel, whereas GetPaletteColor goes through
    // Current256Colours.
    case kMode256Colours: return Default256Colours();
    case kModeGrey: return GreyLevels();
    // With an empty table FindNearestColor returns its input, so NearestPaletteColor passes
    // colours through unchanged for an unknown mode.
    default: return {};
    }
}

int FindNearestColorIndex(DWORD colour, std::span<const DWORD> table) {
    int best = -1;
    // 765 is 3 x 255, the largest possible sum of channel differences. The comparison is strict,
    // so an entry that far away, as white is from black, is not taken; -1 then comes back as it
    // does for an empty table.
    int bestDistance = 765;
    for (std::size_t i = 0; i < table.size(); ++i) {
        int distance = 0;
        for (int shift : {0, 8, 16}) distance += std::abs(Channel(colour, shift) - Channel(table[i], shift));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

DWORD FindNearestColor(DWORD colour, std::span<const DWORD> table) {
    const int index = FindNearestColorIndex(colour, table);
    // A colour from the table brings its palette flag along; the fallback returns the caller's
    // value as it came.
    return index < 0 ? colour : table[static_cast<std::size_t>(index)];
}

DWORD NearestPaletteColor(DWORD colour, int mode) { return FindNearestColor(colour, GetPaletteTableForMode(mode)); }

int GetNearest16ColorIndex(DWORD colour) { return FindNearestColorIndex(colour, PanelOrder16Colours()); }

int GetNearestGreyIndex(DWORD colour) { return FindNearestColorIndex(colour, GreyLevels()); }

LONG GetPaletteColor(int index, int mode) {
    // Only the low 16 bits of the index count: 0x10003 looks up entry 3, while -1 becomes 65535
    // and ends as kNoColour.
    const auto at = static_cast<std::size_t>(static_cast<WORD>(index));
    auto entry = [at](const ColourTable& table) { return at < table.size() ? static_cast<LONG>(table[at]) : model::kNoColour; };
    switch (mode) {
    case kMode16Colours: return entry(PanelOrder16Colours());
    case kModeMonochrome: return at < 2 ? static_cast<LONG>(GetDrawColor(static_cast<int>(at), kModeMonochrome)) : model::kNoColour;
    case kMode256Colours: return entry(Current256Colours());
    case kModeGrey: return entry(GreyLevels());
    default:
        if (at < 16) return entry(PanelOrder16Colours());
        if (at >= 256) return model::kNoColour;
        // Indexes 16 to 255 are looked up among the 256 colours and then reduced to the nearest of
        // the 16.
        return static_cast<LONG>(FindNearestColor(Current256Colours()[at], PanelOrder16Colours()));
    }
}

// Unlike GetPaletteColor, this returns plain 24-bit colours without the palette flag, and 0
// instead of kNoColour for an index outside the table.
DWORD GetPanelColorRGB(int index, int mode) {
    const bool monochrome = !PanelHasColour() || mode == kModeMonochrome;
    if (monochrome) return DisplayColour(index == 0 ? 0 : 4);
    // A negative index becomes a huge size_t, so the size test in the lambda rejects it.
    const auto at = static_cast<std::size_t>(index);
    auto plain = [at](const ColourTable& table) { return at < table.size() ? table[at] & kLow24 : 0; };
    // An index of 16 or more goes to the 256-colour table whatever the mode, because neither the
    // grey nor the 16-colour table reaches that far.
    if (mode == kMode256Colours || index >= 16) return plain(Current256Colours());
    if (mode == kModeGrey) return plain(GreyLevels());
    return plain(PanelOrder16Colours());
}

DWORD GetMonoDrawColor(int index) {
    // The result names a palette entry, not a colour. Entries 0 and 4 have the same numbers as the
    // display colours that GetPanelColorRGB uses for monochrome.
    if (paletteDrawing) return kPaletteIndexColour | (index == 0 ? 0 : 4);
    return GetPanelColorRGB(index, kMode16Colours);
}

DWORD GetDrawColor(int index, int mode) {
    // Without colour, even indexes give display colour 0 and odd ones display colour 4. This test
    // comes first, so the palette drawing switch has no effect on such a panel.
    if (!PanelHasColour()) return GetPanelColorRGB(index % 2, kMode16Colours);
    return paletteDrawing ? GetMonoDrawColor(index) : GetPanelColorRGB(index, mode);
}

DWORD GetPanelBlack() { return PanelHasColour() ? PanelOrder16Colours()[0] : monochromePair[0]; }
DWORD GetPanelWhite() { return PanelHasColour() ? PanelOrder16Colours()[15] : monochromePair[1]; }
// Without colour, light grey is the same as GetPanelWhite and dark grey the same as GetPanelBlack.
DWORD GetPanelLightGray() { return PanelHasColour() ? PanelOrder16Colours()[8] : monochromePair[1]; }
DWORD GetPanelDarkGray() { return PanelHasColour() ? PanelOrder16Colours()[7] : monochromePair[0]; }

// On a monochrome panel the first colour of the pair gives the second, and any other colour gives
// the first.
DWORD GetContrastingMonoColor(DWORD colour) {
    if (PanelHasColour()) return colour;
    return (colour & kLow24) == (monochromePair[0] & kLow24) ? monochromePair[1] : monochromePair[0];
}

DWORD GetCompatPaletteColor(DWORD colour, int count) {
    if (count != 256) return colour;
    const ColourTable& current = Current256Colours();
    int index = -1;
    for (std::size_t i = 0; i < current.size(); ++i)
        if ((current[i] & kLow24) == (colour & kLow24)) index = static_cast<int>(i);
    if (index < 0) index = NearestBySquares(colour, current);
    // The index is carried over, not the colour. With the default table current, (0xE0, 0xE0,
    // 0xFF) is entry 219 and becomes (0xC0, 0xC0, 0xC0). Entry 0 gives plain 0, without the
    // palette flag.
    return index <= 0 ? 0 : Compatibility256Colours()[static_cast<std::size_t>(index)];
}

int GetPaletteIndex(DWORD colour, int mode) {
    ColourTable table;
    switch (mode) {
    case kMode256Colours: table = PanelColourBits() >= k256ColourBits ? Current256Colours() : PanelOrder16Colours(); break;
    case kModeMonochrome: table = {monochromePair[0], monochromePair[1]}; break;
    case kModeGrey: table = GreyLevels(); break;
    default: table = PanelOrder16Colours(); break;
    }
    const int exact = FirstExactMatch(colour, table);
    if (exact >= 0) return exact;
    // This index refers to the kept palette and not to the table chosen above. With no kept
    // palette, a colour without an exact match gives 0.
    return keptPalette.empty() ? 0 : NearestBySquares(colour, keptPalette);
}

int GetPaletteModeForDepth(int bits) {
    if (!PanelHasColour()) return kModeMonochrome;
    const int depth = PanelColourBits();
    switch (bits) {
    case 8: return depth >= 8 ? kMode256Colours : kMode16Colours;
    case 1: return kModeMonochrome;
    case 3: return kModeGrey;
    case 4: return depth == kGreyBits ? kModeGrey : kMode16Colours;
    default:
        // Deep colour asks for a deep panel: 24 bits on an 8-bit panel gives kMode16Colours,
        // though 8 bits on the same panel gives kMode256Colours.
        if (bits >= 16) return depth >= 16 ? kMode256Colours : kMode16Colours;
        return kMode16Colours;
    }
}

bool PanelHasColour() { return model::CurrentPanelDescription().HasColour(); }

// A panel without colour counts as kMonochromeBits here, whatever depth PanelModelDepth reports
// for it.
int PanelColourBits() { return PanelHasColour() ? PanelModelDepth() : kMonochromeBits; }

bool PanelUsesAlternative256() {
    return (model::CurrentPanelDescription().CapabilityFlags() & kAlternative256Capability) != 0;
}

void SetDisplayColours(const std::array<DWORD, 7>& colours) {
    displayColours = colours;
    // The monochrome pair is a derived copy and would keep the old colours without this call.
    UpdatePanelColorTables();
}

// Strips the high byte, and answers 0 for a k outside 0 to 6.
DWORD DisplayColour(int k) { return k >= 0 && k < 7 ? displayColours[static_cast<std::size_t>(k)] & kLow24 : 0; }

bool IsBrightDisplay() { return Brightness(displayColours[0]) > Brightness(displayColours[4]); }

// The brighter of display colours 0 and 4 keeps its place in the pair and the other half becomes
// black. With colour 0 at 0x00FF00 and colour 4 at 0x202020 the brightness is 85 against 32, so
// the pair is {0x00FF00, 0}. Equal brightness takes the second branch.
void UpdatePanelColorTables() {
    if (IsBrightDisplay())
        monochromePair = {DisplayColour(0), 0};
    else
        monochromePair = {0, DisplayColour(4)};
}

// Taken from the panel that is current now: an index kept from when the
// colours were set would stand for the panel model shown before.
int DisplayColourIndex(int k) {
    if (k < 0 || k >= 7) return 0;
    // Tested before HasColour and on the model's own depth, so a grey panel gets a grey index even
    // when it reports no colour.
    if (PanelModelDepth() == kGreyBits) return GetNearestGreyIndex(DisplayColour(k));
    if (PanelHasColour()) return GetNearest16ColorIndex(DisplayColour(k));
    return k == 3 || k == 4 ? 1 : 0;
}

std::array<DWORD, 2> MonochromePair() { return monochromePair; }

void SetKeptPalette(std::span<const DWORD> colours) { keptPalette.assign(colours.begin(), colours.end()); }

void SetPaletteDrawing(bool on) { paletteDrawing = on; }

bool IsPaletteDrawing() { return paletteDrawing; }

LONG PanelPaletteService::GetPaletteColor(int index, int paletteKind) const {
    // The free function cuts the index to 16 bits, so without this test -65536 would be read as
    // entry 0.
    if (index < 0) return model::kNoColour;
    // The namespace is needed: the bare name would find this member again and recurse without end.
    return draw::GetPaletteColor(index, paletteKind);
}

int PanelPaletteService::GetPaletteIndex(LONG colour, int paletteKind) const {
    return draw::GetPaletteIndex(static_cast<DWORD>(colour), paletteKind);
}

// A monochrome panel's indexes stand for its two colours, background first.
// On a colour panel the defaults are the page's own colours: its text colour
// (display colour 0) on its background (display colour 4); the other way
// round every new text would be drawn in the page's colour.
int PanelPaletteService::DefaultBackgroundIndex() const { return DisplayColourIndex(PanelHasColour() ? 4 : 0); }

int PanelPaletteService::DefaultForegroundIndex() const { return DisplayColourIndex(PanelHasColour() ? 0 : 4); }

void InstallPanelPalette() {
    // Static, because its address is handed over and must stay valid after this function returns.
    // Repeated calls pass the same object.
    static const PanelPaletteService service;
    model::SetCurrentPanelPalette(&service);
}

}  // namespace draw
