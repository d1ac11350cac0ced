/*
 * Scales, reduces and combines packed DIBs, and tests or edits their colour tables. The
 * conversions read the layout, choose a path by bit count, size and panel depth, and build a new
 * block through the current ImagingControl or directly with the imaging library. A source handed
 * over is freed only when its result exists, so a failed step leaves it with the caller. Colour
 * values carry red in the low byte while DIB table entries start with blue, so each comparison or
 * write of a table turns the bytes round.
 */
#include "draw/DibConversion.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "DibFunctions.h"
#include "DrawStrings.h"
#include "draw/resource.h"
#include "imaging/ColorReduction.h"
#include "imaging/Dib.h"
#include "imaging/Filters.h"
#include <QPainter>
#include "model/chunks/ChunkUtils.h"
#include "model/pages/DibLayout.h"
#include "win32/memory.h"

namespace draw {
namespace {

// The span ends with the allocated block, and the later bounds checks measure against it. A null
// handle gives an empty span.
std::span<BYTE> BlockOf(HGLOBAL dib) { return dib ? win32::resolve(dib, GlobalSize(dib)) : std::span<BYTE>{}; }

// A null handle and an unreadable block both give nullopt, so callers need a single test.
std::optional<model::DibLayout> LayoutOf(HGLOBAL dib) {
    if (!dib) return std::nullopt;
    return model::ReadDibLayout(BlockOf(dib));
}

bool HasSize(const model::DibLayout& layout, model::Size size) {
    return layout.width == size.cx && layout.height == size.cy;
}

bool IsBitfield16(const model::DibLayout& layout) {
    return layout.bitCount == 16 && layout.compression == DIB_BITFIELDS;
}

// The source when it is handed over, else a copy of it.
HGLOBAL SourceOrCopy(HGLOBAL dib, bool freeSource) { return freeSource ? dib : model::CopyDibHandle(dib); }

// A new result takes the source's place: the source is freed when handed
// over. A failed result leaves the source to the caller.
HGLOBAL Replace(HGLOBAL dib, HGLOBAL result, bool freeSource) {
    // The result is an argument and thus complete before this runs, so the source may still be
    // read while the result is being made.
    if (result && freeSource) GlobalFree(dib);
    return result;
}

// The byte order changes from red-lowest to blue-lowest: 0x00FF8000 has blue FF, green 80 and red
// 00, and becomes 0xFF0080FF.
QRgb ToQRgb(DWORD colour) { return qRgb(colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF); }

std::vector<QRgb> ToQRgbs(std::span<const DWORD> table) {
    std::vector<QRgb> colours;
    colours.reserve(table.size());
    for (DWORD colour : table) colours.push_back(ToQRgb(colour));
    return colours;
}

// A packed DIB of 32 bits per pixel, bottom row first.
HGLOBAL ToDib32(const imaging::Picture& picture) {
    if (picture.isNull()) return 0;
    const QImage image = imaging::toTrueColor(picture).image;
    const std::size_t width = static_cast<std::size_t>(image.width()), height = static_cast<std::size_t>(image.height());
    // Four bytes per pixel put each row on a 32-bit boundary without padding: 3 x 2 pixels need 24
    // bytes behind the header.
    const std::size_t total = DIB_INFO_HEADER_SIZE + width * height * 4;
    // GHND zero-fills the block, so the fourth byte of each pixel, which the loop does not write,
    // stays 0.
    const HGLOBAL dib = GlobalAlloc(GHND, total);
    auto bytes = win32::resolve(dib, total);
    if (bytes.empty()) {
        if (dib) GlobalFree(dib);
        return 0;
    }
    sDIBINFOHEADER header{};
    header.biSize = DIB_INFO_HEADER_SIZE;
    header.biWidth = static_cast<LONG>(width);
    header.biHeight = static_cast<LONG>(height);
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biSizeImage = static_cast<DWORD>(width * height * 4);
    std::memcpy(bytes.data(), &header, sizeof header);
    BYTE* pixel = bytes.data() + DIB_INFO_HEADER_SIZE;
    // The image has its top row first and the DIB its bottom row. The counter is unsigned, so it
    // is tested before it is decremented: a height of 2 visits rows 1 and 0.
    for (std::size_t y = height; y-- > 0;) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(static_cast<int>(y)));
        for (std::size_t x = 0; x < width; ++x, pixel += 4) {
            pixel[0] = static_cast<BYTE>(qBlue(row[x]));
            pixel[1] = static_cast<BYTE>(qGreen(row[x]));
            pixel[2] = static_cast<BYTE>(qRed(row[x]));
        }
    }
    return dib;
}

