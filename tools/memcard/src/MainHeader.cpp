// The main header in block 0 and its block table; the files whose place the
// header records.
#include <algorithm>
#include <cstring>

#include "DeviceShared.h"
#include "MirFS.h"

namespace memcard::mirfs {

namespace {

// The checksum byte of one 256-byte group of the header's first `length`
// bytes. The header is summed on every mount: the bound is taken once, not
// for every byte.
BYTE groupChecksum(const BYTE* header, DWORD length, DWORD group) {
    const DWORD end = std::min(length, group * 256 + 256);
    BYTE sum = 0;
    for (DWORD i = group * 256; i < end; ++i) sum = BYTE(sum + header[i]);
    return sum;
}

}  // namespace

CSSFDCMainHeader::CSSFDCMainHeader(CMirSSFDCDevice& device) : CSSFDCFile(device, nullptr) {}

WORD CSSFDCMainHeader::bytesPerBlock() const { return WORD(m_device.m_status.bytesPerBlock); }

void CSSFDCMainHeader::Create(const CString& identification) {
    m_blocks = m_device.m_status.numberOfBlocks;
    Allocate(kHeaderFixedBytes + 4 * m_blocks);
    m_data[H_VERSION] = 1;
    std::memcpy(at(H_IDENT), identification.GetString(), std::min<std::size_t>(9, identification.GetLength()));
    putBe16(at(H_BLOCK_COUNT), WORD(m_blocks));
}

void CSSFDCMainHeader::ReadAndVerify() {
    const DWORD blockBytes = m_device.m_status.bytesPerBlock;
    LoadContiguous(CSSFDCAddr(0, 0, 0), blockBytes);
    if (m_size < kHeaderFixedBytes || m_data[H_VERSION] != 1) ThrowSSFDC(SSFDC_NOT_FORMATTED);
    const DWORD length = word(H_CHECKSUM_OFFSET);
    if (length < kHeaderFixedBytes || length > blockBytes || length + (length >> 8) + 1 > blockBytes)
        ThrowSSFDC(SSFDC_BAD_HEADER_CHECKSUM);
    for (DWORD group = 0; group <= (length >> 8); ++group)
        if (groupChecksum(m_data.data(), length, group) != m_data[length + group]) ThrowSSFDC(SSFDC_BAD_HEADER_CHECKSUM);
    // The table must lie inside the header and describe no block the card lacks.
    const DWORD blocks = be16(at(H_BLOCK_COUNT));
    if (kHeaderFixedBytes + 4 * blocks > length || blocks > m_device.m_status.numberOfBlocks)
        ThrowSSFDC(SSFDC_BAD_HEADER_CHECKSUM);
    m_blocks = blocks;
    m_data.resize(length);
    m_size = length;
}

void CSSFDCMainHeader::StoreHeader() {
    const DWORD length = DWORD(m_data.size());
    const DWORD total = length + (length >> 8) + 1;
    if (total > m_device.m_status.bytesPerBlock) ThrowSSFDC(SSFDC_NO_FREE_SPACE);
    setWord(H_SIZE, total);
    setWord(H_CHECKSUM_OFFSET, length);
    const CString& id = m_device.ssfdcID;
    std::memcpy(at(H_IDENT), id.GetString(), std::min<std::size_t>(5, id.GetLength()));

    CSSFDCFile image(m_device, nullptr);
    image.Allocate(total, nullptr);
    std::memcpy(image.m_data.data(), m_data.data(), length);
    for (DWORD group = 0; group <= (length >> 8); ++group) image.m_data[length + group] = groupChecksum(m_data.data(), length, group);
    // Pages can only clear bits: the old header goes first.
    bool bad = false;
    m_device.deleteBlock(0, bad);
    image.StoreContiguous(CSSFDCAddr(0, 0, 0), 0);
}

WORD CSSFDCMainHeader::freeCounter(unsigned block) const {
    return block < m_blocks ? be16(m_data.data() + H_BLOCK_TABLE + 4 * block) : 0;
}

WORD CSSFDCMainHeader::next(unsigned block) const {
    return block < m_blocks ? be16(m_data.data() + H_BLOCK_TABLE + 4 * block + 2) : 0;
}

void CSSFDCMainHeader::setEntry(unsigned block, WORD freeCounter, WORD next) {
    if (block >= m_blocks) return;
    putBe16(at(H_BLOCK_TABLE + 4 * block), freeCounter);
    putBe16(at(H_BLOCK_TABLE + 4 * block + 2), next);
}

unsigned CSSFDCMainHeader::TakeFreeBlock(unsigned from) {
    const CSSFDCStatus& status = m_device.m_status;
    for (unsigned block = std::max(from, 1u); block < m_blocks; ++block) {
        if (freeCounter(block) != bytesPerBlock()) continue;
        bool bad = false;
        if (m_device.deleteBlock(block * status.pagesPerBlock, bad) && !bad) return block;
        // The host refusing the card image's file is no bad block.
        if (m_device.m_errorState == CSSFDCInterface::errorHostFile) ThrowSSFDC(SSFDC_WRITE_PROBLEM);
        markBad(block);
    }
    ThrowSSFDC(SSFDC_NO_FREE_SPACE);
}

unsigned CSSFDCMainHeader::TakeFreeRun(unsigned from, DWORD size) {
    const CSSFDCStatus& status = m_device.m_status;
    const DWORD count = size == 0 ? 1 : (size - 1) / status.bytesPerBlock + 1;
    unsigned first = std::max(from, 1u);
    while (std::uint64_t(first) + count <= m_blocks) {
        unsigned block = first;
        while (block < first + count && freeCounter(block) == bytesPerBlock()) ++block;
        if (block < first + count) {
            first = block + 1;
            continue;
        }
        for (block = first; block < first + count; ++block) {
            bool bad = false;
            if (!m_device.deleteBlock(block * status.pagesPerBlock, bad) || bad) {
                if (!bad && m_device.m_errorState == CSSFDCInterface::errorHostFile) ThrowSSFDC(SSFDC_WRITE_PROBLEM);
                markBad(block);
                break;
            }
        }
        if (block == first + count) return first;
        first = block + 1;
    }
    ThrowSSFDC(SSFDC_NO_FREE_SPACE);
}

void CSSFDCMainHeader::DeleteChain(const CSSFDCAddr& start, DWORD size, bool erase) {
    const CSSFDCStatus& status = m_device.m_status;
    const DWORD count = size == 0 ? 1 : (size - 1) / status.bytesPerBlock + 1;
    unsigned block = start.m_block;
    for (DWORD i = 0; i < count; ++i) {
        // Block 0 holds the header and is never part of a file.
        if (block == 0 || block >= m_blocks) ThrowSSFDC(SSFDC_EOF_WHILE_DELETING);
        bool bad = false;
        if (erase) m_device.deleteBlock(block * status.pagesPerBlock, bad);
        const unsigned following = next(block);
        setEntry(block, bytesPerBlock(), 0);
        block = following;
    }
}

std::vector<unsigned> CSSFDCMainHeader::PieceBlocks(const std::vector<std::pair<CSSFDCAddr, DWORD>>& pieces) const {
    const CSSFDCStatus& status = m_device.m_status;
    std::vector<bool> flagged(m_blocks, false);
    for (const auto& [start, length] : pieces) {
        const unsigned first = start.m_block;
        if (first == 0 || first >= m_blocks || length == 0) continue;
        flagged[first] = true;
        const long toEnd = long(status.bytesPerBlock) - long(status.bytesPerPage) * start.m_page - (start.m_byte & 0x3FF);
        if (long(length) > toEnd) {
            const DWORD more = (DWORD(long(length) - std::max(toEnd, 0L)) - 1) / status.bytesPerBlock + 1;
            for (DWORD i = 1; i <= more && first + i < m_blocks; ++i) flagged[first + i] = true;
        }
    }
    std::vector<unsigned> blocks;
    for (unsigned block = 1; block < m_blocks; ++block)
        if (flagged[block]) blocks.push_back(block);
    return blocks;
}

void CSSFDCMainHeader::FreePieces(const std::vector<std::pair<CSSFDCAddr, DWORD>>& pieces, bool erase) {
    const CSSFDCStatus& status = m_device.m_status;
    for (const unsigned block : PieceBlocks(pieces)) {
        bool bad = false;
        if (erase) m_device.deleteBlock(block * status.pagesPerBlock, bad);
        setEntry(block, bytesPerBlock(), 0);
    }
}

void CSSFDCMainHeader::CopyStateOf(const CSSFDCMainHeader& other) {
    m_data = other.m_data;
    m_size = other.m_size;
    m_start = other.m_start;
    m_blocks = other.m_blocks;
}

// --- files named by the header ---------------------------------------------

DWORD CSSFDCHeaderFile::headerSize() const { return m_fields.size >= 0 ? m_header->word(unsigned(m_fields.size)) : 0; }

bool CSSFDCHeaderFile::Open(DWORD size) {
    const DWORD value = m_header->word(m_fields.address);
    if (value == 0) return false;
    CSSFDCAddr start;
    start.ConvertFromLong(value);
    LoadChained(start, m_fields.size >= 0 ? headerSize() : size);
    return true;
}

void CSSFDCHeaderFile::StoreFile() {
    CSSFDCAddr address;
    if (!Store(address, 1, 1, true)) return;
    m_header->setAddress(m_fields.address, address);
    if (m_fields.size >= 0) m_header->setWord(unsigned(m_fields.size), m_size);
}

void CSSFDCHeaderFile::DeleteFile(DWORD size) {
    const DWORD value = m_header->word(m_fields.address);
    if (value != 0) {
        CSSFDCAddr start;
        start.ConvertFromLong(value);
        m_header->DeleteChain(start, m_fields.size >= 0 ? headerSize() : size);
    }
    m_header->setWord(m_fields.address, 0);
    if (m_fields.size >= 0) m_header->setWord(unsigned(m_fields.size), 0);
    if (m_fields.version >= 0) m_header->at(unsigned(m_fields.version))[0] = 0;
}

}  // namespace memcard::mirfs
