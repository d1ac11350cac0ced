// Item identifier lists of the folder namespace. A list is a run of ids,
// each headed by its 16-bit size (the size counts itself), ended by a
// 2-byte zero. Here an id holds one name: the first id of an absolute list
// is the full path of a namespace root (the documents folder or "/"), each
// further id the name of an entry inside the folder before it.
#pragma once

#include "mec_export.h"
#include "afx/CString.h"
#include "win32/types.h"
#include "win32ui/geometry.h"

using LPITEMIDLIST = BYTE*;
using LPCITEMIDLIST = const BYTE*;

class MEC_EXPORT CShellPidl {
public:
    virtual ~CShellPidl() = default;

    // The bytes of the list including its terminator; 0 for null.
    static UINT GetSize(LPCITEMIDLIST list);
    // The id after this one; null at the terminator.
    static LPITEMIDLIST Next(LPCITEMIDLIST id);
    // A zero-filled block of the allocator (released with Free).
    static LPITEMIDLIST Create(UINT size);
    static void Free(LPITEMIDLIST list);
    // The first list without its terminator, then the second with its own.
    static LPITEMIDLIST ConcatPidls(LPCITEMIDLIST first, LPCITEMIDLIST second);
    // A list of the one id.
    static LPITEMIDLIST CopyItemID(LPCITEMIDLIST id);
    // A list of one id holding the name.
    static LPITEMIDLIST CreateItemID(const CString& name);
    // The name an id holds, at most 259 bytes; FALSE for a null or malformed id.
    static BOOL GetName(LPCITEMIDLIST id, CString& name);
    // The file-system path an absolute list names; FALSE when it names none.
    static BOOL GetPathFromIDList(LPCITEMIDLIST list, CString& path);
    // There is no desktop context menu to show: nothing is shown, 0.
    static int ShowContextMenu(HWND owner, const CString& folder, LPCITEMIDLIST id, POINT point);
    // The index of the item's icon in the system image list (SHGFI_SMALLICON,
    // SHGFI_OPENICON); -1 when the item names nothing there is.
    static int GetItemIcon(LPCITEMIDLIST absolute, UINT flags);
    static int GetItemIcon(const CString& path, UINT flags);
};
