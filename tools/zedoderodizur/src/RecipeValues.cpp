// The text of a recipe value and back: byte order by type code, signed,
// unsigned, BCD or float by sub-format, scaling, and the display format.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "Recipe.h"

namespace {

bool isNumber(std::uint8_t typeCode) {
    switch (typeCode) {
    case kRecipeByte:
    case kRecipeWord:
    case kRecipeDword:
    case kRecipeDwordWordSwapped:
    case kRecipeWordHighFirst:
    case kRecipeDwordHighFirst:
    case kRecipeDwordHalvesSwapped: return true;
    default: return false;
    }
}

bool isDecimalFormat(std::uint8_t format) { return format >= 0x30 && format <= 0x3F; }
constexpr std::uint8_t kFixedPointFormat = 2;

// The number stored in `b` in the byte order of the type code.
std::uint32_t assemble(std::uint8_t typeCode, const std::uint8_t* b) {
    switch (typeCode) {
    case kRecipeByte: return b[0];
    case kRecipeWord: return std::uint32_t(b[0] | b[1] << 8);
    case kRecipeWordHighFirst: return std::uint32_t(b[0] << 8 | b[1]);
    case kRecipeDword: return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    case kRecipeDwordHighFirst: return std::uint32_t(b[3]) | std::uint32_t(b[2]) << 8 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[0]) << 24;
    case kRecipeDwordWordSwapped: return std::uint32_t(b[1]) | std::uint32_t(b[0]) << 8 | std::uint32_t(b[3]) << 16 | std::uint32_t(b[2]) << 24;
    default: return std::uint32_t(b[2]) | std::uint32_t(b[3]) << 8 | std::uint32_t(b[0]) << 16 | std::uint32_t(b[1]) << 24;
    }
}

void scatter(std::uint8_t typeCode, std::uint32_t v, std::uint8_t* b) {
    std::uint8_t little[4];
    for (int i = 0; i < 4; ++i) little[i] = std::uint8_t(v >> (8 * i));
    switch (typeCode) {
    case kRecipeByte: b[0] = little[0]; break;
    case kRecipeWord: b[0] = little[0], b[1] = little[1]; break;
    case kRecipeWordHighFirst: b[0] = little[1], b[1] = little[0]; break;
    case kRecipeDword: std::copy_n(little, 4, b); break;
    case kRecipeDwordHighFirst: b[0] = little[3], b[1] = little[2], b[2] = little[1], b[3] = little[0]; break;
    case kRecipeDwordWordSwapped: b[1] = little[0], b[0] = little[1], b[3] = little[2], b[2] = little[3]; break;
    default: b[2] = little[0], b[3] = little[1], b[0] = little[2], b[1] = little[3]; break;
    }
}

// A scaling number as wide as the value, signed.
double scaling(std::uint32_t number, std::size_t width) {
    if (width == 1) return double(std::int8_t(number));
    if (width == 2) return double(std::int16_t(number));
    return double(std::int32_t(number));
}

// A divisor of 0 would make every value infinite; it counts as 1, as the
// card's field description files already treat it.
double divisor(double value) { return value == 0 ? 1 : value; }
float divisor(float value) { return value == 0 ? 1.0f : value; }

std::int64_t roundAway(double value) {
    if (!std::isfinite(value)) return 0;
    const double limit = 9.0e18;
    value = std::clamp(value, -limit, limit);
    return std::int64_t(value < 0 ? value - 0.5 : value + 0.5);
}

std::int64_t fromBcd(std::uint32_t v, std::size_t width) {
    std::int64_t result = 0;
    for (std::size_t i = width; i > 0; --i) {
        const std::uint8_t byte = std::uint8_t(v >> (8 * (i - 1)));
        result = result * 100 + (byte >> 4) * 10 + (byte & 0x0F);
    }
    return result;
}

std::uint32_t toBcd(std::int64_t value, std::size_t width) {
    std::uint64_t n = std::uint64_t(value < 0 ? -value : value);
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < width; ++i, n /= 100) v |= std::uint32_t((n % 10) | ((n / 10) % 10) << 4) << (8 * i);
    return v;
}

std::string formatNumber(const CRecipeItemDescription& item, const std::uint8_t* bytes, std::size_t width) {
    const std::uint32_t stored = assemble(item.typeCode, bytes);
    char text[64];
    if (item.IsFloat()) {
        const float value = std::bit_cast<float>(stored);
        const float result = std::bit_cast<float>(item.numerator) * value /
                                 divisor(std::bit_cast<float>(item.denominator)) +
                             std::bit_cast<float>(item.scaleOffset);
        std::snprintf(text, sizeof text, "%f", double(result));
        return text;
    }
    if (width == 4 && item.subFormat > kRecipeFloatFormat) return "";
    std::int64_t raw = 0;
    if (item.subFormat == 0) raw = std::int64_t(scaling(stored, width));
    else if (item.subFormat == 1) raw = stored;
    else if (item.subFormat == 2) raw = fromBcd(stored, width);
    const double shown = double(raw) * scaling(item.numerator, width) / divisor(scaling(item.denominator, width)) +
                         scaling(item.scaleOffset, width);
    const std::int64_t rounded = roundAway(shown);
    if (item.displayFormat == kFixedPointFormat)
        std::snprintf(text, sizeof text, "%.*f", int(item.decimals), double(rounded) / std::pow(10.0, item.decimals));
    else if (isDecimalFormat(item.displayFormat)) std::snprintf(text, sizeof text, "%d", int(rounded));
    else std::snprintf(text, sizeof text, "%x", unsigned(rounded));
    return text;
}

