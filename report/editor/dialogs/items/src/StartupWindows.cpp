#include "reportitemdialogs/StartupWindows.h"

#include "ItemDialogSupport.h"
#include "afxui/ResourceChain.h"
#include "reporteditor/resource.h"

using namespace itemdialogs;

IMPLEMENT_DYNAMIC(CStartDialog, CDialog)
IMPLEMENT_DYNAMIC(CLoadingProgressDlg, CDialog)

namespace {

constexpr const char* kTips[] = {"Use already existing template!", "Start creating template from scratch!",
                                 "Create NEW Report using already defined template!"};
constexpr UINT kStartPictures[4][2] = {{IDC_START_LAST_PICTURE, IDB_START_LAST},
                                       {IDC_START_NEW_PICTURE, IDB_START_NEW},
                                       {IDC_START_EXISTING_PICTURE, IDB_START_EXISTING},
                                       {IDC_START_TIP_PICTURE, IDB_START_TIP}};

constexpr const char* kSplashClass = "ReportPavimoSplash";
constexpr UINT_PTR kCloseTimer = 1;
constexpr UINT kCloseAfterMs = 750;

template <class Handle>
HGDIOBJ gdiObject(Handle handle) {
    return reinterpret_cast<HGDIOBJ>(handle);
}

void registerSplashClass() {
    WNDCLASS windowClass{};
    if (::GetClassInfo(nullptr, kSplashClass, &windowClass)) return;
    windowClass.lpfnWndProc = &::DefWindowProc;
    windowClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kSplashClass;
    ::RegisterClass(&windowClass);
}

HFONT splashFont(int height, int weight, const char* face) {
    constexpr BYTE kDevicePrecision = 5;
    return ::CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, kDevicePrecision, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, DEFAULT_PITCH | FF_ROMAN, face);
}

void drawText(HDC dc, const std::string& text, RECT rect, UINT format) {
    ::DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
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
        m_pictures[k] = std::make_unique<CBitmap>();
        m_pictures[k]->LoadBitmap(kStartPictures[k][1]);
        SendDlgItemMessage(kStartPictures[k][0], STM_SETIMAGE, IMAGE_BITMAP,
                           reinterpret_cast<LPARAM>(static_cast<HBITMAP>(*m_pictures[k])));
    }
    ::CheckRadioButton(m_hWnd, IDC_START_LAST_TEMPLATE, IDC_START_EXISTING_TEMPLATE, IDC_START_LAST_TEMPLATE + m_nChoice);
    showTip();
    return TRUE;
}

void CStartDialog::OnChoiceClicked(UINT id) {
    m_nChoice = static_cast<int>(id - IDC_START_LAST_TEMPLATE);
    showTip();
}

void CStartDialog::showTip() {
    if (m_nChoice >= kLastUsed && m_nChoice <= kExisting) SetDlgItemText(IDC_START_TIP, kTips[m_nChoice]);
}

void CStartDialog::OnOK() {
    for (int k = kLastUsed; k <= kExisting; ++k)
        if (IsControlChecked(*this, IDC_START_LAST_TEMPLATE + static_cast<UINT>(k))) m_nChoice = k;
    CDialog::OnOK();
}

// Splash window.

CSplashWnd* CSplashWnd::c_pCurrent = nullptr;
BOOL CSplashWnd::c_bEnabled = FALSE;
BOOL CSplashWnd::c_bKeepOpen = FALSE;
std::string CSplashWnd::c_texts[4];

BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
    ON_MESSAGE(WM_PAINT, OnPaintMessage)
    ON_MESSAGE(WM_TIMER, OnTimer)
END_MESSAGE_MAP()

CSplashWnd::CSplashWnd() : m_strNotice("Report templates for Mirak panels") {}

CSplashWnd::~CSplashWnd() {
    if (m_hPicture != nullptr) ::DeleteObject(gdiObject(m_hPicture));
    if (c_pCurrent == this) c_pCurrent = nullptr;
}

void CSplashWnd::EnableSplashScreen(BOOL enable) { c_bEnabled = enable; }

void CSplashWnd::SetTexts(const char* version, const char* second, const char* third, const char* title) {
    const char* given[4] = {version, second, third, title};
    for (int i = 0; i < 4; ++i) c_texts[i] = given[i] != nullptr ? given[i] : "";
}

