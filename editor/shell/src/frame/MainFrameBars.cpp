// The main frame's tool bars: made with their default places, restored from
// the saved state, edited for what this build offers, and the notifications
// of their controls and context menus.
#include "shell/frame/MainFrame.h"
#include "model/project/MLImp.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/bars/ToolBarCombos.h"

namespace {

constexpr UINT kAlarms = 32792;
constexpr UINT kKeyboardMacroEditor = 32836;
constexpr UINT kNetworkSetup = 32797;
constexpr DWORD kFeatureNetwork = 0x02;
// The bars' idle update.
constexpr UINT_PTR kBarUpdateTimer = 0x5042;
constexpr UINT kBarUpdateInterval = 250;

}  // namespace

void CMainFrame::createToolBars() {
    m_pToolBarMgr->SetDefaultDockState();
    m_pToolBarMgr->LoadState(kBarStateName);
    LoadBarState(kBarStateName);
    ::SetTimer(m_hWnd, kBarUpdateTimer, kBarUpdateInterval, nullptr);
}

// The alarm and keyboard-macro editors are not offered; the network setup
// only with the network feature.
void CMainFrame::editToolBarButtons() {
    HideCommandButtons(kAlarms, TRUE);
    HideCommandButtons(kKeyboardMacroEditor, TRUE);
    const CPavimoApp* app = PavGetApp();
    if (app == nullptr || (app->GetFeatureFlags() & kFeatureNetwork) == 0) HideCommandButtons(kNetworkSetup, TRUE);
}

void CMainFrame::HideCommandButtons(UINT command, BOOL hide) {
    for (CToolBar* bar : m_pToolBarMgr->GetToolBars()) bar->HideButton(command, hide);
    RecalcLayout();
}

void CMainFrame::SetCommandButtonFlag(UINT command, BOOL on) {
    for (CToolBar* bar : m_pToolBarMgr->GetToolBars())
        for (int i = 0; i < bar->GetCount(); ++i) {
            if (bar->GetItemID(i) != command) continue;
            const DWORD flags = bar->GetButtonFlags(i);
            bar->SetButtonFlags(i, on ? (flags | TBBS_OWNERFLAG) : (flags & ~static_cast<DWORD>(TBBS_OWNERFLAG)));
        }
}

void CMainFrame::InvalidateToolbars() { m_pToolBarMgr->InvalidateToolBars(); }

namespace {

CPavimoDoc* openProject() {
    CPavimoApp* app = PavGetApp();
    CPavimoDoc* doc = app != nullptr ? app->GetCurrentDoc() : nullptr;
    return doc != nullptr && doc->HasProject() ? doc : nullptr;
}

}  // namespace

void CMainFrame::OnUpdateProjectCombo(CCmdUI* ui) { ui->Enable(openProject() != nullptr); }

void CMainFrame::OnUpdateLanguageCombo(CCmdUI* ui) {
    CPavimoDoc* doc = openProject();
    CMLImp* languages = doc != nullptr ? doc->GetTextTable() : nullptr;
    ui->Enable(languages != nullptr && languages->GetLanguageCount() >= 2);
}

// Return typed in the zoom combo runs the typed zoom.
LRESULT CMainFrame::OnToolBarWndNotify(WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) != IDC_ZOOM_COMBO || HIWORD(wParam) != kToolBarWndReturn) return 0;
    auto* combo = dynamic_cast<CZoomCombo*>(m_pToolBarMgr->FindButtonControl(ID_SELECT_ZOOM));
    if (combo == nullptr) return 0;
    combo->ApplyTypedZoom();
    return 1;
}

// A bar floating inside the main window cannot be docked from here; a bar
// that may float there gets the item that switches it.
LRESULT CMainFrame::OnExtendBarContextMenu(WPARAM wParam, LPARAM lParam) {
    auto* bar = reinterpret_cast<CControlBar*>(wParam);
    auto* menu = reinterpret_cast<CMenu*>(lParam);
    const BarPlace* where = FindBarPlace(bar);
    if (bar == nullptr || menu == nullptr || where == nullptr) return 0;
    const bool inMain = where->floating && where->floatInMain;
    if (inMain) ::EnableMenuItem(menu->m_hMenu, ID_BAR_ALLOW_DOCKING, MF_BYCOMMAND | MF_GRAYED);
    if ((bar->m_dwExStyle & CBRS_EX_ALLOW_MDI_FLOAT) != 0 && ::GetMenuItemCount(menu->m_hMenu) > 0 &&
        ::GetMenuItemID(menu->m_hMenu, 0) == ID_BAR_ALLOW_DOCKING) {
        ::AppendMenu(menu->m_hMenu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenu(menu->m_hMenu, MF_STRING | (inMain ? MF_CHECKED : 0), ID_BAR_FLOAT_IN_MAIN, "Float In Main Window");
    }
    return 0;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    static const UINT toolBarWndNotify = ::RegisterWindowMessage(SECTOOLBARWNDNOTIFY_MESSAGE);
    if (message == toolBarWndNotify) return OnToolBarWndNotify(wParam, lParam);
    if (message == WM_TIMER && wParam == kBarUpdateTimer) {
        UpdateBarsCmdUI();
        if (m_wndStatusBar.m_hWnd != nullptr && (m_wndStatusBar.GetStyle() & WS_VISIBLE) != 0)
            m_wndStatusBar.UpdatePanes(this);
        return 0;
    }
    return SECMDIFrameWnd::WindowProc(message, wParam, lParam);
}
