// Synchronous and asynchronous reads and writes of a group, the request queue
// and the request thread with its completions.

#include <opc/OPCGroup.h>

#include "GroupSupport.h"

#include <opccore/SafeLock.h>

namespace opc {
// Defined beside the update thread in GroupDelivery.cpp; the two signatures must stay the same or
// the program will not link.
DWORD groupWait(HANDLE wake, DWORD milliseconds, GroupWait kind);
}

namespace {
// The cancel IDs of IOPCAsyncIO2 requests, shared by every group; the first is 1.
std::atomic<DWORD> g_lastCancelID{0};

// Clears every element, including those of handles that failed, so it relies on untouched entries
// being empty variants.
void freeStates(OPCITEMSTATE* states, DWORD count)
{
    for (DWORD k = 0; k < count; ++k)
        VariantClear(&states[k].vDataValue);
    CoTaskMemFree(states);
}
}  // namespace

// The caller must hold m_ItemLock. A tag without a device, or a write the panel refuses, leaves
// the item unmarked. Success marks it for the next collection, and the raised count keeps a
// delivery already under way from clearing that mark.
bool COPCGroup::WriteItem(COPCItem& item, const VARIANT& value)
{
    OTag& tag = *item.m_pTag;
    if (!tag.m_pDevice || !CServerState::Get().WriteTag(*tag.m_pDevice, tag, value)) return false;
    item.m_bChanged = TRUE;
    ++item.m_nChangeCount;
    return true;
}

// ---- IOPCSyncIO ----

HRESULT COPCGroup::Read(OPCDATASOURCE dwSource, DWORD dwCount, OPCHANDLE* phServer, OPCITEMSTATE** ppItemValues,
                        HRESULT** ppErrors)
{
    if (!phServer || !ppItemValues || !ppErrors) return E_INVALIDARG;
    *ppErrors = nullptr;
    auto* states = opc::taskArray<OPCITEMSTATE>(dwCount);
    if (!states) return E_OUTOFMEMORY;
    CSafeLockGuard guard(&m_ItemLock, __FILE__, __LINE__);
    // Results share the index of their handle, so an unknown handle leaves an empty state at its
    // place and its error in the error array.
    const HRESULT hr = opc::forEachHandle(dwCount, phServer, ppErrors, [&](DWORD k, OPCHANDLE handle) {
        COPCItem* item = FindItem(handle);
        if (!item) return OPC_E_INVALIDHANDLE;
        OTag& tag = *item->m_pTag;
        const bool cache = dwSource == OPC_DS_CACHE;
        // Only a device read goes to the panel, for this one tag and without a stop flag. A tag
        // that has no device is answered from its stored value.
        if (!cache && tag.m_pDevice) {
            OTagList one{&tag};
            CServerState::Get().ReadTags(*tag.m_pDevice, one, nullptr);
        }
        // Taken after the panel read and held over time stamp, quality and value, so the three
        // belong together.
        CSafeLockGuard protocol(&CServerState::Get().m_ProtocolLock, __FILE__, __LINE__);
        OPCITEMSTATE& state = states[k];
        state.hClient = item->m_hClient;
        state.ftTimeStamp = tag.m_TimeStamp;
        // A cache read of an inactive item, or in an inactive group, reports out of service even
        // if the tag is good; a device read always reports the tag's own quality.
        state.wQuality = cache && (!m_bActive || !item->m_bActive) ? OPC_QUALITY_OUT_OF_SERVICE : tag.m_nQuality;
        VariantCopy(&state.vDataValue, &tag.m_Value);
        return S_OK;
    });
    if (FAILED(hr)) {
        freeStates(states, dwCount);
        return hr;
    }
    *ppItemValues = states;
    return hr;
}

