/*
 * Turns typed text into numbers that are always finite and in range, and fetches texts from this
 * module's resources with a fallback.
 */
#include "SpinText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "win32/module.h"
#include "win32/resources.h"

namespace mec {

double leadingNumber(const CString& text) {
    std::string_view rest = text.str();
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    // from_chars takes a minus sign but no plus.
    if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
    double value = 0;
    // The fixed format knows no exponent, so "1e3" reads as 1; "2.5 s" reads as 2.5. It does
    // accept "inf" and "nan", which the isfinite test turns into 0.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::fixed);
    return error == std::errc() && std::isfinite(value) ? value : 0.0;
}

int wholePart(double value) {
    constexpr double kMax = std::numeric_limits<int>::max();
    constexpr double kMin = std::numeric_limits<int>::min();
    // Written as a negation so that NaN ends here too, before the cast, which is undefined for
    // values outside int.
    if (!(value >= kMin)) return std::numeric_limits<int>::min();
    if (value >= kMax) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

bool containsAnyOf(const CString& text, const CString& letters) {
    return !letters.IsEmpty() && text.FindOneOf(letters) >= 0;
}

CString ownString(UINT id, const char* fallback) {
    char text[256] = {};
    const HMODULE self = win32::moduleOfAddress(reinterpret_cast<const void*>(&ownString));
    if (LoadString(self, id, text, sizeof text) > 0) return CString(text);
    return CString(fallback);
}

}  // namespace mec
