// The small windows of the report editor's start and of long builds: how a
// new template begins, the splash picture with the program's title and
// version, and the progress window of a whole-report layout.
#pragma once

#include <memory>
#include <string>

#include "reportitemdialogs_export.h"
#include "afxui/SECSplashWnd.h"
#include "afxui/afxwin.h"

// Last used template (0), a new one (1) or an existing one (2), each with its tip.
class REPORTITEMDIALOGS_EXPORT CStartDialog : public CDialog {
    DECLARE_DYNAMIC(CStartDialog)

public:
    enum Choice { kLastUsed, kNewTemplate, kExisting };

    explicit CStartDialog(CWnd* parent = nullptr);
    ~CStartDialog() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    int GetChoice() const { return m_nChoice; }

protected:
    void OnChoiceClicked(UINT id);
    void showTip();

    int m_nChoice = kNewTemplate;
    std::unique_ptr<CBitmap> m_pictures[4];

    DECLARE_MESSAGE_MAP()
};

// The program's splash (SECSplashWnd): the report editor's picture with the
// title and the version over it. At start-up it closes itself after 750 ms;
// kept open (the about command) it waits for a key or a click.
class REPORTITEMDIALOGS_EXPORT CSplashWnd {
public:
    static void EnableSplashScreen(BOOL enable) { SECSplashWnd::Enable(enable); }
    // Version, two texts for other windows, and the title.
    static void SetTexts(const char* version, const char* second, const char* third, const char* title);
    static void ShowSplashScreen(CWnd* owner, BOOL keepOpen) { SECSplashWnd::Show(owner, keepOpen); }
    // 1 when the message (a key or a button press) closed the splash and
    // must not reach the program's windows.
    static BOOL PreTranslateAppMessage(MSG* message) { return SECSplashWnd::PreTranslateAppMessage(message); }
    static void HideSplashScreen() { SECSplashWnd::Hide(); }
    static SECSplashWnd* Current() { return SECSplashWnd::Current(); }
};

// Three lines of what the report builder is doing; it has no caption and
// lives for one build.
class REPORTITEMDIALOGS_EXPORT CLoadingProgressDlg : public CDialog {
    DECLARE_DYNAMIC(CLoadingProgressDlg)

public:
    static constexpr UINT kPleaseWait = 11008;
    // lParam non-zero: the table of contents is generated, else the report is repaginated.
    static constexpr UINT kBuildStarted = 11009;
    // lParam: the text of line 3.
    static constexpr UINT kStepText = 11010;

    explicit CLoadingProgressDlg(CWnd* parent = nullptr);
    // Modeless, centred and on top.
    BOOL CreateProgress(CWnd* parent = nullptr);

    // The one window of a report build, for the builder's steps: opened
    // with the wait cursor and told what the build does, each step's text,
    // then closed with the cursor put back. Without an open window the
    // steps send nothing.
    static void OpenForBuild(CWnd* parent, bool contents);
    static void ShowBuildStep(const CString& text);
    static void CloseForBuild();
    static HWND BuildWindow();

protected:
    LRESULT OnPleaseWait(WPARAM, LPARAM);
    LRESULT OnBuildStarted(WPARAM, LPARAM);
    LRESULT OnStepText(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()
};
