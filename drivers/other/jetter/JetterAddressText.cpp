// Address texts of the slot-addressed family: the area mnemonic, the slot and
// "." in the I/O areas, the offset in decimal, and a bit, byte or word
// position after "." in the register areas. Texts are written in upper case
// and read without regard to case.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "JetterFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PluginModule.h"

namespace plc::jetter {
namespace {

// Turns addresses into texts and typed texts back into addresses. ParseJetterAddress tries the
// current area first and then the areas in number order, and writes the address only once
// parseInArea has accepted the whole text. FormatJetterAddress builds its text from the same area
// rows and the same kLeadingNumbers table, so a change to the order of the parts reaches both
// directions. What is allowed in an area comes from the driver tables and from ThisMember.
constexpr UINT kBitTextBase = 1000;
constexpr std::size_t kMaxInputText = 255;
constexpr char kSeparator = '.';

std::string upperCase(std::string text) {
    // The parameter is unsigned because toupper is undefined for negative values, which a plain
    // char above 127 may have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Skips blanks only, not tabs, and returns the length of the text when nothing else follows.
std::size_t skipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && text[at] == ' ') ++at;
    return at;
}

// A decimal number at `at` (one digit at least); false when there is none or
// it would not fit 32 bits.
bool readDecimal(std::string_view text, std::size_t& at, DWORD& value) {
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return false;
    std::uint64_t v = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        v = v * 10 + static_cast<unsigned>(text[at] - '0');
        // Checking after each digit keeps the 64-bit sum from ever wrapping. On this failure the
        // position has already moved, but the value is untouched.
        if (v > 0xFFFFFFFFu) return false;
        ++at;
    }
    value = static_cast<DWORD>(v);
    return true;
}

// Reads the leading hexadecimal digits and stops at the first other character, so "1F.2" gives 31.
// No digit at all, or more than 32 bits, gives nothing.
std::optional<DWORD> readHex(std::string_view text) {
    std::size_t at = 0;
    std::uint64_t v = 0;
    while (at < text.size() && std::isxdigit(static_cast<unsigned char>(text[at]))) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[at])));
        // Digits sort before the letters, and the letter is upper case by now: C becomes 'C' - 'A'
        // + 10 = 12.
        v = v * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'A' + 10);
        if (v > 0xFFFFFFFFu) return std::nullopt;
        ++at;
    }
    if (at == 0) return std::nullopt;
    return static_cast<DWORD>(v);
}

// A bit text read as a hexadecimal number, as the parser compares typed bit numbers.
std::optional<DWORD> bitTextValue(UINT bit) { return readHex(LoadDriverString(kBitTextBase + bit)); }

// Any width other than 8, 16 or 32 falls back to kBit.
WORD elementSizeFormat(int elementBits) {
    switch (elementBits) {
    case 8: return kByte;
    case 16: return kWord;
    case 32: return kDword;
    default: return kBit;
    }
}

bool bitAllowed(WORD model, WORD area) {
    return IsAreaFormatSupported(model, kDisplayNumeric, kBit, area, kFieldClassOrdinary) != FALSE;
}

// Collects the result of one attempt, so that a failed area leaves the caller's address as it was.
// The position is held in bytes, not in values of the format.
struct Parsed {
    WORD format;
    DWORD offset;
    std::array<WORD, 2> leading;  // slot (or axis, or attribute) and motor
    WORD bit;
    BYTE position;
};

// The bit or byte part after the offset, for areas whose element has bits.
void readPosition(std::string_view rest, WORD model, WORD area, Parsed& parsed) {
    const int elementSize = GetAreaElementSize(model, area);
    const int elementBits = 8 * elementSize;
    std::size_t at = 0;
    while (at < rest.size() && (rest[at] == ' ' || rest[at] == kSeparator)) ++at;
    const std::optional<DWORD> number = readHex(rest.substr(at));
    if (!number) {
        // A bit format without a typed bit means the whole element: a 16-bit register becomes
        // kWord and the old bit is cleared.
        if (parsed.format == kBit) {
            parsed.format = elementSizeFormat(elementBits);
            parsed.bit = 0;
        }
        return;
    }
    if (parsed.format == kBit) {
        // Both sides are compared as hexadecimal values, so leading zeros do not matter. A bit
        // text that is no number yields an empty optional, which cannot equal the number found
        // above.
        for (int k = 1; k <= elementBits; ++k)
            if (bitTextValue(k) == number) {
                parsed.bit = static_cast<WORD>(k);
                return;
            }
        return;  // no bit text names the number: the bit stays
    }
    // The position counts in values of the format: a byte or a word.
    const int size = GetFormatByteSize(parsed.format);
    if (size != 1 && size != 2) return;
    // With words in a 4-byte element, position 1 is byte 2 and fits, while position 2 would end at
    // byte 6 and leaves the old position. The product is formed in 64 bits because 0x80000000
    // times 2 would wrap to 0 in 32.
    const std::uint64_t position = std::uint64_t{*number} * static_cast<unsigned>(size);
    if (position + static_cast<unsigned>(size) <= static_cast<unsigned>(elementSize))
        parsed.position = static_cast<BYTE>(position);
}

