/*
 * Shows splash windows: a picture centred on the screen with lines of text over it, closed by a
 * timer, by input or by a call. Prepare and Enable set up the program's one splash, which Show
 * opens and Hide closes; Open makes further, independent ones. Each window owns its object, which
 * deletes itself in PostNcDestroy and leaves the shared state in its destructor. A pointer to a
 * splash is therefore good only while its window exists.
 */
#include "afxui/SECSplashWnd.h"

#include <utility>
#include <vector>

#include "afxui/ResourceChain.h"
#include "win32ui/gdi.h"
#include "win32ui/messages.h"
#include "win32ui/windows.h"

#ifndef WM_NCLBUTTONDOWN
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCMBUTTONDOWN 0x00A7
#endif

namespace {

constexpr UINT_PTR kCloseTimer = 1;

template <class Handle>
HGDIOBJ gdiObject(Handle handle) {
    return reinterpret_cast<HGDIOBJ>(handle);
}

struct ProgramSplash {
    BOOL enabled = FALSE;
    bool shown = false;
    SplashLook look;
    SECSplashWnd* current = nullptr;
};

// A static inside the function is built on first use, so it is ready even for calls made during
// static initialization.
ProgramSplash& programSplash() {
    static ProgramSplash splash;
    return splash;
}

// Every splash whose window exists, the program's one and those of Open.
std::vector<SECSplashWnd*>& openSplashes() {
    static std::vector<SECSplashWnd*> splashes;
    return splashes;
}

void registerClass(const std::string& name) {
    WNDCLASS windowClass{};
    if (GetClassInfo(nullptr, name.c_str(), &windowClass)) return;
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name.c_str();
    RegisterClass(&windowClass);
}

bool closesSplash(UINT message) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN: return true;
    default: return false;
    }
}

void drawText(HDC dc, const SplashText& text) {
    const HFONT font = CreateFont(text.height, 0, 0, 0, text.weight, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                  text.outputPrecision, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, text.pitchAndFamily,
                                  text.face.c_str());
    // The font is deselected again before it is deleted, since GDI does not free an object that is
    // still selected.
    const HGDIOBJ previous = SelectObject(dc, gdiObject(font));
    // DrawText takes a box it may write to, so it gets a copy and the look stays the same for the
    // next paint.
    RECT box = text.box;
    DrawText(dc, text.text.c_str(), static_cast<int>(text.text.size()), &box, text.format);
    SelectObject(dc, previous);
    DeleteObject(gdiObject(font));
}

}  // namespace

// The boxes are in pixels from the picture's top left corner, so they suit a picture of about
// 340x298 or more. The title may wrap in its box, while version and notice stay on one line at the
// bottom of theirs. Negative heights give the character height without the internal leading.
SplashLook TitledSplashLook(UINT bitmap, const std::string& title, const std::string& version,
                            const std::string& notice) {
    constexpr BYTE kDevicePrecision = 5;
    constexpr BYTE kRoman = DEFAULT_PITCH | FF_ROMAN;
    constexpr UINT kLine = DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX;
    SplashLook look;
    look.bitmap = bitmap;
    look.textColour = RGB(0, 0, 192);
    look.texts = {
        {title, RECT{90, 140, 310, 250}, "Courier New", -30, FW_BOLD, kDevicePrecision, kRoman, DT_WORDBREAK},
        {"Version: " + version, RECT{10, 250, 340, 270}, "Arial", -18, FW_NORMAL, kDevicePrecision, kRoman, kLine},
        {notice, RECT{10, 278, 340, 298}, "Arial", -18, FW_NORMAL, kDevicePrecision, kRoman, kLine},
    };
    return look;
}

SECSplashWnd::SECSplashWnd(SplashLook look) : m_look(std::move(look)) {}

// Both shared places are cleared here, so however the window ended, neither keeps a pointer to a
// deleted splash.
SECSplashWnd::~SECSplashWnd() {
    if (m_picture != nullptr) DeleteObject(gdiObject(m_picture));
    if (programSplash().current == this) programSplash().current = nullptr;
    std::erase(openSplashes(), this);
}

// Returns null if the picture or the window cannot be made. Otherwise the object belongs to its
// window, and the caller must not delete it.
SECSplashWnd* SECSplashWnd::Open(const SplashLook& look, CWnd* owner, BOOL keepOpen) {
    auto* splash = new SECSplashWnd(look);
    if (!splash->create(owner, keepOpen)) {
        delete splash;
        return nullptr;
    }
    // Paints at once, because the program may be busy starting up and not yet handling messages.
    splash->UpdateWindow();
    return splash;
}

// Each call also forgets that the splash was shown, so one marked oncePerStart can appear again.
void SECSplashWnd::Enable(BOOL enabled) {
    programSplash().enabled = enabled;
    programSplash().shown = false;
}

