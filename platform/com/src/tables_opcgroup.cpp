// The OPC group's interfaces that cross to a local server: its state, its
// items, synchronous and asynchronous I/O, and the client's IOPCDataCallback
// sink that the group calls back.
#include "tables.h"
#include "wirevalues.h"

#include <opcda/opcda.h>

#include <algorithm>
#include <cstring>

namespace com::remote {
namespace {

using channel::Reader;
using channel::Writer;

// Used by the methods here that return nothing beyond their status, including the callbacks. It
// reads nothing, so their stubs must write nothing.
bool noResults(Reader&) { return true; }

// ---- Item definitions and results --------------------------------------------

void writeBlob(Writer& out, DWORD size, const BYTE* blob) {
    // A null pointer is sent as size 0 whatever size came with it, so the size on the wire matches
    // the bytes that follow.
    const DWORD sent = blob ? size : 0;
    out.u32(sent);
    if (sent) out.raw(blob, sent);
}

// The inverse of writeBlob. A missing blob is sent as size 0, not as a null count, so a null count
// is refused. With size 0 the function succeeds without a raw read.
bool readBlob(Reader& in, std::vector<BYTE>& blob) {
    DWORD size = 0;
    if (!in.count(size, 1) || size == channel::kNullCount) return false;
    blob.resize(size);
    return size == 0 || in.raw(blob.data(), size);
}

// The field order is repeated in readDefinitions and has to change in both. With a nonzero count
// defs must not be null, which definitionsCall checks beforehand.
void writeDefinitions(Writer& out, DWORD count, const OPCITEMDEF* defs) {
    out.u32(count);
    for (DWORD i = 0; i < count; ++i) {
        out.text(defs[i].szAccessPath);
        out.text(defs[i].szItemID);
        out.i32(defs[i].bActive);
        out.u32(defs[i].hClient);
        writeBlob(out, defs[i].dwBlobSize, defs[i].pBlob);
        out.u16(defs[i].vtRequestedDataType);
    }
}

// The definitions with the texts and blobs they point into.
struct Definitions {
    // These entries hold plain pointers into the two vectors below, so the three have to live
    // together, and a copy of the structure would still point into the original.
    std::vector<OPCITEMDEF> defs;
    // Two per definition: the access path of definition i is at 2i and its item id at 2i + 1, so
    // definition 3 uses entries 6 and 7.
    std::vector<std::u16string> texts;
    std::vector<std::vector<BYTE>> blobs;
};

// Fills the structure in place. After a false return it may be partly filled and must not be
// passed on; its vectors release whatever was read.
bool readDefinitions(Reader& in, Definitions& read) {
    DWORD count = 0;
    // A definition takes at least 22 bytes.
    if (!in.count(count, 22) || count == channel::kNullCount) return false;
    read.defs.assign(count, OPCITEMDEF{});
    // Both vectors get their final size before any pointer is taken. Growing them inside the loop
    // could move the strings, and the pointers stored in earlier definitions would dangle.
    read.texts.resize(2 * static_cast<std::size_t>(count));
    read.blobs.resize(count);
    for (DWORD i = 0; i < count; ++i) {
        OPCITEMDEF& def = read.defs[i];
        const OLECHAR* path = nullptr;
        const OLECHAR* id = nullptr;
        LONG active = 0;
        // Reads go in wire order, with the blob between the client handle and the data type. The
        // pointers from readText are kept apart from the strings because they, not the strings, go
        // into the definition.
        if (!readText(in, read.texts[2 * i], path) || !readText(in, read.texts[2 * i + 1], id) || !in.i32(active) ||
            !in.u32(def.hClient) || !readBlob(in, read.blobs[i]) || !in.u16(def.vtRequestedDataType))
            return false;
        def.szAccessPath = const_cast<OLECHAR*>(path);
        def.szItemID = const_cast<OLECHAR*>(id);
        def.bActive = active;
        def.dwBlobSize = static_cast<DWORD>(read.blobs[i].size());
        // The object sees null with size 0 for an empty blob, instead of depending on what data()
        // returns for an empty vector.
        def.pBlob = read.blobs[i].empty() ? nullptr : read.blobs[i].data();
    }
    return true;
}

// Sends the results and consumes them: blobs and array are freed on the way, so the caller must
// not free them again. A null array sends the flag 0 alone. The count is not written, as the proxy
// knows how many items it asked for.
void writeItemResults(Writer& out, OPCITEMRESULT* results, DWORD count) {
    out.u8(results ? 1 : 0);
    for (DWORD i = 0; results && i < count; ++i) {
        out.u32(results[i].hServer);
        out.u16(results[i].vtCanonicalDataType);
        out.u32(results[i].dwAccessRights);
        writeBlob(out, results[i].dwBlobSize, results[i].pBlob);
        // Freed after its bytes have been written. Moving this above writeBlob would send released
        // memory.
        CoTaskMemFree(results[i].pBlob);
    }
    CoTaskMemFree(results);
}

// The counterpart for results that are not sent. It relies on pBlob being null or task-allocated
// in every entry, including the ones that were never filled.
void freeItemResults(OPCITEMRESULT* results, DWORD count) {
    for (DWORD i = 0; results && i < count; ++i) CoTaskMemFree(results[i].pBlob);
    CoTaskMemFree(results);
}

// Builds the task-allocated array a COM caller expects, nested blobs included. An absent array
// returns true without touching target, so the caller has to start from null.
bool readItemResults(Reader& in, DWORD count, OPCITEMRESULT** target) {
    bool present = false;
    if (!readFlag(in, present)) return false;
    if (!present) return true;
    // The smallest result takes 14 bytes: 4 for the handle, 2 for the type, 4 for the access
    // rights and 4 for the blob size. Ten results thus need at least 140 bytes left before
    // anything is allocated.
    if (!countFits(in, count, 14)) return false;
    auto* results = static_cast<OPCITEMRESULT*>(CoTaskMemAlloc(std::max<DWORD>(count, 1) * sizeof(OPCITEMRESULT)));
    if (!results) return false;
    // Zeroing every entry first gives null blob pointers, which is what lets freeItemResults run
    // over the whole array when a read fails halfway.
    for (DWORD i = 0; i < count; ++i) results[i] = OPCITEMRESULT{};
    for (DWORD i = 0; i < count; ++i) {
        // The blob is read into a vector first because the caller must receive task memory, which
        // it will release with CoTaskMemFree.
        std::vector<BYTE> blob;
        if (!in.u32(results[i].hServer) || !in.u16(results[i].vtCanonicalDataType) ||
            !in.u32(results[i].dwAccessRights) || !readBlob(in, blob)) {
            freeItemResults(results, count);
            return false;
        }
        if (!blob.empty()) {
            results[i].pBlob = static_cast<BYTE*>(CoTaskMemAlloc(blob.size()));
            if (results[i].pBlob) std::memcpy(results[i].pBlob, blob.data(), blob.size());
            // Set from the outcome of the allocation, so a null pBlob never comes with a nonzero
            // size.
            results[i].dwBlobSize = results[i].pBlob ? static_cast<DWORD>(blob.size()) : 0;
        }
    }
    if (target) *target = results; else freeItemResults(results, count);
    return true;
}

// Values a caller hands in; false for one that cannot cross.
bool writeValues(Writer& out, const VARIANT* values, DWORD count) {
    for (DWORD i = 0; i < count; ++i)
        if (!writeVariant(out, values[i])) return false;
    return true;
}

// Owns the variants a stub decodes from a request and clears them when it leaves scope, on early
// returns as well. Pass it by reference: a copy would hold the same strings and interface pointers
// and clear them a second time.
struct Values {
    std::vector<VARIANT> items;
    ~Values() {
        for (VARIANT& value : items) VariantClear(&value);
    }
};

// Unlike the result readers, it expects no presence flag, because input values are mandatory. On
// failure the variants read so far stay in values and are cleared by its destructor.
bool readValues(Reader& in, DWORD count, Values& values) {
    if (!countFits(in, count, sizeof(VARTYPE))) return false;
    values.items.resize(count);
    // All are initialised before the first read, since the destructor clears every element, also
    // those that a failed read never reached.
    for (VARIANT& value : values.items) VariantInit(&value);
    for (VARIANT& value : values.items)
        if (!readVariant(in, value)) return false;
    return true;
}

// ---- IOPCGroupStateMgt ---------------------------------------------------------
enum StateMethod : DWORD { kGetState, kSetState, kSetName, kCloneGroup, kStateMethods };

// The caller's side of the group state. Missing pointers are described by flag bytes, so the stub
// can pass null for the same parameters and the real group sees the call nearly as it was made.
class StateProxy final : public Proxy<IOPCGroupStateMgt> {
public:
    using Proxy::Proxy;
    HRESULT GetState(DWORD* pUpdateRate, BOOL* pActive, OLECHAR** ppName, LONG* pTimeBias, FLOAT* pPercentDeadband,
                     DWORD* pLCID, OPCHANDLE* phClientGroup, OPCHANDLE* phServerGroup) override {
        if (ppName) *ppName = nullptr;
        Writer args;
        // Eight flags in parameter order, which the stub reads into given[0] to given[7]. The name
        // is number 2 here although its text comes last in the reply.
        for (const void* given : {static_cast<const void*>(pUpdateRate), static_cast<const void*>(pActive),
                                  static_cast<const void*>(ppName), static_cast<const void*>(pTimeBias),
                                  static_cast<const void*>(pPercentDeadband), static_cast<const void*>(pLCID),
                                  static_cast<const void*>(phClientGroup), static_cast<const void*>(phServerGroup)})
            args.u8(given ? 1 : 0);
        std::vector<BYTE> reply;
        const HRESULT hr = call(kGetState, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) {
            DWORD rate = 0, locale = 0, client = 0, server = 0;
            LONG active = 0, bias = 0;
            FLOAT deadband = 0;
            // The stub writes all seven numbers whether or not they were requested, so they are
            // read unconditionally. Skipping an unwanted one would misplace those after it.
            if (!in.u32(rate) || !in.i32(active) || !in.i32(bias) || !in.f32(deadband) || !in.u32(locale) ||
                !in.u32(client) || !in.u32(server))
                return false;
            OLECHAR* name = nullptr;
            // The name is the only allocation and is read last, so no failure above it has
            // anything to release.
            if (!readTaskText(in, name)) return false;
            // Nothing is stored until the reply has been decoded completely, so the caller's
            // variables are not left half updated by a broken reply.
            if (pUpdateRate) *pUpdateRate = rate;
            if (pActive) *pActive = active;
            if (pTimeBias) *pTimeBias = bias;
            if (pPercentDeadband) *pPercentDeadband = deadband;
            if (pLCID) *pLCID = locale;
            if (phClientGroup) *phClientGroup = client;
            if (phServerGroup) *phServerGroup = server;
            if (ppName) *ppName = name; else CoTaskMemFree(name);
            return true;
        });
    }
    HRESULT SetState(DWORD* pRequestedUpdateRate, DWORD* pRevisedUpdateRate, BOOL* pActive, LONG* pTimeBias,
                     FLOAT* pPercentDeadband, DWORD* pLCID, OPCHANDLE* phClientGroup) override {
        Writer args;
        // Each input is a flag followed by a value, and the value is sent as 0 when the pointer is
        // null. The request therefore has a fixed size: 7 flag bytes and 6 values of 4 bytes make
        // 31. The flag, not the zero, says that a setting is to stay unchanged.
        args.u8(pRequestedUpdateRate ? 1 : 0);
        args.u32(pRequestedUpdateRate ? *pRequestedUpdateRate : 0);
        // The revised rate is an output, so it has a flag but no value in the request.
        args.u8(pRevisedUpdateRate ? 1 : 0);
        args.u8(pActive ? 1 : 0);
        args.i32(pActive ? *pActive : 0);
        args.u8(pTimeBias ? 1 : 0);
        args.i32(pTimeBias ? *pTimeBias : 0);
        args.u8(pPercentDeadband ? 1 : 0);
        args.f32(pPercentDeadband ? *pPercentDeadband : 0.0f);
        args.u8(pLCID ? 1 : 0);
        args.u32(pLCID ? *pLCID : 0);
        args.u8(phClientGroup ? 1 : 0);
        args.u32(phClientGroup ? *phClientGroup : 0);
        std::vector<BYTE> reply;
        const HRESULT hr = call(kSetState, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) {
            // Read in every case; the stub sends 0 if the rate was not wanted or the group did not
            // set it.
            DWORD revised = 0;
            if (!in.u32(revised)) return false;
            if (pRevisedUpdateRate) *pRevisedUpdateRate = revised;
            return true;
        });
    }
    HRESULT SetName(LPCWSTR_OPC szName) override {
        Writer args;
        args.text(szName);
        std::vector<BYTE> reply;
        return finishCall(*this, call(kSetName, args, reply), reply, noResults);
    }
    HRESULT CloneGroup(LPCWSTR_OPC szName, REFIID riid, IUnknown** ppUnk) override {
        if (ppUnk) *ppUnk = nullptr;
        Writer args;
        args.text(szName);
        // The requested interface travels with the call because the stub must ask the group for
        // that one and describe the returned pointer by the same IID.
        args.guid(riid);
        args.u8(ppUnk ? 1 : 0);
        return interfaceCall(*this, kCloneGroup, args, ppUnk);
    }
};

