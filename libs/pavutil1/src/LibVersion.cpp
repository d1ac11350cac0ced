#include "LibVersion.h"

#include <array>

#include "IniRangeNumbers.h"
#include "win32/resources.h"

namespace {
constexpr UINT kVersionStringId = 1;
constexpr int kVersionTextSize = 20;
}  // namespace

namespace pavutil1 {

WORD decodeVersionText(const char* text) {
    std::array<LONG, 8> numbers{};
    if (GetIniRangeNumbers(nullptr, nullptr, nullptr, text, numbers.data(), numbers.size()) != 0) return 0;
    // A triple is protocol, major, minor; a pair is major, minor.
    const std::size_t major = numbers[1] == 3 ? 3 : 2;
    return static_cast<WORD>((numbers[major] & 0xFF) << 8 | (numbers[major + 1] & 0xFF));
}

}  // namespace pavutil1

extern "C" WORD DecodeLibVersion(HINSTANCE module) {
    std::array<char, kVersionTextSize> text{};
    LoadString(module, kVersionStringId, text.data(), text.size());
    return pavutil1::decodeVersionText(text.data());
}
