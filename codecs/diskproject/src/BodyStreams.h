// The two ends of a body: a cursor that reads it with every length checked
// against the bytes that are there, and a growing output that writes one.
#pragma once

#include <cstring>
#include <span>
#include <string_view>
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

class BodyOutput {
public:
    std::size_t size() const { return bytes_.size(); }
    std::vector<BYTE>& bytes() { return bytes_; }

    void put(std::span<const BYTE> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
    void zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
    void u8(BYTE value) { bytes_.push_back(value); }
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
        mprj::put<T>(std::span<BYTE>(bytes_), at, value);
    }

private:
    template <typename T>
    void putValue(T value) {
        const auto* bytes = reinterpret_cast<const BYTE*>(&value);
        bytes_.insert(bytes_.end(), bytes, bytes + sizeof(T));
    }
    std::vector<BYTE> bytes_;
};

}  // namespace mprj
