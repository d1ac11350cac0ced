// Scaling in sign and magnitude, rounded to the nearest integer. Products
// are computed in 64 bits: a product that passes 32 bits is out of range and
// saturates instead of wrapping, and a zero divisor never reaches a division.
#include "plcframework/Scaling.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace plc {
namespace {

constexpr std::uint64_t kMaxMagnitude = 0xFFFFFFFFu;
constexpr std::int64_t kMaxShown = 2147483647;

std::uint64_t magnitude(std::int64_t value) {
    return value < 0 ? static_cast<std::uint64_t>(-value) : static_cast<std::uint64_t>(value);
}

// value * multiplier / divisor, a remainder of more than half the divisor
// rounding up; saturated to 32 bits. A zero divisor gives the largest value.
std::uint64_t mulDivRounded(std::uint64_t value, std::uint64_t multiplier, std::uint64_t divisor) {
    if (divisor == 0) return kMaxMagnitude;
    const unsigned __int128 product = static_cast<unsigned __int128>(value) * multiplier;
    unsigned __int128 quotient = product / divisor;
    const unsigned __int128 remainder = product % divisor;
    if (remainder * 2 > divisor) ++quotient;
    return quotient > kMaxMagnitude ? kMaxMagnitude : static_cast<std::uint64_t>(quotient);
}

double clampFloat(double value) { return std::clamp(value, -double{kFloatLimit}, double{kFloatLimit}); }

// dividend / divisor with a divisor too small to divide by giving the
// largest float with the dividend's sign.
double safeDivide(double dividend, double divisor) {
    if (std::fabs(divisor) < kSmallestFactor) return dividend < 0 ? -double{kFloatLimit} : double{kFloatLimit};
    return dividend / divisor;
}

DWORD scaleFloat(DWORD raw, const sDISPFORMAT& d) {
    const double product = double{FloatOf(raw)} * FloatOf(d.numerator);
    const double shown = safeDivide(product, FloatOf(d.denominator)) + FloatOf(d.offset);
    return FloatBits(static_cast<float>(clampFloat(shown)));
}

DWORD unscaleFloat(DWORD shown, const sDISPFORMAT& d) {
    const double product = (double{FloatOf(shown)} - FloatOf(d.offset)) * FloatOf(d.denominator);
    return FloatBits(static_cast<float>(clampFloat(safeDivide(product, FloatOf(d.numerator)))));
}

}  // namespace

DWORD FloatBits(float value) { return std::bit_cast<DWORD>(value); }
float FloatOf(DWORD bits) { return std::bit_cast<float>(bits); }

DWORD ScaleValue(DWORD raw, const sDISPFORMAT& d, bool isFloat) {
    if (isFloat) return scaleFloat(raw, d);
    const bool signedRaw = (d.flags & kDispSigned) != 0;
    const std::int64_t rawValue = signedRaw ? std::int64_t{static_cast<LONG>(raw)} : std::int64_t{raw};
    const auto numerator = static_cast<LONG>(d.numerator);
    const auto denominator = static_cast<LONG>(d.denominator);
    const std::uint64_t product = mulDivRounded(magnitude(rawValue), magnitude(numerator), magnitude(denominator));
    const bool negative = ((rawValue < 0) != (numerator < 0)) != (denominator < 0);
    const std::int64_t shown = (negative ? -static_cast<std::int64_t>(product) : static_cast<std::int64_t>(product)) +
                               static_cast<LONG>(d.offset);
    return static_cast<DWORD>(static_cast<LONG>(std::clamp(shown, -kMaxShown, kMaxShown)));
}

DWORD UnscaleValue(DWORD shown, const sDISPFORMAT& d, bool isFloat) {
    if (isFloat) return unscaleFloat(shown, d);
    const std::int64_t difference = std::int64_t{static_cast<LONG>(shown)} - static_cast<LONG>(d.offset);
    const auto numerator = static_cast<LONG>(d.numerator);
    const auto denominator = static_cast<LONG>(d.denominator);
    const std::uint64_t raw = mulDivRounded(magnitude(difference), magnitude(denominator), magnitude(numerator));
    const bool negative = raw != 0 && (((difference < 0) != (numerator < 0)) != (denominator < 0));
    if (d.flags & kDispSigned) {
        if (!negative) return raw >= 0x80000000u ? 0x7FFFFFFFu : static_cast<DWORD>(raw);
        const std::int64_t value = raw > 0x80000000u ? std::numeric_limits<LONG>::min() : -static_cast<std::int64_t>(raw);
        return static_cast<DWORD>(static_cast<LONG>(value));
    }
    return negative ? 0 : static_cast<DWORD>(raw);
}

}  // namespace plc
