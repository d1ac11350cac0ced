// Bytes inside the blocks that image records point into: a position is
// taken only where it lies, with the bytes asked for, in the same block as
// its base, so an image written or read through a stored position never
// reaches another block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win32/types.h"

namespace plc {

// The writable bytes at a virtual address; null unless `bytes` are left in its block.
BYTE* BlockBytes(VADDR address, std::size_t bytes);
// One past the last byte of the block that holds the address; null when none does.
const BYTE* BlockEnd(VADDR address);
// `bytes` bytes at `position` of the image that starts at `base` (or of the
// block around `base`); null unless they lie in that same block.
BYTE* ImageBytes(VADDR base, std::int64_t position, std::size_t bytes);

}  // namespace plc
