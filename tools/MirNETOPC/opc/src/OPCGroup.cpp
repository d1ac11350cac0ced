/*
 * Implements the OPC group a client works with: its settings, its items, and its registration with
 * the process. Initialize starts two threads per group, one for updates and one for queued
 * requests, and StopThreads ends them before items are dropped. Each item points at a tag it does
 * not own and has one entry in a per-device poll list, so adding and removing keep the item map
 * and the poll lists in step under m_ItemLock. Settings sit behind m_stateLock and the owner
 * pointer behind m_ownerLock. ReleaseAllTags walks the registry of living groups to make them let
 * go of tags.
 */
#include <opc/OPCGroup.h>

#include "GroupSupport.h"

#include <opccore/SafeLock.h>

#include <win32/clipformat.h>
#include <win32/codepage.h>

#include <algorithm>
#include <new>
#include <set>

IMPLEMENT_DYNAMIC(OTopic, CObject)

namespace opc {

namespace {
// Atomic because SetObjectNotice may replace the function while groups on other threads are
// calling it.
std::atomic<void (*)(bool)> g_objectNotice{nullptr};

// Every living group, so the tag tree can make them let go of its tags.
std::mutex g_groupsLock;
// Callers hold g_groupsLock for as long as they use the returned set.
std::set<COPCGroup*>& liveGroups()
{
    // A local static is built on first use, so a group made during static initialisation still
    // finds a constructed set.
    static std::set<COPCGroup*> groups;
    return groups;
}
}  // namespace

// Passing null turns the notices off.
void SetObjectNotice(void (*notice)(bool lock)) { g_objectNotice = notice; }

void ObjectNotice(bool lock)
{
    // The pointer is loaded once, so the one tested is the one called even if it is replaced in
    // between.
    if (auto notice = g_objectNotice.load()) notice(lock);
}

// The names are registered on the first call and the ids kept. Windows gives the same id to each
// program that registers the same name, which lets client and server agree on a format.
const StreamFormats& StreamFormats::Get()
{
    static const StreamFormats formats{RegisterClipboardFormat("OPCSTMFORMATDATA"),
                                       RegisterClipboardFormat("OPCSTMFORMATDATATIME"),
                                       RegisterClipboardFormat("OPCSTMFORMATWRITECOMPLETE")};
    return formats;
}

void writeLog(const CString& line)
{
    // There may be no diagnostics object at all, so the pointer is tested before its log flag.
    if (CServerDiagnostics* diagnostics = CServerDiagnostics::Current())
        if (diagnostics->m_bLogFile) diagnostics->WriteLog(line);
}

CString multiByte(LPCWSTR_OPC text)
{
    if (!text || !*text) return CString();
    // With -1 as the length the count includes the terminator: "AB" in a single-byte code page
    // needs 3. A result of 1 is an empty string and 0 is a failed conversion, and both end up as
    // an empty CString.
    const int needed = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 1) return CString();
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, bytes.data(), needed, nullptr, nullptr);
    // Going through c_str() stops at the terminator, which bytes holds as an ordinary character.
    return CString(bytes.c_str());
}

}  // namespace opc

using opc::taskArray;
using opc::writeLog;

// VT_EMPTY means the client has no preference, so the tag's own type is used. The tag is read
// before the body runs and must not be null. m_nItemCount is raised here and lowered by the
// destructor, both under the document lock.
COPCItem::COPCItem(OTag* tag, OPCHANDLE client, VARTYPE requested)
    : m_hClient(client), m_vtRequested(requested == VT_EMPTY ? tag->m_vtDataType : requested), m_pTag(tag)
{
    VariantInit(&m_Value);
    CSafeLockGuard guard(&CServerState::Get().m_DocumentLock, __FILE__, __LINE__);
    ++m_pTag->m_nItemCount;
}

