// The Modbus family's address text: the numbering of the areas (Modicon
// references, zero-based numbers, April point numbers), the offset checks and
// the parser and formatter of texts such as "HREG400001.05", "IX13531" and
// the Modbus RTU node control "NC5".
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "ModbusFamily.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PluginModule.h"

namespace plc::modbus {
namespace {

// Bit positions count from 1, so the text of position 1 is string 1001.
constexpr UINT kBitTextBase = 1000;
constexpr std::size_t kHighOffsetByte = 10, kNodeWordByte = 26;

// Words are put together byte by byte, low byte first, so the position need not be aligned.
WORD readWord(const uPLCADR& a, std::size_t at) { return static_cast<WORD>(a.bytes[at] | a.bytes[at + 1] << 8); }
void writeWord(uPLCADR& a, std::size_t at, WORD value) {
    a.bytes[at] = static_cast<BYTE>(value);
    a.bytes[at + 1] = static_cast<BYTE>(value >> 8);
}


// The Quantum models' six-digit references.
std::int64_t quantumShift(WORD area) {
    // These are added to a stored offset to get the text: holding register 0 reads 400001, coil 0
    // reads 1.
    switch (area) {
    case kInputs: return 100001;
    case kCoils: return 1;
    case kHolding: return 400001;
    case kInputRegisters: return 300001;
    default: return 0;
    }
}

std::int64_t genericShift(WORD area) {
    // These widen five-digit references to six digits: a stored 40001 plus 360000 reads 400001,
    // and 10001 plus 90000 reads 100001. Coils keep their number.
    switch (area) {
    case kInputs: return 90000;
    case kHolding: return 360000;
    case kInputRegisters: return 270000;
    default: return 0;
    }
}

// A member without node control has 0 here, so area 0 must not match it.
bool isNodeControl(WORD area) { return area != 0 && area == ThisMember().nodeControlArea; }

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Reads an unsigned number after optional blanks; false when no digit stands there.
bool readNumber(const std::string& text, std::size_t& at, int radix, std::int64_t& value) {
    while (at < text.size() && text[at] == ' ') ++at;
    const std::size_t start = at;
    value = 0;
    for (; at < text.size(); ++at) {
        const int c = std::toupper(static_cast<unsigned char>(text[at]));
        // Any other character gets the value of the radix itself and so ends the number: "1F" read
        // as decimal stops at the F with value 1.
        const int digit = std::isdigit(c) ? c - '0' : (c >= 'A' && c <= 'Z') ? c - 'A' + 10 : radix;
        if (digit >= radix) break;
        value = value * radix + digit;
        // Tested after each digit, so a long digit string cannot overflow the 64-bit value.
        // 4294967295 is still taken, 4294967296 is refused.
        if (value > 0xFFFFFFFFLL) return false;
    }
    return at > start;
}

bool parseNodeControl(const std::string& text, uPLCADR& address) {
    const WORD area = ThisMember().nodeControlArea;
    // Expects upper case, which ParseModbusAddress provides. "NCX" is the byte form without a node
    // number; otherwise a number must follow. The address is written only once the text has
    // passed, so a refused text leaves it alone.
    if (text == "NCX") {
        SetAddressAreaFormat(address, area, kByte);
        SetStoredOffset(address, 0);
        address.common.bit = 0;
        address.common.byteIndex = 0;
        SetNodeWord(address, 0);
        return true;
    }
    std::size_t at = 2;
    if (at < text.size() && text[at] == ' ') ++at;
    std::int64_t number = 0;
    // The node must fit its 16-bit word: "NC65535" is accepted, "NC65536" is not.
    if (!readNumber(text, at, 10, number) || number > 0xFFFF) return false;
    while (at < text.size() && text[at] == ' ') ++at;
    if (at != text.size()) return false;
    SetAddressAreaFormat(address, area, kBit);
    SetStoredOffset(address, static_cast<DWORD>(number));
    // The number is kept both as offset and as node word; the formatter reads it back from the
    // node word.
    SetNodeWord(address, static_cast<WORD>(number));
    address.common.bit = 0;
    address.common.byteIndex = 0;
    return true;
}

// What tryArea found, held apart from the caller's address until an area has matched.
struct Candidate {
    WORD area = 0;
    WORD format = 0;
    DWORD offset = 0;
    WORD bit = 0;
    BYTE byteIndex = 0;
};

// The bit suffix: a hexadecimal number compared with the bit texts "00" to "15".
int bitPosition(std::int64_t number, int bits) {
    // Both sides are read as hexadecimal, so typed digits match the same digits in the text. With
    // texts from "00" on, "05" gives position 6 and "10" position 11, while "A" equals none and
    // gives 0.
    for (int position = 1; position <= bits; ++position) {
        const std::string text = LoadDriverString(kBitTextBase + position);
        std::int64_t value = 0;
        std::size_t at = 0;
        if (readNumber(text, at, 16, value) && value == number) return position;
    }
    return 0;
}

// Reads the text as one area's address: mnemonic, number, separator, suffix. The result is written
// only when everything fits, so a failed try leaves no trace for the next area.
bool tryArea(const std::string& text, const uPLCSETUP* setup, const uPLCADR& address, WORD area, int width,
             bool preferred, Candidate& out) {
    const Member& member = ThisMember();
    const WORD model = ModelOfSetup(setup);
    const AreaDefinition* def = DefinitionOf(area);
    const AreaRange range = RangeOf(model, area);
    if (def == nullptr || !range.available) return false;
    const std::size_t length = std::strlen(def->mnemonic);
    if (text.compare(0, length, def->mnemonic) != 0) return false;
    WORD format = preferred ? def->preferredFormat : address.common.format;
    std::size_t at = length;
    DWORD offset = range.minOffset;
    // An area with a single offset has no number in its text; its lowest offset stands.
    if (range.minOffset != range.maxOffset) {
        std::int64_t number = 0;
        if (!readNumber(text, at, 10, number)) return false;
        // The reverse of TextNumberOf: in zero-based numbering a typed 0 is stored as 1.
        if (member.zeroBasedText && ZeroBased(setup)) number += 1;
        const std::int64_t stored = ShiftReferenceNumber(model, area, 1, number);
        // Taking off the shift can go below zero: with the Quantum numbers, 5 typed for a holding
        // register gives 5 - 400001 and is refused before the cast could wrap it.
        if (stored < 0 || stored > 0xFFFFFFFFLL) return false;
        offset = static_cast<DWORD>(stored);
    }
    const WORD fieldTypeAscii = member.keepAsciiFieldFormat ? kDisplayAscii : 0;
    // The present format survives if the area supports it for numeric fields or, where the member
    // asks for it, for ASCII fields. Otherwise the area's preferred format takes its place.
    if (!IsAreaFormatSupported(model, kDisplayNumeric, format, area, kFieldClassOrdinary) &&
        !(fieldTypeAscii && IsAreaFormatSupported(model, fieldTypeAscii, format, area, kFieldClassOrdinary)))
        format = def->preferredFormat;
    while (at < text.size() && text[at] == ' ') ++at;
    if (at < text.size() && text[at] != GetBitSeparatorChar(model)) return false;
    if (preferred && !IsAreaAvailableSpecial(model, area)) return false;
    // For ClipAreaOffset, 2 demands that the whole field fits and 4 takes the valid limits in
    // place of the area's own.
    const int flags = 2 | (preferred ? 4 : 0);
    // Step 2 moves nothing, and an offset outside the limits comes back as the opposite end, so a
    // changed value means the field does not fit.
    if (ClipAreaOffset(model, offset, preferred ? WORD{kAscii} : format, area, width, flags, 2) != offset) return false;

    Candidate c{area, format, offset, address.common.bit, address.common.byteIndex};
    const int bits = def->elementSize * 8;
    if (def->elementSize > 0) {
        while (at < text.size() && (text[at] == ' ' || text[at] == GetBitSeparatorChar(model))) ++at;
        std::int64_t number = 0;
        // The suffix is read through a copy of the position. When no digit is found, at still
        // shows whether other text stands there, which refuses the address.
        std::size_t end = at;
        const bool suffix = readNumber(text, end, 16, number);
        if (suffix) {
            while (end < text.size() && text[end] == ' ') ++end;
            if (end != text.size()) return false;
        } else if (at != text.size()) {
            return false;
        }
        if (!suffix) {
            // A bit field typed without a bit turns into the whole element: byte for 8 bits, dword
            // for 32, word otherwise.
            if (c.format == kBit) c.format = bits == 8 ? kByte : bits == 32 ? kDword : kWord;
        } else if (member.bytePositionSuffix) {
            // Here the present format decides what the suffix means. For a bit field it is the
            // bit; for a byte in a two-byte element, ".1" is byte index 1.
            if (c.format == kBit) {
                if (const int position = bitPosition(number, bits)) c.bit = static_cast<WORD>(position);
            } else if (GetFormatByteSize(c.format) < def->elementSize && number < def->elementSize) {
                c.byteIndex = static_cast<BYTE>(number);
            }
        } else if (const int position = bitPosition(number, bits)) {
            // Without byte suffixes, a known bit suffix alone makes the field a bit:
            // "HREG400001.05" becomes bit position 6 whatever the format was.
            c.format = kBit;
            c.bit = static_cast<WORD>(position);
        }
    }
    out = c;
    return true;
}

}  // namespace

bool IsTextFormat(WORD format) {
    constexpr BYTE kTextClass = 4;  // the neutral value class of text formats
    return GetFormatProjectCode(format) == kTextClass;
}

void SetAddressAreaFormat(uPLCADR& address, WORD area, WORD format) {
    address.common.area = area;
    address.common.format = format;
}

DWORD StoredOffset(const uPLCADR& address) {
    const DWORD low = address.common.offset;
    // Members with a high word keep it at bytes 10 and 11: low word 0x1170 and high word 1 make
    // 0x11170, which is 70000.
    return ThisMember().offsetHighWord ? low | DWORD{readWord(address, kHighOffsetByte)} << 16 : low;
}

void SetStoredOffset(uPLCADR& address, DWORD offset) {
    // Only the low 16 bits go here; a member without the high word keeps no more than these.
    address.common.offset = static_cast<WORD>(offset);
    if (ThisMember().offsetHighWord) writeWord(address, kHighOffsetByte, static_cast<WORD>(offset >> 16));
}

WORD NodeWord(const uPLCADR& address) { return readWord(address, kNodeWordByte); }
void SetNodeWord(uPLCADR& address, WORD node) { writeWord(address, kNodeWordByte, node); }

bool ZeroBased(const uPLCSETUP* setup) {
    // Position 0 stands for a member without the switch, so its numbering is never zero-based, and
    // neither is it without a setup.
    const BYTE at = ThisMember().modiconSwitchByte;
    return setup != nullptr && at != 0 && setup->bytes[at] != 0;
}

std::int64_t ModiconBase(WORD model, WORD area) {
    if (!ThisMember().modiconNumbering || area < kInputs || area > kInputRegisters) return -1;
    // The number just below the first reference: an address base of -40001 gives 40001 - 1 =
    // 40000. The -1 above means no base and cannot equal a stored offset, which is never negative.
    return -std::int64_t{RangeOf(model, area).addressBase} - 1;
}

std::int64_t GenericReferenceNumber(WORD, WORD area, int direction, std::int64_t number) {
    // Direction 0 goes from stored number to text, any other value back: 40001 becomes 400001 and
    // returns to 40001 for a holding register.
    return number + (direction == 0 ? 1 : -1) * genericShift(area);
}

std::int64_t QuantumReferenceNumber(WORD model, WORD area, int direction, std::int64_t number) {
    if (model != 8 && model != 9) return number;
    return number + (direction == 0 ? 1 : -1) * quantumShift(area);
}

std::int64_t ShiftReferenceNumber(WORD model, WORD area, int direction, std::int64_t number) {
    const Member& member = ThisMember();
    // A member without its own numbering shows the number unchanged.
    return member.referenceNumber ? member.referenceNumber(model, area, direction, number) : number;
}

std::int64_t ClipAreaOffset(WORD model, std::int64_t offset, WORD format, WORD area, int width, int flags, int step) {
    // Step 0 moves one up and step 1 one down; any other value only checks the offset.
    if (step == 0) ++offset;
    else if (step == 1) --offset;
    const std::int64_t lowest = (flags & 4) ? GetAreaValidMinOffset(model, area) : GetAreaMinOffset(model, area);
    std::int64_t highest = (flags & 4) ? GetAreaValidMaxOffset(model, area) : GetAreaMaxOffset(model, area);
    if (flags & 2) {
        const std::int64_t size = IsTextFormat(format) || (flags & 8) ? width : GetFormatByteSize(format);
        const std::int64_t element = GetAreaElementSize(model, area);
        std::int64_t covered = 1;
        // The number of elements the field takes, rounded up: 4 bytes over 2-byte elements cover
        // (4 + 1) / 2 = 2. Where elements have no byte size the field counts in bits, so 2 bytes
        // cover 16.
        if (size > 0) covered = element > 0 ? (size + element - 1) / element : size * 8;
        // The field starts on the first element it covers, so the last possible start lies covered
        // - 1 below the end: with 100 as the highest offset, two elements must start by 99.
        highest -= covered - 1;
    }
    // Leaving one end enters at the other. With limits 1 and 100, a step up from 100 gives 1 and a
    // step down from 1 gives 100.
    if (offset < lowest) return highest;
    if (offset > highest) return lowest;
    return offset;
}

std::int64_t TextNumberOf(const uPLCSETUP* setup, WORD model, WORD area, DWORD stored) {
    std::int64_t number = stored;
    // Outside zero-based numbering, an offset lying on the base is shown as the first reference,
    // 40000 as 40001. The next adjustment needs zero-based numbering, so at most one of the two
    // applies.
    if (!ZeroBased(setup) && number == ModiconBase(model, area)) ++number;
    if (ThisMember().zeroBasedText && ZeroBased(setup)) --number;
    return ShiftReferenceNumber(model, area, 0, number);
}

BOOL FormatModbusAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                         int preferred) {
    if (text == nullptr || size == 0) return FALSE;
    // Emptied before the other checks, so a failure from here on leaves an empty string and not
    // old text.
    text[0] = '\0';
    if (address == nullptr) return FALSE;
    const Member& member = ThisMember();
    const WORD model = ModelOfSetup(setup);
    const WORD area = address->common.area;
    const AreaDefinition* def = DefinitionOf(area);
    if (def == nullptr) return FALSE;
    const WORD format = preferred ? def->preferredFormat : address->common.format;
    std::string out;
    if (isNodeControl(area)) {
        // Node control bypasses the numbering and the suffixes; any format other than bit reads
        // "NCX".
        out = format == kBit ? "NC" + std::to_string(NodeWord(*address)) : std::string("NCX");
    } else {
        out = def->mnemonic;
        const AreaRange range = RangeOf(model, area);
        // The same test as in tryArea, which expects a number exactly where one is written here.
        if (range.minOffset != range.maxOffset)
            out += std::to_string(TextNumberOf(setup, model, area, StoredOffset(*address)));
        const BYTE element = def->elementSize;
        const WORD bit = address->common.bit;
        // Bit positions outside the element get no suffix, so no string is loaded for them.
        if (format == kBit && element > 0 && bit >= 1 && bit <= element * 8) {
            out += GetBitSeparatorChar(model);
            out += LoadDriverString(kBitTextBase + bit);
        } else if (member.bytePositionSuffix && format != kBit && GetFormatByteSize(format) > 0 &&
                   GetFormatByteSize(format) < element && address->common.byteIndex * 8 < element * 8) {
            out += GetBitSeparatorChar(model);
            out += static_cast<char>('0' + address->common.byteIndex);
        }
    }
    out = upper(out);
    // One more byte is needed for the terminator: "HREG400001.05" has 13 characters and takes 14.
    // A buffer that is too small gets nothing instead of a cut-off address.
    if (out.size() + 1 > size) return FALSE;
    std::memcpy(text, out.c_str(), out.size() + 1);
    return TRUE;
}