// The picture as a DIB of the depth it came from: 32 bits stay 32 bits,
// everything else as the kit stores it.
HGLOBAL ToDibOfDepth(const imaging::Picture& picture, int bitCount) {
    if (picture.isNull()) return 0;
    return bitCount == 32 ? ToDib32(picture) : imaging::toDibHandle(picture);
}

// Nearest-pixel scaling as a plain stretch does it. For two-colour pictures
// a shrunk pixel keeps the brightest of the pixels it covers, so that thin
// light lines survive.
QImage StretchPixels(const QImage& source, model::Size size, bool keepLight) {
    QImage out(size.cx, size.cy, QImage::Format_RGB32);
    if (out.isNull()) return out;
    const qint64 sourceWidth = source.width(), sourceHeight = source.height();
    for (int y = 0; y < size.cy; ++y) {
        // Target row y covers the source rows from top up to, but without, bottom. Shrinking 10
        // rows to 4, row 1 covers 10 / 4 = 2 to 20 / 4 = 5, so rows 2, 3 and 4. When enlarging,
        // the range could be empty, and max keeps it at one row. The products are 64-bit so that
        // large sizes do not overflow.
        const qint64 top = y * sourceHeight / size.cy;
        const qint64 bottom = std::max(top + 1, (y + 1) * sourceHeight / size.cy);
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.cx; ++x) {
            const qint64 left = x * sourceWidth / size.cx;
            const qint64 right = keepLight ? std::max(left + 1, (x + 1) * sourceWidth / size.cx) : left + 1;
            // Without keepLight this upper left pixel is the result and the loops below do not
            // run. With it, a candidate must be strictly brighter, so the first of equally bright
            // pixels stays.
            QRgb chosen = source.pixel(static_cast<int>(left), static_cast<int>(top));
            for (qint64 sy = top; keepLight && sy < bottom; ++sy)
                for (qint64 sx = left; sx < right; ++sx) {
                    const QRgb candidate = source.pixel(static_cast<int>(sx), static_cast<int>(sy));
                    if (qGray(candidate) > qGray(chosen)) chosen = candidate;
                }
            row[x] = chosen;
        }
    }
    return out;
}

// The DIB has an information header and its block holds `count` entries of
// its colour table.
bool HoldsColourTable(std::span<const BYTE> dib, const model::DibLayout& layout, std::size_t count) {
    // Both the table size given by the layout and the bytes really present must suffice; 16
    // entries need 64 bytes behind the header.
    return layout.headerSize == DIB_INFO_HEADER_SIZE && layout.paletteSize >= count * 4 &&
           dib.size() >= layout.headerSize + count * 4;
}

// Sizes of zero or less are refused here before the library's own limit is asked.
bool IsAcceptableTarget(model::Size size) { return size.cx > 0 && size.cy > 0 && imaging::isAcceptableSize(size.cx, size.cy); }

