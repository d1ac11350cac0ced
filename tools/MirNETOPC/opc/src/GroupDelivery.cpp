// The group's update thread, change detection and the two delivery paths:
// IOPCDataCallback sinks and the IDataObject advise holder with its streams.

#include <opc/OPCGroup.h>

#include "GroupSupport.h"
#include "VariantBytes.h"

#include <opccore/SafeLock.h>

#include <win32/memory.h>
#include <win32/time.h>

#include <algorithm>
#include <cstring>

namespace opc {

namespace {
// Guards the replaceable wait function, which group threads read while SetWaitFunction may be
// storing another.
std::mutex g_waitLock;
// A local static is built on first use, so it is ready even for a call made during static
// initialisation.
WaitFunction& waitFunction()
{
    static WaitFunction wait;
    return wait;
}
}  // namespace

// Storing an empty function brings back WaitForSingleObject. Waits already under way finish with
// the function they started with.
void SetWaitFunction(WaitFunction wait)
{
    std::lock_guard guard(g_waitLock);
    waitFunction() = std::move(wait);
}

// The function is copied under the lock and called after its release. Calling it under the lock
// would make the groups' threads wait for one another and block SetWaitFunction for the whole
// wait.
DWORD groupWait(HANDLE wake, DWORD milliseconds, GroupWait kind)
{
    WaitFunction wait;
    {
        std::lock_guard guard(g_waitLock);
        wait = waitFunction();
    }
    return wait ? wait(wake, milliseconds, kind) : WaitForSingleObject(wake, milliseconds);
}

}  // namespace opc

// The VARIANT is taken over bit by bit, so the source must be emptied or both entries would own
// the same string or array. Being noexcept lets a growing vector move its entries instead of
// copying them.
COPCGroup::Delivery::Delivery(Delivery&& other) noexcept
    : hServer(other.hServer), hClient(other.hClient), wQuality(other.wQuality), ftTimeStamp(other.ftTimeStamp),
      value(other.value), changeCount(other.changeCount)
{
    VariantInit(&other.value);
}

// Thread body: runs a cycle, then sleeps for the time that cycle worked out. A timeout starts the
// next cycle, while a signalled m_hWakeEvent ends the thread. Polling goes on even if COM could
// not be initialised, and only a successful initialisation is undone at the end.
DWORD COPCGroup::UpdateTags(LPVOID argument)
{
    auto* group = static_cast<COPCGroup*>(argument);
    const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    while (group->m_bUpdateRunning) {
        DWORD wait = 0;
        group->UpdateCycle(wait);
        // A stop during the cycle must not be followed by another wait.
        if (!group->m_bUpdateRunning) break;
        if (opc::groupWait(group->m_hWakeEvent, wait, opc::GroupWait::Update) == WAIT_OBJECT_0) break;
    }
    if (SUCCEEDED(init)) CoUninitialize();
    return 0;
}