BOOL ParseModbusAddress(const char* input, const uPLCSETUP* setup, uPLCADR* address, int width, int preferred) {
    if (input == nullptr || address == nullptr) return FALSE;
    std::string text = input;
    // A text of blanks only becomes empty.
    text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
    text = upper(text);
    // Decided before the areas are tried: once a member has node control, a text starting with
    // "NC" is never matched against a mnemonic, even if it is refused.
    if (ThisMember().nodeControlArea != 0 && text.compare(0, 2, "NC") == 0)
        return parseNodeControl(text, *address) ? TRUE : FALSE;
    // Entry 0 of the table is not an area, so the areas run from 1 to size - 1.
    const WORD areaCount = static_cast<WORD>(ThisMember().areas.size() - 1);
    // The address's present area gets the first try, so a text that fits several areas stays in
    // it. An area outside the table starts at 1.
    WORD first = address->common.area;
    if (first == 0 || first > areaCount) first = 1;
    Candidate found;
    bool matched = tryArea(text, setup, *address, first, width, preferred != 0, found);
    // The rest follow in table order, and the first match ends the search.
    for (WORD area = 1; !matched && area <= areaCount; ++area)
        if (area != first) matched = tryArea(text, setup, *address, area, width, preferred != 0, found);
    if (!matched) return FALSE;
    // The address changes only from here on, so a text that matches no area leaves it untouched.
    SetAddressAreaFormat(*address, found.area, found.format);
    SetStoredOffset(*address, found.offset);
    address->common.bit = found.bit;
    address->common.byteIndex = found.byteIndex;
    return TRUE;
}

}  // namespace plc::modbus
