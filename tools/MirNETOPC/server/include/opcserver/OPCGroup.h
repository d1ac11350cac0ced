#pragma once
// An OPC group of one server object: its name, handles, rate and state.
// Items, the update thread and the I/O interfaces build on this.

#include <afx/CString.h>
#include <opcda/opcda.h>

#include <mutex>

class COPCServer;

class COPCGroup final : public IOPCGroupStateMgt {
public:
    // Posts the lock notice; the caller owns the one reference it starts with.
    static COPCGroup* New();

    // Stores the state AddGroup was given; the rate is never below 10 ms.
    void Initialize(const CString& name, BOOL bActive, DWORD dwRequestedUpdateRate, OPCHANDLE hClientGroup,
                    const LONG* pTimeBias, const FLOAT* pPercentDeadband, DWORD dwLCID, COPCServer* server,
                    OPCHANDLE hServerGroup);

    CString GetName() const;
    DWORD GetUpdateRate() const;
    OPCHANDLE GetServerHandle() const { return m_hServerGroup; }

    static DWORD RevisedRate(DWORD requested) { return requested < kMinimumRate ? kMinimumRate : requested; }

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetState(DWORD* pUpdateRate, BOOL* pActive, OLECHAR** ppName, LONG* pTimeBias, FLOAT* pPercentDeadband,
                     DWORD* pLCID, OPCHANDLE* phClientGroup, OPCHANDLE* phServerGroup) override;
    HRESULT SetState(DWORD* pRequestedUpdateRate, DWORD* pRevisedUpdateRate, BOOL* pActive, LONG* pTimeBias,
                     FLOAT* pPercentDeadband, DWORD* pLCID, OPCHANDLE* phClientGroup) override;
    HRESULT SetName(LPCWSTR_OPC szName) override;
    HRESULT CloneGroup(LPCWSTR_OPC szName, REFIID riid, IUnknown** ppUnk) override;

private:
    static constexpr DWORD kMinimumRate = 10;
    COPCGroup();
    ~COPCGroup();

    LONG m_nRef = 0;
    mutable std::mutex m_lock;
    CString m_strName;
    BOOL m_bActive = FALSE;
    DWORD m_dwUpdateRate = 1000;
    OPCHANDLE m_hClientGroup = 0;
    OPCHANDLE m_hServerGroup = 0;
    LONG m_lTimeBias = 0;
    FLOAT m_fPercentDeadband = 0;
    DWORD m_dwLCID = 0;
    COPCServer* m_pServer = nullptr;
};
