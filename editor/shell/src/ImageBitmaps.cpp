/*
 * Brings stored pictures up to date: an 8-bit picture with the old colour table gets the current
 * one, and an installed reduction may then replace the picture. The reduction is a shared pointer
 * set through SetPictureReduction; without it only the colour table changes. ConvertImageBitmap
 * returns either the handle it was given or a new one, and leaves the original allocated.
 * ConvertImageBitmaps walks the table's entries, frees each replaced original and stores the new
 * handle.
 */
#include "shell/ImageBitmaps.h"

#include <span>

#include "model/DibLayout.h"
#include "sBITMAPENTRY.h"
#include "win32/memory.h"

namespace {

constexpr BYTE kPaletteFlag = 2;
constexpr int kReductionVersion = 450;
constexpr int kPaletteDepth = 8;

using Levels8 = std::array<BYTE, 8>;
using Levels4 = std::array<BYTE, 4>;

Palette256 MakePalette(const Levels8& redGreen, const Levels4& blue) {
    Palette256 palette{};
    // The index is split into three bits of red, three of green and two of blue. With the old
    // levels, 146 (binary 100 100 10) picks red 4, green 4 and blue 2, which is 145, 145, 170.
    for (int i = 0; i < 256; ++i)
        palette[i] = {redGreen[(i >> 5) & 7], redGreen[(i >> 2) & 7], blue[i & 3], kPaletteFlag};
    return palette;
}

constexpr Levels8 kOldRedGreen{0, 36, 72, 109, 145, 182, 218, 255};
constexpr Levels4 kOldBlue{0, 85, 170, 255};

PictureReduction* installedReduction = nullptr;

// The colour table of a packed 8-bit picture (blue, green, red, reserved per
// entry); empty for any other picture or one too short for its table.
std::span<BYTE> ColourTable(std::span<BYTE> dib) {
    const auto layout = model::ReadDibLayout(dib);
    if (!layout || layout->bitCount != kPaletteDepth || layout->headerSize != DIB_INFO_HEADER_SIZE) return {};
    // Both the declared table and the real buffer must hold 256 entries, because the loops over
    // the table do no bounds checks.
    if (layout->paletteSize < 256 * 4 || dib.size() < layout->headerSize + 256 * 4) return {};
    return dib.subspan(layout->headerSize, 256 * 4);
}

// Compares colours only; the reserved fourth byte may hold anything.
bool Matches(std::span<const BYTE> table, const Palette256& palette) {
    for (int i = 0; i < 256; ++i) {
        const BYTE* quad = table.data() + i * 4;
        if (quad[2] != palette[i].red || quad[1] != palette[i].green || quad[0] != palette[i].blue) return false;
    }
    return true;
}

void SetColourTable(std::span<BYTE> table, const Palette256& palette) {
    for (int i = 0; i < 256; ++i) {
        BYTE* quad = table.data() + i * 4;
        quad[0] = palette[i].blue;
        quad[1] = palette[i].green;
        quad[2] = palette[i].red;
        quad[3] = 0;
    }
}

// Gives 0 for data without a readable layout, which is below kPaletteDepth and so skips the 8-bit
// step.
WORD BitCountOf(HGLOBAL dib) {
    const auto bytes = win32::resolve(dib);
    const auto layout = model::ReadDibLayout(bytes);
    return layout ? layout->bitCount : 0;
}

// Takes a reduced picture in place of the current one; pictures this
// conversion made itself are freed when replaced again, the original never.
void TakeReduced(HGLOBAL original, HGLOBAL& current, HGLOBAL reduced) {
    // If both steps of a conversion produce a picture, the first result replaces the original
    // without freeing it, and the second frees the first.
    if (!reduced || reduced == current) return;
    if (current != original) GlobalFree(current);
    current = reduced;
}

}  // namespace

const Palette256& OldPalette() {
    static const Palette256 palette = MakePalette(kOldRedGreen, kOldBlue);
    return palette;
}

const Palette256& CurrentPalette() {
    static const Palette256 palette = [] {
        // The old levels contain neither 128 nor 192, so eight entries are overwritten with exact
        // values; 146 changes from 145, 145, 170 to 192, 192, 192.
        Palette256 current = OldPalette();
        const struct {
            int index;
            BYTE red, green, blue;
        } changed[] = {{2, 0, 0, 128},     {16, 0, 128, 0},    {18, 0, 128, 128},   {73, 128, 128, 128},
                       {128, 128, 0, 0},   {130, 128, 0, 128}, {144, 128, 128, 0},  {146, 192, 192, 192}};
        for (const auto& c : changed) current[c.index] = {c.red, c.green, c.blue, kPaletteFlag};
        return current;
    }();
    return palette;
}

const Palette256& ReductionPalette() {
    static const Palette256 palette = MakePalette({0, 44, 86, 128, 166, 192, 224, 255}, {0, 128, 192, 255});
    return palette;
}

void SetPictureReduction(PictureReduction* reduction) { installedReduction = reduction; }

HGLOBAL ConvertImageBitmap(HGLOBAL dib, int version) {
    auto* bytes = static_cast<BYTE*>(GlobalLock(dib));
    if (bytes == nullptr) return dib;
    const std::span<BYTE> table = ColourTable({bytes, static_cast<std::size_t>(GlobalSize(dib))});
    // One differing colour is enough to leave the table alone. The change is made in the locked
    // block itself, so the handle stays the same.
    if (!table.empty() && Matches(table, OldPalette())) SetColourTable(table, CurrentPalette());
    GlobalUnlock(dib);
    PictureReduction* reduction = installedReduction;
    if (reduction == nullptr) return dib;
    HGLOBAL current = dib;
    // Pictures that already have 8 bits take this step too, since their colours may come from
    // another palette.
    if (BitCountOf(current) >= kPaletteDepth && version >= kReductionVersion) {
        const Palette256& palette = ReductionPalette();
        TakeReduced(dib, current, reduction->ReduceDibColors(current, kPaletteDepth, {palette.begin(), palette.end()}));
    }
    // Checks the result of the step above, so one picture can be reduced twice.
    if (!reduction->DibUsesPanelPalette(current)) {
        const int bits = BitCountOf(current);
        TakeReduced(dib, current, reduction->ReduceDibColors(current, bits, reduction->GetPaletteTable(bits)));
    }
    return current;
}

void ConvertImageBitmaps(sBITMAPTABLE& table, int version) {
    auto entries = win32::resolve(table.bitmaps);
    // The count is capped by the entries the block can hold, so a larger stored count does not
    // read past its end.
    const std::size_t count = std::min<std::size_t>(table.bitmapCount, entries.size() / sizeof(sBITMAPENTRY));
    for (std::size_t i = 0; i < count; ++i) {
        auto& entry = reinterpret_cast<sBITMAPENTRY*>(entries.data())[i];
        const HGLOBAL dib = entry.dib;
        if (!dib) continue;
        const HGLOBAL converted = ConvertImageBitmap(dib, version);
        if (converted == dib) continue;
        GlobalFree(dib);
        entry.dib = converted;
    }
}
