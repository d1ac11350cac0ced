/*
 * Keeps the sinks clients have advised for one callback interface and gives out copies of the list
 * for calling them. Slots and cookies are two views of the same sinks and change together under
 * one lock: each occupied slot owns one reference, while the cookie table owns none. Advise
 * obtains the reference and AddSink stores it; RemoveSink takes it out and Unadvise releases it.
 * Calls into a sink's QueryInterface or final Release are made outside the lock, since client code
 * may call back into the point.
 */
#include <opc/ConnectionPoint.h>

#include <algorithm>
#include <new>

namespace opc {

CSinkPoint::CSinkPoint(IUnknown& owner, IConnectionPointContainer& container, const IID& iid,
                       com::LifetimeNotice notice)
    : m_owner(owner), m_container(container), m_iid(iid), m_notice(notice)
{
}

CSinkPoint::~CSinkPoint() { Clear(); }

// The list is emptied under the lock and released after it, so a sink that calls back during its
// Release finds an empty point instead of a held lock. Calling it again does nothing.
void CSinkPoint::Clear()
{
    std::vector<IUnknown*> slots;
    {
        std::lock_guard guard(m_lock);
        slots.swap(m_slots);
        m_cookies.clear();
    }
    for (IUnknown* sink : slots)
        if (sink) sink->Release();
}

std::size_t CSinkPoint::SlotCount()
{
    std::lock_guard guard(m_lock);
    return m_slots.size();
}

std::size_t CSinkPoint::SinkCount()
{
    std::lock_guard guard(m_lock);
    return static_cast<std::size_t>(
        std::count_if(m_slots.begin(), m_slots.end(), [](IUnknown* sink) { return sink != nullptr; }));
}

std::vector<IUnknown*> CSinkPoint::Snapshot()
{
    std::vector<IUnknown*> sinks;
    std::lock_guard guard(m_lock);
    for (IUnknown* sink : m_slots)
        if (sink) {
            sink->AddRef();
            sinks.push_back(sink);
        }
    return sinks;
}

// Must be called with the lock held. On success the slot takes over the caller's reference; on
// false the reference stays with the caller.
bool CSinkPoint::AddSink(IUnknown* sink, DWORD* cookie)
{
    try {
        if (m_slots.empty()) {
            m_slots.push_back(sink);
        } else {
            // The second sink widens one slot to four and lands in slot 1. When four are full, the
            // fifth doubles the list to eight and lands in slot 4.
            if (m_slots.size() == 1) m_slots.resize(4, nullptr);
            auto free = std::find(m_slots.begin(), m_slots.end(), nullptr);
            if (free != m_slots.end()) {
                *free = sink;
            } else {
                const std::size_t half = m_slots.size();
                m_slots.resize(half * 2, nullptr);
                m_slots[half] = sink;
            }
        }
        // A sink already in the table keeps its cookie, though it has just been given another
        // slot.
        auto [entry, fresh] = m_cookies.try_emplace(sink, 0);
        if (fresh) {
            DWORD next = m_nextCookie;
            // Matters once the counter has wrapped round and could meet a cookie still in use.
            // Zero is skipped because RemoveSink treats it as no connection.
            auto inUse = [&](DWORD c) {
                for (auto& [pointer, given] : m_cookies)
                    if (given == c) return true;
                return false;
            };
            while (next == 0 || inUse(next)) ++next;
            entry->second = next;
            m_nextCookie = next + 1;
        }
        *cookie = entry->second;
        return true;
    } catch (const std::bad_alloc&) {
        // Take the pointer back out if only the cookie table failed.
        for (IUnknown*& slot : m_slots)
            if (slot == sink) {
                slot = nullptr;
                break;
            }
        return false;
    }
}

// Must be called with the lock held. Frees one slot and returns its reference for the caller to
// release, or null if the cookie is unknown.
IUnknown* CSinkPoint::RemoveSink(DWORD cookie)
{
    auto entry = std::find_if(m_cookies.begin(), m_cookies.end(),
                              [&](const auto& pair) { return pair.second == cookie; });
    if (cookie == 0 || entry == m_cookies.end()) return nullptr;
    IUnknown* sink = entry->first;
    if (m_slots.size() == 1) {
        if (m_slots[0] != sink) return nullptr;
        m_slots.clear();
    } else {
        auto slot = std::find(m_slots.begin(), m_slots.end(), sink);
        if (slot == m_slots.end()) return nullptr;
        *slot = nullptr;
    }
    // The cookie lives as long as any slot holds the sink. If a sink was advised twice under
    // cookie 1, the first Unadvise(1) frees one slot and keeps the cookie, and the second erases
    // it.
    if (std::find(m_slots.begin(), m_slots.end(), sink) == m_slots.end()) m_cookies.erase(entry);
    return sink;
}

HRESULT CSinkPoint::GetConnectionInterface(IID* piid)
{
    if (!piid) return E_POINTER;
    *piid = m_iid;
    return S_OK;
}

HRESULT CSinkPoint::GetConnectionPointContainer(IConnectionPointContainer** ppCPC)
{
    if (!ppCPC) return E_POINTER;
    m_container.AddRef();
    *ppCPC = &m_container;
    return S_OK;
}

HRESULT CSinkPoint::Advise(IUnknown* pUnkSink, DWORD* pdwCookie)
{
    if (!pUnkSink || !pdwCookie) return E_POINTER;
    *pdwCookie = 0;
    IUnknown* sink = nullptr;
    // The pointer kept is the one for m_iid, typed as IUnknown, which is what lets CallSinks cast
    // it straight to the callback interface. The reference gained here is the one the slot will
    // own.
    const HRESULT hr = pUnkSink->QueryInterface(m_iid, reinterpret_cast<void**>(&sink));
    if (hr == E_NOINTERFACE) return CONNECT_E_CANNOTCONNECT;
    if (FAILED(hr)) return hr;
    bool added = false;
    {
        std::lock_guard guard(m_lock);
        added = AddSink(sink, pdwCookie);
    }
    if (added) return S_OK;
    *pdwCookie = 0;
    sink->Release();
    return CONNECT_E_ADVISELIMIT;
}

HRESULT CSinkPoint::Unadvise(DWORD dwCookie)
{
    IUnknown* removed = nullptr;
    {
        std::lock_guard guard(m_lock);
        removed = RemoveSink(dwCookie);
    }
    if (!removed) return CONNECT_E_NOCONNECTION;
    // Released outside the lock: the sink may call back into the owner.
    removed->Release();
    return S_OK;
}

HRESULT CSinkPoint::EnumConnections(IEnumConnections** ppEnum)
{
    if (!ppEnum) return E_POINTER;
    *ppEnum = nullptr;
    std::vector<CONNECTDATA> records;
    IEnumConnections* made = nullptr;
    {
        std::lock_guard guard(m_lock);
        try {
            // Room for every slot is reserved first, so the push_back calls below do not need to
            // allocate.
            records.reserve(m_slots.size());
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        for (IUnknown* sink : m_slots)
            if (sink) records.push_back({sink, m_cookies[sink]});
        // The enumerator takes its own reference on each sink while the
        // slots still hold theirs.
        made = com::newConnectionsEnumerator(records.data(), static_cast<ULONG>(records.size()), m_notice);
    }
    if (!made) return E_OUTOFMEMORY;
    *ppEnum = made;
    return S_OK;
}

}  // namespace opc
