#pragma once
// Component objects inside one process: identifiers, the two base interfaces,
// the apartment a thread joins, class objects that a process offers and that
// clients find by class identifier, the task allocator and the clock.

#include <com/oleauto.h>

#include <win32/types.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>

#include "platform_com_export.h"

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
static_assert(sizeof(GUID) == 16);
using IID = GUID;
using CLSID = GUID;
using CATID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using REFCATID = const CATID&;

inline bool IsEqualGUID(REFGUID a, REFGUID b) {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::equal(std::begin(a.Data4), std::end(a.Data4), std::begin(b.Data4));
}
inline bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }
#define IsEqualIID(a, b) IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)

constexpr GUID GUID_NULL{};

constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001U);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002U);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFU);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110U);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111U);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154U);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0U);
constexpr HRESULT CO_E_OBJNOTREG = static_cast<HRESULT>(0x800401FBU);
constexpr HRESULT RPC_E_CHANGED_MODE = static_cast<HRESULT>(0x80010106U);
constexpr HRESULT HRESULT_FROM_WIN32(DWORD error) {
    return error == 0 ? S_OK : static_cast<HRESULT>((error & 0xFFFFU) | 0x80070000U);
}

// Identifiers of the base interfaces.
extern "C" PLATFORM_COM_EXPORT const IID IID_IUnknown;
extern "C" PLATFORM_COM_EXPORT const IID IID_IClassFactory;

// Interfaces are abstract classes with the standard calling order, so a
// pointer to one can be handed between modules of one process.
struct IUnknown {
    virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

struct IClassFactory : IUnknown {
    virtual HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) = 0;
    virtual HRESULT LockServer(BOOL fLock) = 0;

protected:
    ~IClassFactory() = default;
};

enum COINIT : DWORD {
    COINIT_APARTMENTTHREADED = 0x2,
    COINIT_MULTITHREADED = 0x0,
};

enum CLSCTX : DWORD {
    CLSCTX_INPROC_SERVER = 0x1,
    CLSCTX_INPROC_HANDLER = 0x2,
    CLSCTX_LOCAL_SERVER = 0x4,
    CLSCTX_REMOTE_SERVER = 0x10,
    CLSCTX_INPROC = 0x3,
    CLSCTX_SERVER = 0x15,
    CLSCTX_ALL = 0x17,
};

enum REGCLS : DWORD {
    REGCLS_SINGLEUSE = 0,
    REGCLS_MULTIPLEUSE = 1,
    REGCLS_MULTI_SEPARATE = 2,
};

extern "C" {
// The first call on a thread gives S_OK, later ones S_FALSE; asking for the
// other apartment model than the thread already has gives RPC_E_CHANGED_MODE.
PLATFORM_COM_EXPORT HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
PLATFORM_COM_EXPORT void CoUninitialize();

// Class objects this process offers. The process keeps one reference on the
// object until it is revoked by its cookie.
PLATFORM_COM_EXPORT HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* object, DWORD clsContext, DWORD flags,
                                                  LPDWORD cookie);
PLATFORM_COM_EXPORT HRESULT CoRevokeClassObject(DWORD cookie);
// Looks in the calling process first (objects registered above and the
// classes this layer carries itself, such as the category manager).
PLATFORM_COM_EXPORT HRESULT CoGetClassObject(REFCLSID clsid, DWORD clsContext, LPVOID serverInfo, REFIID riid,
                                             LPVOID* ppv);
PLATFORM_COM_EXPORT HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD clsContext, REFIID riid,
                                             LPVOID* ppv);

// The task allocator: blocks that cross an interface and that the receiver
// frees, whichever module allocated them.
PLATFORM_COM_EXPORT LPVOID CoTaskMemAlloc(SIZE_T size);
LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size);
PLATFORM_COM_EXPORT void CoTaskMemFree(LPVOID block);

PLATFORM_COM_EXPORT HRESULT CoFileTimeNow(FILETIME* now);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper-case hexadecimal; the
// size counts wide characters including the terminating zero (39 needed).
int StringFromGUID2(REFGUID guid, OLECHAR* text, int size);
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);
}

namespace com {
// The braced text form as a byte string, as the registry keys carry it.
PLATFORM_COM_EXPORT std::string guidText(REFGUID guid);
// Parses the braced form (either case); false for anything else.
PLATFORM_COM_EXPORT bool parseGuid(std::string_view text, GUID* guid);
// A task-allocated wide copy of a byte string in the ANSI code page; null
// when the allocation fails.
PLATFORM_COM_EXPORT OLECHAR* taskStringFromBytes(std::string_view text);
}  // namespace com
