// The family's address text: an area prefix from the prefix table, the
// offset in the area's radix and an optional bit part after the separator.
// Reading tries the address's own area first and then every area in order,
// so a text that two prefixes could begin lands where the field already is.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AsiaFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PluginModule.h"

namespace plc::asia {
namespace {

// Turns an address into text and text back into an address, using the framework's area tables and
// the member rules that ThisMember() returns. FormatAsiaAddress joins prefix, number and bit part.
// ParseAsiaAddress runs parseInArea area by area, which finds a prefix, reads the number, tests
// the range and last reads the bit part. The address handed to the parser is input as well as
// output: its area, format, bit and byte position steer the reading, and it is written only once
// an area has accepted the text. The two directions must stay inverse, so a change in one needs
// its counterpart in the other.
constexpr UINT kBitTextBase = 1000;
// Longer input is cut at this length, not refused.
constexpr std::size_t kMaxInputText = 255;
constexpr int kMaskFit = kMaskFitValue, kMaskWritable = kMaskReadWrite;

// Equal limits mean that the area holds a single item, whose text is the prefix alone with no
// number.
bool hasOffsets(WORD model, WORD area) { return GetAreaMinOffset(model, area) != GetAreaMaxOffset(model, area); }

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // 99 lies above radix 16 and those below it, so the caller's test against the radix ends the
    // number here.
    return 99;
}

// An unsigned number in the radix: leading blanks, an optional sign (a minus
// negates modulo 2^32, which the range tests then refuse), 0x before a
// hexadecimal number, at least one digit. Advances `at` past it.
std::optional<DWORD> readNumber(std::string_view text, std::size_t& at, int radix) {
    std::size_t i = at;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The 0x is skipped only when a hexadecimal digit follows it. "0X" alone therefore reads as 0
    // and leaves the X unread.
    if (radix == 16 && i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'X' || text[i + 1] == 'x') &&
        digitValue(text[i + 2]) < 16)
        i += 2;
    DWORD value = 0;
    std::size_t digits = 0;
    while (i < text.size() && digitValue(text[i]) < radix) {
        value = value * static_cast<DWORD>(radix) + static_cast<DWORD>(digitValue(text[i]));
        ++i;
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    // The caller's position moves only on success; without a digit it stays where it was, blanks
    // and sign included.
    at = i;
    return negative ? static_cast<DWORD>(0u - value) : value;
}

// Bits count from 1, so the text of bit 1 is string 1001.
std::string bitText(UINT bit) { return LoadDriverString(kBitTextBase + bit); }

// Bit texts are compared by hexadecimal value, not by spelling: "0A" and "A" name the same bit. A
// text without a digit gives no value and so matches no number typed.
std::optional<DWORD> bitTextValue(UINT bit) {
    const std::string text = bitText(bit);
    std::size_t at = 0;
    return readNumber(text, at, 16);
}

// ASCII has no size of its own; the field's width decides it.
int valueSize(WORD format, int width) { return format == kAscii ? width : GetFormatByteSize(format); }

// An empty result stands for "no such prefix", and the callers test for that. The buffer holds
// seven characters and the terminator.
std::string prefixOf(WORD model, WORD area, WORD format, int kind) {
    char text[8] = {};
    return GetAreaPrefixText(model, area, format, kind, text, sizeof text) ? std::string(text) : std::string();
}

// perFormat tells that the prefix itself chose the format. readBitPart then takes a number after
// the separator as a byte position instead of a switch to BIT. length is the number of characters
// to skip before the offset.
struct Match {
    WORD format;
    bool perFormat;
    std::size_t length;
};

// The text is upper case; a prefix matches whatever its case ("t " reads "T 5").
bool begins(std::string_view text, std::string prefix, WORD model, WORD area) {
    std::transform(prefix.begin(), prefix.end(), prefix.begin(), [](unsigned char c) { return std::toupper(c); });
    if (prefix.empty() || !text.starts_with(prefix)) return false;
    // With offsets, a number has to follow the prefix. In a decimal area the prefix "D" thus does
    // not claim "DM5", and a longer prefix can still match it.
    if (!hasOffsets(model, area)) return true;
    std::size_t at = prefix.size();
    // readNumber would skip this blank, so members that want the number directly after the prefix
    // refuse it here.
    if (ThisMember().numberFollowsPrefix && at < text.size() && text[at] == ' ') return false;
    return readNumber(text, at, GetAreaOffsetRadix(model, area)).has_value();
}

// Looks for format prefixes in the order of the address's own format, the area's default and then
// the rest, and tries the general prefix last. The first hit wins, so a prefix shared by several
// formats keeps the format the field already has. A special address never goes beyond its starting
// format and the default.
std::optional<Match> findPrefix(std::string_view text, WORD model, WORD area, WORD start, bool special) {
    const WORD preferred = GetAreaDefaultFormat(model, area);
    std::vector<WORD> candidates = {start, preferred};
    if (!special)
        for (WORD f = 1; f <= kFormatCount; ++f) candidates.push_back(f);
    for (const WORD f : candidates) {
        const std::string prefix = prefixOf(model, area, f, 1);
        if (begins(text, prefix, model, area)) return Match{f, true, prefix.size()};
    }
    // A general prefix says nothing about the format, so the starting one stays.
    const std::string general = prefixOf(model, area, start, 0);
    if (begins(text, general, model, area)) return Match{start, false, general.size()};
    return std::nullopt;
}

// Collects the result apart from the address, so that an area which fails halfway leaves no trace
// in it. bit counts from 1; position is a byte inside the element.
struct Parsed {
    WORD area;
    DWORD offset;
    WORD format;
    WORD bit;
    BYTE position;
};

// The number after the separator: a bit (and the BIT format) or a byte position.
void readBitPart(std::string_view rest, WORD model, const Match& match, int width, Parsed& parsed) {
    const int bits = 8 * GetAreaElementSize(model, parsed.area);
    // Bit areas have element size 0 and take no bit part, nor do areas that do not support BIT.
    if (bits < 1 || !IsAreaFormatSupported(model, kDisplayNumeric, kBit, parsed.area, kFieldClassOrdinary)) return;
    const char separator = GetBitSeparatorChar(model);
    std::size_t at = 0;
    while (at < rest.size() && (rest[at] == ' ' || rest[at] == separator)) ++at;
    const auto number = readNumber(rest, at, 16);
    if (!number) {
        // The text names no bit although the address was in BIT format, so the format becomes the
        // one that fills the element, such as kWord for 16 bits.
        if (parsed.format == kBit) parsed.format = bits == 8 ? kByte : bits == 16 ? kWord : bits == 32 ? kDword : kBit;
        return;
    }
    // A byte position has a meaning only where the value is smaller than the element, such as a
    // byte in a 16-bit word.
    const bool narrower = parsed.format != kBit && valueSize(parsed.format, width) < bits / 8;
    if (ThisMember().bitPart == BitPartRule::NumberIsPosition && parsed.format != kBit) {
        // Here the number is the byte position itself: 0 or 1 in a 16-bit element. A larger number
        // leaves the position unchanged.
        if (narrower && *number < static_cast<DWORD>(bits / 8)) parsed.position = static_cast<BYTE>(*number);
        return;
    }
    for (int i = 1; i <= bits; ++i) {
        if (bitTextValue(static_cast<UINT>(i)) != number) continue;
        // After a format prefix the number names the first bit of the byte. The text of bit 9
        // gives (9 - 1) / 8 = position 1, which reverses what FormatAsiaAddress writes. Without
        // such a prefix, or in BIT format, it selects the bit itself.
        if (match.perFormat && parsed.format != kBit) {
            if (!narrower) continue;
            parsed.position = static_cast<BYTE>((i - 1) / 8);
        } else {
            parsed.bit = static_cast<WORD>(i);
            parsed.format = kBit;
        }
        return;
    }
}

std::optional<Parsed> parseInArea(std::string_view text, WORD model, const uPLCADR& address, WORD area, int width,
                                  bool special) {
    // Special addresses ignore the format stored in the address and start from the area's default.
    const WORD start = special ? GetAreaDefaultFormat(model, area) : AddressFormat(address);
    const auto match = findPrefix(text, model, area, start, special);
    if (!match) return std::nullopt;
    std::size_t at = match->length;
    // The lowest offset is preset because an area without offsets reads no number. Bit and
    // position come from the address and survive when the text does not name them.
    Parsed parsed{area, GetAreaMinOffset(model, area), match->format, AddressBitField(address),
                  AddressByteIndex(address)};
    if (hasOffsets(model, area)) {
        const auto number = readNumber(text, at, GetAreaOffsetRadix(model, area));
        if (!number) return std::nullopt;
        // A member with its own numbering reads the number signed: a text
        // base may lie above an offset.
        const auto offset = HasOffsetTextRule() ? OffsetOfTextNumber(model, area, static_cast<LONG>(*number)) : number;
        if (!offset) return std::nullopt;
        parsed.offset = *offset;
    }
    // This has to come before the range test below, which depends on the format.
    if (!IsAreaFormatSupported(model, kDisplayNumeric, parsed.format, area, kFieldClassOrdinary) &&
        !IsAreaFormatSupported(model, kDisplayAscii, parsed.format, area, kFieldClassOrdinary))
        parsed.format = GetAreaDefaultFormat(model, area);
    // Only blanks or a bit part may follow the number. With '.' as separator, "D100.5" goes on
    // while "D100X" is refused for this area.
    const std::string_view rest = text.substr(at);
    const std::size_t next = rest.find_first_not_of(' ');
    const char separator = GetBitSeparatorChar(model);
    // A blank separator is the blanks themselves: the bit part follows them.
    if (next != std::string_view::npos && !(separator == ' ' ? next > 0 : rest[next] == separator))
        return std::nullopt;
    if (special && !IsAreaAvailableSpecial(model, area)) return std::nullopt;
    // Offsets beyond a LONG are negative there and fail the range test.
    const LONG offset = static_cast<LONG>(parsed.offset);
    const WORD spinFormat = special ? WORD{kAscii} : parsed.format;
    // A special address must be writable as well as fit the area.
    const int mask = special ? kMaskFit | kMaskWritable : kMaskFit;
    // Step 2 serves as a probe: the offset is valid only if it comes back unchanged. Where byte
    // alignment applies, offset 13 is rounded down to 8 on the way and so does not pass as 13.
    if (SpinMemberOffset(model, offset, spinFormat, area, width, mask, 2) != offset || offset < 0) return std::nullopt;
    readBitPart(rest, model, *match, width, parsed);
    return parsed;
}

// areas is a bit mask indexed by area number, and the test against 32 keeps the shift within its
// width. Size 0 means that the member has no groups.
bool groups(WORD model, WORD area) {
    const GroupedOffsets& g = ThisMember().groups;
    return g.size != 0 && InModelSet(g.models, model) && area < 32 && ((g.areas >> area) & 1u) != 0;
}

// Each group of bits takes the next ten (octal groups) or twenty numbers.
DWORD groupSpan(BYTE size) { return size <= 8 ? 10 : 20; }

// Areas past the end of the table have base 0.
LONG textBase(WORD area) {
    const auto bases = ThisMember().textBases;
    return area < bases.size() ? bases[area] : 0;
}

}  // namespace

