// The two child controls of the editor's tool palettes: a drop-down of image
// cells (CCoolCombo) and a colour button (CColourPicker). Both are static
// windows that show a face image; a click opens a popup of their entries
// below them. Choosing an entry notifies the parent with WM_NOTIFY, code
// 1978 and the chosen cell or colour, and choosing the default entry with
// code 1980.
#pragma once

#include <memory>
#include <vector>

#include "mdutil_export.h"
#include "afxui/afxwin.h"
#include "mdutil/ColourTableEntry.h"

#define CPN_SELECTED 1978
#define CPN_SELECTDEFAULT 1980

// The notification: the chosen value is the second 32-bit field after the
// header.
struct NMCOOLSELECT {
    NMHDR hdr;
    DWORD dwReserved;
    DWORD dwValue;
};

class CCoolPopup;

class MDUTIL_EXPORT CCoolCtrlBase : public CStatic {
    DECLARE_DYNAMIC(CCoolCtrlBase)

public:
    CCoolCtrlBase();
    ~CCoolCtrlBase() override;

    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // The face: image `index` of the strip in bitmap `bitmapId`, cells
    // `cellWidth` wide, drawn without the transparent colour.
    BOOL SetImageFromBitmap(UINT bitmapId, int cellWidth, int index, COLORREF transparent);
    void SetFlatMode(BOOL flat) { m_bFlat = flat; }
    BOOL GetFlatMode() const { return m_bFlat; }

    // The popup of entries: a child of the top-level window, placed below the
    // control (above it when there is no room below). A click on the control
    // opens or closes it; choosing an entry, Escape or the focus leaving it
    // closes it.
    BOOL OpenPopup();
    void ClosePopup();
    BOOL IsPopupOpen() const;
    HWND GetPopupWindow() const;
    // Where entry `index` lies in the popup's client area; -1 is the default
    // button. FALSE when the popup is closed or has no such entry.
    BOOL GetPopupEntryRect(int index, RECT* rect) const;

    CString m_strTitle;

protected:
    friend class CCoolPopup;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Notify(UINT code, DWORD value);
    virtual void OnPaintFace(HDC dc, const RECT& client);

    // What the popup offers: entries in a grid of cells, and an optional
    // default button above them.
    virtual int PopupEntryCount() const { return 0; }
    virtual SIZE PopupCellSize() const { return SIZE{18, 18}; }
    virtual int PopupColumns() const { return 1; }
    virtual CString PopupDefaultText() const { return CString(); }
    virtual CString PopupEntryName(int) const { return CString(); }
    virtual BOOL PopupEntryMarked(int) const { return FALSE; }
    virtual void PaintPopupEntry(HDC, int, const RECT&) {}
    // The user chose entry `index` (-1: the default button).
    virtual BOOL ChoosePopupEntry(int) { return FALSE; }

    CBitmap m_Face;
    COLORREF m_crFaceTransparent = 0;
    BOOL m_bFlat = FALSE;
    std::unique_ptr<CCoolPopup> m_pPopup;
};

class MDUTIL_EXPORT CCoolCombo : public CCoolCtrlBase {
    DECLARE_DYNAMIC(CCoolCombo)

public:
    // The cells offered: a strip of `cellWidth`-wide images.
    BOOL SetCellImages(UINT bitmapId, int cellWidth, COLORREF transparent);
    void SetSelection(int index) { m_nSelection = index; }
    int GetSelection() const { return m_nSelection; }
    // What the popup does when the user picks a cell: notifies the parent.
    BOOL ChooseCell(int index);

    int m_nCells = 0;
    BOOL m_bShowTitle = TRUE;
    BOOL m_bDropDown = TRUE;

protected:
    int PopupEntryCount() const override;
    SIZE PopupCellSize() const override;
    BOOL PopupEntryMarked(int index) const override { return index == m_nSelection; }
    void PaintPopupEntry(HDC dc, int index, const RECT& cell) override;
    BOOL ChoosePopupEntry(int index) override { return ChooseCell(index); }

    CBitmap m_Cells;
    int m_nCellWidth = 0;
    COLORREF m_crCellTransparent = 0;
    int m_nSelection = -1;
};

class MDUTIL_EXPORT CColourPicker : public CCoolCtrlBase {
    DECLARE_DYNAMIC(CColourPicker)

public:
    void SetColours(const ColourTableEntry* table, int count);
    void SetExtColorTable(const ColourTableEntry* table, int count, const ColourTableEntry* extra, int extraCount);
    void SetColour(COLORREF colour) { m_crColour = colour; }
    COLORREF GetColour() const { return m_crColour; }
    const std::vector<ColourTableEntry>& GetColours() const { return m_Colours; }
    const std::vector<ColourTableEntry>& GetExtraColours() const { return m_ExtraColours; }
    // What the popup does when the user picks a colour or the default entry.
    BOOL ChooseColour(int index);
    BOOL ChooseDefault();

    CString m_strDefaultText;
    CStringArray m_ExtraNames;
    BOOL m_bHighColour = FALSE;
    BOOL m_bShowTitle = TRUE;

protected:
    void OnPaintFace(HDC dc, const RECT& client) override;
    int PopupEntryCount() const override;
    SIZE PopupCellSize() const override;
    int PopupColumns() const override;
    CString PopupDefaultText() const override { return m_strDefaultText; }
    CString PopupEntryName(int index) const override;
    BOOL PopupEntryMarked(int index) const override;
    void PaintPopupEntry(HDC dc, int index, const RECT& cell) override;
    BOOL ChoosePopupEntry(int index) override { return index < 0 ? ChooseDefault() : ChooseColour(index); }
    const ColourTableEntry* EntryAt(int index) const;

    std::vector<ColourTableEntry> m_Colours;
    std::vector<ColourTableEntry> m_ExtraColours;
    COLORREF m_crColour = 0;
};
