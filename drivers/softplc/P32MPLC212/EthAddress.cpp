// The Ethernet member's address: byte 12 with the segment and two flags, the
// address text with the bit-addressed mark " B", and the 10-byte panel form
// that carries format, native format, the byte inside the native value and
// the tag index.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include "CodesysV2Family.h"
#include "EthFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PlcExports.h"
#include "plcframework/RecordValues.h"

using namespace plc;
using namespace plc::codesys2eth;
using plc::codesys2::ReadDecimal;
using plc::codesys2::SpinAreaOffset64;

namespace plc::codesys2eth {
namespace {

// Byte 12 of the member as a whole: the segment and the family's marks.
BYTE flagsOf(const uPLCADR& a) { return static_cast<BYTE>(AddressFieldValue(a, AddressField::Flags)); }
// Replaces all of byte 12, segment included, so a caller that changes one mark has to merge it
// with flagsOf() first.
void setFlags(uPLCADR& a, BYTE flags) { SetAddressFieldValue(a, AddressField::Flags, flags); }

// The bits the bit text may name: the native value's, else the element's.
int bitRange(WORD model, const uPLCADR& a) {
    // BIT, byte, word and dword natives give their own width; the rest give 0 and fall back to the
    // area's element.
    const int native = NativeBits(NativeFormat(a));
    return native != 0 ? native : 8 * GetAreaElementSize(model, AddressArea(a));
}
// ASCII has no size of its own; its length in bytes is the field's width.
int formatSize(WORD format, int width) { return format == kAscii ? width : GetFormatByteSize(format); }

// Reads the text as an address of one given area. The address is input too: its format, native
// format and bit index steer the result. It is written after the last check, so a false return
// leaves it unchanged.
bool parseInArea(const std::string& text, WORD model, WORD area, uPLCADR& address, int width, bool special) {
    const auto start = codesys2::AfterAreaPrefix(text, model, area);
    if (!start) return false;
    std::size_t at = *start;
    WORD format = special ? GetAreaDefaultFormat(model, area) : AddressFormat(address);
    // Stands when the area's text carries no segment; otherwise the number read below replaces it.
    BYTE segment = static_cast<BYTE>(GetAreaMinSegment(model, area));
    if (SegmentInText(area)) {
        const auto value = ReadDecimal(text, at);
        if (!value || *value < GetAreaMinSegment(model, area) || *value > GetAreaMaxSegment(model, area)) return false;
        segment = static_cast<BYTE>(*value);
        // Steps over the one character between segment and offset, where FormatEthAddress writes a
        // blank.
        if (at < text.size()) ++at;
    }
    const auto read = codesys2::ReadAreaOffset(text, at, model, area);
    if (!read) return false;
    const std::int64_t offset = *read;
    // The area may replace the format, so this comes before the offset check, which depends on
    // format and width.
    format = codesys2::FormatTakenInArea(model, area, format);
    // Only a blank may follow the offset: it separates the bit text.
    if (at < text.size() && text[at] != ' ') return false;
    while (at < text.size() && text[at] == ' ') ++at;
    if (!codesys2::OffsetKeptInArea(model, area, offset, format, width, special)) return false;
    const bool bitAddressed = text.find(" B") != std::string::npos;
    WORD bitIndex = AddressBitField(address);
    const int elementBits = GetAreaElementSize(model, area) * 8;
    // A bit text has a meaning only where the offset counts whole elements and the area takes BIT.
    // With element size 0 the offset itself counts bits.
    if (elementBits > 0 && IsAreaFormatSupported(model, 0, kBit, area, kFieldClassOrdinary)) {
        const std::string digits = codesys2::HexDigitsAt(text, at);
        // The wider of the two sets the limit: a DWORD variable in an area of one-byte elements
        // offers 32 bits, not 8.
        const int bits = std::max(NativeBits(NativeFormat(address)), elementBits);
        if (digits.empty()) {
            // Without a bit text the address names the whole element, so BIT gives way to the
            // format of that width.
            if (format == kBit) format = codesys2::WholeElementFormat(elementBits);
        } else if (std::strtoul(digits.c_str(), nullptr, 16) == 0 && !bitAddressed) {
            // A BOOL held in the whole byte.
            format = kBit;
            bitIndex = 0;
        } else {
            // The digits are read as hexadecimal, so "10" arrives here as 16; BitOfTwoDigitText
            // turns that into the bit index counted from 1. A result of 0 leaves format and index
            // as they were.
            const unsigned long number = std::strtoul(digits.c_str(), nullptr, 16);
            if (const WORD found = codesys2::BitOfTwoDigitText(number, bits)) {
                format = kBit;
                bitIndex = found;
            }
        }
    }
    SetAddressFormat(address, format);
    SetAddressArea(address, area);
    SetAddressOffset(address, static_cast<DWORD>(offset));
    // Any format but BIT clears the index, so no bit of an earlier address lingers.
    SetAddressBitField(address, format == kBit ? bitIndex : 0);
    // Builds the byte afresh, dropping old marks. Segment 2 with " B" and BIT gives 0x02 | 0x10 |
    // 0x20 = 0x32.
    setFlags(address, static_cast<BYTE>((segment & kSegmentBits) | (bitAddressed ? kBitAddressedFlag : 0) |
                                        (format == kBit ? kBitFormatFlag : 0)));
    return true;
}

}  // namespace

BYTE Segment(const uPLCADR& a) { return static_cast<BYTE>(AddressFieldValue(a, AddressField::Segment)); }
void SetSegment(uPLCADR& a, BYTE segment) { SetAddressFieldValue(a, AddressField::Segment, segment); }
bool BitAddressed(const uPLCADR& a) { return (flagsOf(a) & kBitAddressedFlag) != 0; }
// Reads, changes one bit and writes back, so segment and BIT mark survive.
void SetBitAddressed(uPLCADR& a, bool on) {
    setFlags(a, static_cast<BYTE>(on ? flagsOf(a) | kBitAddressedFlag : flagsOf(a) & ~kBitAddressedFlag));
}
WORD NativeFormat(const uPLCADR& a) { return static_cast<WORD>(AddressFieldValue(a, AddressField::NativeFormat)); }
// Counts in values of the field's own size, not in bytes: index 1 of a WORD inside a DWORD starts
// two bytes in.
BYTE ValueIndex(const uPLCADR& a) { return static_cast<BYTE>(AddressFieldValue(a, AddressField::ElementIndex)); }

// BIT counts as 8 because a BOOL occupies a whole byte. ASCII, time and float formats give 0,
// which makes callers use the area's element size instead.
int NativeBits(WORD format) {
    switch (format) {
    case kBit: case kByte: case kByteBcd: return 8;
    case kWord: case kWordBcd: case kWordInv: return 16;
    case kDword: case kDwordBcd: case kDwordInv: return 32;
    default: return 0;
    }
}

BOOL FormatEthAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                      int useDefaultFormat) {
    if (text == nullptr || size == 0) return FALSE;
    // Emptied before the other checks, so a failed call leaves an empty string rather than old
    // text.
    text[0] = '\0';
    if (address == nullptr) return FALSE;
    const WORD model = codesys2::ModelOrDefault(setup);
    const WORD area = AddressArea(*address);
    const WORD format = useDefaultFormat ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
    std::string out = GetAreaPrefixText(model, area, 0, false);
    if (out.empty()) return FALSE;
    // PLC Retain prints its fixed segment, whatever the address holds.
    if (SegmentInText(area)) out += std::to_string(area == kRetainArea ? kRetainSegment : Segment(*address)) + " ";
    if (codesys2::AreaHasOffsets(model, area)) out += std::to_string(AddressOffset(*address));
    const WORD bit = AddressBitField(*address);
    const bool bitAddressed = BitAddressed(*address);
    const int nativeSize = GetFormatByteSize(NativeFormat(*address));
    // A bit index outside the native value's range gets no bit text at all.
    if (format == kBit && bit >= 1 && bit <= bitRange(model, *address)) {
        out += " " + codesys2::TwoDigitBitText(bit);
    } else if (format == kBit && bit == 0 && !bitAddressed) {
        // " 00" stands for a BOOL held in the whole byte; parseInArea reads it back as BIT with
        // index 0, provided " B" is absent.
        out += " 00";
    } else if (format != kBit && formatSize(format, width) < nativeSize) {
        // A value narrower than its variable is placed by the number of its first bit: byte index
        // 2 gives 1 + 8 * 2 = 17.
        out += " " + codesys2::TwoDigitBitText(1 + 8 * AddressByteIndex(*address));
    }
    if (bitAddressed) out += " B";
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    CopyToBuffer({text, size}, out.c_str());
    return TRUE;
}