// Reaches through m_pTag, so an item has to be destroyed before its tag.
COPCItem::~COPCItem()
{
    VariantClear(&m_Value);
    CSafeLockGuard guard(&CServerState::Get().m_DocumentLock, __FILE__, __LINE__);
    --m_pTag->m_nItemCount;
}

// A topic counts as one monitor of its device for as long as it lives, however many tags it holds.
OTopic::OTopic(ODevice* device) : m_pDevice(device)
{
    CSafeLockGuard guard(&CServerState::Get().m_DocumentLock, __FILE__, __LINE__);
    ++m_pDevice->m_nMonitorCount;
}

OTopic::~OTopic()
{
    CSafeLockGuard guard(&CServerState::Get().m_DocumentLock, __FILE__, __LINE__);
    --m_pDevice->m_nMonitorCount;
}

// Destroying the vector would free just the VARIANT records; VariantClear frees the strings and
// arrays they hold.
ASyncRequest::~ASyncRequest()
{
    for (VARIANT& value : m_Values)
        VariantClear(&value);
}

// Returns null when memory runs out. Otherwise the caller owns a reference and gives it back with
// Release. The group has no threads until Initialize is called.
COPCGroup* COPCGroup::New()
{
    auto* group = new (std::nothrow) COPCGroup;
    if (group) group->AddRef();
    return group;
}

// Puts the group in the registry and sends the lock notice that the destructor balances.
COPCGroup::COPCGroup()
{
    InitializeCriticalSection(&m_ItemLock);
    {
        std::lock_guard guard(opc::g_groupsLock);
        opc::liveGroups().insert(this);
    }
    opc::ObjectNotice(true);
}

COPCGroup::~COPCGroup()
{
    {
        // Leaving the registry comes first, so ReleaseAllTags cannot meet a group that is already
        // being torn down. If it is walking the set at this moment, the destructor waits here and
        // the memory stays valid for the walk.
        std::lock_guard guard(opc::g_groupsLock);
        opc::liveGroups().erase(this);
    }
    // Threads are stopped before the items go, since they work on the group's data.
    StopThreads();
    DropItems();
    {
        std::lock_guard guard(m_adviseLock);
        if (m_pDataAdviseHolder) m_pDataAdviseHolder->Release();
        m_pDataAdviseHolder = nullptr;
    }
    // The events outlive StopThreads, which signals them.
    if (m_hWakeEvent) CloseHandle(m_hWakeEvent);
    if (m_hRequestWakeEvent) CloseHandle(m_hRequestWakeEvent);
    m_callbackPoint.Clear();
    DeleteCriticalSection(&m_ItemLock);
    opc::ObjectNotice(false);
}

// A null pTimeBias or pPercentDeadband leaves the member at its default. The threads receive this
// and may run at once, so owner, settings and events are all set before they are created.
void COPCGroup::Initialize(const CString& name, BOOL bActive, DWORD dwRequestedUpdateRate, OPCHANDLE hClientGroup,
                           const LONG* pTimeBias, const FLOAT* pPercentDeadband, DWORD dwLCID,
                           COPCGroupOwner* owner, OPCHANDLE hServerGroup)
{
    {
        std::lock_guard guard(m_ownerLock);
        m_pOwner = owner;
    }
    {
        std::lock_guard guard(m_stateLock);
        m_strName = name;
        m_hClientGroup = hClientGroup;
        if (pTimeBias) m_lTimeBias = *pTimeBias;
        if (pPercentDeadband) m_fPercentDeadband = *pPercentDeadband;
        m_dwLCID = dwLCID;
        m_hServerGroup = hServerGroup;
    }
    m_bActive = bActive;
    m_dwUpdateRate = RevisedRate(dwRequestedUpdateRate);
    // The update event resets itself once a wait has taken it. The request event below is
    // manual-reset and stays signalled until code resets it.
    m_hWakeEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    m_hRequestWakeEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    m_hUpdateThread = CreateThread(nullptr, 0, UpdateTags, this, 0, &m_dwUpdateThreadId);
    m_hRequestThread = CreateThread(nullptr, 0, ProcessAsyncRequests, this, 0, &m_dwRequestThreadId);
}