// The numbers an area's addresses carry before the offset, in text order:
// the slot (or axis) and the motor, each followed by one separator.
struct LeadingNumber {
    AddressField field;
    bool (*has)(WORD model, WORD area);
};
// The order here is the order in the text, and an entry's index is also its place in
// Parsed::leading.
constexpr LeadingNumber kLeadingNumbers[] = {{AddressField::Block, AreaHasSlots}, {AddressField::Segment, AreaHasMotors}};

bool inLeadingRange(AddressField field, WORD model, WORD area, DWORD number) {
    // Both bounds are inclusive, and any field other than Block is measured against the motor
    // range.
    const AreaRow row = RowOf(model, area);
    if (field == AddressField::Block) return number >= row.minSlot && number <= row.maxSlot;
    return number >= row.minMotor && number <= row.maxMotor;
}

// Reads an offset in the radix (one digit at least); false when there is
// none or it would not fit 32 bits.
bool readOffset(std::string_view text, std::size_t& at, int radix, DWORD& value) {
    if (radix == 10) return readDecimal(text, at, value);
    // Remembering the start lets the digits be cut out once their end is known; an empty cut makes
    // readHex report that there was no number.
    const std::size_t start = at;
    while (at < text.size() && std::isxdigit(static_cast<unsigned char>(text[at]))) ++at;
    const std::optional<DWORD> read = readHex(text.substr(start, at - start));
    if (read) value = *read;
    return read.has_value();
}

std::optional<Parsed> parseInArea(std::string_view work, const uPLCSETUP* setup, const uPLCADR& address, WORD area,
                                  int width, bool preferredOnly) {
    const WORD model = ModelOf(setup);
    const AreaRow row = RowOf(model, area);
    if (row.prefix == nullptr) return std::nullopt;
    const std::string prefix = ThisMember().casedPrefixes ? std::string(row.prefix) : upperCase(row.prefix);
    if (!work.starts_with(prefix)) return std::nullopt;
    std::size_t at = skipBlanks(work, prefix.size());
    // These starting values hold wherever the text is silent: the lowest offset for an area with
    // only one, and the bit and byte position of the current address.
    Parsed parsed{preferredOnly ? GetAreaDefaultFormat(model, area) : AddressFormat(address),
                  GetAreaMinOffset(model, area), {}, AddressBitField(address), AddressByteIndex(address)};
    // The leading numbers are not held to the area's range here (the page
    // wraps them), only to the field that stores them.
    for (std::size_t i = 0; i < std::size(kLeadingNumbers); ++i) {
        if (!kLeadingNumbers[i].has(model, area)) continue;
        DWORD number = 0;
        const BYTE width = ThisMember().layout.place(kLeadingNumbers[i].field).width;
        // A one-byte field allows up to 255 and a two-byte field up to 65535. Four bytes are
        // handled apart, because shifting a 32-bit value by 32 is undefined.
        const DWORD largest = width >= 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1;
        if (!readDecimal(work, at, number) || number > largest) return std::nullopt;
        if (ThisMember().checksLeadingRange && !inLeadingRange(kLeadingNumbers[i].field, model, area, number))
            return std::nullopt;
        parsed.leading[i] = static_cast<WORD>(number);
        // Steps over the separator. If the text ends after the number there is nothing to skip,
        // and the offset below is then missing unless the area has only one.
        if (at < work.size()) ++at;
    }
    if (row.minOffset != row.maxOffset && !readOffset(work, at, row.offsetRadix, parsed.offset)) return std::nullopt;
    // A format the area supports neither as a number nor as text gives way to the area's default.
    // This has to happen before the offset check, which depends on the format.
    if (!IsAreaFormatSupported(model, kDisplayNumeric, parsed.format, area, kFieldClassOrdinary) &&
        !IsAreaFormatSupported(model, kDisplayAscii, parsed.format, area, kFieldClassOrdinary))
        parsed.format = GetAreaDefaultFormat(model, area);
    at = skipBlanks(work, at);
    // After the offset only the end or a separator may follow, so a short prefix cannot claim a
    // longer word that merely begins with it.
    if (at < work.size() && work[at] != kSeparator) return std::nullopt;
    if (preferredOnly && !IsAreaAvailableSpecial(model, area)) return std::nullopt;
    const WORD spinFormat = preferredOnly ? WORD{kAscii} : parsed.format;
    const int mask = preferredOnly ? kMaskFitValue | kMaskReadWrite : kMaskFitValue;
    const std::int64_t offset = parsed.offset;
    // The spin function serves as a check: an offset it would move is not valid for the area, and
    // the text is refused instead of corrected.
    if (SpinOffset(model, offset, spinFormat, area, width, mask, 2) != offset) return std::nullopt;
    if (GetAreaElementSize(model, area) > 0 && bitAllowed(model, area))
        readPosition(work.substr(at), model, area, parsed);
    // These two clean-ups must follow readPosition, which can change a bit format to the element's
    // own. A bit is kept only with kBit, and a position only for values smaller than the element,
    // so a word in a 2-byte register gets 0.
    if (parsed.format != kBit || GetAreaElementSize(model, area) == 0) parsed.bit = 0;
    if (GetFormatByteSize(parsed.format) == 0 || GetFormatByteSize(parsed.format) >= GetAreaElementSize(model, area))
        parsed.position = 0;
    return parsed;
}

