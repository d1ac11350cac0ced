// Colour wells in grid cells: one well window per grid, moved over the
// colour cell that is current, opening the panel colour popup. The cells
// that are not current are painted in their colour by the control.
#pragma once

#include <memory>
#include <utility>

#include "pavimoalarmgrids_export.h"
#include "draw/ColourWell.h"
#include "grid/CGXGridWnd.h"

// The control id colour cells name, and the message a chosen colour is
// reported with (the well's own report to the grid, then the control's to
// its notify window with a pointer to the cell's row and column).
inline constexpr UINT kColourWellControlId = 9581;
inline constexpr UINT kColourChosenMessage = kColourWellChosen;
// The well window's child id under the grid.
inline constexpr UINT kWellWindowId = 200;

// The cell of a colour report.
using ColourCell = std::pair<ROWCOL, ROWCOL>;

// The colour as a 16-bit (5-6-5) panel shows it, widened back to 8 bits a
// channel.
PAVIMOALARMGRIDS_EXPORT DWORD RoundColorTo16Bit(DWORD colour);

class PAVIMOALARMGRIDS_EXPORT CColorButtonCtrl : public CGXControl {
public:
    // Makes the well window ("CGXWell", 100 x 100) on the grid with the
    // panel colour popup; the colour of a 0 cell is `defaultColour`.
    CColorButtonCtrl(CGXGridWnd* grid, COLORREF defaultColour);
    ~CColorButtonCtrl() override;

    BOOL OnClickedCell(CGXGridWnd* grid, ROWCOL row, ROWCOL col) override;
    BOOL Draw(CGXGridWnd* grid, HDC dc, const CRect& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) override;
    void OnCurrentCellMoved(CGXGridWnd* grid, ROWCOL row, ROWCOL col) override;

    // The grid hands the well's report here: TRUE when it was the well's.
    BOOL OnWellMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The colour chosen in the popup for the cell the well serves.
    virtual void OnColourChosen(COLORREF colour);

    void SetNotifyWnd(CWnd* window) { m_pNotify = window; }
    COLORREF GetColour() const { return m_colour; }
    void SetColour(COLORREF colour);
    BOOL IsModified() const { return m_bModified; }
    ColourCell GetCell() const { return m_cell; }
    ColourCell GetPreviousCell() const { return m_previous; }
    SECColorWellButton& Well() { return m_well; }

    // A colour cell's colour: its decimal value, the default colour for 0.
    COLORREF CellColour(CGXGridWnd* grid, ROWCOL row, ROWCOL col) const;

protected:
    // What the well shows for a colour.
    virtual COLORREF ShownColour(COLORREF colour) const { return colour; }
    // Puts the well over the cell with the cell's colour.
    void SetUpForCell(CGXGridWnd* grid, ROWCOL row, ROWCOL col);
    void Park();

    CGXGridWnd* m_pGrid;
    CWnd* m_pNotify = nullptr;
    SECColorWellButton m_well;
    COLORREF m_colour = 0;
    COLORREF m_default;
    ColourCell m_cell{0, 0};
    ColourCell m_previous{0, 0};
    BOOL m_bModified = FALSE;
};

// The colour cell of the meter's arc grid: the grid hears the chosen
// colour (message 1125 with the cell) and stores it as a panel colour
// index; on a 16-bit panel the wells show what the panel shows.
class PAVIMOALARMGRIDS_EXPORT CGXWellButtonCtrl : public CColorButtonCtrl {
public:
    explicit CGXWellButtonCtrl(CGXGridWnd* grid);
    void OnColourChosen(COLORREF colour) override;

protected:
    COLORREF ShownColour(COLORREF colour) const override;
};