// One pass: read the poll lists from the panels, compare the items with their tags, deliver what
// changed, then set wait to the rest of the update period. A stop during polling returns early and
// leaves wait as the caller set it.
void COPCGroup::UpdateCycle(DWORD& wait)
{
    const DWORD t0 = GetTickCount();
    DWORD t1 = t0, t4 = t0;
    bool anyActive = false;
    bool changed = false;
    if (m_bActive) {
        // Held over the panel reads, so the items stay in place; calls that need the item lock
        // wait until polling and comparison are done.
        CSafeLockGuard guard(&m_ItemLock, __FILE__, __LINE__);
        anyActive = std::any_of(m_Items.begin(), m_Items.end(), [](const auto& entry) {
            return entry.second->m_bActive != FALSE;
        });
        if (anyActive) {
            for (auto& topic : m_PollLists) {
                CString line;
                line.Format("Enter UpdateTags for group '%s' list %x", static_cast<const char*>(GetName()),
                            static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(topic.get())));
                opc::writeLog(line);
                CServerState::Get().ReadTags(*topic->m_pDevice, topic->m_Tags, &m_bUpdateRunning);
                if (!m_bUpdateRunning) return;
            }
            t1 = GetTickCount();
            changed = CompareItems();
            t4 = GetTickCount();
        }
    }
    // Delivery starts after the item lock is released, so no client code runs under it;
    // CollectChanged takes the lock again for itself.
    if (changed && m_bUpdateRunning) {
        m_bDataPending = TRUE;
        // S_FALSE means that nobody was there to receive the data, and then the owner is not told.
        // The lock placed in hold lasts to the end of the block and so covers the call on the
        // owner.
        if (DeliverDataChange() == S_OK) {
            std::unique_lock<std::mutex> hold;
            if (COPCGroupOwner* owner = LockedOwner(hold)) owner->NoteDataDelivered();
        }
    }
    const DWORD t5 = GetTickCount();
    // A tick count that wrapped during the cycle counts as no time.
    const DWORD elapsed = t5 >= t0 ? t5 - t0 : 0;
    if (anyActive) {
        CString line;
        line.Format("%s DataThread Time: Tot. elapsed: %d Data Delivery Time: %d %d", static_cast<const char*>(GetName()),
                    static_cast<int>(elapsed), static_cast<int>(t5 - t1), static_cast<int>(t5 - t4));
        opc::writeLog(line);
    }
    // Never less than 50 ms, so a slow panel still leaves the processor to others.
    constexpr DWORD kShortestWait = 50;
    // Read once, so that the comparison and the subtraction use the same rate. At a rate of 1000,
    // a cycle of 300 ms waits 700 and one of 980 ms waits 50; one of 1200 ms also waits 50, where
    // a plain unsigned subtraction would wrap to a huge wait.
    const DWORD rate = m_dwUpdateRate;
    wait = rate > elapsed ? std::max(rate - elapsed, kShortestWait) : kShortestWait;
}

// Brings each active item's copy up to date with its tag and marks the differences. The caller
// must hold m_ItemLock. A stop ends the loop early, with the items handled so far already marked.
bool COPCGroup::CompareItems()
{
    bool changed = false;
    for (auto& [handle, item] : m_Items) {
        if (!m_bUpdateRunning) break;
        if (!item->m_bActive) continue;
        // Taken anew for each item, so panel traffic can get in between two items.
        CSafeLockGuard protocol(&CServerState::Get().m_ProtocolLock, __FILE__, __LINE__);
        const OTag& tag = *item->m_pTag;
        bool itemChanged = false;
        // A pending item is reported once even if its value equals the tag's, and the flag is used
        // up here.
        if (item->m_bPending) {
            item->m_bPending = FALSE;
            VariantCopy(&item->m_Value, &tag.m_Value);
            itemChanged = true;
        }
        if (!opc::variantsEqual(item->m_Value, tag.m_Value)) {
            VariantCopy(&item->m_Value, &tag.m_Value);
            itemChanged = true;
        }
        // A new quality alone counts as a change; a new time stamp alone does not.
        if (item->m_wQuality != tag.m_nQuality) {
            item->m_wQuality = tag.m_nQuality;
            itemChanged = true;
        }
        if (itemChanged) {
            item->m_bChanged = TRUE;
            // Goes up once per pass even if value and quality both changed. ClearDelivered
            // compares it to see whether the item changed again after it was collected.
            ++item->m_nChangeCount;
            changed = true;
        }
    }
    return changed;
}

// Turns one item into an entry that owns its value, converted to the type the client requested. A
// string "abc" requested as VT_I4 cannot be converted, so it goes out as a string.
void COPCGroup::AddDelivery(Deliveries& out, OPCHANDLE hServer, COPCItem& item, const VARIANT& value, WORD quality)
{
    Delivery entry;
    entry.hServer = hServer;
    entry.hClient = item.m_hClient;
    entry.wQuality = quality;
    entry.changeCount = item.m_nChangeCount;
    {
        CSafeLockGuard protocol(&CServerState::Get().m_ProtocolLock, __FILE__, __LINE__);
        entry.ftTimeStamp = item.m_pTag->m_TimeStamp;
    }
    // A value that does not convert goes out in its own type.
    if (item.m_vtRequested == value.vt ||
        FAILED(VariantChangeType(&entry.value, &value, 0, item.m_vtRequested)))
        VariantCopy(&entry.value, &value);
    out.push_back(std::move(entry));
}

