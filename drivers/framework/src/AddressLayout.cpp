// The address member accessors over the family's layout.
#include "plcframework/AddressLayout.h"

#include "plcframework/DriverTables.h"

namespace plc {
namespace {

bool isShort() { return driverDescription().addressLayout.member == AddressMember::Short7; }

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

WORD AddressOffset(const uPLCADR& a) { return isShort() ? a.reference.offset : a.common.offset; }
void SetAddressOffset(uPLCADR& a, WORD offset) {
    if (isShort()) a.reference.offset = offset;
    else a.common.offset = offset;
}

WORD AddressBitField(const uPLCADR& a) {
    if (!isShort()) return a.common.bit;
    return a.reference.format == FormatBit() ? static_cast<WORD>(a.reference.bit + 1) : WORD{0};
}
void SetAddressBitField(uPLCADR& a, WORD bitField) {
    if (isShort()) a.reference.bit = static_cast<BYTE>(bitField ? bitField - 1 : 0);
    else a.common.bit = bitField;
}

BYTE AddressByteIndex(const uPLCADR& a) { return isShort() ? 0 : a.common.byteIndex; }
void SetAddressByteIndex(uPLCADR& a, BYTE index) {
    if (!isShort()) a.common.byteIndex = index;
}

WORD AddressBlock(const uPLCADR& a) { return isShort() ? a.reference.node : a.common.block; }
void SetAddressBlock(uPLCADR& a, WORD block) {
    if (isShort()) a.reference.node = static_cast<BYTE>(block);
    else a.common.block = block;
}

BYTE AddressNode(const uPLCADR& a) { return isShort() ? 0 : a.common.node; }
void SetAddressNode(uPLCADR& a, BYTE node) {
    if (!isShort()) a.common.node = node;
}

WORD AddressElementOffset(WORD model, const uPLCADR& a) {
    const WORD stored = AddressOffset(a);
    return storesByteAddresses(model, AddressArea(a)) ? static_cast<WORD>(stored / 2) : stored;
}

WORD StoredOffsetOfElement(WORD model, WORD area, WORD elementOffset) {
    return storesByteAddresses(model, area) ? static_cast<WORD>(elementOffset * 2) : elementOffset;
}

std::size_t AddressMemberSize() { return isShort() ? 7 : 10; }

}  // namespace plc