// Direction 0 turns an offset into its text number, any other direction turns it back. With groups
// of 8 and a span of 10, offset 17 is bit 1 of group 2 and becomes 21; 21 gives 1 + 8 * 2 = 17
// again. Areas without groups pass the number through, and the result is cut to 16 bits either
// way.
WORD ConvertGroupedOffset(WORD model, WORD area, int direction, DWORD number) {
    if (!groups(model, area)) return static_cast<WORD>(number);
    const BYTE size = ThisMember().groups.size;
    const DWORD span = groupSpan(size);
    if (direction == 0) return static_cast<WORD>(number % size + span * (number / size));
    // The minimum holds a digit past the group at its last bit: 19 gives 7 + 8 = 15.
    // OffsetOfTextNumber refuses such numbers before it calls this.
    return static_cast<WORD>(std::min<DWORD>(number % span, size - 1u) + size * (number / span));
}

bool HasOffsetTextRule() { return ThisMember().groups.size != 0 || !ThisMember().textBases.empty(); }

// Groups first, then subtracts the text base; OffsetOfTextNumber undoes the two in the opposite
// order. The result is signed because a base may exceed the offset: offset 5 with base 10 gives
// -5.
std::int64_t OffsetTextNumber(WORD model, WORD area, DWORD offset) {
    const DWORD grouped = groups(model, area) ? ConvertGroupedOffset(model, area, 0, offset) : offset;
    return std::int64_t{grouped} - textBase(area);
}

