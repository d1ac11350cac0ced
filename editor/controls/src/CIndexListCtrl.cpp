/*
 * Runs a two-column list that shows a running number beside an editable text, and moves texts in
 * and out by in-place editing, clipboard, drops and picked characters. WindowProc and
 * OnChildNotify hand messages to small handlers, whose result decides whether the base class sees
 * them too. While a label is edited, the list view's own edit window is subclassed as m_edit and
 * released when the edit ends. Cells hold panel text: typed, pasted and dropped text is translated
 * on the way in, copied text on the way out. m_nInsertPos carries the caret position from a
 * closing edit to InsertCharacters.
 */
#include "controls/CIndexListCtrl.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "modelservices/PanelTextHost.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32ui/clipboard.h"
#include "win32ui/commctrl.h"
#include "win32ui/messages.h"

namespace {

constexpr int kColumns = 2;

// Text through the keyboard translation when it is on (and the list uses
// it): direction 0 towards the panel, 1 towards the PC.
std::string Translated(int direction, const std::string& text, bool used = true) {
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    return used && host.KeyboardTranslationOn() ? host.TranslateKbdText(direction, text) : text;
}

// GetKeyState sets the high bit while the key is down, which makes the value negative.
bool CtrlHeld() { return GetKeyState(VK_CONTROL) < 0; }

// The text of a CF_TEXT block, never read past its end.
std::string BlockText(HGLOBAL block) {
    std::string text;
    if (const auto* chars = static_cast<const char*>(GlobalLock(block))) {
        text.assign(chars, strnlen(chars, GlobalSize(block)));
        GlobalUnlock(block);
    }
    return text;
}

// Puts the text on the clipboard as CF_TEXT in a zeroed movable block.
BOOL PutTextOnClipboard(HWND owner, const std::string& text) {
    // The extra byte, already zero, is the terminator CF_TEXT needs; the copy below brings none.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
    if (!block) return FALSE;
    if (char* bytes = static_cast<char*>(GlobalLock(block))) {
        std::memcpy(bytes, text.data(), text.size());
        GlobalUnlock(block);
    }
    if (!OpenClipboard(owner)) {
        GlobalFree(block);
        return FALSE;
    }
    EmptyClipboard();
    // Once SetClipboardData succeeds the system owns the block, so it is freed here only on
    // failure.
    const bool taken = SetClipboardData(CF_TEXT, block) != 0;
    CloseClipboard();
    if (!taken) GlobalFree(block);
    return taken ? TRUE : FALSE;
}

// The clipboard's CF_TEXT; false when there is none or no clipboard.
bool ClipboardText(HWND owner, std::string& text) {
    if (!OpenClipboard(owner)) return false;
    HGLOBAL block = GetClipboardData(CF_TEXT);
    // The block belongs to the clipboard: it is copied before the clipboard closes and is not
    // freed.
    if (block) text = BlockText(block);
    CloseClipboard();
    return block != 0;
}

// The pieces of a text split at CR LF; a last piece without CR LF counts,
// an empty one after the final CR LF does not.
std::vector<std::string> SplitAtLineBreaks(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // "A", CR LF, CR LF, "B", CR LF gives three pieces: "A", an empty one and "B". An empty text
    // gives none.
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return pieces;
}

std::string WindowText(HWND window) {
    // The buffer has room for the terminator; the resize then cuts the text to the characters
    // really copied.
    std::string text(static_cast<std::size_t>(std::max(0, GetWindowTextLength(window))) + 1, '\0');
    text.resize(static_cast<std::size_t>(std::max(0, GetWindowText(window, text.data(), static_cast<int>(text.size())))));
    return text;
}

// Finds only windows already attached to a permanent object; null when the edit's parent is not
// such a list.
CIndexListCtrl* ListOf(HWND edit) {
    return dynamic_cast<CIndexListCtrl*>(CWnd::FromHandlePermanent(::GetParent(edit)));
}

// An edit whose list is not found counts as using the translation.
bool TranslationUsedBy(HWND edit) {
    const CIndexListCtrl* list = ListOf(edit);
    return !list || list->m_bKbdTranslate;
}

}  // namespace

// ---- the in-place edit --------------------------------------------------------

LRESULT CIndexListEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN: return OnKeyDown(wParam, lParam);
    case WM_CHAR: return OnChar(wParam, lParam);
    // Answered here so that the edit's standard context menu does not open.
    case WM_CONTEXTMENU: return 0;
    case WM_KILLFOCUS: OnKillFocus(); break;
    default: break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

