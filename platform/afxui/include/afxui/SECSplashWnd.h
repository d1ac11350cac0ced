// The toolkit's splash window: a program's picture in a visible pop-up
// without caption or border, the size of its bitmap and centred on the
// screen, with the program's texts drawn over it. It closes itself when its
// display time is over, unless it is kept open; the object deletes itself
// with its window. What differs between the programs (picture, texts, fonts,
// time, window class) is data: a SplashLook.
//
// A program has one splash of its own (Prepare, Show): it shows only while
// enabled and when none shows yet, and a key or mouse-button press that the
// program hands it (PreTranslateAppMessage) closes it and goes no further.
// Open makes a splash window that is no program's one: each call its own.
// Every splash still showing when the application ends goes with it.
#pragma once

#include <string>
#include <vector>

#include "afxui/CWnd.h"
#include "platform_afxui_export.h"

// A text over the picture: in its font, inside its box, drawn with the
// DrawText format.
struct SplashText {
    std::string text;
    RECT box{};
    std::string face;
    int height = 0;  // CreateFont's: a negative height is the characters' own
    int weight = FW_NORMAL;
    BYTE outputPrecision = OUT_DEFAULT_PRECIS;
    BYTE pitchAndFamily = DEFAULT_PITCH;
    UINT format = 0;
};

struct SplashLook {
    // Where the bitmap is: null finds it along the program's resource chain.
    HINSTANCE module = nullptr;
    UINT bitmap = 0;
    std::string windowClass;
    std::string title;  // the window's own text, which no one sees drawn
    UINT displayMilliseconds = 0;  // the timer that closes a splash not kept open
    DWORD extendedStyle = 0;
    COLORREF textColour = RGB(0, 0, 0);
    std::vector<SplashText> texts;
    // The program's splash shows once after each Enable, not again.
    bool oncePerStart = false;
};

// The look of the suite's own splash pictures (350 pixels wide): the title
// word-wrapped in the middle, "Version: " with the version, and a notice
// line at the bottom.
PLATFORM_AFXUI_EXPORT SplashLook TitledSplashLook(UINT bitmap, const std::string& title, const std::string& version,
                            const std::string& notice);

class PLATFORM_AFXUI_EXPORT SECSplashWnd : public CWnd {
public:
    // A splash window of its own for the look; kept open, it has no timer.
    // Null when the bitmap or the window cannot be made.
    static SECSplashWnd* Open(const SplashLook& look, CWnd* owner, BOOL keepOpen = FALSE);

    // The program's splash: whether Show may show it, its look, showing it.
    static void Enable(BOOL enabled);
    static void Prepare(SplashLook look);
    static void Show(CWnd* owner, BOOL keepOpen);
    // TRUE when the message is a key or mouse-button press that closed the
    // program's splash; it must not reach the program's windows.
    static BOOL PreTranslateAppMessage(const MSG* message);
    static void Hide();
    // The program's splash while it shows, else null.
    static SECSplashWnd* Current();
    // Closes every splash window still showing; the application's end calls it.
    static void CloseAll();

protected:
    explicit SECSplashWnd(SplashLook look);
    ~SECSplashWnd() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    BOOL create(CWnd* owner, BOOL keepOpen);
    void paint();

    SplashLook m_look;
    HBITMAP m_picture = nullptr;
};
