// The Modbus family's own exports: the panel address record (node, area
// code, 32-bit address, format) in both directions, the read-block helpers
// over it, merged writes, and the tag comparisons of the Modbus TCP member.
#include <algorithm>
#include <cstring>

#include "ModbusFamily.h"
#include "plcframework/DriverTables.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

using namespace plc;
using namespace plc::modbus;

namespace {

// Byte 0 holds the node, byte 1 the area's project code, bytes 2 to 5 the address with its low
// byte first, and bytes 6 and 7 the format id or two format flags. The conversion to the panel
// writes these eight bytes only and leaves the last four as the caller had them.
constexpr std::size_t kPanelRecordSize = 12;
// One value for the whole plug-in, not one per setup: SetMaxOptMsgLen stores it and
// ExpNumBytesForOptimization applies it to every area.
WORD g_maxMessageLength = 0;  // the host's longest optimised message, 0 until set

// A member without the switch byte, a missing setup and a zero byte all count as off, so merged
// writes are allowed unless the setup asks otherwise.
bool singleRegisterWritesOff(const uPLCSETUP* setup) {
    const BYTE at = ThisMember().singleWriteSwitchByte;
    return at == 0 || setup == nullptr || setup->bytes[at] == 0;
}

bool isBitArea(WORD model, WORD area) { return GetAreaElementSize(model, area) == 0; }

// Written byte by byte because the address starts at record byte 2, which need not be aligned for
// a DWORD. 0x00012345 becomes 45 23 01 00.
void putDword(BYTE* at, DWORD value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<BYTE>(value >> (8 * i));
}
DWORD getDword(const BYTE* at) {
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return DWORD{at[0]} | DWORD{at[1]} << 8 | DWORD{at[2]} << 16 | DWORD{at[3]} << 24;
}

// The protocol element of a stored offset (before the element size).
std::int64_t protocolElement(const uPLCSETUP* setup, WORD model, WORD area, DWORD stored) {
    const Member& member = ThisMember();
    std::int64_t offset = stored;
    // The member's own arithmetic replaces both the numbering step and the address base, so
    // neither may be applied on top of it.
    if (member.protocolElement) return member.protocolElement(area, offset);
    if (member.modiconNumbering) {
        // With zero-based numbering every offset moves up by one. Otherwise only an offset equal
        // to the area's base does, so it addresses the same element as the offset after it: with a
        // base of 40000, both 40000 and 40001 give 40001 here.
        if (ZeroBased(setup)) offset += 1;
        else if (offset == ModiconBase(model, area)) offset += 1;
    }
    return offset + RangeOf(model, area).addressBase;
}

BYTE nodeByte(const uPLCSETUP* setup) {
    // The flag decides, not the number, so a node id of 0 that was set on purpose is still used.
    if (setup && (setup->common.flags & kPlcSetupNodeIdSet)) return static_cast<BYTE>(setup->common.nodeId);
    return DefaultPanelNode();
}

// The byte position swapped within its 16-bit register.
DWORD swapInRegister(DWORD address, WORD format) {
    // Flipping bit 0 exchanges the even and odd byte of a register (6 and 7, for instance) and is
    // its own inverse, so both directions use the same step. Wider formats cover whole registers
    // and keep their address.
    if (format == kBit || format == kByte || format == kByteBcd) return address ^ 1u;
    return address;
}

// Which of the area's two byte-swap sets applies: the plain one, or for a
// block field (usage mask bit 3) the second one. The address conversion
// exports are not told the field's usage: their arguments are the panel
// record, the address, the setup, the bit output, the raw flag and the
// field length, and the usage mask is built from the field dialog's kind
// flags (bit 22) and the field record's usage byte, which only the caller
// holds. Until a caller passes it, every conversion takes the plain set.
bool swapsBytes(WORD model, WORD area, bool blockField) {
    if (!blockField) return IsAreaByteSwapped(model, area) != FALSE;
    const AreaDefinition* definition = DefinitionOf(area);
    return definition != nullptr && definition->swapBlock;
}
constexpr bool kBlockFieldUnknown = false;

// Both address conversions ask here. They must get the same answer, or a byte or bit address would
// not come back as it went out.
bool swapped(WORD model, WORD area) { return swapsBytes(model, area, kBlockFieldUnknown); }

// The offset is signed and 64 bits wide because taking off the address base can make it negative
// before the caller clips it.
struct FoundArea {
    WORD area = 0;
    std::int64_t offset = 0;
};

// The area of a record's project code and the offset the address names there.
bool findArea(WORD model, const BYTE* panel, DWORD address, const uPLCSETUP* setup, FoundArea& out) {
    const Member& member = ThisMember();
    const WORD areaCount = static_cast<WORD>(member.areas.size() - 1);
    // Areas are tried in ascending order, so the lowest available one wins when several share a
    // project code.
    for (WORD area = 1; area <= areaCount; ++area) {
        const AreaRange range = RangeOf(model, area);
        if (!range.available || range.projectCode != panel[1]) continue;
        std::int64_t offset = 0;
        if (member.storedOfProtocol) {
            // A member's function may refuse an address, and the search then goes on to the next
            // area with the same code.
            if (!member.storedOfProtocol(model, area, address, offset)) continue;
        } else {
            const BYTE element = GetAreaElementSize(model, area);
            // The division drops the byte position within the element, which the caller recovers
            // with a remainder. With two-byte elements and a base of -1, address 7 gives 7 / 2 + 1
            // = 4. Bit areas are addressed by bit number and are not divided.
            offset = (element ? address / element : address) - std::int64_t{range.addressBase};
            // Takes back the one that protocolElement adds under zero-based numbering.
            if (member.modiconNumbering && ZeroBased(setup)) offset -= 1;
        }
        out = {area, offset};
        return true;
    }
    return false;
}

}  // namespace

