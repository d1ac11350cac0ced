// Limit texts: reading, writing and bounding a field's minimum and maximum.
#include "plcframework/Limits.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "NumberText.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/Scaling.h"

namespace plc {
namespace {

constexpr std::size_t kInputTextSize = kLimitTextSize - 1;
constexpr BYTE kTextSignedMask = kDispSigned | kDispScaling;
constexpr DWORD kGraphicsMaximum = 511;

struct RawRange {
    std::int64_t minimum;
    std::int64_t maximum;
};

bool isSignedText(const sDISPFORMAT& d) { return (d.flags & kTextSignedMask) != 0; }
bool isSignedRaw(const sDISPFORMAT& d) { return (d.flags & kDispSigned) != 0; }
bool isScaled(const sDISPFORMAT& d) { return (d.flags & kDispScaling) != 0; }
WORD baseCode(const sDISPFORMAT& d) { return static_cast<WORD>((d.flags & kDispBaseMask) >> kDispBaseShift); }

int radixOf(const sDISPFORMAT& d) {
    if (d.displayType != kDisplayNumeric) return 10;
    static constexpr int kRadixes[] = {2, 8, 10, 16};
    return kRadixes[baseCode(d)];
}

bool usesFixedPoint(const sDISPFORMAT& d) {
    return radixOf(d) == 10 && (d.flags & kDispFixedPoint) != 0 && d.decimals > 0;
}

std::string_view inputText(const char* text) {
    if (text == nullptr) return {};
    return std::string_view(text, strnlen(text, kInputTextSize));
}

RawRange rawRange(WORD format, bool isSigned) {
    const bool bcd = IsFormatBCD(format);
    switch (GetFormatProjectCode(format)) {
    case 0: return {0, 1};
    case 2: return bcd ? RawRange{0, 9999} : isSigned ? RawRange{-32768, 32767} : RawRange{0, 65535};
    case 3:
        return bcd ? RawRange{0, 99999999}
                   : isSigned ? RawRange{-2147483647, 2147483647} : RawRange{0, 4294967295};
    default: return bcd ? RawRange{0, 99} : isSigned ? RawRange{-128, 127} : RawRange{0, 255};
    }
}

DWORD clampRaw(DWORD raw, WORD format, bool isSigned) {
    const RawRange range = rawRange(format, isSigned);
    const std::int64_t value = isSigned ? std::int64_t{static_cast<LONG>(raw)} : std::int64_t{raw};
    return static_cast<DWORD>(std::clamp(value, range.minimum, range.maximum));
}

// The fixed-point text as an integer text of the same digits: the point
// removed and the decimals padded with zeros to the display's count. Surplus
// decimals are cut, so "12.345" with two decimals reads as 12.34, as any text
// longer than the field takes is cut.
std::string fixedPointDigits(std::string_view text, int decimals) {
    const std::size_t point = text.find('.');
    std::string digits(text.substr(0, point));
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    for (int i = 0; i < decimals; ++i) {
        const bool digit = static_cast<std::size_t>(i) < fraction.size() &&
                           std::isdigit(static_cast<unsigned char>(fraction[i]));
        digits += digit ? fraction[i] : '0';
    }
    return digits;
}

DWORD extremeValue(const sDISPFORMAT& d, int action) {
    if (d.displayType == kDisplayGraphics) return action == kLimitMaximum ? kGraphicsMaximum : 0;
    if (action == kLimitMaximum) return isSignedText(d) ? 0x7FFFFFFFu : 0xFFFFFFFFu;
    return isSignedRaw(d) ? static_cast<DWORD>(-2147483647) : 0;
}

DWORD readShownValue(const sDISPFORMAT& d, std::string_view text) {
    if (usesFixedPoint(d)) return ReadNumber(fixedPointDigits(text, d.decimals), 10, isSignedText(d));
    return ReadNumber(text, radixOf(d), isSignedText(d));
}

DWORD boundedIntegerLimit(const sDISPFORMAT& d, DWORD shown, WORD format) {
    if (!isScaled(d)) return clampRaw(shown, format, isSignedRaw(d));
    const DWORD raw = UnscaleValue(shown, d, false);
    const DWORD clamped = clampRaw(raw, format, isSignedRaw(d));
    if (clamped == raw) return shown;
    // A clipped limit never shows as the value that was asked for.
    const auto scaled = static_cast<LONG>(ScaleValue(clamped, d, false));
    if (static_cast<DWORD>(scaled) != shown) return static_cast<DWORD>(scaled);
    return static_cast<DWORD>(scaled >= 0 ? scaled - 1 : scaled + 1);
}

constexpr WORD kOnlyFloatFormat = 9;

DWORD parseFloatLimit(const sDISPFORMAT& d, std::string_view text, int action, WORD format) {
    const bool unscaled = driverDescription().variants.conversions.floatLimitText == FloatLimitRule::FormatNineUnscaled;
    if (unscaled && format != kOnlyFloatFormat) return 0;
    double value = action == kLimitMaximum   ? double{kFloatLimit}
                   : action == kLimitMinimum ? -double{kFloatLimit}
                                             : ReadFloat(text);
    value = std::clamp(value, -double{kFloatLimit}, double{kFloatLimit});
    DWORD bits = FloatBits(static_cast<float>(value));
    if (unscaled) return bits;
    if (action != kLimitConvert && isScaled(d)) bits = ScaleValue(bits, d, true);
    if (isScaled(d)) bits = ScaleValue(UnscaleValue(bits, d, true), d, true);
    return bits;
}

std::string insertDecimalPoint(std::string text, int decimals) {
    const std::size_t length = text.size();
    if (static_cast<std::size_t>(decimals) < length) {
        text.insert(length - decimals, ".");
        return text;
    }
    const bool negative = text.starts_with('-');
    const std::string digits = negative ? text.substr(1) : text;
    std::string padded = (negative ? "-" : "") + std::string(decimals - length + 2, '0') + digits;
    padded[1] = '.';
    return padded;
}

std::string cut(std::string text) {
    if (text.size() > kInputTextSize) text.resize(kInputTextSize);
    return text;
}

WORD formatOf(const uPLCADR& address) { return AddressFormat(address); }

}  // namespace

bool ParseMaxMinText(const sDISPFORMAT& d, DWORD& value, const char* text, const uPLCADR& address, int action) {
    if (action != kLimitConvert && action != kLimitMaximum && action != kLimitMinimum) return false;
    const WORD format = formatOf(address);
    const std::string_view input = inputText(text);
    if (IsFormatFloat(format)) {
        value = parseFloatLimit(d, input, action, format);
        return true;
    }
    const WORD form = GetDisplayFormCode(d.displayType, format, baseCode(d));
    if (form >= kFirstSpecialForm) {
        const auto hook = driverDescription().hooks.parseSpecialLimit;
        value = hook ? hook(d, form, std::string(input).c_str(), action) : 0;
        return true;
    }
    DWORD shown = action == kLimitConvert ? readShownValue(d, input) : extremeValue(d, action);
    if (action != kLimitConvert && isScaled(d)) shown = ScaleValue(shown, d, false);
    value = boundedIntegerLimit(d, shown, format);
    return true;
}

std::string FormatMaxMinText(const sDISPFORMAT& d, DWORD value, const uPLCADR& address) {
    const WORD format = formatOf(address);
    if (IsFormatFloat(format)) return WriteFloat(FloatOf(value));
    const WORD form = GetDisplayFormCode(d.displayType, format, baseCode(d));
    if (form >= kFirstSpecialForm) {
        const auto hook = driverDescription().hooks.formatSpecialLimit;
        if (hook == nullptr) return {};
        char text[kLimitTextSize] = {};
        hook(d, form, value, text, sizeof text);
        text[kLimitTextSize - 1] = '\0';
        return text;
    }
    std::string text = WriteNumber(value, radixOf(d), isSignedText(d));
    if (usesFixedPoint(d)) text = insertDecimalPoint(std::move(text), d.decimals);
    return cut(std::move(text));
}

namespace {

// A pair out of order after an edit: `moveMaximum` names the maximum as the
// limit to set right, else the minimum.
void settleOrder(const sDISPFORMAT& d, DWORD& maximum, DWORD& minimum, bool moveMaximum) {
    if (driverDescription().variants.conversions.limitOrder == LimitOrderRule::ZeroMinimum) {
        if (!isSignedText(d) || moveMaximum) maximum = minimum;
        if (!isSignedText(d) || !moveMaximum) minimum = 0;
        return;
    }
    (moveMaximum ? maximum : minimum) = moveMaximum ? minimum : maximum;
}

}  // namespace

void SettleFloatScaling(sDISPFORMAT& d, const uPLCADR& address) {
    if (!driverDescription().variants.conversions.floatPairSettled || !IsFormatFloat(formatOf(address))) return;
    if (d.numerator == 1) d.numerator = FloatBits(1.0f);
    if (d.denominator == 1) d.denominator = FloatBits(1.0f);
}

void ValidateMaxMinPair(const sDISPFORMAT& d, DWORD& maximum, DWORD& minimum, const uPLCADR& address, bool reset,
                        bool moveMaximum) {
    if (reset) {
        ParseMaxMinText(d, maximum, nullptr, address, kLimitMaximum);
        ParseMaxMinText(d, minimum, nullptr, address, kLimitMinimum);
        return;
    }
    // The integer-only build orders every pair as integers.
    const bool isFloat = driverDescription().variants.conversions.floatLimits && IsFormatFloat(formatOf(address));
    const bool below = isFloat          ? FloatOf(maximum) < FloatOf(minimum)
                       : isSignedText(d) ? static_cast<LONG>(maximum) < static_cast<LONG>(minimum)
                                         : maximum < minimum;
    if (below) settleOrder(d, maximum, minimum, moveMaximum);
    if (isFloat && !driverDescription().variants.conversions.floatPairSettled) return;
    ParseMaxMinText(d, maximum, FormatMaxMinText(d, maximum, address).c_str(), address, kLimitConvert);
    ParseMaxMinText(d, minimum, FormatMaxMinText(d, minimum, address).c_str(), address, kLimitConvert);
}

bool ParseScaleFactor(int type, sDISPFORMAT& d, DWORD& value, const char* text, const uPLCADR& address) {
    const WORD format = formatOf(address);
    const bool isFloat = IsFormatFloat(format);
    if (type == kScaleReset) {
        d.numerator = isFloat ? FloatBits(1.0f) : 1;
        d.denominator = isFloat ? FloatBits(1.0f) : 1;
        d.offset = isFloat ? FloatBits(0.0f) : 0;
        return true;
    }
    if (type != kScaleNumerator && type != kScaleDenominator && type != kScaleOffset) return false;
    const std::string_view input = inputText(text);
    if (isFloat) {
        double factor = std::clamp(ReadFloat(input), -double{kFloatLimit}, double{kFloatLimit});
        if (type != kScaleOffset && std::abs(factor) < kSmallestFactor) factor = kSmallestFactor;
        value = FloatBits(static_cast<float>(factor));
        return true;
    }
    std::int64_t factor = static_cast<LONG>(ReadNumber(input, 10, true));
    switch (GetFormatProjectCode(format)) {
    case 0: factor = std::clamp<std::int64_t>(factor, 0, 1); break;
    case 2: factor = std::clamp<std::int64_t>(factor, -32768, 32767); break;
    case 3: factor = std::max<std::int64_t>(factor, -2147483647); break;
    default: factor = std::clamp<std::int64_t>(factor, -128, 127); break;
    }
    if (type != kScaleOffset && factor == 0) factor = 1;
    value = static_cast<DWORD>(static_cast<LONG>(factor));
    return true;
}

std::string FormatScaleFactor(const sDISPFORMAT& d, DWORD value, const uPLCADR& address) {
    if (IsFormatFloat(formatOf(address))) return WriteFloat(FloatOf(value));
    return WriteNumber(value, 10, true);
}

}  // namespace plc
