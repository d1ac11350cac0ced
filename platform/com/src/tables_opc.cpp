// The OPC Data Access 2.0 interfaces that cross to a local server: the
// server object's IOPCServer and IOPCCommon, and the client's IOPCShutdown
// sink. The layer carries them as the standard's proxy library is carried
// by the system, so that server and clients need nothing of their own.
#include "tables.h"

#include <opcda/opcda.h>

namespace com::remote {
namespace {

using channel::Reader;
using channel::Writer;

// Accepts the reply of a call that returns nothing but its status, where finishCall still needs a
// reader function.
bool noResults(Reader&) { return true; }

// ---- IOPCServer --------------------------------------------------------------
enum ServerMethod : DWORD {
    // These values are the method numbers that ServerProxy sends and serverStub switches on, so
    // both sides must agree on their order. The last one is not a method: it gives the table its
    // count of 6.
    kAddGroup,
    kServerGetErrorString,
    kGetGroupByName,
    kGetStatus,
    kRemoveGroup,
    kCreateGroupEnumerator,
    kServerMethods
};

// readStatus takes the fields in this same order and widths, so the two must change together. The
// vendor text goes last, which lets the reader finish all the plain values before it has anything
// to free.
void writeStatus(Writer& out, const OPCSERVERSTATUS& status) {
    out.fileTime(status.ftStartTime);
    out.fileTime(status.ftCurrentTime);
    out.fileTime(status.ftLastUpdateTime);
    out.u32(static_cast<DWORD>(status.dwServerState));
    out.u32(status.dwGroupCount);
    out.u32(status.dwBandWidth);
    out.u16(status.wMajorVersion);
    out.u16(status.wMinorVersion);
    out.u16(status.wBuildNumber);
    out.text(status.szVendorInfo);
}

// The record comes task-allocated, with the vendor text, as the server
// would have given it.
bool readStatus(Reader& in, OPCSERVERSTATUS** result) {
    // The values are gathered in a local first, so the caller's pointer is not written unless the
    // whole record was read and allocated.
    OPCSERVERSTATUS status{};
    DWORD state = 0;
    if (!in.fileTime(status.ftStartTime) || !in.fileTime(status.ftCurrentTime) ||
        !in.fileTime(status.ftLastUpdateTime) || !in.u32(state) || !in.u32(status.dwGroupCount) ||
        !in.u32(status.dwBandWidth) || !in.u16(status.wMajorVersion) || !in.u16(status.wMinorVersion) ||
        !in.u16(status.wBuildNumber))
        return false;
    // The number is checked before it is cast, so a caller never sees a state outside the range
    // from OPC_STATUS_RUNNING to OPC_STATUS_TEST. A 0, for instance, makes the whole reply fail.
    if (state < OPC_STATUS_RUNNING || state > OPC_STATUS_TEST) return false;
    status.dwServerState = static_cast<OPCSERVERSTATE>(state);
    if (!readTaskText(in, status.szVendorInfo)) return false;
    // The text has already been allocated at this point, so a failure here must free it. On
    // success the copy below hands the text over to the record, and the caller then owns both
    // allocations.
    auto* record = static_cast<OPCSERVERSTATUS*>(CoTaskMemAlloc(sizeof(OPCSERVERSTATUS)));
    if (!record) {
        CoTaskMemFree(status.szVendorInfo);
        return false;
    }
    *record = status;
    *result = record;
    return true;
}

class ServerProxy final : public Proxy<IOPCServer> {
public:
    using Proxy::Proxy;
    // Sends the inputs by value and, for the pointers, a flag telling whether the caller gave one.
    // addGroupStub rebuilds the same nulls from the flags, so it is the server that judges a
    // missing argument.
    HRESULT AddGroup(LPCWSTR_OPC szName, BOOL bActive, DWORD dwRequestedUpdateRate, OPCHANDLE hClientGroup,
                     LONG* pTimeBias, FLOAT* pPercentDeadband, DWORD dwLCID, OPCHANDLE* phServerGroup,
                     DWORD* pRevisedUpdateRate, REFIID riid, IUnknown** ppUnk) override {
        if (ppUnk) *ppUnk = nullptr;
        Writer args;
        args.text(szName);
        args.i32(bActive);
        args.u32(dwRequestedUpdateRate);
        args.u32(hClientGroup);
        // The value follows its flag even when the pointer is null, which keeps the layout fixed.
        // A null bias crosses as 0, 0 and a bias of zero as 1, 0, so the server can tell the two
        // apart. The deadband below works the same way.
        args.u8(pTimeBias ? 1 : 0);
        args.i32(pTimeBias ? *pTimeBias : 0);
        args.u8(pPercentDeadband ? 1 : 0);
        args.f32(pPercentDeadband ? *pPercentDeadband : 0.0f);
        args.u32(dwLCID);
        // For pure outputs the flag is enough, as there is no value to send. The reply carries the
        // handle and the revised rate in any case, and the proxy stores those the caller has a
        // place for.
        args.u8(phServerGroup ? 1 : 0);
        args.u8(pRevisedUpdateRate ? 1 : 0);
        args.guid(riid);
        args.u8(ppUnk ? 1 : 0);
        std::vector<BYTE> reply;
        const HRESULT hr = call(kAddGroup, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) {
            DWORD handle = 0, revised = 0;
            if (!in.u32(handle) || !in.u32(revised)) return false;
            void* group = nullptr;
            // The interface is read before any output is stored, so a reply that breaks off here
            // leaves the handle and rate of the caller untouched. With a null ppUnk no interface
            // is looked for.
            if (ppUnk && !readResultInterface(in, connection(), &group)) return false;
            if (phServerGroup) *phServerGroup = handle;
            if (pRevisedUpdateRate) *pRevisedUpdateRate = revised;
            if (ppUnk) *ppUnk = static_cast<IUnknown*>(group);
            return true;
        });
    }
    // The result is nulled before the call, so the caller finds null if the call or the reading of
    // its reply fails. On success the text is task-allocated and belongs to the caller.
    HRESULT GetErrorString(HRESULT dwError, LCID dwLocale, OLECHAR** ppString) override {
        if (ppString) *ppString = nullptr;
        Writer args;
        args.i32(dwError);
        args.u32(dwLocale);
        args.u8(ppString ? 1 : 0);
        std::vector<BYTE> reply;
        const HRESULT hr = call(kServerGetErrorString, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) {
            OLECHAR* text = nullptr;
            if (!readTaskText(in, text)) return false;
            // The reply is read in full even if the caller gave no place for the text; the copy is
            // then freed at once.
            if (ppString) *ppString = text; else CoTaskMemFree(text);
            return true;
        });
    }
    // Shares its shape with CreateGroupEnumerator: one own argument, then the interface id and the
    // flag for the result. serverStub decodes both in one case, so these last two must stay in
    // this order in both methods.
    HRESULT GetGroupByName(LPCWSTR_OPC szName, REFIID riid, IUnknown** ppUnk) override {
        if (ppUnk) *ppUnk = nullptr;
        Writer args;
        args.text(szName);
        args.guid(riid);
        args.u8(ppUnk ? 1 : 0);
        return interfaceCall(*this, kGetGroupByName, args, ppUnk);
    }
    HRESULT GetStatus(OPCSERVERSTATUS** ppServerStatus) override {
        Writer args;
        args.u8(ppServerStatus ? 1 : 0);
        std::vector<BYTE> reply;
        const HRESULT hr = call(kGetStatus, args, reply);
        // Without a place for the record the reader function returns false, so no reply is
        // accepted as a result. The flag still crosses, and the server itself is called with null
        // in that case.
        return finishCall(*this, hr, reply, [&](Reader& in) { return ppServerStatus && readStatus(in, ppServerStatus); });
    }
    HRESULT RemoveGroup(OPCHANDLE hServerGroup, BOOL bForce) override {
        Writer args;
        args.u32(hServerGroup);
        args.i32(bForce);
        std::vector<BYTE> reply;
        return finishCall(*this, call(kRemoveGroup, args, reply), reply, noResults);
    }
    HRESULT CreateGroupEnumerator(OPCENUMSCOPE dwScope, REFIID riid, IUnknown** ppUnk) override {
        if (ppUnk) *ppUnk = nullptr;
        Writer args;
        args.u32(static_cast<DWORD>(dwScope));
        args.guid(riid);
        args.u8(ppUnk ? 1 : 0);
        return interfaceCall(*this, kCreateGroupEnumerator, args, ppUnk);
    }
};