BOOL ParseEthAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int useDefaultFormat) {
    if (text == nullptr || address == nullptr) return FALSE;
    const WORD model = codesys2::ModelOrDefault(setup);
    return codesys2::ParseInOwnAreaFirst(text, *address, kAreaCount,
                                         [&](const std::string& upper, WORD area, uPLCADR& trial) {
                                             return parseInArea(upper, model, area, trial, width, useDefaultFormat != 0);
                                         });
}

namespace {

// The record is nine bytes: two flags, four of IP address, two of port, one of timeout. The
// caller's buffer must hold them all.
constexpr std::size_t kRecordMotorola = 0, kRecordRetain = 1, kRecordIp = 2, kRecordPort = 6, kRecordTimeout = 8;
constexpr WORD kDefaultPort = 1200;
constexpr BYTE kDefaultTimeout = 100;  // × 100 ms

}  // namespace

// Not a plain copy: a port or timeout of 0 goes out as its default, 1200 or 100 (ten seconds). The
// setup itself stays as it is.
void PackEthProtocolParams(const uPLCSETUP& setup, BYTE* record) {
    record[kRecordMotorola] = setup.bytes[kSetupMotorola];
    record[kRecordRetain] = setup.bytes[kSetupRetainActive];
    std::memcpy(record + kRecordIp, setup.bytes + kSetupIp, 4);
    WORD port;
    std::memcpy(&port, setup.bytes + kSetupPort, 2);
    if (port == 0) port = kDefaultPort;
    std::memcpy(record + kRecordPort, &port, 2);
    record[kRecordTimeout] = setup.bytes[kSetupTimeout] ? setup.bytes[kSetupTimeout] : kDefaultTimeout;
}

