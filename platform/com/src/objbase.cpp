/*
 * Provides the base COM runtime: apartment counts per thread, the class table of the process,
 * object creation, task memory, GUID text and the component category manager. CoCreateInstance
 * asks CoGetClassObject for a factory, which looks in the class table first and then, if the
 * context allows, at local servers; the built-in classes are tried last. A thread must have called
 * CoInitializeEx before it registers a class, and the cookie it gets back is what later revokes
 * it. The class table is shared by all threads and guarded by its own mutex.
 */
#include <com/comcat.h>
#include <com/localserver.h>
#include <com/objbase.h>
#include <com/ocidl.h>
#include <com/unknown.h>

#include <win32/codepage.h>
#include <win32/registry.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

extern "C" {
const IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IConnectionPointContainer{0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_IEnumConnectionPoints{0xB196B285, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_IConnectionPoint{0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_IEnumConnections{0xB196B287, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const CLSID CLSID_StdComponentCategoriesMgr{0x0002E005, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_ICatRegister{0x0002E012, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
}

namespace {

// The model means something only while initCount is above zero.
struct ThreadApartment {
    int initCount = 0;
    DWORD model = 0;
};
thread_local ThreadApartment t_apartment;

// An entry owns one reference on its object, taken at registration and released at revocation. The
// listener borrows that reference, so it must be stopped before the object is released. It is null
// when the class was not offered to other processes or listening failed.
struct RegisteredClass {
    CLSID clsid;
    IUnknown* object;
    DWORD context;
    DWORD flags;
    DWORD cookie;
    com::localserver::Listener* listener;
};

// The mutex guards both members and is not recursive: code that runs under it must not come back
// into the table.
struct ClassTable {
    std::mutex lock;
    std::vector<RegisteredClass> classes;
    DWORD nextCookie = 1;
};

// Built on first use, so it is ready even for a call made during static initialisation.
ClassTable& classTable() {
    static ClassTable table;
    return table;
}

// The category manager writes straight into the registry store.
class CategoryManager final : public com::UnknownImpl<ICatRegister, IID_ICatRegister> {
public:
    // Stops at the first registry error; categories written before it stay registered.
    HRESULT RegisterCategories(ULONG count, CATEGORYINFO* infos) override {
        if (count && !infos) return E_POINTER;
        for (ULONG i = 0; i < count; ++i) {
            char localeName[16];
            // The value name is the locale in hex without padding, so 0x0409 becomes "409".
            std::snprintf(localeName, sizeof localeName, "%lx", static_cast<unsigned long>(infos[i].lcid));
            // The description is a fixed array that may be full to its last element with no
            // terminator, hence the explicit capacity.
            std::string text = wideToBytes(infos[i].szDescription, std::size(infos[i].szDescription));
            HKEY key = nullptr;
            const std::string path = "Component Categories\\" + com::guidText(infos[i].catid);
            LONG rc = RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
            if (rc != ERROR_SUCCESS) return HRESULT_FROM_WIN32(static_cast<DWORD>(rc));
            // The stored size of a REG_SZ value counts its terminating zero.
            rc = RegSetValueEx(key, localeName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                               static_cast<DWORD>(text.size() + 1));
            RegCloseKey(key);
            if (rc != ERROR_SUCCESS) return HRESULT_FROM_WIN32(static_cast<DWORD>(rc));
        }
        return S_OK;
    }
    // Deletion results are ignored, so a category that is not there still gives S_OK.
    HRESULT UnRegisterCategories(ULONG count, CATID* ids) override {
        if (count && !ids) return E_POINTER;
        for (ULONG i = 0; i < count; ++i)
            RegDeleteTree(HKEY_CLASSES_ROOT, ("Component Categories\\" + com::guidText(ids[i])).c_str());
        return S_OK;
    }
    HRESULT RegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID* ids) override {
        return addMembership(clsid, "Implemented Categories", count, ids);
    }
    HRESULT UnRegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID* ids) override {
        return removeMembership(clsid, "Implemented Categories", count, ids);
    }
    HRESULT RegisterClassReqCategories(REFCLSID clsid, ULONG count, CATID* ids) override {
        return addMembership(clsid, "Required Categories", count, ids);
    }
    HRESULT UnRegisterClassReqCategories(REFCLSID clsid, ULONG count, CATID* ids) override {
        return removeMembership(clsid, "Required Categories", count, ids);
    }

private:
    static std::string wideToBytes(const OLECHAR* text, std::size_t capacity) {
        std::size_t length = 0;
        while (length < capacity && text[length]) ++length;
        if (length == 0) return {};
        std::string out(length * 2, '\0');
        // The length is passed explicitly, so no terminator is converted or counted. A failed
        // conversion gives an empty string.
        const int written = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(text), static_cast<int>(length),
                                                out.data(), static_cast<int>(out.size()), nullptr, nullptr);
        out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
        return out;
    }
    // The key alone is the membership, and no value is written under it. Adding a class twice just
    // opens the existing key. An error part way leaves the earlier memberships in place.
    static HRESULT addMembership(REFCLSID clsid, const char* kind, ULONG count, CATID* ids) {
        if (count && !ids) return E_POINTER;
        for (ULONG i = 0; i < count; ++i) {
            const std::string path = "CLSID\\" + com::guidText(clsid) + "\\" + kind + "\\" + com::guidText(ids[i]);
            HKEY key = nullptr;
            const LONG rc =
                RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
            if (rc != ERROR_SUCCESS) return HRESULT_FROM_WIN32(static_cast<DWORD>(rc));
            RegCloseKey(key);
        }
        return S_OK;
    }
    // The membership keys go; the kind key goes too once it is empty, as the
    // class key must not keep an empty list behind.
    static HRESULT removeMembership(REFCLSID clsid, const char* kind, ULONG count, CATID* ids) {
        if (count && !ids) return E_POINTER;
        const std::string listPath = "CLSID\\" + com::guidText(clsid) + "\\" + kind;
        for (ULONG i = 0; i < count; ++i)
            RegDeleteTree(HKEY_CLASSES_ROOT, (listPath + "\\" + com::guidText(ids[i])).c_str());
        HKEY list = nullptr;
        if (RegOpenKeyEx(HKEY_CLASSES_ROOT, listPath.c_str(), 0, KEY_READ, &list) == ERROR_SUCCESS) {
            DWORD subKeys = 0;
            RegQueryInfoKey(list, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr);
            RegCloseKey(list);
            // With two categories listed, removing one leaves subKeys at 1 and the list stays;
            // removing the other brings it to 0 and the list key is deleted.
            if (subKeys == 0) RegDeleteKey(HKEY_CLASSES_ROOT, listPath.c_str());
        }
        return S_OK;
    }
};

HRESULT createBuiltIn(REFCLSID clsid, IUnknown* outer, REFIID riid, void** ppv) {
    if (clsid == CLSID_StdComponentCategoriesMgr) {
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* manager = new (std::nothrow) CategoryManager;
        if (!manager) return E_OUTOFMEMORY;
        // This reference keeps the manager alive through QueryInterface. The Release below then
        // leaves it with the caller's reference, or destroys it if the interface was refused.
        manager->AddRef();
        const HRESULT hr = manager->QueryInterface(riid, ppv);
        manager->Release();
        return hr;
    }
    return REGDB_E_CLASSNOTREG;
}

// One shared context bit is enough for a match, and the earliest registration wins. The reference
// is taken under the lock, as a revocation on another thread could otherwise free the object
// first; the caller releases it.
IUnknown* findRegistered(REFCLSID clsid, DWORD context) {
    ClassTable& table = classTable();
    std::lock_guard guard(table.lock);
    for (const RegisteredClass& entry : table.classes) {
        if (entry.clsid == clsid && (entry.context & context)) {
            entry.object->AddRef();
            return entry.object;
        }
    }
    return nullptr;
}

}  // namespace

extern "C" HRESULT CoInitializeEx(LPVOID, DWORD coInit) {
    // Only the apartment bit is compared, so a repeat call that differs in other flags is not a
    // change of mode.
    const DWORD model = coInit & COINIT_APARTMENTTHREADED;
    if (t_apartment.initCount > 0) {
        if (t_apartment.model != model) return RPC_E_CHANGED_MODE;
        // S_FALSE counts too: after S_OK and S_FALSE the count is 2, and two CoUninitialize calls
        // are needed before the thread may choose another model.
        ++t_apartment.initCount;
        return S_FALSE;
    }
    t_apartment.model = model;
    t_apartment.initCount = 1;
    return S_OK;
}

extern "C" void CoUninitialize() {
    // Surplus calls are ignored, so the count cannot go below zero.
    if (t_apartment.initCount > 0) --t_apartment.initCount;
}

extern "C" HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* object, DWORD clsContext, DWORD flags,
                                         LPDWORD cookie) {
    if (!object || !cookie) return E_INVALIDARG;
    *cookie = 0;
    if (t_apartment.initCount == 0) return CO_E_NOTINITIALIZED;
    ClassTable& table = classTable();
    // This is the table's own reference, which CoRevokeClassObject gives back.
    object->AddRef();
    // The lock is held until the entry is in the table, even while the listener starts. A client
    // in this process that meets the new socket is turned back by the local server layer, and its
    // second lookup in CoGetClassObject waits here and then finds the class.
    std::lock_guard guard(table.lock);
    const DWORD given = table.nextCookie++;
    // Other processes reach the class too; without a listener it is still
    // offered inside this one.
    com::localserver::Listener* listener =
        (clsContext & CLSCTX_LOCAL_SERVER) ? com::localserver::listen(clsid, object) : nullptr;
    table.classes.push_back({clsid, object, clsContext, flags, given, listener});
    *cookie = given;
    return S_OK;
}

extern "C" HRESULT CoRevokeClassObject(DWORD cookie) {
    IUnknown* object = nullptr;
    com::localserver::Listener* listener = nullptr;
    {
        ClassTable& table = classTable();
        std::lock_guard guard(table.lock);
        for (auto it = table.classes.begin(); it != table.classes.end(); ++it) {
            if (it->cookie == cookie) {
                object = it->object;
                listener = it->listener;
                // Once the entry is out of the table, no new lookup can find the object; callers
                // that already found it hold references of their own.
                table.classes.erase(it);
                break;
            }
        }
    }
    // An unknown cookie, or one revoked before, ends here.
    if (!object) return CO_E_OBJNOTREG;
    // This waits for the accepting thread, which uses the object through the table's reference, so
    // it must come before the Release. A null listener is accepted.
    com::localserver::stop(listener);
    // Released outside the lock: the object's destructor may call back in.
    object->Release();
    return S_OK;
}

// A class registered in this process is preferred to a local server. The interface goes to the
// caller with its own reference, while the one from findRegistered is dropped on both the success
// and the failure path.
extern "C" HRESULT CoGetClassObject(REFCLSID clsid, DWORD clsContext, LPVOID, REFIID riid, LPVOID* ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (IUnknown* object = findRegistered(clsid, clsContext)) {
        const HRESULT hr = object->QueryInterface(riid, ppv);
        object->Release();
        return hr;
    }
    if (!(clsContext & CLSCTX_LOCAL_SERVER)) return REGDB_E_CLASSNOTREG;
    const HRESULT hr = com::localserver::getClassObject(clsid, riid, ppv);
    // The class may have been registered here meanwhile (its socket is then
    // this process's own, which the layer does not call through); a class of
    // this process needs no socket folder either.
    if (hr == REGDB_E_CLASSNOTREG || hr == E_ACCESSDENIED) {
        if (IUnknown* object = findRegistered(clsid, clsContext)) {
            const HRESULT found = object->QueryInterface(riid, ppv);
            object->Release();
            return found;
        }
    }
    return hr;
}

// The factory is needed only for the one CreateInstance call and is released whatever that
// returns. A registered class takes precedence over a built-in one with the same CLSID, since
// built-ins are tried only after the lookup has failed.
extern "C" HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD clsContext, REFIID riid, LPVOID* ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    IClassFactory* factory = nullptr;
    const HRESULT found = CoGetClassObject(clsid, clsContext, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (SUCCEEDED(found)) {
        const HRESULT hr = factory->CreateInstance(outer, riid, ppv);
        factory->Release();
        return hr;
    }
    // A socket folder open to others (E_ACCESSDENIED) keeps the built-in
    // classes, which need none, and is what is answered for any other.
    if (found != REGDB_E_CLASSNOTREG && found != E_ACCESSDENIED) return found;
    // Built-in classes live in this process, so they are offered only when the caller allows an
    // in-process server.
    if (clsContext & CLSCTX_INPROC_SERVER) {
        const HRESULT built = createBuiltIn(clsid, outer, riid, ppv);
        if (built != REGDB_E_CLASSNOTREG) return built;
    }
    return found;
}

// A size of 0 still gets a block, so null means only that memory ran out.
extern "C" LPVOID CoTaskMemAlloc(SIZE_T size) { return std::malloc(size ? size : 1); }
// A size of 0 shrinks the block to one byte instead of freeing it, so the caller still owns a
// block to free. A null block is allocated afresh.
extern "C" LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size) { return std::realloc(block, size ? size : 1); }
extern "C" void CoTaskMemFree(LPVOID block) { std::free(block); }

extern "C" HRESULT CoFileTimeNow(FILETIME* now) {
    if (!now) return E_INVALIDARG;
    // 100-ns intervals since 1601-01-01.
    constexpr ULONGLONG epochOffset = 116444736000000000ULL;
    const auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    // One second is 10,000,000 ticks: 1,000,000,000 ns divided by 100. At the start of 1970 the
    // sum is the offset itself.
    const ULONGLONG ticks = epochOffset + static_cast<ULONGLONG>(since1970.count() / 100);
    now->dwLowDateTime = static_cast<DWORD>(ticks);
    now->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return S_OK;
}

// The result counts the terminator: 38 characters plus the zero give 39. A buffer with less room
// is left untouched and the result is 0.
extern "C" int StringFromGUID2(REFGUID guid, OLECHAR* text, int size) {
    const std::string bytes = com::guidText(guid);
    if (!text || size < static_cast<int>(bytes.size() + 1)) return 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) text[i] = static_cast<OLECHAR>(bytes[i]);
    text[bytes.size()] = 0;
    return static_cast<int>(bytes.size() + 1);
}

