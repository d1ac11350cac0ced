// The item-attributes enumerator: a cursor over the group's items map, keyed
// by server handle, read under the group's item lock so an item that
// RemoveItems destroys is never touched.

#include <opc/OPCGroup.h>

#include "GroupSupport.h"

#include <opccore/SafeLock.h>

#include <com/unknown.h>

#include <algorithm>
#include <iterator>
#include <new>

// Hands out the attributes of a group's items in ascending handle order. The position is kept as a
// handle value, not as a map iterator, so items may come and go between calls without spoiling it;
// Next and Skip find their place again with lower_bound. Both take m_lock first and the group's
// m_ItemLock second, and that order must stay the same everywhere. CreateEnumerator makes the
// object for a client, and a counted reference on the group keeps the map and its lock alive until
// the enumerator is destroyed.
class CEnumItemAttributes final : public com::UnknownImpl<IEnumOPCItemAttributes, IID_IEnumOPCItemAttributes> {
public:
    explicit CEnumItemAttributes(COPCGroup* group) : m_pGroup(group)
    {
        m_pGroup->AddRef();
        opc::ObjectNotice(true);
    }

    // Returns S_OK only when all celt records were filled. With three items left and celt 10, the
    // client gets an array of three and S_FALSE.
    HRESULT Next(ULONG celt, OPCITEMATTRIBUTES** ppItemArray, ULONG* pceltFetched) override
    {
        if (!ppItemArray) return E_INVALIDARG;
        *ppItemArray = nullptr;
        if (pceltFetched) *pceltFetched = 0;
        std::lock_guard own(m_lock);
        ULONG filled = 0;
        OPCITEMATTRIBUTES* records = nullptr;
        {
            CSafeLockGuard guard(&m_pGroup->m_ItemLock, __FILE__, __LINE__);
            // Finds the first handle not below m_nNext: with handles 1, 4 and 7 and m_nNext 5 it
            // gives 7, even if 4 has been removed since.
            auto it = m_pGroup->m_Items.lower_bound(m_nNext);
            // Room for what is left, however many the client asked for.
            const auto left = static_cast<ULONG>(std::distance(it, m_pGroup->m_Items.end()));
            records = opc::taskArray<OPCITEMATTRIBUTES>(std::min(celt, left));
            if (!records) return E_OUTOFMEMORY;
            for (; filled < celt && it != m_pGroup->m_Items.end(); ++it) {
                const COPCItem& item = *it->second;
                OPCITEMATTRIBUTES& record = records[filled];
                record.szAccessPath = com::taskStringFromBytes("");
                record.szItemID = com::taskStringFromBytes(static_cast<const char*>(item.m_pTag->m_strName));
                if (!record.szAccessPath || !record.szItemID) break;
                record.bActive = item.m_bActive;
                record.hClient = item.m_hClient;
                record.hServer = it->first;
                record.dwAccessRights = OPC_READABLE | OPC_WRITEABLE;
                record.vtRequestedDataType = item.m_vtRequested;
                {
                    // Taken inside the item lock, never the other way round, because polling can
                    // replace the tag's value.
                    CSafeLockGuard protocol(&CServerState::Get().m_ProtocolLock, __FILE__, __LINE__);
                    record.vtCanonicalDataType = item.m_pTag->m_Value.vt;
                }
                record.dwEUType = OPC_NOENUM;
                VariantInit(&record.vEUInfo);
                // Moved on only once the record is complete, so an item whose strings could not be
                // copied is offered again by the next call.
                m_nNext = it->first + 1;
                ++filled;
            }
            if (filled < celt && it != m_pGroup->m_Items.end()) {
                // A string copy failed: give back what was filled.
                CoTaskMemFree(records[filled].szAccessPath);
                // CoTaskMemFree accepts null, so it does not matter which of the two copies
                // failed.
                CoTaskMemFree(records[filled].szItemID);
                records[filled] = OPCITEMATTRIBUTES{};
            }
        }
        if (filled == 0) {
            CoTaskMemFree(records);
            records = nullptr;
        }
        *ppItemArray = records;
        if (pceltFetched) *pceltFetched = filled;
        return filled == celt ? S_OK : S_FALSE;
    }

    // With handles 1, 4 and 7 from the start, Skip(2) leaves m_nNext at 5 and returns S_OK; a
    // second Skip(2) passes only 7 and returns S_FALSE.
    HRESULT Skip(ULONG celt) override
    {
        std::lock_guard own(m_lock);
        CSafeLockGuard guard(&m_pGroup->m_ItemLock, __FILE__, __LINE__);
        auto it = m_pGroup->m_Items.lower_bound(m_nNext);
        ULONG passed = 0;
        for (; passed < celt && it != m_pGroup->m_Items.end(); ++it, ++passed)
            m_nNext = it->first + 1;
        return passed == celt ? S_OK : S_FALSE;
    }

    HRESULT Reset() override
    {
        std::lock_guard own(m_lock);
        m_nNext = 0;
        return S_OK;
    }

    HRESULT Clone(IEnumOPCItemAttributes** ppEnum) override
    {
        if (!ppEnum) return E_INVALIDARG;
        *ppEnum = nullptr;
        auto* copy = new (std::nothrow) CEnumItemAttributes(m_pGroup);
        if (!copy) return E_OUTOFMEMORY;
        // This reference keeps the object alive across QueryInterface; after Release only the one
        // handed to the client remains.
        copy->AddRef();
        const HRESULT hr = copy->QueryInterface(IID_IEnumOPCItemAttributes, reinterpret_cast<void**>(ppEnum));
        copy->Release();
        return hr;
    }

private:
    ~CEnumItemAttributes() override
    {
        m_pGroup->Release();
        opc::ObjectNotice(false);
    }

    COPCGroup* m_pGroup;
    std::mutex m_lock;
    // The smallest server handle not yet returned.
    OPCHANDLE m_nNext = 0;
};

// The client chooses riid, so an interface the enumerator lacks comes back as QueryInterface's
// error.
HRESULT COPCGroup::CreateEnumerator(REFIID riid, IUnknown** ppUnk)
{
    if (!ppUnk) return E_INVALIDARG;
    *ppUnk = nullptr;
    auto* enumerator = new (std::nothrow) CEnumItemAttributes(this);
    if (!enumerator) return E_OUTOFMEMORY;
    enumerator->AddRef();
    const HRESULT hr = enumerator->QueryInterface(riid, reinterpret_cast<void**>(ppUnk));
    enumerator->Release();
    return hr;
}
