// Little-endian fields at byte offsets of packed records, bounds-checked.
// A field that would run past its record is a fault of the data at hand: it
// throws BodyFault, which the exports turn into their error result.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string_view>

#include "win32/memory.h"
#include "win32/types.h"

namespace mprj {

// A body, a record or a block that does not hold what its counts promise.
struct BodyFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <typename T>
T get(std::span<const BYTE> bytes, std::size_t at) {
    if (at > bytes.size() || bytes.size() - at < sizeof(T)) throw BodyFault("field outside its record");
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    return value;
}

template <typename T>
void put(std::span<BYTE> bytes, std::size_t at, T value) {
    if (at > bytes.size() || bytes.size() - at < sizeof(T)) throw BodyFault("field outside its record");
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

inline BYTE u8(std::span<const BYTE> b, std::size_t at) { return get<BYTE>(b, at); }
inline WORD u16(std::span<const BYTE> b, std::size_t at) { return get<WORD>(b, at); }
inline DWORD u32(std::span<const BYTE> b, std::size_t at) { return get<DWORD>(b, at); }

// The bytes of a live block, empty when the address names none or the block
// is shorter than `bytes`.
inline std::span<BYTE> block(VADDR address, std::size_t bytes) {
    if (address == 0 || bytes == 0) return {};
    auto span = win32::resolve(address, bytes);
    return span.empty() ? span : span.first(bytes);
}

}  // namespace mprj