extern "C" HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) {
    if (!text || !clsid) return E_INVALIDARG;
    std::string bytes;
    // The cap bounds the read of an overlong text. It lies above the 38 characters a GUID has, so
    // a text of 50 is cut to 40 and still refused for its length.
    for (std::size_t i = 0; text[i] && i < 40; ++i) {
        // Checked before narrowing, which would otherwise turn 0x0141 into 0x41, the letter A.
        if (text[i] > 0x7F) return E_INVALIDARG;
        bytes.push_back(static_cast<char>(text[i]));
    }
    return com::parseGuid(bytes, clsid) ? S_OK : E_INVALIDARG;
}

namespace com {

std::string guidText(REFGUID g) {
    // The text takes 38 characters and a zero, 39 in all.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", static_cast<unsigned>(g.Data1),
                  g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                  g.Data4[7]);
    return text;
}

// Accepts just the braced form of 38 characters, with hex digits in either case. The result is
// written only after the whole text has passed, so a refused text leaves *guid unchanged.
bool parseGuid(std::string_view text, GUID* guid) {
    if (!guid || text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
    const std::string_view body = text.substr(1, 36);
    std::uint8_t bytes[16];
    std::size_t byteIndex = 0;
    for (std::size_t i = 0; i < body.size();) {
        // These are the dashes of the 8-4-4-4-12 grouping, counted without the opening brace. Each
        // group has an even number of digits, so a pair read below never spans a dash.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (body[i] != '-') return false;
            ++i;
            continue;
        }
        auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        const int high = nibble(body[i]);
        // A last digit without a partner counts as invalid, which keeps the read inside the body.
        const int low = i + 1 < body.size() ? nibble(body[i + 1]) : -1;
        if (high < 0 || low < 0 || byteIndex >= 16) return false;
        bytes[byteIndex++] = static_cast<std::uint8_t>(high << 4 | low);
        i += 2;
    }
    if (byteIndex != 16) return false;
    // The bytes are in text order, so the fields are put together by shifting, whatever the host's
    // byte order: "0002E005" gives 00 02 E0 05 and then 0x0002E005. Data4 is a byte array and is
    // copied as it stands.
    guid->Data1 = static_cast<DWORD>(bytes[0]) << 24 | static_cast<DWORD>(bytes[1]) << 16 |
                  static_cast<DWORD>(bytes[2]) << 8 | bytes[3];
    guid->Data2 = static_cast<WORD>(bytes[4] << 8 | bytes[5]);
    guid->Data3 = static_cast<WORD>(bytes[6] << 8 | bytes[7]);
    std::memcpy(guid->Data4, bytes + 8, 8);
    return true;
}

// Measures first, then converts into a block of exactly that size plus a terminator; the caller
// frees it with CoTaskMemFree. Empty input gives an allocated empty string, so null means that
// memory ran out.
OLECHAR* taskStringFromBytes(std::string_view text) {
    const int needed = text.empty() ? 0
                                    : MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                                          nullptr, 0);
    auto* out = static_cast<OLECHAR*>(CoTaskMemAlloc((static_cast<std::size_t>(needed) + 1) * sizeof(OLECHAR)));
    if (!out) return nullptr;
    if (needed > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), reinterpret_cast<LPWSTR>(out),
                            needed);
    // The conversion gets an explicit length and so writes no terminator of its own.
    out[needed] = 0;
    return out;
}

}  // namespace com
