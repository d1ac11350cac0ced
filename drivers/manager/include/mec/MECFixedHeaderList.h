// A list control whose column widths the user cannot change: the header's
// begin-tracking notifications are refused, the resize cursor never shows
// and a double click on a divider does not fit the column.
#pragma once

#include "mec_export.h"
#include "afxui/afxwin.h"

class MEC_EXPORT MECFixedHeaderList : public CListCtrl {
public:
    // The header object: no resize cursor, no fitting on double clicks.
    class CFixedHeader : public CHeaderCtrl {
    protected:
        BOOL OnSetCursor(HWND, UINT, UINT) { return TRUE; }
        void OnLButtonDblClk(UINT, POINT) {}
        DECLARE_MESSAGE_MAP()
    };

    MECFixedHeaderList() = default;
    // Subclasses the list's header (its child with id 0) when it has one.
    virtual bool Init();

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    CFixedHeader m_header;
};
