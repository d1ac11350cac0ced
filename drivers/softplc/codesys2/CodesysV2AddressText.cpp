// The family's address text: prefix, [segment and blank,] byte-boolean flag,
// blank, offset and, for BIT, a blank and the bit text ("00" to "31"). The
// segment stands in the text only in areas that span several segments.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "CodesysV2Family.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/Limits.h"
#include "plcframework/RecordValues.h"

namespace plc::codesys2 {

BYTE Segment(const uPLCADR& a) { return static_cast<BYTE>(AddressFieldValue(a, AddressField::Segment)); }
void SetSegment(uPLCADR& a, BYTE segment) { SetAddressFieldValue(a, AddressField::Segment, segment); }
BYTE ByteBoolean(const uPLCADR& a) { return static_cast<BYTE>(AddressFieldValue(a, AddressField::ByteBoolean)); }
void SetByteBoolean(uPLCADR& a, BYTE flag) { SetAddressFieldValue(a, AddressField::ByteBoolean, flag); }

BYTE RetainSegment(const uPLCSETUP* setup) {
    const BYTE segment = setup ? setup->bytes[kSetupRetainByte] : 0;
    return segment >= kMinRetainSegment && segment <= kMaxRetainSegment ? segment : kMinRetainSegment;
}

namespace {

bool hasSegment(WORD model, WORD area) { return GetAreaPouRefMin(model, area) != GetAreaPouRefMax(model, area); }
bool hasFlag(WORD model, WORD area) { return GetAreaByteBoolMin(model, area) != GetAreaByteBoolMax(model, area); }

bool wrapsInto(int value, int low, int high, int direction, BYTE& out) {
    if (direction == 0) ++value;
    else if (direction == 1) --value;
    out = static_cast<BYTE>(value > high ? low : value < low ? high : value);
    return true;
}

bool parseInArea(const std::string& text, WORD model, WORD area, uPLCADR& address, int width, bool special) {
    const auto start = AfterAreaPrefix(text, model, area);
    if (!start) return false;
    std::size_t at = *start;
    WORD format = special ? GetAreaDefaultFormat(model, area) : AddressFormat(address);
    // Segment and flag must name one the area has: a text is all a user or a
    // symbol file gives, and the panel would read through any segment stored.
    BYTE segment = GetAreaPouRefMin(model, area);
    if (hasSegment(model, area)) {
        const auto value = ReadDecimal(text, at);
        if (!value || *value < GetAreaPouRefMin(model, area) || *value > GetAreaPouRefMax(model, area)) return false;
        segment = static_cast<BYTE>(*value);
        if (at < text.size()) ++at;
    }
    BYTE flag = 0;
    if (hasFlag(model, area)) {
        const auto value = ReadDecimal(text, at);
        if (!value || *value > GetAreaByteBoolMax(model, area)) return false;
        flag = static_cast<BYTE>(*value);
        if (at < text.size()) ++at;
    }
    const auto read = ReadAreaOffset(text, at, model, area);
    if (!read) return false;
    const std::int64_t offset = *read;
    format = FormatTakenInArea(model, area, format);
    const char separator = GetBitSeparatorChar(model);
    while (at < text.size() && text[at] == ' ' && text[at] != separator) ++at;
    if (at < text.size() && text[at] != separator) return false;
    if (!OffsetKeptInArea(model, area, offset, format, width, special)) return false;
    WORD bitIndex = AddressBitField(address);
    const int elementBits = GetAreaElementSize(model, area) * 8;
    if (elementBits > 0 && IsAreaFormatSupported(model, 0, kBit, area, kFieldClassOrdinary)) {
        while (at < text.size() && (text[at] == ' ' || text[at] == separator)) ++at;
        const std::string digits = HexDigitsAt(text, at);
        if (digits.empty()) {
            if (format == kBit) format = WholeElementFormat(elementBits);
        } else {
            const unsigned long number = std::strtoul(digits.c_str(), nullptr, 16);
            if (const WORD found = BitOfTwoDigitText(number, elementBits)) {
                format = kBit;
                bitIndex = found;
            }
        }
    }
    SetAddressFormat(address, format);
    SetAddressArea(address, area);
    SetAddressOffset(address, static_cast<DWORD>(offset));
    SetAddressBitField(address, bitIndex);
    SetSegment(address, segment);
    SetByteBoolean(address, flag);
    return true;
}

}  // namespace


BYTE SpinPouRef(WORD model, int value, WORD area, int direction) {
    BYTE out = 0;
    wrapsInto(value, GetAreaPouRefMin(model, area), GetAreaPouRefMax(model, area), direction, out);
    return out;
}

BYTE SpinByteBool(WORD model, int value, WORD area, int direction) {
    BYTE out = 0;
    wrapsInto(value, GetAreaByteBoolMin(model, area), GetAreaByteBoolMax(model, area), direction, out);
    return out;
}

BOOL FormatCodesysV2Address(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                            int useDefaultFormat) {
    if (text == nullptr || size == 0) return FALSE;
    text[0] = '\0';
    if (address == nullptr) return FALSE;
    const WORD model = ModelOrDefault(setup);
    const WORD area = AddressArea(*address);
    const WORD format = useDefaultFormat ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
    std::string out = GetAreaPrefixText(model, area, 0, false);
    if (out.empty()) return FALSE;
    if (hasSegment(model, area))
        out += std::to_string(area == kRetainArea ? RetainSegment(setup) : Segment(*address)) + " ";
    if (hasFlag(model, area)) out += std::to_string(ByteBoolean(*address)) + " ";
    if (AreaHasOffsets(model, area)) out += std::to_string(AddressOffset(*address));
    const int elementBits = GetAreaElementSize(model, area) * 8;
    const WORD bit = AddressBitField(*address);
    if (format == kBit && elementBits > 0 && bit >= 1 && bit <= elementBits)
        out += GetBitSeparatorChar(model) + TwoDigitBitText(bit);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    CopyToBuffer({text, size}, out.c_str());
    return TRUE;
}

BOOL ParseCodesysV2Address(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width,
                           int useDefaultFormat) {
    if (text == nullptr || address == nullptr) return FALSE;
    const WORD model = ModelOrDefault(setup);
    return ParseInOwnAreaFirst(text, *address, kAreaCount, [&](const std::string& upper, WORD area, uPLCADR& trial) {
        return parseInArea(upper, model, area, trial, width, useDefaultFormat != 0);
    });
}

}  // namespace plc::codesys2
