/*
 * Converts between an object's pixel size and a count of characters, using the average character
 * width and the height of its TrueType font. Both directions fail without changing anything when
 * the host has no usable metrics.
 */
#include "model/fields/TrueTypeSize.h"

#include <algorithm>

#include "model/chunks/ObDataChunk.h"

namespace model {

namespace {
constexpr LONG kSmallestSide = 8;
}

std::optional<FontMetrics> GetTrueTypeMetrics(const CObDataChunk& object) {
    CTTFData font;
    object.GetTrueTypeFont(font);
    const auto metrics = CurrentFieldKindHost().GetTrueTypeMetrics(font.GetLogFontBytes());
    // Metrics of zero or less are refused here, so callers can divide by them.
    if (!metrics || metrics->averageCharWidth <= 0 || metrics->height <= 0) return std::nullopt;
    return metrics;
}

bool GetTrueTypeSizeInChars(const CObDataChunk& object, int& columns, int& rows) {
    const auto metrics = GetTrueTypeMetrics(object);
    if (!metrics) return false;
    const Size size = object.GetSize();
    // Division drops the remainder: 100 pixels at an average width of 7 give 14 columns, which
    // convert back to 98 pixels.
    columns = size.cx / metrics->averageCharWidth;
    rows = size.cy / metrics->height;
    return true;
}

bool SetTrueTypeSizeInChars(CObDataChunk& object, int columns, int rows) {
    const auto metrics = GetTrueTypeMetrics(object);
    if (!metrics) return false;
    // Neither side goes below 8 pixels, so one column of width 6 becomes 8.
    object.SetSize({std::max(kSmallestSide, columns * metrics->averageCharWidth),
                    std::max(kSmallestSide, rows * metrics->height)});
    return true;
}

}  // namespace model
