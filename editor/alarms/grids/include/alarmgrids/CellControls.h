// The cell controls of the alarm grids: the message edit that keeps texts
// in the code page of the alarm language, the check list of three event
// bits shown as icons, the check box cell and the multi-line cell tips.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pavimoalarmgrids_export.h"
#include "afxui/COleDropTarget.h"
#include "grid/CGXGridWnd.h"

// Grid control ids of the alarm grids.
inline constexpr UINT kEditControlId = 52512;
inline constexpr UINT kDropDownListId = 52529;
inline constexpr UINT kCheckBoxId = 52516;
inline constexpr UINT kCheckListId = 52542;

class CIMEEdit;

// Text dragged over the grid of the message edit.
class PAVIMOALARMGRIDS_EXPORT CIMEEditDropTarget : public COleDropTarget {
public:
    explicit CIMEEditDropTarget(CIMEEdit* edit) : m_pEdit(edit) {}
    DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;

private:
    CIMEEdit* m_pEdit;
};

// The message edit: text arriving as UTF-16 (pasted, dropped, composed) is
// stored in the code page of the editing language's alarm font, and
// copied text goes out in both forms.
class PAVIMOALARMGRIDS_EXPORT CIMEEdit : public CGXControl {
public:
    explicit CIMEEdit(UINT codePage = 0) : m_nCodePage(codePage) {}
    void SetCodePage(UINT codePage) { m_nCodePage = codePage; }
    // Whether the owning view's messages follow the panel's text font.
    void SetTextPanelTest(std::function<bool()> test) { m_textPanel = std::move(test); }
    // Typed characters: on a text panel with keyboard translation a changed
    // character goes in as the panel's; a carriage return is inserted
    // (it does not end the edit); others are typed as usual.
    BOOL OnChar(CGXGridWnd* grid, UINT character) override;
    // Takes dropped text on the grid window.
    BOOL RegisterDropTarget(CGXGridWnd* grid);
    // Appends dropped text (Unicode converted, else plain text through the
    // keyboard table on a text panel) to the current cell when the cell's
    // limit allows the sum; FALSE refuses the drop.
    BOOL DropData(CGXGridWnd* grid, COleDataObject* data);
    UINT GetCodePage() const { return m_nCodePage; }

    CString FromUnicode(const std::u16string& text) const;
    std::u16string ToUnicode(const CString& text) const;
    // Pastes the clipboard's Unicode text (converted), else its plain or
    // OEM text, into the grid's current cell; FALSE with none of them.
    BOOL Paste(CGXGridWnd* grid) const;
    // The selection as text and as Unicode text; FALSE without clipboard.
    BOOL Copy(CGXGridWnd* grid, const CString& text) const;
    // On a text panel an inactive cell shows its text as the panel does:
    // broken into lines that fit the cell (see BreakCellLines), each placed
    // after the cell's alignment, in the cell's font at the grid's zoom.
    BOOL Draw(CGXGridWnd* grid, HDC dc, const CRect& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) override;
    // Outside text-panel mode: composition start and end set and clear the
    // grid's composition flag; a finished composition (at most 1024 bytes of
    // UTF-16) goes into the cell in the view's code page, replacing the text a
    // cell not yet edited had, as an edit the cell's undo takes back. On a
    // text panel the composed characters are typed, as keys are there.
    BOOL OnInputMethod(CGXGridWnd* grid, UINT message, LPARAM lParam) override;
    bool WantsInputMethod() const override { return true; }
    static constexpr DWORD kMaxCompositionBytes = 1024;

    // The most lines an inactive cell shows.
    static constexpr int kMaxCellLines = 32;

private:
    UINT m_nCodePage;
    std::function<bool()> m_textPanel;
    CIMEEditDropTarget m_dropTarget{this};
};

// The text broken into the lines that fit `width` pixels on the DC: at line
// breaks (CR, LF or CR LF) and between words; a word wider than the width
// keeps a line of its own (drawn clipped). At most CIMEEdit::kMaxCellLines.
PAVIMOALARMGRIDS_EXPORT std::vector<CString> BreakCellLines(HDC dc, const CString& text, int width);
// The distance between two lines of the DC's font: its height and external
// leading, one pixel less from 20 pixels on.
PAVIMOALARMGRIDS_EXPORT int CellLineHeight(HDC dc);

// A cell whose value is a mask of three event bits, shown as up to three
// icons; a click opens the check list of the three events.
class PAVIMOALARMGRIDS_EXPORT CAlarmCheckListComboBox : public CGXControl {
public:
    // The list's commands: bit 0, 1 and 2.
    static constexpr UINT kFirstItem = 100;
    // Icons for bits 0, 1 and 2 of a log-events (10) and a print-events (11)
    // cell; 0 for a clear bit.
    static std::vector<UINT> IconsFor(ROWCOL col, long mask);
    BOOL Draw(CGXGridWnd* grid, HDC dc, const CRect& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) override;
    BOOL OnClickedCell(CGXGridWnd* grid, ROWCOL row, ROWCOL col) override;
};

// A check box cell ("1" ticked); a click toggles it.
class PAVIMOALARMGRIDS_EXPORT CGridBmpCheckBox : public CGXControl {
public:
    static constexpr int kBoxSize = 16;
    // The check box strip (bitmap 565): frames 17 pixels apart, clear,
    // ticked, undetermined, then clear and ticked when disabled.
    static constexpr int kFrameWidth = 17;
    static constexpr int kClear = 0, kTicked = 1, kDisabled = 3;
    CGridBmpCheckBox() = default;
    CGridBmpCheckBox(const CGridBmpCheckBox&) = delete;
    CGridBmpCheckBox& operator=(const CGridBmpCheckBox&) = delete;
    ~CGridBmpCheckBox() override;
    // The strip's frame for a cell: ticked or clear, disabled or not.
    static int FrameFor(const CGXStyle& style);
    BOOL Draw(CGXGridWnd* grid, HDC dc, const CRect& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) override;
    BOOL OnClickedCell(CGXGridWnd* grid, ROWCOL row, ROWCOL col) override;
    // White is the window colour on screen and white on paper.
    static COLORREF ShownColour(COLORREF colour, bool printing);

private:
    HBITMAP m_hStrip = nullptr;  // loaded with the first cell drawn
};

// Tips of several lines, for cells whose style carries a tip (51022).
class CMultiLineTooltipsPlugin {
public:
    // The grid timer that waits out the show delay.
    static constexpr UINT_PTR kShowTimer = 51022;

    explicit CMultiLineTooltipsPlugin(UINT showDelay) : m_nDelay(showDelay) {}
    ~CMultiLineTooltipsPlugin() { Hide(); }
    UINT GetShowDelay() const { return m_nDelay; }

    // The pointer moved over the grid (grid client coordinates): the tip
    // goes, and the delay starts again over a cell with a tip.
    void OnMouseMove(CGXGridWnd* grid, POINT point);
    // The delay ran out: the tip of the cell under the pointer shows.
    BOOL OnTimer(CGXGridWnd* grid, UINT_PTR id);
    void Hide();
    HWND GetTipWindow() const { return m_hTip; }
    // Where the tip of `text` goes for the pointer at `point`: its top left
    // 18 pixels below the pointer, as wide as the widest line and one line
    // (the height of "A") per line.
    static CRect TipRect(HDC dc, const CString& text, POINT point);
    static std::vector<CString> Lines(const CString& text);

private:
    UINT m_nDelay;
    HWND m_hTip = nullptr;
    POINT m_point{};
    ROWCOL m_nRow = 0, m_nCol = 0;
};