DWORD ExpGetGALength() { return kPanelRecordSize; }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bitOut, int raw,
                                   int length) {
    if (panel == nullptr || address == nullptr) return 0;
    const Member& member = ThisMember();
    // Runs before the model and node are read from the setup, and changes the caller's setup in
    // place.
    if (member.mendSetup && setup) member.mendSetup(*setup);
    const WORD model = ModelOfSetup(setup);
    const WORD area = address->common.area;
    const WORD format = address->common.format;
    // An unknown area ends the call before the panel record is touched.
    if (DefinitionOf(area) == nullptr) return 0;
    const BYTE element = GetAreaElementSize(model, area);
    const std::int64_t item = protocolElement(setup, model, area, StoredOffset(*address));
    DWORD at = 0;
    BYTE bit = 0;
    if (element == 0) {
        // A bit area keeps the full bit number as its address, and the bit output repeats its
        // place in the byte: element 19 gives address 19 and bit 3.
        at = static_cast<DWORD>(item);
        bit = static_cast<BYTE>(at % 8);
    } else {
        at = static_cast<DWORD>(item * element);
        const WORD bitIndex = address->common.bit;
        // Bit indexes count from 1, and 0 means none. Bit 10 of element 5 in a two-byte area
        // starts at byte 10, moves to byte 11 and leaves bit 1. A raw address stays at the start
        // of the element.
        if (format == kBit && bitIndex > 0 && !raw) {
            at += (bitIndex - 1) / 8;
            bit = static_cast<BYTE>((bitIndex - 1) % 8);
        }
        if (!raw) {
            if (GetFormatByteSize(format) == 1 && element > 1) at += address->common.byteIndex;
            // The swap must follow the byte and bit steps. Swapping byte 10 to 11 first and then
            // adding 1 would land in the next register.
            if (swapped(model, area)) at = swapInRegister(at, format);
        }
    }
    std::memset(panel, 0, 8);
    panel[0] = nodeByte(setup);
    // The code must fit in one byte, since findArea compares the area's full code with this byte.
    panel[1] = static_cast<BYTE>(RangeOf(model, area).projectCode);
    putDword(panel + 2, at);
    if (member.panelFormatFlags) {
        panel[6] = format == kSlaveFloatIeee ? 1 : 0;
        panel[7] = format == kAscii ? 1 : 0;
    } else {
        panel[6] = static_cast<BYTE>(format);
    }
    // In the node control area the address itself names the node. If offset and node word agree,
    // that number is used; otherwise a bit format takes the node word and any other format gets
    // node 0.
    if (member.nodeControlArea != 0 && area == member.nodeControlArea) {
        const DWORD number = StoredOffset(*address);
        const WORD node = NodeWord(*address);
        panel[0] = number == node ? static_cast<BYTE>(number) : format == kBit ? static_cast<BYTE>(node) : 0;
    }
    if (bitOut) *bitOut = bit;
    (void)length;
    return 1;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int length,
                                   int level) {
    if (address == nullptr || panel == nullptr) return 0;
    const Member& member = ThisMember();
    const WORD model = ModelOfSetup(setup);
    DWORD at = getDword(panel + 2);
    // At lower interface levels the upper two address bytes are ignored, so this must come before
    // the area search.
    if (level < member.longAddressLevel) at &= 0xFFFF;
    // With a data form the address gets node 0xFF, and the record's node reaches it only through
    // the node word below.
    address->common.node = dataForm ? 0xFF : panel[0];
    // Without a data form (a reserved area's address) the record's own format
    // byte is all that says how the area is read: it comes back with it.
    if (dataForm == nullptr && !member.panelFormatFlags && panel[6] >= 1 &&
        panel[6] <= driverDescription().formatCount)
        address->common.format = panel[6];
    FoundArea found;
    WORD bit = 0;
    BYTE byteIndex = 0;
    // A record that matches no area is not an error: it becomes the first bit of the default
    // area's lowest offset, and the call still returns 1.
    if (!findArea(model, panel, at, setup, found)) {
        found.area = GetModelDefaultArea(model);
        found.offset = RangeOf(model, found.area).minOffset;
        bit = 1;
    } else if (const BYTE element = GetAreaElementSize(model, found.area); element > 0) {
        // Undoes swapInRegister for data form kinds 0 and 1, before the byte position is taken
        // from the address.
        if (swapped(model, found.area) && dataForm && (dataForm[0] & 0x3F) <= 1) at ^= 1u;
        const BYTE rest = static_cast<BYTE>(at % element);
        // Reverses the bit split of the other direction: in a swapped area, address 10 becomes 11,
        // the remainder is 1, and with data form bit 1 the index is 8 + 1 + 1 = 10.
        if (dataForm && (dataForm[0] & 0x3F) == 0) bit = static_cast<WORD>(8 * rest + dataForm[1] + 1);
        else if (dataForm) byteIndex = rest;
    }
    // Uses the address's format, so a format taken from the record must already be in place. Step
    // 2 moves neither up nor down. The cast to DWORD below relies on the clipped offset.
    const std::int64_t offset = ClipAreaOffset(model, found.offset, address->common.format, found.area, length, 0, 2);
    address->common.area = found.area;
    SetStoredOffset(*address, static_cast<DWORD>(offset));
    address->common.bit = bit;
    address->common.byteIndex = byteIndex;
    if (member.nodeWord && setup && (setup->common.flags & kPlcSetupNodeIdSet)) {
        const WORD node = panel[0];
        // With node key 0 the node word is kept one lower than the record's node, so 5 is stored
        // as 4. Node 0 stays 0, as subtracting would wrap to 65535.
        SetNodeWord(*address, setup->common.nodeKey == 0 && node > 0 ? static_cast<WORD>(node - 1) : node);
    }
    return 1;
}

