/*
 * Turns COM callbacks into stored copies that another thread can wait for and inspect. The four
 * data callbacks hand their arguments to Record, which builds a Callback, appends it under the
 * lock and wakes the waiters; the stream sink does the same with the bytes of a global memory
 * block. WaitFor and Received take that lock too, and Received returns a copy, so results can be
 * examined while further callbacks arrive.
 */
#include <opcclient/Sinks.h>

#include <win32/memory.h>

#include <cstring>

namespace opcclient {

namespace {
// Both WaitFor methods return as soon as enough has arrived, so only a failing wait takes the full
// 20 seconds.
constexpr auto kPatience = std::chrono::seconds(20);

// Coerces to a double, so a 16-bit integer 7 becomes 7.0. A failed conversion gives 0 as well; the
// type recorded beside the value helps tell that from a real zero.
double number(const VARIANT& value)
{
    VARIANT converted;
    VariantInit(&converted);
    if (FAILED(VariantChangeType(&converted, &value, 0, VT_R8))) return 0;
    return converted.dblVal;
}
}  // namespace

HRESULT DataCallbackSink::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IOPCDataCallback) {
        *ppv = static_cast<IOPCDataCallback*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

// Copies the arrays, which belong to the caller and need not outlive the callback. A null array
// leaves its vector empty, and any other must hold count entries: a write completion of 2 items
// gives two clients, two errors and no values.
HRESULT DataCallbackSink::Record(Callback::Kind kind, DWORD transaction, OPCHANDLE group, HRESULT quality,
                                 HRESULT error, DWORD count, const OPCHANDLE* clients, const VARIANT* values,
                                 const WORD* qualities, const FILETIME* times, const HRESULT* errors)
{
    Callback call;
    call.kind = kind;
    call.transactionID = transaction;
    call.group = group;
    call.masterQuality = quality;
    call.masterError = error;
    for (DWORD k = 0; k < count; ++k) {
        if (clients) call.clients.push_back(clients[k]);
        if (values) {
            call.types.push_back(values[k].vt);
            call.values.push_back(number(values[k]));
        }
        if (qualities) call.qualities.push_back(qualities[k]);
        if (times) call.times.push_back(times[k]);
        if (errors) call.errors.push_back(errors[k]);
    }
    {
        // Conversion and copying are finished by now, so the lock covers only the append.
        std::lock_guard guard(m_lock);
        m_received.push_back(std::move(call));
    }
    m_arrived.notify_all();
    // Read after the callback is stored, so one that is answered with a failure code is still
    // recorded.
    return answer;
}

HRESULT DataCallbackSink::OnDataChange(DWORD dwTransid, OPCHANDLE hGroup, HRESULT hrMasterquality,
                                       HRESULT hrMastererror, DWORD dwCount, OPCHANDLE* phClientItems,
                                       VARIANT* pvValues, WORD* pwQualities, FILETIME* pftTimeStamps,
                                       HRESULT* pErrors)
{
    return Record(Callback::DataChange, dwTransid, hGroup, hrMasterquality, hrMastererror, dwCount, phClientItems,
                  pvValues, pwQualities, pftTimeStamps, pErrors);
}

HRESULT DataCallbackSink::OnReadComplete(DWORD dwTransid, OPCHANDLE hGroup, HRESULT hrMasterquality,
                                         HRESULT hrMastererror, DWORD dwCount, OPCHANDLE* phClientItems,
                                         VARIANT* pvValues, WORD* pwQualities, FILETIME* pftTimeStamps,
                                         HRESULT* pErrors)
{
    return Record(Callback::ReadComplete, dwTransid, hGroup, hrMasterquality, hrMastererror, dwCount,
                  phClientItems, pvValues, pwQualities, pftTimeStamps, pErrors);
}

HRESULT DataCallbackSink::OnWriteComplete(DWORD dwTransid, OPCHANDLE hGroup, HRESULT hrMastererr, DWORD dwCount,
                                          OPCHANDLE* pClienthandles, HRESULT* pErrors)
{
    // This callback carries no master quality, values, qualities or times; S_OK and null pointers
    // stand in for them.
    return Record(Callback::WriteComplete, dwTransid, hGroup, S_OK, hrMastererr, dwCount, pClienthandles, nullptr,
                  nullptr, nullptr, pErrors);
}

HRESULT DataCallbackSink::OnCancelComplete(DWORD dwTransid, OPCHANDLE hGroup)
{
    return Record(Callback::CancelComplete, dwTransid, hGroup, S_OK, S_OK, 0, nullptr, nullptr, nullptr, nullptr,
                  nullptr);
}

bool DataCallbackSink::WaitFor(std::size_t count)
{
    std::unique_lock guard(m_lock);
    // The count is the total since the sink was made, not since the last wait: after two
    // callbacks, waiting for the next one takes WaitFor(3).
    return m_arrived.wait_for(guard, kPatience, [&] { return m_received.size() >= count; });
}

std::vector<Callback> DataCallbackSink::Received()
{
    std::lock_guard guard(m_lock);
    return m_received;
}

HRESULT StreamAdviseSink::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IAdviseSink) {
        *ppv = static_cast<IAdviseSink*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

void StreamAdviseSink::OnDataChange(FORMATETC* pFormatetc, STGMEDIUM* pStgmed)
{
    StreamNotice notice;
    notice.format = pFormatetc ? pFormatetc->cfFormat : 0;
    // Any other medium is still recorded as a notice, with its format but no bytes. The medium
    // stays the caller's and is not released here.
    if (pStgmed && pStgmed->tymed == TYMED_HGLOBAL && pStgmed->hGlobal) {
        const SIZE_T size = GlobalSize(pStgmed->hGlobal);
        if (const void* data = GlobalLock(pStgmed->hGlobal)) {
            const auto* bytes = static_cast<const BYTE*>(data);
            notice.bytes.assign(bytes, bytes + size);
            GlobalUnlock(pStgmed->hGlobal);
        }
    }
    {
        std::lock_guard guard(m_lock);
        m_received.push_back(std::move(notice));
    }
    m_arrived.notify_all();
}

bool StreamAdviseSink::WaitFor(std::size_t count)
{
    std::unique_lock guard(m_lock);
    return m_arrived.wait_for(guard, kPatience, [&] { return m_received.size() >= count; });
}

std::vector<StreamNotice> StreamAdviseSink::Received()
{
    std::lock_guard guard(m_lock);
    return m_received;
}

}  // namespace opcclient
