/*
 * Answers calls on sixteen COM interfaces from one object, so a request for another interface, a
 * new group or a cloned group hands out the same object again with one more reference. Calls keep
 * nothing between them: handles, cookies and cancel ids are fixed numbers, and the reference count
 * is the one field. Methods that return data allocate it with the task allocator and leave it to
 * the caller to free. Lists of handles and item definitions go through two shared helpers, which
 * give a verdict per element while the call itself succeeds.
 */
#pragma once
// The object a fuzzed connection serves: every interface the layer carries,
// each answering with results to write back (texts, records, arrays,
// interfaces) so that every stub's paths are reached. Its count never
// deletes it; the fuzzer waits for the count to return to its start.
#include <com/ocidl.h>
#include <opcda/opcda.h>

#include <atomic>

namespace channelfuzz {

class ServedObject final : public IClassFactory,
                           public IOPCServer,
                           public IOPCCommon,
                           public IConnectionPointContainer,
                           public IConnectionPoint,
                           public IOPCShutdown,
                           public IOPCGroupStateMgt,
                           public IOPCItemMgt,
                           public IOPCSyncIO,
                           public IOPCAsyncIO2,
                           public IOPCDataCallback,
                           public IOPCItemProperties,
                           public IOPCBrowseServerAddressSpace,
                           public IDataObject,
                           public IOPCAsyncIO,
                           public IAdviseSink {
public:
    // Each branch casts to one base because every base has its own vtable pointer, and so its own
    // address within the object. Writing plain `this` through the void pointer would give the
    // caller the wrong table for all but the first base.
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        // IUnknown is reachable through all sixteen bases, so a direct cast would be ambiguous.
        // Going through IClassFactory each time also keeps COM's identity rule: asking for
        // IUnknown twice yields the same pointer.
        if (riid == IID_IUnknown || riid == IID_IClassFactory)
            *ppv = static_cast<IClassFactory*>(this);
        else if (riid == IID_IOPCServer)
            *ppv = static_cast<IOPCServer*>(this);
        else if (riid == IID_IOPCCommon)
            *ppv = static_cast<IOPCCommon*>(this);
        else if (riid == IID_IConnectionPointContainer)
            *ppv = static_cast<IConnectionPointContainer*>(this);
        else if (riid == IID_IConnectionPoint)
            *ppv = static_cast<IConnectionPoint*>(this);
        else if (riid == IID_IOPCShutdown)
            *ppv = static_cast<IOPCShutdown*>(this);
        else if (riid == IID_IOPCGroupStateMgt)
            *ppv = static_cast<IOPCGroupStateMgt*>(this);
        else if (riid == IID_IOPCItemMgt)
            *ppv = static_cast<IOPCItemMgt*>(this);
        else if (riid == IID_IOPCSyncIO)
            *ppv = static_cast<IOPCSyncIO*>(this);
        else if (riid == IID_IOPCAsyncIO2)
            *ppv = static_cast<IOPCAsyncIO2*>(this);
        else if (riid == IID_IOPCDataCallback)
            *ppv = static_cast<IOPCDataCallback*>(this);
        else if (riid == IID_IOPCItemProperties)
            *ppv = static_cast<IOPCItemProperties*>(this);
        else if (riid == IID_IOPCBrowseServerAddressSpace)
            *ppv = static_cast<IOPCBrowseServerAddressSpace*>(this);
        else if (riid == IID_IDataObject)
            *ppv = static_cast<IDataObject*>(this);
        else if (riid == IID_IOPCAsyncIO)
            *ppv = static_cast<IOPCAsyncIO*>(this);
        else if (riid == IID_IAdviseSink)
            *ppv = static_cast<IAdviseSink*>(this);
        else
            return *ppv = nullptr, E_NOINTERFACE;
        // Reached only after a match, so a refused interface leaves the count unchanged. The
        // caller owes one Release for each success.
        AddRef();
        return S_OK;
    }
    // The atomic increment yields the new count in one step, so calls from several threads neither
    // lose a reference nor need a lock.
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }

    // IClassFactory
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        // Aggregation is refused before the output is touched. Otherwise the "new" instance is
        // this object with one more reference, not a separate allocation.
        return outer ? CLASS_E_NOAGGREGATION : QueryInterface(riid, ppv);
    }
    // Holds no reference, so a lock without a matching unlock does not keep the count above its
    // start.
    HRESULT LockServer(BOOL) override { return S_OK; }

    // IOPCServer
    HRESULT AddGroup(LPCWSTR_OPC, BOOL, DWORD rate, OPCHANDLE, LONG*, FLOAT*, DWORD, OPCHANDLE* handle,
                     DWORD* revised, REFIID riid, IUnknown** ppUnk) override {
        // The handle is 1 for any group, the one value RemoveGroup accepts. It is written before
        // the interface is looked up, so it is set even when that lookup fails.
        if (handle) *handle = 1;
        // Rates below 10 are raised to 10 and others pass unchanged: a request of 0 is answered
        // with 10, a request of 1000 with 1000.
        if (revised) *revised = rate < 10 ? 10 : rate;
        return QueryInterface(riid, reinterpret_cast<void**>(ppUnk));
    }
    HRESULT GetErrorString(HRESULT, LCID, OLECHAR** text) override {
        if (!text) return E_INVALIDARG;
        *text = com::taskStringFromBytes("error");
        return S_OK;
    }
    // Any non-empty name finds a group, whether or not one was added, so "Group1" succeeds without
    // an earlier AddGroup. A null or empty name fails with the output already cleared.
    HRESULT GetGroupByName(LPCWSTR_OPC name, REFIID riid, IUnknown** ppUnk) override {
        if (!ppUnk) return E_INVALIDARG;
        *ppUnk = nullptr;
        return name && name[0] ? QueryInterface(riid, reinterpret_cast<void**>(ppUnk)) : E_INVALIDARG;
    }
    // The record and the vendor text are two task allocations, so the caller frees the text before
    // the record that points to it. Value-initialising the record first leaves the times and
    // counts at zero instead of stray memory.
    HRESULT GetStatus(OPCSERVERSTATUS** status) override {
        if (!status) return E_INVALIDARG;
        *status = static_cast<OPCSERVERSTATUS*>(CoTaskMemAlloc(sizeof(OPCSERVERSTATUS)));
        **status = OPCSERVERSTATUS{};
        (*status)->dwServerState = OPC_STATUS_RUNNING;
        (*status)->szVendorInfo = com::taskStringFromBytes("vendor");
        return S_OK;
    }
    // Nothing is tracked, so removing group 1 succeeds however often it is asked.
    HRESULT RemoveGroup(OPCHANDLE handle, BOOL) override { return handle == 1 ? S_OK : E_INVALIDARG; }
    HRESULT CreateGroupEnumerator(OPCENUMSCOPE, REFIID, IUnknown** ppUnk) override {
        // The output is cleared even though the call fails, so no stale pointer is left to be
        // taken for an interface.
        if (ppUnk) *ppUnk = nullptr;
        return E_NOTIMPL;
    }

    // IOPCCommon
    HRESULT SetLocaleID(LCID lcid) override { return lcid == LOCALE_SYSTEM_DEFAULT ? S_OK : E_INVALIDARG; }
    HRESULT GetLocaleID(LCID* lcid) override {
        if (!lcid) return E_INVALIDARG;
        *lcid = LOCALE_SYSTEM_DEFAULT;
        return S_OK;
    }
    // Answers an array of one id, the same one SetLocaleID accepts and GetLocaleID reports.
    HRESULT QueryAvailableLocaleIDs(DWORD* count, LCID** ids) override {
        if (!count || !ids) return E_INVALIDARG;
        *ids = static_cast<LCID*>(CoTaskMemAlloc(sizeof(LCID)));
        **ids = LOCALE_SYSTEM_DEFAULT;
        *count = 1;
        return S_OK;
    }
    // Overloads the IOPCServer method of the same name, which also takes a locale. This one fails
    // with a null text, so the two cover both the answered and the refused case.
    HRESULT GetErrorString(HRESULT, OLECHAR** text) override {
        if (text) *text = nullptr;
        return E_FAIL;
    }
    HRESULT SetClientName(LPCWSTR_OPC) override { return S_OK; }

    // IConnectionPointContainer
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override {
        if (points) *points = nullptr;
        return E_NOTIMPL;
    }
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override {
        if (!point) return E_POINTER;
        *point = nullptr;
        // Only the shutdown interface has a connection point, matching what GetConnectionInterface
        // reports. Other ids get the COM error for that case, with the output already null.
        if (!(riid == IID_IOPCShutdown)) return CONNECT_E_NOCONNECTION;
        *point = static_cast<IConnectionPoint*>(this);
        // The cast above does not count, so the reference the caller will release is added by
        // hand.
        AddRef();
        return S_OK;
    }

    // IConnectionPoint: the sink is asked for its interface, as a server
    // asks, which calls back across the connection.
    HRESULT GetConnectionInterface(IID* iid) override {
        if (!iid) return E_POINTER;
        *iid = IID_IOPCShutdown;
        return S_OK;
    }
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override {
        // A null output needs no check here, since QueryInterface answers it with E_POINTER.
        return QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container));
    }
    // The cookie is zeroed before the sink is called, so a sink that cannot be connected leaves 0,
    // which Unadvise refuses. Success gives 1.
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override {
        if (!sink || !cookie) return E_POINTER;
        *cookie = 0;
        IOPCShutdown* shutdown = nullptr;
        if (FAILED(sink->QueryInterface(IID_IOPCShutdown, reinterpret_cast<void**>(&shutdown))))
            return CONNECT_E_CANNOTCONNECT;
        // The sink was asked only to prove that it has the interface. Releasing the pointer at
        // once leaves this object holding nothing of the client's, so Unadvise has nothing to let
        // go.
        shutdown->Release();
        *cookie = 1;
        return S_OK;
    }
    HRESULT Unadvise(DWORD cookie) override { return cookie == 1 ? S_OK : CONNECT_E_NOCONNECTION; }
    HRESULT EnumConnections(IEnumConnections** connections) override {
        if (connections) *connections = nullptr;
        return E_NOTIMPL;
    }

    // IOPCShutdown
    HRESULT ShutdownRequest(LPCWSTR_OPC) override { return S_OK; }

    // IOPCGroupStateMgt
    HRESULT GetState(DWORD* rate, BOOL* active, OLECHAR** name, LONG* bias, FLOAT* deadband, DWORD* locale,
                     OPCHANDLE* client, OPCHANDLE* server) override {
        // All eight outputs are required and checked before the name is allocated, so a refusal
        // leaves no text behind.
        if (!rate || !active || !name || !bias || !deadband || !locale || !client || !server) return E_INVALIDARG;
        *rate = 1000;
        *active = TRUE;
        *name = com::taskStringFromBytes("Group1");
        *bias = *locale = *client = *server = 0;
        *deadband = 0;
        return S_OK;
    }
    // The requested rate is optional: null, 0 and 10 all give 10, while 500 gives 500. The revised
    // rate must have somewhere to go, and the remaining settings are ignored.
    HRESULT SetState(DWORD* requested, DWORD* revised, BOOL*, LONG*, FLOAT*, DWORD*, OPCHANDLE*) override {
        if (!revised) return E_INVALIDARG;
        *revised = requested && *requested > 10 ? *requested : 10;
        return S_OK;
    }
    HRESULT SetName(LPCWSTR_OPC name) override { return name ? S_OK : E_INVALIDARG; }
    HRESULT CloneGroup(LPCWSTR_OPC, REFIID riid, IUnknown** ppUnk) override {
        // The clone is this same object, so its name is ignored and state is shared with the
        // source.
        return QueryInterface(riid, reinterpret_cast<void**>(ppUnk));
    }

    // IOPCItemMgt: every item is accepted with a small blob of its own.
    HRESULT AddItems(DWORD count, OPCITEMDEF* defs, OPCITEMRESULT** results, HRESULT** errors) override {
        return itemResults(count, defs, results, errors);
    }
    HRESULT ValidateItems(DWORD count, OPCITEMDEF* defs, BOOL, OPCITEMRESULT** results, HRESULT** errors) override {
        return itemResults(count, defs, results, errors);
    }
    // Nothing is removed, and no list of items exists. The answer depends on the handle values
    // alone, so the same handles can be removed again with the same result.
    HRESULT RemoveItems(DWORD count, OPCHANDLE* handles, HRESULT** errors) override {
        return handleErrors(count, handles, errors);
    }
    HRESULT SetActiveState(DWORD count, OPCHANDLE* handles, BOOL, HRESULT** errors) override {
        return handleErrors(count, handles, errors);
    }
    HRESULT SetClientHandles(DWORD count, OPCHANDLE* handles, OPCHANDLE*, HRESULT** errors) override {
        return handleErrors(count, handles, errors);
    }
    HRESULT SetDatatypes(DWORD count, OPCHANDLE* handles, VARTYPE*, HRESULT** errors) override {
        return handleErrors(count, handles, errors);
    }
    HRESULT CreateEnumerator(REFIID riid, IUnknown** ppUnk) override {
        return QueryInterface(riid, reinterpret_cast<void**>(ppUnk));
    }

    // IOPCSyncIO: each read answers a text value, each write is taken.
    HRESULT Read(OPCDATASOURCE, DWORD count, OPCHANDLE* handles, OPCITEMSTATE** states, HRESULT** errors) override {
        // Checks everything handleErrors would refuse, before anything is allocated. The final
        // call therefore cannot reject the arguments once the states and their strings exist.
        if (!states || !errors || (count && !handles)) return E_INVALIDARG;
        *states = static_cast<OPCITEMSTATE*>(CoTaskMemAlloc((count + 1) * sizeof(OPCITEMSTATE)));
        // Each state gets a BSTR of its own, so the caller can clear every VARIANT separately. A
        // zero handle gets a value too; its refusal shows only in the errors array. The client
        // handle simply repeats the handle passed in.
        for (DWORD i = 0; i < count; ++i) {
            (*states)[i] = OPCITEMSTATE{};
            (*states)[i].hClient = handles[i];
            (*states)[i].vDataValue.vt = VT_BSTR;
            (*states)[i].vDataValue.bstrVal = SysAllocString(u"value");
        }
        return handleErrors(count, handles, errors);
    }
    HRESULT Write(DWORD count, OPCHANDLE* handles, VARIANT*, HRESULT** errors) override {
        return handleErrors(count, handles, errors);
    }

    // IOPCAsyncIO2
    HRESULT Read(DWORD count, OPCHANDLE* handles, DWORD, DWORD* cancel, HRESULT** errors) override {
        // Cancel ids are constants: 1 for a read, 2 for a write and 3 for a refresh. No completion
        // callback follows, and Cancel2 accepts any id.
        if (cancel) *cancel = 1;
        return handleErrors(count, handles, errors);
    }
    HRESULT Write(DWORD count, OPCHANDLE* handles, VARIANT*, DWORD, DWORD* cancel, HRESULT** errors) override {
        if (cancel) *cancel = 2;
        return handleErrors(count, handles, errors);
    }
    HRESULT Refresh2(OPCDATASOURCE, DWORD, DWORD* cancel) override {
        if (!cancel) return E_INVALIDARG;
        *cancel = 3;
        return S_OK;
    }
    HRESULT Cancel2(DWORD) override { return S_OK; }
    HRESULT SetEnable(BOOL) override { return S_OK; }
    HRESULT GetEnable(BOOL* enabled) override {
        if (!enabled) return E_INVALIDARG;
        *enabled = TRUE;
        return S_OK;
    }

    // IOPCDataCallback
    HRESULT OnDataChange(DWORD, OPCHANDLE, HRESULT, HRESULT, DWORD, OPCHANDLE*, VARIANT*, WORD*, FILETIME*,
                         HRESULT*) override {
        return S_OK;
    }
    HRESULT OnReadComplete(DWORD, OPCHANDLE, HRESULT, HRESULT, DWORD, OPCHANDLE*, VARIANT*, WORD*, FILETIME*,
                           HRESULT*) override {
        return S_OK;
    }
    HRESULT OnWriteComplete(DWORD, OPCHANDLE, HRESULT, DWORD, OPCHANDLE*, HRESULT*) override { return S_OK; }
    HRESULT OnCancelComplete(DWORD, OPCHANDLE) override { return S_OK; }

    // The rest decode their arguments in the stubs and answer no more;
    // what they would return crosses as in the interfaces above.
    HRESULT QueryAvailableProperties(LPWSTR_OPC, DWORD*, DWORD**, OLECHAR***, VARTYPE**) override {
        return E_NOTIMPL;
    }
    HRESULT GetItemProperties(LPWSTR_OPC, DWORD count, DWORD*, VARIANT** values, HRESULT** errors) override {
        if (!values || !errors) return E_INVALIDARG;
        *values = static_cast<VARIANT*>(CoTaskMemAlloc((count + 1) * sizeof(VARIANT)));
        // Values are their own index, so a count of 3 yields the integers 0, 1 and 2. VT_I4 owns
        // no memory, and the array is all the caller has to free.
        for (DWORD i = 0; i < count; ++i) {
            // The allocation is raw memory, so each VARIANT is initialised before its type and
            // value are set.
            VariantInit(&(*values)[i]);
            (*values)[i].vt = VT_I4;
            (*values)[i].lVal = static_cast<LONG>(i);
        }
        *errors = static_cast<HRESULT*>(CoTaskMemAlloc((count + 1) * sizeof(HRESULT)));
        for (DWORD i = 0; i < count; ++i) (*errors)[i] = S_OK;
        return S_OK;
    }
    HRESULT LookupItemIDs(LPWSTR_OPC, DWORD, DWORD*, OLECHAR***, HRESULT**) override { return E_NOTIMPL; }
    HRESULT QueryOrganization(OPCNAMESPACETYPE* type) override {
        if (!type) return E_INVALIDARG;
        *type = OPC_NS_HIERARCHIAL;
        return S_OK;
    }
    HRESULT ChangeBrowsePosition(OPCBROWSEDIRECTION, LPCWSTR_OPC) override { return S_OK; }
    HRESULT BrowseOPCItemIDs(OPCBROWSETYPE, LPCWSTR_OPC, VARTYPE, DWORD, IEnumString** texts) override {
        if (texts) *texts = nullptr;
        return E_NOTIMPL;
    }
    // The name passed in is ignored; every request gets the same full id in a fresh task
    // allocation.
    HRESULT GetItemID(LPWSTR_OPC, OLECHAR** id) override {
        if (!id) return E_INVALIDARG;
        *id = com::taskStringFromBytes("PLC1.Motors.Speed");
        return S_OK;
    }
    HRESULT BrowseAccessPaths(LPCWSTR_OPC, IEnumString** texts) override {
        if (texts) *texts = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetData(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    // Agrees to any format, although GetData itself is not implemented.
    HRESULT QueryGetData(FORMATETC*) override { return S_OK; }
    HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    // The sink is neither stored nor called, so no reference to it is taken and DUnadvise can
    // accept any connection number.
    HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD* connection) override {
        if (connection) *connection = 1;
        return S_OK;
    }
    HRESULT DUnadvise(DWORD) override { return S_OK; }
    HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    // The DA 1.0 form differs from the other two Read overloads only in its parameters, so a
    // changed signature would stop overriding. Its transaction ids are 2 for a read, 3 for a write
    // and 4 for a refresh.
    HRESULT Read(DWORD, OPCDATASOURCE, DWORD count, OPCHANDLE* handles, DWORD* id, HRESULT** errors) override {
        if (id) *id = 2;
        return handleErrors(count, handles, errors);
    }
    HRESULT Write(DWORD, DWORD count, OPCHANDLE* handles, VARIANT*, DWORD* id, HRESULT** errors) override {
        if (id) *id = 3;
        return handleErrors(count, handles, errors);
    }
    HRESULT Refresh(DWORD, OPCDATASOURCE, DWORD* id) override {
        if (id) *id = 4;
        return S_OK;
    }
    HRESULT Cancel(DWORD) override { return S_OK; }
    // The sink methods return void, so a call here has no result or output to carry back.
    void OnDataChange(FORMATETC*, STGMEDIUM*) override {}
    void OnViewChange(DWORD, LONG) override {}
    void OnRename(IUnknown*) override {}
    void OnSave() override {}
    void OnClose() override {}

    // Starts at 1, so balanced AddRef and Release calls bring it back to 1, not 0.
    std::atomic<long> references{1};

private:
    // Shared by the methods that take a list of handles. Any non-zero handle is good and zero is
    // not: handles 1 and 0 give S_OK and OPC_E_INVALIDHANDLE, while the call returns S_OK. The
    // caller frees the array.
    static HRESULT handleErrors(DWORD count, OPCHANDLE* handles, HRESULT** errors) {
        // Null handles are allowed when the count is 0. The extra element allocated below then
        // keeps the request above zero bytes, so an empty list still gets an array.
        if (!errors || (count && !handles)) return E_INVALIDARG;
        *errors = static_cast<HRESULT*>(CoTaskMemAlloc((count + 1) * sizeof(HRESULT)));
        for (DWORD i = 0; i < count; ++i) (*errors)[i] = handles[i] ? S_OK : OPC_E_INVALIDHANDLE;
        return S_OK;
    }
    // Shared by AddItems and ValidateItems, which therefore answer alike. Server handles are the
    // position plus one, so the first item gets 1 and none gets the 0 that handleErrors refuses.
    static HRESULT itemResults(DWORD count, OPCITEMDEF* defs, OPCITEMRESULT** results, HRESULT** errors) {
        if (!results || !errors || (count && !defs)) return E_INVALIDARG;
        *results = static_cast<OPCITEMRESULT*>(CoTaskMemAlloc((count + 1) * sizeof(OPCITEMRESULT)));
        *errors = static_cast<HRESULT*>(CoTaskMemAlloc((count + 1) * sizeof(HRESULT)));
        // An item with a null or empty id is marked OPC_E_INVALIDITEMID but still gets a full
        // result. Every element thus has its own two-byte blob, which the caller frees before the
        // array.
        for (DWORD i = 0; i < count; ++i) {
            (*results)[i] = OPCITEMRESULT{};
            (*results)[i].hServer = i + 1;
            (*results)[i].vtCanonicalDataType = defs[i].vtRequestedDataType;
            (*results)[i].dwBlobSize = 2;
            (*results)[i].pBlob = static_cast<BYTE*>(CoTaskMemAlloc(2));
            (*results)[i].pBlob[0] = (*results)[i].pBlob[1] = 0x5A;
            (*errors)[i] = defs[i].szItemID && defs[i].szItemID[0] ? S_OK : OPC_E_INVALIDITEMID;
        }
        return S_OK;
    }
};

}  // namespace channelfuzz
