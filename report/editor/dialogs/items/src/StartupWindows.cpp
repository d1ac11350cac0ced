/*
 * Runs three start-up windows: a dialog that asks how to begin, the look of the splash window, and
 * a modeless progress window for report builds. The start dialog keeps its choice as a zero-based
 * number, used both as an index into the tips and as an offset from the first radio button's ID. A
 * build is expected to call OpenForBuild, then ShowBuildStep for each new text, then
 * CloseForBuild. These share one window and one saved cursor in a function-local static, and reach
 * the window through synchronous messages.
 */
#include "reportitemdialogs/StartupWindows.h"

#include "ItemDialogSupport.h"
#include "afxui/ResourceChain.h"
#include "reporteditor/resource.h"

#include <utility>

using namespace itemdialogs;

IMPLEMENT_DYNAMIC(CStartDialog, CDialog)
IMPLEMENT_DYNAMIC(CLoadingProgressDlg, CDialog)

namespace {

// Indexed by the dialog's choice, so the order must follow the radio buttons from
// IDC_START_LAST_TEMPLATE to IDC_START_EXISTING_TEMPLATE.
constexpr const char* kTips[] = {"Use already existing template!", "Start creating template from scratch!",
                                 "Create NEW Report using already defined template!"};
constexpr UINT kStartPictures[4][2] = {{IDC_START_LAST_PICTURE, IDB_START_LAST},
                                       {IDC_START_NEW_PICTURE, IDB_START_NEW},
                                       {IDC_START_EXISTING_PICTURE, IDB_START_EXISTING},
                                       {IDC_START_TIP_PICTURE, IDB_START_TIP}};

constexpr const char* kSplashClass = "ReportPavimoSplash";
constexpr UINT kCloseAfterMs = 750;
constexpr const char* kSplashNotice = "Report templates for Mirak panels";

}  // namespace

// Start dialog.

BEGIN_MESSAGE_MAP(CStartDialog, CDialog)
    ON_COMMAND_RANGE(IDC_START_LAST_TEMPLATE, IDC_START_EXISTING_TEMPLATE, OnChoiceClicked)
END_MESSAGE_MAP()

CStartDialog::CStartDialog(CWnd* parent) : CDialog(IDD_START, parent) {}

CStartDialog::~CStartDialog() = default;

BOOL CStartDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int k = 0; k < 4; ++k) {
        // STM_SETIMAGE hands the control a bare handle, so the CBitmap objects stay in m_pictures
        // to keep the bitmaps alive while the dialog shows them.
        m_pictures[k] = std::make_unique<CBitmap>();
        m_pictures[k]->LoadBitmap(kStartPictures[k][1]);
        SendDlgItemMessage(kStartPictures[k][0], STM_SETIMAGE, IMAGE_BITMAP,
                           reinterpret_cast<LPARAM>(static_cast<HBITMAP>(*m_pictures[k])));
    }
    ::CheckRadioButton(m_hWnd, IDC_START_LAST_TEMPLATE, IDC_START_EXISTING_TEMPLATE, IDC_START_LAST_TEMPLATE + m_nChoice);
    showTip();
    return TRUE;
}

// Relies on consecutive radio button IDs: the third button gives 2. The choice changes at the
// click, before OK is pressed.
void CStartDialog::OnChoiceClicked(UINT id) {
    m_nChoice = static_cast<int>(id - IDC_START_LAST_TEMPLATE);
    showTip();
}

void CStartDialog::showTip() {
    if (m_nChoice >= kLastUsed && m_nChoice <= kExisting) SetDlgItemText(IDC_START_TIP, kTips[m_nChoice]);
}

// Reads the buttons once more before closing; if none is checked, the earlier choice stands.
void CStartDialog::OnOK() {
    for (int k = kLastUsed; k <= kExisting; ++k)
        if (IsControlChecked(*this, IDC_START_LAST_TEMPLATE + static_cast<UINT>(k))) m_nChoice = k;
    CDialog::OnOK();
}

// Splash window.

