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
#include "afxui/CToolBar.h"
#include "afxui/PrinterChoice.h"
#include "afxui/SECMDIFrameWnd.h"
#include "win32ui/accelerators.h"
#include "win32ui/print.h"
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

// The editor's main window: the menu, the status bar, the "File", "Zoom"
// and "Symbol" tool bars docked at the top, the keys of accelerator table
// 128, and the help file.
class CMainFrame : public SECMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    ~CMainFrame() override;
    CMirKeyStatusBar& GetStatusBar() { return m_wndStatusBar; }
    CToolBar& GetFileBar() { return m_wndFileBar; }
    CToolBar& GetZoomBar() { return m_wndZoomBar; }
    CToolBar& GetSymbolBar() { return m_wndSymbolBar; }
    const std::string& GetHelpFile() const { return m_helpFile; }
    // Every help request opens the editor's one topic of the help file.
    void OnHelp();
    // The keys of the accelerator table become their commands.
    BOOL PreTranslateMessage(MSG* message) override;
    // View > Toolbar shows or hides the three tool bars, View > Status Bar
    // the status bar.
    void OnViewToolbar();
    void OnViewStatusBar();
    void OnUpdateViewToolbar(CCmdUI* ui);
    void OnUpdateViewStatusBar(CCmdUI* ui);

protected:
    int OnCreate(LPCREATESTRUCT cs, CCreateContext* context) override;
    // A tool bar button's tip is the second line of its command's prompt.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The tool bars' buttons follow their commands' states.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // A tool bar from the TOOLBAR resource and bitmap of the number, with
    // its title.
    BOOL createToolBar(CToolBar& bar, UINT resource, UINT barId, const CString& title);

    CMirKeyStatusBar m_wndStatusBar;
    CToolBar m_wndFileBar;
    CToolBar m_wndZoomBar;
    CToolBar m_wndSymbolBar;
    HACCEL m_hAccel = nullptr;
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
    // File > Print Setup: the printer, paper and orientation later prints use.
    void OnFilePrintSetup();
    // A print dialog starts from the printer of Print Setup; after OK the
    // printer it chose is the one kept (the dialog replaced the blocks).
    void LendPrinter(PRINTDLG& dialog) const { m_printer.Lend(dialog); }
    void KeepPrinter(const PRINTDLG& dialog) { m_printer.Keep(dialog); }
    // A DC on the printer of Print Setup, null before one was chosen.
    HDC CreateChosenPrinterDC() const;

private:
    CPrinterChoice m_printer;
    DWORD m_dwFeatureFlags = 0;
    std::vector<std::string> m_args;
    CCommandLineInfo m_cmdInfo;
    DECLARE_MESSAGE_MAP()
};

// Runs the program: the application's start, then its message loop.
int KeypadMain(int argc, const char* const* argv);

}  // namespace keypad