// Works from the tag's current value, where CollectChanged uses the item's last compared one. The
// private copy lets the conversion run without the protocol lock.
void COPCGroup::AddTagDelivery(Deliveries& out, OPCHANDLE hServer, COPCItem& item, WORD quality)
{
    VARIANT value;
    VariantInit(&value);
    {
        CSafeLockGuard protocol(&CServerState::Get().m_ProtocolLock, __FILE__, __LINE__);
        VariantCopy(&value, &item.m_pTag->m_Value);
    }
    AddDelivery(out, hServer, item, value, quality);
    VariantClear(&value);
}

// SendDataChange collects active items only and leaves the flags for ClearDelivered; GetData
// collects inactive ones too and clears the flags on the spot.
COPCGroup::Deliveries COPCGroup::CollectChanged(bool activeOnly, bool clear)
{
    Deliveries out;
    CSafeLockGuard guard(&m_ItemLock, __FILE__, __LINE__);
    for (auto& [handle, item] : m_Items) {
        if (!item->m_bChanged || (activeOnly && !item->m_bActive)) continue;
        AddDelivery(out, handle, *item, item->m_Value, item->m_wQuality);
        if (clear) item->m_bChanged = FALSE;
    }
    return out;
}

// Clears the flag only if the item has not changed since it was collected. An entry taken at count
// 5 leaves the flag alone if a write has since raised the count to 6, so the newer value still
// goes out. Items removed in the meantime are passed over.
void COPCGroup::ClearDelivered(const Deliveries& items)
{
    CSafeLockGuard guard(&m_ItemLock, __FILE__, __LINE__);
    for (const Delivery& entry : items)
        if (COPCItem* item = FindItem(entry.hServer); item && item->m_nChangeCount == entry.changeCount)
            item->m_bChanged = FALSE;
}

// Serves three callers: change notices use transaction 0, refreshes pass their own ID, and reads
// set read. With callbacks disabled, change notices return S_OK without reaching a sink, and
// SendDataChange then clears their flags as if delivered. An empty list is still sent, with a
// count of 0.
HRESULT COPCGroup::SendCallbackData(DWORD transactionID, bool read, Deliveries& items)
{
    if (!read && transactionID == 0 && !m_bCallbacksEnabled) return S_OK;
    const auto count = static_cast<DWORD>(items.size());
    std::vector<OPCHANDLE> clients(count);
    std::vector<VARIANT> values(count);
    std::vector<WORD> qualities(count);
    std::vector<FILETIME> times(count);
    std::vector<HRESULT> errors(count, S_OK);
    HRESULT masterQuality = S_OK;
    for (DWORD k = 0; k < count; ++k) {
        clients[k] = items[k].hClient;
        values[k] = items[k].value;  // lent to the sinks, freed with the entries
        qualities[k] = items[k].wQuality;
        times[k] = items[k].ftTimeStamp;
        // Only the masked bits count, so 0xD8, which masks to 0xC0, is still good. One item below
        // good is enough to turn the whole delivery's quality into S_FALSE.
        if ((qualities[k] & OPC_QUALITY_MASK) != OPC_QUALITY_GOOD) masterQuality = S_FALSE;
    }
    OPCHANDLE group = 0;
    {
        // Copied out so that the state lock is free again before any sink is called.
        std::lock_guard guard(m_stateLock);
        group = m_hClientGroup;
    }
    return opc::CallSinks<IOPCDataCallback>(m_callbackPoint.Snapshot(), [&](IOPCDataCallback* sink) {
        return read ? sink->OnReadComplete(transactionID, group, masterQuality, S_OK, count, clients.data(),
                                           values.data(), qualities.data(), times.data(), errors.data())
                    : sink->OnDataChange(transactionID, group, masterQuality, S_OK, count, clients.data(),
                                         values.data(), qualities.data(), times.data(), errors.data());
    });
}