// Re-renders a palette DIB at the target size in the panel table of its
// depth (the grey levels for 16-colour pictures on 8-grey panels).
HGLOBAL RenderForPanel(HGLOBAL dib, const model::DibLayout& layout, model::Size size) {
    if (!IsAcceptableTarget(size)) return 0;
    const imaging::Picture source = imaging::fromDibHandle(dib);
    if (source.isNull()) return 0;
    const int bits = layout.bitCount;
    // depth chooses the table, while bits stays the depth of the written DIB: a 16-colour picture
    // on a grey panel takes the grey levels but keeps 4 bits per pixel.
    const int depth = bits == 4 && PanelColourBits() == kGreyBits ? kGreyBits : bits;
    const ColourTable table = GetPaletteTable(depth, 0);
    const QImage stretched = StretchPixels(imaging::toTrueColor(source).image, size, bits == 1);
    if (stretched.isNull()) return 0;
    const std::vector<QRgb> palette = ToQRgbs(table);
    // The palette may be shorter than the depth allows: 8 grey levels in a 4-bit DIB give min(8,
    // 16) = 8 colours, so no index points behind the table.
    const int colours = static_cast<int>(std::min<std::size_t>(palette.size(), std::size_t(1) << bits));
    const imaging::Picture rendered = imaging::reduceColors({stretched, 24}, bits, imaging::kUserPalette,
                                                            imaging::Dither::None, colours, palette);
    return imaging::toDibHandle(rendered);
}

// The kit's own control, over the imaging library.
class KitControl final : public ImagingControl {
public:
    HGLOBAL Resample(HGLOBAL dib, model::Size size) const override {
        const auto layout = LayoutOf(dib);
        if (!layout || !IsAcceptableTarget(size)) return 0;
        // Resampling mixes neighbouring pixels into colours a palette need not contain, so it runs
        // in true colour. Callers that want a palette DIB reduce the result afterwards with
        // ColorRes.
        const imaging::Picture resized =
            imaging::resize(imaging::toTrueColor(imaging::fromDibHandle(dib)), size.cx, size.cy);
        return ToDibOfDepth(resized, layout->bitCount == 32 ? 32 : 24);
    }
    HGLOBAL Scale(HGLOBAL dib, model::Size size) const override {
        const auto layout = LayoutOf(dib);
        if (!layout || !IsAcceptableTarget(size)) return 0;
        const imaging::Picture source = imaging::fromDibHandle(dib);
        if (source.isNull()) return 0;
        const QImage stretched = StretchPixels(imaging::toTrueColor(source).image, size, false);
        if (stretched.isNull()) return 0;
        return ToDibOfDepth({stretched, 24}, layout->bitCount == 32 ? 32 : 24);
    }
    HGLOBAL ColorRes(HGLOBAL dib, int bits, std::span<const DWORD> userPalette, int dither) const override {
        const imaging::Picture picture = imaging::fromDibHandle(dib);
        if (picture.isNull()) return 0;
        // Deeper results have no colour table, so the palette and the dither kind are not used on
        // this path.
        if (bits > 8) return ToDibOfDepth(imaging::toTrueColor(picture), bits);
        const std::vector<QRgb> palette = ToQRgbs(userPalette);
        // The clamp keeps the colour count between 2 and 256 whatever depth is passed; 4 bits give
        // 16.
        const int colours = 1 << std::clamp(bits, 1, 8);
        if (palette.empty())
            return imaging::toDibHandle(imaging::reduceColors(picture, bits, imaging::kFixedPalette,
                                                              imaging::ditherFromValue(dither), colours));
        return imaging::toDibHandle(imaging::reduceColors(picture, bits, imaging::kUserPalette,
                                                          imaging::ditherFromValue(dither), colours, palette));
    }
    HGLOBAL Combine(HGLOBAL foreground, HGLOBAL background, const model::Rect& into) const override {
        const imaging::Picture back = imaging::fromDibHandle(background);
        const imaging::Picture front = imaging::fromDibHandle(foreground);
        if (back.isNull() || front.isNull()) return 0;
        // Both pictures are brought to the same 32-bit format, since a QPainter cannot draw on an
        // image with indexed colours.
        QImage combined = imaging::toTrueColor(back).image.convertToFormat(QImage::Format_RGB32);
        const QImage frontImage = imaging::toTrueColor(front).image.convertToFormat(QImage::Format_RGB32);
        QPainter painter(&combined);
        // A foreground larger than the rectangle is cut at its edges; a smaller one leaves the
        // background visible beside it.
        painter.setClipRect(QRect(into.left, into.top, into.Width(), into.Height()));
        painter.drawImage(QPoint(into.left, into.top), frontImage);
        // Painting is finished before the image is passed on as a picture.
        painter.end();
        return imaging::toDibHandle({combined, 24});
    }
};

