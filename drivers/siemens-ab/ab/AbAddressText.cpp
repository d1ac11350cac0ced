// The Allen-Bradley address text: prefix, file number, ":", element, then
// "." and a sub-element (its name where it has one) and for bit access "\"
// and a bit (its name in the control word where it has one): "N7:0",
// "B3:12\5", "T4:2.PRE", "T4:2.0\DN", "I1:17\7" (PLC-5 I/O in octal).
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "AbFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"

namespace plc::ab {
namespace {

// Turns an address record into its text and back, and holds the range checks for file, element,
// sub-element and bit. The formatter builds its text from the record without range checks. The
// parser strips blanks, upper-cases, finds the file type by prefix, then reads left to right into
// local values that start at defaults, so omitted numbers are allowed. It then runs the checks in
// validate mode and stores the values only when each comes back unchanged. The same checks also
// step a value up or down, wrapping at the ends of its range.
constexpr std::size_t kMaxInputText = 255;

// A radix other than 8 counts as 10, so readNumber and inRadix meet only digits 0 to 9.
int radixOf(WORD model, WORD type) { return GetAreaOffsetRadix(model, type) == 8 ? 8 : 10; }

// The buffer holds a sign and the 11 octal digits a 32-bit value can need.
std::string inRadix(LONG value, int radix) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, radix).ptr;
    return std::string(digits, end);
}

// Reads a number in the radix at `at`; a sign is accepted and dropped.
// Answers whether digits were read; `value` holds their absolute value.
bool readNumber(std::string_view text, std::size_t& at, int radix, LONG& value) {
    // Works on a copy of the position: on failure neither `at` nor `value` changes, so callers
    // preload `value` with a default and may ignore the answer. A digit outside the radix ends the
    // number: octal "18" yields 1 and leaves the 8 for the caller's separator check to reject.
    std::size_t i = at;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t start = i;
    long long number = 0;
    while (i < text.size() && text[i] >= '0' && text[i] < '0' + radix) {
        number = number * radix + (text[i] - '0');
        if (number > 0xFFFFFF) return false;  // far beyond every range; keeps the sum in bounds
        ++i;
    }
    if (i == start) return false;
    at = i;
    value = static_cast<LONG>(number);
    return true;
}

bool atEnd(std::string_view text, std::size_t at) { return at >= text.size(); }

// Bytes of one item in elements of the file type (a bit item is one element).
LONG itemElements(WORD model, WORD type, WORD format, int fieldLength, int flags) {
    const LONG elementSize = std::max<LONG>(1, GetAreaElementSize(model, type));
    if (format == kBit) return 1;
    LONG bytes = GetFormatByteSize(format);
    if (format == kAscii || format == kAsciiInverted || (flags & kFieldLengthSize)) bytes = fieldLength;
    if (bytes <= 0) return 1;
    // Rounds up, so a partly used element counts whole: 5 bytes over 2-byte elements give (5 + 1)
    // / 2 = 3.
    return (bytes + elementSize - 1) / elementSize;
}

}  // namespace

LONG ClampFileNumber(WORD model, WORD type, LONG file, int mode) {
    const FileRange r = FileRangeOf(model, type);
    const LONG candidate = file + (mode == kStepUp ? 1 : mode == kStepDown ? -1 : 0);
    // Tested before the user range because the default file may lie below it. With default 7 and
    // user files 9 to 255, stepping up from 7 gives 8, which moves on to 9; down from 9 returns to
    // 7; down from 7 wraps to 255; up from 255 wraps to 7.
    if (candidate == r.defaultFile) return candidate;
    if (candidate < r.lowestUserFile) {
        if (candidate < r.defaultFile) return r.highestFile;
        return mode == kStepDown ? r.defaultFile : r.lowestUserFile;
    }
    if (candidate > r.highestFile) return r.defaultFile;
    return candidate;
}

