// The splash window: the splash picture with the maker's notice and the
// version text, shown for a given time. It closes itself by a timer, so the
// call that shows it returns at once.
#include <memory>
#include <string>

#include "AboutLayout.h"
#include "AboutModule.h"
#include "PavAbout.h"
#include "pavabout/resource.h"
#include "win32/codepage.h"
#include "win32/exports.h"
#include "win32ui/windows.h"

namespace pavabout {
namespace {

// GDI calls take every kind of object as HGDIOBJ.
template <class Handle>
HGDIOBJ gdiObject(Handle handle) {
    return reinterpret_cast<HGDIOBJ>(handle);
}

constexpr char kSplashClass[] = "PavAboutSplashWnd";
constexpr UINT_PTR kCloseTimer = 1;
constexpr int kTextHeight = 15;

struct SplashState {
    std::string versionText;
    std::string notice;
    HBITMAP picture = nullptr;
    HFONT font = nullptr;

    ~SplashState() {
        if (picture) DeleteObject(gdiObject(picture));
        if (font) DeleteObject(gdiObject(font));
    }
};

SplashState* stateOf(HWND window) { return reinterpret_cast<SplashState*>(GetWindowLongPtr(window, GWLP_USERDATA)); }

RECT rectOf(const Box& box) { return RECT{box.left, box.top, box.left + box.width, box.top + box.height}; }

void drawLine(HDC dc, const std::string& text, const Box& box) {
    RECT rect = rectOf(box);
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
}

void paintSplash(HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    const SplashState* state = stateOf(window);
    if (dc && state) {
        RECT client{};
        GetClientRect(window, &client);
        if (state->picture) {
            HDC source = CreateCompatibleDC(dc);
            const HGDIOBJ previous = SelectObject(source, gdiObject(state->picture));
            BitBlt(dc, 0, 0, client.right, client.bottom, source, 0, 0, SRCCOPY);
            SelectObject(source, previous);
            DeleteDC(source);
        }
        const HGDIOBJ previousFont = SelectObject(dc, gdiObject(state->font));
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        TEXTMETRIC metrics{};
        const int lineHeight = GetTextMetrics(dc, &metrics) ? metrics.tmHeight : kTextHeight;
        const SplashLines lines = splashTextLines(client.right, client.bottom, lineHeight);
        drawLine(dc, state->versionText, lines.version);
        drawLine(dc, state->notice, lines.notice);
        SelectObject(dc, previousFont);
    }
    EndPaint(window, &paint);
}

LRESULT CALLBACK splashProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: paintSplash(window); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_TIMER:
        if (wParam != kCloseTimer) break;
        KillTimer(window, kCloseTimer);
        DestroyWindow(window);
        return 0;
    case WM_NCDESTROY:
        delete stateOf(window);
        SetWindowLongPtr(window, GWLP_USERDATA, 0);
        break;
    default: break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

bool registerSplashClass() {
    WNDCLASS existing{};
    if (GetClassInfo(aboutModule(), kSplashClass, &existing)) return true;
    // The class's procedure lives in this library, which must stay loaded
    // as long as a window of the class may exist.
    pinAboutModule();
    WNDCLASS splash{};
    splash.lpfnWndProc = splashProcedure;
    splash.hInstance = aboutModule();
    splash.lpszClassName = kSplashClass;
    return RegisterClass(&splash) != 0;
}

std::unique_ptr<SplashState> loadSplashState(const char* versionText) {
    auto state = std::make_unique<SplashState>();
    state->versionText = versionText ? versionText : "";
    state->notice = loadAboutString(IDS_SPLASH_NOTICE);
    state->picture = LoadBitmap(aboutModule(), MAKEINTRESOURCE(IDB_SPLASH_PICTURE));
    state->font = CreateFont(kTextHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
    return state;
}

}  // namespace
}  // namespace pavabout

using namespace pavabout;

WIN32_EXPORT void ShowSplashWnd(UINT milliseconds, const char* versionText) {
    if (!registerSplashClass()) return;
    auto state = loadSplashState(versionText);
    BITMAP size{};
    if (!state->picture || !GetObject(gdiObject(state->picture), sizeof size, &size)) return;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - size.bmWidth) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - size.bmHeight) / 2;
    const HWND window = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kSplashClass, "", WS_POPUP, x, y, size.bmWidth,
                                       size.bmHeight, nullptr, nullptr, aboutModule(), nullptr);
    if (!window) return;
    // The window owns its state from here on and frees it when it goes.
    SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state.release()));
    SetTimer(window, kCloseTimer, milliseconds, nullptr);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
}
