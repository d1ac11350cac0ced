/*
 * Keeps a file's contents in a block of memory behind the CFile interface, so reading and writing
 * are plain copies. bufferSize_ is the room in the block, fileSize_ the part in use, and position_
 * may stand beyond fileSize_ after a Seek. Write and SetLength call growTo before touching the
 * block, and growTo is where it is enlarged. A growBytes_ of zero marks a fixed block that belongs
 * to the caller.
 */
#include "afx/CMemFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT growBytes) : growBytes_(growBytes) {}

CMemFile::CMemFile(BYTE* buffer, UINT bufferSize, UINT growBytes) : growBytes_(growBytes) {
    Attach(buffer, bufferSize, growBytes);
}

CMemFile::~CMemFile() { release(); }

void CMemFile::release() {
    if (ownsBuffer_) std::free(buffer_);
    buffer_ = nullptr;
    bufferSize_ = 0;
    fileSize_ = 0;
    position_ = 0;
    // Back to owning, so that a block later allocated by growTo will be freed.
    ownsBuffer_ = true;
}

// With growBytes zero the given bytes are the file's contents and stay the caller's. Otherwise the
// file starts empty and takes the block over, which must then come from malloc because it goes to
// realloc and free.
void CMemFile::Attach(BYTE* buffer, UINT bufferSize, UINT growBytes) {
    release();
    buffer_ = buffer;
    bufferSize_ = buffer != nullptr ? bufferSize : 0;
    growBytes_ = growBytes;
    fileSize_ = growBytes == 0 ? static_cast<UINT>(bufferSize_) : 0;
    ownsBuffer_ = growBytes != 0;
}

// Clearing buffer_ first keeps release from freeing the block handed back. The caller must free a
// block this object owned, and gets null if there was none.
BYTE* CMemFile::Detach() {
    BYTE* buffer = buffer_;
    buffer_ = nullptr;
    ownsBuffer_ = true;
    release();
    return buffer;
}

BOOL CMemFile::Open(LPCTSTR, UINT, CFileException* error) {
    if (error != nullptr) {
        error->m_cause = CFileException::generic;
        error->m_lOsError = ENOTSUP;
    }
    return FALSE;
}

void CMemFile::growTo(size_t size) {
    if (size <= bufferSize_) return;
    // A fixed buffer cannot grow, and sizes must fit the 32-bit UINT fields.
    if (growBytes_ == 0 || size > 0xFFFFFFFFu) AfxThrowMemoryException();
    // At least half again the present buffer: a file written in small pieces
    // (a whole card image page by page) is then copied a few times, not once
    // every increment.
    const size_t wanted = std::max(size, std::min<size_t>(bufferSize_ + bufferSize_ / 2, 0xFFFFFFFFu));
    // Rounds up to a multiple of growBytes_. With 1024 for both growBytes_ and the present buffer,
    // a request for 1030 wants 1536 and allocates 2048.
    const size_t rounded = (wanted + growBytes_ - 1) / growBytes_ * growBytes_;
    auto* grown = static_cast<BYTE*>(std::realloc(buffer_, rounded));
    // A failed realloc leaves the old block alone, so buffer_ and the contents survive the
    // exception.
    if (grown == nullptr) AfxThrowMemoryException();
    buffer_ = grown;
    bufferSize_ = rounded;
}

UINT CMemFile::Read(void* buffer, UINT count) {
    if (position_ >= fileSize_ || count == 0) return 0;
    const UINT done = std::min(count, fileSize_ - position_);
    std::memcpy(buffer, buffer_ + position_, done);
    position_ += done;
    return done;
}

void CMemFile::Write(const void* buffer, UINT count) {
    if (count == 0) return;
    const size_t end = static_cast<size_t>(position_) + count;
    growTo(end);
    // Fills the gap left by seeking past the end: with fileSize_ 10 and position_ 15, bytes 10 to
    // 14 become zero instead of leftover memory.
    if (position_ > fileSize_) std::memset(buffer_ + fileSize_, 0, position_ - fileSize_);
    std::memcpy(buffer_ + position_, buffer, count);
    position_ = static_cast<UINT>(end);
    fileSize_ = std::max(fileSize_, position_);
}

LONG CMemFile::Seek(LONG offset, UINT from) {
    const long long base = from == current ? position_ : from == end ? fileSize_ : 0;
    // Computed in long long so that a large offset cannot wrap before the range check. No memory
    // is allocated until something is written.
    const long long target = base + offset;
    if (target < 0 || target > 0x7FFFFFFF) {
        AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
    }
    position_ = static_cast<UINT>(target);
    return static_cast<LONG>(target);
}

void CMemFile::SetLength(DWORD newLength) {
    growTo(newLength);
    if (newLength > fileSize_) std::memset(buffer_ + fileSize_, 0, newLength - fileSize_);
    fileSize_ = newLength;
    // A position beyond the new end is pulled back to it.
    position_ = std::min(position_, fileSize_);
}

// Closing discards the contents, so call Detach first to keep them.
void CMemFile::Close() { release(); }
