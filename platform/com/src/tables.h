#pragma once
// What the interface tables share: reading the arguments on the stub side
// and the results on the proxy side, each bounded by its payload.

#include "remote.h"

#include <algorithm>
#include <string>
#include <vector>
#include <utility>

namespace com::remote {

// A text argument; `pointer` is null for a null text.
inline bool readText(channel::Reader& in, std::u16string& text, const OLECHAR*& pointer) {
    bool isNull = false;
    if (!in.text(text, isNull)) return false;
    pointer = isNull ? nullptr : text.c_str();
    return true;
}

// A flag telling whether the caller gave an optional pointer: 0 or 1.
inline bool readFlag(channel::Reader& in, bool& flag) {
    BYTE value = 0;
    if (!in.u8(value) || value > 1) return false;
    flag = value == 1;
    return true;
}

template <typename T>
T* givenOrNull(bool given, T& slot) {
    return given ? &slot : nullptr;
}

// Sends the interface an out argument received and lets go of the stub's
// own reference; an interface that cannot cross fails the call.
inline void writeOutInterface(Connection& connection, channel::Writer& out, void* object, REFIID iid,
                              HRESULT& status) {
    const HRESULT written = connection.writeInterface(out, static_cast<IUnknown*>(object), iid);
    if (object) static_cast<IUnknown*>(object)->Release();
    if (FAILED(written)) status = written;
}

inline void writeText(channel::Writer& out, OLECHAR* text) {
    out.text(text);
    CoTaskMemFree(text);
}

// The results of a call: read only when it succeeded; a reply that does not
// hold what the method returns ends the connection.
template <typename ReadResults>
HRESULT finishCall(ProxyBase& proxy, HRESULT hr, const std::vector<BYTE>& reply, ReadResults&& read) {
    if (FAILED(hr)) return hr;
    channel::Reader in(reply);
    if (!read(in) || !in.finished()) {
        proxy.connection().close();
        return RPC_X_BAD_STUB_DATA;
    }
    return hr;
}

// A text result as the task-allocated copy the caller frees.
inline bool readTaskText(channel::Reader& in, OLECHAR*& result) {
    std::u16string text;
    bool isNull = false;
    if (!in.text(text, isNull)) return false;
    result = isNull ? nullptr : channel::taskText(text);
    return true;
}

// An interface result, read last so that nothing read after it can fail.
inline bool readResultInterface(channel::Reader& in, Connection& connection, void** result) {
    void* object = nullptr;
    if (!connection.readInterface(in, &object)) return false;
    *result = object;
    return true;
}

// An interface the callee hands out through an out argument the caller may
// leave null (a group, an enumerator): the stub sends it only when the caller
// asked for it, and lets go of it otherwise.
inline void writeWantedInterface(Connection& connection, channel::Writer& out, bool wanted, IUnknown* object,
                                 REFIID iid, HRESULT& status) {
    if (wanted)
        writeOutInterface(connection, out, object, iid, status);
    else if (object)
        object->Release();
}

// The proxy's side of such a call whose only result is the interface.
template <typename Interface>
HRESULT interfaceCall(ProxyBase& proxy, DWORD method, const channel::Writer& args, Interface** target) {
    std::vector<BYTE> reply;
    const HRESULT hr = proxy.call(method, args, reply);
    return finishCall(proxy, hr, reply, [&](channel::Reader& in) {
        return !target || readResultInterface(in, proxy.connection(), reinterpret_cast<void**>(target));
    });
}

// ---- Arrays ---------------------------------------------------------------


inline void writeWords(channel::Writer& out, const DWORD* values, DWORD count) {
    out.u32(count);
    for (DWORD i = 0; i < count; ++i) out.u32(values ? values[i] : 0);
}

// A counted array of 32-bit values the payload can hold.
inline bool readWords(channel::Reader& in, std::vector<DWORD>& values) {
    DWORD count = 0;
    if (!in.count(count, sizeof(DWORD)) || count == channel::kNullCount) return false;
    values.resize(count);
    for (DWORD& value : values) in.u32(value);
    return !in.failed();
}

// A task-allocated array of `count` results: a presence flag, then each.
template <typename T>
void writeResultWords(channel::Writer& out, T* values, DWORD count) {
    out.u8(values ? 1 : 0);
    for (DWORD i = 0; values && i < count; ++i) out.u32(static_cast<DWORD>(values[i]));
    CoTaskMemFree(values);
}

template <typename T>
bool readResultWords(channel::Reader& in, DWORD count, T** target) {
    bool present = false;
    if (!readFlag(in, present)) return false;
    if (!present) return true;
    if (count > in.left() / sizeof(DWORD)) return false;
    auto* values = static_cast<T*>(CoTaskMemAlloc(std::max<DWORD>(count, 1) * sizeof(T)));
    if (!values) return false;
    for (DWORD i = 0; i < count; ++i) {
        DWORD value = 0;
        in.u32(value);
        values[i] = static_cast<T>(value);
    }
    if (target) *target = values; else CoTaskMemFree(values);
    return !in.failed();
}

// Arrays a caller hands in are as long as dwCount says; so many must fit.
inline bool countFits(channel::Reader& in, DWORD count, std::size_t least) { return count <= in.left() / least; }

}  // namespace com::remote
