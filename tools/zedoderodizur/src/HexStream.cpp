#include "HexStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

int digitValue(char c) {
    const char* found = c == '\0' ? nullptr : std::strchr(kDigits, c);
    return found ? static_cast<int>(found - kDigits) : -1;
}

}  // namespace

CHexStream::CHexStream(const BYTE* bytes, int count) {
    for (int i = 0; bytes != nullptr && i < count; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
        m_text += pair;
    }
}

int CHexStream::GetBytes(BYTE* destination, int maximum, int firstIndex) const {
    if (m_text.size() % 2 != 0 || firstIndex < 0) return 0;
    const int available = static_cast<int>(m_text.size() / 2) - firstIndex;
    if (available <= 0) return 0;
    const int count = std::min(available, maximum);
    const std::size_t first = 2 * static_cast<std::size_t>(firstIndex);
    const std::size_t last = first + 2 * static_cast<std::size_t>(count);
    // A damaged pair anywhere in the range writes nothing at all.
    for (std::size_t at = first; at < last; ++at)
        if (digitValue(m_text[at]) < 0) return 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t at = first + 2 * static_cast<std::size_t>(i);
        destination[i] = static_cast<BYTE>(digitValue(m_text[at]) * 16 + digitValue(m_text[at + 1]));
    }
    return available;
}
