#include "SplashWnd.h"

#include "afxui/ResourceChain.h"
#include "zedoderodizur/resource.h"
#include "win32ui/gdi.h"
#include "win32ui/messages.h"
#include "win32ui/windows.h"

// Button presses over a window's frame and caption.
#ifndef WM_NCLBUTTONDOWN
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCMBUTTONDOWN 0x00A7
#endif

namespace {

constexpr const char* kSplashClass = "ZedoDerodizurSplash";
constexpr UINT_PTR kHideTimer = 1;
constexpr UINT kHideAfterMs = 750;

template <class Handle>
HGDIOBJ gdiObject(Handle handle) {
    return reinterpret_cast<HGDIOBJ>(handle);
}

void registerSplashClass() {
    WNDCLASS windowClass{};
    if (GetClassInfo(nullptr, kSplashClass, &windowClass)) return;
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kSplashClass;
    RegisterClass(&windowClass);
}

HFONT splashFont(int height, int weight, const char* face) {
    return CreateFont(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, 5, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, DEFAULT_PITCH | FF_ROMAN, face);
}

void drawText(HDC dc, const std::string& text, RECT rect, UINT format) {
    DrawText(dc, text.c_str(), int(text.size()), &rect, format);
}

}  // namespace

CSplashWnd* CSplashWnd::current = nullptr;
BOOL CSplashWnd::enabled = FALSE;
BYTE CSplashWnd::stayFlag = 0;
std::string CSplashWnd::texts[4];

BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
    ON_MESSAGE(WM_CREATE, OnCreate)
    ON_MESSAGE(WM_PAINT, OnPaint)
    ON_MESSAGE(WM_TIMER, OnTimer)
END_MESSAGE_MAP()

CSplashWnd::CSplashWnd() : m_footer("QUEN R&D - Mirak operator panels") {}

CSplashWnd::~CSplashWnd() {
    if (m_picture) DeleteObject(gdiObject(m_picture));
    if (current == this) current = nullptr;
}

void CSplashWnd::EnableSplash(BOOL enable) { enabled = enable; }

void CSplashWnd::SetSplashTexts(const char* version, const char* second, const char* third, const char* title) {
    const char* given[4] = {version, second, third, title};
    for (int i = 0; i < 4; ++i) texts[i] = given[i] ? given[i] : "";
}

void CSplashWnd::ShowSplash(CWnd* parent, BOOL stay) {
    stayFlag = stay ? 1 : 0;
    if (!enabled || current != nullptr) return;
    auto* splash = new CSplashWnd;
    if (!splash->create(parent)) {
        delete splash;
        return;
    }
    current = splash;
    splash->UpdateWindow();
}

BOOL CSplashWnd::create(CWnd* parent) {
    m_picture = LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_SPLASH));
    BITMAP size{};
    if (m_picture == nullptr || !GetObject(gdiObject(m_picture), sizeof size, &size)) return FALSE;
    registerSplashClass();
    const RECT rect{0, 0, size.bmWidth, size.bmHeight};
    return CreateEx(0, kSplashClass, nullptr, WS_POPUP | WS_VISIBLE, rect, parent, 0);
}

LRESULT CSplashWnd::OnCreate(WPARAM, LPARAM) {
    centreAndTime();
    return 0;
}

BOOL CSplashWnd::FilterInputMessage(MSG* message) {
    if (current == nullptr || current->m_hWnd == nullptr || message == nullptr) return FALSE;
    switch (message->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN: HideSplash(); return TRUE;
    default: return FALSE;
    }
}

void CSplashWnd::HideSplash() {
    if (current != nullptr && current->m_hWnd != nullptr) current->DestroyWindow();
}

void CSplashWnd::PostNcDestroy() { delete this; }

void CSplashWnd::centreAndTime() {
    RECT rect{};
    GetWindowRect(&rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    SetWindowPos(nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (!stayFlag) SetTimer(m_hWnd, kHideTimer, kHideAfterMs, nullptr);
}

LRESULT CSplashWnd::OnTimer(WPARAM id, LPARAM) {
    if (id == kHideTimer) HideSplash();
    return 0;
}

LRESULT CSplashWnd::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(m_hWnd, &paint);
    if (dc != nullptr) {
        const HDC source = CreateCompatibleDC(dc);
        BITMAP size{};
        GetObject(gdiObject(m_picture), sizeof size, &size);
        const HGDIOBJ previous = SelectObject(source, gdiObject(m_picture));
        BitBlt(dc, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, previous);
        DeleteDC(source);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 192));
        const HFONT title = splashFont(30, FW_BOLD, "Courier New");
        HGDIOBJ previousFont = SelectObject(dc, gdiObject(title));
        drawText(dc, texts[3], RECT{90, 140, 310, 250}, DT_WORDBREAK);
        const HFONT small = splashFont(18, FW_NORMAL, "Arial");
        SelectObject(dc, gdiObject(small));
        drawText(dc, "Version: " + texts[0], RECT{10, 250, 340, 270}, DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX);
        drawText(dc, m_footer, RECT{10, 278, 340, 298}, DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX);
        SelectObject(dc, previousFont);
        DeleteObject(gdiObject(title));
        DeleteObject(gdiObject(small));
    }
    EndPaint(m_hWnd, &paint);
    return 0;
}