std::optional<DWORD> OffsetOfTextNumber(WORD model, WORD area, std::int64_t number) {
    const std::int64_t n = number + textBase(area);
    if (n < 0 || n > 0xFFFFFFFF) return std::nullopt;
    if (!groups(model, area)) return static_cast<DWORD>(n);
    // A last digit past the group names no bit: refused rather than read as
    // the group's last bit, which another text already names.
    const BYTE size = ThisMember().groups.size;
    // With groups of 8, 17 passes and 18 is refused because its last digit is 8. The upper limit
    // is there because the conversion returns a WORD.
    if (static_cast<DWORD>(n) % groupSpan(size) >= size || n > 0xFFFF) return std::nullopt;
    return ConvertGroupedOffset(model, area, 1, static_cast<DWORD>(n));
}

LONG SpinMemberOffset(WORD model, LONG value, WORD format, WORD area, int width, int mask, int step) {
    const LONG spun = SpinAreaOffset(model, value, format, area, width, mask, step);
    // Applies to bit areas only. BIT itself may stand on any offset unless the mask asks for a
    // block.
    const bool aligns = ThisMember().byteAlignedBitAreas && GetAreaElementSize(model, area) == 0 &&
                        (format != kBit || (mask & kMaskBlock) != 0);
    if (!aligns || spun % 8 == 0) return spun;
    // Step 0 rounds up and the other steps round down: 13 becomes 16 or 8. Rounding up for step 0
    // keeps the move from falling back to where it began.
    const LONG aligned = spun - spun % 8 + (step == 0 ? 8 : 0);
    // Rounding can carry the value past a limit that the first call applied, so it goes through
    // once more.
    return SpinAreaOffset(model, aligned, format, area, width, mask, 2);
}