// Decodes a request, calls the group and writes the outputs. In each case in.finished() is checked
// before the call, so a request with surplus bytes is refused before it can change the group.
bool stateStub(IUnknown* object, DWORD method, Reader& in, Connection& connection, HRESULT& status, Writer& out) {
    auto* group = static_cast<IOPCGroupStateMgt*>(object);
    switch (method) {
    case kGetState: {
        bool given[8] = {};
        for (bool& flag : given)
            if (!readFlag(in, flag)) return false;
        if (!in.finished()) return false;
        // The outputs start at zero because they are written to the reply even when the group
        // fails or was given null for them.
        DWORD rate = 0, locale = 0;
        BOOL active = 0;
        LONG bias = 0;
        FLOAT deadband = 0;
        OPCHANDLE client = 0, server = 0;
        OLECHAR* name = nullptr;
        status = group->GetState(givenOrNull(given[0], rate), givenOrNull(given[1], active), given[2] ? &name : nullptr,
                                 givenOrNull(given[3], bias), givenOrNull(given[4], deadband),
                                 givenOrNull(given[5], locale), givenOrNull(given[6], client),
                                 givenOrNull(given[7], server));
        // This order differs from the parameter order: the numbers come first and the name last,
        // as the proxy reads them.
        out.u32(rate);
        out.i32(active);
        out.i32(bias);
        out.f32(deadband);
        out.u32(locale);
        out.u32(client);
        out.u32(server);
        writeText(out, name);
        return true;
    }
    case kSetState: {
        bool hasRate = false, wantsRevised = false, hasActive = false, hasBias = false, hasDeadband = false,
             hasLocale = false, hasClient = false;
        DWORD rate = 0, locale = 0, client = 0;
        LONG active = 0, bias = 0;
        FLOAT deadband = 0;
        // Every value is read even when its flag is 0, matching the fixed layout the proxy writes.
        // The revised rate has a flag alone.
        if (!readFlag(in, hasRate) || !in.u32(rate) || !readFlag(in, wantsRevised) || !readFlag(in, hasActive) ||
            !in.i32(active) || !readFlag(in, hasBias) || !in.i32(bias) || !readFlag(in, hasDeadband) ||
            !in.f32(deadband) || !readFlag(in, hasLocale) || !in.u32(locale) || !readFlag(in, hasClient) ||
            !in.u32(client) || !in.finished())
            return false;
        DWORD revised = 0;
        // A setting without its flag becomes a null pointer, so the group can tell it from one
        // that was set to 0.
        status = group->SetState(givenOrNull(hasRate, rate), givenOrNull(wantsRevised, revised),
                                 givenOrNull(hasActive, active), givenOrNull(hasBias, bias),
                                 givenOrNull(hasDeadband, deadband), givenOrNull(hasLocale, locale),
                                 givenOrNull(hasClient, client));
        out.u32(revised);
        return true;
    }
    case kSetName: {
        std::u16string name;
        const OLECHAR* pointer = nullptr;
        if (!readText(in, name, pointer) || !in.finished()) return false;
        status = group->SetName(pointer);
        return true;
    }
    case kCloneGroup: {
        std::u16string name;
        const OLECHAR* pointer = nullptr;
        IID iid{};
        bool wantsGroup = false;
        if (!readText(in, name, pointer) || !in.guid(iid) || !readFlag(in, wantsGroup) || !in.finished()) return false;
        IUnknown* clone = nullptr;
        // The group gets a real pointer even if the caller passed null. What becomes of the clone
        // is left to writeWantedInterface, which is told whether it was wanted.
        status = group->CloneGroup(pointer, iid, &clone);
        writeWantedInterface(connection, out, wantsGroup, clone, iid, status);
        return true;
    }
    }
    return false;
}

