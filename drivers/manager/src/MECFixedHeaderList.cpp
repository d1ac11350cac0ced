#include "mec/MECFixedHeaderList.h"

BEGIN_MESSAGE_MAP(MECFixedHeaderList::CFixedHeader, CHeaderCtrl)
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

bool MECFixedHeaderList::Init() {
    if (m_header.m_hWnd == nullptr) {
        if (const HWND header = ::GetDlgItem(m_hWnd, 0)) m_header.SubclassWindow(header);
    }
    return true;
}

// The list's header is no window of its own here, so the header object
// cannot ignore a divider's double click itself: the list refuses it too.
BOOL MECFixedHeaderList::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->hwndFrom == nullptr && header->code == HDN_DIVIDERDBLCLICKA) {
        *result = TRUE;
        return TRUE;
    }
    if (header != nullptr && (header->code == HDN_BEGINTRACKA || header->code == HDN_BEGINTRACKW)) {
        *result = TRUE;
        return TRUE;
    }
    return CListCtrl::OnNotify(wParam, lParam, result);
}