void CSplashWnd::ShowSplashScreen(CWnd* owner, BOOL keepOpen) {
    c_bKeepOpen = keepOpen;
    if (!c_bEnabled || c_pCurrent != nullptr) return;
    auto* splash = new CSplashWnd;
    c_pCurrent = splash;
    if (!splash->create(owner)) {
        c_pCurrent = nullptr;
        delete splash;
        return;
    }
    splash->UpdateWindow();
}

BOOL CSplashWnd::create(CWnd* owner) {
    m_hPicture = ::LoadBitmap(AfxFindResourceHandle(MAKEINTRESOURCE(IDB_SPLASH), RT_BITMAP), MAKEINTRESOURCE(IDB_SPLASH));
    BITMAP size{};
    if (m_hPicture == nullptr || !::GetObject(gdiObject(m_hPicture), sizeof size, &size)) return FALSE;
    registerSplashClass();
    const RECT rect{0, 0, size.bmWidth, size.bmHeight};
    if (!CreateEx(0, kSplashClass, nullptr, WS_POPUP | WS_VISIBLE, rect, owner, 0)) return FALSE;
    centreAndTime();
    return TRUE;
}

BOOL CSplashWnd::PreTranslateAppMessage(MSG* message) {
    if (c_pCurrent == nullptr || c_pCurrent->m_hWnd == nullptr || message == nullptr) return FALSE;
    if (!closesSplash(message->message)) return FALSE;
    HideSplashScreen();
    return TRUE;
}

void CSplashWnd::HideSplashScreen() {
    if (c_pCurrent == nullptr) return;
    CSplashWnd* splash = c_pCurrent;
    c_pCurrent = nullptr;
    if (splash->m_hWnd != nullptr) splash->DestroyWindow();
}

void CSplashWnd::PostNcDestroy() { delete this; }

// The window is made on a class of the platform's own, so the object sees no
// creation message: this runs once the window exists.
void CSplashWnd::centreAndTime() {
    RECT rect{};
    GetWindowRect(&rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    SetWindowPos(nullptr, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2, (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    if (!c_bKeepOpen) ::SetTimer(m_hWnd, kCloseTimer, kCloseAfterMs, nullptr);
}

LRESULT CSplashWnd::OnTimer(WPARAM id, LPARAM) {
    if (id == kCloseTimer) HideSplashScreen();
    return 0;
}

LRESULT CSplashWnd::OnPaintMessage(WPARAM, LPARAM) {
    PAINTSTRUCT paint{};
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    if (dc == nullptr) return 0;
    const HDC source = ::CreateCompatibleDC(dc);
    BITMAP size{};
    ::GetObject(gdiObject(m_hPicture), sizeof size, &size);
    const HGDIOBJ previousPicture = ::SelectObject(source, gdiObject(m_hPicture));
    ::BitBlt(dc, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
    ::SelectObject(source, previousPicture);
    ::DeleteDC(source);
    const int previousMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF previousColour = ::SetTextColor(dc, RGB(0, 0, 192));
    const HFONT title = splashFont(-30, FW_BOLD, "Courier New");
    const HGDIOBJ previousFont = ::SelectObject(dc, gdiObject(title));
    drawText(dc, c_texts[3], RECT{90, 140, 310, 250}, DT_WORDBREAK);
    const HFONT small = splashFont(-18, FW_NORMAL, "Arial");
    ::SelectObject(dc, gdiObject(small));
    drawText(dc, "Version: " + c_texts[0], RECT{10, 250, 340, 270}, DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX);
    drawText(dc, m_strNotice, RECT{10, 278, 340, 298}, DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX);
    ::SelectObject(dc, previousFont);
    ::DeleteObject(gdiObject(title));
    ::DeleteObject(gdiObject(small));
    ::SetTextColor(dc, previousColour);
    ::SetBkMode(dc, previousMode);
    ::EndPaint(m_hWnd, &paint);
    return 0;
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
    if (progress.window) CloseForBuild();
    auto window = std::make_unique<CLoadingProgressDlg>(parent);
    if (!window->CreateProgress(parent)) return;
    progress.previousCursor = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    progress.window = std::move(window);
    ::SendMessage(progress.window->m_hWnd, kBuildStarted, 0, contents ? 1 : 0);
}

void CLoadingProgressDlg::ShowBuildStep(const CString& text) {
    if (const HWND window = BuildWindow())
        ::SendMessage(window, kStepText, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

void CLoadingProgressDlg::CloseForBuild() {
    BuildProgress& progress = buildProgress();
    if (!progress.window) return;
    ::SetCursor(progress.previousCursor);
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
