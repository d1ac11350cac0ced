// The DA 1.0 delivery that crosses to a local server: the group's data
// object (advise connections and the stream it gives on request), the
// client's advise sink, and the DA 1.0 asynchronous I/O that answers
// through them. A clipboard format crosses by its registered name, as each
// process numbers names of its own; a medium crosses as the bytes of its
// global block.
#include "tables.h"
#include "wirevalues.h"

#include <com/objidl.h>
#include <opcda/opcda.h>
#include <win32/clipformat.h>
#include <win32/memory.h>

#include <cstring>

namespace com::remote {
namespace {

using channel::Reader;
using channel::Writer;

// For methods that return only a status. finishCall still requires the reply to be fully read, so
// a successful reply carrying bytes closes the connection.
bool noResults(Reader&) { return true; }

// Blocks larger than this are not carried.
constexpr DWORD kLargestBlock = channel::kLargestPayload / 2;

// A format: its registered name, or (for the system's fixed formats) an
// empty name and its number.
void writeFormat(Writer& out, const FORMATETC& format) {
    char name[256] = {};
    // The result is 0 for the system's fixed formats, which have no registered name. CF_TEXT
    // therefore crosses as length 0 and number 1, while a registered format crosses as its length,
    // its characters and number 0. The buffer leaves room for 255 characters and a terminator, the
    // same limit readFormat enforces.
    const int length = GetClipboardFormatName(format.cfFormat, name, sizeof name);
    out.u32(static_cast<DWORD>(length > 0 ? length : 0));
    if (length > 0) out.raw(name, static_cast<std::size_t>(length));
    out.u16(length > 0 ? 0 : format.cfFormat);
    out.u32(format.dwAspect);
    out.i32(format.lindex);
    out.u32(format.tymed);
}

// Target devices never cross: a format naming one is refused by the proxy.
bool readFormat(Reader& in, FORMATETC& format) {
    // Clearing the whole structure leaves ptd null, so the receiving object never sees a target
    // device.
    format = FORMATETC{};
    DWORD length = 0;
    // At most 255 characters fit beside the terminator that the zero-filled buffer supplies.
    if (!in.count(length, 1) || length == channel::kNullCount || length > 255) return false;
    char name[256] = {};
    WORD number = 0;
    if ((length && !in.raw(name, length)) || !in.u16(number) || !in.u32(format.dwAspect) || !in.i32(format.lindex) ||
        !in.u32(format.tymed))
        return false;
    if (length) {
        // Registration stops at the first zero, so a name with one inside would silently register
        // a shorter, different format.
        if (std::memchr(name, 0, length)) return false;
        // Registering a name that already exists returns its existing number, so repeated calls
        // for the same format agree. The number sent beside a name is ignored.
        number = static_cast<WORD>(RegisterClipboardFormat(name));
        if (!number) return false;
    } else if (number >= 0xC000) {
        return false;  // a registered number means nothing in another process
    }
    format.cfFormat = number;
    return true;
}

// A medium: its type and, for a global block, the block's bytes.
bool writeMedium(Writer& out, const STGMEDIUM* medium) {
    // A medium of another kind is sent as an empty one and still counts as success, so the
    // receiver has to expect TYMED_NULL.
    if (!medium || medium->tymed != TYMED_HGLOBAL || !medium->hGlobal) {
        out.u32(TYMED_NULL);
        return true;
    }
    const SIZE_T size = GlobalSize(medium->hGlobal);
    // Checked before anything is written, so a refusal leaves the message as it was. The limit
    // also makes the later cast of the size to 32 bits lossless.
    if (size > kLargestBlock) return false;
    const void* data = GlobalLock(medium->hGlobal);
    if (!data && size) return false;
    out.u32(TYMED_HGLOBAL);
    out.u32(static_cast<DWORD>(size));
    out.raw(data, size);
    GlobalUnlock(medium->hGlobal);
    return true;
}

// The block is this process's own; the receiver frees it.
bool readMedium(Reader& in, STGMEDIUM& medium) {
    // Starts as an empty medium, and the block is stored only once it is filled. A failed read
    // therefore leaves the caller nothing to release.
    medium = STGMEDIUM{};
    DWORD type = 0;
    if (!in.u32(type)) return false;
    if (type == TYMED_NULL) return true;
    DWORD size = 0;
    if (type != TYMED_HGLOBAL || !in.count(size, 1) || size == channel::kNullCount) return false;
    // A movable allocation of zero bytes has no memory behind it, so an empty block is given one
    // byte.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
    if (!block) return false;
    void* data = GlobalLock(block);
    const bool read = size == 0 || (data && in.raw(data, size));
    GlobalUnlock(block);
    if (!read) {
        GlobalFree(block);
        return false;
    }
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = block;
    return true;
}

// ---- IDataObject -------------------------------------------------------------------
enum DataMethod : DWORD {
    kGetData,
    kGetDataHere,
    kQueryGetData,
    kGetCanonicalFormatEtc,
    kSetData,
    kEnumFormatEtc,
    kDAdvise,
    kDUnadvise,
    kEnumDAdvise,
    kDataMethods
};

// The client's side of the data object. Only the format query, the data request and the two advise
// calls cross; the other methods return a fixed code without a round trip.
class DataProxy final : public Proxy<IDataObject> {
public:
    using Proxy::Proxy;
    HRESULT GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) override {
        if (!pformatetcIn || !pmedium) return E_INVALIDARG;
        *pmedium = STGMEDIUM{};
        // writeFormat has no field for the target device, so sending the format anyway would ask
        // the server for something else.
        if (pformatetcIn->ptd) return DV_E_FORMATETC;
        Writer args;
        writeFormat(args, *pformatetcIn);
        std::vector<BYTE> reply;
        const HRESULT hr = call(kGetData, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) { return readMedium(in, *pmedium); });
    }
    HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT QueryGetData(FORMATETC* pformatetc) override {
        if (!pformatetc) return E_INVALIDARG;
        if (pformatetc->ptd) return DV_E_FORMATETC;
        Writer args;
        writeFormat(args, *pformatetc);
        std::vector<BYTE> reply;
        return finishCall(*this, call(kQueryGetData, args, reply), reply, noResults);
    }
    HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    // The stub reads the format, the flags and the sink in exactly this order. The connection
    // number is zeroed first, so the early failures below leave no stale value with the caller.
    HRESULT DAdvise(FORMATETC* pformatetc, DWORD advf, IAdviseSink* pAdvSink, DWORD* pdwConnection) override {
        if (!pformatetc || !pAdvSink || !pdwConnection) return E_INVALIDARG;
        *pdwConnection = 0;
        if (pformatetc->ptd) return DV_E_FORMATETC;
        Writer args;
        writeFormat(args, *pformatetc);
        args.u32(advf);
        const HRESULT sent = connection().writeInterface(args, pAdvSink, IID_IAdviseSink);
        if (FAILED(sent)) return sent;
        std::vector<BYTE> reply;
        const HRESULT hr = call(kDAdvise, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) { return in.u32(*pdwConnection); });
    }
    HRESULT DUnadvise(DWORD dwConnection) override {
        Writer args;
        args.u32(dwConnection);
        std::vector<BYTE> reply;
        return finishCall(*this, call(kDUnadvise, args, reply), reply, noResults);
    }
    HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
};

