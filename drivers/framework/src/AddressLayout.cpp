// The address member accessors over the family's layout.
#include "plcframework/AddressLayout.h"

#include <algorithm>

#include "plcframework/DriverTables.h"

namespace plc {
namespace {

const AddressLayout& layout() { return driverDescription().addressLayout; }

// A place that does not fit the member's 22 bytes reads as absent, so that a
// faulty description can never reach the host's words behind the member.
constexpr bool fits(AddressFieldPlace place) {
    return place.width != 0 && place.width <= 4 && place.at + place.width <= sizeof(sPLCADRRECORD::member);
}

constexpr bool allFieldsFit(const AddressLayout& l) {
    for (const AddressFieldPlace& place : l.fields)
        if (place.width != 0 && !fits(place)) return false;
    return l.size <= sizeof(sPLCADRRECORD::member);
}
static_assert(allFieldsFit(TenByteMember()) && allFieldsFit(TenByteMemberWithOffsetHighWord()) &&
              allFieldsFit(TwelveByteMember()) && allFieldsFit(SeventeenByteMember()) &&
              allFieldsFit(SixteenByteMember()) && allFieldsFit(SixteenByteMemberWithCpuWord()) &&
              allFieldsFit(SevenByteMember()) && allFieldsFit(FileMember()) &&
              allFieldsFit(TwelveByteMemberWithArrayElement()));

bool storesByteAddresses(WORD model, WORD area) {
    return layout().wordAreasHoldByteAddresses && GetAreaElementSize(model, area) == 2;
}

// The byte position and the array flag as bits of the flags byte.
BYTE flagsMask(AddressField field) {
    if (field == AddressField::ByteIndex) return kFlagsBytePosition;
    if (field == AddressField::ArrayFlag) return kFlagsArrayElement;
    return 0;
}

BYTE storedFlags(const uPLCADR& a) {
    const AddressFieldPlace place = layout().place(AddressField::Flags);
    return fits(place) ? a.bytes[place.at] : 0;
}

bool readFlagBits(AddressField field, const uPLCADR& a, DWORD& value) {
    const BYTE mask = flagsMask(field);
    if (mask == 0) return false;
    const BYTE bits = storedFlags(a) & mask;
    value = field == AddressField::ArrayFlag ? (bits != 0 ? 1u : 0u) : bits;
    return true;
}

bool writeFlagBits(AddressField field, uPLCADR& a, DWORD value) {
    const BYTE mask = flagsMask(field);
    if (mask == 0) return false;
    const AddressFieldPlace place = layout().place(AddressField::Flags);
    if (!fits(place)) return true;
    // A byte position beyond the field's two bits is cut as a narrow field's would be.
    const BYTE bits = field == AddressField::ArrayFlag ? (value != 0 ? mask : 0) : static_cast<BYTE>(value & mask);
    a.bytes[place.at] = static_cast<BYTE>((a.bytes[place.at] & ~mask) | bits);
    return true;
}

// The segment in the low nibble of the flags byte; the high bits are the family's.
constexpr BYTE kSegmentNibble = 0x0F;

bool readSegmentNibble(AddressField field, const uPLCADR& a, DWORD& value) {
    if (field != AddressField::Segment) return false;
    value = storedFlags(a) & kSegmentNibble;
    return true;
}

bool writeSegmentNibble(AddressField field, uPLCADR& a, DWORD value) {
    if (field != AddressField::Segment) return false;
    const AddressFieldPlace place = layout().place(AddressField::Flags);
    if (!fits(place)) return true;
    a.bytes[place.at] = static_cast<BYTE>((a.bytes[place.at] & ~kSegmentNibble) | (value & kSegmentNibble));
    return true;
}

}  // namespace

AddressFieldHooks FlagsByteHooks() { return {readFlagBits, writeFlagBits}; }
AddressFieldHooks SegmentNibbleHooks() { return {readSegmentNibble, writeSegmentNibble}; }

DWORD AddressFieldValue(const uPLCADR& a, AddressField field) {
    const AddressLayout& l = layout();
    if (DWORD value = 0; l.hooks.read && l.hooks.read(field, a, value)) return value;
    const AddressFieldPlace place = l.place(field);
    if (!fits(place)) return 0;
    DWORD value = 0;
    for (BYTE i = 0; i < place.width; ++i) value |= DWORD{a.bytes[place.at + i]} << (8 * i);
    return value;
}

void SetAddressFieldValue(uPLCADR& a, AddressField field, DWORD value) {
    const AddressLayout& l = layout();
    if (l.hooks.write && l.hooks.write(field, a, value)) return;
    const AddressFieldPlace place = l.place(field);
    if (!fits(place)) return;
    for (BYTE i = 0; i < place.width; ++i) a.bytes[place.at + i] = static_cast<BYTE>(value >> (8 * i));
}

WORD AddressArea(const uPLCADR& a) { return static_cast<WORD>(AddressFieldValue(a, AddressField::Area)); }
void SetAddressArea(uPLCADR& a, WORD area) { SetAddressFieldValue(a, AddressField::Area, area); }

WORD AddressFormat(const uPLCADR& a) { return static_cast<WORD>(AddressFieldValue(a, AddressField::Format)); }
void SetAddressFormat(uPLCADR& a, WORD format) { SetAddressFieldValue(a, AddressField::Format, format); }

DWORD AddressOffset(const uPLCADR& a) {
    return AddressFieldValue(a, AddressField::Offset) | AddressFieldValue(a, AddressField::OffsetHigh) << 16;
}
void SetAddressOffset(uPLCADR& a, DWORD offset) {
    SetAddressFieldValue(a, AddressField::Offset, offset);
    SetAddressFieldValue(a, AddressField::OffsetHigh, offset >> 16);
}

DWORD LargestStoredOffset() {
    const auto bitsOf = [](AddressFieldPlace place) { return fits(place) ? 8u * place.width : 0u; };
    const unsigned bits = std::min(32u, bitsOf(layout().place(AddressField::Offset)) +
                                            (bitsOf(layout().place(AddressField::OffsetHigh)) ? 16u : 0u));
    return bits >= 32 ? 0xFFFFFFFFu : (DWORD{1} << bits) - 1;
}

WORD AddressBitField(const uPLCADR& a) {
    const auto stored = static_cast<WORD>(AddressFieldValue(a, AddressField::Bit));
    if (layout().bitStorage == BitStorage::FieldPlusOne) return stored;
    return AddressFormat(a) == FormatBit() ? static_cast<WORD>(stored + 1) : WORD{0};
}
void SetAddressBitField(uPLCADR& a, WORD bitField) {
    const bool plusOne = layout().bitStorage == BitStorage::FieldPlusOne;
    SetAddressFieldValue(a, AddressField::Bit, plusOne || bitField == 0 ? bitField : bitField - 1u);
}

BYTE AddressByteIndex(const uPLCADR& a) { return static_cast<BYTE>(AddressFieldValue(a, AddressField::ByteIndex)); }
void SetAddressByteIndex(uPLCADR& a, BYTE index) { SetAddressFieldValue(a, AddressField::ByteIndex, index); }

WORD AddressBlock(const uPLCADR& a) { return static_cast<WORD>(AddressFieldValue(a, AddressField::Block)); }
void SetAddressBlock(uPLCADR& a, WORD block) { SetAddressFieldValue(a, AddressField::Block, block); }

BYTE AddressNode(const uPLCADR& a) { return static_cast<BYTE>(AddressFieldValue(a, AddressField::Node)); }
void SetAddressNode(uPLCADR& a, BYTE node) { SetAddressFieldValue(a, AddressField::Node, node); }

WORD AddressFileNumber(const uPLCADR& a) { return static_cast<WORD>(AddressFieldValue(a, AddressField::FileNumber)); }
void SetAddressFileNumber(uPLCADR& a, WORD file) { SetAddressFieldValue(a, AddressField::FileNumber, file); }

WORD AddressElement(const uPLCADR& a) { return static_cast<WORD>(AddressFieldValue(a, AddressField::Element)); }
void SetAddressElement(uPLCADR& a, WORD element) { SetAddressFieldValue(a, AddressField::Element, element); }

WORD AddressSubElement(const uPLCADR& a) { return static_cast<WORD>(AddressFieldValue(a, AddressField::SubElement)); }
void SetAddressSubElement(uPLCADR& a, WORD subElement) {
    SetAddressFieldValue(a, AddressField::SubElement, subElement);
}

DWORD AddressPassThrough(const uPLCADR& a) { return AddressFieldValue(a, AddressField::PassThrough); }
void SetAddressPassThrough(uPLCADR& a, DWORD value) { SetAddressFieldValue(a, AddressField::PassThrough, value); }

DWORD AddressElementOffset(WORD model, const uPLCADR& a) {
    const DWORD stored = AddressOffset(a);
    return storesByteAddresses(model, AddressArea(a)) ? stored / 2 : stored;
}

DWORD StoredOffsetOfElement(WORD model, WORD area, DWORD elementOffset) {
    return storesByteAddresses(model, area) ? elementOffset * 2 : elementOffset;
}

std::size_t AddressMemberSize() { return layout().size; }

}  // namespace plc
