// The modal about box: the about picture as its background, the version line,
// the maker's notice and an OK button placed over the picture.
#include <memory>
#include <string>

#include "AboutLayout.h"
#include "AboutModule.h"
#include "PavAbout.h"
#include "VersionText.h"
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

// Font sizes are in points; createArial turns them into pixels for the screen in use.
constexpr int kVersionFontPoints = 8;
constexpr int kNoticeFontPoints = 9;

// What the box needs while it is open; the fonts and the picture go with it.
struct AboutBoxState {
    std::string versionText;
    HBITMAP picture = nullptr;
    HFONT versionFont = nullptr;
    HFONT noticeFont = nullptr;

    // Runs when ShowAboutBox returns, after the dialog and the controls using the fonts are gone.
    // Handles that were never created are null and skipped.
    ~AboutBoxState() {
        if (picture) DeleteObject(gdiObject(picture));
        if (versionFont) DeleteObject(gdiObject(versionFont));
        if (noticeFont) DeleteObject(gdiObject(noticeFont));
    }
};

// Gives null until initialize has stored the pointer, so a caller that may run earlier has to
// check it.
AboutBoxState* stateOf(HWND dialog) { return reinterpret_cast<AboutBoxState*>(GetWindowLongPtr(dialog, DWLP_USER)); }

int screenResolution(HWND window) {
    HDC dc = GetDC(window);
    // Falls back to 96 dots per inch when no device context is available.
    const int dotsPerInch = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 96;
    if (dc) ReleaseDC(window, dc);
    return dotsPerInch;
}

