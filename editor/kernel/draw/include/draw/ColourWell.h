// Our stand-in for the colour-well button of the property pages and the
// popup well it opens: a grid of colour cells built from a palette. The
// button shows its colour; a click opens the cells below it (the popup of
// the tool palettes' controls). Choosing a cell gives the button that colour
// and reports it to the button's parent as kColourWellChosen, with the
// button's id and the colour.
#pragma once

#include <memory>

#include "pavimodraw_export.h"
#include "afxui/Controls.h"
#include "afxui/Gdi.h"
#include "mdutil/CCoolControls.h"
#include "win32ui/messages.h"

inline constexpr UINT kColourWellChosen = WM_USER + 101;

class PAVIMODRAW_EXPORT SECColorWell : public CWnd {
public:
    SECColorWell() = default;
    ~SECColorWell() override = default;

    // Lays the well out, then builds its palette.
    void BuildCells();
    int GetColumns() const { return m_nCols; }
    int GetRows() const { return m_nRows; }
    int GetCellCount() const;
    COLORREF GetCellColour(int index) const;
    bool IsPaletteBuilt() const { return m_bPaletteBuilt != FALSE; }

protected:
    // The colours of the cells: the sixteen standard colours by default.
    virtual void CreatePaletteColors();
    // Columns and rows of the cells: 8 by 2 by default.
    virtual void SetLayout();

    int m_nCols = 8;
    int m_nRows = 2;
    // Space around and between the cells.
    int m_nMargin = 2;
    int m_nSpacing = 1;
    // The index of the well's extra cell, behind its palette's entries.
    int m_nExtraIndex = 16;
    BOOL m_bPaletteBuilt = FALSE;
    CPalette m_palette;
};

class SECColorWellButton;

class PAVIMODRAW_EXPORT SECPopupColorWell : public SECColorWell {
public:
    void SetOwnerButton(SECColorWellButton* button) { m_pButton = button; }
    // The cell's colour goes to the owner button; false for no such cell.
    bool ChooseCell(int index);

private:
    SECColorWellButton* m_pButton = nullptr;
};

class PAVIMODRAW_EXPORT SECColorWellButton : public CCoolCtrlBase {
public:
    // The button owns its popup from here on (the sixteen standard colours
    // until one is given).
    void SetPopup(std::unique_ptr<SECPopupColorWell> popup);
    SECPopupColorWell* GetPopup() const { return m_popup.get(); }
    // Builds the popup's cells from the colours of the moment.
    SECPopupColorWell* PreparePopup();
    void SetColour(COLORREF colour);
    COLORREF GetColour() const { return m_colour; }
    // Takes the colour and tells the parent (kColourWellChosen, id, colour).
    void Choose(COLORREF colour);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaintFace(HDC dc, const RECT& client) override;
    int PopupEntryCount() const override;
    int PopupColumns() const override;
    BOOL PopupEntryMarked(int index) const override;
    void PaintPopupEntry(HDC dc, int index, const RECT& cell) override;
    BOOL ChoosePopupEntry(int index) override;

private:
    std::unique_ptr<SECPopupColorWell> m_popup;
    COLORREF m_colour = 0;
};

// The popup of the colour buttons of the object pages: the cells are the
// current panel's colours (16, the 8 greys, or the monochrome pair).
class PAVIMODRAW_EXPORT CPanelColorPopup : public SECPopupColorWell {
public:
    CPanelColorPopup() = default;
    ~CPanelColorPopup() override = default;

protected:
    void CreatePaletteColors() override;
    void SetLayout() override;
};
