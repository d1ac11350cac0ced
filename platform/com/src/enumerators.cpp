#include <com/ocidl.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <vector>

namespace {

// One snapshot shared by an enumerator and its clones, so Clone copies only
// the position. The snapshot holds one reference per element.
template <typename Element, typename Traits>
struct Snapshot {
    std::vector<Element> elements;
    IUnknown* owner = nullptr;
    ~Snapshot() {
        for (Element& e : elements) Traits::release(e);
        if (owner) owner->Release();
    }
};

struct ConnectionTraits {
    static void addRef(const CONNECTDATA& d) { if (d.pUnk) d.pUnk->AddRef(); }
    static void release(CONNECTDATA& d) { if (d.pUnk) d.pUnk->Release(); }
};
struct PointTraits {
    static void addRef(IConnectionPoint* p) { if (p) p->AddRef(); }
    static void release(IConnectionPoint* p) { if (p) p->Release(); }
};

template <typename Interface, typename Element, typename Traits>
class SnapshotEnumerator final : public Interface {
public:
    using Shared = std::shared_ptr<Snapshot<Element, Traits>>;
    SnapshotEnumerator(Shared snapshot, com::LifetimeNotice notice) : m_snapshot(std::move(snapshot)), m_notice(notice) {
        if (m_notice) m_notice(+1);
    }
    ~SnapshotEnumerator() {
        m_snapshot.reset();
        if (m_notice) m_notice(-1);
    }

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == iid()) {
            *ppv = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override {
        const ULONG left = --m_refs;
        if (left == 0) delete this;
        return left;
    }

    HRESULT Next(ULONG count, Element* out, ULONG* fetched) override {
        if (!out || (count > 1 && !fetched)) return E_POINTER;
        ULONG given = 0;
        const auto& elements = m_snapshot->elements;
        while (given < count && m_position < elements.size()) {
            out[given] = elements[m_position++];
            Traits::addRef(out[given]);
            ++given;
        }
        if (fetched) *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override {
        const std::size_t left = m_snapshot->elements.size() - m_position;
        m_position += std::min<std::size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        m_position = 0;
        return S_OK;
    }
    HRESULT Clone(Interface** ppEnum) override {
        if (!ppEnum) return E_POINTER;
        auto* copy = new (std::nothrow) SnapshotEnumerator(m_snapshot, m_notice);
        if (!copy) {
            *ppEnum = nullptr;
            return E_OUTOFMEMORY;
        }
        copy->m_position = m_position;
        copy->AddRef();
        *ppEnum = copy;
        return S_OK;
    }

private:
    static const IID& iid() {
        if constexpr (std::is_same_v<Interface, IEnumConnections>) return IID_IEnumConnections;
        else return IID_IEnumConnectionPoints;
    }
    Shared m_snapshot;
    com::LifetimeNotice m_notice;
    std::size_t m_position = 0;
    std::atomic<ULONG> m_refs{0};
};

using ConnectionsEnumerator = SnapshotEnumerator<IEnumConnections, CONNECTDATA, ConnectionTraits>;
using PointsEnumerator = SnapshotEnumerator<IEnumConnectionPoints, IConnectionPoint*, PointTraits>;

}  // namespace

namespace com {

IEnumConnections* newConnectionsEnumerator(const CONNECTDATA* records, ULONG count, LifetimeNotice onLifetime) {
    auto snapshot = std::make_shared<Snapshot<CONNECTDATA, ConnectionTraits>>();
    snapshot->elements.assign(records, records + count);
    for (const CONNECTDATA& d : snapshot->elements) ConnectionTraits::addRef(d);
    auto* made = new (std::nothrow) ConnectionsEnumerator(std::move(snapshot), onLifetime);
    if (made) made->AddRef();
    return made;
}

IEnumConnectionPoints* newConnectionPointsEnumerator(IConnectionPoint* const* points, ULONG count, IUnknown* owner,
                                                     LifetimeNotice onLifetime) {
    auto snapshot = std::make_shared<Snapshot<IConnectionPoint*, PointTraits>>();
    snapshot->elements.assign(points, points + count);
    for (IConnectionPoint* p : snapshot->elements) PointTraits::addRef(p);
    if (owner) {
        owner->AddRef();
        snapshot->owner = owner;
    }
    auto* made = new (std::nothrow) PointsEnumerator(std::move(snapshot), onLifetime);
    if (made) made->AddRef();
    return made;
}

}  // namespace com
