// The family's numbers: decimal texts that saturate one above 32 bits,
// offsets stepped within an area, and TIME limits in decimal milliseconds.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "CodesysV2Family.h"
#include "plcframework/DriverTables.h"
#include "plcframework/Limits.h"

namespace plc::codesys2 {

// Reads decimal digits; nothing when there are none. The value saturates
// one above 32 bits, so a longer number never passes a range test.
std::optional<std::uint64_t> ReadDecimal(const std::string& text, std::size_t& at) {
    const std::size_t start = at;
    std::uint64_t number = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        number = std::min<std::uint64_t>(number * 10 + (text[at] - '0'), 0x100000000ull);
        ++at;
    }
    if (at == start) return std::nullopt;
    return number;
}

namespace {

std::int64_t upperBound(WORD model, WORD area, bool valid) {
    return valid ? GetAreaValidMaxOffset(model, area) : GetAreaMaxOffset(model, area);
}

struct Bounds {
    std::int64_t low, high;
};

Bounds offsetBounds(WORD model, WORD format, WORD area, int width, int flags) {
    const bool valid = flags & 4;
    const std::int64_t low = valid ? GetAreaValidMinOffset(model, area) : GetAreaMinOffset(model, area);
    std::int64_t high = upperBound(model, area, valid);
    if (flags & 2) {
        const std::int64_t size = format == kAscii || (flags & 8) ? width : GetFormatByteSize(format);
        const std::int64_t element = GetAreaElementSize(model, area);
        if (element == 0) {
            high -= std::max<std::int64_t>(8 * size - 1, 0);
        } else if (size > 0) {
            high += (size % element == 0 ? 1 : 0) - size / element;
        }
    }
    return {low, high};
}

std::int64_t stepped(std::int64_t value, int direction) {
    return direction == 0 ? value + 1 : direction == 1 ? value - 1 : value;
}

}  // namespace

std::int64_t SpinAreaOffset64(WORD model, std::int64_t value, WORD format, WORD area, int width, int flags,
                              int direction) {
    const Bounds b = offsetBounds(model, format, area, width, flags);
    value = stepped(value, direction);
    if (value > b.high) return b.low;
    if (value < b.low) return b.high;
    return value;
}

std::int64_t HoldAreaOffset64(WORD model, std::int64_t value, WORD format, WORD area, int width, int flags,
                              int direction) {
    const Bounds b = offsetBounds(model, format, area, width, flags);
    value = stepped(value, direction);
    return value < b.low || value > b.high ? b.high : value;
}

DWORD ParseTimeLimit(const char* text, int action) {
    if (action == kLimitMaximum) return 0xFFFFFFFFu;
    if (action != kLimitConvert || text == nullptr) return 0;
    std::string digits(text + std::strspn(text, " "));
    std::size_t at = 0;
    const auto value = ReadDecimal(digits, at);
    return value ? static_cast<DWORD>(std::min<std::uint64_t>(*value, 0xFFFFFFFFu)) : 0;
}

void FormatTimeLimit(DWORD value, char* text, std::size_t size) {
    if (text == nullptr || size == 0) return;
    std::snprintf(text, size, "%u", static_cast<unsigned>(value));
}

}  // namespace plc::codesys2
