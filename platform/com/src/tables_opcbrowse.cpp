// The address-space interfaces that cross to a local server: item
// properties, the browser and the text enumerator it hands out.
#include "tables.h"
#include "tables_enumerator.h"
#include "wirevalues.h"

#include <opcda/opcda.h>

namespace com::remote {
namespace {

using channel::Reader;
using channel::Writer;

// Serves ChangeBrowsePosition, whose reply carries nothing but its status. It reads nothing and
// reports success, so it must not be used for a method whose stub writes results.
bool noResults(Reader&) { return true; }

// Writes a presence flag, then the texts, without the count, so the reader has to know the count
// already. A null array becomes the single byte 0. The array is consumed: it is freed here after
// its texts have gone to writeText, and the caller must not touch it afterwards.
void writeTaskTexts(Writer& out, OLECHAR** texts, DWORD count) {
    out.u8(texts ? 1 : 0);
    for (DWORD i = 0; texts && i < count; ++i) writeText(out, texts[i]);
    CoTaskMemFree(texts);
}

// Frees an array whose texts are not going to be sent or handed out. A null array and null entries
// are both accepted, because CoTaskMemFree ignores null, so it also suits a half-filled array.
void freeTaskTexts(OLECHAR** texts, DWORD count) {
    for (DWORD i = 0; texts && i < count; ++i) CoTaskMemFree(texts[i]);
    CoTaskMemFree(texts);
}

// Reads what writeTaskTexts wrote. When the array was absent it returns true and leaves target
// untouched, so callers start from a null pointer. The count comes from the caller and must equal
// the one the sender used, or the fields that follow are misread.
bool readTaskTexts(Reader& in, DWORD count, OLECHAR*** target) {
    bool present = false;
    if (!readFlag(in, present)) return false;
    if (!present) return true;
    // Checks the count against the message before it sizes an allocation, reckoning at least 4
    // bytes for each text.
    if (!countFits(in, count, sizeof(DWORD))) return false;
    // A count of 0 still allocates one slot, so an array that was present but empty reaches the
    // caller as a non-null pointer, distinct from an absent one.
    auto* texts = static_cast<OLECHAR**>(CoTaskMemAlloc(std::max<DWORD>(count, 1) * sizeof(OLECHAR*)));
    if (!texts) return false;
    // The slots are nulled in a pass of their own. If text 2 of 5 fails to read, freeTaskTexts
    // walks all 5 slots and must find null, not garbage, in the unread ones.
    for (DWORD i = 0; i < count; ++i) texts[i] = nullptr;
    for (DWORD i = 0; i < count; ++i) {
        if (!readTaskText(in, texts[i])) {
            freeTaskTexts(texts, count);
            return false;
        }
    }
    // A null target means the texts had to be consumed from the message but nobody takes them, so
    // they are freed at once.
    if (target) *target = texts; else freeTaskTexts(texts, count);
    return true;
}

// Clears each variant before freeing the array, since a variant may own a string, an array or an
// interface reference. Every slot must have been initialised, because VariantClear acts on
// whatever type tag it finds.
void freeValues(VARIANT* values, DWORD count) {
    for (DWORD i = 0; values && i < count; ++i) VariantClear(&values[i]);
    CoTaskMemFree(values);
}

// ---- IOPCItemProperties ------------------------------------------------------------
enum PropertiesMethod : DWORD { kQueryAvailable, kGetProperties, kLookupIds, kPropertiesMethods };

// Runs in the caller's process. Each method writes its arguments in the order propertiesStub reads
// them, sends them, and unpacks the reply in a lambda given to finishCall. Results are
// task-allocated here and become the caller's to free.
class PropertiesProxy final : public Proxy<IOPCItemProperties> {
public:
    using Proxy::Proxy;
    HRESULT QueryAvailableProperties(LPWSTR_OPC szItemID, DWORD* pdwCount, DWORD** ppPropertyIDs,
                                     OLECHAR*** ppDescriptions, VARTYPE** ppvtDataTypes) override {
        // The array pointers are cleared before anything can fail, so after an error the caller
        // finds null in them and does not free a stale address.
        if (ppPropertyIDs) *ppPropertyIDs = nullptr;
        if (ppDescriptions) *ppDescriptions = nullptr;
        if (ppvtDataTypes) *ppvtDataTypes = nullptr;
        Writer args;
        args.text(szItemID);
        // One byte per output pointer, in parameter order, tells the other side which outputs were
        // requested. The stub reads them into given[0] to given[3], so the order here fixes the
        // meaning of those indexes.
        for (const void* given : {static_cast<const void*>(pdwCount), static_cast<const void*>(ppPropertyIDs),
                                  static_cast<const void*>(ppDescriptions), static_cast<const void*>(ppvtDataTypes)})
            args.u8(given ? 1 : 0);
        std::vector<BYTE> reply;
        const HRESULT hr = call(kQueryAvailable, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) {
            DWORD count = 0;
            // The count comes first because the three arrays after it carry none of their own. A
            // null count is rejected, as it could not size them.
            if (!in.count(count, sizeof(DWORD)) || count == channel::kNullCount) return false;
            DWORD* ids = nullptr;
            OLECHAR** descriptions = nullptr;
            VARTYPE* types = nullptr;
            // The reads stop at the first failure, which leaves later pointers null, so the
            // cleanup can free all three without knowing which one failed.
            if (!readResultWords(in, count, &ids) || !readTaskTexts(in, count, &descriptions) ||
                !readResultWords(in, count, &types)) {
                CoTaskMemFree(ids);
                freeTaskTexts(descriptions, count);
                CoTaskMemFree(types);
                return false;
            }
            // The caller's pointers are filled once all three arrays have been read, so a broken
            // reply never leaves it with some arrays set. An array it did not ask for is freed
            // instead.
            if (pdwCount) *pdwCount = count;
            if (ppPropertyIDs) *ppPropertyIDs = ids; else CoTaskMemFree(ids);
            if (ppDescriptions) *ppDescriptions = descriptions; else freeTaskTexts(descriptions, count);
            if (ppvtDataTypes) *ppvtDataTypes = types; else CoTaskMemFree(types);
            return true;
        });
    }
    HRESULT GetItemProperties(LPWSTR_OPC szItemID, DWORD dwCount, DWORD* pdwPropertyIDs, VARIANT** ppvData,
                              HRESULT** ppErrors) override {
        if (ppvData) *ppvData = nullptr;
        if (ppErrors) *ppErrors = nullptr;
        // A null id array is accepted with a count of 0, where it is never read.
        if (dwCount && !pdwPropertyIDs) return E_INVALIDARG;
        Writer args;
        args.text(szItemID);
        writeWords(args, pdwPropertyIDs, dwCount);
        args.u8(ppvData ? 1 : 0);
        args.u8(ppErrors ? 1 : 0);
        std::vector<BYTE> reply;
        const HRESULT hr = call(kGetProperties, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) {
            VARIANT* values = nullptr;
            if (!readValues(in, dwCount, &values)) return false;
            // By now the values belong to this lambda. If the error codes cannot be read, they
            // have to be released here because the caller has not been given them yet.
            if (!readResultWords(in, dwCount, ppErrors)) {
                freeValues(values, dwCount);
                return false;
            }
            if (ppvData) *ppvData = values; else freeValues(values, dwCount);
            return true;
        });
    }
    HRESULT LookupItemIDs(LPWSTR_OPC szItemID, DWORD dwCount, DWORD* pdwPropertyIDs, OLECHAR*** ppszNewItemIDs,
                          HRESULT** ppErrors) override {
        if (ppszNewItemIDs) *ppszNewItemIDs = nullptr;
        if (ppErrors) *ppErrors = nullptr;
        if (dwCount && !pdwPropertyIDs) return E_INVALIDARG;
        Writer args;
        args.text(szItemID);
        writeWords(args, pdwPropertyIDs, dwCount);
        args.u8(ppszNewItemIDs ? 1 : 0);
        args.u8(ppErrors ? 1 : 0);
        std::vector<BYTE> reply;
        const HRESULT hr = call(kLookupIds, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) {
            // The array is held locally until the error codes have been read too. The caller
            // therefore receives the ids after a complete reply or not at all.
            OLECHAR** ids = nullptr;
            if (!readTaskTexts(in, dwCount, &ids)) return false;
            if (!readResultWords(in, dwCount, ppErrors)) {
                freeTaskTexts(ids, dwCount);
                return false;
            }
            if (ppszNewItemIDs) *ppszNewItemIDs = ids; else freeTaskTexts(ids, dwCount);
            return true;
        });
    }