HRESULT COPCGroup::SendDataChange()
{
    Deliveries items = CollectChanged(true, false);
    if (items.empty()) return S_OK;
    const HRESULT hr = SendCallbackData(0, false, items);
    // A failed delivery leaves the items changed, so the next one carries them.
    if (SUCCEEDED(hr)) ClearDelivered(items);
    return hr;
}

// Callback sinks come first; the advise holder is used only when there are none. m_bDataPending is
// cleared only after success, so a failed delivery stays pending.
HRESULT COPCGroup::DeliverDataChange()
{
    if (m_bDataPending && m_callbackPoint.SinkCount() > 0) {
        const HRESULT hr = SendDataChange();
        if (FAILED(hr)) return hr;
        m_bDataPending = FALSE;
        return S_OK;
    }
    std::lock_guard advise(m_adviseLock);
    if (!m_pDataAdviseHolder || !m_bDataPending) return S_FALSE;
    // The holder calls back into GetData on this object, which takes m_ItemLock while m_adviseLock
    // is held. Code that holds m_ItemLock must therefore not wait for m_adviseLock.
    const HRESULT hr = m_pDataAdviseHolder->SendOnDataChange(static_cast<IDataObject*>(this), 0, 0);
    if (FAILED(hr)) return hr;
    m_bDataPending = FALSE;
    return S_OK;
}

// ---- IDataObject ----

HRESULT COPCGroup::DAdvise(FORMATETC* pformatetc, DWORD advf, IAdviseSink* pAdvSink, DWORD* pdwConnection)
{
    // Accepts only the whole content in global memory. The comparison of tymed is exact, so a mask
    // that combines it with other media is refused.
    if (!pformatetc || pformatetc->dwAspect != DVASPECT_CONTENT || pformatetc->ptd || pformatetc->lindex != -1 ||
        pformatetc->tymed != TYMED_HGLOBAL)
        return E_FAIL;
    std::lock_guard advise(m_adviseLock);
    // Created by the first connection; until then DUnadvise and EnumDAdvise answer
    // OLE_E_NOCONNECTION.
    if (!m_pDataAdviseHolder) {
        const HRESULT hr = CreateDataAdviseHolder(&m_pDataAdviseHolder);
        if (FAILED(hr)) return hr;
    }
    return m_pDataAdviseHolder->Advise(static_cast<IDataObject*>(this), pformatetc, advf, pAdvSink, pdwConnection);
}

HRESULT COPCGroup::DUnadvise(DWORD dwConnection)
{
    std::lock_guard advise(m_adviseLock);
    if (!m_pDataAdviseHolder) return OLE_E_NOCONNECTION;
    return m_pDataAdviseHolder->Unadvise(dwConnection);
}

HRESULT COPCGroup::EnumDAdvise(IEnumSTATDATA** ppenumAdvise)
{
    std::lock_guard advise(m_adviseLock);
    if (!m_pDataAdviseHolder) return OLE_E_NOCONNECTION;
    return m_pDataAdviseHolder->EnumAdvise(ppenumAdvise);
}

// The write completion format is not offered here, because that stream is built only by
// SendAdviseComplete for a finished write.
HRESULT COPCGroup::QueryGetData(FORMATETC* pformatetc)
{
    if (!pformatetc) return E_INVALIDARG;
    if (pformatetc->tymed != TYMED_HGLOBAL) return DV_E_TYMED;
    const auto& formats = opc::StreamFormats::Get();
    if (pformatetc->cfFormat == formats.data || pformatetc->cfFormat == formats.dataTime) return S_OK;
    return DV_E_FORMATETC;
}

HRESULT COPCGroup::GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium)
{
    if (!pformatetcIn || !pmedium) return E_INVALIDARG;
    const HRESULT hr = QueryGetData(pformatetcIn);
    if (FAILED(hr)) return hr;
    // The flags are cleared during collection, so a second call with no change in between yields a
    // stream with no items.
    Deliveries items = CollectChanged(false, true);
    return BuildStream(pmedium, 0, pformatetcIn->cfFormat == opc::StreamFormats::Get().dataTime, items);
}

