// The family's address member inside uPLCADR, described as data: every field
// of the member with its byte position and width, read and written through
// one set of accessors so that every framework routine works on any family's
// member. The landed members are rows of that data:
//  - the 10-byte member (node 0, format 1-2, area 3-4, offset 5-6, 1-based
//    bit field 7-8, byte index 9, block 10-11), also with the offset's high
//    word in 10-11 instead of a block;
//  - the 12-byte member (node 0, format 1-2, area 3-4, offset 5-8, 1-based
//    bit field 9-10, byte index 11; no block);
//  - the 7-byte member (block 0, offset 1-2, format 3, bit number 4, area
//    5-6), whose word areas may store byte addresses (word number x 2, + 1
//    for the right-hand byte);
//  - the 17-byte member of the symbol-addressed families: the 12-byte member
//    followed by the bound tag's native format 12-13, a value count 14-15
//    and an array flag 16;
//  - the segmented member: the 12-byte member followed by a segment byte 12
//    and a byte-boolean flag 13; also with the segment in the low nibble of a
//    flags byte 12, a native format 13-16 and a value index 17;
//  - the 16-byte member (node 0, format 1-4, area 5-8, offset 9-10, 1-based
//    bit field 11-14, byte index 15), also with a CPU word in 16-17;
//  - the 12-byte member with an array element: array flag 12, element index
//    13-14, lower bound 15-16, upper bound 17-18;
//  - the keyed member (node 0, format 1-2, area 3-4, 32-bit offset 9-12,
//    1-based bit field 13-14, flags byte 15 holding the byte position in
//    bits 0-1 and the array flag in bit 2, element index 16-17, bounds 18-21);
//  - the 10-byte member with a channel 12-13 and a setpoint group 14-15
//    behind the block word, which holds a CPU id;
//  - the file member of data-table controllers (node 0, format 1-2, file
//    type 3-4, a pass-through byte 5, file number 6-7, element 8-9,
//    sub-element 10-11, bit number 12-13, byte select 14).
// The accessors always speak the framework's terms: a 1-based bit field
// (0 = the whole element) and, through AddressElementOffset, the element
// offset that the area tables count in.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

#include "uPLCADR.h"
#include "win32/types.h"

