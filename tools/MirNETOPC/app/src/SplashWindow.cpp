/*
 * Shows the start picture in a window centred on the screen until three seconds have passed or a
 * key or mouse button goes down. Enable decides whether ShowSplashScreen may act, and g_current
 * holds the one window that can be up at a time. A splash that has been shown deletes itself in
 * PostNcDestroy, so the pointer from Current must not be kept.
 */
#include "opcapp/SplashWindow.h"

#include "opcapp/resource.h"

#include <win32/module.h>
#include <win32ui/gdi.h>
#include <win32ui/messages.h>
#include <win32ui/window.h>

namespace {

constexpr char kSplashClass[] = "MirNETOPCSplash";
constexpr UINT_PTR kCloseTimer = 1;
constexpr UINT kShowMs = 3000;

#ifndef WM_NCLBUTTONDOWN
#define WM_NCLBUTTONDOWN 0x00A1
#endif
#ifndef WM_NCRBUTTONDOWN
#define WM_NCRBUTTONDOWN 0x00A4
#endif
#ifndef WM_NCMBUTTONDOWN
#define WM_NCMBUTTONDOWN 0x00A7
#endif

BOOL g_allowed = FALSE;
bool g_shown = false;
CSplashWindow* g_current = nullptr;

}  // namespace

// Called once per start, so a new start may show it again.
void CSplashWindow::Enable(BOOL allowed)
{
    g_allowed = allowed;
    g_shown = false;
}

CSplashWindow* CSplashWindow::Current() { return g_current; }

void CSplashWindow::ShowSplashScreen(CWnd* parent)
{
    if (!g_allowed || g_current || g_shown)
        return;
    auto* splash = new CSplashWindow;
    if (!splash->Create(parent)) {
        delete splash;
        return;
    }
    g_current = splash;
    g_shown = true;
    // Paints at once, without waiting for a message loop to deliver WM_PAINT.
    splash->UpdateWindow();
}

// TRUE consumes the key press or click that closes the splash, so it sets off nothing else.
BOOL CSplashWindow::PreTranslateAppMessage(MSG* message)
{
    if (!g_current || !message)
        return FALSE;
    switch (message->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        g_current->HideSplashScreen();
        return TRUE;
    default:
        return FALSE;
    }
}

CSplashWindow::~CSplashWindow()
{
    if (m_hBitmap)
        DeleteObject(reinterpret_cast<HGDIOBJ>(m_hBitmap));
}

BOOL CSplashWindow::Create(CWnd* parent)
{
    m_hBitmap = LoadBitmap(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDB_SPLASH));
    BITMAP info{};
    if (!m_hBitmap || !GetObject(reinterpret_cast<HGDIOBJ>(m_hBitmap), sizeof info, &info))
        return FALSE;
    m_nWidth = info.bmWidth;
    m_nHeight = info.bmHeight;

    WNDCLASS windowClass{};
    // The window class outlives the window, so a later splash finds it and registers nothing.
    if (!GetClassInfo(nullptr, kSplashClass, &windowClass)) {
        windowClass.lpfnWndProc = &::DefWindowProc;
        windowClass.lpszClassName = kSplashClass;
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        RegisterClass(&windowClass);
    }
    if (!CreateEx(0, kSplashClass, nullptr, WS_POPUP | WS_VISIBLE, CRect(0, 0, m_nWidth, m_nHeight), parent, 0))
        return FALSE;
    // Centred on the screen.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - m_nWidth) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - m_nHeight) / 2;
    // A picture larger than the screen starts at 0, which keeps its top left corner visible. A
    // width of 400 on a screen of 1024 gives (1024 - 400) / 2 = 312.
    SetWindowPos(nullptr, x > 0 ? x : 0, y > 0 ? y : 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetTimer(m_hWnd, kCloseTimer, kShowMs, nullptr);
    return TRUE;
}

void CSplashWindow::HideSplashScreen() { DestroyWindow(); }

void CSplashWindow::paint()
{
    PAINTSTRUCT ps{};
    const HDC dc = BeginPaint(m_hWnd, &ps);
    if (dc) {
        const HDC memory = CreateCompatibleDC(dc);
        const HGDIOBJ old = SelectObject(memory, reinterpret_cast<HGDIOBJ>(m_hBitmap));
        BitBlt(dc, 0, 0, m_nWidth, m_nHeight, memory, 0, 0, SRCCOPY);
        // The bitmap must be out of the memory context before it can be deleted in the destructor.
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    EndPaint(m_hWnd, &ps);
}

LRESULT CSplashWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        paint();
        return 0;
    }
    if (message == WM_TIMER && wParam == kCloseTimer) {
        // The object is deleted within this call, so none of its members may be used afterwards.
        HideSplashScreen();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CSplashWindow::PostNcDestroy()
{
    if (g_current == this)
        g_current = nullptr;
    delete this;
}
