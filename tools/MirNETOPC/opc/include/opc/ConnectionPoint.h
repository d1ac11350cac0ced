#pragma once
// One connection point of an object: the sinks clients advise for one
// callback interface, with their cookies. Slots grow 0, 1, then 4 and
// doubling; a freed slot is null and reused. A sink advised twice shares one
// cookie and is called once per slot.

#include <com/ocidl.h>

#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "mirnetopcobjects_export.h"

namespace opc {

class MIRNETOPCOBJECTS_EXPORT CSinkPoint final : public IConnectionPoint {
public:
    // The point lives inside `owner` and shares its reference count.
    CSinkPoint(IUnknown& owner, IConnectionPointContainer& container, const IID& iid,
               com::LifetimeNotice notice);
    ~CSinkPoint();
    CSinkPoint(const CSinkPoint&) = delete;
    CSinkPoint& operator=(const CSinkPoint&) = delete;

    HRESULT QueryInterface(REFIID riid, void** ppv) override { return m_owner.QueryInterface(riid, ppv); }
    ULONG AddRef() override { return m_owner.AddRef(); }
    ULONG Release() override { return m_owner.Release(); }
    HRESULT GetConnectionInterface(IID* piid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override;
    HRESULT Advise(IUnknown* pUnkSink, DWORD* pdwCookie) override;
    HRESULT Unadvise(DWORD dwCookie) override;
    HRESULT EnumConnections(IEnumConnections** ppEnum) override;

    std::size_t SlotCount();
    std::size_t SinkCount();
    // The advised sinks, each with a reference the caller releases, so a
    // callback runs without the point's lock and may unadvise.
    std::vector<IUnknown*> Snapshot();
    // Lets go of every sink (the owner is going).
    void Clear();

private:
    bool AddSink(IUnknown* sink, DWORD* cookie);
    IUnknown* RemoveSink(DWORD cookie);

    IUnknown& m_owner;
    IConnectionPointContainer& m_container;
    IID m_iid;
    com::LifetimeNotice m_notice;
    std::mutex m_lock;
    std::vector<IUnknown*> m_slots;
    std::map<IUnknown*, DWORD> m_cookies;
    DWORD m_nextCookie = 1;
};

// Calls `call` on every sink of a snapshot as the interface T and releases
// them; the result is that of the last call (S_OK when none was made).
template <typename T>
HRESULT CallSinks(const std::vector<IUnknown*>& sinks, const std::function<HRESULT(T*)>& call)
{
    HRESULT hr = S_OK;
    for (IUnknown* sink : sinks) {
        hr = call(static_cast<T*>(sink));
        sink->Release();
    }
    return hr;
}

}  // namespace opc