HRESULT COPCGroup::Write(DWORD dwCount, OPCHANDLE* phServer, VARIANT* pItemValues, HRESULT** ppErrors)
{
    if (!phServer || !pItemValues || !ppErrors) return E_INVALIDARG;
    *ppErrors = nullptr;
    // Tells a bad handle from a refused value, since both can turn the overall result into
    // S_FALSE. If one of three values is refused, the call returns S_OK with E_FAIL in that item's
    // error; an unknown handle keeps S_FALSE.
    bool unknown = false;
    CSafeLockGuard guard(&m_ItemLock, __FILE__, __LINE__);
    const HRESULT hr = opc::forEachHandle(dwCount, phServer, ppErrors, [&](DWORD k, OPCHANDLE handle) {
        COPCItem* item = FindItem(handle);
        unknown = unknown || !item;
        if (!item) return OPC_E_INVALIDHANDLE;
        return WriteItem(*item, pItemValues[k]) ? S_OK : E_FAIL;
    });
    // A panel that refuses a value fails its item, not the call.
    return hr == S_FALSE && !unknown ? S_OK : hr;
}

// ---- requests ----

HRESULT COPCGroup::NewRequest(ASyncRequest::Kind kind, DWORD count, const OPCHANDLE* handles, const VARIANT* values,
                              DWORD source, std::unique_ptr<ASyncRequest>& request, HRESULT** ppErrors)
{
    // This array answers the call itself and passes to the client only on success. The outcome of
    // a write is kept apart in the request's m_Errors and reported on completion.
    HRESULT* errors = nullptr;
    if (ppErrors) {
        errors = opc::taskArray<HRESULT>(count);
        if (!errors) return E_OUTOFMEMORY;
    }
    // Running out of memory must leave a COM method as an error code, not as an exception.
    try {
        request = std::make_unique<ASyncRequest>();
        request->m_nKind = kind;
        request->m_dwCount = count;
        request->m_dwSource = source;
        if (handles) request->m_hServer.assign(handles, handles + count);
        if (values) {
            request->m_Values.resize(count);
            // Filled for writes only; reads and refreshes leave m_Errors empty.
            request->m_Errors.assign(count, S_OK);
            for (DWORD k = 0; k < count; ++k) {
                VariantInit(&request->m_Values[k]);
                // A value that cannot be copied is never written.
                request->m_Errors[k] = VariantCopy(&request->m_Values[k], &values[k]);
            }
        }
    } catch (const std::bad_alloc&) {
        request.reset();
        CoTaskMemFree(errors);
        return E_OUTOFMEMORY;
    }
    if (ppErrors) *ppErrors = errors;
    return S_OK;
}

// Common end of both asynchronous interfaces, told apart by cancelID. If it is given,
// transactionID is read as the client's own number; if it is null, transactionID is an output that
// receives the group's next number.
HRESULT COPCGroup::Submit(ASyncRequest::Kind kind, DWORD count, const OPCHANDLE* handles, const VARIANT* values,
                          DWORD source, DWORD connection, DWORD* transactionID, DWORD* cancelID, HRESULT** ppErrors)
{
    std::unique_ptr<ASyncRequest> request;
    const HRESULT hr = NewRequest(kind, count, handles, values, source, request, ppErrors);
    if (FAILED(hr)) return hr;
    request->m_dwConnection = connection;
    // Queued before the call returns, so a Cancel2 right after it finds the
    // request, and requests run in the order they were made.
    CSafeLockGuard guard(&m_ItemLock, __FILE__, __LINE__);
    if (cancelID) {
        request->m_dwTransactionID = *transactionID;
        *cancelID = request->m_dwCancelID = ++g_lastCancelID;
    } else {
        *transactionID = request->m_dwTransactionID = m_dwNextTransactionID++;
    }
    // Added at the front and taken from the back: after A and then B the queue holds B, A, and the
    // thread takes A first. Nothing wakes the thread here; it finds the request after its next
    // timed wait.
    m_Requests.push_front(std::move(request));
    return S_OK;
}

// The connection is one that DAdvise returned; SendAdviseComplete looks it up to find whom to
// answer.
HRESULT COPCGroup::Read(DWORD dwConnection, OPCDATASOURCE dwSource, DWORD dwCount, OPCHANDLE* phServer,
                        DWORD* pTransactionID, HRESULT** ppErrors)
{
    if (!phServer || !pTransactionID || !ppErrors) return E_INVALIDARG;
    return Submit(ASyncRequest::READ, dwCount, phServer, nullptr, dwSource, dwConnection, pTransactionID, nullptr,
                  ppErrors);
}

