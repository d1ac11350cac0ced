// The working buffer of a writer run: every write is checked against the
// buffer, which never exceeds the 128 MiB a graphics file may have. A write
// that does not fit marks the run failed instead of touching other memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>

#include "ByteAccess.h"
#include "win32/types.h"

namespace xsg {

inline constexpr std::size_t kMostFileBytes = std::size_t{128} << 20;

class FileBuffer {
public:
    explicit FileBuffer(std::span<BYTE> bytes) : bytes_(bytes) {}

    void put(std::size_t offset, std::span<const BYTE> data) {
        if (!fitsIn(bytes_.size(), offset, data.size())) {
            failed_ = true;
            return;
        }
        std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    template <typename T>
    void putAt(std::size_t offset, T value) {
        if (!fitsIn(bytes_.size(), offset, sizeof(T))) {
            failed_ = true;
            return;
        }
        writeAt<T>(bytes_, offset, value);
    }
    template <typename T>
    T getAt(std::size_t offset) const {
        return readAt<T>(bytes_, offset);
    }
    // Moves [from, end) down to `to` (to < from).
    void moveDown(std::size_t from, std::size_t end, std::size_t to) {
        if (end > bytes_.size() || from > end || to > from) {
            failed_ = true;
            return;
        }
        std::copy(bytes_.begin() + static_cast<std::ptrdiff_t>(from), bytes_.begin() + static_cast<std::ptrdiff_t>(end),
                  bytes_.begin() + static_cast<std::ptrdiff_t>(to));
        std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(end - (from - to)),
                  bytes_.begin() + static_cast<std::ptrdiff_t>(end), BYTE{0});
    }
    void fail() { failed_ = true; }
    bool failed() const { return failed_; }
    std::span<BYTE> bytes() const { return bytes_; }

private:
    std::span<BYTE> bytes_;
    bool failed_ = false;
};

}  // namespace xsg
