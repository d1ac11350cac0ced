// The TI 500/505 address text: prefix, 1-based offset in decimal, and for a
// bit of a word area "." and the bit text "00" to "0F" ("V100.0F" is bit 16
// of V100).
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "TiFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"

namespace plc::ti {
namespace {

constexpr std::size_t kMaxInputText = 255;
constexpr int kValidate = 2;

}  // namespace

BOOL FormatTiAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                     int indexUsage) {
    if (text == nullptr || size == 0 || address == nullptr) return FALSE;
    text[0] = '\0';
    const WORD model = ModelOf(setup);
    const WORD area = AddressArea(*address);
    const char* prefix = AreaPrefix(area);
    if (prefix == nullptr) return FALSE;
    const WORD format = indexUsage ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
    std::string out = prefix + std::to_string(AddressOffset(*address));
    const WORD bit = AddressBitField(*address);
    if (format == kBit && IsWordArea(area) && bit >= 1 && bit <= 16) {
        char bitText[8];
        std::snprintf(bitText, sizeof bitText, ".%02X", bit - 1u);
        out += bitText;
    }
    std::snprintf(text, size, "%s", out.c_str());
    return TRUE;
}

BOOL ParseTiAddress(const char* input, const uPLCSETUP* setup, uPLCADR* address, int width, int indexUsage) {
    if (input == nullptr || address == nullptr) return FALSE;
    while (*input == ' ') ++input;
    std::string text;
    for (const char* c = input; *c && text.size() < kMaxInputText; ++c)
        text += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    const WORD model = ModelOf(setup);
    const WORD current = AddressArea(*address);

    const auto tryArea = [&](WORD area) -> bool {
        const char* prefix = AreaPrefix(area);
        if (prefix == nullptr || !IsAreaAvailable(model, area)) return false;
        if (indexUsage && area != kV) return false;
        const std::string_view rest(text);
        if (!rest.starts_with(prefix)) return false;
        std::size_t at = std::strlen(prefix);
        LONG offset = 0;
        if (!ReadDecimalOffset(rest, at, offset)) return false;
        if (at < rest.size() && rest[at] != '.') return false;
        WORD format = AddressFormat(*address);
        if (!IsValueFieldFormat(model, format, area)) format = GetAreaDefaultFormat(model, area);
        // The offset must pass the area's check unchanged, with room for the whole value.
        const WORD checkFormat = indexUsage ? WORD{kAscii} : format;
        const int mask = kMaskFitValue | (indexUsage ? kMaskReadWrite : 0);
        if (SpinAreaOffset(model, offset, checkFormat, area, width, mask, kValidate) != offset) return false;
        // What follows the "." is not read: bit and byte select stay as they are.
        SetAddressArea(*address, area);
        SetAddressOffset(*address, static_cast<DWORD>(offset));
        SetAddressFormat(*address, format);
        return true;
    };
    if (tryArea(IsValidArea(current) ? current : WORD{kV})) return TRUE;
    for (WORD area = 1; area <= kAreaCount; ++area)
        if (tryArea(area)) return TRUE;
    return FALSE;
}

}  // namespace plc::ti
