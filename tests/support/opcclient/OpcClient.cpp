/*
 * Drives an OPC server through its COM interfaces and copies what it answers into plain values.
 * Connect obtains the server object that the status, group and advise calls need; without it they
 * return E_UNEXPECTED. AdviseShutdown keeps a connection point and its cookie beside that object,
 * and both Disconnect and a new advise go through UnadviseShutdown first, so at most one sink is
 * advised at a time.
 */
#include <opcclient/OpcClient.h>

namespace opcclient {

HRESULT ShutdownSink::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IOPCShutdown) {
        *ppv = static_cast<IOPCShutdown*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

// The sink lives as long as the client that made it; the count only shows
// whether the server let go of it.
ULONG ShutdownSink::AddRef() { return static_cast<ULONG>(++references); }
ULONG ShutdownSink::Release() { return static_cast<ULONG>(--references); }

HRESULT ShutdownSink::ShutdownRequest(LPCWSTR_OPC) {
    ++requests;
    return S_OK;
}

Client::~Client() { Disconnect(); }

// Drops the previous connection first, so m_server is not overwritten while it still holds a
// reference.
HRESULT Client::Connect(REFCLSID clsid, DWORD context) {
    Disconnect();
    return CoCreateInstance(clsid, nullptr, context, IID_IOPCServer, reinterpret_cast<void**>(&m_server));
}

void Client::Disconnect() {
    // The sink is unadvised while the server reference is still held. A second call does nothing,
    // since both pointers are null by then.
    UnadviseShutdown();
    if (m_server) m_server->Release();
    m_server = nullptr;
}

void Client::Abandon() {
    if (m_shutdownPoint) m_shutdownPoint->Release();
    m_shutdownPoint = nullptr;
    m_shutdownCookie = 0;
    if (m_server) m_server->Release();
    m_server = nullptr;
}

HRESULT Client::Status(ServerStatus& out) {
    if (!m_server) return E_UNEXPECTED;
    OPCSERVERSTATUS* status = nullptr;
    const HRESULT hr = m_server->GetStatus(&status);
    if (FAILED(hr)) return hr;
    out.state = status->dwServerState;
    out.groupCount = status->dwGroupCount;
    out.major = status->wMajorVersion;
    out.minor = status->wMinorVersion;
    out.build = status->wBuildNumber;
    out.vendor = status->szVendorInfo ? std::u16string(status->szVendorInfo) : std::u16string();
    out.lastUpdateIsZero = status->ftLastUpdateTime.dwLowDateTime == 0 && status->ftLastUpdateTime.dwHighDateTime == 0;
    // The caller frees both blocks with the COM task allocator. The string goes first because its
    // pointer lies in the structure; out.vendor already has its own copy.
    CoTaskMemFree(status->szVendorInfo);
    CoTaskMemFree(status);
    return S_OK;
}

HRESULT Client::AddGroup(const std::u16string& name, DWORD requestedRate, OPCHANDLE* serverHandle,
                         DWORD* revisedRate) {
    if (!m_server) return E_UNEXPECTED;
    IUnknown* group = nullptr;
    const HRESULT hr = m_server->AddGroup(name.c_str(), TRUE, requestedRate, 0, nullptr, nullptr,
                                          LOCALE_SYSTEM_DEFAULT, serverHandle, revisedRate, IID_IUnknown, &group);
    // The server keeps the group for us; the handle is enough to remove it.
    if (group) group->Release();
    return hr;
}

HRESULT Client::RemoveGroup(OPCHANDLE serverHandle) {
    return m_server ? m_server->RemoveGroup(serverHandle, FALSE) : E_UNEXPECTED;
}

HRESULT Client::AdviseShutdown(ShutdownSink& sink) {
    if (!m_server) return E_UNEXPECTED;
    UnadviseShutdown();
    IConnectionPointContainer* container = nullptr;
    HRESULT hr = m_server->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
    if (FAILED(hr)) return hr;
    hr = container->FindConnectionPoint(IID_IOPCShutdown, &m_shutdownPoint);
    // The container only served to find the connection point, so it is released before the result
    // is checked, on success and failure alike.
    container->Release();
    if (FAILED(hr)) return hr;
    hr = m_shutdownPoint->Advise(&sink, &m_shutdownCookie);
    if (FAILED(hr)) {
        // A point kept here would make UnadviseShutdown call Unadvise for a connection that was
        // never made.
        m_shutdownPoint->Release();
        m_shutdownPoint = nullptr;
    }
    return hr;
}

HRESULT Client::UnadviseShutdown() {
    if (!m_shutdownPoint) return S_FALSE;
    const HRESULT hr = m_shutdownPoint->Unadvise(m_shutdownCookie);
    m_shutdownPoint->Release();
    m_shutdownPoint = nullptr;
    m_shutdownCookie = 0;
    return hr;
}

}  // namespace opcclient
