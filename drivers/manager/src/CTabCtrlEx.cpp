#include "mec/CTabCtrlEx.h"

namespace {

constexpr int kMaskTabs = 32;
constexpr int kMaxTabText = 128;

COLORREF systemColour(int index) { return GetSysColor(index); }

}  // namespace

BEGIN_MESSAGE_MAP(CTabCtrlEx, CTabCtrl)
    ON_NOTIFY_REFLECT_EX(TCN_SELCHANGING, OnSelChanging)
END_MESSAGE_MAP()

BOOL CTabCtrlEx::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!CTabCtrl::SubclassDlgItem(id, parent)) return FALSE;
    ModifyStyle(0, TCS_OWNERDRAWFIXED);
    return TRUE;
}

BOOL CTabCtrlEx::EnableTab(int tab, BOOL enable) {
    if (tab < 0 || tab >= kMaskTabs) return FALSE;
    const DWORD bit = 1u << tab;
    m_dwEnabled = enable ? (m_dwEnabled | bit) : (m_dwEnabled & ~bit);
    CRect rect;
    if (m_hWnd != nullptr && GetItemRect(tab, &rect)) InvalidateRect(&rect);
    return TRUE;
}

BOOL CTabCtrlEx::IsTabEnabled(int tab) const { return tab >= 0 && tab < kMaskTabs && (m_dwEnabled & (1u << tab)) != 0; }

// Each tab is tested at most once, the starting tab never.
int CTabCtrlEx::NextEnabledTab(int from, BOOL wrap) const {
    const int count = m_hWnd != nullptr ? GetItemCount() : 0;
    for (int step = 1; step < count; ++step) {
        int tab = from + step;
        if (tab >= count) {
            if (!wrap) return -1;
            tab -= count;
        }
        if (IsTabEnabled(tab)) return tab;
    }
    return -1;
}

int CTabCtrlEx::PrevEnabledTab(int from, BOOL wrap) const {
    const int count = m_hWnd != nullptr ? GetItemCount() : 0;
    for (int step = 1; step < count; ++step) {
        int tab = from - step;
        if (tab < 0) {
            if (!wrap) return -1;
            tab += count;
        }
        if (IsTabEnabled(tab)) return tab;
    }
    return -1;
}

BOOL CTabCtrlEx::SetActiveTab(UINT tab) {
    const HWND parent = ::GetParent(m_hWnd);
    NMHDR header{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), TCN_SELCHANGING};
    if (::SendMessage(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) < 0) return FALSE;
    SetCurSel(static_cast<int>(tab));
    header.code = TCN_SELCHANGE;
    ::SendMessage(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    return TRUE;
}

// A click on a disabled tab is refused here; any other change goes on to
// the parent.
BOOL CTabCtrlEx::OnSelChanging(NMHDR*, LRESULT* result) {
    TCHITTESTINFO hit{};
    ::GetCursorPos(&hit.pt);
    ScreenToClient(&hit.pt);
    const int tab = HitTest(&hit);
    if (tab >= 0 && !IsTabEnabled(tab)) {
        *result = TRUE;
        return TRUE;
    }
    return FALSE;
}

BOOL CTabCtrlEx::PreTranslateMessage(MSG* message) {
    if (message != nullptr && message->message == WM_KEYDOWN &&
        (message->wParam == VK_LEFT || message->wParam == VK_RIGHT)) {
        const int current = GetCurSel();
        const int tab = message->wParam == VK_LEFT ? PrevEnabledTab(current, FALSE) : NextEnabledTab(current, FALSE);
        if (tab >= 0) SetActiveTab(static_cast<UINT>(tab));
        return TRUE;
    }
    return CTabCtrl::PreTranslateMessage(message);
}

BOOL CTabCtrlEx::TranslatePropSheetMsg(MSG* message) {
    if (message == nullptr || message->message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0) return FALSE;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const int current = GetCurSel();
    int tab = -1;
    switch (message->wParam) {
    case VK_TAB:
    case VK_NEXT: tab = shift ? PrevEnabledTab(current, TRUE) : NextEnabledTab(current, TRUE); break;
    case VK_PRIOR: tab = PrevEnabledTab(current, TRUE); break;
    default: return FALSE;
    }
    if (tab >= 0) SetActiveTab(static_cast<UINT>(tab));
    return TRUE;
}

void CTabCtrlEx::DrawItem(LPDRAWITEMSTRUCT item) {
    if (item == nullptr) return;
    char text[kMaxTabText + 1] = {};
    TCITEM tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = text;
    tab.cchTextMax = kMaxTabText;
    GetItem(static_cast<int>(item->itemID), &tab);
    CDC dc;
    dc.Attach(item->hDC);
    CRect rect(item->rcItem);
    dc.FillSolidRect(&rect, systemColour(COLOR_BTNFACE));
    rect.OffsetRect(1, 4);
    OnDrawText(dc, rect, CString(text), !IsTabEnabled(static_cast<int>(item->itemID)));
    dc.Detach();
}

void CTabCtrlEx::OnDrawText(CDC& dc, CRect rect, CString text, BOOL disabled) {
    constexpr UINT kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    dc.SetBkMode(TRANSPARENT);
    if (disabled) {
        // Embossed: a highlight, and the grey text one pixel up and left of it.
        dc.SetTextColor(systemColour(COLOR_BTNHIGHLIGHT));
        dc.DrawText(text, -1, &rect, kFormat);
        rect.OffsetRect(-1, -1);
        dc.SetTextColor(systemColour(COLOR_GRAYTEXT));
    } else {
        dc.SetTextColor(systemColour(COLOR_BTNTEXT));
    }
    dc.DrawText(text, -1, &rect, kFormat);
}