// Waits until a caller holding the owner through LockedOwner is done; after that LockedOwner gives
// null.
void COPCGroup::DetachOwner()
{
    std::lock_guard guard(m_ownerLock);
    m_pOwner = nullptr;
}

// The pointer is good only while hold stays locked, so callers keep hold alive across their use of
// the owner. The mutex is not recursive: a thread that already holds it must not call this again.
COPCGroupOwner* COPCGroup::LockedOwner(std::unique_lock<std::mutex>& hold)
{
    hold = std::unique_lock(m_ownerLock);
    return m_pOwner;
}

void COPCGroup::StopThreads()
{
    // The flags are cleared before the events are set, so a thread that wakes finds its flag
    // already false.
    m_bUpdateRunning = FALSE;
    m_bRequestRunning = FALSE;
    if (m_hWakeEvent) SetEvent(m_hWakeEvent);
    if (m_hRequestWakeEvent) SetEvent(m_hRequestWakeEvent);
    // Pointers to the handle members are kept so the loop can null them. A second call, as when
    // the destructor follows ReleaseAllTags, then finds nothing to wait for or close.
    const std::pair<HANDLE*, DWORD> threads[] = {{&m_hUpdateThread, m_dwUpdateThreadId},
                                                 {&m_hRequestThread, m_dwRequestThreadId}};
    for (auto [thread, id] : threads) {
        if (!*thread) continue;
        // A client may drop its last reference from inside a callback that
        // one of the group's own threads makes; that thread ends by itself.
        if (id != GetCurrentThreadId()) WaitForSingleObject(*thread, INFINITE);
        // Closing the handle does not end the thread; it just gives up this reference to it.
        CloseHandle(*thread);
        *thread = nullptr;
    }
}

// Destroying topics and items lowers the device and tag counts, which takes the document lock
// inside m_ItemLock.
void COPCGroup::DropItems()
{
    CSafeLockGuard guard(&m_ItemLock, __FILE__, __LINE__);
    m_Requests.clear();
    m_PollLists.clear();
    m_Items.clear();
}

void COPCGroup::ReleaseAllTags()
{
    // The groups are held while their threads stop, without the registry's
    // lock: a thread may be inside a callback that lets its group go.
    std::vector<COPCGroup*> groups;
    {
        std::lock_guard guard(opc::g_groupsLock);
        for (COPCGroup* group : opc::liveGroups()) {
            // Takes a reference only if the count is still above zero. A count of 2 becomes 3; a
            // count of 0 means the destructor is already under way, and the group is left to it.
            // When another thread changes the count meanwhile, the exchange fails, reloads count
            // and the loop tries again.
            LONG count = group->m_nRef.load();
            while (count > 0 && !group->m_nRef.compare_exchange_weak(count, count + 1)) {
            }
            if (count > 0) groups.push_back(group);
        }
    }
    for (COPCGroup* group : groups) {
        group->StopThreads();
        group->DropItems();
        {
            CSafeLockGuard guard(&group->m_ItemLock, __FILE__, __LINE__);
            // From here on AddItems and ValidateItems answer OPC_E_UNKNOWNITEMID without looking
            // for a tag.
            group->m_bTagsReleased = true;
        }
        // Gives back the reference taken above, which may be the last one and delete the group.
        group->Release();
    }
}

CString COPCGroup::GetName() const
{
    std::lock_guard guard(m_stateLock);
    return m_strName;
}

DWORD COPCGroup::GetUpdateRate() const { return m_dwUpdateRate; }

// Counts entries, not distinct tags: two items on the same tag add 2.
std::size_t COPCGroup::PollListLength()
{
    CSafeLockGuard guard(&m_ItemLock, __FILE__, __LINE__);
    std::size_t length = 0;
    for (const auto& topic : m_PollLists)
        length += topic->m_Tags.size();
    return length;
}

