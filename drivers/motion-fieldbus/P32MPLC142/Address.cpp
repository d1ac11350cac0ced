// Profibus HMI address texts ("AW3.7.12": variable type, size letter, Sub
// Ref 1, Sub Ref 2, Number, bit or byte), the 10-byte neutral address and the
// variable-type description the panel image carries.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Hmi.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/ImageBlock.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/OperandText.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/TypedAddress.h"
#include "sPROJECT.h"

using namespace plc;
using namespace plc::hmi;

namespace {

// The panel record holds the memory code and node bit in byte 0, the byte position in 1 to 4, the
// variable type in 5, Sub Ref 1 in 6 and 7, and Sub Ref 2 in 8 and 9.
constexpr std::size_t kRecordSize = 10;
constexpr BYTE kBitClassMask = 0x3F;
constexpr BYTE kUnknownNode = 255;

// The two sub references have no fields of their own in the neutral address; they are kept in the
// Channel and SetpointGroup fields.
WORD subRef1(const uPLCADR& a) { return static_cast<WORD>(AddressFieldValue(a, AddressField::Channel)); }
WORD subRef2(const uPLCADR& a) { return static_cast<WORD>(AddressFieldValue(a, AddressField::SetpointGroup)); }

// Variable types count from 1, the array from 0. An unknown model or type gives "?" so that a text
// can still be built.
std::string shortNameOf(WORD model, WORD k) {
    const PlcType* type = PlcTypeOf(model);
    if (type == nullptr || k < 1 || k > kVarTypes) return "?";
    return type->varTypes[k - 1].shortName;
}

// The size letter of a format's size (the prefix table's kind-1 entries).
std::string sizeLetter(WORD format) {
    // Formats of equal size share a letter, so a letter alone does not fix the format. Sizes other
    // than 1, 2 and 4 give X.
    switch (GetFormatByteSize(format)) {
    case 1: return "B";
    case 2: return "W";
    case 4: return "D";
    default: return "X";
    }
}

// The memory type's own letter (its kind-0 entry).
std::string elementLetter(WORD memory) {
    const MemoryType* m = MemoryTypeOf(memory);
    if (m == nullptr) return {};
    return m->element == 1 ? "B" : m->element == 2 ? "W" : "D";
}

std::string number(DWORD value, BYTE radix) {
    char text[16];
    std::snprintf(text, sizeof text, radix == 16 ? "%X" : "%u", static_cast<unsigned>(value));
    return text;
}

// The position must not lie beyond the end of the text, or compare throws. At the very end just an
// empty prefix matches.
bool startsWith(const std::string& text, std::size_t at, const std::string& prefix) {
    return text.compare(at, prefix.size(), prefix) == 0;
}

// Collects what was read until the whole text is accepted. The format and bit start from the
// address being edited, and sizeLettered tells readBitPart whether a trailing number may be a byte
// index.
struct Parsed {
    WORD format = 0;
    DWORD number = 0;
    WORD subRef1 = 0, subRef2 = 0;
    WORD bit = 0;
    BYTE position = 0;
    bool sizeLettered = false;
};

// The prefix after the short name; the format it sets; false when none matches.
bool readPrefix(WORD model, WORD memory, const std::string& text, std::size_t& at, bool block, Parsed& p) {
    const PlcType* type = PlcTypeOf(model);
    const BYTE radix = type ? type->radix : 10;
    // Takes the position by value, so looking ahead for a number does not move the real one.
    auto numberFollows = [&](std::size_t from) {
        DWORD ignored = 0;
        return ReadAddressNumber(text, from, radix, ignored);
    };
    // Such a type writes no size letter, so nothing is consumed and the format stays. It still
    // counts as lettered, so a byte index can follow.
    if (type == nullptr || !type->showDataFormat) {
        p.sizeLettered = true;
        return true;
    }
    const WORD preferred = GetAreaDefaultFormat(model, memory);
    // The present format goes first because letters are shared: typing the same letter again keeps
    // a field's format instead of switching to another of equal size.
    for (const WORD candidate : {p.format, preferred}) {
        const std::string letter = sizeLetter(candidate);
        if (startsWith(text, at, letter) && numberFollows(at + letter.size())) {
            p.format = candidate;
            at += letter.size();
            p.sizeLettered = true;
            return true;
        }
    }
    // The lowest format id with a matching letter wins. Block texts skip this search, and ASCII is
    // not chosen by its letter.
    for (WORD f = 1; !block && f <= kFormatCount; ++f) {
        const std::string letter = sizeLetter(f);
        if (f == kAscii || !startsWith(text, at, letter) || !numberFollows(at + letter.size())) continue;
        p.format = f;
        at += letter.size();
        p.sizeLettered = true;
        return true;
    }
    // Accepts the letter without changing the format or setting sizeLettered, so a number after it
    // can be read as a bit but not as a byte index.
    const std::string own = elementLetter(memory);
    if (!startsWith(text, at, own)) return false;
    at += own.size();
    return true;
}

// Decides what a number after the address means, a byte within the element or a bit. It is read as
// hexadecimal whatever the radix of the type.
void readBitPart(WORD model, WORD memory, const std::string& text, std::size_t at, Parsed& p) {
    const unsigned element = GetAreaElementSize(model, memory);
    if (!IsAreaFormatSupported(model, kDisplayNumeric, kBit, memory, kFieldClassOrdinary)) return;
    while (at < text.size() && (text[at] == ' ' || text[at] == '.')) ++at;
    DWORD value = 0;
    if (!ReadAddressNumber(text, at, 16, value)) {
        // A bit format left from the old address makes no sense without a bit number, so it widens
        // to the whole element.
        if (p.format == kBit) p.format = element == 1 ? kByte : element == 2 ? kWord : kDword;
        return;
    }
    // A format narrower than the element makes the number a byte index: for a byte in a 2-byte
    // element, .1 sets position 1, while .2 is out of range and leaves the position at 0.
    if (p.sizeLettered && p.format != kBit && GetFormatByteSize(p.format) < element) {
        if (value < element) p.position = static_cast<BYTE>(value);
        return;
    }
    if (const auto bit = BitOfHexText(value, 8 * element)) {
        p.format = kBit;
        p.bit = *bit;
    }
}

// The fields lie at unaligned places such as byte 1 of the record, so these helpers copy bytes and
// do not cast the pointer.
void putWord(BYTE* at, WORD value) { std::memcpy(at, &value, sizeof value); }
void putDword(BYTE* at, DWORD value) { std::memcpy(at, &value, sizeof value); }
WORD wordAt(const BYTE* at) {
    WORD v;
    std::memcpy(&v, at, sizeof v);
    return v;
}
DWORD dwordAt(const BYTE* at) {
    DWORD v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

}  // namespace

namespace plc::hmi {

BOOL FormatHmiAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                      int blockForm) {
    const auto begun = BeginAddressText(text, size, setup, address, 0);
    if (!begun) return FALSE;
    const auto [model, memory, addressFormat] = *begun;
    const MemoryType* m = MemoryTypeOf(memory);
    const PlcType* type = PlcTypeOf(model);
    if (m == nullptr) return FALSE;
    // A block text uses the memory type's own format. The next line does the same for a format
    // that is out of range or ASCII, neither of which has a size letter here.
    WORD format = blockForm ? m->format : addressFormat;
    if (format < 1 || format > kFormatCount || format == kAscii) format = m->format;
    const BYTE radix = type ? type->radix : 10;
    std::string out = shortNameOf(model, VarTypeOf(*address));
    if (type && type->showDataFormat) out += sizeLetter(format);
    // A sub reference is written just when the memory type has one. ParseHmiAddress applies the
    // same test, so both sides have to agree on which numbers are present.
    if (m->subRef1Max > 0) out += number(subRef1(*address), radix) + ".";
    if (m->subRef2Max > 0) out += number(subRef2(*address), radix) + ".";
    out += number(AddressOffset(*address), radix);
    const unsigned bit = AddressBitField(*address);
    // The bit field counts from 1, so a 2-byte element allows 1 to 16; the text comes from driver
    // string 1000 plus the bit. Otherwise a byte index follows when the format is narrower than
    // the element.
    if (format == kBit && bit >= 1 && bit <= 8u * m->element) {
        out += "." + LoadDriverString(1000 + bit);
    } else if (format != kBit && GetFormatByteSize(format) < m->element &&
               AddressByteIndex(*address) < m->element) {
        out += "." + std::to_string(AddressByteIndex(*address));
    }
    return HandOutAddressText(std::move(out), text, size);
}

// The address is input as well as output: its variable type, format and bit are the starting
// values. It is written after the last check, so a refused text leaves it unchanged.
BOOL ParseHmiAddress(const char* input, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    if (input == nullptr || address == nullptr || setup == nullptr) return FALSE;
    const std::string text = TypedAddressText(input, std::string::npos).value_or(std::string());
    const WORD model = ModelOf(setup);
    const PlcType* type = PlcTypeOf(model);
    if (type == nullptr) return FALSE;
    // Returns the length of the matched name, or -1. Names are compared in upper case.
    auto shortMatches = [&](WORD k) {
        const std::string name = UpperCaseText(type->varTypes[k - 1].shortName);
        return startsWith(text, 0, name) ? static_cast<int>(name.size()) : -1;
    };
    WORD k = VarTypeOf(*address);
    // The present variable type is tried first, then the others in order, and the first match
    // wins. This matters when one short name begins another.
    int cut = k >= 1 && k <= kVarTypes ? shortMatches(k) : -1;
    for (WORD candidate = 1; cut < 0 && candidate <= kVarTypes; ++candidate)
        if ((cut = shortMatches(candidate)) >= 0) k = candidate;
    if (cut < 0) return FALSE;
    // The text does not name the memory area; the setup assigns one to each variable type, so the
    // same text can lead to different memory under another setup.
    const WORD memory = setup->bytes[VarTypeMemoryByte(k)];
    const MemoryType* m = MemoryTypeOf(memory);
    if (m == nullptr) return FALSE;
    Parsed p;
    p.format = blockForm ? m->format : AddressFormat(*address);
    p.bit = AddressBitField(*address);
    std::size_t at = static_cast<std::size_t>(cut);
    if (!readPrefix(model, memory, text, at, blockForm != 0, p)) return FALSE;
    DWORD value = 0;
    if (m->subRef1Max > 0) {
        if (!ReadAddressNumber(text, at, type->radix, value)) return FALSE;
        // Limited before narrowing: 70000 becomes 65535, where a plain cast would wrap it to 4464.
        p.subRef1 = static_cast<WORD>(std::min<DWORD>(value, 0xFFFF));
        // Steps over one separator, whatever character it is.
        if (at < text.size()) ++at;
    }
    if (m->subRef2Max > 0) {
        if (!ReadAddressNumber(text, at, type->radix, value)) return FALSE;
        p.subRef2 = static_cast<WORD>(std::min<DWORD>(value, 0xFFFF));
        if (at < text.size()) ++at;
    }
    if (!ReadAddressNumber(text, at, type->radix, p.number)) return FALSE;
    // A format that a value field cannot use in this memory is replaced by the memory type's own,
    // before it is used for the range check.
    if (!IsValueFieldFormat(model, p.format, memory)) p.format = m->format;
    if (!BlanksUpTo(text, at, '.')) return FALSE;
    if (blockForm && !IsAreaAvailableSpecial(model, memory)) return FALSE;
    const bool wholeText = blockForm != 0;
    // Asks for the nearest offset that fits and refuses the text if that differs from the typed
    // one, so a number is not adjusted silently. A block is checked as ASCII with its full width.
    const LONG kept = SpinAreaOffset(model, static_cast<LONG>(p.number), wholeText ? kAscii : p.format, memory,
                                     wholeText ? width : 0, kMaskFitValue, 2);
    if (kept != static_cast<LONG>(p.number)) return FALSE;
    // Comes after the range check because it may still change the format, and before the setters,
    // which store the result.
    readBitPart(model, memory, text, at, p);
    SetAddressArea(*address, memory);
    SetAddressOffset(*address, p.number);
    // The bit started from the old address, so it has to be cleared when the new format is not a
    // bit.
    SetAddressBitField(*address, p.format == kBit ? p.bit : WORD{0});
    SetAddressFormat(*address, p.format);
    SetAddressByteIndex(*address, p.position);
    SetVarTypeOf(*address, k);
    SetAddressFieldValue(*address, AddressField::Channel, p.subRef1);
    SetAddressFieldValue(*address, AddressField::SetpointGroup, p.subRef2);
    return TRUE;
}

}  // namespace plc::hmi

