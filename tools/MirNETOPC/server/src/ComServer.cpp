/*
 * Publishes the server's class to COM and keeps it reachable. Registration runs the module's
 * embedded script and then enters the class in the OPC Data Access 2.0 category; unregistration
 * goes the other way round. ComThreadProc registers a class factory from its own multithreaded
 * apartment and pumps messages until it is told to quit. Client requests reach CreateInstance,
 * which hands them to the creator function, while server locks are added to the live-object count
 * in CServerState and posted to the main window.
 */
#include <opcserver/ComServer.h>

#include <opc/OPCGroup.h>

#include <opcserver/resource.h>

#include <opccore/ServerState.h>

#include <afxui/CWinApp.h>
#include <afxui/CWnd.h>
#include <com/comcat.h>
#include <com/registrar.h>
#include <win32/messagebox.h>
#include <win32/module.h>
#include <win32/resources.h>
#include <win32ui/clipboard.h>
#include <win32ui/messages.h>

#include <cstdio>
#include <new>
#include <string>

const CLSID CLSID_MirNETOPC{0x5E0F85A3, 0x5AC7, 0x11D3, {0xAC, 0x40, 0x00, 0x20, 0x18, 0x2F, 0x8C, 0x59}};

namespace {

constexpr char kCategoryDescription[] = "OPC Data Access Servers Version 2.0";
constexpr LCID kCategoryLocale = 0x409;

// Looks the module up by the address of a function inside it, so the script is found in the module
// that holds this code even when that is not the process's executable.
HMODULE thisModule() { return win32::moduleOfAddress(reinterpret_cast<const void*>(&RegisterServer)); }

// The text of resource 215; empty when the module carries none.
std::string registrationScript() {
    const HMODULE module = thisModule();
    HRSRC found = FindResource(module, MAKEINTRESOURCE(IDR_MIRNETOPC), "REGISTRY");
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const auto* bytes = static_cast<const char*>(LockResource(loaded));
    // Resource data has no guaranteed terminator, so the length has to come from the resource
    // itself.
    const DWORD size = SizeofResource(module, found);
    if (!bytes || size == 0) return {};
    std::string text(bytes, size);
    // A text resource may carry its terminator; the script ends before it.
    if (const auto end = text.find('\0'); end != std::string::npos) text.resize(end);
    return text;
}

HRESULT applyScript(const CString& modulePath, bool registering) {
    const std::string script = registrationScript();
    if (script.empty()) return HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
    // The registrar reads the path inside quotes, so its apostrophes are doubled.
    const com::RegistrarReplacements table{{"MODULE", com::registrarQuoted(static_cast<const char*>(modulePath))}};
    return com::applyRegistryScript(script, table, registering);
}

ICatRegister* newCategoryManager(HRESULT* hr) {
    ICatRegister* manager = nullptr;
    *hr = CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ICatRegister,
                           reinterpret_cast<void**>(&manager));
    return SUCCEEDED(*hr) ? manager : nullptr;
}

HRESULT registerCategory() {
    HRESULT hr = S_OK;
    ICatRegister* manager = newCategoryManager(&hr);
    if (!manager) return hr;
    CATEGORYINFO info{};
    info.catid = CATID_OPCDAServer20;
    info.lcid = kCategoryLocale;
    // Limited by the fixed array in CATEGORYINFO: the text has 35 characters and the array 128, so
    // 35 are copied and the terminator goes to index 35.
    const std::size_t length = std::min(std::size(kCategoryDescription) - 1, std::size(info.szDescription) - 1);
    for (std::size_t i = 0; i < length; ++i) info.szDescription[i] = static_cast<OLECHAR>(kCategoryDescription[i]);
    info.szDescription[length] = 0;
    hr = manager->RegisterCategories(1, &info);
    manager->Release();
    return hr;
}

// Adds the class to the category or takes it out. When no category manager can be created, the
// creation error is returned and nothing changes.
HRESULT changeMembership(bool add) {
    HRESULT hr = S_OK;
    ICatRegister* manager = newCategoryManager(&hr);
    if (!manager) return hr;
    CATID ids[] = {CATID_OPCDAServer20};
    hr = add ? manager->RegisterClassImplCategories(CLSID_MirNETOPC, 1, ids)
             : manager->UnRegisterClassImplCategories(CLSID_MirNETOPC, 1, ids);
    manager->Release();
    return hr;
}

}  // namespace

