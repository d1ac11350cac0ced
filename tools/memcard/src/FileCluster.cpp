// CSSFDCFileCluster: small pieces (bitmap bodies, Huffman tables) packed into
// partly used blocks instead of taking a block each.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "DeviceShared.h"
#include "MirFS.h"

namespace memcard::mirfs {

CSSFDCAddr CSSFDCFileCluster::Allocate(const BYTE* data, DWORD length, const CSSFDCAddr& from, bool oneBlock) {
    const CSSFDCStatus& status = m_device.m_status;
    const DWORD blockBytes = status.bytesPerBlock;
    const unsigned blocks = m_working.blocks();
    for (unsigned block = std::max<unsigned>(from.m_block, 1);; ++block) {
        if (block >= blocks) ThrowSSFDC(SSFDC_NO_FREE_SPACE);
        const DWORD free = m_working.freeCounter(block);
        if (free == 0 || free > blockBytes) continue;
        DWORD more = 0;
        if (length > free) {
            if (oneBlock) continue;
            more = (length - free - 1) / blockBytes + 1;
            bool empty = true;
            for (DWORD i = 1; i <= more && empty; ++i) {
                if (block + i >= blocks) ThrowSSFDC(SSFDC_NO_FREE_SPACE);
                empty = m_working.freeCounter(block + i) == blockBytes;
            }
            if (!empty) continue;
        }
        Piece piece{data, length, {}};
        DWORD placed = 0;
        for (DWORD i = 0; i <= more; ++i) {
            const unsigned at = block + i;
            const DWORD left = m_working.freeCounter(at);
            const DWORD take = std::min(left, length - placed);
            piece.parts.push_back({at, blockBytes - left, placed, take});
            placed += take;
            if (placed < length)
                m_working.setEntry(at, 0, WORD(at + 1));
            else
                m_working.setEntry(at, WORD(left - take), 0);
        }
        m_pieces.push_back(std::move(piece));
        const DWORD offset = blockBytes - free;
        return CSSFDCAddr(WORD(block), WORD(offset / status.bytesPerPage), WORD(offset % status.bytesPerPage));
    }
}

void CSSFDCFileCluster::Store() {
    const CSSFDCStatus& status = m_device.m_status;
    const DWORD blockBytes = status.bytesPerBlock;
    std::vector<unsigned> order;
    for (const Piece& piece : m_pieces)
        for (const Part& part : piece.parts)
            if (std::find(order.begin(), order.end(), part.block) == order.end()) order.push_back(part.block);
    progress(CPM_SETRANGE, 0, order.size());
    std::vector<BYTE> buffer(blockBytes);
    for (std::size_t index = 0; index < order.size(); ++index) {
        const unsigned block = order[index];
        progress(CPM_SETPOS, 0, index);
        const DWORD firstPage = block * status.pagesPerBlock;
        const WORD stored = m_stored.freeCounter(block);
        if (stored < blockBytes && stored != 0) {
            for (DWORD page = 0; page < status.pagesPerBlock; ++page)
                if (!m_device.readPage(firstPage + page, buffer.data() + page * status.bytesPerPage, status.bytesPerPage))
                    throw FileClusterBadBlock{block};
        } else {
            std::fill(buffer.begin(), buffer.end(), 0xFF);
        }
        bool bad = false;
        if (!m_device.deleteBlock(firstPage, bad) && m_device.m_errorState == CSSFDCInterface::errorHostFile)
            ThrowSSFDC(SSFDC_WRITE_PROBLEM);
        for (const Piece& piece : m_pieces)
            for (const Part& part : piece.parts)
                if (part.block == block && part.length != 0)
                    std::memcpy(buffer.data() + part.offsetInBlock, piece.data + part.offsetInPiece, part.length);
        for (DWORD page = 0; page < status.pagesPerBlock; ++page) {
            const bool written = m_device.writePage(firstPage + page, buffer.data() + page * status.bytesPerPage,
                                                    status.bytesPerPage, false) &&
                                 (m_device.m_status.lastOperationStatus & 1) == 0;
            if (!written) {
                // The host refusing the card image's file is no bad block.
                if (m_device.m_errorState == CSSFDCInterface::errorHostFile) ThrowSSFDC(SSFDC_WRITE_PROBLEM);
                if (verbose) std::printf("CSSFDCFileCluster::Store failed at block %ld. Retrying...\n", long(block));
                throw FileClusterBadBlock{block};
            }
        }
        m_working.setEntry(block, 0, m_working.next(block));
    }
}

}  // namespace memcard::mirfs
