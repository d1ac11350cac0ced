/*
 * Turns a picture into an 8-bit indexed image over a palette that the caller supplies or that is
 * built from a bit depth. reduceColors settles the palette first, then hands the true colour
 * source to one of three passes, which walk it row by row and ask a shared NearestColor for the
 * index of each pixel. The passes differ in what they do to a colour before the lookup: nothing,
 * an offset taken from the pixel's position, or the error left over by pixels already done. The
 * palette has to be final before NearestColor is built, because that object refers to it and
 * remembers answers drawn from it.
 */
#include "imaging/ColorReduction.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace imaging {
namespace {

// One tap of an error-diffusion kernel: offset and weight.
struct Tap {
    // Offsets are relative to the pixel just written. They point to the right on the same row or
    // to a row below, so a share lands on a pixel that is still to be visited.
    int dx;
    int dy;
    int weight;
};

// In each kernel below the weights add up to the divisor, so a pixel's whole error is passed on
// unless some taps fall outside the image. For example 7 + 3 + 5 + 1 = 16.
struct Kernel {
    std::vector<Tap> taps;
    int divisor;
};

// The published kernels of each method.
const Kernel& kernelFor(Dither dither) {
    // A new kernel must keep dy at 3 or less, since reduceDiffused holds four rows of errors, and
    // dx within 3 on either side, to match its margin.
    static const Kernel floyd{{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}, 16};
    static const Kernel stucki{{{1, 0, 8}, {2, 0, 4},
                                {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2},
                                {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4}, {1, 2, 2}, {2, 2, 1}}, 42};
    static const Kernel burkes{{{1, 0, 8}, {2, 0, 4},
                                {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}, 32};
    static const Kernel sierra{{{1, 0, 5}, {2, 0, 3},
                                {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2},
                                {-1, 2, 2}, {0, 2, 3}, {1, 2, 2}}, 32};
    static const Kernel stevensonArce{{{2, 0, 32},
                                       {-3, 1, 12}, {-1, 1, 26}, {1, 1, 30}, {3, 1, 16},
                                       {-2, 2, 12}, {0, 2, 26}, {2, 2, 12},
                                       {-3, 3, 5}, {-1, 3, 12}, {1, 3, 12}, {3, 3, 5}}, 200};
    static const Kernel jarvis{{{1, 0, 7}, {2, 0, 5},
                                {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3},
                                {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5}, {1, 2, 3}, {2, 2, 1}}, 48};
    switch (dither) {
    case Dither::Stucki: return stucki;
    case Dither::Burkes: return burkes;
    case Dither::Sierra: return sierra;
    case Dither::StevensonArce: return stevensonArce;
    case Dither::Jarvis: return jarvis;
    // Other values end up here too. None and Ordered do not arrive, as reduceColors sends them to
    // their own passes.
    default: return floyd;
    }
}

// Thresholds 0 to 63, each present once, laid out so that neighbouring values sit far apart. The
// pattern repeats every 8 pixels in both directions.
constexpr int kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

// Nearest palette entry by squared distance in RGB, the lowest index on a tie.
// Large palettes answer from a cache of 32 x 32 x 32 cells, each holding the
// entry nearest to its centre, so the result depends only on the colour.
class NearestColor {
public:
    // Up to 16 entries a direct search is used and the cache stays empty, which is also how the
    // lookup tells the two cases apart. A slot of -1 has not been filled yet.
    explicit NearestColor(const std::vector<QRgb>& palette) : palette_(palette) {
        if (palette_.size() > 16) cache_.assign(32768, -1);
    }

    // Each channel must lie in 0 to 255: the key takes five bits from each, and a larger or
    // negative value would index outside the cache. The passes clamp before they call.
    int operator()(int r, int g, int b) {
        if (cache_.empty()) return search(r, g, b);
        int key = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        int& slot = cache_[std::size_t(key)];
        // The search runs for the centre of the cell and not for the colour asked about, so the
        // answer does not depend on which pixel reached the cell first. A red of 200 falls in cell
        // 25, whose centre is 25 * 8 + 4 = 204.
        if (slot < 0) slot = search(((r >> 3) << 3) | 4, ((g >> 3) << 3) | 4, ((b >> 3) << 3) | 4);
        return slot;
    }

private:
    int search(int r, int g, int b) const {
        int best = 0;
        int bestDistance = INT32_MAX;
        for (std::size_t i = 0; i < palette_.size(); ++i) {
            int dr = r - qRed(palette_[i]), dg = g - qGreen(palette_[i]), db = b - qBlue(palette_[i]);
            int distance = dr * dr + dg * dg + db * db;
            // The strict comparison keeps the earlier entry when two are equally near.
            if (distance < bestDistance) bestDistance = distance, best = int(i);
        }
        return best;
    }

    // A reference, so the palette must outlive this object and stay unchanged while it is in use.
    const std::vector<QRgb>& palette_;
    std::vector<int> cache_;
};

QImage indexedImage(int width, int height, const std::vector<QRgb>& palette) {
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(palette.begin(), palette.end()));
    return image;
}

void reduceWithoutDither(const QImage& source, QImage& out, NearestColor& nearest) {
    for (int y = 0; y < source.height(); ++y) {
        auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* row = out.scanLine(y);
        // The index fits a byte because reduceColors limits the palette to 256 entries.
        for (int x = 0; x < source.width(); ++x) row[x] = uchar(nearest(qRed(in[x]), qGreen(in[x]), qBlue(in[x])));
    }
}

// Levels per channel that the palette stands for, for the ordered matrix's spread.
int orderedSpread(std::size_t colors) {
    // Finds the largest cube of levels that fits the palette, with two as the minimum. For 256
    // colours 6 * 6 * 6 = 216 fits and 7 * 7 * 7 = 343 does not, so the spread is 255 / 5 = 51,
    // the gap between adjacent levels.
    int levels = 2;
    while (std::size_t(levels + 1) * (levels + 1) * (levels + 1) <= colors) ++levels;
    return 255 / (levels - 1);
}

void reduceOrdered(const QImage& source, QImage& out, NearestColor& nearest, std::size_t colors) {
    const int spread = orderedSpread(colors);
    for (int y = 0; y < source.height(); ++y) {
        auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* row = out.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            // Centres the threshold around zero so that the picture keeps its overall brightness.
            // With a spread of 51, matrix value 0 gives 0 - 25 = -25 and 63 gives 50 - 25 = 25.
            int offset = (2 * kBayer[y & 7][x & 7] + 1) * spread / 128 - spread / 2;
            row[x] = uchar(nearest(std::clamp(qRed(in[x]) + offset, 0, 255),
                                   std::clamp(qGreen(in[x]) + offset, 0, 255),
                                   std::clamp(qBlue(in[x]) + offset, 0, 255)));
        }
    }
}