// Copies without substituting defaults, so a setup with port 0 that is packed and unpacked comes
// back with 1200.
void UnpackEthProtocolParams(const BYTE* record, uPLCSETUP& setup) {
    setup.bytes[kSetupMotorola] = record[kRecordMotorola];
    setup.bytes[kSetupRetainActive] = record[kRecordRetain];
    std::memcpy(setup.bytes + kSetupIp, record + kRecordIp, 4);
    std::memcpy(setup.bytes + kSetupPort, record + kRecordPort, 2);
    setup.bytes[kSetupTimeout] = record[kRecordTimeout];
}

// Sets timeout and port alone; IP address, byte order and retain flag keep their values.
void EthModelDefaults(uPLCSETUP& setup) {
    setup.bytes[kSetupTimeout] = kDefaultTimeout;
    std::memcpy(setup.bytes + kSetupPort, &kDefaultPort, 2);
}

}  // namespace plc::codesys2eth

// --- the panel form ------------------------------------------------------------

namespace {

// Byte 0 is the node. Byte 1 has the area code in its low five bits and the bit number above;
// bytes 2 to 5 the byte position; byte 6 the segment low and the format high; byte 7 the native
// format, the bit-addressed mark (0x10) and the byte inside the native value in the top three
// bits; bytes 8 and 9 the tag index.
constexpr std::size_t kPanelCode = 1, kPanelOffset = 2, kPanelFormat = 6, kPanelNative = 7, kPanelTag = 8;
constexpr BYTE kCodeBits = 0x1F;

// Without a setup the byte order counts as not Motorola.
bool motorola(const uPLCSETUP* setup) { return setup && setup->bytes[kSetupMotorola] != 0; }

// The byte of the field's value inside the native value, in the setup's byte order.
BYTE positionInNative(const uPLCADR& a, WORD native, const uPLCSETUP* setup) {
    const WORD format = AddressFormat(a);
    const int nativeSize = GetFormatByteSize(native);
    if (format == kBit) {
        // The index counts from 1, so bits 1 to 8 lie in byte 0 and bit 9 opens byte 1; index 0,
        // the whole byte, also gives 0.
        const int byte = AddressBitField(a) ? (AddressBitField(a) - 1) / 8 : 0;
        // Motorola order mirrors the byte: bit 9 of a DWORD moves from byte 1 to 4 - 1 - 1 = 2. A
        // bit-addressed bit is not mirrored. The mask keeps the result within the panel's three
        // bits.
        return static_cast<BYTE>(motorola(setup) && !BitAddressed(a) ? (nativeSize - 1 - byte) & 7 : byte);
    }
    const int size = GetFormatByteSize(format);
    if (size == 0 || size >= nativeSize) return 0;
    const int index = ValueIndex(a);
    // For a WORD in a DWORD, index 0 starts at byte 2 in Motorola order and at byte 0 otherwise;
    // index 1 the other way round.
    return static_cast<BYTE>(motorola(setup) ? (nativeSize - (index + 1) * size) & 7 : index * size);
}

}  // namespace