LRESULT CIndexListEdit::OnKeyDown(WPARAM key, LPARAM flags) {
    // Up and Down close the edit as Return would. The key is kept in m_nEndKey, and OnEndLabelEdit
    // posts it to the list, which then moves to the next row. Return is posted, so the edit is not
    // torn down inside its own key handler.
    if (key == VK_UP || key == VK_DOWN) {
        m_nEndKey = static_cast<UINT>(key);
        PostMessage(WM_KEYDOWN, VK_RETURN, 0);
        return 0;
    }
    // Copy and cut take the whole text, not the selected part, and cutting copies before it
    // clears. Other keys pressed with Ctrl are swallowed.
    if (CtrlHeld()) {
        if (key == 'C' || key == 'X') CopyAllText();
        if (key == 'X') SetWindowText("");
        return 0;
    }
    return CEdit::WindowProc(WM_KEYDOWN, key, flags);
}

LRESULT CIndexListEdit::OnChar(WPARAM character, LPARAM flags) {
    // Codes below 31, such as Backspace (8) and Return (13), skip the translation and go to the
    // edit as they are.
    if (character >= 31 && character < 256 && TranslationUsedBy(m_hWnd) &&
        model::CurrentPanelTextHost().KeyboardTranslationOn()) {
        const std::string typed = Translated(0, std::string(1, static_cast<char>(character)));
        // Replaces the selection, or inserts at the caret, as typing would; TRUE lets the user
        // undo it.
        SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(typed.c_str()));
        return 0;
    }
    return CEdit::WindowProc(WM_CHAR, character, flags);
}

// Keeps the end of the selection as the insert position, so that a character picked after the edit
// loses the focus lands where the caret was.
void CIndexListEdit::OnKillFocus() {
    DWORD start = 0, end = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (CIndexListCtrl* list = ListOf(m_hWnd)) list->m_nInsertPos = static_cast<int>(end);
}

void CIndexListEdit::CopyAllText() {
    PutTextOnClipboard(m_hWnd, Translated(1, WindowText(m_hWnd), TranslationUsedBy(m_hWnd)));
}

// ---- the drop target ------------------------------------------------------------

DROPEFFECT CIndexListCtrlDropTarget::OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint) {
    // Looks at the data only; whether the point is on a row is checked in DropText when the drop
    // happens.
    return data && data->IsDataAvailable(CF_TEXT) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

BOOL CIndexListCtrlDropTarget::OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT, CPoint point) {
    auto* list = dynamic_cast<CIndexListCtrl*>(CWnd::FromHandlePermanent(window ? window->GetSafeHwnd() : nullptr));
    return list ? list->DropText(data, point) : FALSE;
}

// ---- the list ---------------------------------------------------------------------

CIndexListCtrl::~CIndexListCtrl() {
    // The edit window belongs to the list view; taking off the subclass keeps its messages from
    // reaching an m_edit that no longer exists.
    if (m_edit.GetSafeHwnd()) m_edit.UnsubclassWindow();
}

bool CIndexListCtrl::Init() {
    InsertColumn(kTextColumn, m_strTextTitle.GetString(), LVCFMT_LEFT);
    InsertColumn(kIndexColumn, m_strIndexTitle.GetString(), LVCFMT_CENTER);
    // Has to be read before SizeColumns sets the text column to a new width.
    m_nIndexMargin = GetColumnWidth(kTextColumn);
    // The index column is shown first although it is inserted second, so display positions and
    // column numbers differ wherever columns are walked.
    int order[kColumns] = {kIndexColumn, kTextColumn};
    SendMessage(LVM_SETCOLUMNORDERARRAY, kColumns, reinterpret_cast<LPARAM>(order));
    m_dropTarget.Register(this);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    return MECFixedHeaderList::Init();
}

// Makes one row for each number from first to last: 5 to 9 gives five rows, and a last below first
// gives none. Rows that remain keep their texts. Redrawing is switched off here and on again in
// SizeColumns.
void CIndexListCtrl::SetRange(int first, int last) {
    SendMessage(WM_SETREDRAW, FALSE);
    m_nFirst = first;
    m_nLast = last;
    const int count = std::max(last - first + 1, 0);
    while (GetItemCount() > count) {
        // The colours hang on the row's item data, so they have to be freed before the row goes.
        FreeCellColours(GetItemCount() - 1);
        DeleteItem(GetItemCount() - 1);
    }
    while (GetItemCount() < count) InsertItem(GetItemCount(), "");
    for (int j = 0; j < count; ++j) SetItemText(j, kIndexColumn, std::to_string(first + j).c_str());
    SizeColumns();
}