// The server's side: it reads the arguments, calls the real object and writes the results. A false
// return means the request itself was malformed, while a method's own failure travels in status.
bool dataStub(IUnknown* object, DWORD method, Reader& in, Connection& connection, HRESULT& status, Writer& out) {
    auto* data = static_cast<IDataObject*>(object);
    FORMATETC format{};
    switch (method) {
    case kGetData: {
        if (!readFormat(in, format) || !in.finished()) return false;
        STGMEDIUM medium{};
        status = data->GetData(&format, &medium);
        // The data was produced but cannot be carried, so the call becomes a failure and the proxy
        // does not look for a medium in the reply.
        if (SUCCEEDED(status) && !writeMedium(out, &medium)) status = E_OUTOFMEMORY;
        // The stub owns what GetData returned, whether or not it could be written. After a failure
        // it is released only if the object filled in a medium all the same.
        if (SUCCEEDED(status) || medium.tymed != TYMED_NULL) ReleaseStgMedium(&medium);
        return true;
    }
    case kQueryGetData:
        if (!readFormat(in, format) || !in.finished()) return false;
        status = data->QueryGetData(&format);
        return true;
    case kDAdvise: {
        DWORD advf = 0;
        void* sink = nullptr;
        if (!readFormat(in, format) || !in.u32(advf) || !connection.readInterface(in, &sink)) return false;
        // The sink has been received by now, so rejecting trailing bytes must also give back its
        // reference.
        if (!in.finished()) {
            if (sink) static_cast<IUnknown*>(sink)->Release();
            return false;
        }
        DWORD advise = 0;
        status = data->DAdvise(&format, advf, static_cast<IAdviseSink*>(sink), &advise);
        // Drops the stub's reference whatever the outcome; an object that accepted the advise
        // holds one of its own.
        if (sink) static_cast<IUnknown*>(sink)->Release();
        // Written even after a failure, when it is normally 0. The proxy reads results only from a
        // successful call.
        out.u32(advise);
        return true;
    }
    case kDUnadvise: {
        DWORD advise = 0;
        if (!in.u32(advise) || !in.finished()) return false;
        status = data->DUnadvise(advise);
        return true;
    }
    }
    return false;  // the proxy answers the others itself
}

