// KeypadPavimo, the keypad editor program: the application object with its
// document template, and the frames and view its documents live in.
#pragma once

#include <string>
#include <vector>

#include "afxui/CCommandLineInfo.h"
#include "afxui/CFrameWnd.h"
#include "afxui/CMDIFrameWnd.h"
#include "afxui/CDialog.h"
#include "afxui/CStatusBar.h"
#include "afxui/CWinApp.h"
#include "keypad/MirKeyView.h"

namespace keypad {

class CMirKeyDoc;

// The status bar of the editor: the message pane, the pointer's position,
// the selection, and the keyboard indicators.
class CMirKeyStatusBar : public CStatusBar {
public:
    // Pane 1: "x:%d y:%d".
    void ShowPosition(int x, int y);
    // Pane 2: "x:%d y:%d w:%d h:%d", or "-  -" when w and h are both -1.
    void ShowSelection(int x, int y, int w, int h);
};

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    CMirKeyStatusBar& GetStatusBar() { return m_wndStatusBar; }
    const std::string& GetHelpFile() const { return m_helpFile; }
    // Every help request opens the editor's one topic of the help file.
    void OnHelp();

protected:
    int OnCreate(LPCREATESTRUCT cs, CCreateContext* context) override;

private:
    CMirKeyStatusBar m_wndStatusBar;
    std::string m_helpFile;
    DECLARE_MESSAGE_MAP()
};

// The about box: the version in the template of its text.
class CAboutDlg : public CDialog {
public:
    enum { IDD = 100 };
    explicit CAboutDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
    BOOL OnInitDialog() override;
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