extern const InterfaceTable kState;
// The factory builds the caller's half and stateStub serves the other half. Both go by the
// StateMethod numbers, so an entry added to the enum needs a proxy method and a case in the stub.
const InterfaceTable kState{
    &IID_IOPCGroupStateMgt, kStateMethods,
    [](const std::shared_ptr<Connection>& c, DWORD id) -> ProxyBase* { return new StateProxy(c, id, kState); },
    stateStub};

// ---- IOPCItemMgt -----------------------------------------------------------------
enum ItemMethod : DWORD {
    // Numbering starts at 0 and is part of the exchange between the two sides. itemsStub picks its
    // decoder by these values.
    kAddItems,
    kValidateItems,
    kRemoveItems,
    kSetActiveState,
    kSetClientHandles,
    kSetDatatypes,
    kCreateEnumerator,
    // Counts the seven methods above it and so has to remain the last entry.
    kItemMethods
};

// Most methods here share two request shapes: a list of item definitions or a list of server
// handles. The two private helpers build these, and the public methods add what is special to
// each.
class ItemsProxy final : public Proxy<IOPCItemMgt> {
public:
    using Proxy::Proxy;
    HRESULT AddItems(DWORD dwCount, OPCITEMDEF* pItemArray, OPCITEMRESULT** ppAddResults, HRESULT** ppErrors) override {
        // The null argument stands for the missing blob-update flag; definitionsCall then writes
        // no such field, and definitionsStub does not expect one for this method.
        return definitionsCall(kAddItems, dwCount, pItemArray, nullptr, ppAddResults, ppErrors);
    }
    HRESULT ValidateItems(DWORD dwCount, OPCITEMDEF* pItemArray, BOOL bBlobUpdate, OPCITEMRESULT** ppResults,
                          HRESULT** ppErrors) override {
        // Passed by address so that FALSE can be told from no flag: it is written as 0, whereas
        // AddItems writes nothing.
        return definitionsCall(kValidateItems, dwCount, pItemArray, &bBlobUpdate, ppResults, ppErrors);
    }
    HRESULT RemoveItems(DWORD dwCount, OPCHANDLE* phServer, HRESULT** ppErrors) override {
        Writer args;
        return handlesCall(kRemoveItems, dwCount, phServer, args, ppErrors);
    }
    HRESULT SetActiveState(DWORD dwCount, OPCHANDLE* phServer, BOOL bActive, HRESULT** ppErrors) override {
        Writer args;
        args.i32(bActive);
        return handlesCall(kSetActiveState, dwCount, phServer, args, ppErrors);
    }
    HRESULT SetClientHandles(DWORD dwCount, OPCHANDLE* phServer, OPCHANDLE* phClient, HRESULT** ppErrors) override {
        // Checked here because the array is read before handlesCall, which checks phServer, gets
        // control. On this early return ppErrors has not been touched.
        if (dwCount && !phClient) return E_INVALIDARG;
        Writer args;
        // The client handles carry their own count, which the stub compares with the number of
        // server handles.
        writeWords(args, phClient, dwCount);
        return handlesCall(kSetClientHandles, dwCount, phServer, args, ppErrors);
    }
    HRESULT SetDatatypes(DWORD dwCount, OPCHANDLE* phServer, VARTYPE* pRequestedDatatypes,
                         HRESULT** ppErrors) override {
        if (dwCount && !pRequestedDatatypes) return E_INVALIDARG;
        Writer args;
        // Data types are 16 bits wide, so they are written one by one behind an explicit count
        // instead of through writeWords, which sends 32-bit values here.
        args.u32(dwCount);
        for (DWORD i = 0; i < dwCount; ++i) args.u16(pRequestedDatatypes[i]);
        return handlesCall(kSetDatatypes, dwCount, phServer, args, ppErrors);
    }
    HRESULT CreateEnumerator(REFIID riid, IUnknown** ppUnk) override {
        if (ppUnk) *ppUnk = nullptr;
        Writer args;
        args.guid(riid);
        args.u8(ppUnk ? 1 : 0);
        return interfaceCall(*this, kCreateEnumerator, args, ppUnk);
    }

private:
    // Sends definitions, the optional blob-update flag and the two output flags, in that order.
    // The reply is read with the caller's count, since it has neither a count for the results nor
    // one to compare.
    HRESULT definitionsCall(DWORD method, DWORD count, OPCITEMDEF* defs, const BOOL* blobUpdate,
                            OPCITEMRESULT** results, HRESULT** errors) {
        if (results) *results = nullptr;
        if (errors) *errors = nullptr;
        if (count && !defs) return E_INVALIDARG;
        Writer args;
        writeDefinitions(args, count, defs);
        if (blobUpdate) args.i32(*blobUpdate);
        args.u8(results ? 1 : 0);
        args.u8(errors ? 1 : 0);
        std::vector<BYTE> reply;
        const HRESULT hr = call(method, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) {
            OPCITEMRESULT* gotResults = nullptr;
            if (!readItemResults(in, count, &gotResults)) return false;
            // If the error codes fail to read, the results are still held locally and must be
            // freed with their blobs.
            if (!readResultWords(in, count, errors)) {
                freeItemResults(gotResults, count);
                return false;
            }
            if (results) *results = gotResults; else freeItemResults(gotResults, count);
            return true;
        });
    }
    // Puts the handles first, then the method's extra bytes, then the flag for the error codes. A
    // method with no extra field passes an empty writer.
    HRESULT handlesCall(DWORD method, DWORD count, OPCHANDLE* handles, const Writer& extra, HRESULT** errors) {
        if (errors) *errors = nullptr;
        if (count && !handles) return E_INVALIDARG;
        Writer args;
        writeWords(args, handles, count);
        // The extra bytes are appended without a length or a marker. The stub has to know from the
        // method number what to read, so a change in a public method above needs the same change
        // in itemsStub.
        args.raw(extra.bytes.data(), extra.bytes.size());
        args.u8(errors ? 1 : 0);
        std::vector<BYTE> reply;
        const HRESULT hr = call(method, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) { return readResultWords(in, count, errors); });
    }
};

