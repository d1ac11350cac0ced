// The "Special Characters" window: every code of the panel font in a grid
// of cells drawn with the panel font itself. The user picks a cell and
// inserts its character into the text being edited ("&Insert" or a double
// click) or drags it as text into any window that takes text. One window
// serves the whole program: it follows the document (a panel font change
// lays it out again, closing the project closes it) and inserts into the
// receiver that the editing window registered last.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "pavimotext_export.h"
#include "afxui/CDialog.h"
#include "afxui/afxwin.h"
#include "controls/SpecialCharacterPicker.h"
#include "mvc/MvcCommand.h"

class ICharInsertTarget;
class PageEditHost;


class CSpecialCharacters;

// The magnifier over a pressed cell: the character scaled to the window's
// height less 4 pixels, the font's aspect kept, centred, framed, on white.
class CCharWnd : public CWnd {
public:
    CCharWnd(HFONT font, UINT value, SIZE cell) : m_hFont(font), m_nValue(value), m_cell(cell) {}
    BOOL CreatePopup(const RECT& screenRect, CWnd* owner);
    UINT GetValue() const { return m_nValue; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void paint();
    HFONT m_hFont;
    UINT m_nValue;
    SIZE m_cell;
};

// The owner-drawn grid of character cells: rows and columns from 1, one
// 32-bit value per cell (cell i holds i until set otherwise), a flag per
// cell whether it may be picked, scrolling by cells, the current cell, and
// the magnifier and drag of a held cell.
class PAVIMOTEXT_EXPORT CDrawGrid : public CWnd {
public:
    static constexpr UINT_PTR kMagnifierTimer = 1;
    static constexpr UINT kMagnifierDelay = 200;
    static constexpr int kPageStep = 10;

    CDrawGrid() = default;
    ~CDrawGrid() override;

    BOOL CreateGrid(const RECT& rect, CWnd* parent, UINT id);
    void Init(int rows, int columns, int rowHeight, int columnWidth, CSpecialCharacters* owner, HFONT font,
              SIZE fontCell);

    void DisableValue(UINT value);
    void EnableValue(UINT value);
    bool IsValueEnabled(UINT value) const;
    void SetMarkLineFeeds(bool mark) { m_bMarkLineFeeds = mark; }
    // A cell that may be picked: enabled, and no marked line feed.
    bool IsCellPickable(int row, int column) const;

    void SetCellSize(int columnWidth, int rowHeight);
    SIZE GetTotalSize() const;
    UINT GetCurrentValue() const { return ValueAt(m_nCurRow, m_nCurColumn); }
    UINT ValueAt(int row, int column) const;
    void SetValue(int row, int column, UINT value);
    void SetGridSize(int rows, int columns);
    void SetCurrentCell(int row, int column);
    void ShowGridLines(bool shown) { m_bGridLines = shown; }
    void SetBackgroundColour(COLORREF colour) { m_background = colour; }

    int GetRows() const { return m_nRows; }
    int GetColumns() const { return m_nColumns; }
    int GetRowHeight() const { return m_nRowHeight; }
    int GetColumnWidth() const { return m_nColumnWidth; }
    int GetCurrentRow() const { return m_nCurRow; }
    int GetCurrentColumn() const { return m_nCurColumn; }
    int GetFirstVisibleRow() const { return m_nFirstRow; }
    int GetFirstVisibleColumn() const { return m_nFirstColumn; }
    bool IsVerticalBarShown() const { return m_bVerticalBar; }
    bool IsHorizontalBarShown() const { return m_bHorizontalBar; }
    bool IsButtonHeld() const { return m_bButtonHeld; }
    bool IsMagnifierOpen() const { return m_pMagnifier != nullptr; }
    HFONT GetGridFont() const { return m_hFont; }
    // The cell under a client point (row, column); 0 when outside.
    POINT CellAt(POINT client) const;

    // A scroll request of a bar (SB_VERT or SB_HORZ) with its code.
    void Scroll(int bar, int code, int position);
    // The cells the client area shows in each direction.
    int VisibleRows() const;
    int VisibleColumns() const;

