#include "mec/MECBmpTreeCtrl.h"

IMPLEMENT_DYNAMIC(MECBmpTreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(MECBmpTreeCtrl, CTreeCtrl)
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_VSCROLL, OnScroll)
    ON_MESSAGE(WM_HSCROLL, OnScroll)
    ON_NOTIFY_REFLECT_EX(TVN_ITEMEXPANDED, OnItemExpanded)
END_MESSAGE_MAP()

namespace {

// The first tile position at or before the start of the area, for tiles
// anchored at origin.
int firstTile(int origin, int start, int size) {
    int at = origin - ((origin - start) / size) * size;
    if (at > start) at -= size;
    return at;
}

}  // namespace

void MECBmpTreeCtrl::SetBitmap(UINT bitmapId) {
    m_palette.DeleteObject();
    m_bitmap.DeleteObject();
    m_cxBitmap = m_cyBitmap = 0;
    const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(bitmapId), RT_BITMAP);
    const HANDLE image = LoadImage(module, MAKEINTRESOURCE(bitmapId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (image == nullptr) return;
    m_bitmap.Attach(reinterpret_cast<HGDIOBJ>(image));
    BITMAP info{};
    m_bitmap.GetBitmap(&info);
    m_cxBitmap = info.bmWidth;
    m_cyBitmap = info.bmHeight;
    if (m_hWnd != nullptr) Invalidate();
}

// The tiles cover the background behind the items, which the tree then
// draws over them.
BOOL MECBmpTreeCtrl::OnEraseBkgnd(HDC dc) {
    if (!HasBitmap() || m_cxBitmap <= 0 || m_cyBitmap <= 0) return CTreeCtrl::OnEraseBkgnd(dc);
    CRect client;
    GetClientRect(&client);
    CRect root;
    const HTREEITEM first = GetRootItem();
    const bool anchored = first != nullptr && GetItemRect(first, &root, FALSE);
    const int originX = anchored ? root.left : 0;
    const int originY = anchored ? root.top : 0;
    const HDC tiles = CreateCompatibleDC(dc);
    const HGDIOBJ previous = SelectObject(tiles, m_bitmap.m_hObject);
    for (int y = firstTile(originY, client.top, m_cyBitmap); y < client.bottom; y += m_cyBitmap) {
        for (int x = firstTile(originX, client.left, m_cxBitmap); x < client.right; x += m_cxBitmap)
            BitBlt(dc, x, y, m_cxBitmap, m_cyBitmap, tiles, 0, 0, SRCCOPY);
    }
    SelectObject(tiles, previous);
    DeleteDC(tiles);
    return TRUE;
}

// Scrolling and expanding move the items, and the tiles with them.
LRESULT MECBmpTreeCtrl::OnScroll(WPARAM, LPARAM) {
    const LRESULT result = Default();
    if (HasBitmap()) Invalidate();
    return result;
}

BOOL MECBmpTreeCtrl::OnItemExpanded(NMHDR*, LRESULT*) {
    if (HasBitmap()) Invalidate();
    return FALSE;
}