// Serves AddItems and ValidateItems. The definitions point into read, which stays in scope across
// the call; the object's arrays are then either sent or freed here.
bool definitionsStub(IOPCItemMgt* items, DWORD method, Reader& in, HRESULT& status, Writer& out) {
    Definitions read;
    LONG blobUpdate = 0;
    bool wantsResults = false, wantsErrors = false;
    // The blob-update flag is read for ValidateItems alone, as AddItems does not send it. Reading
    // it for both would take the two output flags for part of a number.
    if (!readDefinitions(in, read) || (method == kValidateItems && !in.i32(blobUpdate)) ||
        !readFlag(in, wantsResults) || !readFlag(in, wantsErrors) || !in.finished())
        return false;
    const DWORD count = static_cast<DWORD>(read.defs.size());
    OPCITEMRESULT* results = nullptr;
    HRESULT* errors = nullptr;
    OPCITEMDEF* defs = read.defs.empty() ? nullptr : read.defs.data();
    // Both arrays are requested whether or not the caller wanted them, so the object always gets
    // valid output pointers. The unwanted ones are discarded below.
    status = method == kAddItems ? items->AddItems(count, defs, &results, &errors)
                                 : items->ValidateItems(count, defs, blobUpdate, &results, &errors);
    // Nulling the pointer after the free matters: writeItemResults then sends the absent flag and
    // does not read or free the array again.
    if (!wantsResults) {
        freeItemResults(results, count);
        results = nullptr;
    }
    if (!wantsErrors) {
        CoTaskMemFree(errors);
        errors = nullptr;
    }
    writeItemResults(out, results, count);
    writeResultWords(out, errors, count);
    return true;
}