const KitControl kitControl;
const ImagingControl* currentControl = &kitControl;

// The user palette the kit reduces a depth with, as colour values.
ColourTable UserTableFor(std::span<const DWORD> table, int bits) {
    // Depths 1 and 3 use fixed sets and ignore the table passed in. The empty table for any other
    // depth makes the kit's ColorRes take its own palette.
    switch (bits) {
    case 8: return {table.begin(), table.begin() + static_cast<long>(std::min<std::size_t>(table.size(), 256))};
    case 4: return {table.begin(), table.begin() + static_cast<long>(std::min<std::size_t>(table.size(), 16))};
    case 1: return BlackAndWhite();
    case 3: return GreyLevels();
    default: return {};
    }
}

// A 16-bit bit-field picture as 24 bits (a new block), else the picture.
HGLOBAL Widened(HGLOBAL dib, const model::DibLayout& layout) {
    // Callers compare the returned handle with the one they passed: only a different handle is a
    // temporary block they must free.
    return IsBitfield16(layout) ? TransformTrueColorTo16Bpp(dib, 24, DIB_RGB) : dib;
}

}  // namespace

const ImagingControl* GetImagingControl() { return currentControl; }
// The pointer is stored, not the object, so a replacement must live as long as it is installed.
// With null, resizing to another size fails, while ReduceDibColors still returns a plain copy.
void SetImagingControl(const ImagingControl* control) { currentControl = control; }
const ImagingControl& KitImagingControl() { return kitControl; }

HGLOBAL StretchDibToPanel(HGLOBAL dib, model::Size size, bool freeSource) {
    const auto layout = LayoutOf(dib);
    if (!layout) return 0;
    if (layout->bitCount > 8) return ResizeDeepDib(dib, size, freeSource);
    // A bright display forces a new rendering even when the size already fits.
    if (HasSize(*layout, size) && !IsBrightDisplay()) return SourceOrCopy(dib, freeSource);
    return Replace(dib, RenderForPanel(dib, *layout, size), freeSource);
}

HGLOBAL ResizeDib(HGLOBAL dib, model::Size size, bool freeSource) {
    const auto layout = LayoutOf(dib);
    if (!layout) return 0;
    // Tested before the control is fetched, so a picture that already has the size succeeds even
    // without a control.
    if (HasSize(*layout, size)) return SourceOrCopy(dib, freeSource);
    if (layout->bitCount == 16) return ResizeDib16(dib, size, freeSource);
    const ImagingControl* control = GetImagingControl();
    if (!control) return 0;
    const HGLOBAL resized = control->Resample(dib, size);
    if (!resized) return 0;
    const int bits = layout->bitCount;
    if (bits > 8) return Replace(dib, resized, freeSource);
    // The resampled picture is in true colour; this brings it back to the source's depth. It is
    // only an intermediate block and is freed whether or not the reduction succeeds.
    const HGLOBAL reduced = control->ColorRes(resized, bits, UserTableFor(GetPaletteTable(bits, 1), bits), kErrorDiffusion);
    GlobalFree(resized);
    return Replace(dib, reduced, freeSource);
}

