// The splash window: the splash picture with the maker's notice and the
// version text over it, right-aligned in two lines at its bottom, shown for a
// given time. It closes itself by a timer, so the call that shows it returns
// at once; each call shows a window of its own.
#include <string>

#include "AboutLayout.h"
#include "AboutModule.h"
#include "PavAbout.h"
#include "afxui/SECSplashWnd.h"
#include "pavabout/resource.h"
#include "win32/exports.h"
#include "win32ui/application.h"
#include "win32ui/gdi.h"

namespace pavabout {
namespace {

template <class Handle>
HGDIOBJ gdiObject(Handle handle) {
    return reinterpret_cast<HGDIOBJ>(handle);
}

constexpr char kSplashClass[] = "PavAboutSplashWnd";
constexpr int kTextHeight = 15;
constexpr char kTextFace[] = "Arial";

SplashText lineText(std::string text, const Box& box) {
    return SplashText{std::move(text), RECT{box.left, box.top, box.left + box.width, box.top + box.height}, kTextFace,
                      kTextHeight, FW_NORMAL, OUT_DEFAULT_PRECIS, DEFAULT_PITCH | FF_SWISS,
                      DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX};
}

// The height of a line of the text's font; the window layer is brought up
// first, as the window the text is for would bring it.
int lineHeight() {
    win32::ensureGuiApplication();
    const HDC dc = CreateCompatibleDC(nullptr);
    const HFONT font = CreateFont(kTextHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                                  kTextFace);
    const HGDIOBJ previous = SelectObject(dc, gdiObject(font));
    TEXTMETRIC metrics{};
    const int height = GetTextMetrics(dc, &metrics) ? metrics.tmHeight : kTextHeight;
    SelectObject(dc, previous);
    DeleteObject(gdiObject(font));
    DeleteDC(dc);
    return height;
}

// The picture's size; false when the library has no picture.
bool pictureSize(BITMAP& size) {
    const HBITMAP picture = LoadBitmap(aboutModule(), MAKEINTRESOURCE(IDB_SPLASH_PICTURE));
    const bool found = picture != nullptr && GetObject(gdiObject(picture), sizeof size, &size);
    if (picture != nullptr) DeleteObject(gdiObject(picture));
    return found;
}

}  // namespace
}  // namespace pavabout

using namespace pavabout;

WIN32_EXPORT void ShowSplashWnd(UINT milliseconds, const char* versionText) {
    BITMAP size{};
    if (!pictureSize(size)) return;
    const SplashLines lines = splashTextLines(size.bmWidth, size.bmHeight, lineHeight());
    SplashLook look;
    look.module = aboutModule();
    look.bitmap = IDB_SPLASH_PICTURE;
    look.windowClass = kSplashClass;
    look.displayMilliseconds = milliseconds;
    look.extendedStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    look.texts = {lineText(versionText ? versionText : "", lines.version),
                  lineText(loadAboutString(IDS_SPLASH_NOTICE), lines.notice)};
    SECSplashWnd::Open(look, nullptr);
}