// Reads all arguments, in the order AddGroup wrote them, and requires that nothing is left over
// before the server is called. A malformed request therefore creates no group.
bool addGroupStub(IOPCServer* server, Reader& in, Connection& connection, HRESULT& status, Writer& out) {
    std::u16string name;
    const OLECHAR* namePointer = nullptr;
    LONG active = 0, timeBias = 0;
    DWORD rate = 0, clientHandle = 0, locale = 0;
    FLOAT deadband = 0;
    bool hasTimeBias = false, hasDeadband = false, wantsHandle = false, wantsRate = false, wantsGroup = false;
    IID iid{};
    if (!readText(in, name, namePointer) || !in.i32(active) || !in.u32(rate) || !in.u32(clientHandle) ||
        !readFlag(in, hasTimeBias) || !in.i32(timeBias) || !readFlag(in, hasDeadband) || !in.f32(deadband) ||
        !in.u32(locale) || !readFlag(in, wantsHandle) || !readFlag(in, wantsRate) || !in.guid(iid) ||
        !readFlag(in, wantsGroup) || !in.finished())
        return false;
    OPCHANDLE handle = 0;
    DWORD revised = 0;
    IUnknown* group = nullptr;
    // The flags turn back into null pointers here, while the values stay in locals that outlive
    // the call. The group is asked for whether or not the caller wants it, and
    // writeWantedInterface then settles what is done with it.
    status = server->AddGroup(namePointer, active, rate, clientHandle, givenOrNull(hasTimeBias, timeBias),
                              givenOrNull(hasDeadband, deadband), locale, givenOrNull(wantsHandle, handle),
                              givenOrNull(wantsRate, revised), iid, &group);
    // An output that was not wanted keeps its 0 and is sent all the same, because the proxy reads
    // both numbers before it looks for the interface.
    out.u32(handle);
    out.u32(revised);
    writeWantedInterface(connection, out, wantsGroup, group, iid, status);
    return true;
}

