// The in-place editor of the text objects: a child window of the page view
// laid exactly over the object, showing the text in the panel's own font
// cells (magnified by the object's size code) at the view's zoom, with a
// caret, a selection, the clipboard and growth of the object while the user
// types. The editor never writes the project: the object takes its text back
// when the edit ends.
#pragma once

#include <string>
#include <utility>

#include "pavimotextobjects_export.h"
#include "afxui/afxwin.h"
#include "controls/CDropEdit.h"

class COleDataObject;
class CPageViewBase;
class CTextBaseOb;

// Creation style bits of the editor beside the window's own: they never
// reach the window.
inline constexpr DWORD kBigEditMultiLine = 0x01000000;
inline constexpr DWORD kBigEditSizeToContent = 0x02000000;
inline constexpr DWORD kBigEditOpaque = 0x04000000;
inline constexpr DWORD kBigEditPrivateBits = 0x0F000000;

// The edit commands the editor answers.
inline constexpr UINT ID_BIGEDIT_CLEAR = 57632;
inline constexpr UINT ID_BIGEDIT_COPY = 57634;
inline constexpr UINT ID_BIGEDIT_CUT = 57635;
inline constexpr UINT ID_BIGEDIT_PASTE = 57637;
inline constexpr UINT ID_BIGEDIT_DELETE = 32966;

class PAVIMOTEXTOBJECTS_EXPORT CBigCharEdit : public CWnd, public ICharInsertTarget {
public:
    CBigCharEdit() = default;
    ~CBigCharEdit() override;

    // Geometry is taken from the rectangle at the view's zoom: whole cells,
    // at least one each way.
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    void SetOwner(CTextBaseOb* owner) { m_pOwner = owner; }
    // The panel font of the size code and font index; the cells follow it.
    void SetPanelFont(int sizeCode, int fontIndex);
    void SetColours(COLORREF text, COLORREF background) {
        m_crText = text;
        m_crBackground = background;
    }

    // The raw text (panel line breaks, CR LF kept) and its wrapped form.
    void SetText(const std::string& text);
    const std::string& GetText() const { return m_raw; }
    const std::string& GetDisplayText() const { return m_display; }

    // Positions index the display text; the caret stands at the end.
    void SetSel(int start, int end, bool keepAnchor = false);
    std::pair<int, int> GetSel() const { return {m_nSelStart, m_nSelEnd}; }
    // Unzoomed editor pixels; the line in the high word, the position in the
    // low word.
    DWORD PositionFromPoint(int x, int y) const;
    POINT PointFromPosition(int position) const;
    int LineFromPosition(int position) const;
    int LineIndex(int line) const;
    int LineLength(int position) const;
    int GetLineCount() const;
    // The raw index of a display position: wrap breaks are skipped, a CR LF
    // counts as one break.
    int DisplayToTextIndex(int position) const;
    int TextToDisplayIndex(int index) const;

    void ReplaceSel(const std::string& text);
    // Inserts at the selection and grows the object as needed; FALSE (with
    // a beep, nothing changed) when the text cannot fit.
    BOOL InsertText(const std::string& text);
    void InsertChar(UINT code);
    // A character of the special-characters window, and any outside text.
    void InsertCharacters(const std::string& text) override;
    BOOL PasteData(COleDataObject* data);

    // The commands of the edit; Copy and Cut answer FALSE for an empty
    // selection.
    BOOL Copy();
    BOOL Cut();
    BOOL Paste();
    BOOL DeleteSelection();
    BOOL HasSelection() const { return m_nSelStart != m_nSelEnd; }

    // The editor's size in unzoomed panel pixels, whole cells.
    SIZE GetEditSize() const { return {m_nWidth, m_nHeight}; }
    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }
    bool IsMultiLine() const { return m_bMultiLine; }
    bool IsSizeToContent() const { return m_bSizeToContent; }
    bool IsCaretShown() const { return m_bCaretShown; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnEraseBkgnd(WPARAM, LPARAM);
    LRESULT OnKeyDown(WPARAM, LPARAM);
    LRESULT OnChar(WPARAM, LPARAM);
    LRESULT OnSetFocus(WPARAM, LPARAM);
    LRESULT OnKillFocus(WPARAM, LPARAM);
    LRESULT OnLButtonDown(WPARAM, LPARAM);
    LRESULT OnMouseMove(WPARAM, LPARAM);
    LRESULT OnLButtonUp(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    int Zoom() const;
    std::string Wrap(int columns, int maxLines, int* lines = nullptr) const;
    bool IsWrapBreak(int position) const;
    // Deletes the raw range and puts the caret where it began.
    void DeleteRaw(int from, int to);
    void ApplyNavigation(int position, bool shift);
    int VerticalTarget(int line) const;
    BOOL CheckFit();
    BOOL SizeToContent(BOOL* resized);
    BOOL GrowToFit(const std::string& text);
    BOOL TryResize(int width, int height);
    // Scrolls the page view until the object grown to this size shows, and
    // keeps the editor over the object.
    void AutoScrollView(int width, int height);
    void ResizeWindow(int width, int height);
    bool Fits() const;
    void NotifyObjectChanged();
    CPageViewBase* View() const;
    void InvalidateRange(int a, int b);
    void InvalidateLines(int first, int last);
    void DrawSelection(HDC dc) const;

    CTextBaseOb* m_pOwner = nullptr;
    POINT m_caret{0, 0};
    int m_nCellWidth = 8, m_nCellHeight = 8;
    int m_nSizeCode = 1;
    int m_nMulX = 1, m_nMulY = 1;
    int m_nFontIndex = 0;
    bool m_bDragging = false;
    int m_nAnchor = -1;
    int m_nSelStart = 0, m_nSelEnd = 0;
    std::string m_raw, m_display;
    UINT m_nDrawFlags = 0;
    int m_nWidth = 0, m_nHeight = 0;
    int m_nInitialWidth = 0, m_nInitialHeight = 0;
    int m_nColumns = 1, m_nRows = 1;
    COLORREF m_crText = 0, m_crBackground = 0xFFFFFF;
    bool m_bMultiLine = true;
    bool m_bSizeToContent = false;
    bool m_bCaretShown = false;
};
