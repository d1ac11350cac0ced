/*
 * Reports the tool hint and the pointer's image position to the parent window. SendMessage returns
 * after the parent has handled the message, so pointers to locals stay valid throughout.
 */
#include "paint/CPavPntCtrl.h"

IMPLEMENT_DYNCREATE(CPavPntCtrl, CPntCtrl)

UINT CPavPntCtrl::m_nUpdatePaintStatusBar = RegisterWindowMessage("UPDATE_PAINT_STATUSBAR");

namespace {

// These values must match the kinds CPavBmpEditDlg::OnUpdateStatusBar tests.
constexpr LPARAM kKindText = 0;
constexpr LPARAM kKindPoint = 1;

}  // namespace

void CPavPntCtrl::UpdateStatusBar(CPoint windowPoint) {
    const HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (!parent) return;
    POINT image = windowPoint;
    DPtoLP(image);
    LPtoIP(image);
    ::SendMessage(parent, m_nUpdatePaintStatusBar, reinterpret_cast<WPARAM>(&image), kKindPoint);
}

void CPavPntCtrl::OnSetStatusMessage(LPCSTR text) {
    const HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (parent) ::SendMessage(parent, m_nUpdatePaintStatusBar, reinterpret_cast<WPARAM>(text), kKindText);
}

void CPavPntCtrl::OnForceSendStatusMessage() {
    const CString hint = GetStatusMessage(GetToolMode());
    OnSetStatusMessage(hint.GetString());
}

LRESULT CPavPntCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The casts keep the sign: 0xFFFF becomes -1 when a captured pointer leaves the window to the
    // left.
    if (message == WM_MOUSEMOVE)
        UpdateStatusBar(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
    return CPntCtrl::WindowProc(message, wParam, lParam);
}