namespace plc {

// The fields an address member may have. The area is the file type of a
// file member; the offset is what the area tables count (a file member's
// element).
enum class AddressField : BYTE {
    Node,
    Format,
    Area,
    Offset,
    OffsetHigh,   // bits 16-31 of an offset whose low word sits elsewhere
    FileNumber,
    Element,
    SubElement,
    Bit,
    ByteIndex,    // byte or word select inside a wider element
    PassThrough,  // carried unchanged into and out of the neutral address
    Block,
    NativeFormat,  // data format of the tag the address was bound to, 0 = none
    ValueCount,    // bytes of a string or of a whole array ("(n)" of the address text)
    ArrayFlag,     // 1: the address names a whole array
    Segment,       // memory segment of a segmented controller memory (a CoDeSys POURef)
    ByteBoolean,   // 1: a BOOL held in a whole byte
    ElementIndex,  // index of the addressed element of an array
    LowerBound,    // lowest element index of the array
    UpperBound,    // highest element index of the array
    Flags,         // a flags byte that other fields may keep bits of (FlagsByteHooks)
    Channel,       // the loop or bundle channel of a controller addressed by parameter
    SetpointGroup, // the setpoint group of such a parameter, 0 outside the setpoint areas
    Count
};
inline constexpr std::size_t kAddressFieldCount = static_cast<std::size_t>(AddressField::Count);

// Where a field lives in the member: little-endian, 1, 2 or 4 bytes wide;
// width 0 means the member has no such field (it reads 0, writes are dropped).
struct AddressFieldPlace {
    BYTE at = 0;
    BYTE width = 0;
};

// How the bit field is stored.
enum class BitStorage : BYTE {
    FieldPlusOne,       // the bit number + 1, 0 = the whole element
    NumberOfBitFormat,  // the bit number itself, which only a BIT address uses
};

// A family whose member does not fit places and widths reads and writes a
// field itself: answering true takes the hook's value (or write), false
// falls back to the field's place.
struct AddressFieldHooks {
    bool (*read)(AddressField field, const uPLCADR& address, DWORD& value) = nullptr;
    bool (*write)(AddressField field, uPLCADR& address, DWORD value) = nullptr;
};

// One row entry: a field and its place.
struct AddressFieldAt {
    AddressField field;
    BYTE at;
    BYTE width;
};
using AddressFieldPlaces = std::array<AddressFieldPlace, kAddressFieldCount>;

constexpr AddressFieldPlaces AddressPlaces(std::initializer_list<AddressFieldAt> row) {
    AddressFieldPlaces places{};
    for (const AddressFieldAt& f : row) places[static_cast<std::size_t>(f.field)] = {f.at, f.width};
    return places;
}

struct AddressLayout {
    AddressFieldPlaces fields = AddressPlaces({{AddressField::Node, 0, 1},
                                               {AddressField::Format, 1, 2},
                                               {AddressField::Area, 3, 2},
                                               {AddressField::Offset, 5, 2},
                                               {AddressField::Bit, 7, 2},
                                               {AddressField::ByteIndex, 9, 1},
                                               {AddressField::Block, 10, 2}});
    BitStorage bitStorage = BitStorage::FieldPlusOne;
    // Bytes of the member: what a tag hands to a field by default.
    BYTE size = 10;
    // Word areas (element size 2) hold byte addresses in the offset field.
    bool wordAreasHoldByteAddresses = false;
    // The 10-byte member's neutral address has 6 bytes: node, area code and a
    // 32-bit position, in which bit areas count bits rather than bytes.
    bool widePanelAddress = false;
    // The neutral address of the 7-byte member: 4 bytes (member byte 0,
    // offset word, area code); the member keeps no node.
    bool shortPanelAddress = false;
    // Where a neutral address of the family's own layout holds the byte
    // position that the read optimiser compares (little-endian); width 0:
    // where the forms above hold it.
    AddressFieldPlace neutralPosition;
    AddressFieldHooks hooks;