DWORD ExpGetGALength() { return kPanelAddressLength; }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    const uPLCADR& a = *address;
    const WORD model = ModelOf(setup), area = AddressArea(a), format = AddressFormat(a);
    const int element = GetAreaElementSize(model, area);
    const std::int64_t stored = std::int64_t{GetAreaOffsetBias(model, area)} + AddressOffset(a);
    // Element size 0 means the offset counts bits: 19 becomes byte 2, bit 3. Otherwise it counts
    // elements: 10 with two-byte elements becomes byte 20.
    DWORD position = element == 0 ? static_cast<DWORD>(stored / 8) : static_cast<DWORD>(element * stored);
    BYTE bitNumber = element == 0 ? static_cast<BYTE>(stored % 8) : 0;
    const WORD bitIndex = AddressBitField(a);
    // An explicit bit index, counted from 1, overrides the bit taken from the offset: 11 gives bit
    // 2 of its byte. A raw conversion skips this.
    if (!raw && format == kBit && bitIndex >= 1) bitNumber = static_cast<BYTE>((bitIndex - 1) % 8);
    const WORD native = NativeFormat(a) ? NativeFormat(a) : format;
    const BYTE inNative = raw ? 0 : positionInNative(a, native, setup);
    if (!raw && format != kBit && formatSize(format, length) < GetAreaWordSize(model, area))
        position += AddressByteIndex(a);
    // The position points at the value itself; byte 7 repeats the distance so that the way back
    // can subtract it.
    position += inNative;
    const bool nodeSet = setup && (setup->common.flags & kPlcSetupNodeIdSet);
    panel[0] = nodeSet ? static_cast<BYTE>(setup->common.nodeId) : DefaultPanelNode();
    // The bit number goes in for a BIT with an index; one that comes from a bit-counted offset
    // leaves through the bit argument alone.
    panel[kPanelCode] = static_cast<BYTE>((GetAreaProjectCode(model, area) & kCodeBits) |
                                          (format == kBit && bitIndex >= 1 ? bitNumber << 5 : 0));
    std::memcpy(panel + kPanelOffset, &position, 4);
    const BYTE segment = area == kRetainArea ? kRetainSegment : Segment(a);
    panel[kPanelFormat] = static_cast<BYTE>((segment & kSegmentBits) | (format << 4));
    // A bit-addressed DWORD (6) with its value at byte 2 gives 0x06 | 0x10 | 0x40 = 0x56.
    panel[kPanelNative] = static_cast<BYTE>((native & 0x0F) | (BitAddressed(a) ? 0x10 : 0) | (inNative << 5));
    std::memcpy(panel + kPanelTag, &address->record.tagIndex, 2);
    if (bit) *bit = bitNumber;
    return 1;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int,
                                   int panelLength) {
    if (address == nullptr || panel == nullptr || panelLength < static_cast<int>(kPanelAddressLength)) return 0;
    const WORD model = ModelOf(setup);
    const BYTE code = panel[kPanelCode] & kCodeBits;
    const BYTE inNative = panel[kPanelNative] >> 5;
    const WORD format = panel[kPanelFormat] >> 4, native = panel[kPanelNative] & 0x0F;
    DWORD position;
    std::memcpy(&position, panel + kPanelOffset, 4);
    // Back to the start of the native value; the minimum stops the unsigned position from wrapping
    // below 0.
    position -= std::min<DWORD>(position, inNative);
    std::optional<std::pair<WORD, std::int64_t>> taken, lastMatch;
    // More than one area may answer to a project code, so the search goes on until one accepts the
    // offset.
    for (WORD area = 1; area <= kAreaCount && !taken; ++area) {
        if (GetAreaProjectCode(model, area) != code || !IsAreaAvailable(model, area)) continue;
        const int element = GetAreaElementSize(model, area);
        const std::int64_t offset = (element ? std::int64_t{position} / element : std::int64_t{position} * 8) -
                                    GetAreaOffsetBias(model, area);
        // An offset that comes back unchanged fits the area; a changed one is kept as the second
        // choice.
        const std::int64_t kept = SpinAreaOffset64(model, offset, kBit, area, 0, 0, 2);
        if (offset >= 0 && kept == offset) taken = std::pair{area, offset};
        else lastMatch = std::pair{area, kept};
    }
    const WORD fallback = GetModelDefaultArea(model);
    // In order: the area that fits, the last area of that code with its corrected offset, the
    // model's default area at its lowest offset.
    const auto [area, offset] = taken ? *taken : lastMatch ? *lastMatch
                                                            : std::pair{fallback, std::int64_t{GetAreaMinOffset(model, fallback)}};
    SetAddressArea(*address, area);
    SetAddressOffset(*address, static_cast<DWORD>(offset));
    // A format number outside 1 to 14 leaves the address's own format in place.
    if (format >= 1 && format <= kFormatCount) SetAddressFormat(*address, format);
    const bool bitAddressed = (panel[kPanelNative] & 0x10) != 0;
    // Back to counting from 1; a BIT that is not bit-addressed gets 0, the whole byte.
    SetAddressBitField(*address, format == kBit && bitAddressed ? static_cast<WORD>((panel[kPanelCode] >> 5) + 1) : 0);
    SetSegment(*address, panel[kPanelFormat] & kSegmentBits);
    SetBitAddressed(*address, bitAddressed);
    SetAddressFieldValue(*address, AddressField::NativeFormat, native);
    const int size = GetFormatByteSize(format), nativeSize = GetFormatByteSize(native);
    // Undoes positionInNative: a WORD at byte 2 of a DWORD gives (4 - 2) / 2 - 1 = 0 in Motorola
    // order and 2 / 2 = 1 otherwise. It stays 0 without a native format or a size to divide by.
    BYTE index = 0;
    if (native != 0 && size != 0)
        index = static_cast<BYTE>(motorola(setup) ? std::max(0, (nativeSize - inNative) / size - 1) : inNative / size);
    SetAddressFieldValue(*address, AddressField::ElementIndex, index);
    // With a data form the address gets node 255 instead of the panel's; a node set in the setup
    // still passes the panel's number to nodeKey.
    SetAddressNode(*address, dataForm ? 255 : panel[0]);
    if (setup && (setup->common.flags & kPlcSetupNodeIdSet)) address->record.nodeKey = panel[0];
    std::memcpy(&address->record.tagIndex, panel + kPanelTag, 2);
    return 1;
}