private:
    // Follows the pattern of readTaskTexts for variants: a flag, then count values. The smallest
    // variant is taken to be its 2-byte type tag, so 100 values need at least 200 bytes left in
    // the message.
    static bool readValues(Reader& in, DWORD count, VARIANT** target) {
        bool present = false;
        if (!readFlag(in, present)) return false;
        if (!present) return true;
        if (!countFits(in, count, sizeof(VARTYPE))) return false;
        auto* values = static_cast<VARIANT*>(CoTaskMemAlloc(std::max<DWORD>(count, 1) * sizeof(VARIANT)));
        if (!values) return false;
        // All variants are initialised before the first is read, so that freeValues can clear the
        // whole array when a later one fails.
        for (DWORD i = 0; i < count; ++i) VariantInit(&values[i]);
        for (DWORD i = 0; i < count; ++i) {
            if (!readVariant(in, values[i])) {
                freeValues(values, count);
                return false;
            }
        }
        *target = values;
        return true;
    }
};

// Runs beside the real object. A false return means the request could not be decoded or the method
// is unknown, while the object's own failure travels in status with a true return. Arguments are
// decoded to the end before the object is called, so a malformed request has no effect on it.
bool propertiesStub(IUnknown* object, DWORD method, Reader& in, Connection&, HRESULT& status, Writer& out) {
    auto* properties = static_cast<IOPCItemProperties*>(object);
    std::u16string id;
    const OLECHAR* idPointer = nullptr;
    if (!readText(in, id, idPointer)) return false;
    // The interface takes a non-const string, hence the cast. The text is backed by id, which
    // therefore has to live until the call has returned.
    auto* itemId = const_cast<OLECHAR*>(idPointer);
    if (method == kQueryAvailable) {
        bool given[4] = {};
        for (bool& flag : given)
            if (!readFlag(in, flag)) return false;
        if (!in.finished()) return false;
        DWORD count = 0;
        DWORD* ids = nullptr;
        OLECHAR** descriptions = nullptr;
        VARTYPE* types = nullptr;
        status = properties->QueryAvailableProperties(itemId, givenOrNull(given[0], count), given[1] ? &ids : nullptr,
                                                      given[2] ? &descriptions : nullptr,
                                                      given[3] ? &types : nullptr);
        // The count is written whatever status says, and ahead of the arrays, because the proxy
        // needs it to read them.
        out.u32(count);
        writeResultWords(out, ids, count);
        writeTaskTexts(out, descriptions, count);
        writeResultWords(out, types, count);
        return true;
    }
    std::vector<DWORD> ids;
    bool wantsResults = false, wantsErrors = false;
    if (!readWords(in, ids) || !readFlag(in, wantsResults) || !readFlag(in, wantsErrors) || !in.finished())
        return false;
    // All three later steps depend on this count: the call, the values written back and the error
    // codes. It is not echoed in the reply, as the proxy uses its own dwCount.
    const DWORD count = static_cast<DWORD>(ids.size());
    DWORD* given = ids.empty() ? nullptr : ids.data();
    HRESULT* errors = nullptr;
    if (method == kGetProperties) {
        VARIANT* values = nullptr;
        status = properties->GetItemProperties(itemId, count, given, &values, &errors);
        // The loop below repeats this condition exactly. A flag of 0 must be followed by no
        // values, or the proxy would take them for the error codes.
        out.u8(values && wantsResults ? 1 : 0);
        for (DWORD i = 0; values && wantsResults && i < count; ++i) {
            // A value that cannot cross is replaced by an empty one. Dropping it would shift the
            // rest: with three values and the second left out, the proxy would read the third as
            // the second and run into the error codes.
            if (!writeVariant(out, values[i])) {
                VARIANT empty;
                VariantInit(&empty);
                writeVariant(out, empty);
            }
        }
        freeValues(values, count);
    } else if (method == kLookupIds) {
        OLECHAR** newIds = nullptr;
        status = properties->LookupItemIDs(itemId, count, given, &newIds, &errors);
        // The object is given a real pointer even if the caller wanted no ids. The unwanted ids
        // are released and the pointer nulled, which makes writeTaskTexts send just the absent
        // flag.
        if (!wantsResults) {
            freeTaskTexts(newIds, count);
            newIds = nullptr;
        }
        writeTaskTexts(out, newIds, count);
    } else {
        // Reached before the object has been called, so there is nothing to release.
        return false;
    }
    if (!wantsErrors) {
        CoTaskMemFree(errors);
        errors = nullptr;
    }
    writeResultWords(out, errors, count);
    return true;
}

