#pragma once
// The IUnknown of an object that offers one interface (and the interfaces it
// derives from): QueryInterface answers IID_IUnknown and the listed
// identifiers with the object itself, the count is atomic and the last
// Release deletes the object. A new object starts at 0; the creator takes the
// first reference.

#include <com/objbase.h>

#include <atomic>

namespace com {

template <typename Interface, const IID&... Iids>
class UnknownImpl : public Interface {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || ((riid == Iids) || ...)) {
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

protected:
    virtual ~UnknownImpl() = default;

private:
    std::atomic<ULONG> m_refs{0};
};

}  // namespace com