std::string radixText(DWORD value, int radix) {
    // Hexadecimal offsets are written without a prefix or padding, so 255 becomes "FF". Any radix
    // other than 16 is written in decimal.
    if (radix != 16) return std::to_string(value);
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
    return text;
}

std::string positionText(WORD model, WORD area, WORD format, const uPLCADR& address) {
    const int elementSize = GetAreaElementSize(model, area);
    if (elementSize == 0) return {};
    if (format == kBit) {
        const WORD bit = AddressBitField(address);
        // A bit outside the element adds no text: with 2-byte elements that is 0, or 17 and above.
        if (bit < 1 || bit > 8 * elementSize) return {};
        return std::string(1, kSeparator) + LoadDriverString(kBitTextBase + bit);
    }
    const int size = GetFormatByteSize(format);
    if ((size != 1 && size != 2) || size >= elementSize) return {};
    // The inverse of readPosition: byte index 2 in a word format is written as ".1".
    return std::string(1, kSeparator) + std::to_string(AddressByteIndex(address) / size);
}

}  // namespace

BOOL ParseJetterAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int preferredOnly) {
    if (text == nullptr || address == nullptr) return FALSE;
    // At most 255 characters are looked at, even if the text has no terminator within them.
    const std::string_view input(text, strnlen(text, kMaxInputText));
    const std::size_t first = input.find_first_not_of(' ');
    if (first == std::string_view::npos) return FALSE;
    const std::string work = upperCase(std::string(input.substr(first)));
    const WORD current = AddressArea(*address);
    std::vector<WORD> order;
    // The current area comes up again in the loop below, which costs only a second failed attempt,
    // since parseInArea changes nothing.
    if (IsValidArea(current)) order.push_back(current);
    for (WORD area = 1; area <= ThisMember().areaCount; ++area) order.push_back(area);
    for (const WORD area : order) {
        const auto parsed = parseInArea(work, setup, *address, area, width, preferredOnly != 0);
        if (!parsed) continue;
        SetAddressArea(*address, area);
        SetAddressFormat(*address, parsed->format);
        SetAddressOffset(*address, parsed->offset);
        SetAddressBitField(*address, parsed->bit);
        SetAddressByteIndex(*address, parsed->position);
        // An area without a slot or motor gets 0 in that field, so no number from the previous
        // area stays behind in the address.
        for (std::size_t i = 0; i < std::size(kLeadingNumbers); ++i)
            if (kLeadingNumbers[i].has(ModelOf(setup), area))
                SetAddressFieldValue(*address, kLeadingNumbers[i].field, parsed->leading[i]);
            else
                SetAddressFieldValue(*address, kLeadingNumbers[i].field, 0);
        return TRUE;
    }
    return FALSE;
}

BOOL FormatJetterAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                         int preferredOnly) {
    if (text == nullptr || size == 0) return FALSE;
    // The buffer is emptied before the remaining checks, so a failure after this point leaves an
    // empty string and not old text.
    text[0] = '\0';
    if (address == nullptr) return FALSE;
    const WORD model = ModelOf(setup), area = AddressArea(*address);
    const AreaRow row = RowOf(model, area);
    if (row.prefix == nullptr) return FALSE;
    // With preferredOnly the area's default format, not the one in the address, decides whether a
    // bit or position is written.
    const WORD format = preferredOnly ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
    std::string out = row.prefix;
    for (const LeadingNumber& n : kLeadingNumbers)
        if (n.has(model, area))
            out += std::to_string(AddressFieldValue(*address, n.field)) + ThisMember().leadingSeparator;
    // An area with a single offset shows none, and the parser asks for none under the same
    // condition.
    if (row.minOffset != row.maxOffset) out += radixText(AddressOffset(*address), row.offsetRadix);
    out += positionText(model, area, format, *address);
    out = upperCase(std::move(out));
    // A text that does not fit is cut at the smaller of the two sizes and still terminated, and
    // the function returns TRUE all the same.
    std::snprintf(text, std::min(size, kAddressTextSize), "%s", out.c_str());
    return TRUE;
}

}  // namespace plc::jetter
