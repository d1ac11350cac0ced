/*
 * Rebuilds the display pictures that a bitmap table's placements hold. PrepareProjectBitmaps walks
 * the bitmaps and placements in parallel, frees each old picture and stores what Render makes from
 * the bitmap, or 0 when not rendering. Render first brings the source to the placement's size,
 * then adapts that result to the panel's colours, so the project's own DIB is kept for the next
 * placement.
 */
#include "draw/ProjectBitmaps.h"

#include <span>

#include "DibFunctions.h"
#include "DrawStrings.h"
#include "drawcore/BitmapDirectory.h"
#include "draw/DibConversion.h"
#include "drawcore/PanelColours.h"
#include "model/chunks/ChunkUtils.h"
#include "model/pages/DibLayout.h"
#include "modelservices/PanelDescription.h"
#include "draw/resource.h"
#include "sBITMAPENTRY.h"
#include "win32/memory.h"

namespace draw {
namespace {

std::optional<model::DibLayout> LayoutOf(HGLOBAL dib) {
    if (!dib) return std::nullopt;
    return model::ReadDibLayout(win32::resolve(dib, GlobalSize(dib)));
}

WORD FirstUserAttribute(const sBMPPLACEMENT& instance) {
    const auto users = InstanceUsers(instance);
    return users.empty() ? 0 : users[0].attribute;
}

// The size an instance is shown at: its pixels on graphic panels, its
// character cells elsewhere.
model::Size TargetSize(const sBMPPLACEMENT& instance) {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    if (panel.IsPixelAddressed()) return {instance.width, instance.height};
    return {static_cast<LONG>(instance.cellWidth) * panel.CharWidth(),
            static_cast<LONG>(instance.cellHeight) * panel.CharHeight()};
}

// Returns a new handle for the caller to free, or 0 if the source is null, unreadable or cannot be
// scaled. The source stays intact.
HGLOBAL Render(HGLOBAL source, const sBMPPLACEMENT& instance) {
    const auto layout = LayoutOf(source);
    if (!layout) return 0;
    const model::Size size = TargetSize(instance);
    HGLOBAL picture = 0;
    // An exact size match is copied because the later steps may alter or consume their input.
    if (layout->width == size.cx && layout->height == size.cy)
        picture = model::CopyDibHandle(source);
    else if (FirstUserAttribute(instance) & kUserAttributeDither)
        picture = ResizeDib(source, size, false);
    else
        picture = StretchDibToPanel(source, size, false);
    if (!picture) return 0;
    const int panelBits = PanelColourBits();
    if (!PanelHasColour()) return ReduceDibColors(picture, BlackAndWhite(), kMonochromeBits, kNoDither, true);
    // The colour cases below go by the source's depth in layout, not by the depth of the scaled
    // picture.
    if (layout->bitCount == 1 && panelBits > kMonochromeBits) return RenderMonoDibForPanel(picture, true);
    if (layout->bitCount == 4 && panelBits != kGreyBits && !IsPanelOrder16ColorDib(picture)) SwapDibGrayEntries(picture);
    if (layout->bitCount == 24 && panelBits == 16) {
        // The transform leaves its input allocated, so it is freed here.
        const HGLOBAL deep = TransformTrueColorTo16Bpp(picture, 16, DIB_BITFIELDS);
        GlobalFree(picture);
        return deep;
    }
    return picture;
}

}  // namespace

void PrepareProjectBitmaps(sBITMAPTABLE& table, bool render, BitmapProgress* progress) {
    if (progress) progress->Begin(LoadDrawString(IDS_PROCESSING_BITMAPS), 0, 100);
    const auto bitmaps = DirectoryBitmaps(table);
    const auto instances = DirectoryInstances(table);
    // Runs on across bitmaps: placement counts 2, 0, 3 take instances 0-1, none, then 2-4. The
    // bound on next stops counts that exceed the array.
    std::size_t next = 0;
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        for (WORD k = 0; k < bitmaps[i].placements && next < instances.size(); ++k, ++next) {
            sBMPPLACEMENT& instance = instances[next];
            if (instance.picture) GlobalFree(instance.picture);
            instance.picture = render ? Render(bitmaps[i].dib, instance) : 0;
        }
        // Three bitmaps report 33, 66 and 100.
        if (progress) progress->Set(static_cast<int>((i + 1) * 100 / bitmaps.size()));
    }
    if (progress) progress->End();
}

}  // namespace draw
