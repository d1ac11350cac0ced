/*
 * Base for dockable bars: it registers a shared window class, creates the bar as a child window
 * and tells the docking layout how much room the bar wants.
 */
#include "afxui/SECControlBar.h"

IMPLEMENT_DYNAMIC(SECControlBar, CControlBar)

namespace {

constexpr const char* kBarClass = "AfxControlBar";
constexpr int kBorder = 2;

void registerBarClass() {
    WNDCLASS windowClass{};
    if (GetClassInfo(nullptr, kBarClass, &windowClass)) return;
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.lpszClassName = kBarClass;
    windowClass.style = CS_GLOBALCLASS;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    RegisterClass(&windowClass);
}

}  // namespace

SECControlBar::SECControlBar() { registerBarClass(); }

BOOL SECControlBar::Create(CWnd* parent, LPCSTR title, DWORD style, DWORD exStyle, UINT id) {
    m_dwStyle = style;
    m_dwExBarStyle = exStyle;
    // The window takes nothing but visibility from the caller's style; the full value stays in
    // m_dwStyle.
    const DWORD windowStyle = (style & (WS_VISIBLE | WS_CHILD)) | WS_CHILD | WS_CLIPCHILDREN;
    return CreateEx(0, kBarClass, title, windowStyle, CRect(0, 0, m_nExtent, m_nExtent), parent, id);
}

void SECControlBar::GetInsideRect(CRect& rect) const {
    GetClientRect(&rect);
    rect.DeflateRect(kBorder, kBorder);
    // A client area 3 wide deflates to left 2 and right 1, so right is set back to 2 and the width
    // is never negative.
    if (rect.right < rect.left) rect.right = rect.left;
    if (rect.bottom < rect.top) rect.bottom = rect.top;
}

// Docked left or right the bar is its extent wide, on top or bottom as high.
CSize SECControlBar::CalcFixedLayout(BOOL, BOOL horizontal) {
    // 32767 exceeds any real side; layOutSide cuts it to the room left.
    return horizontal ? CSize(32767, m_nExtent) : CSize(m_nExtent, 32767);
}