void CSplashWnd::SetTexts(const char* version, const char* /*second*/, const char* /*third*/, const char* title) {
    // A null title or version becomes an empty string.
    SplashLook look = TitledSplashLook(IDB_SPLASH, title != nullptr ? title : "", version != nullptr ? version : "",
                                       kSplashNotice);
    look.windowClass = kSplashClass;
    look.displayMilliseconds = kCloseAfterMs;
    SECSplashWnd::Prepare(std::move(look));
}

// Loading progress.

BEGIN_MESSAGE_MAP(CLoadingProgressDlg, CDialog)
    ON_MESSAGE(CLoadingProgressDlg::kPleaseWait, OnPleaseWait)
    ON_MESSAGE(CLoadingProgressDlg::kBuildStarted, OnBuildStarted)
    ON_MESSAGE(CLoadingProgressDlg::kStepText, OnStepText)
END_MESSAGE_MAP()

CLoadingProgressDlg::CLoadingProgressDlg(CWnd* parent) : CDialog(IDD_LOADING_PROGRESS, parent) {}

BOOL CLoadingProgressDlg::CreateProgress(CWnd* parent) {
    if (!CDialog::Create(IDD_LOADING_PROGRESS, parent)) return FALSE;
    RECT rect{};
    ::GetWindowRect(m_hWnd, &rect);
    // Centres on the primary screen: a window 400 pixels wide on a screen of 1920 starts at (1920
    // - 400) / 2 = 760. SWP_NOSIZE makes the zero sizes below irrelevant.
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    ::SetWindowPos(m_hWnd, HWND_TOP, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                   (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE);
    ::ShowWindow(m_hWnd, SW_SHOW);
    return TRUE;
}

namespace {

struct BuildProgress {
    std::unique_ptr<CLoadingProgressDlg> window;
    HCURSOR previousCursor = nullptr;
};

BuildProgress& buildProgress() {
    static BuildProgress progress;
    return progress;
}

}  // namespace

void CLoadingProgressDlg::OpenForBuild(CWnd* parent, bool contents) {
    BuildProgress& progress = buildProgress();
    // Closing a window that is still open also restores its saved cursor. Otherwise the wait
    // cursor of the earlier build would be saved below as the one to return to.
    if (progress.window) CloseForBuild();
    auto window = std::make_unique<CLoadingProgressDlg>(parent);
    // On failure nothing is stored and the cursor is untouched, so later ShowBuildStep and
    // CloseForBuild calls do nothing.
    if (!window->CreateProgress(parent)) return;
    progress.previousCursor = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    progress.window = std::move(window);
    ::SendMessage(progress.window->m_hWnd, kBuildStarted, 0, contents ? 1 : 0);
}

// SendMessage returns after OnStepText has run, so the text needs to live only for this call; a
// posted message could arrive after the string is gone.
void CLoadingProgressDlg::ShowBuildStep(const CString& text) {
    if (const HWND window = BuildWindow())
        ::SendMessage(window, kStepText, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

void CLoadingProgressDlg::CloseForBuild() {
    BuildProgress& progress = buildProgress();
    if (!progress.window) return;
    ::SetCursor(progress.previousCursor);
    // The window is destroyed before its C++ object, and the reset makes BuildWindow return null
    // again.
    progress.window->DestroyWindow();
    progress.window.reset();
}

HWND CLoadingProgressDlg::BuildWindow() {
    const BuildProgress& progress = buildProgress();
    return progress.window ? progress.window->m_hWnd : nullptr;
}

LRESULT CLoadingProgressDlg::OnPleaseWait(WPARAM, LPARAM) {
    SetDlgItemText(IDC_PROGRESS_LINE_1, Text(IDS_PLEASE_WAIT).GetString());
    return 0;
}

// A nonzero contents value picks the text for generating contents, zero the one for repaginating.
LRESULT CLoadingProgressDlg::OnBuildStarted(WPARAM, LPARAM contents) {
    OnPleaseWait(0, 0);
    SetDlgItemText(IDC_PROGRESS_LINE_2, Text(contents != 0 ? IDS_GENERATING_CONTENTS : IDS_REPAGINATING).GetString());
    return 0;
}

LRESULT CLoadingProgressDlg::OnStepText(WPARAM, LPARAM text) {
    const char* line = reinterpret_cast<const char*>(text);
    SetDlgItemText(IDC_PROGRESS_LINE_3, line != nullptr ? line : "");
    return 0;
}