// The index column fits its numbers and its title (with the margin); the
// text column takes the rest of the client width.
void CIndexListCtrl::SizeColumns() {
    // LVSCW_AUTOSIZE fits the cells but not the title, so the title is measured separately. A
    // title of 30 with a margin of 10 widens a column of 35 to 40.
    SendMessage(LVM_SETCOLUMNWIDTH, kIndexColumn, LVSCW_AUTOSIZE);
    SIZE title{};
    if (HDC dc = ::GetDC(m_hWnd)) {
        const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
        ::GetTextExtentPoint32(dc, m_strIndexTitle.GetString(), m_strIndexTitle.GetLength(), &title);
        ::SelectObject(dc, old);
        ::ReleaseDC(m_hWnd, dc);
    }
    if (title.cx + m_nIndexMargin >= GetColumnWidth(kIndexColumn))
        SendMessage(LVM_SETCOLUMNWIDTH, kIndexColumn, title.cx + m_nIndexMargin);
    SendMessage(WM_SETREDRAW, TRUE);
    RECT client{};
    GetClientRect(&client);
    // The floor of 0 matters: negative widths such as -1 are autosize codes to the list view.
    SendMessage(LVM_SETCOLUMNWIDTH, kTextColumn, std::max<LONG>(client.right - GetColumnWidth(kIndexColumn), 0));
    Invalidate(TRUE);
}

// The item data holds an array made with new[], which the list owns when m_bColors is set.
// Clearing it lets a second call do no harm.
void CIndexListCtrl::FreeCellColours(int item) {
    if (!m_bColors) return;
    delete[] reinterpret_cast<IndexListCellColour*>(GetItemData(item));
    SetItemData(item, 0);
}

void CIndexListCtrl::SetListCtrlFont(HFONT font, BOOL redraw) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (redraw) Invalidate(TRUE);
}

void CIndexListCtrl::SetText(int item, const CString& text) { SetItemText(item, kTextColumn, text.GetString()); }

CString CIndexListCtrl::Limited(const std::string& text) const {
    const std::size_t limit = static_cast<std::size_t>(std::max(m_nMaxTextLength, 0));
    return CString(text.substr(0, std::min(text.size(), limit)).c_str());
}

// Collects the rows from top to bottom before callers change them.
std::vector<int> CIndexListCtrl::SelectedItems() {
    std::vector<int> items;
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED)) items.push_back(i);
    return items;
}

// ---- clipboard --------------------------------------------------------------------

BOOL CIndexListCtrl::CopyListCtrlToClipboard() {
    std::string text;
    for (int item : SelectedItems()) text += Translated(1, GetText(item).GetString(), m_bKbdTranslate) + "\r\n";
    return PutTextOnClipboard(m_hWnd, text);
}

void CIndexListCtrl::CutSelected() {
    CopyListCtrlToClipboard();
    ClearSelected();
}

void CIndexListCtrl::ClearSelected() {
    for (int item : SelectedItems()) SetText(item, "");
}

int CIndexListCtrl::PasteLines() {
    std::string text;
    if (!ClipboardText(m_hWnd, text)) return 0;
    const std::vector<std::string> pieces = SplitAtLineBreaks(Translated(0, text, m_bKbdTranslate));
    // With one row selected the paste runs on into the rows below it; with several it fills just
    // those. Three lines pasted at row 4 fill rows 4, 5 and 6, but with rows 2 and 7 selected the
    // third line is dropped.
    std::vector<int> targets = SelectedItems();
    if (targets.size() == 1)
        for (int i = targets.front() + 1; i < GetItemCount(); ++i) targets.push_back(i);
    const std::size_t count = std::min(targets.size(), pieces.size());
    for (std::size_t i = 0; i < count; ++i) SetText(targets[i], Limited(pieces[i]));
    return static_cast<int>(count);
}

// ---- selection and picked characters ---------------------------------------------

BOOL CIndexListCtrl::DeselectAll() {
    for (int item : SelectedItems()) SetItemState(item, 0, LVIS_SELECTED | LVIS_FOCUSED);
    return 1;
}

