/*
 * Walks the tag tree for browsing clients and answers item property queries by acting as a client
 * of the server itself. The browser keeps one position under a lock: ChangeBrowsePosition moves
 * it, GetItemID resolves names against it, and BrowseOPCItemIDs hands it to an enumerator with a
 * cursor and lock of its own, so later moves do not disturb an enumerator already given out.
 * QueryAvailableProperties and GetItemProperties both go through GetItemInfo, which passes them
 * task memory and variants that they must free. LookupItemIDs works from its arguments alone and
 * never contacts the server.
 */
#include <opc/AddressSpace.h>

#include <opc/OPCGroup.h>

#include "GroupSupport.h"

#include <com/unknown.h>

#include <atomic>
#include <new>
#include <string>

namespace opc {

namespace {

// The browse results of one position: its child groups (OPC_BRANCH, and
// OPC_FLAT, which lists the same) or its tags (OPC_LEAF).
class CEnumBrowseStrings final : public com::UnknownImpl<IEnumString, IID_IEnumString> {
public:
    CEnumBrowseStrings(OTagGroup* group, OPCBROWSETYPE type) : m_pGroup(group), m_nType(type)
    {
        // Paired with the notice in the destructor, so an enumerator a client still holds counts
        // as a live object; every instance, clones included, passes through here.
        ObjectNotice(true);
    }

    // Hands out up to celt names as task memory strings the caller frees. The cursor moves only
    // past names actually copied, so when an allocation fails the call returns S_FALSE with the
    // names so far, and the next call resumes at the name that failed.
    HRESULT Next(ULONG celt, OLECHAR** rgelt, ULONG* pceltFetched) override
    {
        if (!rgelt && celt) return E_INVALIDARG;
        std::lock_guard guard(m_lock);
        ULONG fetched = 0;
        while (fetched < celt && m_nPosition < Count()) {
            rgelt[fetched] = com::taskStringFromBytes(static_cast<const char*>(NameAt(m_nPosition)));
            if (!rgelt[fetched]) break;
            ++fetched;
            ++m_nPosition;
        }
        if (pceltFetched) *pceltFetched = fetched;
        return fetched == celt ? S_OK : S_FALSE;
    }

    // Stops at the end instead of running past it, which keeps the cursor at or below Count().
    // With 5 names and the cursor at 3, Skip(4) finds 2 left, moves to 5 and returns S_FALSE.
    HRESULT Skip(ULONG celt) override
    {
        std::lock_guard guard(m_lock);
        const std::size_t left = Count() - m_nPosition;
        m_nPosition += std::min<std::size_t>(celt, left);
        return celt <= left ? S_OK : S_FALSE;
    }

    HRESULT Reset() override
    {
        std::lock_guard guard(m_lock);
        m_nPosition = 0;
        return S_OK;
    }

    HRESULT Clone(IEnumString** ppenum) override
    {
        if (!ppenum) return E_INVALIDARG;
        *ppenum = nullptr;
        auto* copy = new (std::nothrow) CEnumBrowseStrings(m_pGroup, m_nType);
        if (!copy) return E_OUTOFMEMORY;
        // This reference keeps the copy alive through QueryInterface. The Release below then
        // leaves just the caller's reference, or destroys the copy if the query failed.
        copy->AddRef();
        const HRESULT hr = copy->QueryInterface(IID_IEnumString, reinterpret_cast<void**>(ppenum));
        copy->Release();
        return hr;
    }

private:
    ~CEnumBrowseStrings() override { ObjectNotice(false); }

    bool Branches() const { return m_nType == OPC_BRANCH || m_nType == OPC_FLAT; }
    // A null group or a browse type other than the three handled counts as zero, so Next ends at
    // once and NameAt is never reached with a null group.
    std::size_t Count() const
    {
        if (!m_pGroup) return 0;
        if (Branches()) return m_pGroup->m_Groups.size();
        return m_nType == OPC_LEAF ? m_pGroup->m_Tags.size() : 0;
    }
    // k must be below Count(), since neither vector is range checked here.
    const CString& NameAt(std::size_t k) const
    {
        return Branches() ? m_pGroup->m_Groups[k]->m_strName : m_pGroup->m_Tags[k]->m_strName;
    }

