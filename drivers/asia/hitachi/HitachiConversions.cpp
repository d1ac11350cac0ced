// The Hitachi neutral address (node, area code, master and unit nibbles,
// slot, 32-bit byte offset, format id), moves of a project address, and the
// read blocks neutral addresses may share.
//
// Neutral address: 0 node, 1 area code (BIT addresses of the link and M
// areas take codes 3 and 4), 2 unit << 4 | master, 3 slot, 4-7 byte offset,
// 8 format id.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Hitachi.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

using namespace plc;
using namespace plc::hitachi;

namespace {

constexpr std::size_t kNeutralBytes = 9;
constexpr std::size_t kCodeAt = 1, kPartsAt = 2, kNeutralSlotAt = 3, kByteOffsetAt = 4, kNeutralFormatAt = 8;
constexpr WORD kLinkCode = 11, kMemoryCode = 12, kLinkBitCode = 3, kMemoryBitCode = 4;
constexpr BYTE kNodeSetFlag = kPlcSetupNodeIdSet;
constexpr BYTE kSpecialSwapFlag = 0x08;
constexpr std::size_t kSetupVersionAt = 57;
constexpr BYTE kSpecialSwapBefore = 54;
constexpr std::size_t kSlaveNodeAt = 26;

DWORD get32(const BYTE* at) {
    DWORD v = 0;
    std::memcpy(&v, at, 4);
    return v;
}
void put32(BYTE* at, DWORD v) { std::memcpy(at, &v, 4); }

bool nodeSet(const uPLCSETUP* setup) { return setup && (setup->common.flags & kNodeSetFlag); }

DWORD valueSize(WORD format, int length) {
    return format == kAscii || format == kAsciiInv ? static_cast<DWORD>(std::max(length, 0)) : GetFormatByteSize(format);
}

// The byte's place in the panel's word where the controller orders it the other way.
DWORD swapOffsetByteOrder(DWORD offset, WORD model, WORD area, WORD format, int length) {
    const DWORD w = GetAreaWordSize(model, area), s = valueSize(format, length);
    if (w == 2 && s <= 1) return offset ^ 1u;
    if (w == 4 && s <= 1) return (offset & ~3u) | (3u - (offset & 3u));
    if (w == 4 && s == 2) return (offset / 2) % 2 == 0 ? offset + 2 : offset - 2;
    return offset;
}

DWORD withByteIndex(DWORD offset, WORD model, const uPLCADR& address, int length) {
    const DWORD w = GetAreaWordSize(model, AddressArea(address)), s = valueSize(AddressFormat(address), length);
    if ((s == 1 && w > 1) || (s == 2 && w > 2)) return offset + AddressByteIndex(address);
    return offset;
}

bool flipsBits(WORD area) { return InAreas(ThisMember().flippedBitAreas, area); }

bool swappedForField(const uPLCSETUP* setup, WORD model, WORD area) {
    if (setup && (setup->common.flags & kSpecialSwapFlag) && setup->bytes[kSetupVersionAt] < kSpecialSwapBefore)
        return true;  // the special table swaps every area
    return IsAreaByteSwapped(model, area) != FALSE;
}

}  // namespace