HGLOBAL ResizeDeepDib(HGLOBAL dib, model::Size size, bool freeSource) {
    const auto layout = LayoutOf(dib);
    if (!layout) return 0;
    if (HasSize(*layout, size)) return SourceOrCopy(dib, freeSource);
    // Pictures of 16 bits leave here because Scale would return them in 24 bits.
    if (layout->bitCount == 16) return ResizeDib16(dib, size, freeSource);
    const ImagingControl* control = GetImagingControl();
    if (!control) return 0;
    return Replace(dib, control->Scale(dib, size), freeSource);
}

HGLOBAL ResizeDib16(HGLOBAL dib, model::Size size, bool freeSource) {
    const ImagingControl* control = GetImagingControl();
    if (!dib || !control) return 0;
    // Each step makes its own block and frees the one before it. The source is touched only by
    // Replace at the end, so a failure on the way costs the caller nothing.
    const HGLOBAL wide = TransformTrueColorTo16Bpp(dib, 24, DIB_RGB);
    if (!wide) return 0;
    const HGLOBAL resized = control->Resample(wide, size);
    GlobalFree(wide);
    if (!resized) return 0;
    const HGLOBAL result = TransformTrueColorTo16Bpp(resized, 16, DIB_BITFIELDS);
    GlobalFree(resized);
    return Replace(dib, result, freeSource);
}

HGLOBAL RenderMonoDibForPanel(HGLOBAL dib, bool freeSource) {
    const auto layout = LayoutOf(dib);
    if (!layout) return 0;
    // Nothing needs drawing again on a 1-bit panel or for a deeper DIB, so the source or its copy
    // is the answer.
    if (layout->bitCount != 1 || PanelColourBits() <= kMonochromeBits) return SourceOrCopy(dib, freeSource);
    const auto block = BlockOf(dib);
    if (!HoldsColourTable(block, *layout, 2)) return 0;
    const BYTE* entries = block.data() + layout->headerSize;
    // Table entries are blue, green, red; the value is put together with red lowest, the form
    // SetDibColorTable expects.
    auto colourAt = [entries](int i) {
        const BYTE* entry = entries + 4 * i;
        return DWORD{entry[2]} | DWORD{entry[1]} << 8 | DWORD{entry[0]} << 16;
    };
    // Read out before the result is made, because the reduction below fills the new DIB's table
    // with panel colours.
    const DWORD sourceColours[2] = {colourAt(0), colourAt(1)};
    HGLOBAL result = 0;
    if (PanelColourBits() > kGreyBits) {
        const imaging::Picture source = imaging::fromDibHandle(dib);
        if (source.isNull()) return 0;
        const std::vector<QRgb> palette = ToQRgbs(PanelOrder16Colours());
        result = imaging::toDibHandle(imaging::reduceColors(imaging::toTrueColor(source), 4, imaging::kUserPalette,
                                                            imaging::Dither::None, 16, palette));
    } else {
        result = model::CopyDibHandle(dib);
    }
    // Only entries 0 and 1 are overwritten; in a 4-bit result the other 14 keep the panel colours.
    if (result) SetDibColorTable(BlockOf(result), sourceColours);
    return Replace(dib, result, freeSource);
}

HGLOBAL ConvertDibTo32Bit(HGLOBAL dib) {
    const ImagingControl* control = GetImagingControl();
    if (!dib || !control) return 0;
    // At 32 bits the kit's control skips its reduction, so the empty palette and the dither kind
    // have no effect.
    return control->ColorRes(dib, 32, {}, kNoDither);
}

