/*
 * Edits pictures in place, apart from resize, which returns a new one. Brightness, contrast and
 * inversion build a 256-entry table and share mapChannels; median and average share windowFilter
 * and supply just the step that reduces a window to one value. The filters that look at neighbours
 * read from a copy, since the rows they write are also input for later pixels. All of these work
 * on 32-bit rows, so they convert to true colour before touching pixels, while flip and reverse
 * leave the format alone.
 */
#include "imaging/Filters.h"

#include <algorithm>
#include <array>
#include <vector>

namespace imaging {
namespace {

int clampChannel(int value) { return std::clamp(value, 0, 255); }

// Valid for 32-bit pixels, so makeTrueColor has to come first. The non-const scanLine also
// detaches the image from other QImage objects that share its data.
QRgb* rowOf(Picture& picture, int y) { return reinterpret_cast<QRgb*>(picture.image.scanLine(y)); }

void makeTrueColor(Picture& picture) { picture = toTrueColor(picture); }

// Applies a per-channel mapping through a table.
void mapChannels(Picture& picture, const std::array<uchar, 256>& table) {
    // The same table serves all three channels, so greys stay grey.
    if (picture.isNull()) return;
    makeTrueColor(picture);
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* row = rowOf(picture, y);
        for (int x = 0; x < picture.width(); ++x)
            row[x] = qRgb(table[qRed(row[x])], table[qGreen(row[x])], table[qBlue(row[x])]);
    }
}

// Calls visit(x, y, window) with the channels of the size x size window around
// each pixel; the window reaches size / 2 to the left and up.
template <typename Reduce>
void windowFilter(Picture& picture, int size, Reduce reduce) {
    // A window of one pixel would change nothing, so the picture is left as it is, without
    // conversion to true colour.
    if (picture.isNull() || size < 2) return;
    makeTrueColor(picture);
    const QImage source = picture.image.copy();
    const int width = picture.width(), height = picture.height();
    // For size 3 the offsets run from -1 to 1; for size 4 from -2 to 1, so an even window leans up
    // and to the left.
    const int before = size / 2;
    std::vector<int> channels[3];
    // Allocated once and overwritten in full for each pixel, which is why reduce may reorder the
    // values.
    for (auto& c : channels) c.resize(std::size_t(size) * size);
    for (int y = 0; y < height; ++y) {
        QRgb* out = rowOf(picture, y);
        for (int x = 0; x < width; ++x) {
            std::size_t n = 0;
            for (int dy = -before; dy < size - before; ++dy) {
                // Positions past an edge repeat the edge pixel, so each window holds size * size
                // values and the divisor needs no special case.
                auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(std::clamp(y + dy, 0, height - 1)));
                for (int dx = -before; dx < size - before; ++dx, ++n) {
                    QRgb p = row[std::clamp(x + dx, 0, width - 1)];
                    channels[0][n] = qRed(p), channels[1][n] = qGreen(p), channels[2][n] = qBlue(p);
                }
            }
            // The channels are reduced independently, so a median can be a colour that does not
            // occur in the window.
            out[x] = qRgb(reduce(channels[0]), reduce(channels[1]), reduce(channels[2]));
        }
    }
}

}  // namespace

void medianFilter(Picture& picture, int size) {
    windowFilter(picture, size, [](std::vector<int>& values) {
        // With an even number of values this is the upper of the two middle ones: the third
        // smallest of 4. nth_element puts it in place without a full sort.
        auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    });
}

void averageFilter(Picture& picture, int size) {
    windowFilter(picture, size, [](std::vector<int>& values) {
        int sum = 0;
        for (int v : values) sum += v;
        int count = int(values.size());
        // Adding half the count rounds to nearest: a sum of 10 over 4 values gives 12 / 4 = 3.
        return (sum + count / 2) / count;
    });
}

// Moves each pixel away from the mean of its 3 x 3 neighbourhood, by amount thousandths of the
// difference. Negative amounts move it towards the mean and so blur; -1000 lands close to the mean
// itself.
void sharpen(Picture& picture, int amount) {
    if (picture.isNull() || amount == 0) return;
    amount = std::clamp(amount, -1000, 1000);
    makeTrueColor(picture);
    const QImage source = picture.image.copy();
    const int width = picture.width(), height = picture.height();
    for (int y = 0; y < height; ++y) {
        QRgb* out = rowOf(picture, y);
        for (int x = 0; x < width; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = -1; dy <= 1; ++dy) {
                auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(std::clamp(y + dy, 0, height - 1)));
                for (int dx = -1; dx <= 1; ++dx) {
                    QRgb p = row[std::clamp(x + dx, 0, width - 1)];
                    sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p);
                }
            }
            QRgb p = reinterpret_cast<const QRgb*>(source.constScanLine(y))[x];
            int own[3] = {qRed(p), qGreen(p), qBlue(p)};
            int result[3];
            for (int c = 0; c < 3; ++c) {
                int mean9 = sum[c];  // nine times the mean
                // Both sides are kept at nine times their value, so the division by 9 is postponed
                // to the last step and loses less.
                int difference = own[c] * 9 - mean9;
                // A pixel of 100 among neighbours of 90 has a sum of 820 and a difference of 80.
                // At amount 1000 it gains 80000 / 9000 = 8 and becomes 108.
                result[c] = clampChannel(own[c] + difference * amount / 9000);
            }
            out[x] = qRgb(result[0], result[1], result[2]);
        }
    }
}