extern const InterfaceTable kProperties;
// Joins the two halves for one interface: its IID, the number of methods, a factory for the proxy
// and the stub. The method count is the last enumerator, so new methods go before it, and the
// enumerator values are what both sides exchange as method numbers.
const InterfaceTable kProperties{
    &IID_IOPCItemProperties, kPropertiesMethods,
    [](const std::shared_ptr<Connection>& c, DWORD id) -> ProxyBase* {
        return new PropertiesProxy(c, id, kProperties);
    },
    propertiesStub};

// ---- IEnumString -----------------------------------------------------------------------
// The texts are task-allocated; the side that sends one frees it.
struct TextElement {
    using Item = OLECHAR*;
    static void write(Writer& out, Connection&, OLECHAR*& item) { writeText(out, item); }
    static bool read(Reader& in, Connection&, OLECHAR*& item) { return readTaskText(in, item); }
    // Nulls the pointer after freeing, so dropping the same element twice does no harm.
    static void drop(OLECHAR*& item) {
        CoTaskMemFree(item);
        item = nullptr;
    }
};

extern const InterfaceTable kEnumString;
// The enumerator protocol is the shared template code; TextElement supplies just the reading,
// writing and releasing of one text. The proxy and the stub must be given the same element type to
// agree on the layout.
const InterfaceTable kEnumString{
    &IID_IEnumString, enumerators::kMethods,
    [](const std::shared_ptr<Connection>& c, DWORD id) -> ProxyBase* {
        return new enumerators::ElementProxy<IEnumString, TextElement>(c, id, kEnumString);
    },
    [](IUnknown* object, DWORD method, Reader& in, Connection& connection, HRESULT& status, Writer& out) {
        return enumerators::elementStub<IEnumString, TextElement>(object, method, in, connection, status, out,
                                                                  IID_IEnumString);
    }};

