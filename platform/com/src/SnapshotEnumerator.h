#pragma once
// A standard enumerator (Next, Skip, Reset, Clone) over a snapshot that it
// shares with its clones; the snapshot holds one reference per element, and
// Next hands each caller one more.

#include <com/unknown.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace com {

// Traits::addRef and Traits::release take one element.
template <typename Element, typename Traits>
struct Snapshot {
    std::vector<Element> elements;
    IUnknown* owner = nullptr;
    Snapshot() = default;
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    ~Snapshot() {
        for (Element& e : elements) Traits::release(e);
        if (owner) owner->Release();
    }
    // Copies the elements in, with a reference on each.
    void assign(const Element* from, std::size_t count) {
        elements.assign(from, from + count);
        for (Element& e : elements) Traits::addRef(e);
    }
};

template <typename Interface, const IID& Iid, typename Element, typename Traits>
class SnapshotEnumerator final : public UnknownImpl<Interface, Iid> {
public:
    using Shared = std::shared_ptr<Snapshot<Element, Traits>>;
    using LifetimeNotice = void (*)(int delta);

    SnapshotEnumerator(Shared snapshot, LifetimeNotice notice) : m_snapshot(std::move(snapshot)), m_notice(notice) {
        if (m_notice) m_notice(+1);
    }
    ~SnapshotEnumerator() override {
        m_snapshot.reset();
        if (m_notice) m_notice(-1);
    }

    // A new enumerator holding one reference for the caller; null when
    // memory runs out.
    static Interface* Make(Shared snapshot, LifetimeNotice notice) {
        auto* made = new (std::nothrow) SnapshotEnumerator(std::move(snapshot), notice);
        if (made) made->AddRef();
        return made;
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
        *ppEnum = nullptr;
        auto* copy = new (std::nothrow) SnapshotEnumerator(m_snapshot, m_notice);
        if (!copy) return E_OUTOFMEMORY;
        copy->m_position = m_position;
        copy->AddRef();
        *ppEnum = copy;
        return S_OK;
    }

private:
    Shared m_snapshot;
    LifetimeNotice m_notice;
    std::size_t m_position = 0;
};

}  // namespace com