namespace plc::modbus {

// These four are choices for Member::sameMemory. They are called once node and area code are known
// to match, and return 1 for shared memory and 0 for separate.
DWORD AnyFormatSharesMemory(const BYTE*, const BYTE*) { return 1; }
// Reads byte 6 as a format id, so it suits members that do not use panelFormatFlags.
DWORD InvertedTextApart(const BYTE* first, const BYTE* second) {
    return (first[6] == kAsciiInverted) == (second[6] == kAsciiInverted) ? 1 : 0;
}
DWORD FloatApart(const BYTE* first, const BYTE* second) {
    return (first[6] != kFloat && second[6] != kFloat) || first[6] == second[6] ? 1 : 0;
}
// For records whose bytes 6 and 7 are flags: what counts is whether any flag is set, so an IEEE
// float and an ASCII record still share memory.
DWORD FlaggedFormatsApart(const BYTE* first, const BYTE* second) {
    return ((first[6] | first[7]) != 0) == ((second[6] | second[7]) != 0) ? 1 : 0;
}

}  // namespace plc::modbus

DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    if (first[0] != second[0] || first[1] != second[1]) return 0;
    const auto same = ThisMember().sameMemory;
    // A member without a rule of its own lets every format share.
    return same ? same(first, second) : 1;
}

DWORD ExpGetByteOffsetAndLengthForOpt(BYTE* panel, uPLCSETUP* setup, DWORD length, DWORD, DWORD* lengthOut) {
    // The length passes through unchanged, and is set even when the record is missing.
    if (lengthOut) *lengthOut = length;
    if (panel == nullptr) return 0;
    const WORD model = ModelOfSetup(setup);
    WORD area = GetModelDefaultArea(model);
    for (WORD candidate = 1; candidate < ThisMember().areas.size(); ++candidate) {
        const AreaRange range = RangeOf(model, candidate);
        if (range.available && range.projectCode == panel[1]) {
            area = candidate;
            break;
        }
    }
    const DWORD at = getDword(panel + 2);
    // Bit areas count in bits, so address 19 lies in byte 2; other areas already hold a byte
    // address.
    return isBitArea(model, area) ? at / 8 : at;
}

