#include <opcserver/OPCServer.h>

#include <opcserver/ComServer.h>
#include <opcserver/Doc.h>
#include <opcserver/resource.h>

#include <opccore/SafeLock.h>

#include <afxui/CWinApp.h>
#include <afxui/CWnd.h>
#include <win32/codepage.h>
#include <win32/module.h>
#include <win32/resources.h>
#include <win32ui/window.h>

#include <atomic>
#include <new>

namespace {

std::atomic<ULONGLONG> g_startTime{0};

void writeLog(const CString& line) {
    if (CServerDiagnostics* diagnostics = CServerDiagnostics::Current()) diagnostics->WriteLog(line);
}

CString multiByteName(LPCWSTR_OPC name) {
    if (!name || !*name) return CString();
    const int needed = WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 1) return CString();
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_ACP, 0, name, -1, bytes.data(), needed, nullptr, nullptr);
    return CString(bytes.c_str());
}

void lifetimeNotice(int delta) { ServerLockNotice(delta > 0); }

}  // namespace

void COPCServer::SetStartTime(const FILETIME& start) {
    g_startTime = static_cast<ULONGLONG>(start.dwHighDateTime) << 32 | start.dwLowDateTime;
}

HRESULT COPCServer::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (pUnkOuter) return CLASS_E_NOAGGREGATION;
    opc::SetObjectNotice(ServerLockNotice);
    auto* server = new (std::nothrow) COPCServer;
    if (!server) return E_OUTOFMEMORY;
    const HRESULT hr = server->QueryInterface(riid, ppv);
    if (FAILED(hr)) delete server;
    return hr;
}

HRESULT CreateServerInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
    return COPCServer::CreateInstance(pUnkOuter, riid, ppv);
}

COPCServer::COPCServer()
    : m_shutdownPoint(static_cast<IOPCItemProperties&>(*this), static_cast<IConnectionPointContainer&>(*this),
                      IID_IOPCShutdown, lifetimeNotice),
      m_browser(CDoc::Current() ? &CDoc::Current()->m_Root : nullptr) {
    if (CWnd* main = AfxGetMainWnd()) main->ShowWindow(SW_SHOWMINIMIZED);
    writeLog("OPC server object created");
    ServerLockNotice(true);
}

COPCServer::~COPCServer() {
    // Also when a creation is refused, so the notices always balance.
    ServerLockNotice(false);
    std::map<OPCHANDLE, COPCGroup*> groups;
    {
        std::lock_guard guard(m_groupLock);
        m_closing = true;
        groups.swap(m_groups);
    }
    // A group its client still holds lives on until that client lets go,
    // and no longer reports to this object.
    for (auto& [handle, group] : groups) {
        group->DetachOwner();
        group->Release();
    }
    writeLog("OPC server object destroyed");
    m_shutdownPoint.Clear();
}

HRESULT COPCServer::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    void* found = nullptr;
    if (riid == IID_IUnknown || riid == IID_IOPCItemProperties) found = static_cast<IOPCItemProperties*>(this);
    else if (riid == IID_IOPCCommon) found = static_cast<IOPCCommon*>(this);
    else if (riid == IID_IConnectionPointContainer) found = static_cast<IConnectionPointContainer*>(this);
    else if (riid == IID_IOPCServer) found = static_cast<IOPCServer*>(this);
    else if (riid == IID_IOPCBrowseServerAddressSpace) found = static_cast<IOPCBrowseServerAddressSpace*>(this);
    *ppv = found;
    if (!found) return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG COPCServer::AddRef() { return static_cast<ULONG>(++m_nRef); }

ULONG COPCServer::Release() {
    const LONG left = --m_nRef;
    if (left == 0) {
        // Anything that takes and drops a reference while the object goes
        // must not bring the count to zero a second time.
        m_nRef = 1;
        delete this;
    }
    return static_cast<ULONG>(left);
}

COPCGroup* COPCServer::FindGroupByName(const CString& name) {
    std::lock_guard guard(m_groupLock);
    for (auto& [handle, group] : m_groups)
        if (group->GetName() == name) return group;
    return nullptr;
}

OTag* COPCServer::FindTagByPath(const CString& path, ODevice** device) {
    CDoc* doc = CDoc::Current();
    return doc ? doc->FindTagByPath(path, device) : nullptr;
}

void COPCServer::NoteDataDelivered() {
    FILETIME now{};
    CoFileTimeNow(&now);
    std::lock_guard guard(m_timeLock);
    m_ftLastUpdate = now;
}