HRESULT COPCGroup::Write(DWORD dwConnection, DWORD dwCount, OPCHANDLE* phServer, VARIANT* pItemValues,
                         DWORD* pTransactionID, HRESULT** ppErrors)
{
    if (!phServer || !pItemValues || !pTransactionID || !ppErrors) return E_INVALIDARG;
    return Submit(ASyncRequest::WRITE, dwCount, phServer, pItemValues, OPC_DS_DEVICE, dwConnection, pTransactionID,
                  nullptr, ppErrors);
}

// Names no handles, because CarryOut goes through the group's active items itself.
HRESULT COPCGroup::Refresh(DWORD dwConnection, OPCDATASOURCE dwSource, DWORD* pTransactionID)
{
    if (!pTransactionID) return E_INVALIDARG;
    return Submit(ASyncRequest::REFRESH, 0, nullptr, nullptr, dwSource, dwConnection, pTransactionID, nullptr,
                  nullptr);
}

HRESULT COPCGroup::Cancel(DWORD) { return E_NOTIMPL; }

// Always reads from the device. Passing the address of the by-value transaction ID is enough,
// since Submit only reads it when a cancel ID is requested.
HRESULT COPCGroup::Read(DWORD dwCount, OPCHANDLE* phServer, DWORD dwTransactionID, DWORD* pdwCancelID,
                        HRESULT** ppErrors)
{
    if (!phServer || !pdwCancelID || !ppErrors) return E_INVALIDARG;
    return Submit(ASyncRequest::READ, dwCount, phServer, nullptr, OPC_DS_DEVICE, 0, &dwTransactionID, pdwCancelID,
                  ppErrors);
}

HRESULT COPCGroup::Write(DWORD dwCount, OPCHANDLE* phServer, VARIANT* pItemValues, DWORD dwTransactionID,
                         DWORD* pdwCancelID, HRESULT** ppErrors)
{
    if (!phServer || !pItemValues || !pdwCancelID || !ppErrors) return E_INVALIDARG;
    return Submit(ASyncRequest::WRITE, dwCount, phServer, pItemValues, OPC_DS_DEVICE, 0, &dwTransactionID,
                  pdwCancelID, ppErrors);
}

HRESULT COPCGroup::Refresh2(OPCDATASOURCE dwSource, DWORD dwTransactionID, DWORD* pdwCancelID)
{
    if (!pdwCancelID) return E_INVALIDARG;
    return Submit(ASyncRequest::REFRESH, 0, nullptr, nullptr, dwSource, 0, &dwTransactionID, pdwCancelID, nullptr);
}

// Reaches only requests still queued; one the thread has already taken gives E_FAIL. The request
// is marked and not removed, so the thread can still report the cancellation in its turn. Zero
// never matches, because issued cancel IDs start at 1.
HRESULT COPCGroup::Cancel2(DWORD dwCancelID)
{
    CSafeLockGuard guard(&m_ItemLock, __FILE__, __LINE__);
    for (auto& request : m_Requests)
        if (dwCancelID != 0 && request->m_dwCancelID == dwCancelID) {
            request->m_bCancelled = TRUE;
            return S_OK;
        }
    return E_FAIL;
}

// Holds back only change notices with transaction 0; completions of reads, writes and
// cancellations still go out.
HRESULT COPCGroup::SetEnable(BOOL bEnable)
{
    m_bCallbacksEnabled = bEnable;
    return S_OK;
}

HRESULT COPCGroup::GetEnable(BOOL* pbEnable)
{
    if (!pbEnable) return E_INVALIDARG;
    *pbEnable = m_bCallbacksEnabled;
    return S_OK;
}

// ---- the request thread ----