// The return value tells whether the request could be decoded and its method is known; what the
// server answered goes into status. A false return comes before any call on the server.
bool serverStub(IUnknown* object, DWORD method, Reader& in, Connection& connection, HRESULT& status, Writer& out) {
    auto* server = static_cast<IOPCServer*>(object);
    switch (method) {
    case kAddGroup: return addGroupStub(server, in, connection, status, out);
    case kServerGetErrorString: {
        LONG error = 0;
        DWORD locale = 0;
        bool wantsText = false;
        if (!in.i32(error) || !in.u32(locale) || !readFlag(in, wantsText) || !in.finished()) return false;
        OLECHAR* text = nullptr;
        status = server->GetErrorString(error, locale, wantsText ? &text : nullptr);
        writeText(out, text);
        return true;
    }
    case kGetGroupByName:
    case kCreateGroupEnumerator: {
        std::u16string name;
        const OLECHAR* namePointer = nullptr;
        DWORD scope = 0;
        IID iid{};
        bool wantsObject = false;
        const bool byName = method == kGetGroupByName;
        // The first argument depends on the method: a text for GetGroupByName, a number for
        // CreateGroupEnumerator. The interface id, the flag and the check for leftovers are common
        // to both.
        if (!(byName ? readText(in, name, namePointer) : in.u32(scope)) || !in.guid(iid) ||
            !readFlag(in, wantsObject) || !in.finished())
            return false;
        // The object is always asked for; a caller without a place for it
        // gets none.
        IUnknown* found = nullptr;
        status = byName ? server->GetGroupByName(namePointer, iid, &found)
                        : server->CreateGroupEnumerator(static_cast<OPCENUMSCOPE>(scope), iid, &found);
        writeWantedInterface(connection, out, wantsObject, found, iid, status);
        return true;
    }
    case kGetStatus: {
        bool wantsStatus = false;
        if (!readFlag(in, wantsStatus) || !in.finished()) return false;
        OPCSERVERSTATUS* record = nullptr;
        status = server->GetStatus(wantsStatus ? &record : nullptr);
        // The record decides, not the status, since this is what has to be written and freed. A
        // success without a record becomes E_UNEXPECTED, because the proxy would otherwise look
        // for a status in an empty reply.
        if (record) {
            writeStatus(out, *record);
            // The vendor text is an allocation of its own and is reached through the record, so it
            // must be freed first.
            CoTaskMemFree(record->szVendorInfo);
            CoTaskMemFree(record);
        } else if (SUCCEEDED(status)) {
            status = E_UNEXPECTED;
        }
        return true;
    }
    case kRemoveGroup: {
        DWORD handle = 0;
        LONG force = 0;
        if (!in.u32(handle) || !in.i32(force) || !in.finished()) return false;
        status = server->RemoveGroup(handle, force);
        return true;
    }
    }
    return false;
}