// ---- IOPCBrowseServerAddressSpace ------------------------------------------------------
enum BrowseMethod : DWORD {
    // These values travel as method numbers, starting at 0 here. Reordering them changes the
    // meaning of a call unless both sides change together.
    kQueryOrganization,
    kChangeBrowsePosition,
    kBrowseItemIds,
    kGetItemId,
    kBrowseAccessPaths,
    // Must stay last: with five methods before it, it has the value 5, which kBrowse uses as the
    // method count.
    kBrowseMethods
};

// The browse position is not held here; it lives in the remote object. ChangeBrowsePosition and
// the browse calls after it must therefore go through to the same object in the caller's order.
class BrowseProxy final : public Proxy<IOPCBrowseServerAddressSpace> {
public:
    using Proxy::Proxy;
    HRESULT QueryOrganization(OPCNAMESPACETYPE* pNameSpaceType) override {
        Writer args;
        args.u8(pNameSpaceType ? 1 : 0);
        std::vector<BYTE> reply;
        const HRESULT hr = call(kQueryOrganization, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) {
            DWORD type = 0;
            if (!in.u32(type)) return false;
            // The type is read even when the caller passed null, because the stub writes it in
            // either case.
            if (pNameSpaceType) *pNameSpaceType = static_cast<OPCNAMESPACETYPE>(type);
            return true;
        });
    }
    HRESULT ChangeBrowsePosition(OPCBROWSEDIRECTION dwBrowseDirection, LPCWSTR_OPC szString) override {
        Writer args;
        args.u32(static_cast<DWORD>(dwBrowseDirection));
        args.text(szString);
        std::vector<BYTE> reply;
        return finishCall(*this, call(kChangeBrowsePosition, args, reply), reply, noResults);
    }
    HRESULT BrowseOPCItemIDs(OPCBROWSETYPE dwBrowseFilterType, LPCWSTR_OPC szFilterCriteria, VARTYPE vtDataTypeFilter,
                             DWORD dwAccessRightsFilter, IEnumString** ppIEnumString) override {
        if (ppIEnumString) *ppIEnumString = nullptr;
        Writer args;
        args.u32(static_cast<DWORD>(dwBrowseFilterType));
        args.text(szFilterCriteria);
        args.u16(vtDataTypeFilter);
        args.u32(dwAccessRightsFilter);
        args.u8(ppIEnumString ? 1 : 0);
        // The result is an interface, not data, so interfaceCall handles the reply. The stub's
        // counterpart is writeWantedInterface, and the two have to be used as a pair.
        return interfaceCall(*this, kBrowseItemIds, args, ppIEnumString);
    }
    HRESULT GetItemID(LPWSTR_OPC szItemDataID, OLECHAR** szItemID) override {
        if (szItemID) *szItemID = nullptr;
        Writer args;
        args.text(szItemDataID);
        args.u8(szItemID ? 1 : 0);
        std::vector<BYTE> reply;
        const HRESULT hr = call(kGetItemId, args, reply);
        return finishCall(*this, hr, reply, [&](Reader& in) {
            OLECHAR* text = nullptr;
            if (!readTaskText(in, text)) return false;
            if (szItemID) *szItemID = text; else CoTaskMemFree(text);
            return true;
        });
    }
    HRESULT BrowseAccessPaths(LPCWSTR_OPC szItemID, IEnumString** ppIEnumString) override {
        if (ppIEnumString) *ppIEnumString = nullptr;
        Writer args;
        args.text(szItemID);
        args.u8(ppIEnumString ? 1 : 0);
        return interfaceCall(*this, kBrowseAccessPaths, args, ppIEnumString);
    }

};