HRESULT COPCGroup::GetDataHere(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }
HRESULT COPCGroup::GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) { return E_NOTIMPL; }
HRESULT COPCGroup::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }
HRESULT COPCGroup::EnumFormatEtc(DWORD, IEnumFORMATETC**) { return E_NOTIMPL; }

namespace {
// Copies the record's memory as it stands, so T must be a plain structure without pointers or
// owned data.
template <typename T>
void append(std::vector<BYTE>& out, const T& record)
{
    const auto* bytes = reinterpret_cast<const BYTE*>(&record);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Overwrites bytes that already exist; the caller must have sized the vector to at least offset
// plus the record.
template <typename T>
void put(std::vector<BYTE>& out, std::size_t offset, const T& record)
{
    std::memcpy(out.data() + offset, &record, sizeof(T));
}

// Moves the bytes into a global block and fills the medium only on success. With pUnkForRelease
// null, whoever receives the medium frees the block through ReleaseStgMedium.
HRESULT handOver(const std::vector<BYTE>& bytes, STGMEDIUM* medium)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, bytes.size());
    if (!block) return E_OUTOFMEMORY;
    void* data = GlobalLock(block);
    if (!data) {
        GlobalFree(block);
        return E_OUTOFMEMORY;
    }
    std::memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(block);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    medium->pUnkForRelease = nullptr;
    return S_OK;
}
}  // namespace

// Lays out the group header, then all item headers, then the values. With a group header of 20
// bytes and item headers of 12, two items reserve 44 bytes, so the first value starts at offset
// 44.
HRESULT COPCGroup::BuildStream(STGMEDIUM* medium, DWORD transactionID, bool withTime, Deliveries& items)
{
    const std::size_t headerSize = withTime ? sizeof(OPCITEMHEADER1) : sizeof(OPCITEMHEADER2);
    std::vector<BYTE> bytes(sizeof(OPCGROUPHEADER) + headerSize * items.size());
    for (std::size_t k = 0; k < items.size(); ++k) {
        const Delivery& entry = items[k];
        // Taken before the value is appended, so it marks where this value starts, counted from
        // the beginning of the stream.
        const auto offset = static_cast<DWORD>(bytes.size());
        const std::size_t at = sizeof(OPCGROUPHEADER) + k * headerSize;
        if (withTime)
            put(bytes, at, OPCITEMHEADER1{entry.hClient, offset, entry.wQuality, 0, entry.ftTimeStamp});
        else
            put(bytes, at, OPCITEMHEADER2{entry.hClient, offset, entry.wQuality, 0});
        // May reallocate the vector, which is why headers are written by offset and not through a
        // kept pointer.
        opc::appendVariant32(bytes, entry.value);
    }
    // Written last because dwSize is known only once every value has been appended.
    OPCGROUPHEADER header{};
    header.dwSize = static_cast<DWORD>(bytes.size());
    header.dwItemCount = static_cast<DWORD>(items.size());
    {
        std::lock_guard guard(m_stateLock);
        header.hClientGroup = m_hClientGroup;
    }
    header.dwTransactionID = transactionID;
    header.hrStatus = S_OK;
    put(bytes, 0, header);
    return handOver(bytes, medium);
}

// Carries no values, only a client handle and a result per item, in the order of the request. An
// item removed since the write gets client handle 0 but keeps its result.
HRESULT COPCGroup::BuildWriteCompleteStream(STGMEDIUM* medium, const ASyncRequest& request)
{
    std::vector<BYTE> bytes;
    OPCGROUPHEADERWRITE header{};
    header.dwItemCount = request.m_dwCount;
    {
        std::lock_guard guard(m_stateLock);
        header.hClientGroup = m_hClientGroup;
    }
    header.dwTransactionID = request.m_dwTransactionID;
    header.hrStatus = S_OK;
    append(bytes, header);
    CSafeLockGuard guard(&m_ItemLock, __FILE__, __LINE__);
    for (DWORD k = 0; k < request.m_dwCount; ++k) {
        const COPCItem* item = FindItem(request.m_hServer[k]);
        append(bytes, OPCITEMHEADERWRITE{item ? item->m_hClient : 0, request.m_Errors[k]});
    }
    return handOver(bytes, medium);
}
