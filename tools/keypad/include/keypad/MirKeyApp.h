// KeypadPavimo, the keypad editor program: the application object with its
// document template, and the frames and view its documents live in.
#pragma once

#include <string>
#include <vector>

#include "afxui/CCommandLineInfo.h"
#include "afxui/CFrameWnd.h"
#include "afxui/CMDIFrameWnd.h"
#include "afxui/CWinApp.h"
#include "keypad/MirKeyView.h"

namespace keypad {

class CMirKeyDoc;

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
};

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
};

class CMirKeyApp : public CWinApp {
public:
    CMirKeyApp();
    ~CMirKeyApp() override;

    // The arguments after the program name.
    void SetCommandLine(int argc, const char* const* argv);
    BOOL InitInstance() override;
    // The suite's feature word, 0 without the about-box library.
    DWORD GetFeatureFlags() const { return m_dwFeatureFlags; }

    void OnAppAbout();
    void OnAppExit();
    void OnOpenRecent(UINT id);

private:
    DWORD m_dwFeatureFlags = 0;
    std::vector<std::string> m_args;
    CCommandLineInfo m_cmdInfo;
    DECLARE_MESSAGE_MAP()
};

// Runs the program: the application's start, then its message loop.
int KeypadMain(int argc, const char* const* argv);

}  // namespace keypad
