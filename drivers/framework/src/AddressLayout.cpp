// The address member accessors over the family's layout.
#include "plcframework/AddressLayout.h"

#include <cstring>

#include "plcframework/DriverTables.h"

namespace plc {
namespace {

bool isShort() { return driverDescription().addressLayout.member == AddressMember::Short7; }

bool isWide() { return driverDescription().addressLayout.member == AddressMember::Long12; }

// The 12-byte member's fields behind the common member's format and area.
constexpr std::size_t kWideOffsetAt = 5, kWideBitAt = 9, kWideByteIndexAt = 11;
template <typename T>
T wideField(const uPLCADR& a, std::size_t at) {
    T value;
    std::memcpy(&value, a.bytes + at, sizeof value);
    return value;
}
template <typename T>
void setWideField(uPLCADR& a, std::size_t at, T value) {
    std::memcpy(a.bytes + at, &value, sizeof value);
}

bool highWord() { return !isShort() && driverDescription().addressLayout.offsetHighWord; }

bool storesByteAddresses(WORD model, WORD area) {
    return driverDescription().addressLayout.wordAreasHoldByteAddresses && GetAreaElementSize(model, area) == 2;
}

}  // namespace

WORD AddressArea(const uPLCADR& a) { return isShort() ? a.reference.area : a.common.area; }
void SetAddressArea(uPLCADR& a, WORD area) {
    if (isShort()) a.reference.area = area;
    else a.common.area = area;
}

WORD AddressFormat(const uPLCADR& a) { return isShort() ? a.reference.format : a.common.format; }
void SetAddressFormat(uPLCADR& a, WORD format) {
    if (isShort()) a.reference.format = static_cast<BYTE>(format);
    else a.common.format = format;
}

DWORD AddressOffset(const uPLCADR& a) {
    if (isShort()) return a.reference.offset;
    if (isWide()) return wideField<DWORD>(a, kWideOffsetAt);
    return highWord() ? a.common.offset | DWORD{a.common.block} << 16 : a.common.offset;
}
void SetAddressOffset(uPLCADR& a, DWORD offset) {
    if (isShort()) {
        a.reference.offset = static_cast<WORD>(offset);
        return;
    }
    if (isWide()) {
        setWideField<DWORD>(a, kWideOffsetAt, offset);
        return;
    }
    a.common.offset = static_cast<WORD>(offset);
    if (highWord()) a.common.block = static_cast<WORD>(offset >> 16);
}

WORD AddressBitField(const uPLCADR& a) {
    if (isWide()) return wideField<WORD>(a, kWideBitAt);
    if (!isShort()) return a.common.bit;
    return a.reference.format == FormatBit() ? static_cast<WORD>(a.reference.bit + 1) : WORD{0};
}
void SetAddressBitField(uPLCADR& a, WORD bitField) {
    if (isWide()) setWideField<WORD>(a, kWideBitAt, bitField);
    else if (isShort()) a.reference.bit = static_cast<BYTE>(bitField ? bitField - 1 : 0);
    else a.common.bit = bitField;
}

BYTE AddressByteIndex(const uPLCADR& a) {
    if (isWide()) return a.bytes[kWideByteIndexAt];
    return isShort() ? 0 : a.common.byteIndex;
}
void SetAddressByteIndex(uPLCADR& a, BYTE index) {
    if (isWide()) a.bytes[kWideByteIndexAt] = index;
    else if (!isShort()) a.common.byteIndex = index;
}

// A family whose block word holds the offset's high word, or whose member
// has a 32-bit offset, has no blocks.
WORD AddressBlock(const uPLCADR& a) {
    if (isShort()) return a.reference.node;
    return highWord() || isWide() ? WORD{0} : a.common.block;
}
void SetAddressBlock(uPLCADR& a, WORD block) {
    if (isShort()) a.reference.node = static_cast<BYTE>(block);
    else if (!highWord() && !isWide()) a.common.block = block;
}

BYTE AddressNode(const uPLCADR& a) { return isShort() ? 0 : a.common.node; }
void SetAddressNode(uPLCADR& a, BYTE node) {
    if (!isShort()) a.common.node = node;
}

DWORD AddressElementOffset(WORD model, const uPLCADR& a) {
    const DWORD stored = AddressOffset(a);
    return storesByteAddresses(model, AddressArea(a)) ? stored / 2 : stored;
}

DWORD StoredOffsetOfElement(WORD model, WORD area, DWORD elementOffset) {
    return storesByteAddresses(model, area) ? elementOffset * 2 : elementOffset;
}

std::size_t AddressMemberSize() { return isShort() ? 7 : highWord() || isWide() ? 12 : 10; }

}  // namespace plc
