// Checksums of the panel's requests and replies: the 8-bit sum of the bytes.
#pragma once

#include <numeric>
#include <span>
#include <vector>

#include "win32/types.h"

namespace panellink {

inline BYTE checksum(std::span<const BYTE> bytes) {
    return static_cast<BYTE>(std::accumulate(bytes.begin(), bytes.end(), 0u));
}

// A reply of `size` bytes whose last byte is the checksum of the others.
inline bool hasChecksummedSize(const std::vector<BYTE>& reply, std::size_t size) {
    return reply.size() == size && size > 0 &&
           checksum(std::span(reply).first(size - 1)) == reply[size - 1];
}

// Appends the checksum of everything before it.
inline void appendChecksum(std::vector<BYTE>& request) { request.push_back(checksum(request)); }

}  // namespace panellink
