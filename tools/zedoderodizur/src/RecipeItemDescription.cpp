#include "RecipeItemDescription.h"

#include <algorithm>
#include <bit>
#include <cstdio>

std::uint8_t RecipeValueSize(std::uint8_t typeCode, std::uint8_t length) {
    switch (typeCode) {
    case kRecipeBit:
    case kRecipeByte: return 1;
    case kRecipeWord:
    case kRecipeWordHighFirst: return 2;
    case kRecipeDword:
    case kRecipeDwordWordSwapped:
    case kRecipeDwordHighFirst:
    case kRecipeDwordHalvesSwapped: return 4;
    case kRecipeText:
    case kRecipeArray: return length;
    default: return 0;
    }
}

bool CRecipeItemDescription::IsFloat() const {
    switch (typeCode) {
    case kRecipeDword:
    case kRecipeDwordWordSwapped:
    case kRecipeDwordHighFirst:
    case kRecipeDwordHalvesSwapped: return subFormat == kRecipeFloatFormat;
    default: return false;
    }
}

std::uint32_t CRecipeItemDescription::ScalingOne() const { return IsFloat() ? std::bit_cast<std::uint32_t>(1.0f) : 1; }

std::string RecipeTypeName(std::uint8_t typeCode, std::uint8_t subFormat, std::uint8_t displayFormat,
                           std::uint8_t length) {
    char text[16] = "";
    if (displayFormat > 0x80) {
        std::snprintf(text, sizeof text, "SF:%02X", displayFormat);
        return text;
    }
    switch (typeCode) {
    case kRecipeBit: return "BIT";
    case kRecipeByte: return "BYTE";
    case kRecipeWord:
    case kRecipeWordHighFirst: return "WORD";
    case kRecipeDword:
    case kRecipeDwordWordSwapped:
    case kRecipeDwordHighFirst:
    case kRecipeDwordHalvesSwapped: return subFormat == kRecipeFloatFormat ? "FLOAT" : "DWORD";
    case kRecipeText:
    case kRecipeArray: std::snprintf(text, sizeof text, "ARRAY[%d]", length); return text;
    default: return "";
    }
}

namespace {

std::uint32_t readLittle(const std::uint8_t* bytes, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = width; i > 0; --i) value = (value << 8) | bytes[i - 1];
    return value;
}

// Bytes per scaling number for a width code; 0 means no scaling given.
std::size_t scalingWidth(std::uint8_t code) {
    switch (code) {
    case 1:
    case 65: return 1;
    case 2:
    case 66: return 2;
    case 3:
    case 67: return 4;
    default: return 0;
    }
}

}  // namespace

bool CRecipeItemDescription::Read(const std::uint8_t* d, std::size_t size, std::uint8_t addressLengthA) {
    const std::size_t a = addressLengthA;
    // The fixed part reaches up to the two offset bytes at 14 + A.
    if (size < 16 + a) return false;
    addressLength = addressLengthA;
    typeCode = d[4];
    subFormat = d[5];
    displayFormat = d[6];
    decimals = d[7];
    length = d[9];
    address.fill(0);
    std::copy_n(d + 10, std::min(a, kRecipeAddressSize), address.begin());
    offset = std::uint16_t(d[14 + a] | (d[15 + a] << 8));
    const std::size_t scalingAt = 12 + a + d[12 + a];
    numerator = ScalingOne();
    denominator = ScalingOne();
    scaleOffset = 0;
    // An entry without a scaling block, or with an unknown width code, is
    // unscaled; one whose scaling numbers are cut short is broken.
    if (scalingAt >= size) return true;
    const std::size_t width = scalingWidth(d[scalingAt]);
    if (width == 0) return true;
    if (scalingAt + 1 + 3 * width > size) return false;
    numerator = readLittle(d + scalingAt + 1, width);
    denominator = readLittle(d + scalingAt + 1 + width, width);
    scaleOffset = readLittle(d + scalingAt + 1 + 2 * width, width);
    return true;
}
