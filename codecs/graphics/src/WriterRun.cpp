/*
 * A run allocates its working block here, fills it through the file buffer, may add block sums,
 * then passes the block to the caller. Until handOver stores the handle, the destructor frees the
 * block, so an early return needs no cleanup. Caller addresses are resolved before they are read
 * or written.
 */
#include "WriterRun.h"

#include <algorithm>

#include "win32/memory.h"

namespace xsg {

std::optional<RunBuffer> RunBuffer::allocate(std::size_t estimate) {
    const std::size_t blocks = blocksOf256(estimate);
    // An estimate of 1000 gives 4 blocks: 1028 / 3 = 342, plus 1028, so 1370 bytes.
    std::size_t size = 257 * blocks / 3 + 257 * blocks;
    size = std::min(size, kMostFileBytes);
    HGLOBAL handle = GlobalAlloc(GHND, size);
    if (!handle) handle = GlobalAlloc(GHND, size);  // one more try once memory settled
    const auto bytes = win32::resolve(handle, size);
    if (bytes.empty()) {
        if (handle) GlobalFree(handle);
        return std::nullopt;
    }
    return RunBuffer(handle, bytes.first(size));
}

// Both objects view the same block, so the source's handle is zeroed to prevent a second free.
RunBuffer::RunBuffer(RunBuffer&& other) noexcept : handle_(other.handle_), file_(other.file_) { other.handle_ = 0; }

RunBuffer::~RunBuffer() {
    if (handle_) GlobalFree(handle_);
}

DWORD RunBuffer::handOver(std::size_t size, VADDR dataHandle) {
    auto slot = win32::resolve(dataHandle, sizeof(HGLOBAL));
    if (slot.empty() || size == 0) return 0;
    const HGLOBAL shrunk = GlobalReAlloc(handle_, size, 0);
    // If shrinking fails, the old handle is still valid and the larger block is handed over.
    if (shrunk) handle_ = shrunk;
    writeAt<HGLOBAL>(slot, 0, handle_);
    handle_ = 0;
    return static_cast<DWORD>(size);
}

void clearDataHandle(VADDR dataHandle) { writeAt<HGLOBAL>(win32::resolve(dataHandle, sizeof(HGLOBAL)), 0, 0); }

void putBlockChecksums(FileBuffer& file, std::size_t from, std::size_t end, std::size_t at) {
    const auto bytes = file.bytes();
    if (from > end || end > bytes.size()) {
        file.fail();
        return;
    }
    for (std::size_t start = from; start < end; start += 256, ++at) {
        BYTE sum = 0;
        for (std::size_t i = start; i < std::min(end, start + 256); ++i) sum = static_cast<BYTE>(sum + bytes[i]);
        file.putAt<BYTE>(at, sum);
    }
}

Identification readIdentification(const sGFXPARAMS& params) {
    Identification id;
    if (const auto head = win32::resolve(params.identification, 3); !head.empty()) {
        id.word = readAt<WORD>(head, 0);
        id.byte = readAt<BYTE>(head, 2);
    }
    if (const auto value = win32::resolve(params.identificationValue, 4); !value.empty()) id.value = readAt<DWORD>(value, 0);
    return id;
}

}  // namespace xsg
