// The start dialog, the splash window on hand-fired timers, and the
// progress window of a report build.
#include "EditorFixture.h"
#include "reportitemdialogs/StartupWindows.h"
#include "reporteditor/resource.h"

namespace {

using StartDialogTest = EditorFixture;

// Each script is registered before DoModal, because the modal call returns only once the dialog
// has ended, and the script's last press is what ends it. The first run presses nothing but OK, so
// it pins down the choice the dialog starts with.
TEST_F(StartDialogTest, OkUntouchedStartsANewTemplateAndEachChoiceShowsItsTip) {
    CStartDialog untouched;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Select the way how to create new report...");
        EXPECT_TRUE(pilot.isChecked(IDC_START_NEW_TEMPLATE));
        EXPECT_EQ(pilot.text(IDC_START_TIP), "Start creating template from scratch!");
        savePicture(pilot.dialog(), "report-start-dialog.png");
        pilot.press(IDOK);
    });
    EXPECT_EQ(untouched.DoModal(), IDOK);
    // GetChoice is read after the window has gone, so the choice has to live in the dialog object
    // and not only in its buttons.
    EXPECT_EQ(untouched.GetChoice(), CStartDialog::kNewTemplate);

    // The untouched run above covers kNewTemplate; these two rows cover the other choices. Each
    // row gets a fresh dialog, so no choice carries over.
    const struct {
        int button;
        const char* tip;
        int choice;
    } cases[] = {{IDC_START_LAST_TEMPLATE, "Use already existing template!", CStartDialog::kLastUsed},
                 {IDC_START_EXISTING_TEMPLATE, "Create NEW Report using already defined template!", CStartDialog::kExisting}};
    for (const auto& c : cases) {
        CStartDialog dialog;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            // The tip is compared before OK is pressed, which shows that it follows the button at
            // once.
            pilot.press(c.button);
            EXPECT_EQ(pilot.text(IDC_START_TIP), c.tip);
            pilot.press(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetChoice(), c.choice);
    }
}

