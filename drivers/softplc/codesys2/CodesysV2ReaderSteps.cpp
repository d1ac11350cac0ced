// The steps the family's address readers (its own and the Ethernet
// member's) take in an area: the prefix, the offset, the format the
// area takes, the offset check and the two-digit bit texts.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "CodesysV2Family.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"

namespace plc::codesys2 {

WORD ModelOrDefault(const uPLCSETUP* setup) {
    const WORD model = ModelOf(setup);
    return IsValidModel(model) ? model : GetDefaultModel();
}

// An area whose lowest and highest offsets coincide is named by its prefix alone: AfterAreaPrefix
// then asks for no digit and ReadAreaOffset reads none.
bool AreaHasOffsets(WORD model, WORD area) { return GetAreaMinOffset(model, area) != GetAreaMaxOffset(model, area); }

// Indexes count from 1, so 1 gives "00" and 32 gives "31"; the mask wraps 33 back to "00".
std::string TwoDigitBitText(int index) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", (index - 1) & 31);
    return text;
}

// The number must come from digits read in base 16, as the texts are here: bit 11 is written "10"
// and matches 16, while 10 matches nothing and gives 0.
WORD BitOfTwoDigitText(unsigned long number, int bits) {
    for (int i = 1; i <= std::min(bits, 32); ++i)
        if (std::strtoul(TwoDigitBitText(i).c_str(), nullptr, 16) == number) return static_cast<WORD>(i);
    return 0;
}

// Eight digits at most keep the value within 32 bits. An `at` equal to the text's length gives an
// empty string; beyond it substr throws.
std::string HexDigitsAt(const std::string& text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && end - at < 8 && std::isxdigit(static_cast<unsigned char>(text[end]))) ++end;
    return text.substr(at, end - at);
}

WORD WholeElementFormat(int elementBits) { return elementBits == 8 ? kByte : elementBits == 16 ? kWord : kDword; }

std::optional<std::size_t> AfterAreaPrefix(const std::string& text, WORD model, WORD area) {
    const std::string prefix = GetAreaPrefixText(model, area, 0, false);
    if (prefix.empty() || text.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const std::size_t at = prefix.size();
    // Keeps a short prefix from claiming a longer one's text: "I" also begins "IB5", but B is no
    // digit.
    if (AreaHasOffsets(model, area) && (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))))
        return std::nullopt;
    return at;
}

std::optional<std::int64_t> ReadAreaOffset(const std::string& text, std::size_t& at, WORD model, WORD area) {
    if (!AreaHasOffsets(model, area)) return GetAreaMinOffset(model, area);
    const auto value = ReadDecimal(text, at);
    if (!value) return std::nullopt;
    return static_cast<std::int64_t>(*value);
}

WORD FormatTakenInArea(WORD model, WORD area, WORD format) {
    return IsValueFieldFormat(model, format, area) ? format : GetAreaDefaultFormat(model, area);
}

bool OffsetKeptInArea(WORD model, WORD area, std::int64_t offset, WORD format, int width, bool special) {
    if (special && !IsAreaAvailableSpecial(model, area)) return false;
    // The spin routine serves as the range check: an offset it would move is refused. A special
    // field is tested as kAscii, whatever format was passed.
    const std::int64_t kept = special ? SpinAreaOffset64(model, offset, kAscii, area, width, 6, 2)
                                      : SpinAreaOffset64(model, offset, format, area, width, 2, 2);
    return kept == offset;
}

}  // namespace plc::codesys2