COPCClipboardFormats& COPCClipboardFormats::Get() {
    static COPCClipboardFormats formats;
    return formats;
}

void COPCClipboardFormats::Register() {
    const auto& formats = opc::StreamFormats::Get();
    cfData = formats.data;
    cfDataTime = formats.dataTime;
    cfWriteComplete = formats.writeComplete;
}

void ServerLockNotice(bool lock) {
    CServerState::Get().m_nLiveObjects += lock ? 1 : -1;
    CWnd* main = AfxGetMainWnd();
    // The message's first parameter is 0 for a lock and 1 for an unlock. Posting rather than
    // sending keeps the calling COM thread from waiting for the window's thread.
    PostMessage(main ? main->m_hWnd : nullptr, WM_SERVERLOCK, lock ? 0 : 1, 0);
}

HRESULT RegisterServer(const CString& modulePath) {
    if (SUCCEEDED(applyScript(modulePath, true))) {
        // The class's own registration step runs the same script once more.
        const HRESULT hr = applyScript(modulePath, true);
        if (FAILED(hr)) ShowComError(hr);
    }
    // Neither category step is reported: a server without them still works.
    registerCategory();
    changeMembership(true);
    return S_OK;
}

HRESULT UnregisterServer(const CString& modulePath) {
    // The membership goes first, while the class's own registry entries still exist. The result
    // returned is that of the first script run; a second run follows only if it succeeded.
    changeMembership(false);
    const HRESULT hr = applyScript(modulePath, false);
    if (SUCCEEDED(hr)) applyScript(modulePath, false);
    return hr;
}

void ShowComError(HRESULT hr) {
    char text[260];
    // The cast prints the code as eight hexadecimal digits: E_FAIL gives "Error 0x80004005".
    std::snprintf(text, sizeof text, "Error 0x%08X", static_cast<unsigned>(hr));
    MessageBox(nullptr, text, "COM Error", MB_ICONSTOP | MB_OK);
}

HRESULT CServerClassFactory::Create(ServerInstanceCreator creator, REFIID riid, void** ppv) {
    auto* factory = new (std::nothrow) CServerClassFactory(creator);
    if (!factory) return E_OUTOFMEMORY;
    const HRESULT hr = factory->QueryInterface(riid, ppv);
    // A failed query has added no reference, so the object is deleted directly instead of being
    // released.
    if (FAILED(hr)) delete factory;
    return hr;
}

HRESULT CServerClassFactory::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG CServerClassFactory::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_nRef)); }

ULONG CServerClassFactory::Release() {
    const LONG left = InterlockedDecrement(&m_nRef);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT CServerClassFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // COM lets an outer object ask only for IUnknown when it aggregates a new one.
    if (pUnkOuter && !(riid == IID_IUnknown)) return CLASS_E_NOAGGREGATION;
    return m_pCreator(pUnkOuter, riid, ppv);
}

HRESULT CServerClassFactory::LockServer(BOOL fLock) {
    ServerLockNotice(fLock != FALSE);
    return S_OK;
}

DWORD ComThreadProc(LPVOID) {
    const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(init)) return static_cast<DWORD>(init);

    DWORD cookie = 0;
    bool registered = false;
    IUnknown* factory = nullptr;
    if (SUCCEEDED(CServerClassFactory::Create(CreateServerInstance, IID_IUnknown, reinterpret_cast<void**>(&factory)))) {
        registered = SUCCEEDED(
            CoRegisterClassObject(CLSID_MirNETOPC, factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie));
        // COM holds its own reference after a successful registration, so the factory lives on
        // until it is revoked; after a failed one this release frees it.
        factory->Release();
    }

    // GetMessage returns 0 for WM_QUIT and -1 on an error, so the test for more than 0 ends the
    // loop in both cases.
    MSG message;
    while (GetMessage(&message, nullptr, 0, 0) > 0) DispatchMessage(&message);

    // The cookie means something only after a successful registration, and revoking must come
    // before this thread leaves COM.
    if (registered) CoRevokeClassObject(cookie);
    CoUninitialize();
    return 0;
}
