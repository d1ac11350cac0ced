/*
 * Shows a list box whose rows start with a check box, drawn by the control itself. The check state
 * lives in each row's item data, which SetCheck and SetAllChecks write and DrawItem reads, so the
 * item data is not free for other use. The space bar, a double click and a press on the box all
 * end in toggle. ReplaceDlgItem puts the control in the place of one from the dialog template and
 * has to run before rows are added.
 */
#include "reportdialogs/CCheckListBox.h"

#include <string>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The line height of the parent's font, with a little air.
int lineHeight(HWND window, HFONT font) {
    // The metrics describe the font selected into the context, so the font goes in first and the
    // old one goes back before the context is released.
    const HDC dc = ::GetDC(window);
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
    TEXTMETRIC metrics{};
    ::GetTextMetrics(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    // A text height of 13 gives rows of 15; if the metrics could not be read the height stays 0
    // and 16 is used.
    return metrics.tmHeight > 0 ? metrics.tmHeight + 2 : 16;
}

}  // namespace

BOOL CCheckListBox::ReplaceDlgItem(CWnd* parent, UINT id) {
    CWnd* old = parent->GetDlgItem(static_cast<int>(id));
    if (old == nullptr) return FALSE;
    CRect place;
    // The place must be read while the old control exists. It comes in screen coordinates, but a
    // child is created in its parent's client coordinates.
    old->GetWindowRect(&place);
    parent->ScreenToClient(&place);
    const HFONT font = parent->GetFont();
    ::DestroyWindow(old->m_hWnd);
    // LBS_HASSTRINGS makes the owner-drawn list keep its texts, which DrawItem asks for, and
    // LBS_NOTIFY makes it report double clicks. Without a sort style, rows stay in the order they
    // are added.
    if (!CreateEx(0, "ListBox", "",
                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                      LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                  place, parent, id))
        return FALSE;
    SetFont(font, FALSE);
    SendMessage(LB_SETITEMHEIGHT, 0, lineHeight(m_hWnd, font));
    return TRUE;
}

void CCheckListBox::SetCheck(int index, BOOL checked) {
    // Also catches the -1 that GetCurSel gives when no row is selected, so toggle needs no check
    // of its own.
    if (index < 0 || index >= GetCount()) return;
    SetItemData(index, checked ? 1 : 0);
    Invalidate();
}

BOOL CCheckListBox::GetCheck(int index) const {
    if (index < 0 || index >= GetCount()) return FALSE;
    return GetItemData(index) != 0;
}

void CCheckListBox::SetAllChecks(BOOL checked) {
    for (int i = 0; i < GetCount(); ++i) SetItemData(i, checked ? 1 : 0);
    Invalidate();
}

void CCheckListBox::toggle(int index) { SetCheck(index, !GetCheck(index)); }

// The box is as wide as a row is high, the same square DrawItem leaves free, so the hit test and
// the drawing agree.
int CCheckListBox::boxWidth() const { return static_cast<int>(SendMessage(LB_GETITEMHEIGHT)); }

BOOL CCheckListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_DRAWITEM && lParam != 0) {
        DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        if (result != nullptr) *result = TRUE;
        return TRUE;
    }
    // On the text a double click toggles once. On the box the first press has already toggled in
    // WindowProc, so the second toggle brings the old state back.
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_DBLCLK) {
        toggle(GetCurSel());
        return TRUE;
    }
    return CListBox::OnChildNotify(message, wParam, lParam, result);
}

LRESULT CCheckListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_SPACE) {
        toggle(GetCurSel());
        return 0;
    }
    if (message == WM_LBUTTONDOWN) {
        // The list handles the press first, so the selection is already on the pressed row when
        // toggle asks for it.
        const LRESULT answer = CListBox::WindowProc(message, wParam, lParam);
        const int x = GET_X_LPARAM(lParam);
        if (x < boxWidth()) toggle(GetCurSel());
        return answer;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}

void CCheckListBox::DrawItem(const DRAWITEMSTRUCT* item) {
    // An item of -1 is sent to draw the focus of an empty list; there is no row to read.
    if (item->itemID == static_cast<UINT>(-1) || static_cast<int>(item->itemID) >= GetCount()) return;
    const HDC dc = item->hDC;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const RECT& line = item->rcItem;
    const int box = line.bottom - line.top;

    CRect text(line.left + box, line.top, line.right, line.bottom);
    const COLORREF back = selected ? ::GetSysColor(COLOR_HIGHLIGHT) : ::GetSysColor(COLOR_WINDOW);
    const HBRUSH backBrush = ::CreateSolidBrush(back);
    ::FillRect(dc, &line, backBrush);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(backBrush));

    // The box: a white square with a black frame and, when checked, a tick.
    CRect square(line.left + 2, line.top + 2, line.left + box - 2, line.bottom - 2);
    const HBRUSH white = ::CreateSolidBrush(kWhite);
    ::FillRect(dc, &square, white);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(white));
    const HBRUSH black = ::CreateSolidBrush(kBlack);
    ::FrameRect(dc, &square, black);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(black));
    if (GetItemData(static_cast<int>(item->itemID)) != 0) {
        const HPEN pen = ::CreatePen(PS_SOLID, 2, kBlack);
        const HGDIOBJ oldPen = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
        // The tick scales with the box: in a 20 by 20 square it runs from (4, 10) down to (8, 15)
        // and up to (16, 5).
        const int w = square.Width();
        const int h = square.Height();
        ::MoveToEx(dc, square.left + w / 5, square.top + h / 2, nullptr);
        ::LineTo(dc, square.left + w * 2 / 5, square.bottom - h / 4);
        ::LineTo(dc, square.right - w / 5, square.top + h / 4);
        ::SelectObject(dc, oldPen);
        ::DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
    }

    const LRESULT length = SendMessage(LB_GETTEXTLEN, item->itemID);
    std::string label;
    if (length > 0) {
        // LB_GETTEXT also writes a closing zero, so one more character is reserved and then cut
        // off again.
        label.resize(static_cast<size_t>(length) + 1);
        SendMessage(LB_GETTEXT, item->itemID, reinterpret_cast<LPARAM>(label.data()));
        label.resize(static_cast<size_t>(length));
    }
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, selected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : ::GetSysColor(COLOR_WINDOWTEXT));
    const HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(GetFont()));
    ::DrawText(dc, label.c_str(), static_cast<int>(label.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, oldFont);
}