HFONT createArial(HWND window, int points) {
    HDC dc = GetDC(window);
    const int dotsPerInch = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc) ReleaseDC(window, dc);
    // The negative height asks for a character height rather than a cell height. At 96 dots per
    // inch, 8 points give 8 * 96 / 72 = 10.67, rounded to 11, and 9 points give 12.
    return CreateFont(-MulDiv(points, dotsPerInch, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
}

Box boxOfControl(HWND dialog, HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    // Maps both corners from screen to client coordinates, the system in which SetWindowPos places
    // a child control.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<LPPOINT>(&rect), 2);
    return Box{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void placeControl(HWND control, const Box& box) {
    // The z-order must stay as it is: hideAndScaleControls walks the siblings in that order while
    // it moves them, and a change could make it skip or repeat one.
    SetWindowPos(control, nullptr, box.left, box.top, box.width, box.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void hideAndScaleControls(HWND dialog) {
    const int dotsPerInch = screenResolution(dialog);
    for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        // Everything is hidden first. placeVisibleControls later shows the notice, the version
        // line and the OK button, so the shadow line stays hidden.
        ShowWindow(control, SW_HIDE);
        placeControl(control, scaleToResolution(boxOfControl(dialog, control), dotsPerInch));
    }
}

// The client area takes the picture's size, and the box sits in the middle of the screen.
void fitToPicture(HWND dialog, HBITMAP picture) {
    BITMAP size{};
    // Without a picture the dialog keeps the size and position it was created with.
    if (!picture || !GetObject(gdiObject(picture), sizeof size, &size)) return;
    RECT window{};
    RECT client{};
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    // Adds the frame, which is window size less client size; a client rectangle starts at 0, so
    // its right edge is its width. A picture 400 wide in a window of 316 with a client area of 300
    // gives 400 + 316 - 300 = 416.
    const int width = size.bmWidth + (window.right - window.left) - client.right;
    const int height = size.bmHeight + (window.bottom - window.top) - client.bottom;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    SetWindowPos(dialog, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string windowText(HWND window) {
    // One character more than the length leaves room for the terminator. The resize then cuts the
    // text to the count actually copied, which does not include it.
    std::string text(static_cast<std::size_t>(GetWindowTextLength(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowText(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void fillTexts(HWND dialog, const AboutBoxState& state) {
    // The text already in the control is an input of formatVersionLine, so it has to be read
    // before the next line overwrites it.
    const std::string line = formatVersionLine(windowText(GetDlgItem(dialog, IDC_VERSION_LINE)), state.versionText);
    SetDlgItemText(dialog, IDC_VERSION_LINE, line.c_str());
    SetDlgItemText(dialog, IDC_VERSION_LINE_SHADOW, line.c_str());
    SetDlgItemText(dialog, IDC_NOTICE_LINE, loadAboutString(IDS_ABOUT_NOTICE).c_str());
    SetWindowText(dialog, loadAboutString(IDS_ABOUT_CAPTION).c_str());
}

// WM_SETFONT does not hand over ownership: the fonts stay in the state, which must outlive the
// controls. No redraw is requested, as the controls are still hidden.
void setFonts(HWND dialog, AboutBoxState& state) {
    state.versionFont = createArial(dialog, kVersionFontPoints);
    state.noticeFont = createArial(dialog, kNoticeFontPoints);
    SendDlgItemMessage(dialog, IDC_VERSION_LINE, WM_SETFONT, reinterpret_cast<WPARAM>(state.versionFont), FALSE);
    SendDlgItemMessage(dialog, IDC_VERSION_LINE_SHADOW, WM_SETFONT, reinterpret_cast<WPARAM>(state.versionFont),
                       FALSE);
    SendDlgItemMessage(dialog, IDC_NOTICE_LINE, WM_SETFONT, reinterpret_cast<WPARAM>(state.noticeFont), FALSE);
}

void placeVisibleControls(HWND dialog) {
    const HWND version = GetDlgItem(dialog, IDC_VERSION_LINE);
    // The layout is built around the version line. Without that control nothing is shown, not even
    // the OK button, and the box can still be closed through IDCANCEL.
    if (!version) return;
    const AboutBoxLayout layout = layoutAroundVersionLine(boxOfControl(dialog, version));
    const struct {
        int id;
        Box box;
    } placements[] = {{IDC_NOTICE_LINE, layout.notice}, {IDC_VERSION_LINE, layout.version}, {IDOK, layout.okButton}};
    for (const auto& placement : placements) {
        const HWND control = GetDlgItem(dialog, placement.id);
        if (!control) continue;
        placeControl(control, placement.box);
        ShowWindow(control, SW_SHOW);
    }
}

BOOL initialize(HWND dialog, AboutBoxState* state) {
    // Stored first, so that messages set off by the steps below already find the state.
    SetWindowLongPtr(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    // Scaling has to come before placeVisibleControls, which takes the scaled version line as its
    // starting point. Showing the controls comes last, when texts and fonts are set.
    hideAndScaleControls(dialog);
    fitToPicture(dialog, state->picture);
    fillTexts(dialog, *state);
    setFonts(dialog, *state);
    placeVisibleControls(dialog);
    // TRUE leaves it to Windows to set the initial keyboard focus.
    return TRUE;
}

void paintPicture(HWND dialog) {
    PAINTSTRUCT paint{};
    // BeginPaint and EndPaint run even when there is no picture: they validate the window, and
    // without them WM_PAINT would keep coming.
    HDC dc = BeginPaint(dialog, &paint);
    const AboutBoxState* state = stateOf(dialog);
    if (dc && state && state->picture) {
        BITMAP size{};
        GetObject(gdiObject(state->picture), sizeof size, &size);
        HDC source = CreateCompatibleDC(dc);
        const HGDIOBJ previous = SelectObject(source, gdiObject(state->picture));
        BitBlt(dc, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
        // Takes the picture out of the memory DC before that is deleted, so that it can be
        // selected again at the next paint and deleted at the end.
        SelectObject(source, previous);
        DeleteDC(source);
    }
    EndPaint(dialog, &paint);
}

INT_PTR CALLBACK aboutBoxProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return initialize(dialog, reinterpret_cast<AboutBoxState*>(lParam));
    case WM_PAINT: paintPicture(dialog); return TRUE;
    case WM_ERASEBKGND: return TRUE;  // the picture covers the whole client area
    case WM_CTLCOLORSTATIC:
        // The lines are drawn in black straight onto the picture.
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        // For this message a dialog procedure returns the brush itself. The null brush paints no
        // background, so the picture shows through behind the text; a stock object need not be
        // deleted.
        return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
    case WM_COMMAND:
        // IDCANCEL arrives from the Escape key or the close box; other commands leave the box
        // open.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    default: return FALSE;
    }
}

}  // namespace
}  // namespace pavabout

using namespace pavabout;

WIN32_EXPORT void ShowAboutBox(const char* versionText, HWND parent) {
    AboutBoxState state;
    state.versionText = versionText ? versionText : "";
    // If the bitmap cannot be loaded the handle is null, and the box still opens, with its texts
    // but no picture.
    state.picture = LoadBitmap(aboutModule(), MAKEINTRESOURCE(IDB_ABOUT_PICTURE));
    // Returns after EndDialog has closed the box, which is why the address of the local state can
    // be passed.
    DialogBoxParam(aboutModule(), MAKEINTRESOURCE(IDD_ABOUT), parent, aboutBoxProcedure,
                   reinterpret_cast<LPARAM>(&state));
}