extern const InterfaceTable kData;
// The factory passes each new proxy this same table, which ties the interface's id, its method
// count and its stub together.
const InterfaceTable kData{
    &IID_IDataObject, kDataMethods,
    [](const std::shared_ptr<Connection>& c, DWORD id) -> ProxyBase* { return new DataProxy(c, id, kData); },
    dataStub};

// ---- IAdviseSink ---------------------------------------------------------------------
enum SinkMethod : DWORD { kOnDataChange, kOnViewChange, kOnRename, kOnSave, kOnClose, kSinkMethods };

// The notices have no result; each still waits for its answer, so that a
// stream reaches the sink before the next one is made.
class AdviseSinkProxy final : public Proxy<IAdviseSink> {
public:
    using Proxy::Proxy;
    // The method returns nothing, so a notice that cannot be sent is dropped: one with a target
    // device, or one whose block is too large or cannot be locked.
    void OnDataChange(FORMATETC* pFormatetc, STGMEDIUM* pStgmed) override {
        if (!pFormatetc || pFormatetc->ptd) return;
        Writer args;
        writeFormat(args, *pFormatetc);
        if (!writeMedium(args, pStgmed)) return;
        std::vector<BYTE> reply;
        finishCall(*this, call(kOnDataChange, args, reply), reply, noResults);
    }
    void OnViewChange(DWORD dwAspect, LONG lindex) override {
        Writer args;
        args.u32(dwAspect);
        args.i32(lindex);
        std::vector<BYTE> reply;
        finishCall(*this, call(kOnViewChange, args, reply), reply, noResults);
    }
    void OnRename(IUnknown*) override {}
    void OnSave() override { notice(kOnSave); }
    void OnClose() override { notice(kOnClose); }

private:
    // Sends a notice without arguments and waits for the reply, which must be empty. The status is
    // discarded, as the interface has no way to report it.
    void notice(DWORD method) {
        std::vector<BYTE> reply;
        finishCall(*this, call(method, Writer{}, reply), reply, noResults);
    }
};

