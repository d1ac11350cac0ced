// A 64-bit FNV-1a hash of some bytes: a short name for bytes a test pins
// (a file's or an image's), so that a change that should leave them alone
// can be checked against what was written before.
#pragma once

#include <cstdint>
#include <span>

#include "win32/types.h"

namespace testsupport {

inline std::uint64_t Fnv1a(std::span<const BYTE> bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const BYTE b : bytes) hash = (hash ^ b) * 0x100000001b3ULL;
    return hash;
}

}  // namespace testsupport
