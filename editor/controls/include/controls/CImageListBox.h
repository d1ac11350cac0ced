// An owner-drawn list box whose items are pictures (packed DIBs, the item
// data) with a caption underneath, drawn in the chosen panel's colours. It
// takes OLE drops for derived classes, scrolling by itself while a drag is
// held near its top or bottom edge and highlighting the item under it.
#pragma once

#include "pavimocontrols_export.h"
#include "afxui/Controls.h"
#include "afxui/afxwin.h"
#include "controls/CImageListDropTarget.h"

class PAVIMOCONTROLS_EXPORT CImageListBox : public CListBox {
public:
    static constexpr UINT_PTR kScrollTimerId = 1;
    static constexpr UINT kScrollInterval = 75;
    static constexpr int kScrollEveryTicks = 5;
    static constexpr int kScrollMargin = 10;
    static constexpr int kMissingPictureHeight = 26;
    static constexpr int kMaxItemHeight = 255;

    CImageListBox();
    ~CImageListBox() override;
    CImageListBox(const CImageListBox&) = delete;
    CImageListBox& operator=(const CImageListBox&) = delete;

    // After SubclassDlgItem or window creation: a list with the accept-files
    // style takes OLE drops instead of shell file drops. TRUE.
    virtual BOOL InitImageListBox();
    BOOL SubclassImageListBox(UINT id, CWnd* parent);

    // The panel the pictures are drawn for: a colour count of 1 is a
    // monochrome panel (drawn in its two display colours). The sizes and the
    // handle are for derived classes.
    void SetDisplayInfo(SIZE size, int colourCount, SIZE secondSize, HGDIOBJ handle);
    int GetColourCount() const { return m_nColourCount; }
    SIZE GetDisplaySize() const { return m_displaySize; }
    SIZE GetSecondDisplaySize() const { return m_secondDisplaySize; }
    HGDIOBJ GetDisplayHandle() const { return m_displayHandle; }

    // Inserts the caption with the picture as item data; the new index.
    int InsertItem(int index, LPCSTR caption, HGLOBAL picture);
    int DeleteItem(int index);
    BOOL IsModified() const { return m_bModified; }
    void SetModified(BOOL modified) { m_bModified = modified; }
    // The caption to draw; the list's string here.
    virtual BOOL GetItemText(int index, CString& text);

    // Drops: the base takes nothing.
    virtual BOOL OnDropItem(COleDataObject* data, DROPEFFECT effect, CPoint point);
    virtual DROPEFFECT OnDragOverItem(COleDataObject* data, DWORD keyState, CPoint point);
    virtual void OnDragLeaveItem() {}
    BOOL DropItem(COleDataObject* data, DROPEFFECT effect, CPoint point);
    DROPEFFECT DragEnterItem(COleDataObject* data, DWORD keyState, CPoint point);

    // Selects the item under a drag; -1 gives back the selection it had.
    void HighlightDropItem(int index);
    // The Delete key on the selection; the base does nothing.
    virtual void OnDeleteKey(int index) {}

    virtual void MeasureItem(MEASUREITEMSTRUCT* measure);
    virtual void DrawItem(DRAWITEMSTRUCT* item);
    int GetCaptionHeight() const { return m_nCaptionHeight; }
    // The item under a client point, -1 when none.
    int ItemFromClientPoint(POINT point) const;
    int GetScrollTicks() const { return m_nScrollTicks; }

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Caption strip, picture area and focus frame of an item rectangle.
    struct ItemParts {
        RECT caption, picture, focus;
    };
    ItemParts PartsOf(const RECT& item) const;
    void MeasureCaption();
    void DrawCaption(HDC dc, int index, const RECT& strip, BOOL selected);
    // Fills the area white and draws the picture fitted into it.
    void DrawPicture(HDC dc, HGLOBAL picture, const RECT& area);
    virtual void DrawPictureArea(HDC dc, const DRAWITEMSTRUCT& item, const RECT& area);

    HBRUSH m_halftoneBrush = 0;  // a 50 % grey pattern for derived classes

private:
    void OnScrollTimer();
    void StopScrollTimer();

    DWORD_PTR m_pendingData = 0;
    BOOL m_bPending = FALSE;
    BOOL m_bModified = FALSE;
    int m_nColourCount = 1;
    SIZE m_displaySize{1, 1};
    SIZE m_secondDisplaySize{1, 1};
    HGDIOBJ m_displayHandle = 0;
    int m_nSavedSelection = -1;
    BOOL m_bSelectionSaved = FALSE;
    int m_nCaptionHeight = 0;
    UINT_PTR m_scrollTimer = 0;
    int m_nScrollTicks = 0;
    CImageListDropTarget m_dropTarget;
};