    std::mutex m_lock;
    std::size_t m_nPosition = 0;
    OTagGroup* m_pGroup;
    OPCBROWSETYPE m_nType;
};

}  // namespace

HRESULT CAddressSpaceBrowser::QueryOrganization(OPCNAMESPACETYPE* pNameSpaceType)
{
    if (!pNameSpaceType) return E_INVALIDARG;
    *pNameSpaceType = OPC_NS_HIERARCHIAL;
    return S_OK;
}

// Moves one level per call and changes the position only on success. UP from the root fails with
// E_FAIL and leaves the position there; an unknown child name gives E_INVALIDARG.
HRESULT CAddressSpaceBrowser::ChangeBrowsePosition(OPCBROWSEDIRECTION dwBrowseDirection, LPCWSTR_OPC szString)
{
    std::lock_guard guard(m_lock);
    if (!m_pPosition) return E_FAIL;
    if (dwBrowseDirection == OPC_BROWSE_UP) {
        if (!m_pPosition->m_pParent) return E_FAIL;
        m_pPosition = m_pPosition->m_pParent;
        return S_OK;
    }
    const CString name = multiByte(szString);
    for (const auto& child : m_pPosition->m_Groups)
        if (child->m_strName == name) {
            m_pPosition = child.get();
            return S_OK;
        }
    return E_INVALIDARG;
}

HRESULT CAddressSpaceBrowser::BrowseOPCItemIDs(OPCBROWSETYPE dwBrowseFilterType, IEnumString** ppIEnumString)
{
    if (!ppIEnumString) return E_INVALIDARG;
    *ppIEnumString = nullptr;
    // The position is copied under the lock and the enumerator built after it is released. A null
    // position is not an error here: the client gets an enumerator that yields nothing.
    OTagGroup* position = nullptr;
    {
        std::lock_guard guard(m_lock);
        position = m_pPosition;
    }
    auto* strings = new (std::nothrow) CEnumBrowseStrings(position, dwBrowseFilterType);
    if (!strings) return E_OUTOFMEMORY;
    strings->AddRef();
    const HRESULT hr = strings->QueryInterface(IID_IEnumString, reinterpret_cast<void**>(ppIEnumString));
    strings->Release();
    return hr;
}

// Turns a name seen at the current position into a full identifier. Groups and tags are both
// accepted, so a client can also get the identifier of a branch. The full name of the group is
// joined to the name with no separator added here.
HRESULT CAddressSpaceBrowser::GetItemID(LPCWSTR_OPC szItemDataID, OLECHAR** szItemID)
{
    if (!szItemID) return E_INVALIDARG;
    *szItemID = nullptr;
    // Held to the end, so the position that was searched is also the one whose full name is used.
    std::lock_guard guard(m_lock);
    if (!m_pPosition) return E_INVALIDARG;
    const CString name = multiByte(szItemDataID);
    bool found = false;
    for (const auto& child : m_pPosition->m_Groups)
        found = found || child->m_strName == name;
    for (const auto& tag : m_pPosition->m_Tags)
        found = found || tag->m_strName == name;
    if (!found) return E_INVALIDARG;
    *szItemID = com::taskStringFromBytes(static_cast<const char*>(m_pPosition->GetFullName() + name));
    return *szItemID ? S_OK : E_OUTOFMEMORY;
}

// ---- item properties ----

namespace {

// One row of the table of offered properties.
struct Property {
    DWORD id;
    const char* description;
    VARTYPE type;  // VT_EMPTY: the type of the item's value
};
// The ids here are also the case labels in GetItemProperties, and id 2 is singled out in
// LookupItemIDs, so a new or changed row has to be matched there.
constexpr Property kProperties[] = {
    {1, "Item Canonical DataType", VT_I2}, {2, "Item Value", VT_EMPTY},       {3, "Item Quality", VT_I2},
    {4, "Item Timestamp", VT_DATE},        {5, "Item Access Rights", VT_I4}, {6, "Server Scan Rate", VT_R4},
};

// Days from 1601-01-01, where FILETIME counts from, to 1899-12-30, where DATE does.
constexpr double kFileTimeDateOffset = 109205.0;

// FILETIME counts 100 ns ticks, 864000000000 to a day, while DATE counts days with the time as a
// fraction. A time 109206.5 days after 1601-01-01 becomes 1.5, which is noon on 1899-12-31.
DATE dateFromFileTime(const FILETIME& time)
{
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined.
    const auto ticks = static_cast<ULONGLONG>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
    return static_cast<double>(ticks) / 864000000000.0 - kFileTimeDateOffset;
}

// Frees what an OPCITEMATTRIBUTES record points to, not the record itself, which the callers keep
// on the stack. A zeroed record is accepted too.
void freeAttributes(OPCITEMATTRIBUTES& attributes)
{
    CoTaskMemFree(attributes.szAccessPath);
    CoTaskMemFree(attributes.szItemID);
    VariantClear(&attributes.vEUInfo);
}

}  // namespace

// Goes through the group interfaces any client would use: add a group, add the item, then
// enumerate or read. Once the group exists, each failure falls through to the common cleanup at
// the end rather than returning early, so the group is removed on every path.
HRESULT GetItemInfo(IOPCServer* server, LPCWSTR_OPC szItemID, OPCITEMATTRIBUTES* attributes, OPCITEMSTATE* state,
                    DWORD* scanRate)
{
    OPCHANDLE groupHandle = 0;
    DWORD revised = 0;
    IOPCItemMgt* items = nullptr;
    if (FAILED(server->AddGroup(u"", FALSE, 1, 0, nullptr, nullptr, LOCALE_SYSTEM_DEFAULT, &groupHandle, &revised,
                                IID_IOPCItemMgt, reinterpret_cast<IUnknown**>(&items))) ||
        !items)
        return E_FAIL;
    // The rate reported is what the server made of a request for 1, not the 1 itself.
    if (scanRate) *scanRate = revised;
    // OPCITEMDEF takes a pointer to writable text, so the identifier is copied. The copy must
    // outlive AddItems; a null identifier becomes an empty one.
    std::u16string id = szItemID ? szItemID : u"";
    OPCITEMDEF def{};
    def.szItemID = id.data();
    def.bActive = TRUE;
    OPCITEMRESULT* results = nullptr;
    HRESULT* errors = nullptr;
    HRESULT hr = items->AddItems(1, &def, &results, &errors);
    // AddItems can succeed as a call while refusing the item, so the item's own error is checked
    // as well. Past this line, results[0] describes an item that was accepted.
    if (FAILED(hr) || !errors || FAILED(errors[0])) hr = E_FAIL;
    if (SUCCEEDED(hr) && attributes) {
        IUnknown* made = nullptr;
        hr = items->CreateEnumerator(IID_IEnumOPCItemAttributes, &made);
        if (SUCCEEDED(hr)) {
            // The pointer already is the interface asked for, merely typed as IUnknown, so the
            // detour through void changes its type and not its address.
            auto* enumerator = static_cast<IEnumOPCItemAttributes*>(static_cast<void*>(made));
            OPCITEMATTRIBUTES* records = nullptr;
            ULONG fetched = 0;
            hr = enumerator->Next(1, &records, &fetched);
            // A shallow copy: the strings and the variant inside now belong to the caller, and
            // only the array that held the record is freed below.
            if (hr == S_OK && fetched == 1) *attributes = records[0];
            else hr = E_FAIL;
            CoTaskMemFree(records);
            enumerator->Release();
        }
    }
    if (SUCCEEDED(hr) && state) {
        IOPCSyncIO* sync = nullptr;
        hr = items->QueryInterface(IID_IOPCSyncIO, reinterpret_cast<void**>(&sync));
        if (SUCCEEDED(hr)) {
            OPCITEMSTATE* states = nullptr;
            HRESULT* readErrors = nullptr;
            OPCHANDLE handle = results[0].hServer;
            hr = sync->Read(OPC_DS_CACHE, 1, &handle, &states, &readErrors);
            // As with the attributes, the variant inside passes to the caller, who clears it.
            if (SUCCEEDED(hr)) *state = states[0];
            CoTaskMemFree(states);
            CoTaskMemFree(readErrors);
            sync->Release();
        }
    }
    // Freed only now because the read above takes the item's server handle from results.
    CoTaskMemFree(results);
    CoTaskMemFree(errors);
    // The interface is let go before the group is removed, so no reference taken here is left when
    // RemoveGroup runs without force.
    items->Release();
    server->RemoveGroup(groupHandle, FALSE);
    return hr;
}

HRESULT QueryAvailableProperties(IOPCServer* server, LPCWSTR_OPC szItemID, DWORD* pdwCount, DWORD** ppPropertyIDs,
                                 OLECHAR*** ppDescriptions, VARTYPE** ppvtDataTypes)
{
    if (!szItemID || !pdwCount || !ppPropertyIDs || !ppDescriptions || !ppvtDataTypes) return E_INVALIDARG;
    OPCITEMATTRIBUTES attributes{};
    if (FAILED(GetItemInfo(server, szItemID, &attributes, nullptr, nullptr))) return OPC_E_UNKNOWNITEMID;
    // The data type is all that is needed from the record, so its memory is released before
    // anything else can fail.
    const VARTYPE valueType = attributes.vtCanonicalDataType;
    freeAttributes(attributes);
    // The server's items are never analog, so the EU limits are not offered.
    const DWORD count = static_cast<DWORD>(std::size(kProperties));
    auto* ids = taskArray<DWORD>(count);
    auto* descriptions = taskArray<OLECHAR*>(count);
    auto* types = taskArray<VARTYPE>(count);
    bool complete = ids && descriptions && types;
    for (DWORD k = 0; complete && k < count; ++k) {
        ids[k] = kProperties[k].id;
        // For an item whose value is VT_R4, property 2 is listed as VT_R4 while the others keep
        // the type from the table.
        types[k] = kProperties[k].type == VT_EMPTY ? valueType : kProperties[k].type;
        descriptions[k] = com::taskStringFromBytes(kProperties[k].description);
        complete = descriptions[k] != nullptr;
    }
    if (!complete) {
        // The loop covers entries not reached before the failure too, so it depends on taskArray
        // handing out null entries.
        for (DWORD k = 0; descriptions && k < count; ++k)
            CoTaskMemFree(descriptions[k]);
        CoTaskMemFree(ids);
        CoTaskMemFree(descriptions);
        CoTaskMemFree(types);
        *ppPropertyIDs = nullptr;
        *ppDescriptions = nullptr;
        *ppvtDataTypes = nullptr;
        return E_OUTOFMEMORY;
    }
    *pdwCount = count;
    *ppPropertyIDs = ids;
    *ppDescriptions = descriptions;
    *ppvtDataTypes = types;
    return S_OK;
}

// Reads the item once and answers every requested id from that one reading, so value, quality and
// timestamp belong together. The caller owns both arrays and the contents of each variant.
HRESULT GetItemProperties(IOPCServer* server, LPCWSTR_OPC szItemID, DWORD dwCount, DWORD* pdwPropertyIDs,
                          VARIANT** ppvData, HRESULT** ppErrors)
{
    if (!szItemID || !pdwPropertyIDs || !ppvData || !ppErrors || dwCount == 0) return E_INVALIDARG;
    OPCITEMATTRIBUTES attributes{};
    OPCITEMSTATE state{};
    DWORD scanRate = 0;
    if (FAILED(GetItemInfo(server, szItemID, &attributes, &state, &scanRate))) return OPC_E_UNKNOWNITEMID;
    auto* values = taskArray<VARIANT>(dwCount);
    auto* errors = taskArray<HRESULT>(dwCount);
    HRESULT hr = S_OK;
    if (!values || !errors) {
        CoTaskMemFree(values);
        CoTaskMemFree(errors);
        *ppvData = nullptr;
        *ppErrors = nullptr;
        hr = E_OUTOFMEMORY;
    } else {
        for (DWORD k = 0; k < dwCount; ++k) {
            VARIANT& value = values[k];
            VariantInit(&value);
            errors[k] = S_OK;
            switch (pdwPropertyIDs[k]) {
            case 1:
                value.vt = VT_I2;
                // The type code itself is the value: an item of type VT_R4 reports 4.
                value.iVal = static_cast<SHORT>(attributes.vtCanonicalDataType);
                break;
            case 2:
                // A deep copy, so state can be cleared at the end, and the same id may be asked
                // for twice.
                VariantCopy(&value, &state.vDataValue);
                break;
            case 3:
                value.vt = VT_I2;
                value.iVal = static_cast<SHORT>(state.wQuality);
                break;
            case 4:
                value.vt = VT_DATE;
                value.date = dateFromFileTime(state.ftTimeStamp);
                break;
            case 5:
                value.vt = VT_I4;
                value.lVal = static_cast<LONG>(attributes.dwAccessRights);
                break;
            case 6:
                value.vt = VT_R4;
                value.fltVal = static_cast<FLOAT>(scanRate);
                break;
            default:
                // An unknown id fails only its own entry and leaves an empty variant there; the
                // other entries are still filled.
                errors[k] = OPC_E_INVALID_PID;
                break;
            }
        }
        *ppvData = values;
        *ppErrors = errors;
    }
    freeAttributes(attributes);
    VariantClear(&state.vDataValue);
    return hr;
}

// For ids 2 and 3 on item "A.B", the entries are "A.B" with S_OK and an empty string with E_FAIL.
// The empty string is allocated as well, so the caller frees every entry whatever its error.
HRESULT LookupItemIDs(LPCWSTR_OPC szItemID, DWORD dwCount, DWORD* pdwPropertyIDs, OLECHAR*** ppszNewItemIDs,
                      HRESULT** ppErrors)
{
    if (dwCount == 0 || !pdwPropertyIDs || !ppszNewItemIDs || !ppErrors) return E_INVALIDARG;
    auto* ids = taskArray<OLECHAR*>(dwCount);
    auto* errors = taskArray<HRESULT>(dwCount);
    if (!ids || !errors) {
        CoTaskMemFree(ids);
        CoTaskMemFree(errors);
        *ppszNewItemIDs = nullptr;
        *ppErrors = nullptr;
        return E_OUTOFMEMORY;
    }
    const std::u16string item = szItemID ? szItemID : u"";
    for (DWORD k = 0; k < dwCount; ++k) {
        // Only the value has an item of its own: the item itself.
        const bool value = pdwPropertyIDs[k] == 2;
        const std::u16string& text = value ? item : std::u16string();
        // The extra character is the terminating zero, which the copy below includes.
        auto* copy = static_cast<OLECHAR*>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
        if (copy) std::copy(text.c_str(), text.c_str() + text.size() + 1, copy);
        ids[k] = copy;
        errors[k] = !copy ? E_OUTOFMEMORY : value ? S_OK : E_FAIL;
    }
    *ppszNewItemIDs = ids;
    *ppErrors = errors;
    return S_OK;
}

}  // namespace opc
