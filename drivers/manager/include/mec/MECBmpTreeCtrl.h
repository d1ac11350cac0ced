// A tree control with a bitmap tiled behind its items. The tiles start at
// the top of the root item and at minus the horizontal scroll position, so
// the background scrolls with the items.
#pragma once

#include "mec_export.h"
#include "afxui/afxwin.h"

class MEC_EXPORT MECBmpTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(MECBmpTreeCtrl)

public:
    MECBmpTreeCtrl() = default;

    // The bitmap resource of the resource chain; without one (or when it does
    // not load) the tree draws a plain background.
    void SetBitmap(UINT bitmapId);
    BOOL HasBitmap() const { return m_bitmap.m_hObject != nullptr; }

protected:
    BOOL OnEraseBkgnd(HDC dc);
    LRESULT OnScroll(WPARAM wParam, LPARAM lParam);
    BOOL OnItemExpanded(NMHDR* header, LRESULT* result);

    // The display is always a true-colour device: the palette is kept for
    // the drawing code that selects one but never realised.
    CPalette m_palette;
    CBitmap m_bitmap;
    int m_cxBitmap = 0;
    int m_cyBitmap = 0;

    DECLARE_MESSAGE_MAP()
};
