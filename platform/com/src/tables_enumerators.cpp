// The enumerators that cross to a local server: over a point's connections,
// over a container's points, and over a group's items. Each Next carries at
// most kMostPerStep elements; a proxy asks for more in steps.
#include "tables.h"
#include "tables_enumerator.h"
#include "wirevalues.h"

#include <com/ocidl.h>
#include <opcda/opcda.h>

namespace com::remote {
namespace {

using channel::Reader;
using channel::Writer;

using enumerators::kMostPerStep;
using enumerators::kNext;

// ---- Elements --------------------------------------------------------------------------

struct ConnectionElement {
    using Item = CONNECTDATA;
    // elementStub does not drop an item once it has been written, so the reference in pUnk has to
    // be given up in here. The status of the interface write stays in a local, which keeps one
    // element from changing the status that Next itself returned.
    static void write(Writer& out, Connection& connection, CONNECTDATA& item) {
        HRESULT ignored = S_OK;
        writeOutInterface(connection, out, item.pUnk, IID_IUnknown, ignored);
        out.u32(item.dwCookie);
    }
    // A failed read must leave nothing behind, because ElementProxy::Next drops the items before
    // the failing one and not that one. That is why a cookie that cannot be read releases the
    // interface that was read just before it.
    static bool read(Reader& in, Connection& connection, CONNECTDATA& item) {
        item = CONNECTDATA{};
        void* sink = nullptr;
        if (!connection.readInterface(in, &sink)) return false;
        item.pUnk = static_cast<IUnknown*>(sink);
        if (!in.u32(item.dwCookie)) {
            drop(item);
            return false;
        }
        return true;
    }
    // Clearing the pointer after the release makes a second drop of the same item harmless.
    static void drop(CONNECTDATA& item) {
        if (item.pUnk) item.pUnk->Release();
        item.pUnk = nullptr;
    }
};

struct PointElement {
    using Item = IConnectionPoint*;
    static void write(Writer& out, Connection& connection, IConnectionPoint*& item) {
        HRESULT ignored = S_OK;
        writeOutInterface(connection, out, item, IID_IConnectionPoint, ignored);
    }
    // The slot is nulled first because it lies in the caller's array and may hold anything before
    // the read.
    static bool read(Reader& in, Connection& connection, IConnectionPoint*& item) {
        item = nullptr;
        return connection.readInterface(in, reinterpret_cast<void**>(&item));
    }
    static void drop(IConnectionPoint*& item) {
        if (item) item->Release();
        item = nullptr;
    }
};

// One task-allocated record per Next call element, as the group gives them.
struct ItemAttributesElement {
    using Item = OPCITEMATTRIBUTES*;
    // The order here is the order in which read takes the fields back, so a change must be made in
    // both. The leading 1 is the presence flag that read checks before it allocates a record.
    static void writeFields(Writer& out, const OPCITEMATTRIBUTES& item) {
        out.u8(1);
        out.text(item.szAccessPath);
        out.text(item.szItemID);
        out.i32(item.bActive);
        out.u32(item.hClient);
        out.u32(item.hServer);
        out.u32(item.dwAccessRights);
        // A record without a blob pointer counts as having no bytes, whatever its dwBlobSize says.
        // With a null pBlob and a size of 16, 0 is sent and no byte is copied from the null
        // pointer.
        const DWORD blob = item.pBlob ? item.dwBlobSize : 0;
        out.u32(blob);
        out.raw(item.pBlob, blob);
        out.u16(item.vtRequestedDataType);
        out.u16(item.vtCanonicalDataType);
        out.u32(static_cast<DWORD>(item.dwEUType));
        // When writeVariant reports failure, an empty variant takes the place of the value, so
        // that the reader still finds a variant at the end of the record.
        if (!writeVariant(out, item.vEUInfo)) out.u16(VT_EMPTY);
    }
    // Returns true with a null item when the presence flag is 0, so a caller that needs a record
    // has to test the pointer too, as ItemAttributesProxy::Next does. On failure after the
    // allocation, drop frees the partly filled record and nulls the item.
    static bool read(Reader& in, Connection&, OPCITEMATTRIBUTES*& item) {
        item = nullptr;
        bool present = false;
        if (!readFlag(in, present)) return false;
        if (!present) return true;
        auto* record = static_cast<OPCITEMATTRIBUTES*>(CoTaskMemAlloc(sizeof(OPCITEMATTRIBUTES)));
        if (!record) return false;
        *record = OPCITEMATTRIBUTES{};
        // This has to come before the first read that can fail, since drop ends in VariantClear,
        // which needs an initialised variant. The zeroed pointers serve the same end:
        // CoTaskMemFree accepts null for fields not yet reached.
        VariantInit(&record->vEUInfo);
        item = record;
        LONG active = 0;
        DWORD blob = 0, type = 0;
        if (!readTaskText(in, record->szAccessPath) || !readTaskText(in, record->szItemID) || !in.i32(active) ||
            !in.u32(record->hClient) || !in.u32(record->hServer) || !in.u32(record->dwAccessRights) ||
            !in.count(blob, 1) || blob == channel::kNullCount) {
            drop(item);
            return false;
        }
        record->bActive = active;
        if (blob) {
            record->pBlob = static_cast<BYTE*>(CoTaskMemAlloc(blob));
            if (!record->pBlob || !in.raw(record->pBlob, blob)) {
                drop(item);
                return false;
            }
            // The size is set once the bytes have arrived, so a record with an empty blob keeps a
            // null pBlob and a size of 0.
            record->dwBlobSize = blob;
        }
        if (!in.u16(record->vtRequestedDataType) || !in.u16(record->vtCanonicalDataType) || !in.u32(type) ||
            !readVariant(in, record->vEUInfo)) {
            drop(item);
            return false;
        }
        record->dwEUType = static_cast<OPCEUTYPE>(type);
        return true;
    }
    // Frees what the record points to but not the record itself, because records in an array share
    // one allocation. The text and blob pointers are not nulled, so a record may be cleared once
    // and not used afterwards.
    static void clear(OPCITEMATTRIBUTES& record) {
        CoTaskMemFree(record.szAccessPath);
        CoTaskMemFree(record.szItemID);
        CoTaskMemFree(record.pBlob);
        VariantClear(&record.vEUInfo);
    }
    static void drop(OPCITEMATTRIBUTES*& item) {
        if (!item) return;
        clear(*item);
        CoTaskMemFree(item);
        item = nullptr;
    }
};

// IEnumOPCItemAttributes hands out one array of records, not an array of
// pointers; the element type above is its view one record at a time.
class ItemAttributesProxy final : public enumerators::EnumeratorProxy<IEnumOPCItemAttributes> {
public:
    using EnumeratorProxy::EnumeratorProxy;
    // Makes one call for at most kMostPerStep records and gathers them in a single task-allocated
    // array that the caller owns. The array pointer stays null unless the whole reply could be
    // read.
    HRESULT Next(ULONG celt, OPCITEMATTRIBUTES** ppItemArray, ULONG* pceltFetched) override {
        if (!ppItemArray) return E_INVALIDARG;
        *ppItemArray = nullptr;
        const ULONG step = std::min(celt, kMostPerStep);
        Writer args;
        args.u32(step);
        std::vector<BYTE> reply;
        ULONG got = 0;
        const HRESULT hr = finishCall(*this, call(kNext, args, reply), reply, [&](Reader& in) {
            DWORD n = 0;
            if (!in.u32(n) || n > step || !countFits(in, n, 1)) return false;
            // Room for at least one record is asked for even when n is 0, so an empty result does
            // not depend on what a zero-byte allocation returns.
            auto* records = static_cast<OPCITEMATTRIBUTES*>(CoTaskMemAlloc(std::max<DWORD>(n, 1) * sizeof(OPCITEMATTRIBUTES)));
            if (!records) return false;
            for (DWORD i = 0; i < n; ++i) {
                OPCITEMATTRIBUTES* one = nullptr;
                if (!ItemAttributesElement::read(in, connection(), one) || !one) {
                    // If the third of three records fails, i is 2: records 0 and 1 are cleared and
                    // then the array is freed. The failing record needs no care here, as read has
                    // already dropped it or left it null.
                    for (DWORD k = 0; k < i; ++k) ItemAttributesElement::clear(records[k]);
                    CoTaskMemFree(records);
                    return false;
                }
                // The plain copy moves ownership of the texts, blob and variant into the array. So
                // just the emptied shell is freed; using drop here would free what the array now
                // points to.
                records[i] = *one;
                CoTaskMemFree(one);
            }
            got = n;
            *ppItemArray = records;
            return true;
        });
        if (pceltFetched) *pceltFetched = SUCCEEDED(hr) ? got : 0;
        return FAILED(hr) ? hr : (got == celt ? S_OK : S_FALSE);
    }
};

// Decodes a Next call, runs it on the real enumerator and sends the records one after another; the
// other methods go to controlStub. The request is checked to its end before the enumerator is
// touched, so a malformed one does not move its position.
bool itemAttributesStub(IUnknown* object, DWORD method, Reader& in, Connection& connection, HRESULT& status,
                        Writer& out) {
    auto* enumerator = static_cast<IEnumOPCItemAttributes*>(object);
    if (method != kNext)
        return enumerators::controlStub(enumerator, method, in, connection, status, out, IID_IEnumOPCItemAttributes);
    DWORD count = 0;
    if (!in.u32(count) || count > kMostPerStep || !in.finished()) return false;
    OPCITEMATTRIBUTES* records = nullptr;
    ULONG fetched = 0;
    status = enumerator->Next(count, &records, &fetched);
    // Without an array, or with a count above what was asked, nothing is read from the records. A
    // count of 5 for a request of 3 becomes 0.
    if (fetched > count || !records) fetched = 0;
    out.u32(SUCCEEDED(status) ? fetched : 0);
    // Records reported along with a failed status are cleared without being sent, which matches
    // the 0 written above. The array that held them is freed once, after the loop.
    for (ULONG i = 0; i < fetched; ++i) {
        OPCITEMATTRIBUTES* one = &records[i];
        if (SUCCEEDED(status)) ItemAttributesElement::writeFields(out, *one);
        ItemAttributesElement::clear(*one);
    }
    CoTaskMemFree(records);
    return true;
}

extern const InterfaceTable kConnections;
// The factory passes the new proxy the table it belongs to. kMethods stands last in its enum and
// so equals the number of methods, 4, for kNext at 0 to kClone at 3.
const InterfaceTable kConnections{
    &IID_IEnumConnections, enumerators::kMethods,
    [](const std::shared_ptr<Connection>& c, DWORD id) -> ProxyBase* {
        return new enumerators::ElementProxy<IEnumConnections, ConnectionElement>(c, id, kConnections);
    },
    [](IUnknown* object, DWORD method, Reader& in, Connection& connection, HRESULT& status, Writer& out) {
        return enumerators::elementStub<IEnumConnections, ConnectionElement>(object, method, in, connection, status,
                                                                            out, IID_IEnumConnections);
    }};

extern const InterfaceTable kPoints;
const InterfaceTable kPoints{
    &IID_IEnumConnectionPoints, enumerators::kMethods,
    [](const std::shared_ptr<Connection>& c, DWORD id) -> ProxyBase* {
        return new enumerators::ElementProxy<IEnumConnectionPoints, PointElement>(c, id, kPoints);
    },
    [](IUnknown* object, DWORD method, Reader& in, Connection& connection, HRESULT& status, Writer& out) {
        return enumerators::elementStub<IEnumConnectionPoints, PointElement>(object, method, in, connection, status,
                                                                            out, IID_IEnumConnectionPoints);
    }};

extern const InterfaceTable kItemAttributes;
// This table needs its own proxy and stub, since Next here returns one array allocated by the
// enumerator instead of filling slots the caller supplies.
const InterfaceTable kItemAttributes{
    &IID_IEnumOPCItemAttributes, enumerators::kMethods,
    [](const std::shared_ptr<Connection>& c, DWORD id) -> ProxyBase* {
        return new ItemAttributesProxy(c, id, kItemAttributes);
    },
    itemAttributesStub};

}  // namespace

// Appends to the list without clearing it. The pointers stay valid because the tables have static
// storage.
void enumeratorTables(std::vector<const InterfaceTable*>& out) {
    out.insert(out.end(), {&kConnections, &kPoints, &kItemAttributes});
}

}  // namespace com::remote
