/*
 * Keeps one colour well window over the current colour cell of a grid and paints the other colour
 * cells as plain filled rectangles. SetUpForCell moves the well as the current cell changes, and
 * Park takes it out of sight. A colour picked in the well arrives through OnWellMessage and goes
 * to OnColourChosen, which marks the cell modified and sends the notify window the cell and
 * colour. CColorButtonCtrl also stores the colour in the cell itself, while CGXWellButtonCtrl
 * leaves that to the grid it notifies.
 */
#include "alarmgrids/ColourCells.h"

#include <cstdlib>

#include "afxui/Gdi.h"
#include "drawcore/PanelColours.h"

namespace {

constexpr int kWellStartSize = 100;
constexpr int kParkedAt = 10000;
constexpr int k16BitPanel = 16;

}  // namespace

DWORD RoundColorTo16Bit(DWORD colour) {
    const DWORD red = GetRValue(colour) >> 3, green = GetGValue(colour) >> 2, blue = GetBValue(colour) >> 3;
    // The top bits are repeated in the freed low bits, so full intensity stays full: 255 becomes
    // 31 and then 248 | 7 = 255. A red of 200 becomes 25 and then 200 | 6 = 206.
    return RGB((red << 3) | (red >> 2), (green << 2) | (green >> 4), (blue << 3) | (blue >> 2));
}

CColorButtonCtrl::CColorButtonCtrl(CGXGridWnd* grid, COLORREF defaultColour) : m_pGrid(grid), m_default(defaultColour) {
    if (grid != nullptr && grid->m_hWnd != nullptr) {
        // Created without WS_VISIBLE, so the well appears only once SetUpForCell has placed it
        // over a cell.
        m_well.Create("CGXWell", WS_CHILD, CRect(0, 0, kWellStartSize, kWellStartSize), grid, kWellWindowId);
        m_well.SetPopup(std::make_unique<CPanelColorPopup>());
    }
}

CColorButtonCtrl::~CColorButtonCtrl() {
    if (m_well.m_hWnd != nullptr) m_well.DestroyWindow();
}

void CColorButtonCtrl::SetColour(COLORREF colour) {
    m_colour = colour;
    if (m_well.m_hWnd != nullptr) m_well.SetColour(ShownColour(colour));
}

COLORREF CColorButtonCtrl::CellColour(CGXGridWnd* grid, ROWCOL row, ROWCOL col) const {
    // Cells hold the colour as decimal text. Empty text, text that is no number and "0" all
    // convert to 0 and give the default colour.
    const unsigned long value = std::strtoul(grid->GetValueRowCol(row, col).GetString(), nullptr, 10);
    return value == 0 ? m_default : static_cast<COLORREF>(value);
}

void CColorButtonCtrl::SetUpForCell(CGXGridWnd* grid, ROWCOL row, ROWCOL col) {
    if (ColourCell{row, col} != m_cell) {
        m_previous = m_cell;
        m_cell = {row, col};
        // The flag belongs to one cell. If it survived the move, the new cell would keep the
        // colour chosen for the old one.
        m_bModified = FALSE;
    }
    if (!m_bModified) SetColour(CellColour(grid, row, col));
    if (m_well.m_hWnd == nullptr) return;
    const CRect rect = grid->CalcRectFromRowCol(row, col);
    m_well.MoveWindow(&rect);
    m_well.ShowWindow(SW_SHOWNOACTIVATE);
}

void CColorButtonCtrl::Park() {
    if (m_well.m_hWnd == nullptr) return;
    if (m_well.IsPopupOpen()) {
        ::ReleaseCapture();
        m_well.ClosePopup();
    }
    m_well.MoveWindow(kParkedAt, kParkedAt, kWellStartSize, kWellStartSize);
}

BOOL CColorButtonCtrl::OnClickedCell(CGXGridWnd* grid, ROWCOL row, ROWCOL col) {
    SetUpForCell(grid, row, col);
    if (m_well.m_hWnd != nullptr) {
        m_well.PreparePopup();
        m_well.OpenPopup();
    }
    return TRUE;
}

// The current cell is drawn in the colour being chosen while it is modified.
BOOL CColorButtonCtrl::Draw(CGXGridWnd* grid, HDC dc, const CRect& rect, ROWCOL row, ROWCOL col, const CGXStyle&) {
    const bool current = ColourCell{row, col} == m_cell && m_bModified;
    CRect inner = rect;
    inner.DeflateRect(2, 2);
    CDC::FromHandle(dc)->FillSolidRect(&inner, ShownColour(current ? m_colour : CellColour(grid, row, col)));
    return TRUE;
}

void CColorButtonCtrl::OnCurrentCellMoved(CGXGridWnd* grid, ROWCOL row, ROWCOL col) {
    CGXStyle style;
    // Row 0 with column 0 stands for no current cell, so no style is fetched for it.
    if (row != 0 || col != 0) grid->GetStyleRowCol(row, col, style);
    if ((row != 0 || col != 0) && style.control == kColourWellControlId) return SetUpForCell(grid, row, col);
    Park();
    if (row == 0 && col == 0 && m_well.m_hWnd != nullptr) m_well.ShowWindow(SW_HIDE);
}

BOOL CColorButtonCtrl::OnWellMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The same message number also goes out to the notify window with a cell pointer in wParam.
    // Checking for the well's id keeps the two forms apart.
    if (message != kColourChosenMessage || wParam != kWellWindowId) return FALSE;
    OnColourChosen(static_cast<COLORREF>(lParam));
    return TRUE;
}

// The chosen colour goes into the cell as "%lu" (through the grid's store,
// so the view writes it to its document), then to the notify window.
void CColorButtonCtrl::OnColourChosen(COLORREF colour) {
    SetColour(colour);
    // Set before the store below, so a redraw it causes already shows m_colour.
    m_bModified = TRUE;
    if (m_pGrid != nullptr && (m_cell.first != 0 || m_cell.second != 0)) {
        CString text;
        text.Format("%lu", static_cast<unsigned long>(colour));
        m_pGrid->StoreValueRowCol(m_cell.first, m_cell.second, text);
        m_pGrid->Invalidate();
    }
    if (m_pNotify != nullptr && m_pNotify->m_hWnd != nullptr) {
        // The receiver gets the address of this local copy. SendMessage returns only after the
        // message is handled, so the pointer is valid during the call but must not be kept.
        ColourCell cell = m_cell;
        m_pNotify->SendMessage(kColourChosenMessage, reinterpret_cast<WPARAM>(&cell), static_cast<LPARAM>(colour));
    }
}

CGXWellButtonCtrl::CGXWellButtonCtrl(CGXGridWnd* grid) : CColorButtonCtrl(grid, 0) { SetNotifyWnd(grid); }

// The grid stores the colour as an index itself.
void CGXWellButtonCtrl::OnColourChosen(COLORREF colour) {
    SetColour(colour);
    m_bModified = TRUE;
    if (m_pNotify != nullptr && m_pNotify->m_hWnd != nullptr) {
        ColourCell cell = m_cell;
        m_pNotify->SendMessage(kColourChosenMessage, reinterpret_cast<WPARAM>(&cell), static_cast<LPARAM>(colour));
    }
}

COLORREF CGXWellButtonCtrl::ShownColour(COLORREF colour) const {
    return draw::PanelColourBits() == k16BitPanel ? RoundColorTo16Bit(colour) : colour;
}
