#pragma once
// An OPC group of one client: its state, its items bound to tags of the tree,
// the per-device lists of tags it has polled, the update thread that polls
// and delivers data changes, and the request thread that carries out the
// asynchronous reads, writes and refreshes.

#include <opc/ConnectionPoint.h>

#include <opccore/ServerState.h>
#include <opccore/TagTree.h>

#include <afx/CObject.h>
#include <afx/CString.h>
#include <opcda/opcda.h>
#include <win32/handle.h>
#include <win32/thread.h>

#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "mirnetopcobjects_export.h"

class COPCGroup;

// What a group needs of the server object that made it.
class COPCGroupOwner {
public:
    // The server interface CloneGroup adds the copy through.
    virtual IOPCServer* GetOPCServer() = 0;
    virtual COPCGroup* FindGroupByName(const CString& name) = 0;
    // Called each time a group of this owner has delivered a data change.
    virtual void NoteDataDelivered() = 0;
    // A dotted item identifier as a tag of the document, with its device.
    virtual OTag* FindTagByPath(const CString& path, ODevice** device) = 0;

protected:
    ~COPCGroupOwner() = default;
};

namespace opc {
// Told true when an OPC object is made and false when it goes; the
// application installs the notice that keeps its count of live objects.
MIRNETOPCOBJECTS_EXPORT void SetObjectNotice(void (*notice)(bool lock));
void ObjectNotice(bool lock);

// The waits of the group threads: the update thread's wait for the next cycle
// and the request thread's pause before each request. Tests replace it to
// drive the threads without real time. The result is that of
// WaitForSingleObject on `wake`.
enum class GroupWait { Update, Request };
using WaitFunction = std::function<DWORD(HANDLE wake, DWORD milliseconds, GroupWait kind)>;
MIRNETOPCOBJECTS_EXPORT void SetWaitFunction(WaitFunction wait);

// The ids of the three data-advise formats, registered on first use.
struct MIRNETOPCOBJECTS_EXPORT StreamFormats {
    UINT data = 0;
    UINT dataTime = 0;
    UINT writeComplete = 0;
    static const StreamFormats& Get();
};
}  // namespace opc

class COPCItem {
public:
    COPCItem(OTag* tag, OPCHANDLE client, VARTYPE requested);
    ~COPCItem();
    COPCItem(const COPCItem&) = delete;
    COPCItem& operator=(const COPCItem&) = delete;

    BOOL m_bPending = FALSE;
    OPCHANDLE m_hClient = 0;
    VARTYPE m_vtRequested = VT_EMPTY;
    VARIANT m_Value;
    WORD m_wQuality = OPC_QUALITY_GOOD;
    BOOL m_bChanged = FALSE;
    // Raised with every change, so a delivery clears only what it carried.
    DWORD m_nChangeCount = 0;
    OTag* m_pTag = nullptr;
    BOOL m_bActive = FALSE;
};

// The tags one group needs read from one device; a tag is in the list once
// per item of the group that uses it.
class OTopic : public CObject {
    DECLARE_DYNAMIC(OTopic)
public:
    explicit OTopic(ODevice* device);
    ~OTopic() override;
    OTopic(const OTopic&) = delete;
    OTopic& operator=(const OTopic&) = delete;

    ODevice* m_pDevice;
    OTagList m_Tags;
};

struct ASyncRequest {
    enum Kind : DWORD { READ = 0, WRITE = 1, REFRESH = 2 };
    ASyncRequest() = default;
    ~ASyncRequest();
    ASyncRequest(const ASyncRequest&) = delete;
    ASyncRequest& operator=(const ASyncRequest&) = delete;

    DWORD m_dwCancelID = 0;
    BOOL m_bCancelled = FALSE;
    DWORD m_dwConnection = 0;
    DWORD m_dwCount = 0;
    DWORD m_dwSource = OPC_DS_DEVICE;
    std::vector<OPCHANDLE> m_hServer;
    std::vector<VARIANT> m_Values;
    std::vector<HRESULT> m_Errors;
    DWORD m_dwTransactionID = 0;
    Kind m_nKind = READ;
};