DWORD ExpSetPLCAddressForOpt(BYTE* out, BYTE* in, uPLCSETUP* setup) {
    if (out == nullptr || in == nullptr) return 0;
    std::memcpy(out, in, kPanelRecordSize);
    const WORD model = ModelOfSetup(setup);
    for (WORD area = 1; area < ThisMember().areas.size(); ++area) {
        const AreaRange range = RangeOf(model, area);
        if (!range.available || range.projectCode != in[1]) continue;
        // Rounds a bit address down to a whole byte, 19 to 16, so that a block starts where the
        // byte offset above says it does. A record with an unknown area code stays a plain copy.
        if (isBitArea(model, area)) putDword(out + 2, getDword(in + 2) & ~7u);
        break;
    }
    return 1;
}

DWORD ExpNumBytesForOptimization(uPLCSETUP* setup, uPLCADR* address) {
    if (address == nullptr) return 0;
    const WORD model = ModelOfSetup(setup);
    // Each later limit can only lower this span, and a span of 0 stays 0. A span of 250 with a
    // setup byte of 60 and a host limit of 128 gives 60.
    DWORD limit = GetAreaReadSpan(model, address->common.area);
    const BYTE blockSizeAt = ThisMember().blockSizeByte;
    if (blockSizeAt != 0 && limit != 0 && setup != nullptr && setup->bytes[blockSizeAt] != 0)
        limit = std::min<DWORD>(limit, setup->bytes[blockSizeAt]);
    if (g_maxMessageLength != 0) limit = std::min<DWORD>(limit, g_maxMessageLength);
    return limit;
}

// Returns the length it stored; 0 lifts the host's limit again.
WORD SetMaxOptMsgLen(WORD length) { return g_maxMessageLength = length; }

// Merged writes (the Modbus RTU member's first model): none while the setup
// writes single registers with function 06.
DWORD ExpNumBytesForWriteOptimization(uPLCSETUP* setup, uPLCADR* address) {
    if (address == nullptr || !singleRegisterWritesOff(setup)) return 0;
    return GetAreaWriteBlockSize(ModelOfSetup(setup), address->common.area);
}

DWORD ExpIsWriteOptimizationSupported(uPLCSETUP* setup, tagFIELDREC* field, BYTE* count) {
    // Cleared first, so the count is defined on every early return.
    if (count) *count = 0;
    if (field == nullptr) return 0;
    const DWORD block = ExpNumBytesForWriteOptimization(setup, &field->address);
    if (block != 0 && count) {
        // A format without a byte size counts as one byte, so a supported merge never reports 0.
        const BYTE size = GetFormatByteSize(field->address.common.format);
        *count = size ? size : 1;
    }
    return block;
}

// Modbus TCP tags: the tag's address text against the field's address.
namespace {
bool parseTag(const char* text, uPLCSETUP* setup, const uPLCADR& field, uPLCADR& tag) {
    // The tag starts as a copy of the field, so whatever the parser leaves alone keeps the field's
    // value, and the field itself is not changed by a failed parse.
    tag = field;
    return text != nullptr && ParseModbusAddress(text, setup, &tag, 1, 0);
}
}  // namespace

BOOL ExpIsCompatibleTag(char* text, WORD format, uPLCSETUP* setup, uPLCADR* address) {
    uPLCADR tag{};
    if (address == nullptr || !parseTag(text, setup, *address, tag)) return FALSE;
    // The bit counts only for the bit format, and the requested format is compared with the
    // field's own, not with one from the text. Nodes are not compared.
    const bool same = tag.common.area == address->common.area && StoredOffset(tag) == StoredOffset(*address) &&
                      tag.common.byteIndex == address->common.byteIndex &&
                      (format != kBit || tag.common.bit == address->common.bit) && address->common.format == format;
    return same ? TRUE : FALSE;
}

BOOL ExpUpdateFieldFromTagDb(char* text, WORD format, uPLCSETUP* setup, uPLCADR* address) {
    uPLCADR tag{};
    if (address == nullptr || !parseTag(text, setup, *address, tag)) return FALSE;
    // Copied only after the text has parsed, so a bad tag leaves the address as it was. The node
    // is not copied, and the format is the caller's.
    address->common.area = tag.common.area;
    SetStoredOffset(*address, StoredOffset(tag));
    address->common.byteIndex = tag.common.byteIndex;
    if (format == kBit) address->common.bit = tag.common.bit;
    address->common.format = format;
    return TRUE;
}