// Methods with definitions or an interface result leave early. The rest share one frame: handles,
// a field that depends on the method, then the error flag.
bool itemsStub(IUnknown* object, DWORD method, Reader& in, Connection& connection, HRESULT& status, Writer& out) {
    auto* items = static_cast<IOPCItemMgt*>(object);
    if (method == kAddItems || method == kValidateItems) return definitionsStub(items, method, in, status, out);
    if (method == kCreateEnumerator) {
        IID iid{};
        bool wantsEnumerator = false;
        if (!in.guid(iid) || !readFlag(in, wantsEnumerator) || !in.finished()) return false;
        IUnknown* enumerator = nullptr;
        status = items->CreateEnumerator(iid, &enumerator);
        writeWantedInterface(connection, out, wantsEnumerator, enumerator, iid, status);
        return true;
    }
    std::vector<DWORD> handles;
    if (!readWords(in, handles)) return false;
    const DWORD count = static_cast<DWORD>(handles.size());
    LONG active = 0;
    std::vector<DWORD> clients;
    std::vector<VARTYPE> types;
    if (method == kSetActiveState && !in.i32(active)) return false;
    // The object receives a single count for both arrays, so lists of different length are
    // refused. With 3 server handles and 2 client handles it would read past the second list.
    if (method == kSetClientHandles && (!readWords(in, clients) || clients.size() != count)) return false;
    if (method == kSetDatatypes) {
        DWORD typeCount = 0;
        // The count must match the handles and fit in the message before the vector is sized.
        if (!in.u32(typeCount) || typeCount != count || !countFits(in, count, sizeof(VARTYPE))) return false;
        types.resize(count);
        // The individual reads are not tested, because countFits has just confirmed that there is
        // room for count types of 2 bytes.
        for (VARTYPE& type : types) in.u16(type);
    }
    bool wantsErrors = false;
    if (!readFlag(in, wantsErrors) || !in.finished()) return false;
    HRESULT* errors = nullptr;
    OPCHANDLE* given = handles.empty() ? nullptr : handles.data();
    switch (method) {
    case kRemoveItems: status = items->RemoveItems(count, given, &errors); break;
    case kSetActiveState: status = items->SetActiveState(count, given, active, &errors); break;
    case kSetClientHandles: status = items->SetClientHandles(count, given, clients.data(), &errors); break;
    case kSetDatatypes: status = items->SetDatatypes(count, given, types.data(), &errors); break;
    // An unknown number gets this far if its bytes happen to fit the common frame. It ends before
    // any object call, with no error array to free.
    default: return false;
    }
    // The error codes are always requested from the object, so an array the caller did not want
    // has to be released here.
    if (!wantsErrors) {
        CoTaskMemFree(errors);
        errors = nullptr;
    }
    writeResultWords(out, errors, count);
    return true;
}

extern const InterfaceTable kItems;
const InterfaceTable kItems{
    &IID_IOPCItemMgt, kItemMethods,
    [](const std::shared_ptr<Connection>& c, DWORD id) -> ProxyBase* { return new ItemsProxy(c, id, kItems); },
    itemsStub};

// ---- IOPCSyncIO ------------------------------------------------------------------
enum SyncMethod : DWORD { kSyncRead, kSyncWrite, kSyncMethods };

// Releases the values inside the states as well as the array. It accepts null, so it can follow a
// call that returned no states.
void freeStates(OPCITEMSTATE* states, DWORD count) {
    for (DWORD i = 0; states && i < count; ++i) VariantClear(&states[i].vDataValue);
    CoTaskMemFree(states);
}

// Read and Write return after the server has answered, with values and error codes in the same
// reply. Arrays go by the caller's dwCount in both directions.
class SyncProxy final : public Proxy<IOPCSyncIO> {
public:
    using Proxy::Proxy;
    HRESULT Read(OPCDATASOURCE dwSource, DWORD dwCount, OPCHANDLE* phServer, OPCITEMSTATE** ppItemValues,
                 HRESULT** ppErrors) override {
        if (ppItemValues) *ppItemValues = nullptr;
        if (ppErrors) *ppErrors = nullptr;
        if (dwCount && !phServer) return E_INVALIDARG;
        Writer args;
        // The source comes before the handles, and syncStub reads it for this method alone.
        args.u32(static_cast<DWORD>(dwSource));
        writeWords(args, phServer, dwCount);
        args.u8(ppItemValues ? 1 : 0);
        args.u8(ppErrors ? 1 : 0);
        std::vector<BYTE> reply;
        const HRESULT hr = call(kSyncRead, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) {
            OPCITEMSTATE* states = nullptr;
            if (!readStates(in, dwCount, &states)) return false;
            if (!readResultWords(in, dwCount, ppErrors)) {
                // The states are not yet the caller's, so they are released here, strings and
                // arrays inside the variants included.
                freeStates(states, dwCount);
                return false;
            }
            if (ppItemValues) *ppItemValues = states; else freeStates(states, dwCount);
            return true;
        });
    }
    HRESULT Write(DWORD dwCount, OPCHANDLE* phServer, VARIANT* pItemValues, HRESULT** ppErrors) override {
        if (ppErrors) *ppErrors = nullptr;
        if (dwCount && (!phServer || !pItemValues)) return E_INVALIDARG;
        Writer args;
        writeWords(args, phServer, dwCount);
        // A value that cannot cross fails the whole write before anything is sent, so no item is
        // written. Replacing it by an empty variant, as is done for results, would write a wrong
        // value to the server.
        if (!writeValues(args, pItemValues, dwCount)) return DISP_E_BADVARTYPE;
        args.u8(ppErrors ? 1 : 0);
        std::vector<BYTE> reply;
        const HRESULT hr = call(kSyncWrite, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) { return readResultWords(in, dwCount, ppErrors); });
    }

private:
    // Builds the task-allocated array for Read. An absent array leaves target as it was, which is
    // null at the one place it is called.
    static bool readStates(Reader& in, DWORD count, OPCITEMSTATE** target) {
        bool present = false;
        if (!readFlag(in, present)) return false;
        if (!present) return true;
        // A state takes at least 16 bytes: 4 for the client handle, 8 for the time stamp, 2 for
        // the quality and 2 for the type tag of the value.
        if (!countFits(in, count, 16)) return false;
        auto* states = static_cast<OPCITEMSTATE*>(CoTaskMemAlloc(std::max<DWORD>(count, 1) * sizeof(OPCITEMSTATE)));
        if (!states) return false;
        for (DWORD i = 0; i < count; ++i) {
            states[i] = OPCITEMSTATE{};
            // Each variant is made valid before any state is read, because freeStates clears all
            // of them when one read fails.
            VariantInit(&states[i].vDataValue);
        }
        for (DWORD i = 0; i < count; ++i) {
            if (!in.u32(states[i].hClient) || !in.fileTime(states[i].ftTimeStamp) || !in.u16(states[i].wQuality) ||
                !readVariant(in, states[i].vDataValue)) {
                freeStates(states, count);
                return false;
            }
        }
        *target = states;
        return true;
    }
};

