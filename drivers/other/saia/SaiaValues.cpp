// The family's values: its neutral data-format pair (the byte-order and the
// inverted-word marks, BCD and IEEE kinds) and the limit texts of its special
// display forms (a float read and shown in the C locale, a small number).
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "SaiaFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/Limits.h"
#include "plcframework/PlcExports.h"

using namespace plc;
using namespace plc::saia;

namespace {

// Only the two classes that need special handling are named. Their second pair byte carries a bit
// number or a text length, not one of the SubKind values.
enum FormClass : BYTE { kClassBit = 0, kClassAscii = 4 };
enum SubKind : BYTE { kSigned = 0, kUnsigned = 1, kBcdKind = 2, kIeeeKind = 3 };
// The first pair byte holds the class in its low six bits and the two marks above it: 0x83 is
// class 3 with the byte-order mark, 0x43 is class 3 with the inverted mark.
constexpr BYTE kClassMask = 0x3F, kInvertedMark = 0x40, kByteOrderMark = 0x80;
constexpr double kFloatLimit = 3.4028235e38;

bool isInverted(WORD format) { return ThisMember().invertedFormat != 0 && format == ThisMember().invertedFormat; }
bool isIeee(WORD format) { return ThisMember().ieeeFormat != 0 && format == ThisMember().ieeeFormat; }

// Tries each display type with each numeric base, since a form code can be reached from the format
// only in that direction.
bool displayable(WORD code, WORD format) {
    for (WORD type = 0; type < kDisplayTypeCount; ++type)
        for (WORD base = 0; base < kNumericBaseCount; ++base)
            if (GetDisplayFormCode(type, format, base) == code) return true;
    return false;
}

bool kindMatches(WORD format, BYTE formClass, BYTE kind) {
    if (formClass == kClassBit || formClass == kClassAscii) return true;
    // Signed and unsigned kinds pass alike here, as the sign lives in the display flags and not in
    // the format. BCD and IEEE must agree both ways: a BCD format is refused for a plain kind, and
    // a plain format for the BCD kind.
    return (IsFormatBCD(format) != 0) == (kind == kBcdKind) && isIeee(format) == (kind == kIeeeKind);
}

// The format a neutral pair names: the first that matches class, marks and
// kind and that the field kind can show; else the class's fallback.
WORD formatOfPair(const BYTE* pair, WORD code) {
    const BYTE formClass = pair[0] & kClassMask;
    const bool byteOrder = (pair[0] & kByteOrderMark) != 0, inverted = (pair[0] & kInvertedMark) != 0;
    // Both ends of the class are noted during the search for the fallbacks below. They stay 0 when
    // no format has the class, and 0 is then the answer for a numeric or bit class.
    WORD first = 0, last = 0;
    for (WORD format = 1; format <= kFormatCount; ++format) {
        if (GetFormatProjectCode(format) != formClass) continue;
        if (first == 0) first = format;
        last = format;
        if ((GetFormatSwapFlag(format) != 0) == byteOrder && isInverted(format) == inverted &&
            kindMatches(format, formClass, pair[1]) && displayable(code, format))
            return format;
    }
    if (formClass == kClassBit) return first;
    if (formClass == kClassAscii) return kAscii;
    return last;
}

float floatOf(DWORD bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
DWORD bitsOf(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// strtod's reading in the C locale: leading blanks and a plus sign, no
// digits giving 0.
double readDouble(const char* text) {
    double value = 0;
    if (text == nullptr) return value;
    while (*text == ' ' || *text == '\t') ++text;
    if (*text == '+') ++text;
    // from_chars leaves the value alone when it finds no number, so "abc" gives the 0 set above.
    // It does not accept a leading plus sign, which is why that is skipped first.
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

LONG readLong(const char* text) {
    LONG value = 0;
    if (text == nullptr) return value;
    while (*text == ' ' || *text == '\t') ++text;
    if (*text == '+') ++text;
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

}  // namespace

namespace plc::saia {

// For the maximum and minimum actions the text is not read. Otherwise the number is clamped: with
// a numberFormMax of 99 the text "150" gives 99. A form that is neither of the member's two gives
// 0.
DWORD ParseSpecialLimit(const sDISPFORMAT&, WORD form, const char* text, int action) {
    const Member& member = ThisMember();
    if (form == member.floatForm) {
        if (action == kLimitMaximum) return bitsOf(static_cast<float>(kFloatLimit));
        if (action == kLimitMinimum) return bitsOf(static_cast<float>(-kFloatLimit));
        // The clamp works on the double, before the narrowing, because a value outside the range
        // of float has no defined conversion.
        return bitsOf(static_cast<float>(std::clamp(readDouble(text), -kFloatLimit, kFloatLimit)));
    }
    if (form == member.numberForm) {
        if (action == kLimitMaximum) return static_cast<DWORD>(member.numberFormMax);
        if (action == kLimitMinimum) return 0;
        return static_cast<DWORD>(std::clamp<LONG>(readLong(text), 0, member.numberFormMax));
    }
    return 0;
}

void FormatSpecialLimit(const sDISPFORMAT&, WORD form, DWORD value, char* text, std::size_t size) {
    if (text == nullptr || size == 0) return;
    // Emptied first, so a form that is neither of the member's two leaves an empty text.
    text[0] = '\0';
    const Member& member = ThisMember();
    if (form == member.floatForm) {
        // Seven significant digits, the point always a point.
        char buffer[32] = {};
        // One byte of the buffer is held back for the terminator, which to_chars does not write.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer - 1, floatOf(value), std::chars_format::general, 7);
        *end.ptr = '\0';
        std::snprintf(text, size, "%s", buffer);
    } else if (form == member.numberForm) {
        std::snprintf(text, size, "%ld", static_cast<long>(static_cast<LONG>(value)));
    }
}

}  // namespace plc::saia

DWORD ExpConvertDataFormProject2PLC(uPLCADR* address, int isSigned, int bit, int length, BYTE* pair) {
    if (address == nullptr || pair == nullptr) return 0;
    const WORD format = AddressFormat(*address);
    const BYTE formClass = GetFormatProjectCode(format);
    pair[0] = static_cast<BYTE>((formClass & kClassMask) | (GetFormatSwapFlag(format) ? kByteOrderMark : 0) |
                                (isInverted(format) ? kInvertedMark : 0));
    // The order of the tests decides the second byte: bit number, text length, then BCD before
    // IEEE, and the sign only for what remains.
    if (formClass == kClassBit) pair[1] = static_cast<BYTE>(bit);
    else if (formClass == kClassAscii) pair[1] = static_cast<BYTE>(length);
    else if (IsFormatBCD(format)) pair[1] = kBcdKind;
    else if (isIeee(format)) pair[1] = kIeeeKind;
    else pair[1] = isSigned ? kSigned : kUnsigned;
    return 1;
}

DWORD ExpConvertDataFormPLC2Project(uPLCADR* address, sDISPFORMAT* display, BYTE* pair, int code) {
    if (address == nullptr || display == nullptr || pair == nullptr) return 0;
    const BYTE formClass = pair[0] & kClassMask;
    // An IEEE value counts as signed although its kind byte does not say so. For bits, texts and
    // BCD the signed flag is cleared, whatever the second byte holds.
    const bool plain = formClass != kClassBit && formClass != kClassAscii && pair[1] != kBcdKind;
    const bool isSigned = plain && (pair[1] == kIeeeKind || pair[1] == kSigned);
    display->flags = static_cast<BYTE>(isSigned ? display->flags | kDispSigned : display->flags & ~kDispSigned);
    // Only the format of the address changes here; area, offset and the other parts must be set by
    // the address conversion.
    SetAddressFormat(*address, formatOfPair(pair, static_cast<WORD>(code)));
    return 1;
}