// The panel data form: kind code in bits 0-5, the double-word swap mark in
// bit 6 and the inverted mark in bit 7; byte 1 the representation (0 signed,
// 1 unsigned, 2 BCD, 3 float) or, for the bit kind, the bit number.
namespace {

constexpr BYTE kKindMask = 0x3F, kDwordSwapMark = 0x40, kInvertedMark = 0x80;
constexpr BYTE kKindBit = 0, kKindText = 4;
enum Representation : BYTE { kSigned = 0, kUnsigned = 1, kBcd = 2, kFloatValue = 3 };

constexpr WORD kFirstInvertedFormat = 10;
bool invertedMark(WORD format) {
    // A last inverted format of 0 makes the range empty, so no format carries the mark.
    return format >= kFirstInvertedFormat && format <= ThisMember().lastInvertedFormat;
}
// Double words whose words the format swaps.
bool dwordSwapMark(WORD format) { return GetFormatSwapFlag(format) != FALSE; }

}  // namespace

DWORD ExpConvertDataFormProject2PLC(uPLCADR* address, int isSigned, int bit, int length, BYTE* pair) {
    if (address == nullptr || pair == nullptr) return 0;
    const WORD format = address->common.format;
    const BYTE kind = GetFormatProjectCode(format);
    // Kind 5 with swapped words gives 0x45, and 0xC5 if it is inverted as well.
    pair[0] = static_cast<BYTE>((kind & kKindMask) | (dwordSwapMark(format) ? kDwordSwapMark : 0) |
                                (invertedMark(format) ? kInvertedMark : 0));
    // Bit and text come first because their second byte is a bit number or a length. BCD and float
    // then override the signed choice.
    if (kind == kKindBit) pair[1] = static_cast<BYTE>(bit);
    else if (kind == kKindText) pair[1] = static_cast<BYTE>(length);
    else if (IsFormatBCD(format)) pair[1] = kBcd;
    else if (IsFormatFloat(format)) pair[1] = kFloatValue;
    else pair[1] = isSigned ? kSigned : kUnsigned;
    return 1;
}

DWORD ExpConvertDataFormPLC2Project(uPLCADR* address, sDISPFORMAT* display, BYTE* pair, int) {
    if (address == nullptr || display == nullptr || pair == nullptr) return 0;
    const BYTE kind = pair[0] & kKindMask, representation = pair[1];
    const bool plain = kind != kKindBit && kind != kKindText;
    // Float counts as signed; BCD, unsigned, bit and text clear the display's signed flag.
    const bool isSigned = plain && (representation == kFloatValue || representation == kSigned);
    display->flags = static_cast<BYTE>(isSigned ? display->flags | kDispSigned : display->flags & ~kDispSigned);
    // The lowest matching format id wins. If none matches, the address keeps its format and the
    // call still returns 1.
    for (WORD format = 1; format <= driverDescription().formatCount; ++format) {
        if (GetFormatProjectCode(format) != kind) continue;
        // For bit and text the kind alone decides, since their second byte is no representation.
        // Other kinds must agree on both marks, BCD and float.
        const bool matches = !plain || ((invertedMark(format) == ((pair[0] & kInvertedMark) != 0)) &&
                                        (dwordSwapMark(format) == ((pair[0] & kDwordSwapMark) != 0)) &&
                                        ((IsFormatBCD(format) != 0) == (representation == kBcd)) &&
                                        ((IsFormatFloat(format) != 0) == (representation == kFloatValue)));
        if (matches) {
            address->common.format = format;
            return 1;
        }
    }
    return 1;
}

namespace {
constexpr WORD kHexadecimalBase = 3, kDecimalBase = 2, kFloatForm = 4, kFirstSpecialForm = 128;
}  // namespace

BOOL ExpIsASCIIDataFormat(uPLCADR* address) { return address && IsTextFormat(address->common.format) ? TRUE : FALSE; }

// A signed or unsigned choice for plain binary numbers of ordinary fields
// shown in another base than hexadecimal.
BOOL ExpIsSignedUnsignedSupported(uPLCSETUP*, WORD, uPLCADR* address, WORD fieldClass, WORD base) {
    if (address == nullptr || fieldClass != 2 || base == kHexadecimalBase) return FALSE;
    const WORD format = address->common.format;
    // Keeps the format within the table that is indexed below.
    if (format < 1 || format > driverDescription().formatCount) return FALSE;
    if (IsFormatBCD(format) || format == kBit || IsTextFormat(format)) return FALSE;
    const WORD form = driverDescription().formats[format].displayForms[0][kDecimalBase];
    return form != kFloatForm && form < kFirstSpecialForm ? TRUE : FALSE;
}