// Decodes both methods along one path, with the fields that belong to one of them guarded by the
// method number. Values clears the decoded input on every way out.
bool syncStub(IUnknown* object, DWORD method, Reader& in, Connection&, HRESULT& status, Writer& out) {
    auto* io = static_cast<IOPCSyncIO*>(object);
    DWORD source = 0;
    std::vector<DWORD> handles;
    if (method == kSyncRead && !in.u32(source)) return false;
    if (!readWords(in, handles)) return false;
    const DWORD count = static_cast<DWORD>(handles.size());
    OPCHANDLE* given = handles.empty() ? nullptr : handles.data();
    Values values;
    // The values carry no count of their own; the number of handles decides how many are read.
    if (method == kSyncWrite && !readValues(in, count, values)) return false;
    bool wantsStates = false, wantsErrors = false;
    if ((method == kSyncRead && !readFlag(in, wantsStates)) || !readFlag(in, wantsErrors) || !in.finished())
        return false;
    HRESULT* errors = nullptr;
    if (method == kSyncRead) {
        OPCITEMSTATE* states = nullptr;
        status = io->Read(static_cast<OPCDATASOURCE>(source), count, given, &states, &errors);
        out.u8(states && wantsStates ? 1 : 0);
        // Same condition as the flag above, so values follow exactly when the flag announced them.
        for (DWORD i = 0; states && wantsStates && i < count; ++i) {
            out.u32(states[i].hClient);
            out.fileTime(states[i].ftTimeStamp);
            out.u16(states[i].wQuality);
            // The slot is filled with an empty variant so the states after it stay aligned. The
            // item keeps its own handle, time stamp and quality, which have already been written.
            if (!writeVariant(out, states[i].vDataValue)) {
                VARIANT empty;
                VariantInit(&empty);
                writeVariant(out, empty);
            }
        }
        // Runs for unwanted states too, since the object was given a pointer for them in any case.
        freeStates(states, count);
    } else {
        status = io->Write(count, given, values.items.data(), &errors);
    }
    if (!wantsErrors) {
        CoTaskMemFree(errors);
        errors = nullptr;
    }
    writeResultWords(out, errors, count);
    return true;
}

extern const InterfaceTable kSync;
const InterfaceTable kSync{
    &IID_IOPCSyncIO, kSyncMethods,
    [](const std::shared_ptr<Connection>& c, DWORD id) -> ProxyBase* { return new SyncProxy(c, id, kSync); },
    syncStub};

// ---- IOPCAsyncIO2 ----------------------------------------------------------------
enum AsyncMethod : DWORD { kAsyncRead, kAsyncWrite, kRefresh2, kCancel2, kSetEnable, kGetEnable, kAsyncMethods };

// These methods start or control an operation; the values themselves arrive later through
// IOPCDataCallback. The caller's transaction id goes along unchanged, and the cancel id comes back
// from the server.
class AsyncProxy final : public Proxy<IOPCAsyncIO2> {
public:
    using Proxy::Proxy;
    HRESULT Read(DWORD dwCount, OPCHANDLE* phServer, DWORD dwTransactionID, DWORD* pdwCancelID,
                 HRESULT** ppErrors) override {
        return request(kAsyncRead, dwCount, phServer, nullptr, dwTransactionID, pdwCancelID, ppErrors);
    }
    HRESULT Write(DWORD dwCount, OPCHANDLE* phServer, VARIANT* pItemValues, DWORD dwTransactionID,
                  DWORD* pdwCancelID, HRESULT** ppErrors) override {
        // Checked here because request takes null values to mean a read. With a count of 0 the two
        // look the same on the wire, as there are no values to write.
        if (dwCount && !pItemValues) return E_INVALIDARG;
        return request(kAsyncWrite, dwCount, phServer, pItemValues, dwTransactionID, pdwCancelID, ppErrors);
    }
    HRESULT Refresh2(OPCDATASOURCE dwSource, DWORD dwTransactionID, DWORD* pdwCancelID) override {
        Writer args;
        args.u32(static_cast<DWORD>(dwSource));
        args.u32(dwTransactionID);
        args.u8(pdwCancelID ? 1 : 0);
        std::vector<BYTE> reply;
        const HRESULT hr = call(kRefresh2, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) {
            DWORD cancel = 0;
            if (!in.u32(cancel)) return false;
            if (pdwCancelID) *pdwCancelID = cancel;
            return true;
        });
    }
    HRESULT Cancel2(DWORD dwCancelID) override { return oneWord(kCancel2, dwCancelID); }
    // The BOOL crosses as the same 32 bits, and the stub casts it back, so a value other than 0 or
    // 1 is preserved.
    HRESULT SetEnable(BOOL bEnable) override { return oneWord(kSetEnable, static_cast<DWORD>(bEnable)); }
    HRESULT GetEnable(BOOL* pbEnable) override {
        Writer args;
        args.u8(pbEnable ? 1 : 0);
        std::vector<BYTE> reply;
        const HRESULT hr = call(kGetEnable, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) {
            LONG enabled = 0;
            if (!in.i32(enabled)) return false;
            if (pbEnable) *pbEnable = enabled;
            return true;
        });
    }

private:
    // Cancel2 and SetEnable differ in method number alone: one 32-bit argument and no results.
    HRESULT oneWord(DWORD method, DWORD value) {
        Writer args;
        args.u32(value);
        std::vector<BYTE> reply;
        return finishCall(*this, call(method, args, reply), reply, noResults);
    }
    // Common to Read and Write. The layout is handles, values if it is a write, transaction id and
    // the two output flags. The values have no marker, so the stub tells the two layouts apart by
    // the method number.
    HRESULT request(DWORD method, DWORD count, OPCHANDLE* handles, VARIANT* values, DWORD transaction, DWORD* cancel,
                    HRESULT** errors) {
        if (errors) *errors = nullptr;
        if (count && !handles) return E_INVALIDARG;
        Writer args;
        writeWords(args, handles, count);
        // A value that cannot cross stops the request before it is sent, so no asynchronous write
        // is started and no cancel id is returned.
        if (values && !writeValues(args, values, count)) return DISP_E_BADVARTYPE;
        args.u32(transaction);
        args.u8(cancel ? 1 : 0);
        args.u8(errors ? 1 : 0);
        std::vector<BYTE> reply;
        const HRESULT hr = call(method, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) {
            DWORD cancelId = 0;
            // The cancel id is read first and stored last, so the caller does not receive one when
            // the error codes cannot be read.
            if (!in.u32(cancelId) || !readResultWords(in, count, errors)) return false;
            if (cancel) *cancel = cancelId;
            return true;
        });
    }
};

