// What every writer run shares: the working buffer sized from the estimate,
// the checksum block, and the hand-over of the finished file to the caller.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "FileBuffer.h"
#include "sGFXPARAMS.h"
#include "win32/types.h"

namespace xsg {

inline std::size_t roundUp256(std::size_t value) { return (value + 255) / 256 * 256; }
inline std::size_t blocksOf256(std::size_t value) { return (value + 255) / 256; }

// One zero-filled movable block: with B = ceil(estimate / 256), floor(257 x B
// / 3) + 257 x B bytes, at most 128 MiB. Nothing when memory runs out twice.
class RunBuffer {
public:
    static std::optional<RunBuffer> allocate(std::size_t estimate);
    RunBuffer(RunBuffer&& other) noexcept;
    RunBuffer& operator=(RunBuffer&&) = delete;
    ~RunBuffer();

    FileBuffer& file() { return file_; }
    // Shrinks the block to `size`, stores its handle at the caller's data
    // handle address and gives up ownership; the result is `size`, or 0 when
    // the handle cannot be stored (the block is then freed).
    DWORD handOver(std::size_t size, VADDR dataHandle);

private:
    RunBuffer(HGLOBAL handle, std::span<BYTE> bytes) : handle_(handle), file_(bytes) {}
    HGLOBAL handle_ = 0;
    FileBuffer file_;
};

// Sets the caller's data handle to 0 (a failed run).
void clearDataHandle(VADDR dataHandle);

// 8-bit sums of the 256-byte blocks of [from, end) (the last one shorter),
// one byte each, stored from `at`.
void putBlockChecksums(FileBuffer& file, std::size_t from, std::size_t end, std::size_t at);

// The caller's identification bytes: a u16 and a u8 at `identification`, a
// u32 at `value`; either address may be 0.
struct Identification {
    WORD word = 0;
    BYTE byte = 0;
    DWORD value = 0;
};
Identification readIdentification(const sGFXPARAMS& params);

}  // namespace xsg