std::string OffsetText(WORD model, WORD area, DWORD offset) {
    const std::int64_t number = OffsetTextNumber(model, area, offset);
    // The sign is written apart from the magnitude because the octal and hexadecimal conversions
    // are unsigned: -10 in radix 16 becomes "-A".
    const std::uint64_t magnitude = static_cast<std::uint64_t>(number < 0 ? -number : number);
    const int radix = GetAreaOffsetRadix(model, area);
    char text[40] = {};
    const char* form = radix == 16 ? "%s%llX" : radix == 8 ? "%s%llo" : "%s%llu";
    std::snprintf(text, sizeof text, form, number < 0 ? "-" : "", static_cast<unsigned long long>(magnitude));
    return text;
}

// Kind 1 asks for the prefix of a format, kind 0 for the area's general one. The text is emptied
// first, so a false return leaves an empty string wherever there is a buffer. The first matching
// entry wins, which makes the table's order count.
bool GetAreaPrefixText(WORD model, WORD area, WORD format, int kind, char* text, std::size_t size) {
    if (text == nullptr || size == 0) return false;
    text[0] = '\0';
    if (!IsValidModel(model) || !IsValidArea(area)) return false;
    const bool exact = ThisMember().exactKindOneFormat;
    // ASCII and unknown formats borrow the default format's prefix, except in members that match
    // formats exactly.
    if (kind == 1 && !exact && (format == 0 || format > kFormatCount || format == kAscii))
        format = GetAreaDefaultFormat(model, area);
    const Member& member = ThisMember();
    const auto prefixes = InModelSet(member.otherPrefixModels, model) ? member.otherPrefixes : driverDescription().prefixes;
    for (const AreaPrefix& entry : prefixes) {
        if (entry.area != area || entry.text == nullptr || entry.kind != kind) continue;
        // Without exact matching, the byte size decides: one entry of a two-byte format serves the
        // other two-byte formats as well.
        if (kind == 1 && (exact ? entry.format != format
                                : GetFormatByteSize(entry.format) != GetFormatByteSize(format)))
            continue;
        std::snprintf(text, size, "%s", entry.text);
        return true;
    }
    return false;
}

