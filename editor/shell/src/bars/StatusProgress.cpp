/*
 * Ties progress in the main window's status bar to the lifetime of an object: the constructor
 * begins it, Set moves it and the destructor ends it.
 */
#include "afxui/CWinApp.h"
#include "shell/frame/MainFrame.h"
#include "shell/bars/PavimoStatusBar.h"

CPavimoStatusBar* CStatusProgress::MainStatusBar() {
    CWinApp* app = AfxGetApp();
    auto* frame = app != nullptr ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr;
    CPavimoStatusBar* bar = frame != nullptr ? frame->GetStatusBar() : nullptr;
    // A bar without a window counts as none, and the calls then do nothing.
    return bar != nullptr && bar->GetSafeHwnd() != nullptr ? bar : nullptr;
}

CStatusProgress::CStatusProgress(const CString& text, int low, int high) {
    if (CPavimoStatusBar* bar = MainStatusBar()) bar->BeginProgress(text, low, high);
}

CStatusProgress::~CStatusProgress() {
    if (CPavimoStatusBar* bar = MainStatusBar()) bar->EndProgress();
}

void CStatusProgress::Set(int position) {
    if (CPavimoStatusBar* bar = MainStatusBar()) bar->SetProgress(position);
}
