// The family's address member inside uPLCADR, read and written through one
// set of accessors so that every framework routine works on either layout:
//  - the 10-byte member (node 0, format 1-2, area 3-4, offset 5-6, 1-based
//    bit field 7-8, byte index 9, block 10-11);
//  - the 12-byte member (node 0, format 1-2, area 3-4, offset 5-8, 1-based
//    bit field 9-10, byte index 11; no block);
//  - the 7-byte member (block 0, offset 1-2, format 3, bit number 4, area
//    5-6), whose word areas may store byte addresses (word number x 2, + 1
//    for the right-hand byte).
// The accessors always speak the framework's terms: a 1-based bit field
// (0 = the whole element) and, through AddressElementOffset, the element
// offset that the area tables count in.
#pragma once

#include <cstddef>

#include "uPLCADR.h"
#include "win32/types.h"

namespace plc {

enum class AddressMember : BYTE { Long10, Short7, Long12 };

struct AddressLayout {
    AddressMember member = AddressMember::Long10;
    // Word areas (element size 2) hold byte addresses in the offset field.
    bool wordAreasHoldByteAddresses = false;
    // The 10-byte member of a family without blocks keeps offset bits 16-31
    // in the block word (bytes 10-11); the member then spans 12 bytes.
    bool offsetHighWord = false;
    // The 10-byte member's neutral address has 6 bytes: node, area code and a
    // 32-bit position, in which bit areas count bits rather than bytes.
    bool widePanelAddress = false;
};

WORD AddressArea(const uPLCADR& address);
void SetAddressArea(uPLCADR& address, WORD area);
WORD AddressFormat(const uPLCADR& address);
void SetAddressFormat(uPLCADR& address, WORD format);
// The offset as stored (a byte address in the word areas of a family whose
// layout says so).
DWORD AddressOffset(const uPLCADR& address);
void SetAddressOffset(uPLCADR& address, DWORD offset);
// 1-based bit field, 0 = the whole element.
WORD AddressBitField(const uPLCADR& address);
void SetAddressBitField(uPLCADR& address, WORD bitField);
BYTE AddressByteIndex(const uPLCADR& address);  // 0 in the 7-byte member
void SetAddressByteIndex(uPLCADR& address, BYTE index);
WORD AddressBlock(const uPLCADR& address);
void SetAddressBlock(uPLCADR& address, WORD block);
BYTE AddressNode(const uPLCADR& address);  // 0 in the 7-byte member
void SetAddressNode(uPLCADR& address, BYTE node);

// Stored offset <-> element offset of the area tables.
DWORD AddressElementOffset(WORD model, const uPLCADR& address);
DWORD StoredOffsetOfElement(WORD model, WORD area, DWORD elementOffset);

// Bytes of the member (7, 10, or 12 with the offset's high word or a 32-bit offset): what a tag hands to a field by default.
std::size_t AddressMemberSize();

}  // namespace plc
