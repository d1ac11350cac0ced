// The editable index list: a "Value" column with the numbers first .. last
// and a text column edited in place. The owner sets the column titles and
// the in-place text limit before the column setup. Besides it, the list
// helpers the pages share: copying a list's texts to the clipboard, the
// first selected item and the font of a list with its header.
#pragma once

#include <memory>
#include <string>

#include "afx/CString.h"
#include "afxui/Controls.h"
#include "controls/CDropEdit.h"

class CIndexListCtrl : public CListCtrl, public ICharInsertTarget {
public:
    CIndexListCtrl() = default;
    ~CIndexListCtrl() override;

    // Titles of the two columns; used by SetupColumns.
    CString m_strValueTitle = "Value";
    CString m_strTextTitle;
    // The longest text the in-place editor and pasting take.
    int m_nTextLimit = 255;
    // Typed and pasted characters pass the keyboard translation towards the
    // editor when set and the project's switch is on.
    bool m_bTranslateKeys = false;

    // The two columns, the value column sized to its numbers.
    void SetupColumns();
    void SetTextLimit(int limit);
    // Item count = last - first + 1 (new items empty, surplus removed);
    // item i shows first + i in the value column.
    void SetIndexRange(int first, int last);
    int GetFirst() const { return m_nFirst; }
    CString GetText(int item) const { return GetItemText(item, 1); }
    void SetText(int item, const CString& text);

    // Opens the in-place editor over an item's text; null for no item.
    HWND BeginInPlaceEdit(int item);
    HWND GetInPlaceEdit() const { return m_pEdit ? m_pEdit->GetSafeHwnd() : nullptr; }
    // Takes the editor's text into its item (cut to the limit) or drops it.
    void EndInPlaceEdit(bool commit);

    // Pastes the clipboard's text lines into the selected item and the
    // ones after it, or into the selected items in order; every line cut to
    // the text limit. The number of items written.
    int PasteLines();
    // A picked special character: into the open editor, else after the
    // selected item's text while it fits the limit.
    void InsertCharacters(const std::string& text) override;

private:
    CString Limited(const CString& text) const;

    int m_nFirst = 0;
    int m_nEditItem = -1;
    std::unique_ptr<CDropEdit> m_pEdit;
};

// The list's texts, one line per item, the columns of a line separated by a
// tab. FALSE when the clipboard could not be had.
BOOL CopyListCtrlToClipboard(CListCtrl& list);
// The first selected item, or -1.
int GetFirstSelectedListItem(CListCtrl& list);
// The font of the list and of its header.
void SetListCtrlFont(CListCtrl& list, HFONT font, BOOL redraw);
