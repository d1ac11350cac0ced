/*
 * Turns a dialog's plain list box into an editable one, with a bar of buttons above it and an edit
 * field that opens over a row. Initialize takes over the list and builds the bar, and has to
 * succeed before entries are changed, since the changes are reported to the owner it stores. Each
 * change to an existing row first passes mayChange, then alters the list and tells the owner by an
 * LBE message, a selection change or both. m_editIndex tells what the open edit is for: a row, a
 * new entry or nothing.
 */
#include "reportdialogs/SECListBoxEditorEx.h"

#include <string>
#include <vector>

#include "ReportDialogsModule.h"
#include "reporteditor/resource.h"

// The buttons are children of the bar, so their clicks arrive here and not at the owner.
BEGIN_MESSAGE_MAP(SECListBoxEditorEx, CWnd)
    ON_BN_CLICKED(SECListBoxEditorEx::kNewButton, OnNew)
    ON_BN_CLICKED(SECListBoxEditorEx::kDeleteButton, OnDelete)
    ON_BN_CLICKED(SECListBoxEditorEx::kUpButton, OnUp)
    ON_BN_CLICKED(SECListBoxEditorEx::kDownButton, OnDown)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(SECListBoxEditorEx::EntryList, CListBox)
    ON_CONTROL_REFLECT(LBN_DBLCLK, OnDoubleClick)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(SECListBoxEditorEx::InPlaceEdit, CWnd)
    ON_CONTROL_REFLECT(EN_KILLFOCUS, OnLostFocus)
END_MESSAGE_MAP()

namespace {

// The bar above the list, in pixels.
constexpr int kBarHeight = 20;
constexpr int kButtonWidth = 40;
// The in-place edit is a child of the owner; an id no template uses.
constexpr UINT kInPlaceEditId = 0xE7F0;

struct BarButton {
    UINT id;
    const char* text;
};
// The order here is the order on the bar from left to right, and entry i belongs to m_buttons[i].
constexpr BarButton kBarButtons[] = {
    {SECListBoxEditorEx::kNewButton, "New"},
    {SECListBoxEditorEx::kDeleteButton, "Delete"},
    {SECListBoxEditorEx::kUpButton, "Up"},
    {SECListBoxEditorEx::kDownButton, "Down"},
};

// An index the list does not know gives a negative length and so an empty string.
std::string entryText(HWND list, int index) {
    const LRESULT length = ::SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return {};
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    ::SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

}  // namespace

SECListBoxEditorEx::SECListBoxEditorEx(int firstRenamable, int protectedCount, BOOL noMove)
    : m_nFirstRenamable(firstRenamable), m_nProtectedCount(protectedCount), m_bNoMove(noMove) {
    // Both child controls point back to this object, so it must stay at the same address while
    // they are in use.
    m_list.m_pEditor = this;
    m_edit.m_pEditor = this;
}

SECListBoxEditorEx::~SECListBoxEditorEx() {
    // The list may outlive this object; its window must then stop calling into it. If the window
    // is already gone there is nothing to undo.
    if (m_list.m_hWnd != nullptr && ::IsWindow(m_list.m_hWnd)) m_list.UnsubclassWindow();
}

void SECListBoxEditorEx::SetProtection(int firstRenamable, int protectedCount, BOOL noMove) {
    m_nFirstRenamable = firstRenamable;
    m_nProtectedCount = protectedCount;
    m_bNoMove = noMove;
}

BOOL SECListBoxEditorEx::Initialize(CWnd* owner, UINT listId, DWORD styleFlags) {
    if (owner == nullptr) return FALSE;
    const HWND list = ::GetDlgItem(owner->m_hWnd, static_cast<int>(listId));
    if (list == nullptr) return FALSE;
    // A page's window is made again each time its sheet opens.
    if (m_list.m_hWnd != nullptr) m_list.UnsubclassWindow();
    if (m_edit.m_hWnd != nullptr) m_edit.DestroyWindow();
    m_editIndex = kNotEditing;
    m_pOwner = owner;
    m_nListId = listId;
    m_dwStyleFlags = styleFlags;
    if (!m_list.SubclassWindow(list)) return FALSE;

    // The bar takes the top of the list's place.
    CRect place;
    // The place is read before the list is moved. A list from 10 to 110 becomes a bar from 10 to
    // 30 and a list from 30 to 110, so together they cover the old area.
    m_list.GetWindowRect(&place);
    owner->ScreenToClient(&place);
    const CRect bar(place.left, place.top, place.right, place.top + kBarHeight);
    m_list.MoveWindow(place.left, place.top + kBarHeight, place.Width(), std::max(0, place.Height() - kBarHeight));
    if (!CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE, bar, owner, 0)) return FALSE;
    const HFONT font = owner->GetFont();
    SetFont(font, FALSE);
    // Four buttons take 160 pixels, so a bar 250 wide leaves 90 for the caption. On a narrower bar
    // than the buttons need, the caption gets no width and the buttons start at the left edge.
    const int buttonsLeft = std::max(0, bar.Width() - kButtonWidth * static_cast<int>(std::size(kBarButtons)));
    m_caption.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE,
                       CRect(0, 0, buttonsLeft, kBarHeight), this, 0);
    m_caption.SetFont(font, FALSE);
    int left = buttonsLeft;
    for (size_t i = 0; i < std::size(kBarButtons); ++i, left += kButtonWidth) {
        m_buttons[i].CreateEx(0, "Button", kBarButtons[i].text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                              CRect(left, 0, left + kButtonWidth, kBarHeight), this, kBarButtons[i].id);
        m_buttons[i].SetFont(font, FALSE);
    }
    return TRUE;
}