HRESULT COPCServer::AddGroup(LPCWSTR_OPC szName, BOOL bActive, DWORD dwRequestedUpdateRate, OPCHANDLE hClientGroup,
                             LONG* pTimeBias, FLOAT* pPercentDeadband, DWORD dwLCID, OPCHANDLE* phServerGroup,
                             DWORD* pRevisedUpdateRate, REFIID riid, IUnknown** ppUnk) {
    if (ppUnk) *ppUnk = nullptr;
    CString name = multiByteName(szName);
    COPCGroup* group = nullptr;
    {
        // The name is chosen and taken under one lock, so two threads of one
        // client cannot both get the same free name.
        std::lock_guard guard(m_groupLock);
        if (m_closing) return E_FAIL;
        auto taken = [&](const CString& candidate) {
            for (auto& [handle, existing] : m_groups)
                if (existing->GetName() == candidate) return true;
            return false;
        };
        if (name.IsEmpty()) {
            for (int number = 1;; ++number) {
                name.Format("Group%d", number);
                if (!taken(name)) break;
            }
        } else if (taken(name)) {
            return OPC_E_DUPLICATENAME;
        }
        group = COPCGroup::New();
        if (!group) return E_OUTOFMEMORY;
        OPCHANDLE handle = m_nextGroupHandle;
        while (handle == 0 || m_groups.count(handle)) ++handle;
        m_nextGroupHandle = handle + 1;
        group->Initialize(name, bActive, dwRequestedUpdateRate, hClientGroup, pTimeBias, pPercentDeadband, dwLCID,
                          this, handle);
        // The map keeps the reference the group was made with.
        m_groups.emplace(handle, group);
        group->AddRef();  // held until the query below has answered
    }
    if (phServerGroup) *phServerGroup = group->GetServerHandle();
    if (pRevisedUpdateRate) *pRevisedUpdateRate = group->GetUpdateRate();
    CString line;
    line.Format("Added group '%s' (Update rate: %ld msec)", static_cast<const char*>(name),
                static_cast<long>(group->GetUpdateRate()));
    writeLog(line);
    const HRESULT hr = group->QueryInterface(riid, reinterpret_cast<void**>(ppUnk));
    group->Release();
    return hr;
}

HRESULT COPCServer::GetErrorString(HRESULT, LCID, OLECHAR** ppString) {
    if (ppString) *ppString = nullptr;
    return E_NOTIMPL;
}

HRESULT COPCServer::GetGroupByName(LPCWSTR_OPC szName, REFIID riid, IUnknown** ppUnk) {
    if (!ppUnk) return E_INVALIDARG;
    *ppUnk = nullptr;
    COPCGroup* group = nullptr;
    {
        std::lock_guard guard(m_groupLock);
        const CString name = multiByteName(szName);
        for (auto& [handle, existing] : m_groups) {
            if (existing->GetName() == name) {
                group = existing;
                group->AddRef();
                break;
            }
        }
    }
    if (!group) return E_INVALIDARG;
    const HRESULT hr = group->QueryInterface(riid, reinterpret_cast<void**>(ppUnk));
    group->Release();
    return hr;
}

HRESULT COPCServer::GetStatus(OPCSERVERSTATUS** ppServerStatus) {
    if (!ppServerStatus) return E_INVALIDARG;
    *ppServerStatus = nullptr;
    auto* status = static_cast<OPCSERVERSTATUS*>(CoTaskMemAlloc(sizeof(OPCSERVERSTATUS)));
    if (!status) return E_OUTOFMEMORY;
    *status = OPCSERVERSTATUS{};
    char vendor[256] = {};
    LoadString(win32::moduleOfAddress(reinterpret_cast<const void*>(&CreateServerInstance)), IDS_VENDOR_INFO, vendor,
               sizeof vendor);
    status->szVendorInfo = com::taskStringFromBytes(vendor);
    if (!status->szVendorInfo) {
        CoTaskMemFree(status);
        return E_OUTOFMEMORY;
    }
    const ULONGLONG start = g_startTime;
    status->ftStartTime = {static_cast<DWORD>(start), static_cast<DWORD>(start >> 32)};
    CoFileTimeNow(&status->ftCurrentTime);
    {
        std::lock_guard guard(m_timeLock);
        status->ftLastUpdateTime = m_ftLastUpdate;
    }
    status->dwServerState = OPC_STATUS_RUNNING;
    {
        std::lock_guard guard(m_groupLock);
        status->dwGroupCount = static_cast<DWORD>(m_groups.size());
    }
    status->dwBandWidth = 0;
    status->wMajorVersion = 2;
    status->wMinorVersion = 1;
    status->wBuildNumber = 1;
    *ppServerStatus = status;
    return S_OK;
}

HRESULT COPCServer::RemoveGroup(OPCHANDLE hServerGroup, BOOL) {
    if (hServerGroup == 0) return E_INVALIDARG;
    COPCGroup* group = nullptr;
    {
        std::lock_guard guard(m_groupLock);
        const auto found = m_groups.find(hServerGroup);
        if (found == m_groups.end()) return E_INVALIDARG;
        group = found->second;
        m_groups.erase(found);
    }
    CString line;
    line.Format("Removed group '%s'", static_cast<const char*>(group->GetName()));
    writeLog(line);
    group->Release();
    return S_OK;
}

