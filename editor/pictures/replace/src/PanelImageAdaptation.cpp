/*
 * Fits an image to the panel's colour depth and palette. AdaptImageToPanel owns the image from the
 * call on: every path returns it, or frees it and returns its successor or 0.
 */
#include "replace/PanelImageAdaptation.h"

#include "DibFunctions.h"
#include "draw/DibConversion.h"
#include "drawcore/PanelColours.h"
#include "model/pages/DibLayout.h"
#include "model/pages/PictureServices.h"
#include "modelservices/PanelDescription.h"
#include "win32/memory.h"
#include "win32ui/gdi_dib.h"

namespace replace {
namespace {

constexpr int kHighColourBits = 16;
constexpr int kDeepestTableBits = 8;

// A panel of 16 bits keeps deep pictures as 5-6-5 bit fields.
HGLOBAL ToPanelHighColour(HGLOBAL image) {
    if (DibBitsOf(image) < kHighColourBits) return image;
    const HGLOBAL converted = TransformTrueColorTo16Bpp(image, kHighColourBits, BI_BITFIELDS);
    // A failed transformation keeps the deep image rather than losing it.
    if (!converted) return image;
    GlobalFree(image);
    return converted;
}

}  // namespace

int PanelImageDepth(const model::PanelDescription& panel) { return panel.HasColour() ? panel.ColourBits() : 1; }

int DibBitsOf(HGLOBAL dib) {
    if (!dib) return 0;
    const auto layout = model::ReadDibLayout(win32::resolve(dib, GlobalSize(dib)));
    return layout ? layout->bitCount : 0;
}

HGLOBAL AdaptImageToPanel(HGLOBAL image, const model::PanelDescription& panel) {
    if (!image) return 0;
    const int depth = PanelImageDepth(panel);
    // A 24-bit image on a 4-bit panel takes this path; a 4-bit one goes on to the palette check.
    if (DibBitsOf(image) > depth) {
        const HGLOBAL chosen = model::CurrentPictureServices().ChooseReducedDib(image, depth, panel);
        GlobalFree(image);
        // No choice was made; the source is already freed, so the caller has nothing to release.
        if (!chosen) return 0;
        return depth == kHighColourBits ? ToPanelHighColour(chosen) : chosen;
    }
    // Above 8 bits there is no colour table to match, and an image already in the panel's palette
    // needs no reduction.
    if (depth > kDeepestTableBits || draw::DibUsesPanelPalette(image)) return image;
    const draw::ColourTable table = draw::GetPaletteTable(depth, 0);
    const HGLOBAL reduced = draw::ReduceDibColors(image, table, depth, 0, false);
    if (!reduced) return image;
    // The reduction may answer the same handle, which must then not be freed.
    if (reduced != image) GlobalFree(image);
    return reduced;
}

}  // namespace replace