// A row counts only if it is both selected and focused. The result 0 can mean the first row or no
// such row.
int CIndexListCtrl::GetFocusedItem() {
    for (int item : SelectedItems())
        if (GetItemState(item, LVIS_FOCUSED) & LVIS_FOCUSED) return item;
    return 0;
}

// Makes the first selected row the insert row and returns the selected row after it, or 0 when
// there is none. With rows 3 and 6 selected, m_nInsertRow becomes 3 and the result is 6.
int CIndexListCtrl::GetFirstSelectedListItem() {
    const int first = GetNextItem(-1, LVNI_SELECTED);
    if (first < 0) return 0;
    m_nInsertRow = first;
    m_nInsertPos = kInsertAtEnd;
    return std::max(GetNextItem(first, LVNI_SELECTED), 0);
}

void CIndexListCtrl::InsertCharacters(const std::string& picked) {
    if (picked.empty()) return;
    // A picked character is a panel code already: it is not translated.
    const std::string& character = picked;
    m_nInsertRow = GetFocusedItem();
    // An empty list ends here, since GetFocusedItem gives 0 and the count is 0.
    if (m_nInsertRow >= GetItemCount()) return;
    std::string text = GetText(m_nInsertRow).GetString();
    if (static_cast<int>(text.size()) >= m_nMaxTextLength) {
        ::MessageBeep(MB_BEEP_SIMPLE);
        return;
    }
    // With "ABCD" and position 2, picking "x" gives "ABxCD" and moves the position to 3, so the
    // next pick follows it. A position outside the text appends.
    if (m_nInsertPos >= 0 && m_nInsertPos < static_cast<int>(text.size())) {
        text.insert(static_cast<std::size_t>(m_nInsertPos), character);
        ++m_nInsertPos;
    } else {
        text += character;
    }
    SetText(m_nInsertRow, CString(text.c_str()));
}

// ---- drops ------------------------------------------------------------------------

BOOL CIndexListCtrl::DropText(COleDataObject* data, CPoint point) {
    if (!data || !data->IsDataAvailable(CF_TEXT)) return FALSE;
    LVHITTESTINFO hit{{point.x, point.y}, 0, -1, 0};
    const int item = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (item < 0 || !(hit.flags & LVHT_ONITEM)) return FALSE;
    std::string dropped;
    if (data->HasText()) {
        dropped = data->Text();
    } else {
        HGLOBAL block = data->GetGlobalData(CF_TEXT);
        if (!block) return FALSE;
        dropped = BlockText(block);
        // The block from GetGlobalData is this method's to free once its text is copied.
        GlobalFree(block);
    }
    // A drop that would pass the maximum length is refused, as the drop
    // edit's is, so that a text never outgrows its field.
    const std::string text = std::string(GetText(item).GetString()) + Translated(0, dropped, m_bKbdTranslate);
    // Checked after translation and against the whole result: with a maximum of 8, dropping 3
    // characters on a text of 6 is refused and the row stays as it was.
    if (static_cast<int>(text.size()) > m_nMaxTextLength) return FALSE;
    SetText(item, CString(text.c_str()));
    return TRUE;
}

// ---- in-place editing ---------------------------------------------------------------

void CIndexListCtrl::StartEditing() { EditLabel(GetFocusedItem()); }

// Return is sent, not posted, so the edit has handled it before this method returns. Does nothing
// when no edit is open.
void CIndexListCtrl::EndInPlaceEdit(bool commit) {
    const HWND edit = GetEditControl();
    if (!edit) return;
    if (commit) ::SendMessage(edit, WM_KEYDOWN, VK_RETURN, 0);
    else SendMessage(LVM_CANCELEDITLABEL);
}

// FALSE lets the list view go on with the edit. With m_bInPlaceEdit off the edit therefore still
// opens, but as a plain one without limit or subclass.
BOOL CIndexListCtrl::OnBeginLabelEdit() {
    if (!m_bInPlaceEdit) return FALSE;
    const HWND edit = GetEditControl();
    if (!edit) return FALSE;
    ::SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(std::max(m_nMaxTextLength, 0)), 0);
    // Cleared so that an Up or Down from an earlier edit is not replayed.
    m_edit.m_nEndKey = 0;
    m_edit.m_nMaxLength = m_nMaxTextLength;
    // m_edit can hold one window at a time, so an earlier one is let go before the new edit is
    // attached.
    if (m_edit.GetSafeHwnd()) m_edit.UnsubclassWindow();
    m_edit.SubclassWindow(edit);
    m_edit.SendMessage(WM_SETFONT, SendMessage(WM_GETFONT), TRUE);
    return FALSE;
}