void SECListBoxEditorEx::SetCaption(LPCSTR caption) {
    if (m_caption.m_hWnd != nullptr) m_caption.SetWindowText(caption);
}

// Gives the new row's index, or -1 for empty text or a failed insert. The row exists and is
// selected before the owner hears of it. The text pointer belongs to the caller, so an owner that
// keeps the text must copy it during the message.
int SECListBoxEditorEx::NewEntry(LPCSTR text) {
    if (m_list.m_hWnd == nullptr || text == nullptr || *text == '\0') return -1;
    const int index = m_list.AddString(text);
    if (index < 0) return -1;
    m_list.SetCurSel(index);
    m_pOwner->SendMessage(LBE_ENTRY_ADDED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    notifySelectionChanged();
    return index;
}

// The range is tested before the refusal, so a missing selection (-1) fails silently although it
// is below the protected count. The message box appears just for a real row that is protected.
BOOL SECListBoxEditorEx::mayChange(int index, bool refused, UINT refusal) {
    if (m_list.m_hWnd == nullptr || index < 0 || index >= m_list.GetCount()) return FALSE;
    if (!refused) return TRUE;
    const HWND owner = m_pOwner != nullptr ? m_pOwner->m_hWnd : nullptr;
    ::MessageBox(owner, reportdialogs::LoadText(refusal).GetString(), nullptr, MB_OK);
    return FALSE;
}

BOOL SECListBoxEditorEx::DeleteEntry(int index) {
    if (!mayChange(index, index < m_nProtectedCount, IDS_DEFAULT_NOT_DELETED)) return FALSE;
    // The owner is told while the row still exists, so the index means the same row to both sides.
    m_pOwner->SendMessage(LBE_ENTRY_DELETING, static_cast<WPARAM>(index), 0);
    m_list.SendMessage(LB_DELETESTRING, static_cast<WPARAM>(index));
    // The deleted entry took the selection with it; the owner shows that.
    m_list.SetCurSel(-1);
    notifySelectionChanged();
    return TRUE;
}

BOOL SECListBoxEditorEx::StartRename(int index) {
    if (!mayChange(index, index < m_nFirstRenamable, IDS_DEFAULT_NOT_RENAMED)) return FALSE;
    EndEdit(FALSE);
    CRect line;
    // The rectangle is in the list's own coordinates; openEdit converts it.
    m_list.SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&line));
    return openEdit(line, entryText(m_list.m_hWnd, index).c_str(), index);
}

BOOL SECListBoxEditorEx::openEdit(CRect line, LPCSTR text, int editIndex) {
    // The edit is a child of the owner, not of the list, so the rectangle goes by way of screen
    // coordinates.
    m_list.ClientToScreen(&line);
    m_pOwner->ScreenToClient(&line);
    m_editIndex = editIndex;
    if (!m_edit.CreateEx(WS_EX_CLIENTEDGE, "Edit", text, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, line, m_pOwner,
                         kInPlaceEditId)) {
        // With no edit open, a later EndEdit must find nothing to finish.
        m_editIndex = kNotEditing;
        return FALSE;
    }
    m_edit.SetFont(m_pOwner->GetFont(), FALSE);
    // The edit needs the focus from the start, as losing it is what commits the text when the user
    // clicks elsewhere.
    m_edit.SetFocus();
    return TRUE;
}

