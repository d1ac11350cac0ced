#include "objbase/ObPreviewWnd.h"

#include <algorithm>

#include "pageview/views/PanelDisplayGdi.h"
#include "kernel/objects/PavOb.h"
#include "objbase/resource.h"
#include "win32ui/dwmapi.h"
#include "win32ui/sysparams.h"

namespace {

constexpr int kSmallest = 50;
constexpr int kPlacedLeft = 0, kPlacedAbove = 1, kPlacedAtScreenLeft = 4;

}  // namespace

CObPreviewWnd::CObPreviewWnd(CPavOb* object) : m_pObject(object) {}

BOOL CObPreviewWnd::Create(CWnd* sheet) {
    char title[64] = {};
    AfxLoadString(IDS_OB_PREVIEW, title, sizeof title);
    return CreateEx(WS_EX_TOOLWINDOW, "AfxFrameOrView", title, WS_POPUP | WS_CAPTION | WS_BORDER | WS_VISIBLE,
                    CRect(0, 0, 0, 0), sheet, 0);
}

BOOL CObPreviewWnd::place(int x, int y, int code) {
    m_nPlacement = code;
    SetWindowPos(nullptr, x, y, kSmallest, kSmallest, SWP_NOZORDER | SWP_NOACTIVATE);
    FitToObject();
    return fullyVisible();
}

BOOL CObPreviewWnd::PlaceLeft(const CRect& sheet) { return place(sheet.left - 51, sheet.top, kPlacedLeft); }
BOOL CObPreviewWnd::PlaceAbove(const CRect& sheet) { return place(sheet.left - 1, sheet.top - 51, kPlacedAbove); }
BOOL CObPreviewWnd::PlaceAtScreenLeft(const CRect& sheet) { return place(0, sheet.top - 51, kPlacedAtScreenLeft); }