HRESULT COPCGroup::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    void* found = nullptr;
    // Each interface is a separate base with its own address, so the cast has to happen before the
    // pointer becomes void*. IUnknown is answered through one fixed base, because COM compares
    // that pointer to tell whether two interfaces belong to one object.
    if (riid == IID_IUnknown || riid == IID_IOPCAsyncIO2) found = static_cast<IOPCAsyncIO2*>(this);
    else if (riid == IID_IConnectionPointContainer) found = static_cast<IConnectionPointContainer*>(this);
    else if (riid == IID_IOPCGroupStateMgt) found = static_cast<IOPCGroupStateMgt*>(this);
    else if (riid == IID_IOPCPublicGroupStateMgt) found = static_cast<IOPCPublicGroupStateMgt*>(this);
    else if (riid == IID_IOPCSyncIO) found = static_cast<IOPCSyncIO*>(this);
    else if (riid == IID_IOPCAsyncIO) found = static_cast<IOPCAsyncIO*>(this);
    else if (riid == IID_IOPCItemMgt) found = static_cast<IOPCItemMgt*>(this);
    else if (riid == IID_IDataObject) found = static_cast<IDataObject*>(this);
    *ppv = found;
    if (!found) return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG COPCGroup::AddRef() { return static_cast<ULONG>(++m_nRef); }

ULONG COPCGroup::Release()
{
    // The count is kept in a local because the member is gone once the group is deleted.
    const LONG left = --m_nRef;
    // The count stays at zero while the group goes, so the document cannot
    // take it up again.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT COPCGroup::EnumConnectionPoints(IEnumConnectionPoints** ppEnum)
{
    if (!ppEnum) return E_POINTER;
    IConnectionPoint* points[] = {&m_callbackPoint};
    *ppEnum = com::newConnectionPointsEnumerator(points, 1, static_cast<IConnectionPointContainer*>(this),
                                                 [](int delta) { opc::ObjectNotice(delta > 0); });
    return *ppEnum ? S_OK : E_OUTOFMEMORY;
}

HRESULT COPCGroup::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP)
{
    if (!ppCP) return E_POINTER;
    *ppCP = nullptr;
    // The group offers a single connection point, the one for IOPCDataCallback.
    if (!(riid == IID_IOPCDataCallback)) return CONNECT_E_NOCONNECTION;
    // The caller receives its own reference and must release it.
    m_callbackPoint.AddRef();
    *ppCP = &m_callbackPoint;
    return S_OK;
}

// ---- state ----

HRESULT COPCGroup::GetState(DWORD* pUpdateRate, BOOL* pActive, OLECHAR** ppName, LONG* pTimeBias,
                            FLOAT* pPercentDeadband, DWORD* pLCID, OPCHANDLE* phClientGroup,
                            OPCHANDLE* phServerGroup)
{
    std::lock_guard guard(m_stateLock);
    // The name comes first since it is the one step that can fail, so on E_OUTOFMEMORY the other
    // outputs are untouched. Null outputs are skipped.
    if (ppName) {
        *ppName = com::taskStringFromBytes(static_cast<const char*>(m_strName));
        if (!*ppName) return E_OUTOFMEMORY;
    }
    if (pUpdateRate) *pUpdateRate = m_dwUpdateRate;
    if (pActive) *pActive = m_bActive;
    if (pTimeBias) *pTimeBias = m_lTimeBias;
    if (pPercentDeadband) *pPercentDeadband = m_fPercentDeadband;
    if (pLCID) *pLCID = m_dwLCID;
    if (phClientGroup) *phClientGroup = m_hClientGroup;
    if (phServerGroup) *phServerGroup = m_hServerGroup;
    return S_OK;
}

