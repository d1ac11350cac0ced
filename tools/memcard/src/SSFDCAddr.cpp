#include "memcard/SSFDCAddr.h"

#include <cstring>

#include "ssfdc/P32SSFDCLib10.h"

namespace {

DWORD byteSwapped(DWORD value) { return __builtin_bswap32(value); }

constexpr DWORD kNativeMark = 0x80000000u;

}  // namespace

CSSFDCAddr::CSSFDCAddr(DWORD value) { SetAddress(value, true); }

CSSFDCAddr::CSSFDCAddr(const BYTE* fourBytes) {
    DWORD value = 0;
    std::memcpy(&value, fourBytes, sizeof value);
    SetAddress(value, true);
}

CSSFDCAddr::~CSSFDCAddr() = default;

CSSFDCAddr& CSSFDCAddr::operator=(const CSSFDCAddr& other) {
    m_block = other.m_block;
    m_page = other.m_page;
    m_byte = other.m_byte;
    return *this;
}

bool CSSFDCAddr::operator==(const CSSFDCAddr& other) const {
    return m_block == other.m_block && m_page == other.m_page && m_byte == other.m_byte;
}

bool CSSFDCAddr::operator==(const DWORD& value) const { return *this == CSSFDCAddr(value); }

int CSSFDCAddr::ShiftBy() { return iSSFDCPages == 16 ? 12 : 13; }

DWORD CSSFDCAddr::GetLongAddress(bool cardOrder) const {
    const DWORD value = DWORD(m_block) << ShiftBy() | DWORD(m_page) << 8 | (m_byte & 0xFFu) | DWORD(m_byte & 0x300u) << 17;
    return cardOrder ? byteSwapped(value) : value | kNativeMark;
}

void CSSFDCAddr::SetAddress(DWORD value, bool cardOrder) {
    const bool native = (value & kNativeMark) && (value & 1);
    if (!native && cardOrder) value = byteSwapped(value);
    ConvertFromLong(value & ~kNativeMark);
}

void CSSFDCAddr::ConvertFromLong(DWORD value) {
    m_byte = WORD((value >> 17 & 0x300) | (value & 0xFF));
    if (ShiftBy() == 12) {
        m_page = WORD(value >> 8 & 0xF);
        m_block = WORD(value >> 12 & 0x1FFF);
    } else {
        m_page = WORD(value >> 8 & 0x1F);
        m_block = WORD(value >> 13 & 0xFFF);
    }
}

CString CSSFDCAddr::DumpToString() const {
    CString text;
    text.Format("%03d : %03d : %03d - (%08lx)", int(m_block), int(m_page), int(m_byte), GetLongAddress(true));
    return text;
}