// Two items share a read only from one area, node and segment, and for one tag.
DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    // The masks leave out bit number and format, so two bits or differently shown parts of one
    // variable can still share a read.
    return first[0] == second[0] && (first[kPanelCode] & kCodeBits) == (second[kPanelCode] & kCodeBits) &&
                   (first[kPanelFormat] & kSegmentBits) == (second[kPanelFormat] & kSegmentBits) &&
                   std::memcmp(first + kPanelTag, second + kPanelTag, 2) == 0
               ? 1
               : 0;
}

// Returns the node as well as storing it, so a result of 0 means either node 0 or no panel
// address.
DWORD ExpGetSlaveIDFromGA(BYTE* panel, uPLCSETUP*, WORD* id) {
    if (panel == nullptr) return 0;
    if (id) *id = panel[0];
    return panel[0];
}

// Returns the index held after the call, whether or not it was set; a new value is cut to 16 bits.
// A buffer shorter than the panel address is left alone and gives 0.
DWORD ExpGetSetGATagIndex(BYTE* panel, int set, DWORD value, DWORD length) {
    if (panel == nullptr || length < kPanelAddressLength) return 0;
    if (set) {
        const WORD index = static_cast<WORD>(value);
        std::memcpy(panel + kPanelTag, &index, 2);
    }
    WORD index;
    std::memcpy(&index, panel + kPanelTag, 2);
    return index;
}