// Null inputs leave their setting as it is.
HRESULT COPCGroup::SetState(DWORD* pRequestedUpdateRate, DWORD* pRevisedUpdateRate, BOOL* pActive, LONG* pTimeBias,
                            FLOAT* pPercentDeadband, DWORD* pLCID, OPCHANDLE* phClientGroup)
{
    bool activated = false;
    {
        std::lock_guard guard(m_stateLock);
        if (pRequestedUpdateRate) m_dwUpdateRate = RevisedRate(*pRequestedUpdateRate);
        // Reports the rate in force, even when no new one was requested.
        if (pRevisedUpdateRate) *pRevisedUpdateRate = m_dwUpdateRate;
        // The exchange returns the old state, so activated is true only on a change from inactive
        // to active. Setting an active group active again gives false and no extra delivery.
        if (pActive) activated = !m_bActive.exchange(*pActive != FALSE) && *pActive;
        if (pTimeBias) m_lTimeBias = *pTimeBias;
        if (pPercentDeadband) m_fPercentDeadband = *pPercentDeadband;
        if (pLCID) m_dwLCID = *pLCID;
        if (phClientGroup) m_hClientGroup = *phClientGroup;
    }
    // Runs after m_stateLock is released. The result of the delivery becomes the result of the
    // call, and the log line below is not written.
    if (activated) return DeliverDataChange();
    CString line;
    // GetName locks m_stateLock itself, so calling it inside the block above would deadlock.
    line.Format("SetState for group '%s' (Update rate: %ld msec)", static_cast<const char*>(GetName()),
                static_cast<long>(m_dwUpdateRate.load()));
    writeLog(line);
    return S_OK;
}

HRESULT COPCGroup::SetName(LPCWSTR_OPC szName)
{
    if (!szName) return E_FAIL;
    const CString name = opc::multiByte(szName);
    // Setting the current name again succeeds without asking the owner.
    if (name == GetName()) return S_OK;
    std::unique_lock<std::mutex> hold;
    if (COPCGroupOwner* owner = LockedOwner(hold)) {
        COPCGroup* holder = owner->FindGroupByName(name);
        // The owner may find this very group under the name, which is no conflict. Without an
        // owner the name is taken unchecked.
        if (holder && holder != this) return OPC_E_DUPLICATENAME;
    }
    std::lock_guard guard(m_stateLock);
    m_strName = name;
    return S_OK;
}

// Asks the server for a new, inactive group with this one's settings. The items are not passed on.
HRESULT COPCGroup::CloneGroup(LPCWSTR_OPC szName, REFIID riid, IUnknown** ppUnk)
{
    if (ppUnk) *ppUnk = nullptr;
    LONG timeBias = 0;
    FLOAT deadband = 0;
    DWORD lcid = 0;
    OPCHANDLE client = 0;
    {
        // The settings are copied out and the state lock released before the owner is locked, so
        // neither lock is held while waiting for the other.
        std::lock_guard guard(m_stateLock);
        timeBias = m_lTimeBias;
        deadband = m_fPercentDeadband;
        lcid = m_dwLCID;
        client = m_hClientGroup;
    }
    std::unique_lock<std::mutex> hold;
    COPCGroupOwner* owner = LockedOwner(hold);
    if (!owner) return E_FAIL;
    return owner->GetOPCServer()->AddGroup(szName, FALSE, m_dwUpdateRate, client, &timeBias, &deadband, lcid,
                                           nullptr, nullptr, riid, ppUnk);
}

// Answers FALSE for any group, which matches MoveToPublic refusing the change.
HRESULT COPCGroup::GetState(BOOL* pPublic)
{
    if (!pPublic) return E_INVALIDARG;
    *pPublic = FALSE;
    return S_OK;
}

HRESULT COPCGroup::MoveToPublic() { return E_NOTIMPL; }

// ---- items ----

COPCItem* COPCGroup::FindItem(OPCHANDLE hServer)
{
    // Needs m_ItemLock held by the caller, and the pointer is valid only until that lock is
    // released.
    const auto found = m_Items.find(hServer);
    return found == m_Items.end() ? nullptr : found->second.get();
}

