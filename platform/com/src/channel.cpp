/*
 * Checks message headers and moves counted text between messages and memory, with one process-wide
 * timeout held in an atomic. A text travels as its length and then its characters, without a
 * terminator, and a reserved count stands for null.
 */
#include <com/channel.h>

#include <com/objbase.h>

#include <atomic>

namespace com::channel {

namespace {
std::atomic<DWORD> g_messageTimeout{kMessageTimeoutMs};
}  // namespace

DWORD messageTimeout() { return g_messageTimeout.load(); }
// Zero restores the default instead of setting no wait at all.
void setMessageTimeout(DWORD milliseconds) { g_messageTimeout = milliseconds ? milliseconds : kMessageTimeoutMs; }

bool headerIsSound(const Header& header) {
    const bool knownKind = header.kind == static_cast<DWORD>(Kind::Call) ||
                           header.kind == static_cast<DWORD>(Kind::Reply) ||
                           header.kind == static_cast<DWORD>(Kind::Release);
    if (!knownKind || header.size > kLargestPayload) return false;
    // A release names its count in the header and carries nothing else.
    return header.kind != static_cast<DWORD>(Kind::Release) || header.size == 0;
}

void Writer::text(const OLECHAR* v) {
    if (!v) {
        // Null stays distinct from an empty text, which is written as count 0.
        u32(kNullCount);
        return;
    }
    DWORD length = 0;
    while (v[length]) ++length;
    u32(length);
    raw(v, length * sizeof(OLECHAR));
}

bool Reader::count(DWORD& v, std::size_t elementSize) {
    if (!u32(v)) return false;
    if (v == kNullCount) return true;
    // Dividing avoids the overflow that v * elementSize could have: with 10 bytes left and 2-byte
    // elements, 5 passes and 6 fails. The null count skips this test, so callers must look for it
    // themselves.
    if (elementSize != 0 && v > m_left / elementSize) return fail();
    return true;
}

bool Reader::text(std::u16string& v, bool& isNull) {
    DWORD length = 0;
    if (!count(length, sizeof(OLECHAR))) return false;
    isNull = length == kNullCount;
    v.clear();
    if (isNull) return true;
    if (length > kLongestText) return fail();
    v.resize(length);
    if (!raw(v.data(), length * sizeof(OLECHAR))) return false;
    // A zero inside would cut the text short where the receiver reads it.
    for (char16_t c : v)
        if (c == 0) return fail();
    return true;
}

// The caller frees the result with CoTaskMemFree.
OLECHAR* taskText(const std::u16string& text) {
    auto* out = static_cast<OLECHAR*>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
    if (!out) return nullptr;
    std::memcpy(out, text.data(), text.size() * sizeof(OLECHAR));
    out[text.size()] = 0;
    return out;
}

}  // namespace com::channel