HGLOBAL ReduceDibColors(HGLOBAL dib, std::span<const DWORD> table, int maxBits, int dither, bool freeSource) {
    const auto layout = LayoutOf(dib);
    if (!layout) return 0;
    const int panelBits = PanelColourBits();
    // A table meant for a deeper picture than the panel shows would lend
    // only its first entries: the panel depth's own standard table serves.
    ColourTable ownTable;
    if (maxBits > panelBits) {
        maxBits = panelBits;
        // For example, 8 bits with 256 entries on a 4-bit panel become 4 bits, and since 256 is
        // more than 16 the standard table replaces the one passed. A table of 16 entries or fewer
        // would be kept.
        if (maxBits <= 8 && table.size() > (std::size_t(1) << maxBits)) {
            ownTable = GetPaletteTable(maxBits, 1);
            // The span only points into ownTable, which is declared outside this block so that it
            // is still alive at the reduction below.
            table = ownTable;
        }
    }

    // A picture already reduced to the alternative set's level rule only
    // needs that set's eight standard colours in its table.
    if (PanelUsesAlternative256() && layout->bitCount == 8 && maxBits == 8 &&
        DibColorTableEquals(BlockOf(dib), Reduction256Colours())) {
        SetDibColorTable(BlockOf(dib), Alternative256Colours());
        return Replace(dib, model::CopyDibHandle(dib), freeSource);
    }

    const ImagingControl* control = GetImagingControl();
    // Without a control the caller gets the picture unreduced, in its old depth.
    if (!control) return Replace(dib, model::CopyDibHandle(dib), freeSource);
    const HGLOBAL source = Widened(dib, *layout);
    if (!source) return 0;
    // Panels below the grey depth pass an empty palette, which lets the kit choose its own
    // colours; the table has no influence there.
    const ColourTable palette = panelBits >= kGreyBits ? UserTableFor(table, maxBits) : ColourTable{};
    const HGLOBAL reduced = control->ColorRes(source, maxBits, palette, dither);
    // Only the widened block is a temporary; for other depths source is the caller's own handle.
    if (source != dib) GlobalFree(source);
    return Replace(dib, reduced, freeSource);
}

// The request's two pictures stay the caller's in every case; the blocks made on the way are freed
// here.
HGLOBAL CombineImages(const CombineRequest& request) {
    const ImagingControl* control = GetImagingControl();
    const auto foregroundLayout = LayoutOf(request.foreground);
    const auto backgroundLayout = LayoutOf(request.background);
    if (!control || !foregroundLayout || !backgroundLayout) return 0;
    const HGLOBAL foreground = Widened(request.foreground, *foregroundLayout);
    const HGLOBAL background = Widened(request.background, *backgroundLayout);
    HGLOBAL result = 0;
    if (foreground && background) {
        // sized is either the background itself or a scaled block, and the comparison further down
        // decides whether it has to be freed.
        HGLOBAL sized = background;
        if (!HasSize(*backgroundLayout, {request.width, request.height}))
            sized = control->Scale(background, {request.width, request.height});
        if (const auto layout = LayoutOf(sized)) {
            // The margins count on both sides: a 100 x 80 background with margins 10 and 5 gives a
            // rectangle from (10, 5) to (90, 75). The foreground is not scaled to it. The size is
            // read from the sized picture; if scaling failed there is no layout and the result
            // stays 0.
            const model::Rect into{request.marginX, request.marginY, layout->width - request.marginX,
                                   layout->height - request.marginY};
            result = control->Combine(foreground, sized, into);
        }
        if (sized != background) GlobalFree(sized);
    }
    // Each handle is tested for itself, because one picture may have been widened while the other
    // failed.
    if (foreground && foreground != request.foreground) GlobalFree(foreground);
    if (background && background != request.background) GlobalFree(background);
    const auto resultLayout = LayoutOf(result);
    if (resultLayout && resultLayout->bitCount == 24) {
        // The 24-bit picture is freed after the conversion even if that fails, and the caller then
        // gets 0.
        const HGLOBAL deep = TransformTrueColorTo16Bpp(result, 16, DIB_BITFIELDS);
        GlobalFree(result);
        result = deep;
    }
    return result;
}

