// A list of viewer windows that makes viewers by kind and reads the viewer
// kinds from the registry. It deletes its viewers only in DeleteAll.
#pragma once

#include "mec_export.h"
#include "afx/CList.h"
#include "afx/TypedArrays.h"
#include "mec/CViewerWnd.h"

class MEC_EXPORT CViewerList : public CList<CViewerWnd*, CViewerWnd*> {
public:
    CViewerList() = default;
    explicit CViewerList(const CStringArray* strings) : m_pStrings(strings) {}

    // One viewer per subkey of the key under HKEY_CURRENT_USER; TRUE when at
    // least one was added.
    BOOL LoadFromRegistry(LPCSTR key);
    CViewerWnd* AddViewer(DWORD type, DWORD style, LPCSTR fileInfo);
    void DeleteAll();

    // Added after the list's own operations, in this order.
    virtual CViewerWnd* CreateViewerObject(DWORD type);
    virtual CViewerWnd* CreateViewer(DWORD type, DWORD style, LPCSTR fileInfo);

    const CStringArray* GetStrings() const { return m_pStrings; }

protected:
    const CStringArray* m_pStrings = nullptr;
};