DWORD ExpGetGALength() { return kRecordSize; }

// Turns an element offset into a byte position. With 2-byte elements, offset 12 and bit field 10
// give 24 + 9 / 8 = 25 and bit 1, before any byte swapping.
DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bitOut, int raw, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    const uPLCADR& a = *address;
    const WORD model = ModelOf(setup), memory = AddressArea(a), format = AddressFormat(a);
    const MemoryType* m = MemoryTypeOf(memory);
    const DWORD element = m ? m->element : 0;
    DWORD position = element * AddressOffset(a);
    BYTE bit = 0;
    const WORD bitField = AddressBitField(a);
    if (format == kBit && bitField > 0) {
        position += (bitField - 1u) / 8u;
        bit = static_cast<BYTE>((bitField - 1u) % 8u);
    }
    // ASCII has no fixed size, so the caller's length is used.
    const DWORD size = format == kAscii ? static_cast<DWORD>(length) : GetFormatByteSize(format);
    if (!raw && size < element) position += AddressByteIndex(a);
    // Mirrored last, when the position already includes the bit's byte and the byte index. A raw
    // request leaves out both the byte index and the mirroring.
    if (!raw && IsAreaByteSwapped(model, memory))
        position = MirrorPanelPosition(position, format == kBit ? 0 : static_cast<int>(size), static_cast<int>(element));
    const bool nodeSet = setup && (setup->common.flags & kPlcSetupNodeIdSet);
    const BYTE node = nodeSet ? static_cast<BYTE>(setup->common.nodeId) : DefaultPanelNode();
    // The memory code takes the low 7 bits and bit 7 is left for the node, of which just the
    // lowest bit fits: node 3 is stored as 1.
    panel[0] = static_cast<BYTE>((m ? m->code & 0x7F : 0) | ((node & 1) << 7));
    putDword(panel + 1, position);
    panel[5] = static_cast<BYTE>(VarTypeOf(a));
    putWord(panel + 6, subRef1(a));
    putWord(panel + 8, subRef2(a));
    if (bitOut) *bitOut = bit;
    return 1;
}