bool DibColorTableEquals(std::span<const BYTE> dib, std::span<const DWORD> table) {
    const auto layout = model::ReadDibLayout(dib);
    // The table must have exactly the depth's full count: for a 4-bit DIB, 8 colours give false
    // even if they match the first 8 entries.
    if (!layout || layout->bitCount > 8 || table.size() != (std::size_t(1) << layout->bitCount)) return false;
    if (!HoldsColourTable(dib, *layout, table.size())) return false;
    const BYTE* entry = dib.data() + layout->headerSize;
    for (std::size_t i = 0; i < table.size(); ++i, entry += 4)
        if (entry[0] != (table[i] >> 16 & 0xFF) || entry[1] != (table[i] >> 8 & 0xFF) || entry[2] != (table[i] & 0xFF))
            return false;
    return true;
}

bool SetDibColorTable(std::span<BYTE> dib, std::span<const DWORD> table) {
    const auto layout = model::ReadDibLayout(dib);
    // The table may be shorter than the DIB's own; entries behind it stay as they are.
    // RenderMonoDibForPanel uses this to set just two.
    if (!layout || !HoldsColourTable(dib, *layout, table.size())) return false;
    BYTE* entry = dib.data() + layout->headerSize;
    for (std::size_t i = 0; i < table.size(); ++i, entry += 4) {
        entry[0] = static_cast<BYTE>(table[i] >> 16);
        entry[1] = static_cast<BYTE>(table[i] >> 8);
        entry[2] = static_cast<BYTE>(table[i]);
    }
    return true;
}

bool IsAlternative256Dib(HGLOBAL dib) { return DibColorTableEquals(BlockOf(dib), Alternative256Colours()); }

bool DibUsesPanelPalette(HGLOBAL dib) {
    const auto layout = LayoutOf(dib);
    if (!layout) return false;
    const int panelBits = PanelColourBits();
    int bits = layout->bitCount;
    // A 4-bit DIB that uses 8 colours is taken as a grey-level picture, which fits only a grey
    // panel and is compared with the grey table.
    if (bits == 4 && layout->usedColours == 8) {
        if (panelBits != kGreyBits) return false;
        bits = kGreyBits;
    }
    // A grey panel accepts nothing but grey-level pictures, so even a 1-bit DIB is refused. Other
    // panels accept any depth up to their own that has a table.
    if (panelBits == kGreyBits ? bits != kGreyBits : bits > panelBits) return false;
    const ColourTable table = GetPaletteTable(bits, 0);
    const auto block = BlockOf(dib);
    const BYTE* entries = block.data() + layout->headerSize;
    // Counts the entries that both the layout and the block can supply. The inner min stops the
    // unsigned subtraction from wrapping when the block is shorter than the header, and matches
    // refuses an index beyond the count.
    const std::size_t available =
        std::min<std::size_t>(layout->paletteSize, block.size() - std::min<std::size_t>(block.size(), layout->headerSize)) / 4;
    auto matches = [&](std::size_t i) {
        const BYTE* entry = entries + i * 4;
        return i < available && entry[0] == (table[i] >> 16 & 0xFF) && entry[1] == (table[i] >> 8 & 0xFF) &&
               entry[2] == (table[i] & 0xFF);
    };
    if (layout->headerSize != DIB_INFO_HEADER_SIZE) return false;
    std::size_t count = 0;
    switch (bits) {
    case 1: count = 2; break;
    case 3: count = 8; break;
    case 4: count = 16; break;
    case 8: count = 256; break;
    default: return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // The panel order and the Windows order differ in these two entries, so a 16-colour table
        // in either order passes.
        if (bits == 4 && (i == 7 || i == 8)) continue;
        if (!matches(i)) return false;
    }
    return true;
}