DWORD COPCGroup::ProcessAsyncRequests(LPVOID argument)
{
    auto* group = static_cast<COPCGroup*>(argument);
    const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // Without COM the thread ends at once, so the CoUninitialize at the end is reached only after
    // a successful initialisation.
    if (FAILED(init)) return 0;
    while (group->m_bRequestRunning) {
        // The wake event means stop, not new work. Each pass waits up to 200 ms and takes at most
        // one request, so three queued requests need three passes.
        if (opc::groupWait(group->m_hRequestWakeEvent, 200, opc::GroupWait::Request) == WAIT_OBJECT_0) break;
        std::unique_ptr<ASyncRequest> request;
        {
            // Held only while the request is taken out. From then on this thread owns it and
            // Cancel2 can no longer find it, so m_bCancelled is settled.
            CSafeLockGuard guard(&group->m_ItemLock, __FILE__, __LINE__);
            if (group->m_Requests.empty()) continue;
            request = std::move(group->m_Requests.back());
            group->m_Requests.pop_back();
        }
        if (!group->m_bRequestRunning) break;
        // Decided before the work starts, so a sink that connects while the request is carried out
        // does not change the way it is answered.
        const bool sinks = group->m_callbackPoint.SinkCount() > 0;
        // A cancelled request is never carried out, whoever listens.
        if (request->m_bCancelled) {
            if (sinks) group->SendCancelComplete(*request);
            continue;
        }
        Deliveries result;
        group->CarryOut(*request, result);
        // A stop may have cut the work short, and a partial result is not sent.
        if (!group->m_bRequestRunning) break;
        if (sinks)
            group->SendAsyncComplete(*request, result);
        else
            group->SendAdviseComplete(*request, result);
    }
    CoUninitialize();
    return 0;
}

// Reads and refreshes fill result, while writes put their outcome into request.m_Errors. The item
// lock is held throughout, panel traffic included, so the items found stay valid; a cleared
// m_bRequestRunning ends the work between steps.
void COPCGroup::CarryOut(ASyncRequest& request, Deliveries& result)
{
    CSafeLockGuard guard(&m_ItemLock, __FILE__, __LINE__);
    switch (request.m_nKind) {
    case ASyncRequest::REFRESH:
        // An inactive group reads nothing, but its refresh is still completed, with an empty
        // result.
        if (!m_bActive) return;
        opc::writeLog("Processing ASyncRequest::REFRESH... ");
        for (auto& topic : m_PollLists) {
            CServerState::Get().ReadTags(*topic->m_pDevice, topic->m_Tags, &m_bRequestRunning);
            if (!m_bRequestRunning) return;
        }
        for (auto& [handle, item] : m_Items)
            if (item->m_bActive) {
                WORD quality = 0;
                {
                    // Released before AddTagDelivery, which takes the protocol lock for itself.
                    CSafeLockGuard protocol(&CServerState::Get().m_ProtocolLock, __FILE__, __LINE__);
                    quality = item->m_pTag->m_nQuality;
                }
                AddTagDelivery(result, handle, *item, quality);
            }
        opc::writeLog("End with processing ASyncRequest::REFRESH... ");
        return;
    case ASyncRequest::READ:
        opc::writeLog("Processing ASyncRequest::READ... ");
        for (OPCHANDLE handle : request.m_hServer) {
            if (!m_bRequestRunning) return;
            COPCItem* item = FindItem(handle);
            // An unknown handle produces no entry, so three handles with one unknown give two
            // results; each entry is identified by its client handle.
            if (!item) continue;
            OTag& tag = *item->m_pTag;
            const bool device = request.m_dwSource == OPC_DS_DEVICE;
            if (device && tag.m_pDevice) {
                OTagList one{&tag};
                CServerState::Get().ReadTags(*tag.m_pDevice, one, &m_bRequestRunning);
            }
            WORD quality = 0;
            {
                CSafeLockGuard protocol(&CServerState::Get().m_ProtocolLock, __FILE__, __LINE__);
                quality = !device && (!m_bActive || !item->m_bActive) ? OPC_QUALITY_OUT_OF_SERVICE : tag.m_nQuality;
            }
            AddTagDelivery(result, handle, *item, quality);
        }
        opc::writeLog("End with processing ASyncRequest::READ... ");
        return;
    case ASyncRequest::WRITE:
        opc::writeLog("Processing ASyncRequest::WRITE... ");
        for (DWORD k = 0; k < request.m_dwCount; ++k) {
            if (!m_bRequestRunning) return;
            // The value could not be copied when the request was made; that error is kept and
            // reported on completion.
            if (FAILED(request.m_Errors[k])) continue;
            COPCItem* item = FindItem(request.m_hServer[k]);
            request.m_Errors[k] =
                !item ? OPC_E_INVALIDHANDLE : WriteItem(*item, request.m_Values[k]) ? S_OK : E_FAIL;
        }
        opc::writeLog("End with processing ASyncRequest::WRITE... ");
        return;
    }
}

