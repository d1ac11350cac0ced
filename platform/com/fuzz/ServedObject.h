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
                           public IOPCShutdown {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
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
        else
            return *ppv = nullptr, E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }

    // IClassFactory
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        return outer ? CLASS_E_NOAGGREGATION : QueryInterface(riid, ppv);
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

    // IOPCServer
    HRESULT AddGroup(LPCWSTR_OPC, BOOL, DWORD rate, OPCHANDLE, LONG*, FLOAT*, DWORD, OPCHANDLE* handle,
                     DWORD* revised, REFIID riid, IUnknown** ppUnk) override {
        if (handle) *handle = 1;
        if (revised) *revised = rate < 10 ? 10 : rate;
        return QueryInterface(riid, reinterpret_cast<void**>(ppUnk));
    }
    HRESULT GetErrorString(HRESULT, LCID, OLECHAR** text) override {
        if (!text) return E_INVALIDARG;
        *text = com::taskStringFromBytes("error");
        return S_OK;
    }
    HRESULT GetGroupByName(LPCWSTR_OPC name, REFIID riid, IUnknown** ppUnk) override {
        if (!ppUnk) return E_INVALIDARG;
        *ppUnk = nullptr;
        return name && name[0] ? QueryInterface(riid, reinterpret_cast<void**>(ppUnk)) : E_INVALIDARG;
    }
    HRESULT GetStatus(OPCSERVERSTATUS** status) override {
        if (!status) return E_INVALIDARG;
        *status = static_cast<OPCSERVERSTATUS*>(CoTaskMemAlloc(sizeof(OPCSERVERSTATUS)));
        **status = OPCSERVERSTATUS{};
        (*status)->dwServerState = OPC_STATUS_RUNNING;
        (*status)->szVendorInfo = com::taskStringFromBytes("vendor");
        return S_OK;
    }
    HRESULT RemoveGroup(OPCHANDLE handle, BOOL) override { return handle == 1 ? S_OK : E_INVALIDARG; }
    HRESULT CreateGroupEnumerator(OPCENUMSCOPE, REFIID, IUnknown** ppUnk) override {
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
    HRESULT QueryAvailableLocaleIDs(DWORD* count, LCID** ids) override {
        if (!count || !ids) return E_INVALIDARG;
        *ids = static_cast<LCID*>(CoTaskMemAlloc(sizeof(LCID)));
        **ids = LOCALE_SYSTEM_DEFAULT;
        *count = 1;
        return S_OK;
    }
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
        if (!(riid == IID_IOPCShutdown)) return CONNECT_E_NOCONNECTION;
        *point = static_cast<IConnectionPoint*>(this);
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
        return QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container));
    }
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override {
        if (!sink || !cookie) return E_POINTER;
        *cookie = 0;
        IOPCShutdown* shutdown = nullptr;
        if (FAILED(sink->QueryInterface(IID_IOPCShutdown, reinterpret_cast<void**>(&shutdown))))
            return CONNECT_E_CANNOTCONNECT;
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

    std::atomic<long> references{1};
};

}  // namespace channelfuzz
