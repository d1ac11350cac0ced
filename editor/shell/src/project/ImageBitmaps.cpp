/*
 * Brings a project's bitmaps to the palette of the panel. ConvertImageBitmap returns either the
 * handle it was given, possibly with a changed colour table, or a new one; it never frees the
 * given handle. ConvertImageBitmaps then frees the old bitmap and stores the new handle in the
 * table.
 */
#include "shell/project/ImageBitmaps.h"

#include <span>

#include "draw/DibConversion.h"
#include "drawcore/PanelColours.h"
#include "model/pages/DibLayout.h"
#include "model/pages/PictureServices.h"
#include "sBITMAPENTRY.h"
#include "win32/memory.h"

namespace {

constexpr int kReductionVersion = 450;
constexpr int kPaletteDepth = 8;

// An unreadable bitmap counts as 0 bits, which keeps it out of the 8-bit reduction.
WORD BitCountOf(HGLOBAL dib) {
    const auto bytes = win32::resolve(dib);
    const auto layout = model::ReadDibLayout(bytes);
    return layout ? layout->bitCount : 0;
}

// Takes a reduced picture in place of the current one; pictures this
// conversion made itself are freed when replaced again, the original never.
void TakeReduced(HGLOBAL original, HGLOBAL& current, HGLOBAL reduced) {
    // A result of 0 means there is no reduced picture, and the current one stays.
    if (!reduced || reduced == current) return;
    if (current != original) GlobalFree(current);
    current = reduced;
}

}  // namespace

HGLOBAL ConvertImageBitmap(HGLOBAL dib, int version) {
    auto* bytes = static_cast<BYTE*>(GlobalLock(dib));
    if (bytes == nullptr) return dib;
    const std::span<BYTE> block{bytes, static_cast<std::size_t>(GlobalSize(dib))};
    // The colour table is swapped in place, so the handle stays the same; this happens even
    // without picture services.
    if (draw::DibColorTableEquals(block, draw::Reduction256Colours()))
        draw::SetDibColorTable(block, draw::Alternative256Colours());
    GlobalUnlock(dib);
    if (!model::PictureServicesInstalled()) return dib;
    const model::PictureServices& services = model::CurrentPictureServices();
    HGLOBAL current = dib;
    // For version 450, a 24-bit or 8-bit picture is reduced here and a 4-bit one is not; with
    // version 449 none is.
    if (BitCountOf(current) >= kPaletteDepth && version >= kReductionVersion)
        TakeReduced(dib, current, services.ReduceDibColors(current, draw::Default256Colours(), kPaletteDepth, 0, false));
    if (!services.DibUsesPanelPalette(current)) {
        // The depth is read again because the first reduction may have changed it.
        const int bits = BitCountOf(current);
        TakeReduced(dib, current, services.ReduceDibColors(current, services.GetPaletteTable(bits, 1), bits, 0, false));
    }
    return current;
}

void ConvertImageBitmaps(sBITMAPTABLE& table, int version) {
    auto entries = win32::resolve(table.bitmaps);
    const std::size_t count = std::min<std::size_t>(table.bitmapCount, entries.size() / sizeof(sBITMAPENTRY));
    for (std::size_t i = 0; i < count; ++i) {
        auto& entry = reinterpret_cast<sBITMAPENTRY*>(entries.data())[i];
        const HGLOBAL dib = entry.dib;
        if (!dib) continue;
        const HGLOBAL converted = ConvertImageBitmap(dib, version);
        // The same handle back means the entry still uses it, so it must not be freed.
        if (converted == dib) continue;
        GlobalFree(dib);
        entry.dib = converted;
    }
}