bool adviseSinkStub(IUnknown* object, DWORD method, Reader& in, Connection&, HRESULT& status, Writer&) {
    auto* sink = static_cast<IAdviseSink*>(object);
    // Sink methods return nothing, so delivery itself counts as success.
    status = S_OK;
    switch (method) {
    case kOnDataChange: {
        FORMATETC format{};
        STGMEDIUM medium{};
        if (!readFormat(in, format) || !readMedium(in, medium)) return false;
        if (!in.finished()) {
            // readMedium has already allocated the block, so this exit has to free it. When
            // readMedium itself fails, it has cleaned up after itself.
            ReleaseStgMedium(&medium);
            return false;
        }
        // The sender owns the medium it notifies of; here that is this copy.
        sink->OnDataChange(&format, &medium);
        // Frees the copy as soon as the sink returns, so a sink that wants the data later must
        // take its own copy during the call.
        ReleaseStgMedium(&medium);
        return true;
    }
    case kOnViewChange: {
        DWORD aspect = 0;
        LONG index = 0;
        if (!in.u32(aspect) || !in.i32(index) || !in.finished()) return false;
        sink->OnViewChange(aspect, index);
        return true;
    }
    case kOnSave:
    case kOnClose:
        if (!in.finished()) return false;
        method == kOnSave ? sink->OnSave() : sink->OnClose();
        return true;
    }
    return false;  // renames do not cross
}

extern const InterfaceTable kAdviseSink;
const InterfaceTable kAdviseSink{
    &IID_IAdviseSink, kSinkMethods,
    [](const std::shared_ptr<Connection>& c, DWORD id) -> ProxyBase* {
        return new AdviseSinkProxy(c, id, kAdviseSink);
    },
    adviseSinkStub};

// ---- IOPCAsyncIO -----------------------------------------------------------------------
enum Async1Method : DWORD { kRead, kWrite, kRefresh, kCancel, kAsync1Methods };

class Async1Proxy final : public Proxy<IOPCAsyncIO> {
public:
    using Proxy::Proxy;
    HRESULT Read(DWORD dwConnection, OPCDATASOURCE dwSource, DWORD dwCount, OPCHANDLE* phServer,
                 DWORD* pTransactionID, HRESULT** ppErrors) override {
        Writer args;
        args.u32(dwConnection);
        args.u32(static_cast<DWORD>(dwSource));
        return request(kRead, args, dwCount, phServer, nullptr, pTransactionID, ppErrors);
    }
    HRESULT Write(DWORD dwConnection, DWORD dwCount, OPCHANDLE* phServer, VARIANT* pItemValues, DWORD* pTransactionID,
                  HRESULT** ppErrors) override {
        // A null array must be caught here, because request takes null values to mean a read and
        // would send no variants.
        if (dwCount && !pItemValues) return E_INVALIDARG;
        Writer args;
        args.u32(dwConnection);
        return request(kWrite, args, dwCount, phServer, pItemValues, pTransactionID, ppErrors);
    }
    HRESULT Refresh(DWORD dwConnection, OPCDATASOURCE dwSource, DWORD* pTransactionID) override {
        Writer args;
        args.u32(dwConnection);
        args.u32(static_cast<DWORD>(dwSource));
        // Tells the stub whether to pass the server a null pointer, so that the server sees the
        // same choice the client made. The reply carries a number either way, 0 if none was asked
        // for.
        args.u8(pTransactionID ? 1 : 0);
        std::vector<BYTE> reply;
        const HRESULT hr = call(kRefresh, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) {
            DWORD transaction = 0;
            if (!in.u32(transaction)) return false;
            if (pTransactionID) *pTransactionID = transaction;
            return true;
        });
    }
    HRESULT Cancel(DWORD dwTransactionID) override {
        Writer args;
        args.u32(dwTransactionID);
        std::vector<BYTE> reply;
        return finishCall(*this, call(kCancel, args, reply), reply, noResults);
    }

private:
    // Shared by Read and Write, whose callers have already put the connection, and for Read the
    // source, into args. It appends the counted handles, then for Write one variant per handle,
    // then two flags for the optional results. The variants carry no count of their own because
    // the handles' count covers them.
    HRESULT request(DWORD method, Writer& args, DWORD count, OPCHANDLE* handles, VARIANT* values, DWORD* transaction,
                    HRESULT** errors) {
        // Cleared before any check, so the caller can free the array unconditionally after a
        // failure.
        if (errors) *errors = nullptr;
        if (count && !handles) return E_INVALIDARG;
        writeWords(args, handles, count);
        for (DWORD i = 0; values && i < count; ++i)
            if (!writeVariant(args, values[i])) return DISP_E_BADVARTYPE;
        args.u8(transaction ? 1 : 0);
        args.u8(errors ? 1 : 0);
        std::vector<BYTE> reply;
        const HRESULT hr = call(method, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) {
            DWORD id = 0;
            // The error array has no length in the reply; both sides use the number of handles in
            // the request. Its presence flag may be 0, and then the caller's pointer stays null.
            if (!in.u32(id) || !readResultWords(in, count, errors)) return false;
            if (transaction) *transaction = id;
            return true;
        });
    }
};

