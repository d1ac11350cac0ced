#pragma once
// What the interface tables share: reading the arguments on the stub side
// and the results on the proxy side, each bounded by its payload.

#include "remote.h"

#include <string>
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

}  // namespace com::remote