class MIRNETOPCOBJECTS_EXPORT COPCGroup final : public IOPCAsyncIO2,
                        public IConnectionPointContainer,
                        public IOPCGroupStateMgt,
                        public IOPCPublicGroupStateMgt,
                        public IOPCSyncIO,
                        public IOPCAsyncIO,
                        public IOPCItemMgt,
                        public IDataObject {
public:
    // Posts the lock notice; the caller owns the one reference it starts with.
    static COPCGroup* New();

    static DWORD RevisedRate(DWORD requested) { return requested < kMinimumRate ? kMinimumRate : requested; }

    // Stores the state AddGroup was given and starts the two threads.
    void Initialize(const CString& name, BOOL bActive, DWORD dwRequestedUpdateRate, OPCHANDLE hClientGroup,
                    const LONG* pTimeBias, const FLOAT* pPercentDeadband, DWORD dwLCID, COPCGroupOwner* owner,
                    OPCHANDLE hServerGroup);
    // The owner is going: the group, if its client still holds it, no longer
    // reports to it.
    void DetachOwner();
    // The tag tree is going: every group stops its threads and drops its items
    // and poll lists, so nothing refers to a tag any more.
    static void ReleaseAllTags();

    CString GetName() const;
    DWORD GetUpdateRate() const;
    OPCHANDLE GetServerHandle() const { return m_hServerGroup; }
    // The count of tags in the group's poll lists (all devices).
    std::size_t PollListLength();
    std::size_t CallbackSlotCount() { return m_callbackPoint.SlotCount(); }

    // Delivers data pending to the callback sinks, else to the advise holder.
    virtual HRESULT DeliverDataChange();

    // IUnknown, shared by every interface.
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IConnectionPointContainer
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** ppEnum) override;
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override;

    // IOPCGroupStateMgt
    HRESULT GetState(DWORD* pUpdateRate, BOOL* pActive, OLECHAR** ppName, LONG* pTimeBias, FLOAT* pPercentDeadband,
                     DWORD* pLCID, OPCHANDLE* phClientGroup, OPCHANDLE* phServerGroup) override;
    HRESULT SetState(DWORD* pRequestedUpdateRate, DWORD* pRevisedUpdateRate, BOOL* pActive, LONG* pTimeBias,
                     FLOAT* pPercentDeadband, DWORD* pLCID, OPCHANDLE* phClientGroup) override;
    HRESULT SetName(LPCWSTR_OPC szName) override;
    HRESULT CloneGroup(LPCWSTR_OPC szName, REFIID riid, IUnknown** ppUnk) override;

    // IOPCPublicGroupStateMgt
    HRESULT GetState(BOOL* pPublic) override;
    HRESULT MoveToPublic() override;

    // IOPCItemMgt
    HRESULT AddItems(DWORD dwCount, OPCITEMDEF* pItemArray, OPCITEMRESULT** ppAddResults,
                     HRESULT** ppErrors) override;
    HRESULT ValidateItems(DWORD dwCount, OPCITEMDEF* pItemArray, BOOL bBlobUpdate,
                          OPCITEMRESULT** ppValidationResults, HRESULT** ppErrors) override;
    HRESULT RemoveItems(DWORD dwCount, OPCHANDLE* phServer, HRESULT** ppErrors) override;
    HRESULT SetActiveState(DWORD dwCount, OPCHANDLE* phServer, BOOL bActive, HRESULT** ppErrors) override;
    HRESULT SetClientHandles(DWORD dwCount, OPCHANDLE* phServer, OPCHANDLE* phClient, HRESULT** ppErrors) override;
    HRESULT SetDatatypes(DWORD dwCount, OPCHANDLE* phServer, VARTYPE* pRequestedDatatypes,
                         HRESULT** ppErrors) override;
    HRESULT CreateEnumerator(REFIID riid, IUnknown** ppUnk) override;

    // IOPCSyncIO
    HRESULT Read(OPCDATASOURCE dwSource, DWORD dwCount, OPCHANDLE* phServer, OPCITEMSTATE** ppItemValues,
                 HRESULT** ppErrors) override;
    HRESULT Write(DWORD dwCount, OPCHANDLE* phServer, VARIANT* pItemValues, HRESULT** ppErrors) override;

    // IOPCAsyncIO
    HRESULT Read(DWORD dwConnection, OPCDATASOURCE dwSource, DWORD dwCount, OPCHANDLE* phServer,
                 DWORD* pTransactionID, HRESULT** ppErrors) override;
    HRESULT Write(DWORD dwConnection, DWORD dwCount, OPCHANDLE* phServer, VARIANT* pItemValues,
                  DWORD* pTransactionID, HRESULT** ppErrors) override;
    HRESULT Refresh(DWORD dwConnection, OPCDATASOURCE dwSource, DWORD* pTransactionID) override;
    HRESULT Cancel(DWORD dwTransactionID) override;

    // IOPCAsyncIO2
    HRESULT Read(DWORD dwCount, OPCHANDLE* phServer, DWORD dwTransactionID, DWORD* pdwCancelID,
                 HRESULT** ppErrors) override;
    HRESULT Write(DWORD dwCount, OPCHANDLE* phServer, VARIANT* pItemValues, DWORD dwTransactionID,
                  DWORD* pdwCancelID, HRESULT** ppErrors) override;
    HRESULT Refresh2(OPCDATASOURCE dwSource, DWORD dwTransactionID, DWORD* pdwCancelID) override;
    HRESULT Cancel2(DWORD dwCancelID) override;
    HRESULT SetEnable(BOOL bEnable) override;
    HRESULT GetEnable(BOOL* pbEnable) override;

    // IDataObject
    HRESULT GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) override;
    HRESULT GetDataHere(FORMATETC* pformatetc, STGMEDIUM* pmedium) override;
    HRESULT QueryGetData(FORMATETC* pformatetc) override;
    HRESULT GetCanonicalFormatEtc(FORMATETC* pformatectIn, FORMATETC* pformatetcOut) override;
    HRESULT SetData(FORMATETC* pformatetc, STGMEDIUM* pmedium, BOOL fRelease) override;
    HRESULT EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc) override;
    HRESULT DAdvise(FORMATETC* pformatetc, DWORD advf, IAdviseSink* pAdvSink, DWORD* pdwConnection) override;
    HRESULT DUnadvise(DWORD dwConnection) override;
    HRESULT EnumDAdvise(IEnumSTATDATA** ppenumAdvise) override;