// A main window that counts the key presses it gets.
class MainWindow : public CWnd {
public:
    // Only WM_KEYDOWN reaches this count through the message map. Mouse messages leave it alone,
    // so a test of mouse presses must look at the result of deliver() instead.
    int keys = 0;
    LRESULT OnKey(WPARAM, LPARAM) {
        ++keys;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MainWindow, CWnd)
    ON_MESSAGE(WM_KEYDOWN, OnKey)
END_MESSAGE_MAP()

class SplashTest : public EditorFixture {
protected:
    // Manual timers are switched on before a test can show the splash, so its closing timer runs
    // only when a test fires it. The main window is created without WS_VISIBLE and serves as the
    // target of the messages.
    void SetUp() override {
        EditorFixture::SetUp();
        win32::setManualTimers(true);
        CSplashWnd::SetTexts("3.1.7", "", "", "Report Pavimo");
        CSplashWnd::EnableSplashScreen(TRUE);
        main.CreateEx(0, "ReportNoticeWindow", "Main", WS_POPUP, RECT{0, 0, 100, 100}, nullptr, 0);
    }
    // A test may end with the splash still open, so it is hidden and settled first, while its main
    // window still exists. The enabled flag and the timer mode are set through static or free
    // functions and would otherwise carry over into later tests.
    void TearDown() override {
        CSplashWnd::HideSplashScreen();
        win32::DialogPilot::settle();
        CSplashWnd::EnableSplashScreen(FALSE);
        win32::setManualTimers(false);
        main.DestroyWindow();
        EditorFixture::TearDown();
    }
    // Delivers a message the way the program's pump does: the splash sees it first.
    bool deliver(MSG message) {
        // A true result means that the splash has taken the message, so it is not sent on and
        // deliver() returns false. The message is passed by value, so a test can deliver the same
        // MSG twice.
        if (CSplashWnd::PreTranslateAppMessage(&message)) return false;
        ::SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
        return true;
    }
    MainWindow main;
};

// Follows an unkept splash from showing to closing. With FALSE as the second argument it starts
// timer 1 at 750 ms, and firing that timer by hand closes it without any real waiting.
TEST_F(SplashTest, TheSplashShowsOnceAndClosesOnItsTimer) {
    CSplashWnd::ShowSplashScreen(&main, FALSE);
    SECSplashWnd* splash = CSplashWnd::Current();
    ASSERT_NE(splash, nullptr);
    // The handle is copied while the splash is open, since the last check asks about the window
    // after Current() has become null.
    const HWND window = splash->m_hWnd;
    EXPECT_TRUE(::IsWindowVisible(window));
    CSplashWnd::ShowSplashScreen(&main, FALSE);
    EXPECT_EQ(CSplashWnd::Current(), splash) << "a second call shows no second splash";
    EXPECT_TRUE(win32::isTimerActive(splash->m_hWnd, 1));
    EXPECT_EQ(win32::timerInterval(splash->m_hWnd, 1), 750u);
    EXPECT_TRUE(win32::renderWindowToPng(splash->m_hWnd, picture("report-splash.png")));
    EXPECT_TRUE(win32::fireTimer(splash->m_hWnd, 1));
    // Settling before the checks lets them hold whether the window goes inside the timer call or
    // just after it.
    win32::DialogPilot::settle();
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_FALSE(::IsWindow(window));
}

TEST_F(SplashTest, AKeptSplashWaitsForAKeyThatNeverReachesTheMainWindow) {
    CSplashWnd::ShowSplashScreen(&main, TRUE);
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    // With TRUE as the second argument no closing timer runs, so only input or HideSplashScreen
    // takes this splash down.
    EXPECT_FALSE(win32::isTimerActive(CSplashWnd::Current()->m_hWnd, 1));
    // The key is addressed to the main window, not to the splash. The splash still gets it first,
    // because deliver() offers it each message before sending it.
    MSG key{main.m_hWnd, WM_KEYDOWN, 'A', 0, 0, {}};
    EXPECT_FALSE(deliver(key));
    win32::DialogPilot::settle();
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_EQ(main.keys, 0) << "the key that closed the splash is dropped";
    // The same message is delivered again with the splash gone, so the count goes from 0 to 1 and
    // shows that the first one was dropped by the splash alone.
    EXPECT_TRUE(deliver(key));
    EXPECT_EQ(main.keys, 1) << "with no splash keys go through";

    // One press inside a window and one on its frame. Each press closes the splash, so every round
    // has to show it again.
    for (const UINT press : {WM_LBUTTONDOWN, WM_NCRBUTTONDOWN}) {
        CSplashWnd::ShowSplashScreen(&main, TRUE);
        ASSERT_NE(CSplashWnd::Current(), nullptr);
        EXPECT_FALSE(deliver(MSG{main.m_hWnd, press, 0, 0, 0, {}})) << press;
        win32::DialogPilot::settle();
        EXPECT_EQ(CSplashWnd::Current(), nullptr) << press;
    }
    CSplashWnd::ShowSplashScreen(&main, TRUE);
    EXPECT_TRUE(deliver(MSG{main.m_hWnd, WM_MOUSEMOVE, 0, 0, 0, {}})) << "moving the mouse keeps the splash";
    EXPECT_NE(CSplashWnd::Current(), nullptr);
}

TEST_F(SplashTest, ADisabledSplashShowsNothing) {
    // SetUp enabled the splash, so it is switched off again here before the attempt to show it.
    CSplashWnd::EnableSplashScreen(FALSE);
    CSplashWnd::ShowSplashScreen(&main, FALSE);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

using LoadingProgressTest = EditorFixture;

// A modeless window needs no script: CreateProgress returns at once and the test sends the
// builder's messages itself. For kBuildStarted the lParam picks the second line, 1 for the table
// of contents and 0 for repaginating.
TEST_F(LoadingProgressTest, TheLinesFollowTheBuildersMessages) {
    CLoadingProgressDlg progress;
    ASSERT_TRUE(progress.CreateProgress());
    win32::DialogPilot lines(progress.m_hWnd);
    EXPECT_EQ(lines.text(IDC_PROGRESS_LINE_1), "Please wait while preparing...");
    EXPECT_FALSE(lines.isVisible(IDOK));
    EXPECT_TRUE(::IsWindowVisible(progress.m_hWnd));
    ::SendMessage(progress.m_hWnd, CLoadingProgressDlg::kBuildStarted, 0, 1);
    EXPECT_EQ(lines.text(IDC_PROGRESS_LINE_1), "Please wait...");
    EXPECT_EQ(lines.text(IDC_PROGRESS_LINE_2), "Generating table of contents");
    ::SendMessage(progress.m_hWnd, CLoadingProgressDlg::kBuildStarted, 0, 0);
    EXPECT_EQ(lines.text(IDC_PROGRESS_LINE_2), "Repaginating report");
    ::SendMessage(progress.m_hWnd, CLoadingProgressDlg::kStepText, 0, reinterpret_cast<LPARAM>("Section 2, page 3"));
    // SendMessage returns only after the window has handled the text, so the line can be read
    // straight away.
    EXPECT_EQ(lines.text(IDC_PROGRESS_LINE_3), "Section 2, page 3");
    ::SendMessage(progress.m_hWnd, CLoadingProgressDlg::kStepText, 0, 0);
    EXPECT_EQ(lines.text(IDC_PROGRESS_LINE_3), "") << "no text empties the line";
    ::SetDlgItemText(progress.m_hWnd, IDC_PROGRESS_LINE_1, "x");
    ::SendMessage(progress.m_hWnd, CLoadingProgressDlg::kPleaseWait, 0, 0);
    EXPECT_EQ(lines.text(IDC_PROGRESS_LINE_1), "Please wait...");
    savePicture(progress.m_hWnd, "report-loading-progress.png");
    progress.DestroyWindow();
}

TEST_F(LoadingProgressTest, ABuildOpensOneWindowAndStepsWithoutItSendNothing) {
    CLoadingProgressDlg::ShowBuildStep("Section 1, page 1");  // no window: nothing happens
    EXPECT_EQ(CLoadingProgressDlg::BuildWindow(), nullptr);
    // The false argument leads to the same second line as a kBuildStarted message with lParam 0.
    CLoadingProgressDlg::OpenForBuild(nullptr, false);
    // The handle is kept because BuildWindow() gives null after closing, and the test still has to
    // ask whether the window itself is gone.
    const HWND window = CLoadingProgressDlg::BuildWindow();
    ASSERT_NE(window, nullptr);
    win32::DialogPilot lines(window);
    EXPECT_EQ(lines.text(IDC_PROGRESS_LINE_2), "Repaginating report");
    CLoadingProgressDlg::ShowBuildStep("Report ready.");
    EXPECT_EQ(lines.text(IDC_PROGRESS_LINE_3), "Report ready.");
    CLoadingProgressDlg::CloseForBuild();
    EXPECT_EQ(CLoadingProgressDlg::BuildWindow(), nullptr);
    EXPECT_FALSE(::IsWindow(window));
    CLoadingProgressDlg::CloseForBuild();  // twice is harmless
}

}  // namespace
