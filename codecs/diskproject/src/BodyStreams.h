// The two ends of a body: a cursor that reads it with every length checked
// against the bytes that are there, and a growing output that writes one.
#pragma once

#include <algorithm>
#include <cstring>
#include <new>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "Bytes.h"

namespace mprj {

class BodyCursor {
public:
    explicit BodyCursor(std::span<const BYTE> body, std::size_t at = 0) : body_(body), at_(at) {}

    std::size_t position() const { return at_; }
    std::span<const BYTE> whole() const { return body_; }
    std::size_t left() const { return at_ <= body_.size() ? body_.size() - at_ : 0; }

    // The next `count` bytes, consumed; BodyFault when fewer are left.
    std::span<const BYTE> take(std::size_t count) {
        auto bytes = peek(count);
        at_ += count;
        return bytes;
    }
    std::span<const BYTE> peek(std::size_t count) const {
        if (count > left()) throw BodyFault("body ends inside a block");
        return body_.subspan(at_, count);
    }
    void skip(std::size_t count) { take(count); }

    // A stored count of records that each take at least `each` bytes is
    // refused (BodyFault) before anything is made for it when the rest of the
    // body cannot hold them: a damaged count would otherwise have its blocks
    // allocated and zero-filled only to end in the same fault.
    void expectRecords(std::size_t count, std::size_t each) const {
        if (each != 0 && count > left() / each) throw BodyFault("a count larger than the body can hold");
    }

    BYTE u8() { return get<BYTE>(take(1), 0); }
    WORD u16() { return get<WORD>(take(2), 0); }
    DWORD u32() { return get<DWORD>(take(4), 0); }

    // A zero-ended text; its NUL is consumed but not returned.
    std::string_view zeroText() {
        const auto rest = body_.subspan(at_);
        const void* end = std::memchr(rest.data(), 0, rest.size());
        if (!end) throw BodyFault("text without its end");
        const std::size_t length = static_cast<const BYTE*>(end) - rest.data();
        std::string_view text(reinterpret_cast<const char*>(rest.data()), length);
        at_ += length + 1;
        return text;
    }

    // A u32 byte count, then the bytes.
    std::span<const BYTE> sized() { return take(u32()); }

private:
    std::span<const BYTE> body_;
    std::size_t at_;
};

// Bytes go into a vector, or, for a body handed to a caller as a global
// block, straight into that block: the body is then neither copied nor made
// in memory of its own first.
class BodyOutput {
public:
    BodyOutput() = default;
    // Writes into a movable global block, made at the first byte or reserve.
    struct IntoGlobalBlock {};
    explicit BodyOutput(IntoGlobalBlock) : global_(true) {}
    BodyOutput(const BodyOutput&) = delete;
    BodyOutput& operator=(const BodyOutput&) = delete;
    ~BodyOutput() {
        if (block_) GlobalFree(block_);
    }

    std::size_t size() const { return size_; }
    // Room for `bytes` in all before the bytes move.
    void reserve(std::size_t bytes) {
        if (bytes > capacity_) enlarge(bytes);
    }
    // The bytes written (vector form only).
    std::vector<BYTE>& bytes() {
        vector_.resize(size_);
        capacity_ = size_;
        return vector_;
    }
    // The global block holding exactly the bytes written, now the caller's; 0
    // when nothing was written.
    HGLOBAL takeBlock() {
        const HGLOBAL block = std::exchange(block_, HGLOBAL{0});
        if (block && (size_ == 0 || !GlobalReAlloc(block, size_, GMEM_MOVEABLE))) {
            GlobalFree(block);
            if (size_ != 0) throw std::bad_alloc();
            return 0;
        }
        return block;
    }

    void put(std::span<const BYTE> bytes) {
        if (!bytes.empty()) std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
    }
    void zeros(std::size_t count) {
        if (count != 0) std::memset(room(count), 0, count);
    }
    void u8(BYTE value) { *room(1) = value; }
    void u16(WORD value) { putValue(value); }
    void u32(DWORD value) { putValue(value); }
    void text(std::string_view text) { put({reinterpret_cast<const BYTE*>(text.data()), text.size()}); }
    void zeroText(std::string_view value) {
        text(value.substr(0, value.find('\0')));
        u8(0);
    }
    void sized(std::span<const BYTE> bytes) {
        u32(static_cast<DWORD>(bytes.size()));
        put(bytes);
    }
    // Patches a value written earlier.
    template <typename T>
    void patch(std::size_t at, T value) {
        mprj::put<T>(std::span<BYTE>(data_, size_), at, value);
    }

private:
    template <typename T>
    void putValue(T value) {
        std::memcpy(room(sizeof(T)), &value, sizeof(T));
    }
    // The next `count` bytes, now counted as written.
    BYTE* room(std::size_t count) {
        if (capacity_ - size_ < count) enlarge(std::max(size_ + count, capacity_ * 2));
        BYTE* at = data_ + size_;
        size_ += count;
        return at;
    }
    void enlarge(std::size_t capacity) {
        if (global_) {
            const HGLOBAL grown =
                block_ ? GlobalReAlloc(block_, capacity, GMEM_MOVEABLE) : GlobalAlloc(GMEM_MOVEABLE, capacity);
            if (!grown) throw std::bad_alloc();
            block_ = grown;
            data_ = win32::resolve(block_).data();
        } else {
            vector_.resize(capacity);
            data_ = vector_.data();
        }
        capacity_ = capacity;
    }

    std::vector<BYTE> vector_;
    HGLOBAL block_ = 0;
    bool global_ = false;
    BYTE* data_ = nullptr;
    std::size_t size_ = 0, capacity_ = 0;
};

}  // namespace mprj