// The reply here reports how the start of an operation went. Its outcome takes the separate path
// through the callback interface.
bool asyncStub(IUnknown* object, DWORD method, Reader& in, Connection&, HRESULT& status, Writer& out) {
    auto* io = static_cast<IOPCAsyncIO2*>(object);
    switch (method) {
    case kAsyncRead:
    case kAsyncWrite: {
        std::vector<DWORD> handles;
        if (!readWords(in, handles)) return false;
        const DWORD count = static_cast<DWORD>(handles.size());
        Values values;
        DWORD transaction = 0;
        bool wantsCancel = false, wantsErrors = false;
        // Fields are read in the order request writes them, and the values are read for a write
        // alone.
        if ((method == kAsyncWrite && !readValues(in, count, values)) || !in.u32(transaction) ||
            !readFlag(in, wantsCancel) || !readFlag(in, wantsErrors) || !in.finished())
            return false;
        DWORD cancel = 0;
        HRESULT* errors = nullptr;
        OPCHANDLE* given = handles.empty() ? nullptr : handles.data();
        // The cancel pointer is passed on as null when the caller gave null, while the error array
        // is requested in any case and freed below if unwanted.
        status = method == kAsyncRead
                     ? io->Read(count, given, transaction, givenOrNull(wantsCancel, cancel), &errors)
                     : io->Write(count, given, values.items.data(), transaction, givenOrNull(wantsCancel, cancel),
                                 &errors);
        if (!wantsErrors) {
            CoTaskMemFree(errors);
            errors = nullptr;
        }
        // Sent as 0 when it was not wanted or not set, which keeps it in front of the error codes
        // as the proxy expects.
        out.u32(cancel);
        writeResultWords(out, errors, count);
        return true;
    }
    case kRefresh2: {
        DWORD source = 0, transaction = 0;
        bool wantsCancel = false;
        if (!in.u32(source) || !in.u32(transaction) || !readFlag(in, wantsCancel) || !in.finished()) return false;
        DWORD cancel = 0;
        status = io->Refresh2(static_cast<OPCDATASOURCE>(source), transaction, givenOrNull(wantsCancel, cancel));
        out.u32(cancel);
        return true;
    }
    // The counterpart of oneWord: the same single value is decoded for both methods, and the
    // method number decides how it is used.
    case kCancel2:
    case kSetEnable: {
        DWORD value = 0;
        if (!in.u32(value) || !in.finished()) return false;
        status = method == kCancel2 ? io->Cancel2(value) : io->SetEnable(static_cast<BOOL>(value));
        return true;
    }
    case kGetEnable: {
        bool wantsEnable = false;
        if (!readFlag(in, wantsEnable) || !in.finished()) return false;
        BOOL enabled = 0;
        status = io->GetEnable(givenOrNull(wantsEnable, enabled));
        out.i32(enabled);
        return true;
    }
    }
    return false;
}

extern const InterfaceTable kAsync;
const InterfaceTable kAsync{
    &IID_IOPCAsyncIO2, kAsyncMethods,
    [](const std::shared_ptr<Connection>& c, DWORD id) -> ProxyBase* { return new AsyncProxy(c, id, kAsync); },
    asyncStub};

// ---- IOPCDataCallback --------------------------------------------------------------
enum CallbackMethod : DWORD { kOnDataChange, kOnReadComplete, kOnWriteComplete, kOnCancelComplete, kCallbackMethods };

// Here the roles are turned round: the group holds this proxy and the client's sink is behind the
// stub. All arrays are inputs owned by the group, so they are read but never freed.
class CallbackProxy final : public Proxy<IOPCDataCallback> {
public:
    using Proxy::Proxy;
    HRESULT OnDataChange(DWORD dwTransid, OPCHANDLE hGroup, HRESULT hrMasterquality, HRESULT hrMastererror,
                         DWORD dwCount, OPCHANDLE* phClientItems, VARIANT* pvValues, WORD* pwQualities,
                         FILETIME* pftTimeStamps, HRESULT* pErrors) override {
        return values(kOnDataChange, dwTransid, hGroup, hrMasterquality, hrMastererror, dwCount, phClientItems,
                      pvValues, pwQualities, pftTimeStamps, pErrors);
    }
    HRESULT OnReadComplete(DWORD dwTransid, OPCHANDLE hGroup, HRESULT hrMasterquality, HRESULT hrMastererror,
                           DWORD dwCount, OPCHANDLE* phClientItems, VARIANT* pvValues, WORD* pwQualities,
                           FILETIME* pftTimeStamps, HRESULT* pErrors) override {
        return values(kOnReadComplete, dwTransid, hGroup, hrMasterquality, hrMastererror, dwCount, phClientItems,
                      pvValues, pwQualities, pftTimeStamps, pErrors);
    }
    HRESULT OnWriteComplete(DWORD dwTransid, OPCHANDLE hGroup, HRESULT hrMastererr, DWORD dwCount,
                            OPCHANDLE* pClienthandles, HRESULT* pErrors) override {
        // Both arrays are needed once there are items, because they are read below without further
        // checks.
        if (dwCount && (!pClienthandles || !pErrors)) return E_INVALIDARG;
        Writer args;
        args.u32(dwTransid);
        args.u32(hGroup);
        args.i32(hrMastererr);
        writeWords(args, pClienthandles, dwCount);
        // Written without a count, since the stub takes the length from the client handles before
        // them.
        for (DWORD i = 0; i < dwCount; ++i) args.i32(pErrors[i]);
        std::vector<BYTE> reply;
        return finishCall(*this, call(kOnWriteComplete, args, reply), reply, noResults);
    }
    HRESULT OnCancelComplete(DWORD dwTransid, OPCHANDLE hGroup) override {
        Writer args;
        args.u32(dwTransid);
        args.u32(hGroup);
        std::vector<BYTE> reply;
        return finishCall(*this, call(kOnCancelComplete, args, reply), reply, noResults);
    }

private:
    // OnDataChange and OnReadComplete have the same parameters, so one function writes both and
    // the method number alone tells them apart.
    HRESULT values(DWORD method, DWORD transaction, OPCHANDLE group, HRESULT quality, HRESULT error, DWORD count,
                   OPCHANDLE* clients, VARIANT* items, WORD* qualities, FILETIME* times, HRESULT* errors) {
        if (count && (!clients || !items || !qualities || !times || !errors)) return E_INVALIDARG;
        Writer args;
        args.u32(transaction);
        args.u32(group);
        args.i32(quality);
        args.i32(error);
        writeWords(args, clients, count);
        // Value, quality, time stamp and error are written together for each item, not as four
        // arrays, and callbackStub reads them in the same interleaved order.
        for (DWORD i = 0; i < count; ++i) {
            // An empty variant takes the place of a value that cannot cross, so one such item does
            // not stop the notification for the others. Its quality, time stamp and error are
            // still delivered.
            if (!writeVariant(args, items[i])) {
                VARIANT empty;
                VariantInit(&empty);
                writeVariant(args, empty);
            }
            args.u16(qualities[i]);
            args.fileTime(times[i]);
            args.i32(errors[i]);
        }
        std::vector<BYTE> reply;
        return finishCall(*this, call(method, args, reply), reply, noResults);
    }
};

