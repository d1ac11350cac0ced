#pragma once
// An OPC Data Access 2.0 client written only against the standard's
// interfaces, as a third-party client would use the server: create the
// server class, read its status, add and remove groups, and listen for
// shutdown requests.

#include <opcda/opcda.h>

#include <atomic>
#include <string>

namespace opcclient {

// Counts the shutdown requests the server sends and keeps the last reason.
class ShutdownSink final : public IOPCShutdown {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT ShutdownRequest(LPCWSTR_OPC szReason) override;

    std::atomic<int> requests{0};
    std::atomic<LONG> references{1};
};

struct ServerStatus {
    OPCSERVERSTATE state = OPC_STATUS_FAILED;
    DWORD groupCount = 0;
    WORD major = 0, minor = 0, build = 0;
    std::u16string vendor;
    bool lastUpdateIsZero = false;
};

class Client {
public:
    ~Client();

    HRESULT Connect(REFCLSID clsid, DWORD context = CLSCTX_LOCAL_SERVER);
    void Disconnect();
    // Lets go of every reference without unadvising, as the references of
    // a client that ended abruptly are let go.
    void Abandon();

    HRESULT Status(ServerStatus& out);
    HRESULT AddGroup(const std::u16string& name, DWORD requestedRate, OPCHANDLE* serverHandle, DWORD* revisedRate);
    HRESULT RemoveGroup(OPCHANDLE serverHandle);
    HRESULT AdviseShutdown(ShutdownSink& sink);
    HRESULT UnadviseShutdown();

    IOPCServer* Server() const { return m_server; }

private:
    IOPCServer* m_server = nullptr;
    IConnectionPoint* m_shutdownPoint = nullptr;
    DWORD m_shutdownCookie = 0;
};

}  // namespace opcclient