extern const InterfaceTable kServer;
// Ties the interface id to its two ends: the factory makes the proxy for the calling side, and
// serverStub carries out the calls on the real object.
const InterfaceTable kServer{
    &IID_IOPCServer, kServerMethods,
    [](const std::shared_ptr<Connection>& c, DWORD id) -> ProxyBase* { return new ServerProxy(c, id, kServer); },
    serverStub};

// ---- IOPCCommon ----------------------------------------------------------------
enum CommonMethod : DWORD {
    // The numbering is separate from that of ServerMethod, and its values overlap: 0 is
    // SetLocaleID here and AddGroup there. A number therefore has meaning just together with its
    // interface.
    kSetLocaleID,
    kGetLocaleID,
    kQueryAvailableLocaleIDs,
    kCommonGetErrorString,
    kSetClientName,
    kCommonMethods
};

class CommonProxy final : public Proxy<IOPCCommon> {
public:
    using Proxy::Proxy;
    HRESULT SetLocaleID(LCID dwLcid) override {
        Writer args;
        args.u32(dwLcid);
        std::vector<BYTE> reply;
        return finishCall(*this, call(kSetLocaleID, args, reply), reply, noResults);
    }
    // The reply holds a locale even when pdwLcid is null, as the stub then sends the 0 its local
    // started with. The value is read either way and stored if there is a place for it.
    HRESULT GetLocaleID(LCID* pdwLcid) override {
        Writer args;
        args.u8(pdwLcid ? 1 : 0);
        std::vector<BYTE> reply;
        const HRESULT hr = call(kGetLocaleID, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) {
            DWORD locale = 0;
            if (!in.u32(locale)) return false;
            if (pdwLcid) *pdwLcid = locale;
            return true;
        });
    }
    // Each output has its own flag, so the server sees the same combination of null pointers as
    // the caller passed. The array arrives in the caller's ownership as one task allocation.
    HRESULT QueryAvailableLocaleIDs(DWORD* pdwCount, LCID** pdwLcid) override {
        if (pdwLcid) *pdwLcid = nullptr;
        Writer args;
        args.u8(pdwCount ? 1 : 0);
        args.u8(pdwLcid ? 1 : 0);
        std::vector<BYTE> reply;
        const HRESULT hr = call(kQueryAvailableLocaleIDs, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) {
            DWORD count = 0;
            // The size of one element goes in with the count, so that a count is judged against
            // the data it announces before memory is asked for. The null marker is refused, since
            // the stub sends a plain number, 0 for no array.
            if (!in.count(count, sizeof(LCID)) || count == channel::kNullCount) return false;
            auto* locales = static_cast<LCID*>(CoTaskMemAlloc(count * sizeof(LCID)));
            if (!locales) return false;
            for (DWORD i = 0; i < count; ++i) in.u32(locales[i]);
            if (pdwCount) *pdwCount = count;
            // An array the caller has no place for is freed here, after its count has been stored.
            if (pdwLcid) *pdwLcid = locales; else CoTaskMemFree(locales);
            return true;
        });
    }
    HRESULT GetErrorString(HRESULT dwError, OLECHAR** ppString) override {
        if (ppString) *ppString = nullptr;
        Writer args;
        args.i32(dwError);
        args.u8(ppString ? 1 : 0);
        std::vector<BYTE> reply;
        const HRESULT hr = call(kCommonGetErrorString, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) {
            OLECHAR* text = nullptr;
            if (!readTaskText(in, text)) return false;
            if (ppString) *ppString = text; else CoTaskMemFree(text);
            return true;
        });
    }
    HRESULT SetClientName(LPCWSTR_OPC szName) override {
        Writer args;
        args.text(szName);
        std::vector<BYTE> reply;
        return finishCall(*this, call(kSetClientName, args, reply), reply, noResults);
    }
};