// Skips 0, which forEachHandle treats as ending the whole call, and handles still in use after the
// counter wraps. With the counter at 5 and items 5 and 6 present, it returns 7 and continues from
// 8. The handle is not reserved until AddItems puts it in the map, so the item lock must be held
// throughout.
OPCHANDLE COPCGroup::NewItemHandle()
{
    OPCHANDLE handle = m_nextItemHandle;
    while (handle == 0 || m_Items.count(handle)) ++handle;
    m_nextItemHandle = handle + 1;
    return handle;
}

HRESULT COPCGroup::ResolveItem(const OPCITEMDEF& def, OTag** tag, ODevice** device)
{
    *tag = nullptr;
    *device = nullptr;
    // An item id that is null or empty gives an empty path and ends as unknown, as does a path
    // found without its device.
    const CString path = opc::multiByte(def.szItemID);
    std::unique_lock<std::mutex> hold;
    COPCGroupOwner* owner = LockedOwner(hold);
    if (owner && !path.IsEmpty()) *tag = owner->FindTagByPath(path, device);
    return *tag && *device ? S_OK : OPC_E_UNKNOWNITEMID;
}

// Adds one entry per item, so a tag used by two items stands in the list twice.
void COPCGroup::AddToPollList(ODevice* device, OTag* tag)
{
    bool found = false;
    CSafeLockGuard protocol(&CServerState::Get().m_ProtocolLock, __FILE__, __LINE__);
    for (auto& topic : m_PollLists)
        if (topic->m_pDevice == device) {
            topic->m_Tags.push_front(tag);
            found = true;
        }
    if (!found) {
        // The first tag of a device makes its topic, whose constructor raises the device's monitor
        // count.
        m_PollLists.push_back(std::make_unique<OTopic>(device));
        m_PollLists.back()->m_Tags.push_front(tag);
    }
}

// Erases a single entry, so another item on the same tag stays polled: two entries become one. A
// topic left without tags remains, and with it the device's monitor count, until DropItems.
void COPCGroup::RemoveFromPollList(OTag* tag)
{
    CSafeLockGuard protocol(&CServerState::Get().m_ProtocolLock, __FILE__, __LINE__);
    for (auto& topic : m_PollLists) {
        auto found = std::find(topic->m_Tags.begin(), topic->m_Tags.end(), tag);
        if (found != topic->m_Tags.end()) {
            topic->m_Tags.erase(found);
            return;
        }
    }
}

namespace {
// Results come from a zeroed array, so entries that fail and never get here stay all zero.
void fillResult(OPCITEMRESULT& result, OPCHANDLE handle, const OTag& tag)
{
    result.hServer = handle;
    result.vtCanonicalDataType = tag.m_vtDataType;
    result.wReserved = 0;
    result.dwAccessRights = OPC_READABLE | OPC_WRITEABLE;
    result.dwBlobSize = 0;
    result.pBlob = nullptr;
}
}  // namespace

