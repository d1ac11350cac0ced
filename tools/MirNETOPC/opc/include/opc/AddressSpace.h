#pragma once
// What a client may learn about the server's items without knowing their
// identifiers: the tag tree browsed one level at a time from a position the
// server object keeps, and the standard properties of one item, read through
// the server object's own OPC interfaces.

#include <opccore/TagTree.h>

#include <opcda/opcda.h>

#include <mutex>

#include "mirnetopcobjects_export.h"

namespace opc {

class MIRNETOPCOBJECTS_EXPORT CAddressSpaceBrowser {
public:
    explicit CAddressSpaceBrowser(OTagGroup* root = nullptr) : m_pPosition(root) {}

    HRESULT QueryOrganization(OPCNAMESPACETYPE* pNameSpaceType);
    // UP goes to the parent; every other direction goes down to the child
    // group of that exact name.
    HRESULT ChangeBrowsePosition(OPCBROWSEDIRECTION dwBrowseDirection, LPCWSTR_OPC szString);
    // The filter criteria, data type and access rights are not applied.
    HRESULT BrowseOPCItemIDs(OPCBROWSETYPE dwBrowseFilterType, IEnumString** ppIEnumString);
    HRESULT GetItemID(LPCWSTR_OPC szItemDataID, OLECHAR** szItemID);

private:
    std::mutex m_lock;
    OTagGroup* m_pPosition;
};

// IOPCItemProperties over the server's own interfaces.
MIRNETOPCOBJECTS_EXPORT HRESULT QueryAvailableProperties(IOPCServer* server, LPCWSTR_OPC szItemID, DWORD* pdwCount,
                                                         DWORD** ppPropertyIDs, OLECHAR*** ppDescriptions,
                                                         VARTYPE** ppvtDataTypes);
MIRNETOPCOBJECTS_EXPORT HRESULT GetItemProperties(IOPCServer* server, LPCWSTR_OPC szItemID, DWORD dwCount,
                                                  DWORD* pdwPropertyIDs, VARIANT** ppvData, HRESULT** ppErrors);
MIRNETOPCOBJECTS_EXPORT HRESULT LookupItemIDs(LPCWSTR_OPC szItemID, DWORD dwCount, DWORD* pdwPropertyIDs,
                                              OLECHAR*** ppszNewItemIDs, HRESULT** ppErrors);

// Adds the item to a short-lived inactive group of `server` and reads what is
// wanted (either pointer may be null): its attributes, its cached state and
// the group's scan rate.
HRESULT GetItemInfo(IOPCServer* server, LPCWSTR_OPC szItemID, OPCITEMATTRIBUTES* attributes, OPCITEMSTATE* state,
                    DWORD* scanRate);

}  // namespace opc
