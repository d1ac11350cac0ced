/*
 * Defines the IIDs of the data transfer interfaces, frees storage media, and keeps a list of
 * advise sinks that are told when a data object changes. The holder owns one reference on each
 * listed sink, and its mutex guards both the list and the connection counter. Notices go out from
 * copies of the entries that carry references of their own, so the list may change while a sink is
 * being called. Unadvise is also how an entry marked ADVF_ONLYONCE leaves the list after its
 * notice.
 */
#include <com/objidl.h>

#include "SnapshotEnumerator.h"

#include <win32/memory.h>

#include <atomic>
#include <mutex>
#include <new>
#include <vector>

extern "C" {
const IID IID_IEnumFORMATETC{0x00000103, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IEnumSTATDATA{0x00000105, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDataObject{0x0000010E, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IAdviseSink{0x0000010F, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDataAdviseHolder{0x00000110, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
}

// pUnkForRelease comes first: when it is set, it alone is released and the handle or stream is
// left to it. The medium is cleared at the end, so a second call finds nothing to release.
void ReleaseStgMedium(STGMEDIUM* medium) {
    if (!medium) return;
    if (medium->pUnkForRelease) {
        medium->pUnkForRelease->Release();
    } else if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal) {
        GlobalFree(medium->hGlobal);
    } else if (medium->tymed == TYMED_ISTREAM && medium->pstm) {
        medium->pstm->Release();
    }
    *medium = STGMEDIUM{};
}

namespace {

// There is no null test because Advise refuses a null sink, so each listed entry has one.
struct StatDataTraits {
    static void addRef(const STATDATA& d) { d.pAdvSink->AddRef(); }
    static void release(STATDATA& d) { d.pAdvSink->Release(); }
};
using StatDataEnumerator = com::SnapshotEnumerator<IEnumSTATDATA, IID_IEnumSTATDATA, STATDATA, StatDataTraits>;

class DataAdviseHolder final : public com::UnknownImpl<IDataAdviseHolder, IID_IDataAdviseHolder> {
public:
    ~DataAdviseHolder() override {
        for (STATDATA& e : m_entries) e.pAdvSink->Release();
    }

    HRESULT Advise(IDataObject* data, FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection) override {
        if (connection) *connection = 0;
        if (!format || !sink) return E_INVALIDARG;
        STATDATA entry{*format, advf, sink, 0};
        {
            std::lock_guard guard(m_lock);
            entry.dwConnection = m_nextConnection++;
            // Zero is skipped when the counter wraps, since Advise reports 0 for a connection that
            // was not made.
            if (m_nextConnection == 0) m_nextConnection = 1;
            sink->AddRef();
            m_entries.push_back(entry);
        }
        if (connection) *connection = entry.dwConnection;
        // The first notice goes out after the lock is dropped, and the extra reference keeps the
        // sink alive if it is unadvised meanwhile. With ADVF_ONLYONCE as well, that notice is the
        // only one, and the connection number handed back is already gone.
        if ((advf & ADVF_PRIMEFIRST) && data) {
            sink->AddRef();
            notify(data, entry);
            sink->Release();
            if (advf & ADVF_ONLYONCE) Unadvise(entry.dwConnection);
        }
        return S_OK;
    }

    HRESULT Unadvise(DWORD connection) override {
        IAdviseSink* removed = nullptr;
        {
            std::lock_guard guard(m_lock);
            for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
                if (it->dwConnection == connection) {
                    removed = it->pAdvSink;
                    m_entries.erase(it);
                    break;
                }
            }
        }
        if (!removed) return OLE_E_NOCONNECTION;
        // Released after the lock is dropped, because the sink's destructor may run here and call
        // back into the holder.
        removed->Release();
        return S_OK;
    }

    HRESULT EnumAdvise(IEnumSTATDATA** enumerator) override {
        if (!enumerator) return E_POINTER;
        auto snapshot = std::make_shared<com::Snapshot<STATDATA, StatDataTraits>>();
        {
            std::lock_guard guard(m_lock);
            // The references are taken under the lock, before an Unadvise on another thread could
            // drop the last one.
            snapshot->assign(m_entries.data(), m_entries.size());
        }
        *enumerator = StatDataEnumerator::Make(std::move(snapshot), nullptr);
        return *enumerator ? S_OK : E_OUTOFMEMORY;
    }

    // Sinks are called with no lock held, so one may unadvise from inside
    // its own notice.
    HRESULT SendOnDataChange(IDataObject* data, DWORD, DWORD advf) override {
        if (!data) return E_INVALIDARG;
        std::vector<STATDATA> snapshot;
        {
            std::lock_guard guard(m_lock);
            snapshot = m_entries;
            for (STATDATA& e : snapshot) e.pAdvSink->AddRef();
        }
        for (STATDATA& e : snapshot) {
            STATDATA sent = e;
            sent.advf |= advf;
            notify(data, sent);
            // The entry's own flags decide this, not the merged ones: ADVF_ONLYONCE passed in by
            // the caller reaches notify but removes no entry.
            if (e.advf & ADVF_ONLYONCE) Unadvise(e.dwConnection);
            e.pAdvSink->Release();
        }
        return S_OK;
    }

private:
    // Each sink gets a medium fetched for its own format and freed after the call, so it must copy
    // what it wants to keep. With ADVF_NODATA the data object is not asked, and the sink receives
    // an empty medium.
    static void notify(IDataObject* data, const STATDATA& entry) {
        FORMATETC format = entry.formatetc;
        STGMEDIUM medium{};
        if (entry.advf & ADVF_NODATA) {
            entry.pAdvSink->OnDataChange(&format, &medium);
            return;
        }
        if (FAILED(data->GetData(&format, &medium))) return;
        entry.pAdvSink->OnDataChange(&format, &medium);
        ReleaseStgMedium(&medium);
    }

    std::mutex m_lock;
    std::vector<STATDATA> m_entries;
    DWORD m_nextConnection = 1;
};

}  // namespace

extern "C" HRESULT CreateDataAdviseHolder(IDataAdviseHolder** holder) {
    if (!holder) return E_INVALIDARG;
    auto* made = new (std::nothrow) DataAdviseHolder;
    *holder = made;
    if (!made) return E_OUTOFMEMORY;
    made->AddRef();
    return S_OK;
}