HRESULT COPCGroup::AddItems(DWORD dwCount, OPCITEMDEF* pItemArray, OPCITEMRESULT** ppAddResults,
                            HRESULT** ppErrors)
{
    if (!pItemArray || !ppAddResults || !ppErrors) return E_INVALIDARG;
    *ppErrors = nullptr;
    auto* results = taskArray<OPCITEMRESULT>(dwCount);
    // If the first allocation fails the second is not tried, and freeing a null results pointer
    // does nothing. One test of errors therefore covers both failures.
    auto* errors = results ? taskArray<HRESULT>(dwCount) : nullptr;
    if (!errors) {
        CoTaskMemFree(results);
        return E_OUTOFMEMORY;
    }
    CString line;
    line.Format("Enter AddItems(%ld)", static_cast<long>(dwCount));
    writeLog(line);
    HRESULT hr = S_OK;
    {
        // Held for the whole batch, so other calls under this lock see all of its changes or none.
        CSafeLockGuard guard(&m_ItemLock, __FILE__, __LINE__);
        for (DWORD k = 0; k < dwCount; ++k) {
            const OPCITEMDEF& def = pItemArray[k];
            const CString id = opc::multiByte(def.szItemID);
            OTag* tag = nullptr;
            ODevice* device = nullptr;
            errors[k] = m_bTagsReleased ? OPC_E_UNKNOWNITEMID : ResolveItem(def, &tag, &device);
            if (FAILED(errors[k])) {
                hr = S_FALSE;
                continue;
            }
            std::unique_ptr<COPCItem> item;
            const OPCHANDLE handle = NewItemHandle();
            // Records how far the steps in the try block got, so the handler takes back a poll
            // entry only if one was added.
            bool polled = false;
            try {
                AddToPollList(device, tag);
                polled = true;
                item = std::make_unique<COPCItem>(tag, def.hClient, def.vtRequestedDataType);
                // Reserves the map slot while a failed allocation can still be caught. The later
                // assignment just moves the pointer into it and allocates nothing.
                m_Items.emplace(handle, nullptr);
            } catch (const std::bad_alloc&) {
                // The item needs no undoing here, as its unique_ptr destroys it and lowers the
                // tag's count.
                if (polled) RemoveFromPollList(tag);
                errors[k] = E_OUTOFMEMORY;
                hr = S_FALSE;
                line.Format("\tAdded item '%s'", static_cast<const char*>(id));
                writeLog(line);
                continue;
            }
            item->m_bActive = def.bActive != FALSE;
            // An item added active starts as pending.
            item->m_bPending = item->m_bActive;
            // OR, so adding an inactive item never turns off polling that another item on the tag
            // needs.
            tag->m_bPoll |= item->m_bActive;
            fillResult(results[k], handle, *tag);
            m_Items[handle] = std::move(item);
            line.Format("\tAdded item '%s' (%s)", static_cast<const char*>(id),
                        def.bActive ? "active" : "inactive");
            writeLog(line);
        }
    }
    writeLog("Exit AddItems()");
    *ppAddResults = results;
    *ppErrors = errors;
    return hr;
}

// Resolves ids as AddItems does, but makes no item and no poll entry.
HRESULT COPCGroup::ValidateItems(DWORD dwCount, OPCITEMDEF* pItemArray, BOOL, OPCITEMRESULT** ppValidationResults,
                                 HRESULT** ppErrors)
{
    if (!pItemArray || !ppValidationResults || !ppErrors) return E_INVALIDARG;
    *ppErrors = nullptr;
    auto* results = taskArray<OPCITEMRESULT>(dwCount);
    auto* errors = results ? taskArray<HRESULT>(dwCount) : nullptr;
    if (!errors) {
        CoTaskMemFree(results);
        return E_OUTOFMEMORY;
    }
    HRESULT hr = S_OK;
    {
        CSafeLockGuard guard(&m_ItemLock, __FILE__, __LINE__);
        for (DWORD k = 0; k < dwCount; ++k) {
            OTag* tag = nullptr;
            ODevice* device = nullptr;
            errors[k] = m_bTagsReleased ? OPC_E_UNKNOWNITEMID : ResolveItem(pItemArray[k], &tag, &device);
            if (FAILED(errors[k])) {
                hr = S_FALSE;
                continue;
            }
            // The handle of a validation names no item.
            fillResult(results[k], 0, *tag);
        }
    }
    *ppValidationResults = results;
    *ppErrors = errors;
    return hr;
}