LONG ClampElement(WORD model, WORD type, WORD format, int fieldLength, WORD subElement, LONG element, int mode,
                  int flags) {
    const bool readWrite = (flags & kReadWriteRange) != 0;
    const LONG lowest = static_cast<LONG>(readWrite ? GetAreaValidMinOffset(model, type) : GetAreaMinOffset(model, type));
    LONG highest = static_cast<LONG>(readWrite ? GetAreaValidMaxOffset(model, type) : GetAreaMaxOffset(model, type));
    if (flags & kSizeAware) {
        const LONG subElements = HighestSubElement(type) - LowestSubElement(type) + 1;
        const LONG length = itemElements(model, type, format, fieldLength, flags);
        // Lowers the last start element so that the item's end still fits. With sub-elements 0 to
        // 2, a two-element item at sub-element 2 spills over: (2 - 1 - 0 + 2) / 3 = 1 element
        // less; at sub-element 1 the quotient is 0 and nothing is lost.
        highest -= (length - 1 - LowestSubElement(type) + subElement) / subElements;
    }
    const LONG candidate = element + (mode == kStepUp ? 1 : mode == kStepDown ? -1 : 0);
    // Below the range a step wraps to the top, while validation answers the lowest element.
    if (candidate < lowest) return mode == kValidate ? lowest : highest;
    if (candidate > highest) return lowest;
    return candidate;
}

// Wraps at both ends in each mode, so validating a value outside the range answers the opposite
// end, which the parser sees as a change.
LONG CheckSubElement(WORD type, LONG subElement, int mode) {
    const LONG lowest = LowestSubElement(type), highest = HighestSubElement(type);
    const LONG candidate = subElement + (mode == kStepUp ? 1 : mode == kStepDown ? -1 : 0);
    if (candidate < lowest) return highest;
    if (candidate > highest) return lowest;
    return candidate;
}

LONG CheckBit(WORD model, WORD type, WORD format, LONG bit, int mode) {
    if (format != kBit) return 0;
    // The highest bit follows from the element size: 2 bytes give 15, and a step up from 15
    // returns to 0.
    const LONG highest = GetAreaElementSize(model, type) * 8 - 1;
    const LONG candidate = bit + (mode == kStepUp ? 1 : mode == kStepDown ? -1 : 0);
    if (candidate < 0) return highest;
    if (candidate > highest) return 0;
    return candidate;
}

BitPosition CarryBitNumber(WORD model, WORD type, BitPosition p) {
    const BYTE elementSize = GetAreaElementSize(model, type);
    const LONG bits = elementSize ? elementSize * 8 : 1;
    const LONG lowestSub = LowestSubElement(type);
    const LONG subElements = HighestSubElement(type) - lowestSub + 1;
    // With 16-bit elements and sub-elements 0 to 2, bit 20 of sub-element 2 carries 1 and leaves
    // bit 4; sub-element 3 then becomes sub-element 0 of the next element.
    const LONG carry = p.bit / bits;
    p.bit %= bits;
    const LONG sub = p.subElement - lowestSub + carry;
    p.element += sub / subElements;
    p.subElement = lowestSub + sub % subElements;
    return p;
}

BOOL FormatPlcAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                      int indexUsage) {
    if (text == nullptr || size == 0 || address == nullptr) return FALSE;
    text[0] = '\0';
    const WORD model = ModelOf(setup);
    const WORD type = AddressArea(*address);
    const char* prefix = FilePrefix(type);
    if (prefix == nullptr) return FALSE;
    // Index use takes the file type's default format, so the record's own format has no say in
    // whether a bit is written.
    const WORD format = indexUsage ? GetAreaDefaultFormat(model, type) : AddressFormat(*address);
    const int radix = radixOf(model, type);
    std::string out = prefix;
    // The file number stays decimal even where element, sub-element and bit are octal.
    out += std::to_string(AddressFileNumber(*address)) + ":" + inRadix(AddressElement(*address), radix);
    const WORD sub = AddressSubElement(*address);
    if (LowestSubElement(type) < HighestSubElement(type)) {
        const char* name = SubElementName(type, sub);
        out += "." + (name != nullptr ? std::string(name) : inRadix(sub, radix));
    }
    if (format == kBit) {
        const WORD bit = static_cast<WORD>(AddressFieldValue(*address, AddressField::Bit));
        // Bit names apply only in the lowest sub-element, the control word; elsewhere the bit is a
        // number.
        const char* name = sub == LowestSubElement(type) ? BitName(type, bit) : nullptr;
        out += "\\" + (name != nullptr ? std::string(name) : inRadix(bit, radix));
    }
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    std::snprintf(text, size, "%s", out.c_str());
    return TRUE;
}

