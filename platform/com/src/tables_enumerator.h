#pragma once
// What every enumerator that crosses to a local server shares: the four
// methods in one order, Next carried in steps of at most kMostPerStep
// elements, and Skip, Reset and Clone, which do not depend on the element.

#include "tables.h"

namespace com::remote::enumerators {

constexpr ULONG kMostPerStep = 4096;
enum Method : DWORD { kNext, kSkip, kReset, kClone, kMethods };

inline bool noResults(channel::Reader&) { return true; }

// Skip, Reset and Clone; the derived proxy brings Next.
template <typename Interface>
class EnumeratorProxy : public Proxy<Interface> {
public:
    using Proxy<Interface>::Proxy;

    HRESULT Skip(ULONG count) override {
        channel::Writer args;
        args.u32(count);
        std::vector<BYTE> reply;
        return finishCall(*this, this->call(kSkip, args, reply), reply, noResults);
    }
    HRESULT Reset() override {
        std::vector<BYTE> reply;
        return finishCall(*this, this->call(kReset, channel::Writer{}, reply), reply, noResults);
    }
    HRESULT Clone(Interface** clone) override {
        if (!clone) return E_POINTER;
        *clone = nullptr;
        std::vector<BYTE> reply;
        const HRESULT hr = this->call(kClone, channel::Writer{}, reply);
        return finishCall(*this, hr, reply, [&](channel::Reader& in) {
            return readResultInterface(in, this->connection(), reinterpret_cast<void**>(clone));
        });
    }
};

// An enumerator whose Next fills an array of elements, one by one.
// `Element` says how one crosses: Item, write (which lets go of the item),
// read and drop.
template <typename Interface, typename Element>
class ElementProxy final : public EnumeratorProxy<Interface> {
public:
    using Item = typename Element::Item;
    using EnumeratorProxy<Interface>::EnumeratorProxy;

    HRESULT Next(ULONG count, Item* items, ULONG* fetched) override {
        if (count && !items) return E_INVALIDARG;
        ULONG got = 0;
        HRESULT hr = S_OK;
        // Large requests go in steps; a short step means the end.
        while (got < count && hr == S_OK) {
            const ULONG step = std::min(count - got, kMostPerStep);
            channel::Writer args;
            args.u32(step);
            std::vector<BYTE> reply;
            ULONG stepped = 0;
            hr = finishCall(*this, this->call(kNext, args, reply), reply, [&](channel::Reader& in) {
                DWORD n = 0;
                if (!in.u32(n) || n > step) return false;
                for (DWORD i = 0; i < n; ++i) {
                    if (!Element::read(in, this->connection(), items[got + i])) {
                        for (DWORD k = 0; k < i; ++k) Element::drop(items[got + k]);
                        return false;
                    }
                }
                stepped = n;
                return true;
            });
            if (FAILED(hr)) break;
            got += stepped;
            if (stepped < step) hr = S_FALSE;
        }
        if (FAILED(hr)) {
            for (ULONG i = 0; i < got; ++i) Element::drop(items[i]);
            got = 0;
        } else {
            hr = got == count ? S_OK : S_FALSE;
        }
        if (fetched) *fetched = got;
        return hr;
    }
};

// The stub's Skip, Reset and Clone; false for another method.
template <typename Interface>
bool controlStub(Interface* enumerator, DWORD method, channel::Reader& in, Connection& connection, HRESULT& status,
                 channel::Writer& out, REFIID iid) {
    switch (method) {
    case kSkip: {
        DWORD count = 0;
        if (!in.u32(count) || !in.finished()) return false;
        status = enumerator->Skip(count);
        return true;
    }
    case kReset:
        if (!in.finished()) return false;
        status = enumerator->Reset();
        return true;
    case kClone: {
        if (!in.finished()) return false;
        Interface* clone = nullptr;
        status = enumerator->Clone(&clone);
        if (SUCCEEDED(status)) writeOutInterface(connection, out, clone, iid, status);
        return true;
    }
    }
    return false;
}

template <typename Interface, typename Element>
bool elementStub(IUnknown* object, DWORD method, channel::Reader& in, Connection& connection, HRESULT& status,
                 channel::Writer& out, REFIID iid) {
    auto* enumerator = static_cast<Interface*>(object);
    if (method != kNext) return controlStub(enumerator, method, in, connection, status, out, iid);
    DWORD count = 0;
    if (!in.u32(count) || count > kMostPerStep || !in.finished()) return false;
    std::vector<typename Element::Item> items(count);
    ULONG fetched = 0;
    status = enumerator->Next(count, items.data(), &fetched);
    if (fetched > count) fetched = 0;  // an enumerator that overran is not believed
    out.u32(SUCCEEDED(status) ? fetched : 0);
    for (ULONG i = 0; i < fetched; ++i) {
        if (SUCCEEDED(status))
            Element::write(out, connection, items[i]);
        else
            Element::drop(items[i]);
    }
    return true;
}

}  // namespace com::remote::enumerators
