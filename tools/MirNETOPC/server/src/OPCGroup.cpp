#include <opcserver/OPCGroup.h>

#include <opcserver/ComServer.h>
#include <opcserver/OPCServer.h>

#include <opccore/SafeLock.h>

#include <new>

COPCGroup* COPCGroup::New() {
    auto* group = new (std::nothrow) COPCGroup;
    if (group) group->AddRef();
    return group;
}

COPCGroup::COPCGroup() { ServerLockNotice(true); }

COPCGroup::~COPCGroup() { ServerLockNotice(false); }

void COPCGroup::Initialize(const CString& name, BOOL bActive, DWORD dwRequestedUpdateRate, OPCHANDLE hClientGroup,
                           const LONG* pTimeBias, const FLOAT* pPercentDeadband, DWORD dwLCID, COPCServer* server,
                           OPCHANDLE hServerGroup) {
    std::lock_guard guard(m_lock);
    m_pServer = server;
    m_strName = name;
    m_bActive = bActive;
    m_dwUpdateRate = RevisedRate(dwRequestedUpdateRate);
    m_hClientGroup = hClientGroup;
    if (pTimeBias) m_lTimeBias = *pTimeBias;
    if (pPercentDeadband) m_fPercentDeadband = *pPercentDeadband;
    m_dwLCID = dwLCID;
    m_hServerGroup = hServerGroup;
}

CString COPCGroup::GetName() const {
    std::lock_guard guard(m_lock);
    return m_strName;
}

DWORD COPCGroup::GetUpdateRate() const {
    std::lock_guard guard(m_lock);
    return m_dwUpdateRate;
}

HRESULT COPCGroup::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IOPCGroupStateMgt) {
        *ppv = static_cast<IOPCGroupStateMgt*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG COPCGroup::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_nRef)); }

ULONG COPCGroup::Release() {
    const LONG left = InterlockedDecrement(&m_nRef);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT COPCGroup::GetState(DWORD* pUpdateRate, BOOL* pActive, OLECHAR** ppName, LONG* pTimeBias,
                            FLOAT* pPercentDeadband, DWORD* pLCID, OPCHANDLE* phClientGroup,
                            OPCHANDLE* phServerGroup) {
    std::lock_guard guard(m_lock);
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

HRESULT COPCGroup::SetState(DWORD* pRequestedUpdateRate, DWORD* pRevisedUpdateRate, BOOL* pActive, LONG* pTimeBias,
                            FLOAT* pPercentDeadband, DWORD* pLCID, OPCHANDLE* phClientGroup) {
    std::lock_guard guard(m_lock);
    if (pRequestedUpdateRate) m_dwUpdateRate = RevisedRate(*pRequestedUpdateRate);
    if (pRevisedUpdateRate) *pRevisedUpdateRate = m_dwUpdateRate;
    if (pActive) m_bActive = *pActive;
    if (pTimeBias) m_lTimeBias = *pTimeBias;
    if (pPercentDeadband) m_fPercentDeadband = *pPercentDeadband;
    if (pLCID) m_dwLCID = *pLCID;
    if (phClientGroup) m_hClientGroup = *phClientGroup;
    return S_OK;
}

HRESULT COPCGroup::SetName(LPCWSTR_OPC) { return E_NOTIMPL; }

HRESULT COPCGroup::CloneGroup(LPCWSTR_OPC, REFIID, IUnknown** ppUnk) {
    if (ppUnk) *ppUnk = nullptr;
    return E_NOTIMPL;
}
