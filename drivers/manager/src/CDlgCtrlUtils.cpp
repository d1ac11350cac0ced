#include "mec/CDlgCtrlUtils.h"

#include <cstdarg>
#include <string>

HWND CDlgCtrlUtils::control(UINT id) const {
    if (m_pOwner == nullptr || m_pOwner->m_hWnd == nullptr) return nullptr;
    return ::GetDlgItem(m_pOwner->m_hWnd, static_cast<int>(id));
}

BOOL CDlgCtrlUtils::EnableDlgItem(UINT id, BOOL enable) {
    const HWND item = control(id);
    return item != nullptr ? ::EnableWindow(item, enable) : FALSE;
}

void CDlgCtrlUtils::EnableDlgItems(BOOL enable, int count, ...) {
    va_list ids;
    va_start(ids, count);
    for (int i = 0; i < count; ++i) EnableDlgItem(va_arg(ids, UINT), enable);
    va_end(ids);
}

void CDlgCtrlUtils::EnableDlgItemArray(BOOL enable, UINT* ids, int count) {
    for (int i = 0; ids != nullptr && i < count; ++i) EnableDlgItem(ids[i], enable);
}

BOOL CDlgCtrlUtils::ShowDlgItem(UINT id, int show) {
    const HWND item = control(id);
    return item != nullptr ? ::ShowWindow(item, show) : FALSE;
}

void CDlgCtrlUtils::ShowDlgItems(int show, int count, ...) {
    va_list ids;
    va_start(ids, count);
    for (int i = 0; i < count; ++i) ShowDlgItem(va_arg(ids, UINT), show);
    va_end(ids);
}

void CDlgCtrlUtils::ShowDlgItemArray(UINT* ids, int count, int show) {
    for (int i = 0; ids != nullptr && i < count; ++i) ShowDlgItem(ids[i], show);
}

BOOL CDlgCtrlUtils::UpdateDlgItemText(UINT id, const char* text) {
    const HWND item = control(id);
    if (item == nullptr) return FALSE;
    const int length = ::GetWindowTextLength(item);
    std::string shown(static_cast<std::size_t>(length) + 1, '\0');
    ::GetWindowText(item, shown.data(), length + 1);
    const std::string wanted = text != nullptr ? text : "";
    if (std::string(shown.c_str()) == wanted) return FALSE;
    ::SetWindowText(item, wanted.c_str());
    return TRUE;
}

BOOL CDlgCtrlUtils::UpdateDlgItemInt(UINT id, int value, BOOL isSigned) {
    if (control(id) == nullptr) return FALSE;
    BOOL translated = FALSE;
    const UINT shown = ::GetDlgItemInt(m_pOwner->m_hWnd, static_cast<int>(id), &translated, isSigned);
    if (translated && static_cast<int>(shown) == value) return FALSE;
    ::SetDlgItemInt(m_pOwner->m_hWnd, static_cast<int>(id), static_cast<UINT>(value), TRUE);
    return TRUE;
}

void CDlgCtrlUtils::GetDlgItemRect(UINT id, CRect* rect) {
    const HWND item = control(id);
    if (item == nullptr || rect == nullptr) return;
    ::GetWindowRect(item, rect);
    ::MapWindowPoints(nullptr, item, reinterpret_cast<POINT*>(static_cast<RECT*>(rect)), 2);
}

int CDlgCtrlUtils::SelectComboItem(UINT id, int index) {
    const HWND item = control(id);
    return item != nullptr ? static_cast<int>(::SendMessage(item, CB_SETCURSEL, static_cast<WPARAM>(index), 0)) : -1;
}

int CDlgCtrlUtils::SelectComboItemByData(UINT id, DWORD data) {
    const HWND item = control(id);
    if (item == nullptr) return -1;
    const int count = static_cast<int>(::SendMessage(item, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (static_cast<DWORD>(::SendMessage(item, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == data) {
            ::SendMessage(item, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return i;
        }
    }
    return -1;
}

int CDlgCtrlUtils::SelectComboItemString(UINT id, CString& text) {
    const HWND item = control(id);
    if (item == nullptr) return 0;
    const LRESULT found = ::SendMessage(item, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(text.GetString()));
    if (found == CB_ERR) return 0;
    return static_cast<int>(::SendMessage(item, CB_SETCURSEL, static_cast<WPARAM>(found), 0));
}

DWORD CDlgCtrlUtils::GetComboSelItemData(UINT id) {
    const HWND item = control(id);
    if (item == nullptr) return static_cast<DWORD>(CB_ERR);
    const LRESULT selected = ::SendMessage(item, CB_GETCURSEL, 0, 0);
    return static_cast<DWORD>(::SendMessage(item, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
}

int CDlgCtrlUtils::SelectListItemByData(UINT id, DWORD data) {
    const HWND item = control(id);
    if (item == nullptr) return -1;
    const int count = static_cast<int>(::SendMessage(item, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (static_cast<DWORD>(::SendMessage(item, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == data) {
            ::SendMessage(item, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return i;
        }
    }
    return -1;
}

int CDlgCtrlUtils::SelectListCtrlItemByData(UINT id, DWORD data) {
    const HWND item = control(id);
    if (item == nullptr) return -1;
    LVITEM state{};
    state.stateMask = LVIS_SELECTED;
    ::SendMessage(item, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    int last = -1;
    const int count = static_cast<int>(::SendMessage(item, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        LVITEM read{};
        read.mask = LVIF_PARAM;
        read.iItem = i;
        ::SendMessage(item, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&read));
        if (static_cast<DWORD>(read.lParam) != data) continue;
        state.state = LVIS_SELECTED;
        ::SendMessage(item, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&state));
        last = i;
    }
    return last;
}

void CDlgCtrlUtils::LimitDlgItemText(UINT id, int chars) {
    if (const HWND item = control(id)) ::SendMessage(item, EM_LIMITTEXT, static_cast<WPARAM>(chars), 0);
}

void CDlgCtrlUtils::SetSliderPos(UINT id, int pos) {
    if (const HWND item = control(id)) ::SendMessage(item, TBM_SETPOS, TRUE, pos);
}