// Answers through the callback sinks. Reads and refreshes share SendCallbackData, whose read flag
// picks OnReadComplete or OnDataChange.
void COPCGroup::SendAsyncComplete(ASyncRequest& request, Deliveries& result)
{
    switch (request.m_nKind) {
    case ASyncRequest::WRITE: {
        HRESULT master = S_OK;
        // Starts as zeros, so an item removed since the request reports client handle 0.
        std::vector<OPCHANDLE> clients(request.m_dwCount, 0);
        {
            // The client handles are gathered first so that the item lock is free when the sinks
            // are called.
            CSafeLockGuard guard(&m_ItemLock, __FILE__, __LINE__);
            for (DWORD k = 0; k < request.m_dwCount; ++k) {
                if (FAILED(request.m_Errors[k])) master = S_FALSE;
                if (const COPCItem* item = FindItem(request.m_hServer[k])) clients[k] = item->m_hClient;
            }
        }
        OPCHANDLE group = 0;
        {
            std::lock_guard guard(m_stateLock);
            group = m_hClientGroup;
        }
        opc::CallSinks<IOPCDataCallback>(m_callbackPoint.Snapshot(), [&](IOPCDataCallback* sink) {
            return sink->OnWriteComplete(request.m_dwTransactionID, group, master, request.m_dwCount,
                                         clients.data(), request.m_Errors.data());
        });
        return;
    }
    case ASyncRequest::READ:
        SendCallbackData(request.m_dwTransactionID, true, result);
        return;
    case ASyncRequest::REFRESH:
        SendCallbackData(request.m_dwTransactionID, false, result);
        return;
    }
}

void COPCGroup::SendCancelComplete(const ASyncRequest& request)
{
    OPCHANDLE group = 0;
    {
        std::lock_guard guard(m_stateLock);
        group = m_hClientGroup;
    }
    opc::CallSinks<IOPCDataCallback>(m_callbackPoint.Snapshot(), [&](IOPCDataCallback* sink) {
        return sink->OnCancelComplete(request.m_dwTransactionID, group);
    });
}

// Answers one advise connection, the one named in the request, and returns S_FALSE if no holder
// exists or the connection is gone.
HRESULT COPCGroup::SendAdviseComplete(ASyncRequest& request, Deliveries& result)
{
    // Held until the sink has been called, so no other thread can withdraw the connection in the
    // meantime.
    std::lock_guard advise(m_adviseLock);
    if (!m_pDataAdviseHolder) return S_FALSE;
    IEnumSTATDATA* connections = nullptr;
    HRESULT hr = m_pDataAdviseHolder->EnumAdvise(&connections);
    if (FAILED(hr) || !connections) return hr;
    STATDATA found{};
    bool matched = false;
    for (;;) {
        STATDATA entry{};
        hr = connections->Next(1, &entry, nullptr);
        if (hr != S_OK) break;
        if (entry.dwConnection == request.m_dwConnection) {
            found = entry;
            matched = true;
            break;
        }
        // Next hands out a counted sink pointer with each entry. Those that do not match are
        // released here, while the match keeps its reference until after the call.
        entry.pAdvSink->Release();
    }
    connections->Release();
    if (!matched) return hr;
    FORMATETC format = found.formatetc;
    STGMEDIUM medium{};
    if (request.m_nKind == ASyncRequest::WRITE) {
        format.cfFormat = static_cast<CLIPFORMAT>(opc::StreamFormats::Get().writeComplete);
        hr = BuildWriteCompleteStream(&medium, request);
    } else {
        // Any format other than the plain data one gets the stream with time stamps.
        hr = BuildStream(&medium, request.m_dwTransactionID, format.cfFormat != opc::StreamFormats::Get().data,
                         result);
    }
    if (SUCCEEDED(hr)) {
        found.pAdvSink->OnDataChange(&format, &medium);
        // Frees the global block as soon as the sink returns, so a sink that needs the data later
        // must copy it.
        ReleaseStgMedium(&medium);
    }
    found.pAdvSink->Release();
    return hr;
}
