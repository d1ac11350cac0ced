// The controller form of an address (node, area code, 32-bit byte address,
// then the member's bytes) and the read optimisation over it.
//
// Bit areas count bits: the byte address is (base + offset) div 8 and the
// bit (base + offset) mod 8. Register areas count elements: the byte
// address is element size x (base + offset), plus the bit's byte of a BIT
// value or the byte position of a value narrower than the element.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "JetterFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"
#include "sDISPFORMAT.h"
#include "tagFIELDREC.h"

using namespace plc;
using namespace plc::jetter;

namespace {

constexpr BYTE kBitClass = 0;

std::int64_t largestOffset() { return LargestStoredOffset(); }

bool nodeSet(const uPLCSETUP* setup) { return setup && (setup->common.flags & kPlcSetupNodeIdSet); }

// The byte position counts where a one-byte value lies in a wider element or
// a two-byte value in a four-byte one.
bool positionCounts(int formatSize, int elementSize) {
    return (formatSize == 1 && elementSize > 1) || (formatSize == 2 && elementSize > 2);
}

struct Found {
    std::int64_t offset;
    WORD bit;
    BYTE position;
};

// Bytes of the controller's address per offset, and the width in which
// positions count.
DWORD addressUnit(WORD model, WORD area) {
    const BYTE unit = RowOf(model, area).addressUnit;
    return unit != 0 ? unit : GetAreaElementSize(model, area);
}
// A byte position as the controller counts it: mirrored inside a 2-byte
// element of the areas that keep the other byte order.
DWORD controllerPosition(WORD model, WORD area, DWORD position) {
    return IsAreaByteSwapped(model, area) && addressUnit(model, area) == 2 ? position ^ 1u : position;
}

Found projectOf(WORD model, WORD area, DWORD byteAddress, bool plain, bool bitClass, DWORD bit) {
    const std::int64_t base = GetAreaOffsetBias(model, area);
    const DWORD unit = addressUnit(model, area);
    if (unit == 0) return {std::int64_t{byteAddress} * 8 + bit - base, 0, 0};
    const std::int64_t offset = std::int64_t{byteAddress / unit} - base;
    const DWORD rest = controllerPosition(model, area, byteAddress % unit);
    if (plain) return {offset, 0, 0};
    if (bitClass) return {offset, static_cast<WORD>(rest * 8 + bit + 1), 0};
    return {offset, 0, static_cast<BYTE>(rest)};
}

DWORD controllerAddress(const BYTE* panel) {
    DWORD v = 0;
    std::memcpy(&v, panel + NeutralByteAt(), ThisMember().controllerAddressBytes);
    return v;
}
void setControllerAddress(BYTE* panel, std::int64_t value) {
    const std::int64_t largest = ThisMember().controllerAddressBytes == 2 ? 0xFFFF : 0xFFFFFFFF;
    const DWORD v = static_cast<DWORD>(std::clamp<std::int64_t>(value, 0, largest));
    std::memcpy(panel + NeutralByteAt(), &v, ThisMember().controllerAddressBytes);
}

bool inRange(WORD model, WORD area, std::int64_t offset) {
    return offset >= 0 && offset <= largestOffset() &&
           SpinOffset(model, offset, 0, area, 0, 0, 2) == offset;
}

}  // namespace

// A member on the framework's neutral address: node, area code and 16-bit position.
constexpr DWORD kFrameworkNeutralBytes = 5;