bool SwapDibGrayEntries(HGLOBAL dib) {
    const auto block = BlockOf(dib);
    const auto layout = model::ReadDibLayout(block);
    if (!layout || layout->bitCount != 4 || !HoldsColourTable(block, *layout, 16)) return false;
    const std::size_t pixelsAt = layout->headerSize + layout->paletteSize;
    // The size is compared by subtraction after the first test, so a huge image size cannot wrap
    // the sum. All checks come before the first write: a refused DIB is unchanged.
    if (block.size() < pixelsAt || block.size() - pixelsAt < layout->imageSize) return false;
    auto swap = [](BYTE nibble) -> BYTE { return nibble == 7 ? 8 : nibble == 8 ? 7 : nibble; };
    // Each byte holds two pixels: 0x78 becomes 0x87 and 0x17 becomes 0x18. Padding bytes are
    // swapped too, which does not show.
    for (BYTE& pair : block.subspan(pixelsAt, layout->imageSize))
        pair = static_cast<BYTE>(swap(pair >> 4) << 4 | swap(pair & 0x0F));
    BYTE* table = block.data() + layout->headerSize;
    // Pixels and table change together, so the picture looks the same and a second call restores
    // the first state. Entry 7 is bytes 28 to 31 of the table, entry 8 bytes 32 to 35.
    std::swap_ranges(table + 7 * 4, table + 8 * 4, table + 8 * 4);
    return true;
}

bool IsPanelOrder16ColorDib(HGLOBAL dib) {
    const auto block = BlockOf(dib);
    const auto layout = model::ReadDibLayout(block);
    if (!layout || model::DibNumColors(*layout) != 16 || !HoldsColourTable(block, *layout, 16)) return false;
    const BYTE* table = block.data() + layout->headerSize;
    // Red is the third byte of an entry, hence the offset of 2. Green and blue are not looked at.
    return table[7 * 4 + 2] == 0x80 && table[8 * 4 + 2] == 0xC0;
}

bool GetDibInfo(HGLOBAL dib, DibInfo& info) {
    const auto layout = LayoutOf(dib);
    if (!layout) return false;
    info.format = LoadDrawString(IDS_DIB_FORMAT_WINDOWS_BITMAP);
    info.width = layout->width;
    info.height = layout->height;
    // The 64-bit shift is needed for deep pictures: 32 bits give 4294967296, which does not fit in
    // 32 bits.
    info.colours = layout->bitCount < 64 ? 1ull << layout->bitCount : 0;
    info.compression = LoadDrawString(IDS_DIB_COMPRESSION_NONE);
    return true;
}

model::Rect FitRectInto(model::Size source, const model::Rect& bounds) {
    // An empty source gives an empty rectangle at the bounds' corner, and the divisions below
    // never meet a zero.
    if (source.cx <= 0 || source.cy <= 0) return {bounds.left, bounds.top, bounds.left, bounds.top};
    const auto scale = [](LONG value, LONG numerator, LONG denominator) {
        // The product is formed in 64 bits and divided afterwards, so it does not overflow a LONG;
        // fractions are cut off.
        return static_cast<LONG>(static_cast<long long>(value) * numerator / denominator);
    };
    LONG width = source.cx, height = source.cy;
    // Width first: a 200 x 100 source in 100 x 100 bounds becomes 100 wide and 100 * 100 / 200 =
    // 50 high, then lies at (0, 25) to (100, 75).
    if (source.cx >= bounds.Width()) {
        width = bounds.Width();
        height = scale(source.cy, bounds.Width(), source.cx);
    }
    // If the height is still too large, the width is worked out anew from the source rather than
    // from the rounded first step. A 400 x 400 source in 200 x 100 bounds is first 200 x 200, then
    // 100 x 100.
    if (height >= bounds.Height()) {
        height = bounds.Height();
        width = scale(source.cx, bounds.Height(), source.cy);
    }
    // Halving cuts off, so an odd remaining pixel ends up on the right or at the bottom.
    const LONG left = bounds.left + (bounds.Width() - width) / 2;
    const LONG top = bounds.top + (bounds.Height() - height) / 2;
    return {left, top, left + width, top + height};
}

}  // namespace draw