DWORD ExpGetGALength() { return kNeutralBytes; }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bitOut, int keep,
                                   int length) {
    if (panel == nullptr || address == nullptr) return 0;
    const WORD model = ModelOf(setup), area = AddressArea(*address), format = AddressFormat(*address);
    const DWORD e = GetAreaElementSize(model, area);
    const std::int64_t o = std::int64_t{AddressOffset(*address)} + GetAreaOffsetBias(model, area);
    const WORD bit = static_cast<WORD>(AddressFieldValue(*address, AddressField::Bit));
    std::int64_t byteOffset = 0;
    BYTE bitByte = 0;
    if (e == 0) {
        byteOffset = o / 8;
        bitByte = static_cast<BYTE>(o % 8);
    } else if (format == kBit && !keep) {
        byteOffset = o * e + bit / 8;
        bitByte = static_cast<BYTE>(bit % 8);
        if (flipsBits(area)) byteOffset ^= 1;
    } else {
        byteOffset = o * e;
    }
    DWORD offset = static_cast<DWORD>(byteOffset);
    if (!keep) {
        offset = withByteIndex(offset, model, *address, length);
        if (IsAreaByteSwapped(model, area)) offset = swapOffsetByteOrder(offset, model, area, format, length);
    }
    WORD code = GetAreaProjectCode(model, area);
    if (!keep && format == kBit) code = code == kLinkCode ? kLinkBitCode : code == kMemoryCode ? kMemoryBitCode : code;
    std::memset(panel, 0, kNeutralBytes);
    panel[0] = nodeSet(setup) ? static_cast<BYTE>(setup->common.nodeId) : DefaultPanelNode();
    panel[kCodeAt] = static_cast<BYTE>(code);
    panel[kPartsAt] = static_cast<BYTE>(AddressPart(*address, Part::Unit) << 4 | (AddressPart(*address, Part::Master) & 0x0F));
    panel[kNeutralSlotAt] = AddressPart(*address, Part::Slot);
    put32(panel + kByteOffsetAt, offset);
    panel[kNeutralFormatAt] = static_cast<BYTE>(format);
    if (bitOut) *bitOut = bitByte;
    return 1;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* extra, int length, int) {
    if (address == nullptr || panel == nullptr) return 0;
    const WORD model = ModelOf(setup);
    const bool plain = extra == nullptr, bitForm = extra && (extra[0] & 0x3F) == 0;
    const DWORD d = bitForm ? extra[1] : 0;
    WORD code = panel[kCodeAt];
    const WORD neutralFormat = panel[kNeutralFormatAt];
    if (code == kLinkBitCode) code = kLinkCode;
    else if (code == kMemoryBitCode) code = kMemoryCode;
    WORD area = GetModelDefaultArea(model);
    std::int64_t value = GetAreaMinOffset(model, area);
    WORD bit = 0;
    BYTE position = 0;
    for (WORD i = 1; i <= ThisMember().areaCount; ++i) {
        if (GetAreaProjectCode(model, i) != code || !IsAreaAvailable(model, i)) continue;
        if (i <= 4 && (panel[kPartsAt] & 0x0F) != 0) continue;
        DWORD o = get32(panel + kByteOffsetAt);
        if (!plain && swappedForField(setup, model, i)) o = swapOffsetByteOrder(o, model, i, AddressFormat(*address), length);
        if (flipsBits(i) && neutralFormat == kBit) o ^= 1u;
        const DWORD e = GetAreaElementSize(model, i);
        area = i;
        if (e == 0) {
            value = std::int64_t{o} * 8 + d - GetAreaOffsetBias(model, i);
            bit = static_cast<WORD>(d);
            position = 0;
        } else {
            value = o / e - std::int64_t{GetAreaOffsetBias(model, i)};
            bit = bitForm ? static_cast<WORD>(d + (o % e) * 8) : 0;
            position = plain || bitForm ? 0 : static_cast<BYTE>(o % e);
        }
        if (value >= 0 && value <= 0xFFFF && SpinAreaOffset(model, static_cast<LONG>(value), 0, i, 0, 0, 2) == value)
            break;
    }
    // No area took the offset: one from an uploaded image may lie beyond every
    // area, and the address must not name a place its area lacks.
    if (value < GetAreaMinOffset(model, area) || value > GetAreaMaxOffset(model, area) || value > LargestStoredOffset())
        value = GetAreaMinOffset(model, area);
    SetAddressArea(*address, area);
    SetAddressOffset(*address, static_cast<DWORD>(value));
    SetAddressFieldValue(*address, AddressField::Bit, bit);
    SetAddressByteIndex(*address, position);
    if (ThisMember().neutralFormat) SetAddressFormat(*address, neutralFormat);
    SetAddressPart(*address, Part::Master, panel[kPartsAt] & 0x0F);
    SetAddressPart(*address, Part::Unit, panel[kPartsAt] >> 4);
    SetAddressPart(*address, Part::Slot, panel[kNeutralSlotAt]);
    SetAddressNode(*address, plain ? panel[0] : BYTE{0xFF});
    if (nodeSet(setup)) {
        const WORD node = panel[0];
        std::memcpy(address->bytes + kSlaveNodeAt, &node, 2);
    }
    return 1;
}