// Rebuilds area, offset, bit and byte index from a panel record. The format already in the address
// is read for the range check and is not changed.
DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* form, int, int) {
    if (address == nullptr || panel == nullptr) return 0;
    const WORD model = ModelOf(setup);
    const DWORD position = dwordAt(panel + 1);
    // The low six bits of the form's first byte are 0 for a bit, and the second byte is then the
    // bit index. Without a form the address is treated as whole bytes.
    const bool bitClass = form != nullptr && (form[0] & kBitClassMask) == 0;
    const BYTE bitIndex = bitClass ? form[1] : BYTE{0};
    WORD chosen = 0;
    LONG number = 0;
    WORD bit = 0;
    BYTE byteIndex = 0;
    for (WORD id = 1; id <= kMemoryTypes; ++id) {
        const MemoryType* m = MemoryTypeOf(id);
        // Memory types can share a code, so the search goes on until the offset fits one
        // unchanged. If none fits, the last candidate stays with its adjusted offset.
        if ((panel[0] & 0x7F) != m->code || !IsAreaAvailable(model, id)) continue;
        const LONG wanted = static_cast<LONG>(std::min<DWORD>(position / m->element, 0x7FFFFFFF));
        // Undoes the forward step: position 25 with bit 1 and 2-byte elements gives 1 + 8 * 1 + 1
        // = 10, at offset 12.
        bit = bitClass ? static_cast<WORD>(bitIndex + 8 * (position % m->element) + 1) : WORD{0};
        byteIndex = bitClass ? BYTE{0} : static_cast<BYTE>(position % m->element);
        number = SpinAreaOffset(model, wanted, AddressFormat(*address), id, 0, 0, 2);
        chosen = id;
        if (number == wanted) break;
    }
    // When no code matches, the address becomes area 1, offset 0, so it does not keep an area of
    // 0.
    if (chosen == 0) chosen = 1;
    // With a form the node is marked as unknown; without one it comes from bit 7, so it is 0 or 1.
    SetAddressNode(*address, form ? kUnknownNode : static_cast<BYTE>(panel[0] >> 7));
    if (setup && (setup->common.flags & kPlcSetupNodeIdSet)) address->record.nodeKey = static_cast<WORD>(panel[0] >> 7);
    SetAddressArea(*address, chosen);
    SetAddressOffset(*address, static_cast<DWORD>(std::max<LONG>(number, 0)));
    SetAddressBitField(*address, bit);
    SetAddressByteIndex(*address, byteIndex);
    SetVarTypeOf(*address, panel[5]);
    SetAddressFieldValue(*address, AddressField::Channel, wordAt(panel + 6));
    SetAddressFieldValue(*address, AddressField::SetpointGroup, wordAt(panel + 8));
    return 1;
}

// Compares everything but the position in bytes 1 to 4, so two addresses that differ just in place
// are compatible. Byte 0 includes the node bit, so different nodes are not.
DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    return first[0] == second[0] && first[5] == second[5] && wordAt(first + 6) == wordAt(second + 6) &&
                   wordAt(first + 8) == wordAt(second + 8)
               ? 1
               : 0;
}

// The position in the record is already in bytes, so it is returned as it stands and the length
// passes through unchanged.
DWORD ExpGetByteOffsetAndLengthForOpt(BYTE* panel, uPLCSETUP*, DWORD length, DWORD, DWORD* lengthOut) {
    if (lengthOut) *lengthOut = length;
    return panel ? dwordAt(panel + 1) : 0;
}

// Copies the whole record, position included. The two buffers must not overlap, as memcpy
// requires.
DWORD ExpSetPLCAddressForOpt(BYTE* out, BYTE* in, uPLCSETUP*) {
    if (out == nullptr || in == nullptr) return 0;
    std::memcpy(out, in, kRecordSize);
    return 1;
}
