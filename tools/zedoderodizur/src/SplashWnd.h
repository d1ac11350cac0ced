// CSplashWnd: the data exchanger's own splash window: the splash picture
// with the title, the version and a footer line. At start it hides itself
// after a moment; shown by About it stays until a key or a click.
#pragma once

#include <string>

#include "afxui/afxwin.h"

class CSplashWnd : public CWnd {
public:
    CSplashWnd();
    ~CSplashWnd() override;

    static void EnableSplash(BOOL enable);
    static void SetSplashTexts(const char* version, const char* second, const char* third, const char* title);
    static void ShowSplash(CWnd* parent, BOOL stay);
    // A key or a click while the splash is shown hides it and is swallowed.
    static BOOL FilterInputMessage(MSG* message);
    static void HideSplash();
    static CSplashWnd* Current() { return current; }

protected:
    void PostNcDestroy() override;
    LRESULT OnCreate(WPARAM, LPARAM);
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnTimer(WPARAM, LPARAM);

private:
    BOOL create(CWnd* parent);
    // Centred on the screen; the start-up splash goes by itself after 750 ms.
    void centreAndTime();

    HBITMAP m_picture = nullptr;
    std::string m_footer;

    static CSplashWnd* current;
    static BOOL enabled;
    static BYTE stayFlag;
    static std::string texts[4];

    DECLARE_MESSAGE_MAP()
};
