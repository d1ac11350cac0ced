#pragma once
// The start picture: a borderless window in the middle of the screen while
// the main window comes up, gone after three seconds or at the first key or
// mouse button.

#include <afxui/CWnd.h>

class CSplashWindow : public CWnd {
public:
    // Whether this run may show it (not when COM started the program).
    static void Enable(BOOL allowed);
    // Shows it once per run, owned by the parent.
    static void ShowSplashScreen(CWnd* parent);
    // TRUE when the message was a key or mouse button that closed it.
    static BOOL PreTranslateAppMessage(MSG* message);
    // The window shown now, null when none.
    static CSplashWindow* Current();

    void HideSplashScreen();

protected:
    CSplashWindow() = default;
    ~CSplashWindow() override;
    BOOL Create(CWnd* parent);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    void paint();
    HBITMAP m_hBitmap = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