    // Renders one cell's character: black on white when enabled, grey when
    // not, stretched into the rectangle.
    void DrawCharacter(HDC dc, UINT value, bool enabled, const RECT& target) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int CellIndex(int row, int column) const { return (row - 1) * m_nColumns + (column - 1); }
    void paint();
    void paintCell(HDC dc, int row, int column, const RECT& rect) const;
    RECT cellRect(int row, int column) const;
    void invalidateCell(int row, int column);
    void onButtonDown(POINT point);
    void onDoubleClick(POINT point);
    void onMagnifierTimer();
    void closeMagnifier();
    void dragCurrentCharacter();
    void updateScrollBars(bool resetPositions);
    void placeScrollBars();
    void resizeClient();
    void showCode();
    int clampFirst(int first, int count, int visible) const;

    int m_nCurColumn = 1, m_nCurRow = 1;
    COLORREF m_gridLine = RGB(128, 128, 128);
    COLORREF m_enabledText = RGB(0, 0, 0);
    COLORREF m_background = RGB(255, 255, 255);
    COLORREF m_disabledText = RGB(128, 128, 128);
    COLORREF m_lineFeed = RGB(192, 192, 192);
    int m_nRows = 0, m_nColumns = 0;
    int m_nRowHeight = 0, m_nColumnWidth = 0;
    int m_nClientWidth = 0, m_nClientHeight = 0;
    bool m_bGridLines = true;
    bool m_bButtonHeld = false;
    std::vector<UINT> m_values;
    std::vector<BYTE> m_enabled;
    std::unique_ptr<CCharWnd> m_pMagnifier;
    std::unique_ptr<CWnd> m_pShadow;
    int m_nLineWidth = 1;
    int m_nFirstColumn = 1, m_nFirstRow = 1;
    HFONT m_hFont = nullptr;
    SIZE m_fontCell{8, 8};
    CSpecialCharacters* m_pOwner = nullptr;
    bool m_bMarkLineFeeds = false;
    HWND m_vbar = nullptr, m_hbar = nullptr;
    bool m_bVerticalBar = false, m_bHorizontalBar = false;
};

class PAVIMOTEXT_EXPORT CSpecialCharacters : public CDialog, public IMvcObserver {
public:
    static constexpr int kRows = 8;
    static constexpr int kColumns = 32;
    // Help of the "&Special Characters..." command.
    static constexpr DWORD kHelpContext = 98383;

    CSpecialCharacters(PageEditHost* document, CWnd* parent);
    ~CSpecialCharacters() override;

    // Creates the modeless window.
    BOOL Create();
    void SetInsertTarget(ICharInsertTarget* target) { m_pTarget = target; }
    ICharInsertTarget* GetInsertTarget() const { return m_pTarget; }
    CDrawGrid& GetGrid() { return m_grid; }

    // Lays the window out for the current panel font (opening and a font
    // change): the grid of 8 x 32 cells of the panel's character cell plus
    // 4, codes 0 and 255 disabled, the window grown to hold it.
    void LayOut();
    // The zoom spin moved to position n (1 to 4).
    void Zoom(int position);
    // The current cell's value handed to the receiver, when one is set.
    void InsertCurrent();
    // A double click of the grid at a point of the dialog's client area.
    void OnGridDoubleClick(POINT dialogPoint);
    void ShowCode(UINT value);

    void OnUpdate(void* sender, MvcCommand* message) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnOK() override {}
    void OnCancel() override { DestroyWindow(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void showHelp();
    void centre();
    void detach();
    void moveControl(int id, int dx, int dy);

    PageEditHost* m_pDoc;
    CWnd m_zoom;
    CDrawGrid m_grid;
    ICharInsertTarget* m_pTarget = nullptr;
    bool m_bObserving = false;
    SIZE m_growth{0, 0};
};

namespace text {

// The program's one picker: the window is made when first asked for and
// again after it was closed, over the document the editor has open.
class PAVIMOTEXT_EXPORT SpecialCharactersPicker : public controls::SpecialCharacterPicker {
public:
    // The open document (null: none) and the main window.
    SpecialCharactersPicker(std::function<PageEditHost*()> document, std::function<CWnd*()> mainWindow);
    ~SpecialCharactersPicker() override;
    void ShowFor(ICharInsertTarget* target) override;
    void SetTarget(ICharInsertTarget* target) override;
    // The window while it is open.
    CSpecialCharacters* Window() const;

private:
    std::function<PageEditHost*()> m_document;
    std::function<CWnd*()> m_mainWindow;
    std::unique_ptr<CSpecialCharacters> m_window;
};

}  // namespace text