BOOL CObPreviewWnd::PlaceBesideSheet(const CRect& sheet) {
    if (PlaceLeft(sheet) || PlaceAbove(sheet) || PlaceAtScreenLeft(sheet)) return TRUE;
    // None fits: the sheet moves against the screen's right edge.
    const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    const int screenRight = GetSystemMetrics(SM_CXSCREEN);
    CRect moved = sheet;
    moved.OffsetRect(screenRight - sheet.right, 0);
    if (owner) ::SetWindowPos(owner, nullptr, moved.left, moved.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return PlaceLeft(moved);
}

BOOL CObPreviewWnd::PlaceLeftOnScreen(const CRect& sheet) {
    const BOOL shown = PlaceLeft(sheet);
    // A sheet opens at its owner's client origin, which leaves no room at
    // the left of a frame that fills the screen: the sheet moves right until
    // the preview and the frame the desktop draws around it are on the
    // screen, and up or down to keep itself on it.
    CRect preview, sheetFrame;
    if (DwmGetWindowAttribute(m_hWnd, DWMWA_EXTENDED_FRAME_BOUNDS, &preview, sizeof(RECT)) != 0) return shown;
    const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (!owner || DwmGetWindowAttribute(owner, DWMWA_EXTENDED_FRAME_BOUNDS, &sheetFrame, sizeof(RECT)) != 0)
        sheetFrame = sheet;
    const int screenRight = GetSystemMetrics(SM_CXSCREEN), screenBottom = GetSystemMetrics(SM_CYSCREEN);
    int dx = std::max(0, -static_cast<int>(preview.left));
    dx += std::min(0, screenRight - static_cast<int>(sheetFrame.right + dx));
    int dy = std::min(0, screenBottom - static_cast<int>(std::max(sheetFrame.bottom, preview.bottom)));
    dy += std::max(0, -static_cast<int>(std::min(sheetFrame.top, preview.top) + dy));
    if ((dx == 0 && dy == 0) || !owner) return shown;
    CRect moved = sheet;
    moved.OffsetRect(dx, dy);
    ::SetWindowPos(owner, nullptr, moved.left, moved.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return PlaceLeft(moved);
}


void CObPreviewWnd::FitToObject() {
    if (!m_pObject || !m_hWnd) return;
    model::Rect r = m_pObject->GetRect().Normalized();
    m_shown = r;
    if (r.Width() < kSmallest) r.left = r.right - kSmallest;
    if (r.Height() < kSmallest) r.bottom = r.top + kSmallest;
    const int width = r.Width() + 2 * GetSystemMetrics(SM_CXBORDER) + 4;
    const int height = r.Height() + 2 * GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION) + 4;
    CRect window;
    GetWindowRect(&window);
    int x = window.left, y = window.top;
    if (m_nPlacement == kPlacedLeft) x = window.right - width;
    else if (m_nPlacement == kPlacedAbove || m_nPlacement == kPlacedAtScreenLeft) y = window.bottom - height;
    SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CObPreviewWnd::RefreshFromObject() {
    if (!m_pObject) return;
    m_pObject->UpdateFromData();
    const model::Rect now = m_pObject->GetRect().Normalized();
    if (now.left != m_shown.left || now.top != m_shown.top || now.right != m_shown.right || now.bottom != m_shown.bottom)
        FitToObject();
    if (m_hWnd) Invalidate(TRUE);
}

void CObPreviewWnd::SetLanguage(int language) {
    if (m_pObject) m_pObject->SetLanguage(language);
    if (m_hWnd) Invalidate(TRUE);
}

BOOL CObPreviewWnd::fullyVisible() const {
    CRect window;
    GetWindowRect(&window);
    return window.left >= 0 && window.top >= 0 && window.right <= GetSystemMetrics(SM_CXSCREEN) &&
           window.bottom <= GetSystemMetrics(SM_CYSCREEN);
}

CRect CObPreviewWnd::GetPaintTarget() const {
    CRect client;
    GetClientRect(&client);
    if (!m_pObject) return client;
    const model::Rect r = m_pObject->GetRect().Normalized();
    if (r.Width() >= client.Width() && r.Height() >= client.Height()) return client;
    // The object's own size, never enlarged, centred.
    const int width = std::min<int>(r.Width(), client.Width()), height = std::min<int>(r.Height(), client.Height());
    const int x = client.left + (client.Width() - width) / 2, y = client.top + (client.Height() - height) / 2;
    return CRect(x, y, x + width, y + height);
}

void CObPreviewWnd::paint() {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(m_hWnd, &ps);
    if (!hdc) return;
    CDC dc;
    dc.Attach(hdc);
    CRect client;
    GetClientRect(&client);
    if (HBRUSH brush = PanelGdi().pageBackground) ::FillRect(hdc, &client, brush);
    else dc.FillSolidRect(&client, RGB(255, 255, 255));
    if (m_pObject) {
        // The object draws in logical units mapped onto the client; both
        // extents are the client's size, so one unit stays one pixel.
        ::SetMapMode(hdc, MM_ANISOTROPIC);
        ::SetWindowExtEx(hdc, std::max(1, client.Width()), std::max(1, client.Height()), nullptr);
        ::SetViewportExtEx(hdc, std::max(1, client.Width()), std::max(1, client.Height()), nullptr);
        const int marks = m_pObject->GetCropMarks();
        m_pObject->SetCropMarks(0);
        const CRect t = GetPaintTarget();
        const model::Rect target{t.left, t.top, t.right, t.bottom};
        m_pObject->Draw(&dc, &target, 0);
        m_pObject->SetCropMarks(marks);
    }
    dc.Detach();
    EndPaint(m_hWnd, &ps);
}

LRESULT CObPreviewWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    BOOL repaint = FALSE;
    switch (message) {
    case WM_PAINT: paint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_CLOSE: return 0;  // the sheet closes it
    case WM_LBUTTONDOWN: repaint = m_pObject && m_pObject->OnLButtonDown(static_cast<UINT>(wParam), x, y); break;
    case WM_LBUTTONUP: repaint = m_pObject && m_pObject->OnLButtonUp(static_cast<UINT>(wParam), x, y); break;
    case WM_RBUTTONDOWN: repaint = m_pObject && m_pObject->OnRButtonDown(static_cast<UINT>(wParam), x, y); break;
    case WM_RBUTTONUP: repaint = m_pObject && m_pObject->OnRButtonUp(static_cast<UINT>(wParam), x, y); break;
    default: return CWnd::WindowProc(message, wParam, lParam);
    }
    if (repaint) Invalidate(TRUE);
    return 0;
}