    constexpr AddressFieldPlace place(AddressField field) const {
        return fields[static_cast<std::size_t>(field)];
    }
    constexpr void set(AddressField field, BYTE at, BYTE width) {
        fields[static_cast<std::size_t>(field)] = {at, width};
    }
};

// The landed members as rows of data.
// The 10-byte member with its block word.
constexpr AddressLayout TenByteMember() { return {}; }
// The 10-byte member of a family without blocks whose areas number beyond
// 65535: the block word holds the offset's high word, the member spans 12 bytes.
constexpr AddressLayout TenByteMemberWithOffsetHighWord() {
    AddressLayout l;
    l.set(AddressField::Block, 0, 0);
    l.set(AddressField::OffsetHigh, 10, 2);
    l.size = 12;
    return l;
}
// The 10-byte member of a family whose area fits one byte and whose every
// address names a CPU: the area at 3, the CPU id in the block's place at 4,
// no block word behind the member.
constexpr AddressLayout TenByteMemberWithCpuByte() {
    AddressLayout l;
    l.set(AddressField::Area, 3, 1);
    l.set(AddressField::Block, 4, 1);
    return l;
}
// The 10-byte member of controllers addressed by parameter number (the
// offset), CPU id (the block word at 10), channel (12) and setpoint group
// (14); the areas' range columns give each number's range and radix.
constexpr AddressLayout TenByteMemberWithChannel() {
    AddressLayout l;
    l.set(AddressField::Channel, 12, 2);
    l.set(AddressField::SetpointGroup, 14, 2);
    l.size = 16;
    return l;
}
// The 11-byte member: the offset at 6 (byte 5 stays the host's), the bit
// number + 1 at 8, the byte select at 10, no block.
constexpr AddressLayout ElevenByteMember() {
    AddressLayout l;
    l.fields = AddressPlaces({{AddressField::Node, 0, 1},
                              {AddressField::Format, 1, 2},
                              {AddressField::Area, 3, 2},
                              {AddressField::Offset, 6, 2},
                              {AddressField::Bit, 8, 2},
                              {AddressField::ByteIndex, 10, 1}});
    l.size = 11;
    return l;
}
// The 12-byte member: a 32-bit offset, no block.
constexpr AddressLayout TwelveByteMember() {
    AddressLayout l;
    l.fields = AddressPlaces({{AddressField::Node, 0, 1},
                              {AddressField::Format, 1, 2},
                              {AddressField::Area, 3, 2},
                              {AddressField::Offset, 5, 4},
                              {AddressField::Bit, 9, 2},
                              {AddressField::ByteIndex, 11, 1}});
    l.size = 12;
    return l;
}
// The 12-byte member with what a symbol tag adds: the tag's own data format,
// the byte count of a string or whole array and the array flag.
constexpr AddressLayout SeventeenByteMember() {
    AddressLayout l = TwelveByteMember();
    l.set(AddressField::NativeFormat, 12, 2);
    l.set(AddressField::ValueCount, 14, 2);
    l.set(AddressField::ArrayFlag, 16, 1);
    l.size = 17;
    return l;
}
// The 12-byte member of an address that may name one element of an array:
// the array flag, the element's index and the array's declared bounds.
constexpr AddressLayout TwelveByteMemberWithArrayElement() {
    AddressLayout l = TwelveByteMember();
    l.set(AddressField::ArrayFlag, 12, 1);
    l.set(AddressField::ElementIndex, 13, 2);
    l.set(AddressField::LowerBound, 15, 2);
    l.set(AddressField::UpperBound, 17, 2);
    l.size = 19;
    return l;
}
// A flags byte that keeps the byte position inside a wider value in bits
// 0-1 and the array flag in bit 2; the other bits belong to the family.
inline constexpr BYTE kFlagsBytePosition = 0x03;
inline constexpr BYTE kFlagsArrayElement = 0x04;
AddressFieldHooks FlagsByteHooks();
// The member of controllers that name a variable by a 32-bit key: bytes 5-8
// are unused, the key at 9, the bit at 13, the flags byte at 15, then the
// element index and the array's bounds.
inline AddressLayout KeyedArrayMember() {
    AddressLayout l;
    l.fields = AddressPlaces({{AddressField::Node, 0, 1},
                              {AddressField::Format, 1, 2},
                              {AddressField::Area, 3, 2},
                              {AddressField::Offset, 9, 4},
                              {AddressField::Bit, 13, 2},
                              {AddressField::Flags, 15, 1},
                              {AddressField::ElementIndex, 16, 2},
                              {AddressField::LowerBound, 18, 2},
                              {AddressField::UpperBound, 20, 2}});
    l.size = 22;
    l.hooks = FlagsByteHooks();
    return l;
}
// The 12-byte member followed by a memory segment (12) and a byte-boolean
// flag (13): the segmented soft controllers, whose address names the segment
// beside the offset.
constexpr AddressLayout SegmentedMember() {
    AddressLayout l = TwelveByteMember();
    l.set(AddressField::Segment, 12, 1);
    l.set(AddressField::ByteBoolean, 13, 1);
    l.size = 14;
    return l;
}
// The segmented member of the Ethernet soft controllers: behind the 12-byte
// member a flags byte whose low nibble is the segment (the family keeps its
// marks in the high bits), the native format of the bound variable (32 bits)
// and the index of the value inside that native value.
AddressFieldHooks SegmentNibbleHooks();
inline AddressLayout SegmentNibbleMember() {
    AddressLayout l = TwelveByteMember();
    l.set(AddressField::Flags, 12, 1);
    l.set(AddressField::Segment, 12, 1);
    l.set(AddressField::NativeFormat, 13, 4);
    l.set(AddressField::ElementIndex, 17, 1);
    l.size = 18;
    l.hooks = SegmentNibbleHooks();
    return l;
}
// The 16-byte member: 32-bit format, area and bit fields (format at 1, area
// at 5, offset at 9, the 1-based bit field at 11, the byte index at 15).
constexpr AddressLayout SixteenByteMember() {
    AddressLayout l;
    l.fields = AddressPlaces({{AddressField::Node, 0, 1},
                              {AddressField::Format, 1, 4},
                              {AddressField::Area, 5, 4},
                              {AddressField::Offset, 9, 2},
                              {AddressField::Bit, 11, 4},
                              {AddressField::ByteIndex, 15, 1}});
    l.size = 16;
    return l;
}
// The 16-byte member with a CPU number in the word at 16; the CPU number is
// the member's second address element, so it takes the block's place (the
// reference page edits it as its second number).
constexpr AddressLayout SixteenByteMemberWithCpuWord() {
    AddressLayout l = SixteenByteMember();
    l.set(AddressField::Block, 16, 2);
    l.size = 18;
    return l;
}
// The 7-byte member of the serial reference family: no node, the block in byte 0.
constexpr AddressLayout SevenByteMember() {
    AddressLayout l;
    l.fields = AddressPlaces({{AddressField::Block, 0, 1},
                              {AddressField::Offset, 1, 2},
                              {AddressField::Format, 3, 1},
                              {AddressField::Bit, 4, 1},
                              {AddressField::Area, 5, 2}});
    l.bitStorage = BitStorage::NumberOfBitFormat;
    l.size = 7;
    l.shortPanelAddress = true;
    return l;
}
// The file member of data-table controllers; the offset the area tables
// count is the element.
constexpr AddressLayout FileMember() {
    AddressLayout l;
    l.fields = AddressPlaces({{AddressField::Node, 0, 1},
                              {AddressField::Format, 1, 2},
                              {AddressField::Area, 3, 2},
                              {AddressField::PassThrough, 5, 1},
                              {AddressField::FileNumber, 6, 2},
                              {AddressField::Element, 8, 2},
                              {AddressField::Offset, 8, 2},
                              {AddressField::SubElement, 10, 2},
                              {AddressField::Bit, 12, 2},
                              {AddressField::ByteIndex, 14, 1}});
    l.bitStorage = BitStorage::NumberOfBitFormat;
    l.size = 15;
    return l;
}

// One field as stored, through the family's layout (0 for a field the member
// lacks); writing cuts the value to the field's width.
DWORD AddressFieldValue(const uPLCADR& address, AddressField field);
void SetAddressFieldValue(uPLCADR& address, AddressField field, DWORD value);

WORD AddressArea(const uPLCADR& address);
void SetAddressArea(uPLCADR& address, WORD area);
WORD AddressFormat(const uPLCADR& address);
void SetAddressFormat(uPLCADR& address, WORD format);
// The offset as stored (a byte address in the word areas of a family whose
// layout says so), with its high word where the layout keeps one.
DWORD AddressOffset(const uPLCADR& address);
void SetAddressOffset(uPLCADR& address, DWORD offset);
// The largest offset the member can hold (its high word included).
DWORD LargestStoredOffset();
// 1-based bit field, 0 = the whole element.
WORD AddressBitField(const uPLCADR& address);
void SetAddressBitField(uPLCADR& address, WORD bitField);
BYTE AddressByteIndex(const uPLCADR& address);  // 0 in a member without one
void SetAddressByteIndex(uPLCADR& address, BYTE index);
WORD AddressBlock(const uPLCADR& address);      // 0 in a member without blocks
void SetAddressBlock(uPLCADR& address, WORD block);
BYTE AddressNode(const uPLCADR& address);       // 0 in a member without a node
void SetAddressNode(uPLCADR& address, BYTE node);
WORD AddressFileNumber(const uPLCADR& address);
void SetAddressFileNumber(uPLCADR& address, WORD file);
WORD AddressElement(const uPLCADR& address);
void SetAddressElement(uPLCADR& address, WORD element);
WORD AddressSubElement(const uPLCADR& address);
void SetAddressSubElement(uPLCADR& address, WORD subElement);
DWORD AddressPassThrough(const uPLCADR& address);
void SetAddressPassThrough(uPLCADR& address, DWORD value);

// Stored offset <-> element offset of the area tables.
DWORD AddressElementOffset(WORD model, const uPLCADR& address);
DWORD StoredOffsetOfElement(WORD model, WORD area, DWORD elementOffset);

// Bytes of the member: what a tag hands to a field by default.
std::size_t AddressMemberSize();

}  // namespace plc
