// CSSFDCFile: a MirFS file held in memory, stored as a chain of blocks and
// loaded back by following the block table.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "DeviceShared.h"
#include "MirFS.h"
#include "afx/Exceptions.h"

namespace memcard::mirfs {

namespace {

// A page write the programmer refused, or whose status reports failure.
bool writeSucceeded(CMirSSFDCDevice& device, unsigned page, const BYTE* data, unsigned length) {
    return device.writePage(page, data, length, false) && (device.m_status.lastOperationStatus & 1) == 0;
}

DWORD totalPages(const CSSFDCStatus& status) { return status.numberOfBlocks * status.pagesPerBlock; }

}  // namespace

CSSFDCFile::CSSFDCFile(CMirSSFDCDevice& device, CSSFDCMainHeader* header) : m_device(device), m_header(header) {}

CSSFDCFile::~CSSFDCFile() = default;

void CSSFDCFile::Allocate(DWORD size, const BYTE* buffer) {
    try {
        if (buffer != nullptr)
            m_data.assign(buffer, buffer + size);
        else
            m_data.assign(size, 0);
    } catch (const std::bad_alloc&) {
        m_data.clear();
        m_size = 0;
        ThrowSSFDC(SSFDC_MEMORY_INIT_FAILED);
    }
    m_size = size;
}

BYTE* CSSFDCFile::Resize(DWORD size, bool grow) {
    const DWORD old = m_size;
    const unsigned long long wanted = grow ? (unsigned long long)old + size : size;
    if (wanted > 0xFFFFFFFFull) {
        m_size = 0;
        m_data.clear();
        ThrowSSFDC(SSFDC_MEMORY_INIT_FAILED);
    }
    try {
        m_data.resize(std::size_t(wanted), 0);
    } catch (const std::bad_alloc&) {
        m_size = 0;
        m_data.clear();
        ThrowSSFDC(SSFDC_MEMORY_INIT_FAILED);
    }
    m_size = DWORD(wanted);
    return m_data.data() + std::min<DWORD>(old, m_size);
}

BYTE* CSSFDCFile::Data(DWORD offset) { return offset <= m_data.size() ? m_data.data() + offset : nullptr; }

bool CSSFDCFile::Store(CSSFDCAddr& address, int mode, int retryMode, bool fill) {
    if (m_size == 0) return false;
    const CSSFDCStatus& status = m_device.m_status;
    const DWORD pageBytes = status.bytesPerPage, blockBytes = status.bytesPerBlock;
    progress(CPM_SETSIZE, 0, m_size);
    progress(CPM_SETRANGE, 0, (m_size - 1) / pageBytes + 1);

    unsigned block = mode == 2 ? address.m_block : m_header->TakeFreeBlock(0);
    if (block == 0 || block >= m_header->blocks()) ThrowSSFDC(SSFDC_NO_FREE_SPACE);
    unsigned first = block;
    long previous = -1;
    DWORD done = 0, pagesWritten = 0;
    while (done < m_size) {
        const DWORD chunk = std::min(blockBytes, m_size - done);
        bool written = true;
        for (DWORD offset = 0; offset < chunk && written; offset += pageBytes) {
            const DWORD bytes = std::min(pageBytes, chunk - offset);
            written = writeSucceeded(m_device, block * status.pagesPerBlock + offset / pageBytes,
                                     m_data.data() + done + offset, bytes);
            if (!written) break;
            const WORD left = fill ? 0 : WORD(std::max<long>(0, long(m_header->freeCounter(block)) - long(bytes)));
            m_header->setEntry(block, left, m_header->next(block));
            progress(CPM_SETPOS, 0, ++pagesWritten);
        }
        if (!written) {
            if (retryMode == 2) throw DoContinuousRetry{block};
            if (retryMode == 0 || m_device.m_errorState == CSSFDCInterface::errorHostFile) ThrowSSFDC(SSFDC_WRITE_PROBLEM);
            if (verbose) std::printf("CSSFDCFile::Store failed at block %ld. Retrying...\n", long(block));
            m_header->markBad(block);
            const unsigned replacement = m_header->TakeFreeBlock(block + 1);
            if (previous < 0)
                first = replacement;
            else
                m_header->setEntry(unsigned(previous), m_header->freeCounter(unsigned(previous)), WORD(replacement));
            block = replacement;
            continue;
        }
        done += chunk;
        if (done < m_size) {
            const unsigned following = m_header->TakeFreeBlock(block + 1);
            m_header->setEntry(block, m_header->freeCounter(block), WORD(following));
            previous = block;
            block = following;
        } else {
            m_header->setEntry(block, m_header->freeCounter(block), 0);
        }
    }
    address = CSSFDCAddr(WORD(first), 0, 0);
    m_start = address;
    return true;
}

void CSSFDCFile::StoreContiguous(const CSSFDCAddr& address, int) {
    const CSSFDCStatus& status = m_device.m_status;
    DWORD page = DWORD(address.m_block) * status.pagesPerBlock + address.m_page;
    for (DWORD done = 0; done < m_size; done += status.bytesPerPage, ++page) {
        if (page >= totalPages(status) - 1) ThrowSSFDC(SSFDC_NO_FREE_SPACE);
        const DWORD bytes = std::min<DWORD>(status.bytesPerPage, m_size - done);
        if (!writeSucceeded(m_device, page, m_data.data() + done, bytes)) ThrowSSFDC(SSFDC_WRITE_PROBLEM);
    }
}

void CSSFDCFile::LoadChained(const CSSFDCAddr& address, DWORD size) {
    const CSSFDCStatus& status = m_device.m_status;
    const DWORD pageBytes = status.bytesPerPage;
    unsigned block = address.m_block;
    DWORD page = address.m_page, byte = address.m_byte & 0x3FFu;
    if (block == 0 || block >= m_header->blocks() || page >= status.pagesPerBlock || byte >= pageBytes)
        ThrowSSFDC(SSFDC_EOF_WHILE_READING);
    // A size beyond what the card can hold is no file of this card.
    if (size > std::uint64_t(m_header->blocks()) * status.bytesPerBlock) ThrowSSFDC(SSFDC_EOF_WHILE_READING);
    Allocate(size);
    m_start = address;
    progress(CPM_SETSIZE, 0, size);
    progress(CPM_SETRANGE, 0, size / pageBytes);
    std::vector<BYTE> buffer(pageBytes);
    // A chain that comes back to a block it passed is broken.
    std::vector<bool> visited(m_header->blocks(), false);
    visited[block] = true;
    DWORD pagesRead = 0;
    for (DWORD done = 0; done < size;) {
        if (!m_device.readPage(block * status.pagesPerBlock + page, buffer.data(), pageBytes))
            ThrowSSFDC(SSFDC_READ_PROBLEM);
        const DWORD take = std::min(pageBytes - byte, size - done);
        std::memcpy(m_data.data() + done, buffer.data() + byte, take);
        done += take;
        byte = 0;
        progress(CPM_SETPOS, 0, ++pagesRead);
        if (++page == status.pagesPerBlock && done < size) {
            const unsigned next = m_header->next(block);
            if (next == 0 || next >= m_header->blocks() || visited[next]) ThrowSSFDC(SSFDC_EOF_WHILE_READING);
            visited[next] = true;
            block = next;
            page = 0;
        }
    }
}

void CSSFDCFile::LoadContiguous(const CSSFDCAddr& address, DWORD size) {
    const CSSFDCStatus& status = m_device.m_status;
    Allocate(size);
    m_start = address;
    std::vector<BYTE> buffer(status.bytesPerPage);
    DWORD page = DWORD(address.m_block) * status.pagesPerBlock + address.m_page;
    for (DWORD done = 0; done < size; done += status.bytesPerPage, ++page) {
        if (page >= totalPages(status) - 1) ThrowSSFDC(SSFDC_EOF_WHILE_READING);
        if (!m_device.readPage(page, buffer.data(), status.bytesPerPage)) ThrowSSFDC(SSFDC_READ_PROBLEM);
        std::memcpy(m_data.data() + done, buffer.data(), std::min<DWORD>(status.bytesPerPage, size - done));
    }
}

void CSSFDCFile::Release(int mode) {
    if (mode == 1 && m_header != nullptr && !(m_start == CSSFDCAddr())) m_header->DeleteChain(m_start, m_size);
    m_data.clear();
    m_data.shrink_to_fit();
    if (mode == 1) m_size = 0;
}

void CSSFDCFile::LoadDiskFile(CFile& file, DWORD size) {
    if (size == 0) {
        CFileStatus fileStatus;
        if (!file.GetStatus(fileStatus)) ThrowSSFDC(SSFDC_INPUT_FILE_EMPTY);
        size = DWORD(fileStatus.m_size);
    }
    Allocate(size);
    file.SeekToBegin();
    if (file.Read(m_data.data(), size) != size) ThrowSSFDC(SSFDC_BINARY_TOO_SMALL);
}

BYTE* CSSFDCFile::ReadDiskFilePart(CFile& file, DWORD length, DWORD offset) {
    if (length == 0) return offset < m_size ? m_data.data() + offset : nullptr;
    if (std::uint64_t(offset) + length > m_size) Resize(offset + length, false);
    if (file.Read(m_data.data() + offset, length) != length) ThrowSSFDC(SSFDC_BINARY_TOO_SMALL);
    return m_data.data() + offset;
}

void CSSFDCFile::WriteDiskFile(const CString& fileName) {
    UploadFile output(fileName);
    try {
        if (m_size != 0) output.file().Write(m_data.data(), m_size);
        output.keep();
    } catch (CFileException* fileError) {
        auto* failure = new CSSFDCLibException(fileError);
        fileError->Delete();
        throw failure;
    }
}

}  // namespace memcard::mirfs