// Rebuilds the parallel arrays the sink expects from the interleaved message. They are locals, so
// the sink can use them during the call but must copy what it wants to keep.
bool callbackStub(IUnknown* object, DWORD method, Reader& in, Connection&, HRESULT& status, Writer&) {
    auto* sink = static_cast<IOPCDataCallback*>(object);
    DWORD transaction = 0, group = 0;
    // The two fields that all four callbacks start with. A cancel notification ends right after
    // them.
    if (!in.u32(transaction) || !in.u32(group)) return false;
    if (method == kOnCancelComplete) {
        if (!in.finished()) return false;
        status = sink->OnCancelComplete(transaction, group);
        return true;
    }
    LONG quality = 0, error = 0;
    std::vector<DWORD> clients;
    // OnWriteComplete sends one HRESULT where the value callbacks send two. That one lands in
    // quality and is passed to the sink as its master error, so the variable's name does not fit
    // in this branch.
    if (!in.i32(quality) || (method != kOnWriteComplete && !in.i32(error)) || !readWords(in, clients)) return false;
    const DWORD count = static_cast<DWORD>(clients.size());
    std::vector<HRESULT> errors(count);
    if (method == kOnWriteComplete) {
        for (HRESULT& each : errors) in.i32(each);
        if (!in.finished()) return false;
        status = sink->OnWriteComplete(transaction, group, quality, count, clients.data(), errors.data());
        return true;
    }
    // An item needs at least 16 bytes: 2 for the value's type tag, 2 for the quality, 8 for the
    // time stamp and 4 for the error. The check precedes the larger arrays below.
    if (!countFits(in, count, 16)) return false;
    Values values;
    values.items.resize(count);
    // Every variant is initialised before the reading loop because Values clears them all, also
    // after a return from the middle of it.
    for (VARIANT& value : values.items) VariantInit(&value);
    std::vector<WORD> qualities(count);
    std::vector<FILETIME> times(count);
    for (DWORD i = 0; i < count; ++i)
        if (!readVariant(in, values.items[i]) || !in.u16(qualities[i]) || !in.fileTime(times[i]) || !in.i32(errors[i]))
            return false;
    // The sink is called after the entire message has been decoded, so it never sees part of a
    // notification.
    if (!in.finished()) return false;
    status = method == kOnDataChange
                 ? sink->OnDataChange(transaction, group, quality, error, count, clients.data(), values.items.data(),
                                      qualities.data(), times.data(), errors.data())
                 : sink->OnReadComplete(transaction, group, quality, error, count, clients.data(), values.items.data(),
                                        qualities.data(), times.data(), errors.data());
    return true;
}

extern const InterfaceTable kCallback;
const InterfaceTable kCallback{
    &IID_IOPCDataCallback, kCallbackMethods,
    [](const std::shared_ptr<Connection>& c, DWORD id) -> ProxyBase* { return new CallbackProxy(c, id, kCallback); },
    callbackStub};

// ---- IOPCPublicGroupStateMgt -------------------------------------------------------
enum PublicMethod : DWORD { kPublicGetState, kMoveToPublic, kPublicMethods };

// The flag crosses as a 32-bit integer. Its method numbers overlap with those of the other
// interfaces, which is harmless because each table has its own stub.
class PublicProxy final : public Proxy<IOPCPublicGroupStateMgt> {
public:
    using Proxy::Proxy;
    HRESULT GetState(BOOL* pPublic) override {
        Writer args;
        args.u8(pPublic ? 1 : 0);
        std::vector<BYTE> reply;
        const HRESULT hr = call(kPublicGetState, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) {
            LONG isPublic = 0;
            if (!in.i32(isPublic)) return false;
            if (pPublic) *pPublic = isPublic;
            return true;
        });
    }
    HRESULT MoveToPublic() override {
        std::vector<BYTE> reply;
        // An empty writer is sent because the method has no arguments; the stub insists on finding
        // no bytes.
        return finishCall(*this, call(kMoveToPublic, Writer{}, reply), reply, noResults);
    }
};

bool publicStub(IUnknown* object, DWORD method, Reader& in, Connection&, HRESULT& status, Writer& out) {
    auto* group = static_cast<IOPCPublicGroupStateMgt*>(object);
    if (method == kMoveToPublic) {
        if (!in.finished()) return false;
        status = group->MoveToPublic();
        return true;
    }
    bool wantsState = false;
    if (!readFlag(in, wantsState) || !in.finished()) return false;
    // Written to the reply even if the group fails or the caller passed null, hence the starting
    // value.
    BOOL isPublic = FALSE;
    status = group->GetState(givenOrNull(wantsState, isPublic));
    out.i32(isPublic);
    return true;
}

extern const InterfaceTable kPublic;
const InterfaceTable kPublic{
    &IID_IOPCPublicGroupStateMgt, kPublicMethods,
    [](const std::shared_ptr<Connection>& c, DWORD id) -> ProxyBase* { return new PublicProxy(c, id, kPublic); },
    publicStub};

}  // namespace

// Adds the tables of this group of interfaces to the caller's list without clearing it. An
// interface defined above but left out here would not be in that list. The pointers refer to
// static objects and need no release.
void opcGroupTables(std::vector<const InterfaceTable*>& out) {
    out.insert(out.end(), {&kState, &kItems, &kSync, &kAsync, &kCallback, &kPublic});
}

}  // namespace com::remote
