// The WinCE area directory: a MirFS file listing the area's files.
#include <cstring>

#include "MirFS.h"

namespace memcard::mirfs {

namespace {

constexpr DWORD kFixedBytes = 5;
constexpr BYTE kEntryBytes = 10;
constexpr DWORD kFirstLook = 64;

DWORD byteSum(const BYTE* data, DWORD count) {
    DWORD sum = 0;
    for (DWORD i = 0; i < count; ++i) sum += data[i];
    return sum;
}

}  // namespace

void CSSFDCWCEDirectory::makeEmpty() {
    Allocate(kFixedBytes + 4);
    m_data[0] = 1;
    m_data[3] = kEntryBytes;
    renewChecksum();
}

void CSSFDCWCEDirectory::renewChecksum() {
    const DWORD body = m_size - 4;
    putBe32(m_data.data() + body, byteSum(m_data.data(), body));
}

// Reads the directory the header names; false on a bad checksum or a layout
// that cannot hold its entries.
bool CSSFDCWCEDirectory::readChecked() {
    CSSFDCAddr start;
    start.ConvertFromLong(m_header->word(H_WCE_ADDRESS));
    LoadChained(start, kFirstLook);
    const DWORD count = be16(m_data.data() + 1), entry = m_data[3], special = m_data[4];
    if (entry < kEntryBytes) return false;
    const DWORD total = 9 + special + count * entry;
    LoadChained(start, total);
    return byteSum(m_data.data(), total - 4) == be32(m_data.data() + total - 4);
}

void CSSFDCWCEDirectory::Open() {
    if (m_header->byte(H_WCE_PRESENT) == 0) return makeEmpty();
    if (!readChecked()) ThrowSSFDC(SSFDC_WCE_BAD_CHECKSUM);
}

bool CSSFDCWCEDirectory::CheckIntegrity() {
    if (m_header->byte(H_WCE_PRESENT) == 0) return true;
    return readChecked();
}

void CSSFDCWCEDirectory::AddEntry(BYTE type, BYTE subtype, const CSSFDCAddr& address, DWORD size) {
    const DWORD at = m_size - 4;
    Resize(entrySize(), true);
    BYTE* entry = m_data.data() + at;
    std::memset(entry, 0, entrySize() + 4);
    entry[0] = type;
    entry[1] = subtype;
    putBe32(entry + 2, address.GetLongAddress(false) & 0x7FFFFFFFu);
    putBe32(entry + 6, size);
    putBe16(m_data.data() + 1, WORD(count() + 1));
    renewChecksum();
}

long CSSFDCWCEDirectory::Find(BYTE type, BYTE subtype) const {
    for (DWORD i = 0; i < count(); ++i) {
        const DWORD at = kFixedBytes + specialBytes() + i * entrySize();
        if (m_data[at] == type && m_data[at + 1] == subtype) return long(at);
    }
    return -1;
}

bool CSSFDCWCEDirectory::Remove(BYTE type, BYTE subtype, bool* allMatched) {
    const std::vector<BYTE> copy = m_data;
    const DWORD entries = count(), entry = entrySize(), first = kFixedBytes + specialBytes();
    DWORD matched = 0;
    for (DWORD i = 0; i < entries; ++i)
        if (copy[first + i * entry] == type && copy[first + i * entry + 1] == subtype) ++matched;
    if (matched == 0) return false;
    // The old directory's blocks go with it: the next store writes a new one.
    if (m_header->byte(H_WCE_PRESENT) != 0) m_header->DeleteChain(m_start, DWORD(copy.size()));
    m_header->at(H_WCE_PRESENT)[0] = 0;
    makeEmpty();
    for (DWORD i = 0; i < entries; ++i) {
        const BYTE* at = copy.data() + first + i * entry;
        CSSFDCAddr address;
        address.ConvertFromLong(be32(at + 2));
        if (at[0] == type && at[1] == subtype)
            m_header->DeleteChain(address, be32(at + 6));
        else
            AddEntry(at[0], at[1], address, be32(at + 6));
    }
    if (allMatched != nullptr) *allMatched = matched == entries;
    return true;
}

std::vector<CSSFDCWCEDirectory::Entry> CSSFDCWCEDirectory::Entries() const {
    std::vector<Entry> entries;
    const DWORD first = kFixedBytes + specialBytes();
    for (DWORD i = 0; i < count(); ++i) {
        const DWORD at = first + i * entrySize();
        if (at + kEntryBytes > m_data.size()) break;
        CSSFDCAddr address;
        address.ConvertFromLong(be32(m_data.data() + at + 2));
        entries.push_back({m_data[at], m_data[at + 1], address, be32(m_data.data() + at + 6)});
    }
    return entries;
}

void CSSFDCWCEDirectory::StoreDirectory() {
    if (m_header->byte(H_WCE_PRESENT) != 0 && m_header->word(H_WCE_ADDRESS) != 0) {
        CSSFDCAddr old;
        old.ConvertFromLong(m_header->word(H_WCE_ADDRESS));
        CSSFDCWCEDirectory previous(m_device, *m_header);
        if (previous.readChecked()) m_header->DeleteChain(old, previous.m_size);
    }
    CSSFDCAddr address;
    Store(address, 1, 1, true);
    m_header->at(H_WCE_PRESENT)[0] = 1;
    m_header->setAddress(H_WCE_ADDRESS, address);
    m_header->StoreHeader();
}

}  // namespace memcard::mirfs
