// The main frame's status bar: its panes, its two modes and the status texts
// the frame passes on to it.
#include "resource.h"
#include "shell/MainFrame.h"
#include "shell/PavimoApp.h"
#include "shell/ShellCommands.h"
#include "win32/ini.h"

namespace {

// The project panes (their strings are blanks that set the widths) and the
// caps lock, num lock and insert mode indicators.
constexpr UINT kIndicators[] = {6000, 6001, 6002, 6003, 6004, 6005, 59137, 59138, 59140};
// The pane that shows the status picture.
constexpr UINT kIconPane = 6003;

bool projectOpen() {
    CPavimoApp* app = PavGetApp();
    return app != nullptr && app->GetCurrentDoc() != nullptr;
}

}  // namespace

// Lets the page views reach the status bar and the tool bars.
void InstallMainFramePageViewLink();

BOOL CMainFrame::createStatusBar() {
    InstallMainFramePageViewLink();
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE, ID_VIEW_STATUSBAR)) return FALSE;
    m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators)));
    m_wndStatusBar.SetPaneIcon(m_wndStatusBar.CommandToIndex(kIconPane), IDI_STATUS_PANE);
    m_wndStatusBar.UpdatePanes(this);
    RecalcLayout();
    return TRUE;
}

void CMainFrame::SetStatusMode(int mode) {
    m_nStatusMode = mode;
    if (m_wndStatusBar.m_hWnd == nullptr) return;
    m_wndStatusBar.SendMessage(WM_PAVSTATUS_MODE, static_cast<WPARAM>(mode), 0);
    if (projectOpen()) PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
}

// Shows or hides the bar and keeps the choice in the main INI file.
void CMainFrame::OnViewStatusBar() {
    if (m_wndStatusBar.m_hWnd == nullptr) return;
    const bool show = (m_wndStatusBar.GetStyle() & WS_VISIBLE) == 0;
    m_wndStatusBar.ShowWindow(show ? SW_SHOW : SW_HIDE);
    RecalcLayout();
    CString ini;
    if (CPavimoApp* app = PavGetApp()) app->GetIniFileName(ini);
    if (!ini.IsEmpty()) WritePrivateProfileString("Pavimo", "Statusbar", show ? "1" : "0", ini.GetString());
}

void CMainFrame::OnUpdateViewStatusBar(CCmdUI* ui) {
    ui->SetCheck(m_wndStatusBar.m_hWnd != nullptr && (m_wndStatusBar.GetStyle() & WS_VISIBLE) != 0 ? 1 : 0);
}

// The idle text with a project open in project mode shows the project panes;
// any other text shows in text mode. The first pane gets it as well.
LRESULT CMainFrame::OnSetMessageString(WPARAM id, LPARAM text) {
    if (m_wndStatusBar.m_hWnd != nullptr) {
        CString shown;
        bool projectPanes = false;
        if (text != 0) {
            shown = reinterpret_cast<LPCSTR>(text);
        } else if (id != 0) {
            shown.LoadString(static_cast<UINT>(id));
            const int newline = shown.Find('\n');
            if (newline >= 0) shown = shown.Left(newline);
            projectPanes = id == AFX_IDS_IDLEMESSAGE && m_nStatusMode == 0 && projectOpen();
        }
        if (projectPanes) {
            m_wndStatusBar.SendMessage(WM_PAVSTATUS_MODE, 0, 0);
        } else if (text == 0 || !shown.IsEmpty()) {
            m_wndStatusBar.SendMessage(WM_PAVSTATUS_MODE, 1, 0);
            if (!shown.IsEmpty())
                m_wndStatusBar.SendMessage(WM_PAVSTATUS_TEXT, PAVSTATUS_TEXT_PANE, reinterpret_cast<LPARAM>(shown.GetString()));
        }
    }
    return CMDIFrameWnd::OnSetMessageString(id, text);
}
