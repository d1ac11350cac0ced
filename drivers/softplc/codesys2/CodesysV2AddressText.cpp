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

WORD modelOf(const uPLCSETUP* setup) {
    const WORD model = ModelOf(setup);
    return IsValidModel(model) ? model : GetDefaultModel();
}

bool hasSegment(WORD model, WORD area) { return GetAreaPouRefMin(model, area) != GetAreaPouRefMax(model, area); }
bool hasFlag(WORD model, WORD area) { return GetAreaByteBoolMin(model, area) != GetAreaByteBoolMax(model, area); }
bool hasOffset(WORD model, WORD area) { return GetAreaMinOffset(model, area) != GetAreaMaxOffset(model, area); }

// The bit text of bit index n (1-based): "00" to "31".
std::string bitText(int index) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", (index - 1) & 31);
    return text;
}



bool wrapsInto(int value, int low, int high, int direction, BYTE& out) {
    if (direction == 0) ++value;
    else if (direction == 1) --value;
    out = static_cast<BYTE>(value > high ? low : value < low ? high : value);
    return true;
}

bool parseInArea(const std::string& text, WORD model, WORD area, uPLCADR& address, int width, bool special) {
    const std::string prefix = GetAreaPrefixText(model, area, 0, false);
    if (prefix.empty() || text.compare(0, prefix.size(), prefix) != 0) return false;
    std::size_t at = prefix.size();
    if (hasOffset(model, area) && (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))))
        return false;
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
    std::int64_t offset = GetAreaMinOffset(model, area);
    if (hasOffset(model, area)) {
        const auto value = ReadDecimal(text, at);
        if (!value) return false;
        offset = static_cast<std::int64_t>(*value);
    }
    if (!IsAreaFormatSupported(model, 0, format, area, kFieldClassOrdinary) &&
        !IsAreaFormatSupported(model, 2, format, area, kFieldClassOrdinary))
        format = GetAreaDefaultFormat(model, area);
    const char separator = GetBitSeparatorChar(model);
    while (at < text.size() && text[at] == ' ' && text[at] != separator) ++at;
    if (at < text.size() && text[at] != separator) return false;
    if (special && !IsAreaAvailableSpecial(model, area)) return false;
    const std::int64_t kept = special ? SpinAreaOffset64(model, offset, kAscii, area, width, 6, 2)
                                      : SpinAreaOffset64(model, offset, format, area, width, 2, 2);
    if (kept != offset) return false;
    WORD bitIndex = AddressBitField(address);
    const int elementBits = GetAreaElementSize(model, area) * 8;
    if (elementBits > 0 && IsAreaFormatSupported(model, 0, kBit, area, kFieldClassOrdinary)) {
        while (at < text.size() && (text[at] == ' ' || text[at] == separator)) ++at;
        std::size_t end = at;
        while (end < text.size() && end - at < 8 && std::isxdigit(static_cast<unsigned char>(text[end]))) ++end;
        if (end == at) {
            if (format == kBit) format = elementBits == 8 ? kByte : elementBits == 16 ? kWord : kDword;
        } else {
            const unsigned long number = std::strtoul(text.substr(at, end - at).c_str(), nullptr, 16);
            for (int i = 1; i <= std::min(elementBits, 32); ++i)
                if (std::strtoul(bitText(i).c_str(), nullptr, 16) == number) {
                    format = kBit;
                    bitIndex = static_cast<WORD>(i);
                    break;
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
    const WORD model = modelOf(setup);
    const WORD area = AddressArea(*address);
    const WORD format = useDefaultFormat ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
    std::string out = GetAreaPrefixText(model, area, 0, false);
    if (out.empty()) return FALSE;
    if (hasSegment(model, area))
        out += std::to_string(area == kRetainArea ? RetainSegment(setup) : Segment(*address)) + " ";
    if (hasFlag(model, area)) out += std::to_string(ByteBoolean(*address)) + " ";
    if (hasOffset(model, area)) out += std::to_string(AddressOffset(*address));
    const int elementBits = GetAreaElementSize(model, area) * 8;
    const WORD bit = AddressBitField(*address);
    if (format == kBit && elementBits > 0 && bit >= 1 && bit <= elementBits)
        out += GetBitSeparatorChar(model) + bitText(bit);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    CopyToBuffer({text, size}, out.c_str());
    return TRUE;
}

BOOL ParseCodesysV2Address(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width,
                           int useDefaultFormat) {
    if (text == nullptr || address == nullptr) return FALSE;
    const WORD model = modelOf(setup);
    return ParseInOwnAreaFirst(text, *address, kAreaCount, [&](const std::string& upper, WORD area, uPLCADR& trial) {
        return parseInArea(upper, model, area, trial, width, useDefaultFormat != 0);
    });
}

}  // namespace plc::codesys2