// TRUE accepts the new text. A cancelled edit comes with a null pszText, which the length check
// skips.
BOOL CIndexListCtrl::OnEndLabelEdit(LVITEM& item) {
    if (!m_bInPlaceEdit) return TRUE;
    // A text set into the edit by a program is not held to its limit.
    if (item.pszText && m_nMaxTextLength >= 0 && std::strlen(item.pszText) > static_cast<std::size_t>(m_nMaxTextLength))
        item.pszText[m_nMaxTextLength] = '\0';
    const UINT key = m_edit.m_nEndKey;
    // Posted, so the list moves its selection after the edit has closed.
    if (key == VK_UP || key == VK_DOWN) PostMessage(WM_KEYDOWN, key, 0);
    if (m_edit.GetSafeHwnd()) m_edit.UnsubclassWindow();
    return TRUE;
}

// ---- drawing ------------------------------------------------------------------------

LRESULT CIndexListCtrl::OnCustomDraw(NMLVCUSTOMDRAW& draw) {
    const DWORD stage = draw.nmcd.dwDrawStage;
    // The list view reports single cells only if both earlier stages ask for them, so these two
    // answers lead to the colouring below.
    if (stage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (stage == CDDS_ITEMPREPAINT) return CDRF_NOTIFYSUBITEMDRAW;
    if (stage != (CDDS_ITEMPREPAINT | CDDS_SUBITEM) || !m_bColors) return CDRF_DODEFAULT;
    const auto* colours = reinterpret_cast<const IndexListCellColour*>(draw.nmcd.lItemlParam);
    if (!colours) return CDRF_DODEFAULT;
    // Colours are stored by display position, not by column number. With the index column shown
    // first, colours[0] paints the index and colours[1] the text.
    int order[kColumns] = {kIndexColumn, kTextColumn};
    SendMessage(LVM_GETCOLUMNORDERARRAY, kColumns, reinterpret_cast<LPARAM>(order));
    for (int position = 0; position < kColumns; ++position) {
        if (order[position] != draw.iSubItem) continue;
        draw.clrText = colours[position].text;
        draw.clrTextBk = colours[position].background;
    }
    return CDRF_DODEFAULT;
}

// Rows one and a half lines of the font high.
void CIndexListCtrl::OnMeasureItem(MEASUREITEMSTRUCT& measure) {
    HDC dc = ::GetDC(m_hWnd);
    if (!dc) return;
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    TEXTMETRIC metrics{};
    // A font height of 16 with no external leading gives rows of 24.
    if (::GetTextMetrics(dc, &metrics))
        measure.itemHeight = static_cast<UINT>((metrics.tmHeight + metrics.tmExternalLeading) * 3 / 2);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
}

// A new font: the rows are measured again, which the list does only for
// owner-drawn rows when its place changes.
void CIndexListCtrl::OnSetFont(WPARAM wParam, LPARAM lParam) {
    MECFixedHeaderList::WindowProc(WM_SETFONT, wParam, lParam);
    RECT place{};
    GetClientRect(&place);
    const LONG style = ::GetWindowLong(m_hWnd, GWL_STYLE);
    ::SetWindowLong(m_hWnd, GWL_STYLE, style | LVS_OWNERDRAWFIXED);
    // The window keeps its place and size: the structure only makes the list view believe they
    // changed. The owner-draw style has to stay set until this message has been handled.
    WINDOWPOS position{m_hWnd, nullptr, 0, 0, place.right, place.bottom,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER};
    SendMessage(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    ::SetWindowLong(m_hWnd, GWL_STYLE, style);
}

// Grid lines over the list's own painting: one pixel left of each column's
// right edge (display order, scrolled with the rows) from the header down,
// and under each row of a page.
void CIndexListCtrl::PaintGridLines() {
    RECT client{};
    GetClientRect(&client);
    const int top = std::max(static_cast<int>(SendMessage(LVM_GETTOPINDEX)), 0);
    // LVM_GETITEMRECT reads the wanted kind of rectangle from the left field. The top visible row
    // then gives the header's lower edge, the row height and the horizontal scroll offset.
    RECT first{LVIR_BOUNDS, 0, 0, 0};
    if (GetItemCount() == 0 || !SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(top), reinterpret_cast<LPARAM>(&first)))
        return;
    const int headerBottom = first.top;
    const HDC dc = ::GetDC(m_hWnd);
    if (!dc) return;
    const HPEN pen = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE));
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
    int order[kColumns] = {kIndexColumn, kTextColumn};
    SendMessage(LVM_GETCOLUMNORDERARRAY, kColumns, reinterpret_cast<LPARAM>(order));
    // Negative when scrolled to the right: starting at -20, columns of 50 and 200 get their lines
    // at x 29 and 229.
    int edge = first.left;
    for (int column : order) {
        edge += GetColumnWidth(column);
        if (edge > client.right) break;
        ::MoveToEx(dc, edge - 1, headerBottom, nullptr);
        ::LineTo(dc, edge - 1, client.bottom);
    }
    const int rowHeight = first.bottom - first.top;
    const int rows = static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE));
    // Lines are drawn for a whole page, below the last item too. From a header bottom of 20 and
    // rows of 24 they fall at y 44, 68 and so on.
    for (int k = 1; k <= rows && rowHeight > 0; ++k) {
        ::MoveToEx(dc, 0, headerBottom + k * rowHeight, nullptr);
        ::LineTo(dc, client.right, headerBottom + k * rowHeight);
    }
    ::SelectObject(dc, old);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
    ::ReleaseDC(m_hWnd, dc);
}

