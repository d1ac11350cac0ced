#include "paint/CPntDlg.h"

#include "win32ui/sysparams.h"

IMPLEMENT_DYNAMIC(CPntDlg, CDialog)

namespace {

constexpr const char* kSectionPrefix = "PaintDlg:";

RECT workArea() {
    RECT area{};
    if (SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0)) return area;
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace

CPntDlg::CPntDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_nTemplateId(templateId) {}

CPntDlg::CPntDlg(LPCSTR templateName, CWnd* parent) : CDialog(templateName, parent), m_nTemplateId(0) {}

CString CPntDlg::ProfileSection() const {
    CString section;
    section.Format("%s%d", kSectionPrefix, static_cast<int>(m_nTemplateId));
    return section;
}

BOOL CPntDlg::OnInitDialog() {
    const BOOL result = CDialog::OnInitDialog();
    RestoreWindowPosition();
    return result;
}

LRESULT CPntDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Every move is stored at once.
    if (message == WM_WINDOWPOSCHANGED) SaveWindowPosition();
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CPntDlg::SaveWindowPosition() {
    CWinApp* app = AfxGetApp();
    if (!app || !m_hWnd) return TRUE;
    CRect window;
    GetWindowRect(&window);
    app->WriteProfileInt(ProfileSection(), "X", window.left);
    app->WriteProfileInt(ProfileSection(), "Y", window.top);
    return TRUE;
}

BOOL CPntDlg::RestoreWindowPosition() {
    CWinApp* app = AfxGetApp();
    const int x = app ? static_cast<int>(app->GetProfileInt(ProfileSection(), "X", -1)) : -1;
    const int y = app ? static_cast<int>(app->GetProfileInt(ProfileSection(), "Y", -1)) : -1;
    CRect window;
    GetWindowRect(&window);
    const RECT area = workArea();
    const CRect placed(x, y, x + window.Width(), y + window.Height());
    const bool inside = x >= 0 && y >= 0 && placed.left >= area.left && placed.top >= area.top &&
                        placed.right <= area.right && placed.bottom <= area.bottom;
    if (inside) SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else CentreOnParent();
    return TRUE;
}

void CPntDlg::CentreOnParent() {
    CRect window;
    GetWindowRect(&window);
    CRect around(workArea());
    const HWND parent = ::GetParent(m_hWnd);
    if (parent && ::IsWindowVisible(parent)) ::GetWindowRect(parent, &around);
    const int x = around.left + (around.Width() - window.Width()) / 2;
    const int y = around.top + (around.Height() - window.Height()) / 2;
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