BOOL SECListBoxEditorEx::RenameEntry(int index, LPCSTR text) {
    if (text == nullptr || !mayChange(index, index < m_nFirstRenamable, IDS_DEFAULT_NOT_RENAMED)) return FALSE;
    // A list box cannot change a row's text, so the row is deleted and inserted again at the same
    // index. Its item data and selection would be lost with it and are put back.
    const DWORD_PTR data = m_list.GetItemData(index);
    m_list.SendMessage(LB_DELETESTRING, static_cast<WPARAM>(index));
    m_list.SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    m_list.SetItemData(index, data);
    m_list.SetCurSel(index);
    m_pOwner->SendMessage(LBE_ENTRY_RENAMED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return TRUE;
}

BOOL SECListBoxEditorEx::MoveEntry(int index, BOOL up) {
    if (!mayChange(index, m_bNoMove, IDS_DEFAULT_NOT_MOVED)) return FALSE;
    const int target = up ? index - 1 : index + 1;
    // At either end there is nowhere to go, and this fails without a message.
    if (target < 0 || target >= m_list.GetCount()) return FALSE;
    const std::string text = entryText(m_list.m_hWnd, index);
    const DWORD_PTR data = m_list.GetItemData(index);
    m_list.SendMessage(LB_DELETESTRING, static_cast<WPARAM>(index));
    // The target also holds after the deletion: moving row 1 of three down deletes it, leaving two
    // rows, and inserting at 2 appends it.
    m_list.SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(target), reinterpret_cast<LPARAM>(text.c_str()));
    m_list.SetItemData(target, data);
    m_list.SetCurSel(target);
    notifySelectionChanged();
    return TRUE;
}

void SECListBoxEditorEx::StartNew() {
    if (m_list.m_hWnd == nullptr) return;
    EndEdit(FALSE);
    // Below the last entry, or at the top of an empty list.
    CRect line(0, 0, 0, 0);
    const int count = m_list.GetCount();
    if (count > 0) {
        m_list.SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(&line));
        // No row is added until the text is committed; the edit just takes the place the row would
        // have. With a last row from 32 to 48 it covers 48 to 64.
        line.OffsetRect(0, line.Height());
    } else {
        m_list.GetClientRect(&line);
        line.bottom = line.top + kBarHeight;
    }
    CRect client;
    m_list.GetClientRect(&client);
    // If the list ends at 60, that edit is moved up by 4 to stay visible and covers part of the
    // last row.
    if (line.bottom > client.bottom) line.OffsetRect(0, client.bottom - line.bottom);
    openEdit(line, "", kEditingNew);
}

// Destroying a focused edit makes it lose the focus, which calls this method again with commit
// set. Because m_editIndex is already reset, that call returns at once; otherwise Escape would
// still save the text.
void SECListBoxEditorEx::EndEdit(BOOL commit) {
    if (m_editIndex == kNotEditing) return;
    const int index = m_editIndex;
    // Leaving the edit ends it once, whatever ends it first.
    m_editIndex = kNotEditing;
    CString text;
    if (m_edit.m_hWnd != nullptr) {
        // The text must be fetched before the window goes.
        m_edit.GetWindowText(text);
        m_edit.DestroyWindow();
    }
    if (!commit) return;
    // Empty text changes nothing in either case: NewEntry refuses it, and a rename keeps the old
    // name.
    if (index == kEditingNew) NewEntry(text.GetString());
    else if (!text.IsEmpty()) RenameEntry(index, text.GetString());
}

void SECListBoxEditorEx::OnDelete() { DeleteEntry(m_list.GetCurSel()); }

void SECListBoxEditorEx::OnUp() { MoveEntry(m_list.GetCurSel(), TRUE); }

void SECListBoxEditorEx::OnDown() { MoveEntry(m_list.GetCurSel(), FALSE); }

// Selecting a row from code sends no notification, so this sends the one a user's click would
// cause and the owner's usual handler runs.
void SECListBoxEditorEx::notifySelectionChanged() {
    m_pOwner->SendMessage(WM_COMMAND, MAKEWPARAM(m_nListId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(m_list.m_hWnd));
}

void SECListBoxEditorEx::EntryList::OnDoubleClick() { m_pEditor->StartRename(GetCurSel()); }

void SECListBoxEditorEx::InPlaceEdit::OnLostFocus() { m_pEditor->EndEdit(TRUE); }

LRESULT SECListBoxEditorEx::InPlaceEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Enter keeps the text and Escape drops it. The edit window is gone after EndEdit, so the key
    // is not passed on.
    if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        m_pEditor->EndEdit(wParam == VK_RETURN);
        return 0;
    }
    // Without this the dialog would take Enter and Escape for its own buttons before the edit saw
    // them.
    if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    return CWnd::WindowProc(message, wParam, lParam);
}