BOOL ParsePlcAddress(const char* input, const uPLCSETUP* setup, uPLCADR* address, int width, int indexUsage) {
    if (input == nullptr || address == nullptr) return FALSE;
    std::string text;
    for (const char* c = input; *c && text.size() < kMaxInputText; ++c)
        if (*c != ' ') text += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    const WORD model = ModelOf(setup);

    WORD type = 0;
    // The lowest-numbered type whose prefix opens the text wins. Since the text is upper-cased, a
    // prefix or name holding a lower-case letter would never match. Index use passes over types
    // not offered for it.
    for (WORD candidate = 1; candidate <= kMaxFileTypes && type == 0; ++candidate) {
        const char* prefix = FilePrefix(candidate);
        if (prefix == nullptr || (indexUsage && !OfferedForIndex(model, candidate))) continue;
        if (std::string_view(text).starts_with(prefix)) type = candidate;
    }
    if (type == 0 || !IsAreaAvailable(model, type)) return FALSE;
    const std::string_view rest(text);
    std::size_t at = std::strlen(FilePrefix(type));
    const int radix = radixOf(model, type);

    // Without digits the default file stands, so "N:5" names element 5 of the default file.
    LONG file = FileRangeOf(model, type).defaultFile;
    readNumber(rest, at, 10, file);
    if (atEnd(rest, at) || rest[at] != ':') return FALSE;
    ++at;

    LONG element = static_cast<LONG>(GetAreaMinOffset(model, type));
    readNumber(rest, at, radix, element);
    if (!atEnd(rest, at) && rest[at] != '.' && rest[at] != '\\') return FALSE;

    LONG sub = LowestSubElement(type);
    LONG bit = 0;
    bool subGiven = false, bitFollows = false;
    if (!atEnd(rest, at) && rest[at] == '.') {
        ++at;
        subGiven = true;
        bool named = false;
        // Names are tried before digits, over at most three sub-elements from the lowest.
        for (WORD s = LowestSubElement(type); s <= LowestSubElement(type) + 2 && !named; ++s) {
            const char* name = SubElementName(type, s);
            if (name != nullptr && rest.substr(at).starts_with(name)) {
                sub = s;
                at += std::strlen(name);
                named = true;
            }
        }
        if (!named) readNumber(rest, at, radix, sub);
        if (!atEnd(rest, at) && rest[at] != '\\') return FALSE;
    }
    if (!atEnd(rest, at)) {  // a "\" stands here
        ++at;
        bitFollows = true;
    }

    // Outside index use the format is an input: the caller must have set it in the record before
    // parsing.
    const WORD format = indexUsage ? GetAreaDefaultFormat(model, type) : AddressFormat(*address);
    if (format == kBit && bitFollows) {
        bool named = false;
        if (sub == LowestSubElement(type)) {
            for (WORD b = 0; b <= 15 && !named; ++b) {
                const char* name = BitName(type, b);
                if (name != nullptr && rest.substr(at).starts_with(name)) {
                    // The first name that fits must also end the text; otherwise parsing fails
                    // without trying later names.
                    if (at + std::strlen(name) != rest.size()) return FALSE;
                    bit = b;
                    named = true;
                }
            }
        }
        if (!named) {
            const bool digits = readNumber(rest, at, radix, bit);
            if (!atEnd(rest, at)) return FALSE;
            if (digits) {
                // Carrying comes before the range checks, so they judge the final position: with
                // 16-bit elements "B3:12\20" becomes element 13, bit 4.
                const BitPosition carried = CarryBitNumber(model, type, {element, sub, bit});
                element = carried.element;
                sub = carried.subElement;
                bit = carried.bit;
            }
        }
    } else {
        bit = 0;
    }

    // A check that would change a value rejects the text whole.
    if (ClampFileNumber(model, type, file, kValidate) != file) return FALSE;
    if (subGiven && CheckSubElement(type, sub, kValidate) != sub) return FALSE;
    // For an index the ASCII format makes `width` the item's length in bytes, whatever the default
    // format is, and the element must lie in the read/write range.
    const WORD checkFormat = indexUsage ? WORD{kAscii} : format;
    const int flags = kSizeAware | (indexUsage ? kReadWriteRange : 0);
    if (ClampElement(model, type, checkFormat, width, static_cast<WORD>(sub), element, kValidate, flags) != element)
        return FALSE;
    if (bitFollows && format == kBit && CheckBit(model, type, format, bit, kValidate) != bit) return FALSE;

    // Nothing is stored before this point, so a rejected text leaves the caller's record as it
    // was.
    SetAddressArea(*address, type);
    SetAddressFileNumber(*address, static_cast<WORD>(file));
    SetAddressElement(*address, static_cast<WORD>(element));
    SetAddressSubElement(*address, static_cast<WORD>(sub));
    SetAddressFieldValue(*address, AddressField::Bit, static_cast<DWORD>(bit));
    return TRUE;
}

}  // namespace plc::ab