// Works as serverStub does, but no method of this interface passes an object, so the connection
// stays unnamed.
bool commonStub(IUnknown* object, DWORD method, Reader& in, Connection&, HRESULT& status, Writer& out) {
    auto* common = static_cast<IOPCCommon*>(object);
    switch (method) {
    case kSetLocaleID: {
        DWORD locale = 0;
        if (!in.u32(locale) || !in.finished()) return false;
        status = common->SetLocaleID(locale);
        return true;
    }
    case kGetLocaleID: {
        bool wantsLocale = false;
        if (!readFlag(in, wantsLocale) || !in.finished()) return false;
        LCID locale = 0;
        status = common->GetLocaleID(givenOrNull(wantsLocale, locale));
        out.u32(locale);
        return true;
    }
    case kQueryAvailableLocaleIDs: {
        bool wantsCount = false, wantsLocales = false;
        if (!readFlag(in, wantsCount) || !readFlag(in, wantsLocales) || !in.finished()) return false;
        DWORD count = 0;
        LCID* locales = nullptr;
        status = common->QueryAvailableLocaleIDs(givenOrNull(wantsCount, count), wantsLocales ? &locales : nullptr);
        // Without the array only its count can cross.
        const DWORD sent = locales ? count : 0;
        // The count goes out before the elements, so three locales cross as 3 followed by three
        // numbers. Freeing the array afterwards covers the null case too, as CoTaskMemFree accepts
        // null.
        out.u32(sent);
        for (DWORD i = 0; i < sent; ++i) out.u32(locales[i]);
        CoTaskMemFree(locales);
        return true;
    }
    case kCommonGetErrorString: {
        LONG error = 0;
        bool wantsText = false;
        if (!in.i32(error) || !readFlag(in, wantsText) || !in.finished()) return false;
        OLECHAR* text = nullptr;
        status = common->GetErrorString(error, wantsText ? &text : nullptr);
        writeText(out, text);
        return true;
    }
    case kSetClientName: {
        std::u16string name;
        const OLECHAR* namePointer = nullptr;
        // name holds the characters while namePointer is what the server is given, so name has to
        // stay alive until the call has returned.
        if (!readText(in, name, namePointer) || !in.finished()) return false;
        status = common->SetClientName(namePointer);
        return true;
    }
    }
    return false;
}

extern const InterfaceTable kCommon;
const InterfaceTable kCommon{
    &IID_IOPCCommon, kCommonMethods,
    [](const std::shared_ptr<Connection>& c, DWORD id) -> ProxyBase* { return new CommonProxy(c, id, kCommon); },
    commonStub};

// ---- IOPCShutdown --------------------------------------------------------------
class ShutdownProxy final : public Proxy<IOPCShutdown> {
public:
    using Proxy::Proxy;
    // Here the calls run the other way: the server holds this proxy and the client holds the real
    // sink. The number 0 is written out because the interface has a single method.
    HRESULT ShutdownRequest(LPCWSTR_OPC szReason) override {
        Writer args;
        args.text(szReason);
        std::vector<BYTE> reply;
        return finishCall(*this, call(0, args, reply), reply, noResults);
    }
};

// The method number is not looked at, since the table below declares one method. The reason text
// is decoded completely before the sink is called.
bool shutdownStub(IUnknown* object, DWORD, Reader& in, Connection&, HRESULT& status, Writer&) {
    std::u16string reason;
    const OLECHAR* reasonPointer = nullptr;
    if (!readText(in, reason, reasonPointer) || !in.finished()) return false;
    status = static_cast<IOPCShutdown*>(object)->ShutdownRequest(reasonPointer);
    return true;
}

extern const InterfaceTable kShutdown;
const InterfaceTable kShutdown{
    &IID_IOPCShutdown, 1,
    [](const std::shared_ptr<Connection>& c, DWORD id) -> ProxyBase* { return new ShutdownProxy(c, id, kShutdown); },
    shutdownStub};

}  // namespace

// Adds the three tables to whatever the list already holds. Their static storage keeps the
// pointers valid, so the list owns nothing.
void opcTables(std::vector<const InterfaceTable*>& out) {
    out.insert(out.end(), {&kServer, &kCommon, &kShutdown});
}

}  // namespace com::remote