BOOL FormatAsiaAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                       int special) {
    if (text == nullptr || size == 0) return FALSE;
    text[0] = '\0';
    if (address == nullptr) return FALSE;
    const WORD model = ModelOf(setup);
    const WORD area = AddressArea(*address);
    const WORD format = special ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
    std::string out = prefixOf(model, area, format, 1);
    // Remembered for the bit part: a byte position is written as a bit number only behind a format
    // prefix, the condition under which readBitPart reads it that way.
    const bool perFormat = !out.empty();
    if (!perFormat) out = prefixOf(model, area, format, 0);
    if (out.empty()) return FALSE;
    if (hasOffsets(model, area)) out += OffsetText(model, area, AddressOffset(*address));
    const int bits = 8 * GetAreaElementSize(model, area);
    const WORD bit = AddressBitField(*address);
    const int position = AddressByteIndex(*address);
    const char separator = GetBitSeparatorChar(model);
    // The order matters: a bit goes first, then a plain byte position for members that write it
    // so, then the first bit of the byte. A byte at position 1 of a word ends in the text of bit 9
    // in the last case.
    if (format == kBit && bits > 0 && bit >= 1 && bit <= bits)
        out += separator + bitText(bit);
    else if (ThisMember().bytePositionText && valueSize(format, width) == 1 && bits >= 16 && 8 * position < bits)
        out += separator + std::to_string(position);
    else if (perFormat && format != kBit && valueSize(format, width) < bits / 8 && 8 * position <= bits)
        out += separator + bitText(1u + 8u * static_cast<UINT>(position));
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    std::snprintf(text, size, "%s", out.c_str());
    return TRUE;
}

// On FALSE the address is untouched. A blank text counts as a failure, not as an empty address.
BOOL ParseAsiaAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int special) {
    if (text == nullptr || address == nullptr) return FALSE;
    const std::string_view input(text, strnlen(text, kMaxInputText));
    const std::size_t first = input.find_first_not_of(' ');
    if (first == std::string_view::npos) return FALSE;
    std::string work(input.substr(first));
    std::transform(work.begin(), work.end(), work.begin(), [](unsigned char c) { return std::toupper(c); });
    const WORD model = ModelOf(setup);
    const WORD current = AddressArea(*address);
    const WORD count = driverDescription().areaCount;
    // An address without a valid area starts at area 1.
    const WORD start = current >= 1 && current <= count ? current : WORD{1};
    // Step 0 is the starting area and the later steps are areas 1 to count. The starting area
    // comes up twice, which only repeats a failure.
    for (WORD step = 0; step <= count; ++step) {
        const WORD area = step == 0 ? start : step;
        const auto parsed = parseInArea(work, model, *address, area, width, special != 0);
        if (!parsed) continue;
        // The node is not part of the text and is not set here.
        SetAddressFormat(*address, parsed->format);
        SetAddressArea(*address, parsed->area);
        SetAddressOffset(*address, parsed->offset);
        SetAddressBitField(*address, parsed->bit);
        SetAddressByteIndex(*address, parsed->position);
        return TRUE;
    }
    return FALSE;
}

}  // namespace plc::asia
