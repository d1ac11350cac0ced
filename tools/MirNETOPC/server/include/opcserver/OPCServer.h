#pragma once
#include "mirnetopcserver_export.h"
// The OPC server object one client gets: it owns the client's groups,
// reports the server's status and offers the shutdown connection point.

#include <opc/AddressSpace.h>
#include <opc/OPCGroup.h>

#include <afx/CString.h>
#include <opcda/opcda.h>
#include <win32/thread.h>

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

class OTagGroup;

class MIRNETOPCSERVER_EXPORT COPCServer final : public IOPCItemProperties,
                         public IOPCCommon,
                         public IConnectionPointContainer,
                         public IOPCServer,
                         public IOPCBrowseServerAddressSpace,
                         public COPCGroupOwner {
public:
    // The instance creator of the class object.
    static HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv);

    // The start time GetStatus reports; the application sets it at start-up.
    static void SetStartTime(const FILETIME& start);

    // Shared IUnknown of every interface of the object.
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IOPCServer
    HRESULT AddGroup(LPCWSTR_OPC szName, BOOL bActive, DWORD dwRequestedUpdateRate, OPCHANDLE hClientGroup,
                     LONG* pTimeBias, FLOAT* pPercentDeadband, DWORD dwLCID, OPCHANDLE* phServerGroup,
                     DWORD* pRevisedUpdateRate, REFIID riid, IUnknown** ppUnk) override;
    HRESULT GetErrorString(HRESULT dwError, LCID dwLocale, OLECHAR** ppString) override;
    HRESULT GetGroupByName(LPCWSTR_OPC szName, REFIID riid, IUnknown** ppUnk) override;
    HRESULT GetStatus(OPCSERVERSTATUS** ppServerStatus) override;
    HRESULT RemoveGroup(OPCHANDLE hServerGroup, BOOL bForce) override;
    HRESULT CreateGroupEnumerator(OPCENUMSCOPE dwScope, REFIID riid, IUnknown** ppUnk) override;

    // IOPCCommon
    HRESULT SetLocaleID(LCID dwLcid) override;
    HRESULT GetLocaleID(LCID* pdwLcid) override;
    HRESULT QueryAvailableLocaleIDs(DWORD* pdwCount, LCID** pdwLcid) override;
    HRESULT GetErrorString(HRESULT dwError, OLECHAR** ppString) override;
    HRESULT SetClientName(LPCWSTR_OPC szName) override;

    // IConnectionPointContainer
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** ppEnum) override;
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override;

    // IOPCItemProperties
    HRESULT QueryAvailableProperties(LPWSTR_OPC szItemID, DWORD* pdwCount, DWORD** ppPropertyIDs,
                                     OLECHAR*** ppDescriptions, VARTYPE** ppvtDataTypes) override;
    HRESULT GetItemProperties(LPWSTR_OPC szItemID, DWORD dwCount, DWORD* pdwPropertyIDs, VARIANT** ppvData,
                              HRESULT** ppErrors) override;
    HRESULT LookupItemIDs(LPWSTR_OPC szItemID, DWORD dwCount, DWORD* pdwPropertyIDs, OLECHAR*** ppszNewItemIDs,
                          HRESULT** ppErrors) override;

    // IOPCBrowseServerAddressSpace
    HRESULT QueryOrganization(OPCNAMESPACETYPE* pNameSpaceType) override;
    HRESULT ChangeBrowsePosition(OPCBROWSEDIRECTION dwBrowseDirection, LPCWSTR_OPC szString) override;
    HRESULT BrowseOPCItemIDs(OPCBROWSETYPE dwBrowseFilterType, LPCWSTR_OPC szFilterCriteria, VARTYPE vtDataTypeFilter,
                             DWORD dwAccessRightsFilter, IEnumString** ppIEnumString) override;
    HRESULT GetItemID(LPWSTR_OPC szItemDataID, OLECHAR** szItemID) override;
    HRESULT BrowseAccessPaths(LPCWSTR_OPC, IEnumString**) override;

    // The first group of this object with exactly that name (null if none).
    COPCGroup* FindGroupByName(const CString& name) override;
    // Called by a group that has delivered a data change.
    void NoteDataDelivered() override;
    IOPCServer* GetOPCServer() override { return this; }
    OTag* FindTagByPath(const CString& path, ODevice** device) override;

    // The shutdown point's slots: 0, 1, then 4 doubling; free ones are null.
    std::size_t ShutdownSlotCount();
    std::size_t ShutdownSinkCount();

private:
    COPCServer();
    ~COPCServer();

    std::atomic<LONG> m_nRef{0};
    opc::CSinkPoint m_shutdownPoint;

    // Client calls arrive on several threads at once, so the map has a lock.
    std::mutex m_groupLock;
    std::map<OPCHANDLE, COPCGroup*> m_groups;
    // Set when the object goes: a group added after that (a clone made
    // meanwhile) would be in no map that is ever let go of.
    bool m_closing = false;
    OPCHANDLE m_nextGroupHandle = 1;

    std::mutex m_timeLock;
    FILETIME m_ftLastUpdate{};
    opc::CAddressSpaceBrowser m_browser;
};