// Follows the same contract as propertiesStub: false for a request that cannot be decoded, true
// once the object has been called. It needs the connection as well, because two of its methods
// return an enumerator.
bool browseStub(IUnknown* object, DWORD method, Reader& in, Connection& connection, HRESULT& status, Writer& out) {
    auto* browser = static_cast<IOPCBrowseServerAddressSpace*>(object);
    switch (method) {
    case kQueryOrganization: {
        bool wantsType = false;
        if (!readFlag(in, wantsType) || !in.finished()) return false;
        // Has a valid starting value because it is written to the reply even if the object fails
        // or the caller did not want it.
        OPCNAMESPACETYPE type = OPC_NS_FLAT;
        status = browser->QueryOrganization(givenOrNull(wantsType, type));
        out.u32(static_cast<DWORD>(type));
        return true;
    }
    case kChangeBrowsePosition: {
        DWORD direction = 0;
        std::u16string text;
        const OLECHAR* pointer = nullptr;
        if (!in.u32(direction) || !readText(in, text, pointer) || !in.finished()) return false;
        status = browser->ChangeBrowsePosition(static_cast<OPCBROWSEDIRECTION>(direction), pointer);
        return true;
    }
    case kBrowseItemIds:
    case kBrowseAccessPaths: {
        DWORD filterType = 0, rights = 0;
        VARTYPE typeFilter = 0;
        std::u16string text;
        const OLECHAR* pointer = nullptr;
        bool wantsTexts = false;
        const bool items = method == kBrowseItemIds;
        // The two methods share one decoder. BrowseOPCItemIDs sends filter type, text, data type,
        // rights and flag; BrowseAccessPaths sends text and flag. The items tests skip the extra
        // fields, and the left-to-right evaluation is what keeps the reads in wire order.
        if ((items && !in.u32(filterType)) || !readText(in, text, pointer) ||
            (items && (!in.u16(typeFilter) || !in.u32(rights))) || !readFlag(in, wantsTexts) || !in.finished())
            return false;
        IEnumString* texts = nullptr;
        // The object gets a real pointer even when the caller passed null; wantsTexts goes to
        // writeWantedInterface, which deals with the enumerator afterwards.
        status = items ? browser->BrowseOPCItemIDs(static_cast<OPCBROWSETYPE>(filterType), pointer, typeFilter,
                                                   rights, &texts)
                       : browser->BrowseAccessPaths(pointer, &texts);
        writeWantedInterface(connection, out, wantsTexts, texts, IID_IEnumString, status);
        return true;
    }
    case kGetItemId: {
        std::u16string text;
        const OLECHAR* pointer = nullptr;
        bool wantsId = false;
        if (!readText(in, text, pointer) || !readFlag(in, wantsId) || !in.finished()) return false;
        OLECHAR* id = nullptr;
        // Unlike the enumerators, an unwanted id is not requested from the object at all. The
        // variable then stays null and a null text is sent, which keeps the reply's layout the
        // same.
        status = browser->GetItemID(const_cast<OLECHAR*>(pointer), wantsId ? &id : nullptr);
        writeText(out, id);
        return true;
    }
    }
    return false;
}

extern const InterfaceTable kBrowse;
const InterfaceTable kBrowse{
    &IID_IOPCBrowseServerAddressSpace, kBrowseMethods,
    [](const std::shared_ptr<Connection>& c, DWORD id) -> ProxyBase* { return new BrowseProxy(c, id, kBrowse); },
    browseStub};

}  // namespace

// Appends to the list and keeps what is there. The addresses stay valid because the tables have
// static storage.
void opcBrowseTables(std::vector<const InterfaceTable*>& out) {
    out.insert(out.end(), {&kProperties, &kEnumString, &kBrowse});
}

}  // namespace com::remote