void changeIntensity(Picture& picture, int amount) {
    if (amount == 0) return;
    amount = std::clamp(amount, -1000, 1000);
    std::array<uchar, 256> table;
    // An amount of 500 adds 127 to each level, and results past either end stay at 0 or 255.
    for (int v = 0; v < 256; ++v) table[v] = uchar(clampChannel(v + amount * 255 / 1000));
    mapChannels(picture, table);
}

void changeContrast(Picture& picture, int amount) {
    if (amount == 0) return;
    amount = std::clamp(amount, -1000, 1000);
    std::array<uchar, 256> table;
    // Stretches levels around 128. At amount 500 a level of 200 becomes 128 + 72 * 1.5 = 236; at
    // -1000 every level becomes 128.
    for (int v = 0; v < 256; ++v) table[v] = uchar(clampChannel(128 + (v - 128) * (1000 + amount) / 1000));
    mapChannels(picture, table);
}

void invert(Picture& picture) {
    std::array<uchar, 256> table;
    for (int v = 0; v < 256; ++v) table[v] = uchar(255 - v);
    mapChannels(picture, table);
}

// Swaps top and bottom. Indices and colour table are kept, so the recorded depth still holds.
void flip(Picture& picture) {
    if (!picture.isNull()) picture.image = picture.image.mirrored(false, true);
}

// Swaps left and right, again without changing the format.
void reverse(Picture& picture) {
    if (!picture.isNull()) picture.image = picture.image.mirrored(true, false);
}

Picture resize(const Picture& picture, int width, int height) {
    if (picture.isNull() || !isAcceptableSize(width, height)) return {};
    const Picture source = toTrueColor(picture);
    QImage result(width, height, QImage::Format_RGB32);
    if (result.isNull()) return {};
    const int sw = source.width(), sh = source.height();
    // Sample positions in 16.16 fixed point, pixel centres aligned.
    auto position = [](int out, int outSize, int inSize) {
        // Computes (out + 0.5) * inSize / outSize - 0.5, with both sides doubled to stay in
        // integers. Halving 4 pixels to 2 puts output 0 at 0.5, midway between the first two
        // source pixels.
        std::int64_t p = ((2 * std::int64_t(out) + 1) * inSize * 65536) / (2 * std::int64_t(outSize)) - 32768;
        // When enlarging, the outermost positions fall beyond the first or last pixel centre;
        // clamping makes them take the edge colour.
        return std::clamp<std::int64_t>(p, 0, std::int64_t(inSize - 1) * 65536);
    };
    std::vector<int> x0(static_cast<std::size_t>(width)), x1(static_cast<std::size_t>(width)),
        fx(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        std::int64_t p = position(x, width, sw);
        const std::size_t i = std::size_t(x);
        // Column positions are worked out once and reused for each row. The fraction is cut to 8
        // bits, 0 to 255, and x1 stops at the last column so that the blend does not read past the
        // row.
        x0[i] = int(p >> 16), fx[i] = int((p & 0xFFFF) >> 8), x1[i] = std::min(x0[i] + 1, sw - 1);
    }
    for (int y = 0; y < height; ++y) {
        std::int64_t p = position(y, height, sh);
        int y0 = int(p >> 16), y1 = std::min(y0 + 1, sh - 1), fy = int((p & 0xFFFF) >> 8);
        auto* top = reinterpret_cast<const QRgb*>(source.image.constScanLine(y0));
        auto* bottom = reinterpret_cast<const QRgb*>(source.image.constScanLine(y1));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            auto blend = [&](int (*channel)(QRgb)) {
                int a = channel(top[x0[x]]) * (256 - fx[x]) + channel(top[x1[x]]) * fx[x];
                int b = channel(bottom[x0[x]]) * (256 - fx[x]) + channel(bottom[x1[x]]) * fx[x];
                // The weights add up to 256 in each direction, 65536 together, so adding 32768
                // before the shift rounds to nearest and the result stays within 0 to 255.
                return (a * (256 - fy) + b * fy + 32768) >> 16;
            };
            out[x] = qRgb(blend(qRed), blend(qGreen), blend(qBlue));
        }
    }
    return {result, 24};
}

}  // namespace imaging