HRESULT COPCServer::CreateGroupEnumerator(OPCENUMSCOPE, REFIID, IUnknown** ppUnk) {
    if (ppUnk) *ppUnk = nullptr;
    return E_NOTIMPL;
}

HRESULT COPCServer::SetLocaleID(LCID dwLcid) { return dwLcid == LOCALE_SYSTEM_DEFAULT ? S_OK : E_INVALIDARG; }

HRESULT COPCServer::GetLocaleID(LCID* pdwLcid) {
    if (!pdwLcid) return E_INVALIDARG;
    *pdwLcid = LOCALE_SYSTEM_DEFAULT;
    return S_OK;
}

HRESULT COPCServer::QueryAvailableLocaleIDs(DWORD* pdwCount, LCID** pdwLcid) {
    if (!pdwCount || !pdwLcid) return E_INVALIDARG;
    *pdwCount = 0;
    *pdwLcid = static_cast<LCID*>(CoTaskMemAlloc(sizeof(LCID)));
    if (!*pdwLcid) return E_OUTOFMEMORY;
    **pdwLcid = LOCALE_SYSTEM_DEFAULT;
    *pdwCount = 1;
    return S_OK;
}

HRESULT COPCServer::GetErrorString(HRESULT, OLECHAR** ppString) {
    if (!ppString) return E_INVALIDARG;
    *ppString = nullptr;
    // Error texts would come from the program's message table, and the
    // program carries none: no code has a text.
    return E_FAIL;
}

HRESULT COPCServer::SetClientName(LPCWSTR_OPC) { return S_OK; }

HRESULT COPCServer::EnumConnectionPoints(IEnumConnectionPoints** ppEnum) {
    if (!ppEnum) return E_POINTER;
    IConnectionPoint* points[] = {&m_shutdownPoint};
    *ppEnum = com::newConnectionPointsEnumerator(points, 1, static_cast<IConnectionPointContainer*>(this),
                                                 lifetimeNotice);
    return *ppEnum ? S_OK : E_OUTOFMEMORY;
}

HRESULT COPCServer::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) {
    if (!ppCP) return E_POINTER;
    *ppCP = nullptr;
    if (!(riid == IID_IOPCShutdown)) return CONNECT_E_NOCONNECTION;
    m_shutdownPoint.AddRef();
    *ppCP = &m_shutdownPoint;
    return S_OK;
}

HRESULT COPCServer::QueryAvailableProperties(LPWSTR_OPC szItemID, DWORD* pdwCount, DWORD** ppPropertyIDs,
                                             OLECHAR*** ppDescriptions, VARTYPE** ppvtDataTypes) {
    return opc::QueryAvailableProperties(this, szItemID, pdwCount, ppPropertyIDs, ppDescriptions, ppvtDataTypes);
}

HRESULT COPCServer::GetItemProperties(LPWSTR_OPC szItemID, DWORD dwCount, DWORD* pdwPropertyIDs, VARIANT** ppvData,
                                      HRESULT** ppErrors) {
    return opc::GetItemProperties(this, szItemID, dwCount, pdwPropertyIDs, ppvData, ppErrors);
}

HRESULT COPCServer::LookupItemIDs(LPWSTR_OPC szItemID, DWORD dwCount, DWORD* pdwPropertyIDs,
                                  OLECHAR*** ppszNewItemIDs, HRESULT** ppErrors) {
    return opc::LookupItemIDs(szItemID, dwCount, pdwPropertyIDs, ppszNewItemIDs, ppErrors);
}

HRESULT COPCServer::QueryOrganization(OPCNAMESPACETYPE* pNameSpaceType) {
    return m_browser.QueryOrganization(pNameSpaceType);
}

HRESULT COPCServer::ChangeBrowsePosition(OPCBROWSEDIRECTION dwBrowseDirection, LPCWSTR_OPC szString) {
    return m_browser.ChangeBrowsePosition(dwBrowseDirection, szString);
}

HRESULT COPCServer::BrowseOPCItemIDs(OPCBROWSETYPE dwBrowseFilterType, LPCWSTR_OPC, VARTYPE, DWORD,
                                     IEnumString** ppIEnumString) {
    return m_browser.BrowseOPCItemIDs(dwBrowseFilterType, ppIEnumString);
}

HRESULT COPCServer::GetItemID(LPWSTR_OPC szItemDataID, OLECHAR** szItemID) {
    return m_browser.GetItemID(szItemDataID, szItemID);
}

HRESULT COPCServer::BrowseAccessPaths(LPCWSTR_OPC, IEnumString**) { return E_NOTIMPL; }

std::size_t COPCServer::ShutdownSlotCount() { return m_shutdownPoint.SlotCount(); }

std::size_t COPCServer::ShutdownSinkCount() { return m_shutdownPoint.SinkCount(); }
