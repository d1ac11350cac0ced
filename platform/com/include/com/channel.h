#pragma once
// The messages that carry calls between a client process and a local server
// over their socket, and the bounded reader and writer of their contents.
//
// Every message is a fixed 24-byte header and a payload of `size` bytes:
//   call     kind 1: `callId` chosen by the caller, `objectId` an object the
//            receiver exported, `method` the index in the interface's table
//            (or kQueryInterface); the payload holds the arguments.
//   reply    kind 2: the `callId` of the call, `status` the call's result;
//            the payload holds the out arguments.
//   release  kind 3: `objectId` an object the receiver exported, `method`
//            the number of references the sender lets go of; no payload.
// The peer is outside input: a message with an unknown kind, a size above
// kLargestPayload, an object or a method the receiver does not know, or
// arguments that do not fit their payload ends the connection.

#include <com/objbase.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform_com_export.h"

namespace com::channel {

enum class Kind : DWORD { Call = 1, Reply = 2, Release = 3 };

#pragma pack(push, 1)
struct Header {
    DWORD size;
    DWORD kind;
    DWORD callId;
    DWORD objectId;
    DWORD method;
    HRESULT status;
};
#pragma pack(pop)
static_assert(sizeof(Header) == 24);

constexpr DWORD kLargestPayload = 16u << 20;
constexpr DWORD kQueryInterface = 0xFFFF;
// A text longer than this many characters is refused, whatever the payload.
constexpr DWORD kLongestText = 1u << 20;
// The count that marks a null text or array.
constexpr DWORD kNullCount = 0xFFFFFFFFu;

// True when the header can be followed: a known kind and a payload size the
// receiver is willing to read.
bool headerIsSound(const Header& header);

// A message that has begun (its first header byte arrived) must arrive whole
// within this time, or its connection ends: a peer that announces more than
// it sends holds nothing for longer. An idle connection has no limit.
constexpr DWORD kMessageTimeoutMs = 10000;
// The time-out in force; tests shorten it. 0 restores kMessageTimeoutMs.
DWORD messageTimeout();
PLATFORM_COM_EXPORT void setMessageTimeout(DWORD milliseconds);

// Appends values in little-endian order.
class PLATFORM_COM_EXPORT Writer {
public:
    void u8(BYTE v) { bytes.push_back(v); }
    void u16(WORD v) { raw(&v, sizeof v); }
    void u32(DWORD v) { raw(&v, sizeof v); }
    void i32(LONG v) { raw(&v, sizeof v); }
    void f32(float v) { raw(&v, sizeof v); }
    void guid(REFGUID v) { raw(&v, sizeof v); }
    void fileTime(const FILETIME& v) {
        u32(v.dwLowDateTime);
        u32(v.dwHighDateTime);
    }
    // A zero-terminated wide text, or null.
    void text(const OLECHAR* v);
    void raw(const void* data, std::size_t size) {
        if (size == 0) return;
        const std::size_t at = bytes.size();
        bytes.resize(at + size);
        std::memcpy(bytes.data() + at, data, size);
    }

    std::vector<BYTE> bytes;
};

// Reads values back; every read checks what is left and fails (and stays
// failed) instead of reading past the end.
class Reader {
public:
    Reader(const BYTE* data, std::size_t size) : m_data(data), m_left(size) {}
    explicit Reader(const std::vector<BYTE>& bytes) : Reader(bytes.data(), bytes.size()) {}

    bool u8(BYTE& v) { return raw(&v, sizeof v); }
    bool u16(WORD& v) { return raw(&v, sizeof v); }
    bool u32(DWORD& v) { return raw(&v, sizeof v); }
    bool i32(LONG& v) { return raw(&v, sizeof v); }
    bool f32(float& v) { return raw(&v, sizeof v); }
    bool guid(GUID& v) { return raw(&v, sizeof v); }
    bool fileTime(FILETIME& v) { return u32(v.dwLowDateTime) && u32(v.dwHighDateTime); }
    // The text as it was written; `isNull` tells a null text from an empty one.
    bool text(std::u16string& v, bool& isNull);
    // A count of elements of `elementSize` bytes each that the rest of the
    // payload can hold (kNullCount is let through for the caller to check).
    bool count(DWORD& v, std::size_t elementSize);
    bool raw(void* out, std::size_t size) {
        if (m_failed || size > m_left) return fail();
        std::memcpy(out, m_data, size);
        m_data += size;
        m_left -= size;
        return true;
    }
    bool failed() const { return m_failed; }
    // True when everything was read and nothing is left over.
    bool finished() const { return !m_failed && m_left == 0; }
    std::size_t left() const { return m_left; }

private:
    bool fail() {
        m_failed = true;
        return false;
    }
    const BYTE* m_data;
    std::size_t m_left;
    bool m_failed = false;
};

// A task-allocated zero-terminated copy (for out texts the receiver frees).
OLECHAR* taskText(const std::u16string& text);

}  // namespace com::channel