DWORD ExpGetGALength() {
    return ThisMember().frameworkConversion ? kFrameworkNeutralBytes : ThisMember().controllerSize;
}

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bitOut, int raw, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    if (ThisMember().frameworkConversion) return ConvertAddressToPanel(panel, *address, setup, bitOut, raw, length);
    const WORD model = ModelOf(setup), area = AddressArea(*address), format = AddressFormat(*address);
    const std::int64_t element = std::int64_t{GetAreaOffsetBias(model, area)} + AddressOffset(*address);
    const DWORD unit = addressUnit(model, area);
    const int width = GetAreaElementSize(model, area);
    const WORD bit = AddressBitField(*address);
    std::int64_t byteAddress = 0;
    BYTE bitNumber = 0;
    if (unit == 0) {
        // Bit areas may begin at offset 1 with base -1: the element is never negative.
        const std::int64_t bits = element < 0 ? 0 : element;
        byteAddress = bits / 8;
        bitNumber = static_cast<BYTE>(bits % 8);
    } else if (format == kBit && bit >= 1 && !raw) {
        byteAddress = unit * element + controllerPosition(model, area, (bit - 1) / 8u);
        bitNumber = static_cast<BYTE>((bit - 1) % 8);
    } else {
        byteAddress = unit * element;
        if (!raw && positionCounts(GetFormatByteSize(format), width))
            byteAddress += controllerPosition(model, area, AddressByteIndex(*address));
    }
    std::memset(panel, 0, ThisMember().controllerSize);
    const WORD node = nodeSet(setup) ? WORD{setup->common.nodeId} : DefaultPanelNode();
    if (ThisMember().nodeWord) std::memcpy(panel + kNeutralNodeAt, &node, 2);
    else panel[kNeutralNodeAt] = static_cast<BYTE>(node);
    panel[NeutralCodeAt()] = static_cast<BYTE>(GetAreaProjectCode(model, area));
    setControllerAddress(panel, byteAddress);
    for (const ControllerByte& b : ThisMember().controllerBytes) panel[b.at] = address->bytes[b.from];
    if (bitOut) *bitOut = bitNumber;
    return 1;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int,
                                   int panelLength) {
    if (address == nullptr || panel == nullptr) return 0;
    if (ThisMember().frameworkConversion) return ConvertAddressFromPanel(*address, panel, setup, dataForm, panelLength);
    const WORD model = ModelOf(setup);
    const bool plain = dataForm == nullptr;
    const bool bitClass = !plain && (dataForm[0] & 0x3F) == kBitClass;
    const DWORD bit = bitClass ? dataForm[1] % 8u : 0;
    const DWORD byteAddress = controllerAddress(panel);
    WORD area = 0;
    Found found{};
    bool fits = false;
    for (WORD candidate = 1; candidate <= ThisMember().areaCount && !fits; ++candidate) {
        if (GetAreaProjectCode(model, candidate) != panel[NeutralCodeAt()]) continue;
        if (!IsAreaAvailable(model, candidate) && !IsAreaAvailableSpecial(model, candidate)) continue;
        area = candidate;
        found = projectOf(model, candidate, byteAddress, plain, bitClass, bit);
        fits = inRange(model, candidate, found.offset);
    }
    if (area == 0) {
        area = GetModelDefaultArea(model);
        found = {GetAreaMinOffset(model, area), 1, 0};
    } else if (!fits) {
        // No area holds the address (an image of another controller): the
        // last area of the code, at an offset it has.
        found.offset = found.offset >= 0 && found.offset <= largestOffset()
                           ? SpinOffset(model, found.offset, 0, area, 0, 0, 2)
                           : GetAreaMinOffset(model, area);
    }
    SetAddressArea(*address, area);
    SetAddressOffset(*address, static_cast<DWORD>(found.offset));
    SetAddressBitField(*address, found.bit);
    SetAddressByteIndex(*address, found.position);
    const WORD node = ThisMember().nodeWord ? static_cast<WORD>(panel[0] | panel[1] << 8) : panel[kNeutralNodeAt];
    const WORD stored = plain ? node : ThisMember().nodeWithFormat;
    if (ThisMember().nodeWord) std::memcpy(address->bytes, &stored, 2);
    else SetAddressNode(*address, static_cast<BYTE>(stored));
    if (nodeSet(setup)) std::memcpy(address->bytes + kFieldControllerAt, &node, 2);
    for (const ControllerByte& b : ThisMember().controllerBytes) {
        address->bytes[b.back] = panel[b.at];
        if (b.backWidth == 2) address->bytes[b.back + 1] = 0;
    }
    return 1;
}

// Reads merge within one node and area (and where the member says so, one
// slot, axis or motor), and never over a text or a float where the member
// keeps them apart.
DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    const Member& member = ThisMember();
    if (std::memcmp(first, second, NeutralByteAt()) != 0) return 0;  // node and area code
    for (const ControllerByte& b : member.controllerBytes)
        if (b.compared && first[b.at] != second[b.at]) return 0;
    if (const BYTE at = member.mergeFormatAt; at != 0) {
        const auto mergeable = [at](const BYTE* p) { return p[at] != kAscii && p[at] != kFloat; };
        if (!mergeable(first) || !mergeable(second)) return 0;
    }
    return 1;
}

BOOL ExpIsASCIIDataFormat(uPLCADR* address) {
    if (address == nullptr) return FALSE;
    const WORD format = AddressFormat(*address);
    return format < 32 && (ThisMember().textFormats & (1u << format)) ? TRUE : FALSE;
}

DWORD ExpSetPLCAddressForOpt(BYTE* out, BYTE* in, uPLCSETUP*) {
    if (out == nullptr || in == nullptr) return 0;
    std::memcpy(out, in, ExpGetGALength());
    return 1;
}

DWORD ExpGetByteOffsetAndLengthForOpt(BYTE* panel, uPLCSETUP*, DWORD length, DWORD, DWORD* lengthOut) {
    if (lengthOut) *lengthOut = length;
    return panel ? controllerAddress(panel) : 0;
}

// The field's signed flag, and the address byte that mirrors it where the
// member keeps one (elsewhere that record byte belongs to the address).
tagFIELDREC* ExpOnSignedUnsigned(tagFIELDREC* field, int isSigned) {
    if (field == nullptr) return field;
    field->display.flags = static_cast<BYTE>(isSigned ? field->display.flags | kDispSigned
                                                      : field->display.flags & ~kDispSigned);
    if (const BYTE at = ThisMember().signedAt; at != 0) field->address.bytes[at] = isSigned ? 1 : 0;
    return field;
}

// The controller id of a controller-form address, where the member's node is one.
DWORD ExpGetSlaveIDFromGA(BYTE* panel, uPLCSETUP*, WORD* id) {
    if (panel == nullptr || id == nullptr || !ThisMember().nodeWord) return 0;
    *id = static_cast<WORD>(panel[0] | panel[1] << 8);
    return 1;
}