bool async1Stub(IUnknown* object, DWORD method, Reader& in, Connection&, HRESULT& status, Writer& out) {
    auto* io = static_cast<IOPCAsyncIO*>(object);
    DWORD connection = 0, source = 0;
    // Handled first because its request holds only a transaction number, with no connection in
    // front.
    if (method == kCancel) {
        DWORD transaction = 0;
        if (!in.u32(transaction) || !in.finished()) return false;
        status = io->Cancel(transaction);
        return true;
    }
    // A write carries no source. Reading one for it would swallow the handle count and shift every
    // field after it.
    if (!in.u32(connection) || (method != kWrite && !in.u32(source))) return false;
    if (method == kRefresh) {
        bool wantsId = false;
        if (!readFlag(in, wantsId) || !in.finished()) return false;
        DWORD transaction = 0;
        status = io->Refresh(connection, static_cast<OPCDATASOURCE>(source), givenOrNull(wantsId, transaction));
        out.u32(transaction);
        return true;
    }
    std::vector<DWORD> handles;
    if (!readWords(in, handles)) return false;
    const DWORD count = static_cast<DWORD>(handles.size());
    std::vector<VARIANT> values;
    // Clears the values on every way out, including a rejected request. It is declared after the
    // vector, so it is destroyed first, while the values still exist.
    struct Clear {
        std::vector<VARIANT>& values;
        ~Clear() {
            for (VARIANT& value : values) VariantClear(&value);
        }
    } clear{values};
    if (method == kWrite) {
        // Each variant takes at least the two bytes of its type, so with 10 bytes left a count of
        // 6 is refused before the vector grows to a size the payload cannot fill.
        if (!countFits(in, count, sizeof(VARTYPE))) return false;
        values.resize(count);
        // The values are all initialised before the first is read, because a failure partway makes
        // Clear run over the whole vector.
        for (VARIANT& value : values) VariantInit(&value);
        for (VARIANT& value : values)
            if (!readVariant(in, value)) return false;
    }
    bool wantsId = false, wantsErrors = false;
    if (!readFlag(in, wantsId) || !readFlag(in, wantsErrors) || !in.finished()) return false;
    DWORD transaction = 0;
    HRESULT* errors = nullptr;
    // An empty request passes a null pointer, whatever the vector's data() returns.
    OPCHANDLE* given = handles.empty() ? nullptr : handles.data();
    status = method == kRead ? io->Read(connection, static_cast<OPCDATASOURCE>(source), count, given,
                                        givenOrNull(wantsId, transaction), &errors)
                             : io->Write(connection, count, given, values.data(), givenOrNull(wantsId, transaction),
                                         &errors);
    // The server is given a place for errors even if the client left it null, so an unwanted array
    // is freed here. The null left behind is sent as a presence flag of 0.
    if (!wantsErrors) {
        CoTaskMemFree(errors);
        errors = nullptr;
    }
    out.u32(transaction);
    // Also frees the array, so errors must not be used after this.
    writeResultWords(out, errors, count);
    return true;
}

extern const InterfaceTable kAsync1;
const InterfaceTable kAsync1{
    &IID_IOPCAsyncIO, kAsync1Methods,
    [](const std::shared_ptr<Connection>& c, DWORD id) -> ProxyBase* { return new Async1Proxy(c, id, kAsync1); },
    async1Stub};

}  // namespace

// Appends to the list without clearing it. The pointers refer to constants of static duration, so
// the receiver must not free them.
void dataAdviseTables(std::vector<const InterfaceTable*>& out) {
    out.insert(out.end(), {&kData, &kAdviseSink, &kAsync1});
}

}  // namespace com::remote