private:
    friend class CEnumItemAttributes;
    static constexpr DWORD kMinimumRate = 10;

    // What one delivery carries of one item.
    struct Delivery {
        OPCHANDLE hServer = 0;
        OPCHANDLE hClient = 0;
        WORD wQuality = 0;
        FILETIME ftTimeStamp{};
        VARIANT value;
        DWORD changeCount = 0;
        Delivery() { VariantInit(&value); }
        ~Delivery() { VariantClear(&value); }
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;
        Delivery(Delivery&& other) noexcept;
    };
    using Deliveries = std::vector<Delivery>;

    COPCGroup();
    ~COPCGroup();

    void StopThreads();
    void DropItems();
    COPCItem* FindItem(OPCHANDLE hServer);
    OPCHANDLE NewItemHandle();
    // Tag lookup and the checks AddItems and ValidateItems share.
    HRESULT ResolveItem(const OPCITEMDEF& def, OTag** tag, ODevice** device);
    void AddToPollList(ODevice* device, OTag* tag);
    void RemoveFromPollList(OTag* tag);
    // The poll lists as (device, tags) copies, taken under the item lock.
    std::vector<std::pair<ODevice*, OTagList>> PollListSnapshot();

    // Under the item lock: one entry per item taken, with the item's value
    // converted to its requested type.
    void AddDelivery(Deliveries& out, OPCHANDLE hServer, COPCItem& item, const VARIANT& value, WORD quality);
    // The tag's current state as an entry.
    void AddTagDelivery(Deliveries& out, OPCHANDLE hServer, COPCItem& item, WORD quality);
    Deliveries CollectChanged(bool activeOnly, bool clear);
    HRESULT SendCallbackData(DWORD transactionID, bool read, Deliveries& items);
    HRESULT SendDataChange();
    void ClearDelivered(const Deliveries& items);
    HRESULT BuildStream(STGMEDIUM* medium, DWORD transactionID, bool withTime, Deliveries& items);
    HRESULT BuildWriteCompleteStream(STGMEDIUM* medium, const ASyncRequest& request);

    static DWORD UpdateTags(LPVOID group);
    static DWORD ProcessAsyncRequests(LPVOID group);
    void UpdateCycle(DWORD& wait);
    bool CompareItems();

    // Queues a request. DA 1.0 calls (no cancelID) number it from the group's
    // counter into *transactionID; DA 2.0 calls keep the client's transaction
    // ID and get a process-wide cancel ID.
    HRESULT Submit(ASyncRequest::Kind kind, DWORD count, const OPCHANDLE* handles, const VARIANT* values,
                   DWORD source, DWORD connection, DWORD* transactionID, DWORD* cancelID, HRESULT** ppErrors);
    HRESULT NewRequest(ASyncRequest::Kind kind, DWORD count, const OPCHANDLE* handles, const VARIANT* values,
                       DWORD source, std::unique_ptr<ASyncRequest>& request, HRESULT** ppErrors);
    void CarryOut(ASyncRequest& request, Deliveries& result);
    void SendAsyncComplete(ASyncRequest& request, Deliveries& result);
    void SendCancelComplete(const ASyncRequest& request);
    HRESULT SendAdviseComplete(ASyncRequest& request, Deliveries& result);
    // Writes one value through the panel; true when the panel took it.
    bool WriteItem(COPCItem& item, const VARIANT& value);

    COPCGroupOwner* LockedOwner(std::unique_lock<std::mutex>& hold);

    std::atomic<LONG> m_nRef{0};
    opc::CSinkPoint m_callbackPoint{static_cast<IOPCAsyncIO2&>(*this),
                                    static_cast<IConnectionPointContainer&>(*this), IID_IOPCDataCallback,
                                    nullptr};
    std::atomic<BOOL> m_bCallbacksEnabled{TRUE};
    IDataAdviseHolder* m_pDataAdviseHolder = nullptr;
    HANDLE m_hUpdateThread = nullptr;
    DWORD m_dwUpdateThreadId = 0;
    DWORD m_dwRequestThreadId = 0;
    std::atomic<LONG> m_bUpdateRunning{TRUE};
    std::atomic<LONG> m_bRequestRunning{TRUE};
    std::atomic<BOOL> m_bDataPending{FALSE};
    CRITICAL_SECTION m_ItemLock;
    HANDLE m_hWakeEvent = nullptr;
    HANDLE m_hRequestWakeEvent = nullptr;
    std::mutex m_ownerLock;
    COPCGroupOwner* m_pOwner = nullptr;
    mutable std::mutex m_stateLock;
    CString m_strName;
    std::atomic<BOOL> m_bActive{FALSE};
    std::atomic<DWORD> m_dwUpdateRate{1000};
    OPCHANDLE m_hClientGroup = 0;
    OPCHANDLE m_hServerGroup = 0;
    LONG m_lTimeBias = 0;
    FLOAT m_fPercentDeadband = 0;
    DWORD m_dwLCID = 0;
    // Keyed by the server handle, a token of this group; ordered, so items
    // are walked in the order they were added.
    std::map<OPCHANDLE, std::unique_ptr<COPCItem>> m_Items;
    OPCHANDLE m_nextItemHandle = 1;
    std::list<std::unique_ptr<OTopic>> m_PollLists;
    DWORD m_dwNextTransactionID = 2;
    HANDLE m_hRequestThread = nullptr;
    std::list<std::unique_ptr<ASyncRequest>> m_Requests;
    std::recursive_mutex m_adviseLock;
    bool m_bTagsReleased = false;
};
