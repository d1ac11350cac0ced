// The project's bitmaps as a tree: the root "Project" and one item per
// bitmap of the project's bitmap list, in list order, whose text is the
// bitmap's name when it is drawn. A selection change is passed on to the
// window the list is plugged into.
#pragma once

#include "pavimographlib_export.h"
#include "afxui/afxwin.h"
#include "mec/CWndSocket.h"

class CBitmapDB;
class CBitmapData;

class PAVIMOGRAPHLIB_EXPORT CProjBmpList : public CTreeCtrl, public CWndSocket {
public:
    CProjBmpList() = default;
    ~CProjBmpList() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetBitmaps(const CBitmapDB* bitmaps) { m_pBitmaps = bitmaps; }
    // Empties the list and fills it again from the bitmap list; the root is
    // expanded and selected.
    void Fill();
    // After a project change: filled again, the bitmap that was selected
    // selected again.
    void Refill();
    // The bitmap of an item; null for the root.
    CBitmapData* GetItemBitmap(HTREEITEM item) const;
    HTREEITEM GetRootItem() const { return m_hRoot; }
    HTREEITEM FindBitmapItem(const CBitmapData* bitmap) const;
    int GetAddedCount() const { return m_nAdded; }

protected:
    void OnGetDispInfo(NMHDR* header, LRESULT* result);
    BOOL OnSelChanged(NMHDR* header, LRESULT* result);

    HIMAGELIST m_hImages = nullptr;
    HTREEITEM m_hRoot = nullptr;
    const CBitmapDB* m_pBitmaps = nullptr;
    int m_nAdded = 0;
    BOOL m_bForwarding = FALSE;

    DECLARE_MESSAGE_MAP()
};