LONG MoveProjectAddress(uPLCADR* address, uPLCSETUP* setup, int wholeWord, int upward, LONG count, int unit) {
    if (address == nullptr || setup == nullptr || count <= 0 || unit != 1) return -1;
    const WORD model = ModelOf(setup), area = AddressArea(*address);
    const WORD format = wholeWord ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
    const std::int64_t size = format == kAscii || format == kAsciiInv ? 1 : GetFormatByteSize(format);
    const std::int64_t w = GetAreaWordSize(model, area), e = GetAreaElementSize(model, area);
    std::int64_t step = 0, reserve = 0;
    if (e == 0) {
        if (wholeWord) {
            step = w * (count / std::max<std::int64_t>(w, 1)) * 8;
            reserve = w * 8;
        } else {
            step = std::int64_t{count} * 8;
            reserve = size == 0 ? 0 : size * 8 - 1;
        }
    } else {
        step = count / e;
        reserve = size > e ? size / e - 1 : 0;
        if (size < e) {
            if (wholeWord) SetAddressFieldValue(*address, AddressField::Bit, 0);
            const std::int64_t rest = count % e;
            if (rest != 0) {
                if (size > 2) return 1;
                if (size == 1 || size == 2) {
                    std::int64_t position = AddressByteIndex(*address) + (upward ? rest : -rest);
                    if (position >= e) {
                        position -= e;
                        ++step;
                    } else if (position < 0) {
                        position += e;
                        --step;
                    }
                    SetAddressByteIndex(*address, static_cast<BYTE>(position));
                }
            }
        }
    }
    std::int64_t offset = std::int64_t{AddressOffset(*address)} + (upward ? step : -step);
    LONG result = 0;
    const std::int64_t top = std::int64_t{GetAreaMaxOffset(model, area)} - reserve, bottom = GetAreaMinOffset(model, area);
    if (upward && top < offset) {
        offset = top;
        result = 2;
    } else if (!upward && offset < bottom) {
        offset = bottom;
        result = 2;
    }
    SetAddressOffset(*address, static_cast<DWORD>(std::max<std::int64_t>(offset, 0)));
    return result;
}

DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    const BYTE fa = first[kNeutralFormatAt], fb = second[kNeutralFormatAt];
    if ((fa == kAscii) != (fb == kAscii) && fa != fb) return 0;
    if (first[0] != second[0] || first[kPartsAt] != second[kPartsAt] || first[kNeutralSlotAt] != second[kNeutralSlotAt]) return 0;
    const BYTE a = first[kCodeAt], b = second[kCodeAt];
    if (a == b) return 1;
    const BYTE low = std::min(a, b), high = std::max(a, b);
    return (low == 0 || low == 1 || low == 3 || low == 4) && high == low + 8;
}

DWORD ExpGetByteOffsetAndLengthForOpt(BYTE* panel, uPLCSETUP*, DWORD length, DWORD wordAlign, DWORD* lengthOut) {
    if (panel == nullptr) return 0;
    const DWORD offset = get32(panel + kByteOffsetAt);
    if (lengthOut) *lengthOut = wordAlign ? (length + 1) & ~1u : length;
    return wordAlign ? offset & ~1u : offset;
}

DWORD ExpSetPLCAddressForOpt(BYTE* out, BYTE* in, uPLCSETUP*) {
    if (out == nullptr || in == nullptr) return 0;
    std::memmove(out, in, kNeutralBytes);
    const BYTE code = out[kCodeAt];
    if (code == 0 || code == 1 || code == 3 || code == 4) out[kCodeAt] = static_cast<BYTE>(code + 8);
    const DWORD offset = get32(out + kByteOffsetAt) & ~1u;
    put32(out + kByteOffsetAt, offset);
    return offset;
}
