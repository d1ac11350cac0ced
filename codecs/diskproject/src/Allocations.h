// The blocks a decoding builds, in the two kinds the project keeps: movable
// global memory (handles) and the application's allocator (pointers). Every
// block is logged, so a decoding that fails half-way frees what it built and
// leaves nothing behind; one that succeeds hands them all to the caller.
#pragma once

#include <span>
#include <vector>

#include "win32/memory.h"
#include "win32/types.h"

namespace mprj {

class Allocations {
public:
    explicit Allocations(APPFMALLOCPROC allocator) : allocator_(allocator) {}
    ~Allocations() { releaseSince(0); }
    Allocations(const Allocations&) = delete;
    Allocations& operator=(const Allocations&) = delete;

    // A zero-filled movable global block; 0 when memory runs out.
    HGLOBAL global(std::size_t bytes);
    // A zero-filled block of the application's allocator; 0 when it fails.
    VADDR application(std::size_t bytes);
    // The same, holding a copy of `bytes` (with room for `extra` zero bytes).
    HGLOBAL globalCopy(std::span<const BYTE> bytes);
    VADDR applicationCopy(std::span<const BYTE> bytes, std::size_t extra = 0);
    // A u32 byte count followed by the bytes; 0 for no bytes.
    VADDR countedCopy(std::span<const BYTE> bytes);
    // Takes over an application block that someone else allocated.
    void adoptApplication(VADDR block);

    std::size_t mark() const { return blocks_.size(); }
    // Frees every block logged after the mark (a dropped element).
    void releaseSince(std::size_t mark);
    struct Block {
        bool global;
        VADDR address;
    };

    // The blocks now belong to the caller; with `owned` it learns which.
    void handOver(std::vector<Block>* owned = nullptr) {
        if (owned) owned->insert(owned->end(), blocks_.begin(), blocks_.end());
        blocks_.clear();
    }

    // Frees blocks handed over earlier.
    static void release(const std::vector<Block>& blocks);

private:
    APPFMALLOCPROC allocator_;
    std::vector<Block> blocks_;
};

}  // namespace mprj
