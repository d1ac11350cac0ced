// Pictures brought to the size and the colours of the panel. A picture is a
// packed DIB (header, colour table, pixel rows) in a movable global block.
// Every function that takes `freeSource` takes the source over when it is
// true: the source is then freed or returned as the result. A returned block
// is the caller's. Failures give 0 and leave the source alone. The resampling
// and colour reduction run through the imaging kit.
#pragma once

#include <span>
#include <string>

#include "pavimodraw_export.h"
#include "drawcore/PanelColours.h"
#include "modelservices/Geometry.h"
#include "win32/types.h"

namespace draw {

// The imaging kit's control as the picture helpers reach it: resampling,
// plain scaling, colour reduction and combining. Every result is a new DIB
// the caller owns, null on failure; the inputs stay the caller's.
class ImagingControl {
public:
    virtual ~ImagingControl() = default;
    // Resampled to the size, in true colour (32 bits when the source has 32,
    // else 24).
    virtual HGLOBAL Resample(HGLOBAL dib, model::Size size) const = 0;
    // Scaled to the size by the nearest pixel, in true colour as Resample.
    virtual HGLOBAL Scale(HGLOBAL dib, model::Size size) const = 0;
    // Reduced to `bits` (8 or fewer) with the user palette, or the kit's own
    // palette when it is empty, dithered by the kind; deeper `bits` give
    // true colour of that depth.
    virtual HGLOBAL ColorRes(HGLOBAL dib, int bits, std::span<const DWORD> userPalette, int dither) const = 0;
    // The background with the foreground copied into the rectangle (no
    // scaling), in 24 bits.
    virtual HGLOBAL Combine(HGLOBAL foreground, HGLOBAL background, const model::Rect& into) const = 0;
};
// The control the helpers use: the kit's own unless replaced; null when
// there is none, and the helpers take their fallbacks.
const ImagingControl* GetImagingControl();
PAVIMODRAW_EXPORT void SetImagingControl(const ImagingControl* control);
PAVIMODRAW_EXPORT const ImagingControl& KitImagingControl();

// Kit dither kinds that the callers pass.
inline constexpr int kNoDither = 0;
inline constexpr int kErrorDiffusion = 1;

// Scaled to `size` and re-rendered in the panel palette of its depth (up to
// 8 bits); deeper DIBs go to ResizeDeepDib. At its own size, and unless the
// display is bright, the source (or a copy) comes back untouched.
PAVIMODRAW_EXPORT HGLOBAL StretchDibToPanel(HGLOBAL dib, model::Size size, bool freeSource);
// Resampled to `size` keeping the depth; palette DIBs are reduced again to
// their depth's standard table with error diffusion.
PAVIMODRAW_EXPORT HGLOBAL ResizeDib(HGLOBAL dib, model::Size size, bool freeSource);
// Deeper DIBs scaled without resampling; 16-bit ones through ResizeDib16.
PAVIMODRAW_EXPORT HGLOBAL ResizeDeepDib(HGLOBAL dib, model::Size size, bool freeSource);
// A 16-bit DIB resampled through 24 bits and back to 5-6-5.
HGLOBAL ResizeDib16(HGLOBAL dib, model::Size size, bool freeSource);
// A 1-bit DIB on a panel deeper than 1 bit, drawn again at its size: in 4
// bits with the 16 panel colours on panels deeper than 3 bits, else in its
// own two colours; its first two table entries keep the source's colours.
// Any other DIB comes back as the source (freeSource) or a copy.
PAVIMODRAW_EXPORT HGLOBAL RenderMonoDibForPanel(HGLOBAL dib, bool freeSource);
// A 32-bit copy; the source stays the caller's.
PAVIMODRAW_EXPORT HGLOBAL ConvertDibTo32Bit(HGLOBAL dib);
// Reduced to at most maxBits bits and the panel's depth with the table's
// colours; `dither` is the kit's dither kind.
PAVIMODRAW_EXPORT HGLOBAL ReduceDibColors(HGLOBAL dib, std::span<const DWORD> table, int maxBits, int dither,
                                          bool freeSource);

// Whether the DIB's depth and colour table already fit the current panel:
// 16-colour DIBs are compared without entries 7 and 8 (either order fits).
PAVIMODRAW_EXPORT bool DibUsesPanelPalette(HGLOBAL dib);
// An 8-bit DIB carrying exactly the alternative 256-colour set.
PAVIMODRAW_EXPORT bool IsAlternative256Dib(HGLOBAL dib);
// False unless the table has 2^bits entries and each equals the DIB's.
PAVIMODRAW_EXPORT bool DibColorTableEquals(std::span<const BYTE> dib, std::span<const DWORD> table);
// Writes the colours into the DIB's colour table (reserved bytes kept);
// false when the DIB's table is shorter.
PAVIMODRAW_EXPORT bool SetDibColorTable(std::span<BYTE> dib, std::span<const DWORD> table);

// Two pictures made one: the background at width x height with the
// foreground inside its margins. 16-bit pictures are combined in 24 bits,
// and the result comes back in 16-bit bit fields. Null without the imaging
// control.
struct CombineRequest {
    HGLOBAL foreground = 0;
    HGLOBAL background = 0;
    LONG width = 0;
    LONG height = 0;
    LONG marginX = 0;
    LONG marginY = 0;
};
PAVIMODRAW_EXPORT HGLOBAL CombineImages(const CombineRequest& request);

// Exchanges the pixel values 7 and 8 (both halves of every byte) and the
// colour-table entries 7 and 8 of a 4-bit DIB: a 16-colour picture in the
// Windows order comes into the panel order and back. Other DIBs, and a DIB
// whose block does not hold its rows, are left alone (false).
PAVIMODRAW_EXPORT bool SwapDibGrayEntries(HGLOBAL dib);
// A 16-colour DIB whose entry 7 is grey and entry 8 silver (by their red).
PAVIMODRAW_EXPORT bool IsPanelOrder16ColorDib(HGLOBAL dib);

// What the image information shows of a DIB.
struct DibInfo {
    std::string format;
    LONG width = 0;
    LONG height = 0;
    unsigned long long colours = 0;  // 2 to the power of the bit count
    std::string compression;
};
PAVIMODRAW_EXPORT bool GetDibInfo(HGLOBAL dib, DibInfo& info);

// The rectangle of the source's proportions centred in the bounds, never
// larger than the source.
PAVIMODRAW_EXPORT model::Rect FitRectInto(model::Size source, const model::Rect& bounds);

}  // namespace draw