HRESULT COPCGroup::RemoveItems(DWORD dwCount, OPCHANDLE* phServer, HRESULT** ppErrors)
{
    if (!phServer || !ppErrors) return E_INVALIDARG;
    *ppErrors = nullptr;
    CString line;
    line.Format("Enter RemoveItems(%ld) ", static_cast<long>(dwCount));
    writeLog(line);
    CSafeLockGuard guard(&m_ItemLock, __FILE__, __LINE__);
    // A handle listed twice is removed once: {7, 7} gives S_OK, then OPC_E_INVALIDHANDLE, and the
    // call returns S_FALSE.
    const HRESULT hr = opc::forEachHandle(dwCount, phServer, ppErrors, [&](DWORD k, OPCHANDLE handle) {
        const auto found = m_Items.find(handle);
        if (found == m_Items.end()) return OPC_E_INVALIDHANDLE;
        // The tag is reached through the item, so the poll entry and the log line come before the
        // erase that destroys it.
        RemoveFromPollList(found->second->m_pTag);
        CString removed;
        removed.Format("\tRemoved item '%s'", static_cast<const char*>(found->second->m_pTag->m_strName));
        writeLog(removed);
        m_Items.erase(found);
        return S_OK;
    });
    // S_FALSE counts as success here, so the line is missing only when the call ended early.
    if (SUCCEEDED(hr)) writeLog("Exit RemoveItems()");
    return hr;
}

HRESULT COPCGroup::SetActiveState(DWORD dwCount, OPCHANDLE* phServer, BOOL bActive, HRESULT** ppErrors)
{
    if (!phServer || !ppErrors) return E_INVALIDARG;
    *ppErrors = nullptr;
    CSafeLockGuard guard(&m_ItemLock, __FILE__, __LINE__);
    return opc::forEachHandle(dwCount, phServer, ppErrors, [&](DWORD k, OPCHANDLE handle) {
        COPCItem* item = FindItem(handle);
        if (!item) return OPC_E_INVALIDHANDLE;
        // Pending is set just on the step from inactive to active. It must be tested before
        // m_bActive is overwritten.
        if (bActive && !item->m_bActive) item->m_bPending = TRUE;
        item->m_bActive = bActive != FALSE;
        // Other items may share the tag, so deactivating this one leaves m_bPoll set.
        item->m_pTag->m_bPoll |= item->m_bActive;
        CString line;
        line.Format("SetActiveState called,item '%s' set to %s", static_cast<const char*>(item->m_pTag->m_strName),
                    bActive ? "true" : "false");
        writeLog(line);
        return S_OK;
    });
}

HRESULT COPCGroup::SetClientHandles(DWORD dwCount, OPCHANDLE* phServer, OPCHANDLE* phClient, HRESULT** ppErrors)
{
    if (!phServer || !phClient || !ppErrors) return E_INVALIDARG;
    *ppErrors = nullptr;
    CSafeLockGuard guard(&m_ItemLock, __FILE__, __LINE__);
    return opc::forEachHandle(dwCount, phServer, ppErrors, [&](DWORD k, OPCHANDLE handle) {
        COPCItem* item = FindItem(handle);
        if (!item) return OPC_E_INVALIDHANDLE;
        // phClient runs parallel to phServer, so entry k of one belongs to entry k of the other.
        item->m_hClient = phClient[k];
        return S_OK;
    });
}

HRESULT COPCGroup::SetDatatypes(DWORD dwCount, OPCHANDLE* phServer, VARTYPE* pRequestedDatatypes,
                                HRESULT** ppErrors)
{
    if (!phServer || !pRequestedDatatypes || !ppErrors) return E_INVALIDARG;
    *ppErrors = nullptr;
    CSafeLockGuard guard(&m_ItemLock, __FILE__, __LINE__);
    return opc::forEachHandle(dwCount, phServer, ppErrors, [&](DWORD k, OPCHANDLE handle) {
        COPCItem* item = FindItem(handle);
        const VARTYPE type = pRequestedDatatypes[k];
        if (!item) return OPC_E_INVALIDHANDLE;
        // VT_EMPTY goes back to the tag's own type, the same rule the COPCItem constructor
        // follows.
        item->m_vtRequested = type == VT_EMPTY ? item->m_pTag->m_vtDataType : type;
        return S_OK;
    });
}