void SECSplashWnd::Prepare(SplashLook look) { programSplash().look = std::move(look); }

void SECSplashWnd::Show(CWnd* owner, BOOL keepOpen) {
    ProgramSplash& program = programSplash();
    if (!program.enabled || program.current != nullptr || (program.look.oncePerStart && program.shown)) return;
    program.current = Open(program.look, owner, keepOpen);
    // A failed attempt does not count as shown, so a later call may try again.
    program.shown = program.current != nullptr;
}

// TRUE means the key or click has been used up by closing the program's splash and should go no
// further. Splashes made with Open are not closed this way.
BOOL SECSplashWnd::PreTranslateAppMessage(const MSG* message) {
    if (message == nullptr || Current() == nullptr || !closesSplash(message->message)) return FALSE;
    Hide();
    return TRUE;
}

void SECSplashWnd::Hide() {
    // The shared pointer is emptied before the window goes, because DestroyWindow deletes the
    // object.
    SECSplashWnd* splash = std::exchange(programSplash().current, nullptr);
    if (splash != nullptr && splash->m_hWnd != nullptr) splash->DestroyWindow();
}

// The loop walks a copy, since each destructor erases its entry from the list.
void SECSplashWnd::CloseAll() {
    Hide();
    // Each window's end deletes its object, which leaves the list.
    for (SECSplashWnd* splash : std::vector<SECSplashWnd*>(openSplashes()))
        if (splash->m_hWnd != nullptr) splash->DestroyWindow();
}

SECSplashWnd* SECSplashWnd::Current() {
    SECSplashWnd* splash = programSplash().current;
    return splash != nullptr && splash->m_hWnd != nullptr ? splash : nullptr;
}

// The window is made on a class whose procedure is the default one, so the
// object is placed and timed once the window exists.
BOOL SECSplashWnd::create(CWnd* owner, BOOL keepOpen) {
    const HINSTANCE module = m_look.module != nullptr
                                 ? m_look.module
                                 : AfxFindResourceHandle(MAKEINTRESOURCE(m_look.bitmap), RT_BITMAP);
    m_picture = LoadBitmap(module, MAKEINTRESOURCE(m_look.bitmap));
    BITMAP size{};
    // After a failure the picture stays in m_picture, and the destructor frees it when Open
    // deletes the object.
    if (m_picture == nullptr || !GetObject(gdiObject(m_picture), sizeof size, &size)) return FALSE;
    registerClass(m_look.windowClass);
    const RECT rect{0, 0, size.bmWidth, size.bmHeight};
    if (!CreateEx(m_look.extendedStyle, m_look.windowClass.c_str(), m_look.title.c_str(), WS_POPUP | WS_VISIBLE, rect,
                  owner, 0))
        return FALSE;
    openSplashes().push_back(this);
    // A picture larger than the screen would start at a negative position: 1000 wide on 800 gives
    // -100, which becomes 0 so that the top left corner stays in view.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - size.bmWidth) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - size.bmHeight) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x > 0 ? x : 0, y > 0 ? y : 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!keepOpen) ::SetTimer(m_hWnd, kCloseTimer, m_look.displayMilliseconds, nullptr);
    return TRUE;
}

LRESULT SECSplashWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: paint(); return 0;
    case WM_ERASEBKGND: return 1;  // the picture covers the whole window
    case WM_TIMER:
        if (wParam != kCloseTimer) break;
        ::KillTimer(m_hWnd, kCloseTimer);
        // Both ways delete this object, so no member may be touched afterwards and the handler
        // returns straight away. The program's splash goes through Hide, which also empties the
        // shared pointer.
        if (programSplash().current == this) Hide();
        else DestroyWindow();
        return 0;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void SECSplashWnd::paint() {
    PAINTSTRUCT paint{};
    // BeginPaint and EndPaint stay paired even without a device context; the pair marks the area
    // as painted, or WM_PAINT would keep coming.
    const HDC dc = BeginPaint(m_hWnd, &paint);
    if (dc != nullptr) {
        BITMAP size{};
        GetObject(gdiObject(m_picture), sizeof size, &size);
        const HDC source = CreateCompatibleDC(dc);
        const HGDIOBJ previousPicture = SelectObject(source, gdiObject(m_picture));
        BitBlt(dc, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, previousPicture);
        DeleteDC(source);
        // With a transparent background the picture shows between the letters.
        const int previousMode = SetBkMode(dc, TRANSPARENT);
        const COLORREF previousColour = SetTextColor(dc, m_look.textColour);
        for (const SplashText& text : m_look.texts) drawText(dc, text);
        SetTextColor(dc, previousColour);
        SetBkMode(dc, previousMode);
    }
    EndPaint(m_hWnd, &paint);
}

void SECSplashWnd::PostNcDestroy() { delete this; }