void parseNumber(const CRecipeItemDescription& item, const std::string& text, std::uint8_t* bytes, std::size_t width) {
    if (item.IsFloat()) {
        float v = std::strtof(text.c_str(), nullptr);
        if (item.displayFormat == kFixedPointFormat) v *= float(std::pow(10.0, item.decimals));
        const float raw = (v - std::bit_cast<float>(item.scaleOffset)) * divisor(std::bit_cast<float>(item.denominator)) /
                          divisor(std::bit_cast<float>(item.numerator));
        scatter(item.typeCode, std::bit_cast<std::uint32_t>(raw), bytes);
        return;
    }
    double v = 0;
    if (isDecimalFormat(item.displayFormat)) v = std::strtod(text.c_str(), nullptr);
    else if (item.displayFormat == kFixedPointFormat)
        v = std::strtod(text.c_str(), nullptr) * std::pow(10.0, item.decimals);
    else v = double(std::strtoull(text.c_str(), nullptr, 16));
    const std::int64_t raw = roundAway((v - scaling(item.scaleOffset, width)) * divisor(scaling(item.denominator, width)) /
                                       divisor(scaling(item.numerator, width)));
    const std::uint32_t stored = item.subFormat == 2 ? toBcd(raw, width) : std::uint32_t(raw);
    scatter(item.typeCode, stored, bytes);
}

}  // namespace

std::string CRecipe::FormatValue(const CRecipeItemDescription& item, std::span<const std::uint8_t> value) {
    if (item.displayFormat == kRecipeTextFormat) {
        const std::size_t limit = std::min<std::size_t>(item.length, value.size());
        const auto end = std::find(value.begin(), value.begin() + limit, 0);
        return std::string(value.begin(), end);
    }
    if (item.typeCode == kRecipeBit) {
        if (value.empty()) return "0";
        return std::to_string((value[0] >> (item.subFormat & 7)) & 1);
    }
    const std::size_t width = RecipeValueSize(item.typeCode, item.length);
    if (isNumber(item.typeCode)) return value.size() < width ? "" : formatNumber(item, value.data(), width);
    if (item.typeCode == kRecipeText)
        return std::string(value.begin(), value.begin() + std::min<std::size_t>(item.length, value.size()));
    if (item.displayFormat != kFixedPointFormat) return "0";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", int(item.decimals), 0.0);
    return text;
}

std::size_t CRecipe::ParseValue(const CRecipeItemDescription& item, std::string_view line, std::size_t pos,
                                std::string_view separator, std::span<std::uint8_t> value) {
    pos = std::min(pos, line.size());
    const std::size_t columnEnd = std::min(line.find(separator, pos), line.size());
    const std::string column(line.substr(pos, columnEnd - pos));
    std::size_t consumed = 0;  // characters taken whatever they are
    if (item.displayFormat == kRecipeTextFormat) {
        const std::size_t length = std::min<std::size_t>(item.length, value.size());
        std::fill_n(value.begin(), length, std::uint8_t(' '));
        std::copy_n(column.begin(), std::min(length, column.size()), value.begin());
    } else if (item.typeCode == kRecipeBit) {
        consumed = 1;
        if (!value.empty()) {
            const std::uint8_t mask = std::uint8_t(1u << (item.subFormat & 7));
            if (std::strtol(column.c_str(), nullptr, 10) != 0) value[0] |= mask;
            else value[0] &= std::uint8_t(~mask);
        }
    } else if (isNumber(item.typeCode)) {
        const std::size_t width = RecipeValueSize(item.typeCode, item.length);
        if (value.size() >= width) parseNumber(item, column, value.data(), width);
    } else if (item.typeCode == kRecipeText) {
        consumed = item.length;
        // A line shorter than the item gives what it has and zero bytes after.
        const std::size_t length = std::min<std::size_t>(item.length, value.size());
        const std::string_view taken = line.substr(pos, std::min<std::size_t>(item.length, line.size() - pos));
        std::fill_n(value.begin(), length, std::uint8_t(0));
        std::copy_n(taken.begin(), std::min(length, taken.size()), value.begin());
    }
    if (consumed == 0) return line.find(separator, pos);
    return line.find(separator, std::min(pos + consumed, line.size()));
}

namespace {

// The column without the blanks around it.
std::string_view trimmed(std::string_view column) {
    const std::size_t first = column.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return column.substr(first, column.find_last_not_of(" \t") - first + 1);
}

// Whether `read` takes all of the text and gives a usable number.
template <typename Read>
bool whollyRead(const std::string& text, Read read) {
    char* end = nullptr;
    const auto value = read(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return false;
    if constexpr (std::is_floating_point_v<decltype(value)>) return std::isfinite(value);
    return true;
}

}  // namespace

bool CRecipe::ReadsAsValue(const CRecipeItemDescription& item, std::string_view column) {
    if (item.displayFormat > kRecipeSpecialFormat || item.displayFormat == kRecipeTextFormat) return true;
    const std::string text(trimmed(column));
    const bool bit = item.typeCode == kRecipeBit;
    if (!bit && !isNumber(item.typeCode)) return true;
    // A bit takes one character: an empty column would take the separator.
    if (text.empty()) return !bit;
    if (bit) return whollyRead(text, [](const char* s, char** end) { return std::strtol(s, end, 10); });
    if (item.IsFloat()) return whollyRead(text, [](const char* s, char** end) { return std::strtof(s, end); });
    if (isDecimalFormat(item.displayFormat) || item.displayFormat == kFixedPointFormat)
        return whollyRead(text, [](const char* s, char** end) { return std::strtod(s, end); });
    return whollyRead(text, [](const char* s, char** end) { return std::strtoull(s, end, 16); });
}
