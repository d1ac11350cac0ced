#include "afxui/CStatusBar.h"

#include "afxui/ResourceChain.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace {

constexpr const char* kClassName = "AfxStatusBar";
constexpr int kGap = 2;

void registerClass() {
    WNDCLASS windowClass{};
    if (GetClassInfo(nullptr, kClassName, &windowClass)) return;
    windowClass.lpfnWndProc = &::DefWindowProc;
    windowClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = kClassName;
    RegisterClass(&windowClass);
}

}  // namespace

CStatusBar::CStatusBar() { registerClass(); }

BOOL CStatusBar::Create(CWnd* parent, UINT id) {
    m_dwStyle = CBRS_ALIGN_BOTTOM;
    if (!CreateEx(0, kClassName, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, m_nHeight), parent, id)) return FALSE;
    RepositionInParent();
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
    if (!ids || count < 0) return FALSE;
    m_Panes.clear();
    for (int i = 0; i < count; ++i) {
        char text[256] = "";
        AfxLoadString(ids[i], text, sizeof(text));
        m_Panes.push_back(Pane{ids[i], SBPS_NORMAL, 60, CString(text)});
    }
    if (m_hWnd) Invalidate();
    return TRUE;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
    if (index < 0 || index >= GetCount()) return;
    Pane& pane = m_Panes[static_cast<std::size_t>(index)];
    pane.id = id, pane.style = style, pane.width = width;
    if (m_hWnd) Invalidate();
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
    id = 0, style = 0, width = 0;
    if (index < 0 || index >= GetCount()) return;
    const Pane& pane = m_Panes[static_cast<std::size_t>(index)];
    id = pane.id, style = pane.style, width = pane.width;
}

BOOL CStatusBar::SetPaneText(int index, LPCSTR text) {
    if (index < 0 || index >= GetCount()) return FALSE;
    m_Panes[static_cast<std::size_t>(index)].text = text ? text : "";
    if (m_hWnd) Invalidate();
    return TRUE;
}

CString CStatusBar::GetPaneText(int index) const {
    if (index < 0 || index >= GetCount()) return CString();
    return m_Panes[static_cast<std::size_t>(index)].text;
}

void CStatusBar::GetItemRect(int index, LPRECT rect) const {
    if (!rect) return;
    *rect = RECT{0, 0, 0, 0};
    if (index < 0 || index >= GetCount()) return;
    CRect client;
    if (m_hWnd) GetClientRect(&client);
    int left = 0;
    for (int i = 0; i < index; ++i) left += m_Panes[static_cast<std::size_t>(i)].width + kGap;
    const Pane& pane = m_Panes[static_cast<std::size_t>(index)];
    const int right = (pane.style & SBPS_STRETCH) ? std::max<int>(client.right, left + pane.width) : left + pane.width;
    *rect = RECT{left, 0, right, client.bottom};
}

void CStatusBar::RepositionInParent() {
    const HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (!parent) return;
    RECT client{};
    ::GetClientRect(parent, &client);
    SetWindowPos(nullptr, 0, client.bottom - m_nHeight, client.right, m_nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CStatusBar::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    CRect client;
    GetClientRect(&client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    ::SetBkMode(dc, TRANSPARENT);
    ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    for (int i = 0; i < GetCount(); ++i) {
        RECT pane{};
        GetItemRect(i, &pane);
        ::DrawEdge(dc, &pane, BDR_SUNKENOUTER, BF_RECT);
        RECT text = pane;
        ::InflateRect(&text, -3, 0);
        const CString& value = m_Panes[static_cast<std::size_t>(i)].text;
        ::DrawText(dc, value.GetString(), value.GetLength(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    ::EndPaint(m_hWnd, &paint);
}

LRESULT CStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        OnPaint();
        return 0;
    }
    return CControlBar::WindowProc(message, wParam, lParam);
}
