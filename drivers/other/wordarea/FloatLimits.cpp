// Limits of the single-precision float formats some members have: a text
// is read as a floating-point number within the float's range, a value is
// written with seven significant digits.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "WordArea.h"
#include "plcframework/Limits.h"

namespace plc::wordarea {
namespace {

constexpr float kFloatLimit = 3.4028235e38f;

DWORD floatBits(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

DWORD ParseFloatLimit(const char* text, int action) {
    if (action == kLimitMaximum) return floatBits(kFloatLimit);
    if (action == kLimitMinimum) return floatBits(-kFloatLimit);
    std::string_view view = text ? std::string_view(text, strnlen(text, kLimitTextSize)) : std::string_view{};
    const auto first = view.find_first_not_of(' ');
    view = first == std::string_view::npos ? std::string_view{} : view.substr(first);
    if (!view.empty() && view.front() == '+') view.remove_prefix(1);
    // No number reads 0; one beyond the float's range takes its end.
    double value = 0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (error == std::errc::result_out_of_range) value = (!view.empty() && view.front() == '-') ? -HUGE_VAL : HUGE_VAL;
    else if (error != std::errc() || std::isnan(value)) value = 0;
    return floatBits(static_cast<float>(std::clamp<double>(value, -kFloatLimit, kFloatLimit)));
}

std::string FloatLimitText(DWORD bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    return buffer;
}

}  // namespace plc::wordarea
