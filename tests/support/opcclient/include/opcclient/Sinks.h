/*
 * Declares callback receivers for a group and the records they fill. Callbacks append to
 * m_received under m_lock while a test waits on m_arrived, and Received returns a copy, so no
 * reference into the guarded vector gets out. The reference counts delete nothing, so whoever
 * creates a sink must keep it alive until the server has let go of it.
 */
#pragma once
// Sinks a client hands a group: one for the DA 2.0 callbacks, one for the
// DA 1.0 data-advise streams. Each keeps what it received, so a test can
// wait for a callback and look at it.

#include <opcda/opcda.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace opcclient {

// One record serves all four kinds; members a kind does not supply keep their defaults. The
// vectors that are filled run in parallel, so index k means the same item in each.
struct Callback {
    enum Kind { DataChange, ReadComplete, WriteComplete, CancelComplete } kind = DataChange;
    DWORD transactionID = 0;
    OPCHANDLE group = 0;
    HRESULT masterQuality = S_OK;
    HRESULT masterError = S_OK;
    std::vector<OPCHANDLE> clients;
    // The variant types as received, before the values became doubles.
    std::vector<VARTYPE> types;
    std::vector<double> values;  // numbers as double; 0 for other types
    std::vector<WORD> qualities;
    std::vector<FILETIME> times;
    std::vector<HRESULT> errors;
};

class DataCallbackSink final : public IOPCDataCallback {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return static_cast<ULONG>(++references); }
    // Reaching 0 frees nothing, so the sink's lifetime is its creator's affair.
    ULONG Release() override { return static_cast<ULONG>(--references); }

    HRESULT OnDataChange(DWORD dwTransid, OPCHANDLE hGroup, HRESULT hrMasterquality, HRESULT hrMastererror,
                         DWORD dwCount, OPCHANDLE* phClientItems, VARIANT* pvValues, WORD* pwQualities,
                         FILETIME* pftTimeStamps, HRESULT* pErrors) override;
    HRESULT OnReadComplete(DWORD dwTransid, OPCHANDLE hGroup, HRESULT hrMasterquality, HRESULT hrMastererror,
                           DWORD dwCount, OPCHANDLE* phClientItems, VARIANT* pvValues, WORD* pwQualities,
                           FILETIME* pftTimeStamps, HRESULT* pErrors) override;
    HRESULT OnWriteComplete(DWORD dwTransid, OPCHANDLE hGroup, HRESULT hrMastererr, DWORD dwCount,
                            OPCHANDLE* pClienthandles, HRESULT* pErrors) override;
    HRESULT OnCancelComplete(DWORD dwTransid, OPCHANDLE hGroup) override;

    // Waits (up to a generous limit) until `count` callbacks arrived.
    bool WaitFor(std::size_t count);
    std::vector<Callback> Received();

    // What the next callbacks answer.
    std::atomic<HRESULT> answer{S_OK};
    // Starts at 1 for the creator, so a value back at 1 shows that the other references were
    // released.
    std::atomic<LONG> references{1};

private:
    HRESULT Record(Callback::Kind kind, DWORD transaction, OPCHANDLE group, HRESULT quality, HRESULT error,
                   DWORD count, const OPCHANDLE* clients, const VARIANT* values, const WORD* qualities,
                   const FILETIME* times, const HRESULT* errors);
    std::mutex m_lock;
    std::condition_variable m_arrived;
    // Kept in order of arrival and not cleared, which makes the counts given to WaitFor
    // cumulative.
    std::vector<Callback> m_received;
};

struct StreamNotice {
    CLIPFORMAT format = 0;
    std::vector<BYTE> bytes;
};

// Only OnDataChange records a notice; the other notifications are ignored and wake no waiter.
class StreamAdviseSink final : public IAdviseSink {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return static_cast<ULONG>(++references); }
    ULONG Release() override { return static_cast<ULONG>(--references); }
    void OnDataChange(FORMATETC* pFormatetc, STGMEDIUM* pStgmed) override;
    void OnViewChange(DWORD, LONG) override {}
    void OnRename(IUnknown*) override {}
    void OnSave() override {}
    void OnClose() override {}

    bool WaitFor(std::size_t count);
    std::vector<StreamNotice> Received();
    std::atomic<LONG> references{1};

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<StreamNotice> m_received;
};

}  // namespace opcclient