// The carried error in colour levels, rounded to the nearest level (halves
// away from zero): dropping the fraction would bias every pixel towards the
// darker side for positive errors and the lighter side for negative ones.
int shareOf(int scaled, int divisor) {
    // With divisor 16, 23 becomes 1, 24 becomes 2 and -24 becomes -2.
    const int half = divisor / 2;
    return scaled >= 0 ? (scaled + half) / divisor : -((-scaled + half) / divisor);
}

void reduceDiffused(const QImage& source, QImage& out, NearestColor& nearest, const std::vector<QRgb>& palette,
                    const Kernel& kernel) {
    const int width = source.width(), height = source.height();
    constexpr int kMargin = 3;
    constexpr int kRows = 4;  // the current row and up to three below
    const std::size_t rowLength = std::size_t(width + 2 * kMargin) * 3;
    // Accumulated error times the kernel divisor, a ring of rows.
    std::vector<int> errors(rowLength * kRows, 0);
    for (int y = 0; y < height; ++y) {
        auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* row = out.scanLine(y);
        // Row y uses slot y % 4, so the rows that a kernel can reach, y to y + 3, occupy different
        // slots.
        int* current = &errors[rowLength * std::size_t(y % kRows)];
        for (int x = 0; x < width; ++x) {
            int* cell = current + std::size_t(x + kMargin) * 3;
            int wanted[3] = {qRed(in[x]) + shareOf(cell[0], kernel.divisor),
                             qGreen(in[x]) + shareOf(cell[1], kernel.divisor),
                             qBlue(in[x]) + shareOf(cell[2], kernel.divisor)};
            // Clamping comes before both the lookup and the error. It keeps the cache key in
            // range, and it drops error that no palette colour could make good, which would
            // otherwise pile up across bright or dark areas.
            for (int& channel : wanted) channel = std::clamp(channel, 0, 255);
            int index = nearest(wanted[0], wanted[1], wanted[2]);
            row[x] = uchar(index);
            QRgb got = palette[std::size_t(index)];
            int error[3] = {wanted[0] - qRed(got), wanted[1] - qGreen(got), wanted[2] - qBlue(got)};
            // Errors are stored multiplied by the weight and divided when they are read, so
            // rounding happens once per pixel and not once per tap. An error of 10 with weight 7
            // adds 70, which alone reads back as 70 / 16, rounded to 4.
            for (const Tap& tap : kernel.taps) {
                int tx = x + tap.dx;
                // Shares that would leave the image are dropped, not handed to the remaining taps.
                if (tx < 0 || tx >= width || y + tap.dy >= height) continue;
                int* target = &errors[rowLength * std::size_t((y + tap.dy) % kRows) + std::size_t(tx + kMargin) * 3];
                for (int c = 0; c < 3; ++c) target[c] += error[c] * tap.weight;
            }
        }
        // The slot is next used for row y + 4, which must start without old error.
        std::fill(current, current + rowLength, 0);
    }
}

}  // namespace

