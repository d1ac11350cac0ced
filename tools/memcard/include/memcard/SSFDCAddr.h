// A position on the card (block, page in the block, byte in the page) and
// its 32-bit form as the card's headers store it:
//   block << s | page << 8 | (byte & 0xFF) | (byte & 0x300) << 17
// with s = 12 when the programmer reports 16 pages per block, else 13. On the
// card the 32 bits are big-endian ("card order"); the native form keeps host
// order and sets bit 31 as a mark.
#pragma once

#include "p32ssfdcapp_export.h"
#include "afx/CObject.h"
#include "afx/CString.h"
#include "win32/types.h"

class P32SSFDCAPP_EXPORT CSSFDCAddr : public CObject {
public:
    CSSFDCAddr() = default;
    CSSFDCAddr(WORD block, WORD page, WORD byte) : m_block(block), m_page(page), m_byte(byte) {}
    CSSFDCAddr(const CSSFDCAddr& other) : CObject(), m_block(other.m_block), m_page(other.m_page), m_byte(other.m_byte) {}
    // Taken as SetAddress(value, true).
    explicit CSSFDCAddr(DWORD value);
    // Four bytes read as one host-order number, then SetAddress(value, true):
    // four bytes stored big-endian on the card give the right address.
    explicit CSSFDCAddr(const BYTE* fourBytes);
    ~CSSFDCAddr() override;

    CSSFDCAddr& operator=(const CSSFDCAddr& other);
    bool operator==(const CSSFDCAddr& other) const;
    bool operator==(const DWORD& value) const;

    // cardOrder: byte-swapped, so that storing it in host memory gives the
    // card's big-endian bytes; else the native form with bit 31 set.
    DWORD GetLongAddress(bool cardOrder) const;
    void SetAddress(DWORD value, bool cardOrder);
    void ConvertFromLong(DWORD value);
    static int ShiftBy();
    CString DumpToString() const;

    WORD m_block = 0;
    WORD m_page = 0;
    WORD m_byte = 0;  // bits 0-7 the low byte of the offset, bits 8-9 its high bits
};
