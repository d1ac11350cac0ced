// The editable index list: one row per index of a numeric range, an index
// column that shows the number (shown first) and a text column edited in
// place. The host sets the column titles before Init, then the maximum text
// length, the switches and the range. Rows are copied to and pasted from the
// clipboard one line each, dropped text goes onto the row under the point,
// and a picked special character goes into the focused row.
#pragma once

#include <string>
#include <vector>

#include "pavimocontrols_export.h"
#include "afx/CString.h"
#include "afxui/COleDropTarget.h"
#include "afxui/Controls.h"
#include "controls/CDropEdit.h"
#include "mec/MECFixedHeaderList.h"
#include "win32ui/commctrl.h"

// The colours of one cell of a row when the list's colour switch is set: an
// array of these, one per column by display position (index column first),
// is the row's item data. The host allocates it with new[]; the list deletes
// it with the row.
struct IndexListCellColour {
    COLORREF text;
    COLORREF background;
    WORD reserved;  // 0
};

// The in-place editor of the text column: Up or Down end the edit (and the
// list moves on), Ctrl+C and Ctrl+X copy the whole text, typed characters pass
// the keyboard translation, and no context menu shows.
class PAVIMOCONTROLS_EXPORT CIndexListEdit : public CEdit {
public:
    // The key that ended the edit (Up or Down), 0 at the start of each edit.
    UINT m_nEndKey = 0;
    int m_nMaxLength = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnKeyDown(WPARAM key, LPARAM flags);
    LRESULT OnChar(WPARAM character, LPARAM flags);
    void OnKillFocus();
    // Ctrl+C and Ctrl+X: the whole text, translated towards the PC.
    void CopyAllText();
};

// The list's drop target: copy is offered for data with plain text; the
// drop appends the text to the row under the point.
class PAVIMOCONTROLS_EXPORT CIndexListCtrlDropTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override {
        return OnDragOver(window, data, keyState, point);
    }
    DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;
    void OnDragLeave(CWnd*) override {}
};

class PAVIMOCONTROLS_EXPORT CIndexListCtrl : public MECFixedHeaderList, public ICharInsertTarget {
public:
    static constexpr int kTextColumn = 0;
    static constexpr int kIndexColumn = 1;
    // The insertion position meaning "at the end of the text".
    static constexpr int kInsertAtEnd = 0xFFFF;

    CIndexListCtrl() = default;
    ~CIndexListCtrl() override;

    // When set, an item's data is its IndexListCellColour array.
    int m_bColors = 0;
    int m_nFirst = 0;
    int m_nLast = -1;
    CString m_strTextTitle;
    CString m_strIndexTitle = "Value";
    int m_nMaxTextLength = 255;
    CIndexListEdit m_edit;
    int m_nIndexMargin = 0;
    // The row and character position a picked character goes to.
    int m_nInsertRow = -1;
    int m_nInsertPos = kInsertAtEnd;
    // When set, the in-place edit gets the length limit, the list's font and
    // the behaviour of CIndexListEdit.
    int m_bInPlaceEdit = 1;
    CIndexListCtrlDropTarget m_dropTarget;
    // The keyboard translation applies to this list's texts (hosts turn it
    // off for texts shown in a TrueType font).
    bool m_bKbdTranslate = true;

    // The text column (left), the index column (centred, shown first), the
    // drop target and full-row selection; then the fixed header.
    bool Init() override;
    // One row per index first..last; existing texts stay in their rows.
    void SetRange(int first, int last);
    // The rows' font; the header keeps its own.
    void SetListCtrlFont(HFONT font, BOOL redraw);

    // Clipboard (CF_TEXT): the selected rows' texts, one line each.
    BOOL CopyListCtrlToClipboard();
    void CutSelected();
    void ClearSelected();
    // Lines of the clipboard into the selected row and those after it, or
    // into the selected rows; each cut to the maximum length. The rows written.
    int PasteLines();

    BOOL DeselectAll();
    // The first selected row that has the focus; 0 when there is none.
    int GetFocusedItem();
    // Makes the first selected row the row for picked characters (at the
    // end of its text); the next selected row after it, or 0.
    int GetFirstSelectedListItem();
    // A picked character (a panel code, taken untranslated) into the focused
    // row, at the insertion position; a beep and no change when the row is full.
    void InsertCharacters(const std::string& text) override;

    CString GetText(int item) const { return GetItemText(item, kTextColumn); }
    void SetText(int item, const CString& text);
    CString GetIndexText(int item) const { return GetItemText(item, kIndexColumn); }
    int GetFirst() const { return m_nFirst; }
    void SetTextLimit(int limit) { m_nMaxTextLength = limit < 0 ? 0 : limit; }
    // Opens the in-place edit over a row's text; null for no row.
    HWND BeginInPlaceEdit(int item) { return EditLabel(item); }
    HWND GetInPlaceEdit() const { return GetEditControl(); }
    // Ends an open in-place edit, keeping or dropping its text.
    void EndInPlaceEdit(bool commit);
    // Appends dropped text to the row under the point; FALSE off the rows
    // and when the text would pass the maximum length.
    BOOL DropText(COleDataObject* data, CPoint point);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    BOOL OnBeginLabelEdit();
    BOOL OnEndLabelEdit(LVITEM& item);
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW& draw);
    void OnMeasureItem(MEASUREITEMSTRUCT& measure);
    bool OnKeyDown(WPARAM key);
    bool OnChar(WPARAM character);
    void OnSetFont(WPARAM wParam, LPARAM lParam);
    void PaintGridLines();
    void SizeColumns();
    void FreeCellColours(int item);
    void StartEditing();
    std::vector<int> SelectedItems();
    CString Limited(const std::string& text) const;
};