BOOL CIndexListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    LRESULT answer = 0;
    if (message == WM_MEASUREITEM && lParam) {
        OnMeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        answer = TRUE;
    } else if (message == WM_NOTIFY && lParam) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == LVN_BEGINLABELEDIT) answer = OnBeginLabelEdit();
        else if (header->code == LVN_ENDLABELEDIT) answer = OnEndLabelEdit(reinterpret_cast<NMLVDISPINFO*>(lParam)->item);
        else if (header->code == NM_CUSTOMDRAW) answer = OnCustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
        else return MECFixedHeaderList::OnChildNotify(message, wParam, lParam, result);
    } else {
        return MECFixedHeaderList::OnChildNotify(message, wParam, lParam, result);
    }
    // The answer reaches the list view through result, and TRUE says that the message is dealt
    // with.
    if (result) *result = answer;
    return TRUE;
}

// ---- keyboard and mouse ---------------------------------------------------------------

bool CIndexListCtrl::OnKeyDown(WPARAM key) {
    if (CtrlHeld()) {
        if (key == 'C') CopyListCtrlToClipboard();
        else if (key == 'V') PasteLines();
        else if (key == 'X') CutSelected();
        // TRUE swallows the key, so other Ctrl combinations do not reach the list view; Ctrl
        // itself is let through.
        return key != VK_CONTROL;
    }
    if (key == VK_BACK || key == VK_SPACE) {
        StartEditing();
        return true;
    }
    // Letters and digits start an edit through their character.
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
}

bool CIndexListCtrl::OnChar(WPARAM character) {
    if (CtrlHeld()) return true;  // its key was the Ctrl command, or nothing
    if (character == '.') {
        ClearSelected();
        return true;
    }
    if (character == ' ' || character == '\b') return true;  // their key opened the edit
    // The range check comes first because isalnum is defined only for values of an unsigned char.
    if (character >= 256 || !std::isalnum(static_cast<unsigned char>(character))) return false;
    StartEditing();
    // The typed character is posted to the new edit, where CIndexListEdit::OnChar translates it
    // like any other.
    if (const HWND edit = GetEditControl()) ::PostMessage(edit, WM_CHAR, character, 0);
    return true;
}

LRESULT CIndexListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        if (OnKeyDown(wParam)) return 0;
        break;
    case WM_CHAR:
        if (OnChar(wParam)) return 0;
        break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
        // The base class goes first, so that the click has selected and focused its row before
        // StartEditing looks for it.
        const LRESULT result = MECFixedHeaderList::WindowProc(message, wParam, lParam);
        StartEditing();
        return result;
    }
    case WM_SETFONT: OnSetFont(wParam, lParam); return 0;
    case WM_PAINT: {
        // The grid goes on after the list's own painting, which would otherwise cover it.
        const LRESULT result = MECFixedHeaderList::WindowProc(message, wParam, lParam);
        PaintGridLines();
        return result;
    }
    case WM_DESTROY:
        // The rows still exist at WM_DESTROY, so their colour arrays can be reached and freed
        // here.
        if (m_bColors)
            for (int item = 0; item < GetItemCount(); ++item) FreeCellColours(item);
        break;
    default: break;
    }
    return MECFixedHeaderList::WindowProc(message, wParam, lParam);
}
