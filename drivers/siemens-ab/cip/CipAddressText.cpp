// The CIP address text: the data type's prefix, the index in decimal for the
// array types, then for BIT "." and the bit text ("00" to "31" for bits 1 to
// 32), for a byte format on a larger element "." and the byte, for a WORD
// format on a 4-byte element "." and the word: IN, INA12, LI.05 (bit 6 of a
// DINT), BAA3.31, SDA0.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "CipFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"

namespace plc::cip {
namespace {

constexpr std::size_t kMaxInputText = 255;
constexpr int kValidate = 2;
constexpr WORD kHighestBit = 32;

bool allowedHere(WORD model, WORD format, WORD type) {
    return IsAreaFormatSupported(model, kDisplayNumeric, format, type, kFieldClassOrdinary) ||
           IsAreaFormatSupported(model, kDisplayAscii, format, type, kFieldClassOrdinary);
}

// The bit text of bit field b (1-based): the bit number in two decimal digits.
std::string bitText(WORD bitField) {
    char text[8];
    std::snprintf(text, sizeof text, "%02u", bitField - 1u);
    return text;
}

bool isWordFormat(WORD format) { return format == kWordBin || format == kWordBcd; }

// The whole-element format of a BIT address given without its bit.
WORD elementFormat(BYTE elementSize) {
    return elementSize >= 4 ? WORD{kDwordBin} : elementSize == 2 ? WORD{kWordBin} : WORD{kByteBin};
}

}  // namespace

BOOL FormatCipAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                      int indexUsage) {
    if (text == nullptr || size == 0 || address == nullptr) return FALSE;
    text[0] = '\0';
    const WORD type = AddressArea(*address);
    const TypeRow* row = TypeOf(type);
    if (row == nullptr) return FALSE;
    const WORD format = indexUsage ? GetAreaDefaultFormat(ModelOf(setup), type) : AddressFormat(*address);
    std::string out = row->prefix;
    if (row->array) out += std::to_string(AddressOffset(*address));
    const WORD bit = AddressBitField(*address);
    const BYTE select = AddressByteIndex(*address);
    const BYTE formatSize = GetFormatByteSize(format);
    if (format == kBit) {
        if (row->elementSize > 0 && bit >= 1 && bit <= kHighestBit) out += "." + bitText(bit);
    } else if (formatSize == 1 && row->elementSize > 1) {
        out += "." + std::to_string(select);
    } else if (isWordFormat(format) && row->elementSize == 4) {
        out += "." + std::to_string(select / 2);
    }
    std::snprintf(text, size, "%s", out.c_str());
    return TRUE;
}

BOOL ParseCipAddress(const char* input, const uPLCSETUP* setup, uPLCADR* address, int width, int) {
    if (input == nullptr || address == nullptr) return FALSE;
    while (*input == ' ') ++input;
    std::string text;
    for (const char* c = input; *c && text.size() < kMaxInputText; ++c)
        text += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    const WORD model = ModelOf(setup);
    const WORD current = AddressArea(*address);
    const std::string_view rest(text);

    const auto tryType = [&](WORD type) -> bool {
        const TypeRow* row = TypeOf(type);
        if (row == nullptr || !IsAreaAvailable(model, type) || !rest.starts_with(row->prefix)) return false;
        std::size_t at = std::strlen(row->prefix);
        LONG index = 0;
        if (row->array && !ReadDecimalOffset(rest, at, index)) return false;
        while (at < rest.size() && rest[at] == ' ') ++at;
        if (at < rest.size() && rest[at] != '.') return false;
        WORD format = AddressFormat(*address);
        if (!allowedHere(model, format, type)) format = GetAreaDefaultFormat(model, type);
        if (SpinAreaOffset(model, index, format, type, width, kMaskFitValue, kValidate) != index) return false;
        WORD bit = AddressBitField(*address);
        BYTE select = AddressByteIndex(*address);
        if (at < rest.size()) {
            // After the ".": a hexadecimal number, or nothing.
            const std::string_view part = rest.substr(at + 1);
            std::size_t digits = 0;
            while (digits < part.size() && std::isxdigit(static_cast<unsigned char>(part[digits]))) ++digits;
            if (part.find_first_not_of(' ', digits) != std::string_view::npos || digits > 4) return false;
            if (digits == 0) {
                if (format == kBit && row->elementSize > 0) format = elementFormat(row->elementSize);
            } else {
                const unsigned long value = std::strtoul(std::string(part.substr(0, digits)).c_str(), nullptr, 16);
                const BYTE size = GetFormatByteSize(format);
                if (format == kBit) {
                    const WORD bits = static_cast<WORD>(std::min<int>(row->elementSize * 8, kHighestBit));
                    WORD found = 0;
                    for (WORD b = 1; b <= bits && found == 0; ++b)
                        if (std::strtoul(bitText(b).c_str(), nullptr, 16) == value) found = b;
                    if (found == 0) return false;
                    bit = found;
                } else if (isWordFormat(format) && row->elementSize == 4) {
                    // The word the formatter wrote: byte select 0 or 2.
                    if (value > 1) return false;
                    select = static_cast<BYTE>(value * 2);
                } else if (size != 0 && size < row->elementSize && value < row->elementSize) {
                    select = static_cast<BYTE>(value);
                } else {
                    return false;
                }
            }
        }
        // What the type cannot hold falls back to the element's first bit or byte.
        const BYTE formatSize = GetFormatByteSize(format);
        const WORD bits = static_cast<WORD>(std::min<int>(row->elementSize * 8, kHighestBit));
        if (format == kBit && bits > 0 && (bit == 0 || bit > bits)) bit = 1;
        if (formatSize == 0 || formatSize >= row->elementSize || select + formatSize > row->elementSize ||
            (isWordFormat(format) && select % 2 != 0))
            select = 0;
        SetAddressArea(*address, type);
        SetAddressOffset(*address, static_cast<DWORD>(index));
        SetAddressFormat(*address, format);
        SetAddressBitField(*address, format == kBit && row->elementSize > 0 ? bit : WORD{0});
        SetAddressByteIndex(*address, format == kBit ? BYTE{0} : select);
        return true;
    };
    if (tryType(IsValidArea(current) ? current : WORD{kInteger})) return TRUE;
    for (WORD type = 1; type <= kTypeCount; ++type)
        if (tryType(type)) return TRUE;
    return FALSE;
}

}  // namespace plc::cip