Dither ditherFromValue(int value) {
    return value >= 0 && value <= 7 ? Dither(value) : Dither::None;
}

std::vector<QRgb> fixedPalette(int bits) {
    // After the clamp the result has exactly 1 << bits entries in every case.
    bits = std::clamp(bits, 1, 8);
    std::vector<QRgb> palette;
    switch (bits) {
    case 1:
        return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    case 2:
        return {qRgb(0, 0, 0), qRgb(85, 85, 85), qRgb(170, 170, 170), qRgb(255, 255, 255)};
    case 3:
        // The bits of i switch red, green and blue: entry 5 has bits 0 and 2 set and is red plus
        // blue.
        for (int i = 0; i < 8; ++i) palette.push_back(qRgb(i & 1 ? 255 : 0, i & 2 ? 255 : 0, i & 4 ? 255 : 0));
        return palette;
    case 4:
        return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
                qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    default:
        break;
    }
    // For 5 to 8 bits a colour cube comes first and greys fill the rest. At 8 bits that is 216
    // cube colours and 40 greys; at 6 bits the cube of 4 levels takes all 64 entries and no grey
    // is added.
    const int total = 1 << bits;
    int levels = 2;
    while ((levels + 1) * (levels + 1) * (levels + 1) <= total) ++levels;
    for (int r = 0; r < levels; ++r)
        for (int g = 0; g < levels; ++g)
            for (int b = 0; b < levels; ++b)
                palette.push_back(qRgb(r * 255 / (levels - 1), g * 255 / (levels - 1), b * 255 / (levels - 1)));
    const int greys = total - int(palette.size());
    for (int i = 1; i <= greys; ++i) {
        // Dividing by greys + 1 leaves out both ends, as black and white are already in the cube.
        // With 40 greys the values run from 6 to 248.
        int value = i * 255 / (greys + 1);
        palette.push_back(qRgb(value, value, value));
    }
    return palette;
}

Picture reduceColors(const Picture& picture, int bits, int paletteMode, Dither dither, int colors,
                     std::span<const QRgb> userPalette) {
    if (picture.isNull()) return {};
    const Picture source = toTrueColor(picture);
    // Tested before the range checks below, so a true colour request succeeds whatever bits and
    // colors hold.
    if (paletteMode == kTrueColor || bits > 8) return source;
    if (bits < 1 || colors < 1) return {};
    std::vector<QRgb> palette;
    if (paletteMode == kUserPalette) palette.assign(userPalette.begin(), userPalette.end());
    else palette = fixedPalette(bits);
    // bits is 1 to 8 here, so the limit is at most 256. With 4 bits and 10 colours the palette
    // keeps its first 10 entries.
    const std::size_t limit = std::min<std::size_t>(std::size_t(colors), std::size_t(1) << bits);
    if (palette.size() > limit) palette.resize(limit);
    if (palette.empty()) return {};
    // Rebuilding each entry with qRgb makes it opaque, whatever alpha the caller's palette
    // carried.
    for (QRgb& color : palette) color = qRgb(qRed(color), qGreen(color), qBlue(color));

    QImage out = indexedImage(source.width(), source.height(), palette);
    if (out.isNull()) return {};
    NearestColor nearest(palette);
    if (dither == Dither::None) reduceWithoutDither(source.image, out, nearest);
    else if (dither == Dither::Ordered) reduceOrdered(source.image, out, nearest, palette.size());
    else reduceDiffused(source.image, out, nearest, palette, kernelFor(dither));
    // Records the depth asked for, even when the palette holds fewer colours than that depth
    // allows.
    return {out, bits};
}

}  // namespace imaging
