#pragma once
#include "mirnetopcserver_export.h"
// The server's COM identity: its registry entries and category membership,
// the class object through which clients create server objects, the thread
// that offers that class object, and the notice every COM object of the
// program gives when it comes and goes.

#include <afx/CString.h>
#include <opcda/opcda.h>
#include <win32/types.h>

// WM_USER + 50: wParam 0 for one more live object or LockServer, 1 for one less.
#define WM_SERVERLOCK 0x0432

extern MIRNETOPCSERVER_EXPORT const CLSID CLSID_MirNETOPC;

// The clipboard formats of the data-advise protocol, registered once at start.
struct MIRNETOPCSERVER_EXPORT COPCClipboardFormats {
    UINT cfData = 0;
    UINT cfDataTime = 0;
    UINT cfWriteComplete = 0;
    static COPCClipboardFormats& Get();
    void Register();
};

// Changes the process's count of live objects and posts WM_SERVERLOCK to the
// main window (without one, to the calling thread's queue).
void ServerLockNotice(bool lock);

// modulePath is the program's full path, as LocalServer32 will carry it.
MIRNETOPCSERVER_EXPORT HRESULT RegisterServer(const CString& modulePath);
MIRNETOPCSERVER_EXPORT HRESULT UnregisterServer(const CString& modulePath);
// The message box "COM Error" for a failure code.
void ShowComError(HRESULT hr);

// The instance creator of the server class.
MIRNETOPCSERVER_EXPORT HRESULT CreateServerInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv);

using ServerInstanceCreator = HRESULT (*)(IUnknown*, REFIID, void**);

class MIRNETOPCSERVER_EXPORT CServerClassFactory final : public IClassFactory {
public:
    // Allocates a factory for the creator and queries it for riid; on failure
    // nothing is left behind.
    static HRESULT Create(ServerInstanceCreator creator, REFIID riid, void** ppv);

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;
    HRESULT LockServer(BOOL fLock) override;

private:
    explicit CServerClassFactory(ServerInstanceCreator creator) : m_pCreator(creator) {}
    ~CServerClassFactory() = default;
    LONG m_nRef = 0;
    ServerInstanceCreator m_pCreator;
};

// The COM thread: joins the multithreaded apartment, offers the class object
// for local-server use, runs a message loop until WM_QUIT and revokes it.
// Returns 0, or the failure of the COM initialisation.
MIRNETOPCSERVER_EXPORT DWORD ComThreadProc(LPVOID application);
