// The main frame's status bar: its panes, its two modes and the status texts
// the frame passes on to it.
#include <cstring>

#include "ProjectRecordOffsets.h"
#include "afxui/ResourceChain.h"
#include "controllers/KeptProtocolModule.h"
#include "mec/MECPlcDriver.h"
#include "pageview/views/PageViewBase.h"
#include "kernel/objects/PanelWindow.h"
#include "kernel/objects/PavOb.h"
#include "shell/resource.h"
#include "shell/controllers/AddressValidation.h"
#include "shell/frame/MainFrame.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/document/ShellCommands.h"
#include "shell/bars/StatusPanes.h"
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

// The open project's document, when it holds a project.
CPavimoDoc* projectDocument() {
    CPavimoApp* app = PavGetApp();
    CPavimoDoc* document = app != nullptr ? app->GetCurrentDoc() : nullptr;
    return document != nullptr && document->GetProject() != nullptr ? document : nullptr;
}

// A pane without a project is disabled, and so drawn empty.
bool disableWithoutProject(CCmdUI* ui) {
    if (projectDocument() != nullptr) return false;
    ui->Enable(FALSE);
    return true;
}

void showText(CCmdUI* ui, const CString& text) {
    ui->Enable(TRUE);
    ui->SetText(text.GetString());
}

CString firstProtocolDriverName() {
    MECPlcDriver driver;
    driver.SetDriver(controllers::KeptFirstProtocolModule().Get());
    CString name;
    if (!driver.GetDriverName(name)) name.Empty();
    return name;
}

WORD readWord(const BYTE* at) {
    WORD value;
    std::memcpy(&value, at, sizeof value);
    return value;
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
            // Object commands keep their strings in the object modules.
            char prompt[512] = {};
            if (AfxLoadString(static_cast<UINT>(id), prompt, sizeof prompt)) shown = prompt;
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

// ---- the project panes ----

CPageViewBase* CMainFrame::activePageView() const {
    return dynamic_cast<CPageViewBase*>(GetActiveChildView());
}

void CMainFrame::OnUpdatePagePane(CCmdUI* ui) {
    if (disableWithoutProject(ui)) return;
    CPavimoDoc* document = projectDocument();
    CPageVector* pages = document->GetPageVector();
    showText(ui, statuspanes::PageText(document->GetCurrentPage(), pages != nullptr ? pages->GetPageCount() : 0));
}

// The selection's top-left corner, else where the cursor was last.
void CMainFrame::OnUpdatePositionPane(CCmdUI* ui) {
    if (disableWithoutProject(ui)) return;
    const sPANELWINDOW& panel = PanelWindow();
    POINT at{panel.caretX, panel.caretY};
    CPageViewBase* view = activePageView();
    if (view != nullptr && view->GetLastSelectedOb() != nullptr) {
        const model::Rect bounds = view->GetSelectionBounds().Normalized();
        at = POINT{bounds.left, bounds.top};
    }
    const bool graphic = (panel.display.capabilities & SETUP_GRAPHIC_PANEL) != 0;
    showText(ui, statuspanes::PositionText(graphic, at));
}

void CMainFrame::OnUpdateDriverPane(CCmdUI* ui) {
    if (disableWithoutProject(ui)) return;
    sPROJECT* project = projectDocument()->GetProject();
    const auto* root = reinterpret_cast<const BYTE*>(project);
    statuspanes::DriverFacts facts;
    facts.driverName = firstProtocolDriverName();
    facts.panelNetwork = root[projectrecord::kPanelNetwork] != 0;
    facts.nodeWord = readWord(root + projectrecord::kOwnNode);
    const AddressContext context = CurrentAddressContext(*project);
    facts.panelAllowsTwoProtocols = context.panelAllowsTwoProtocols;
    facts.secondProtocolOn = context.secondProtocolOn;
    showText(ui, statuspanes::DriverText(facts));
}

void CMainFrame::OnUpdateSizePane(CCmdUI* ui) {
    if (disableWithoutProject(ui)) return;
    const sPANELWINDOW& panel = PanelWindow();
    statuspanes::SizeFacts facts;
    facts.currentWidth = panel.markedBlock.right - panel.markedBlock.left;
    facts.currentHeight = panel.markedBlock.bottom - panel.markedBlock.top;
    if (CPageViewBase* view = activePageView()) {
        if (const CPavOb* last = view->GetLastSelectedOb()) {
            const model::Rect& r = last->GetRect();
            facts.hasSelection = true;
            facts.selectedWidth = r.right - r.left;
            facts.selectedHeight = r.bottom - r.top;
        }
    }
    facts.trackingMode = m_wndStatusBar.m_nTrackingMode;
    facts.tracking = m_wndStatusBar.m_rectTracking;
    facts.zoom = panel.zoom;
    showText(ui, statuspanes::SizeText(facts));
}

// Enabled while a page view is active: the last selected object's kind and
// number, empty without a selection.
void CMainFrame::OnUpdateObjectPane(CCmdUI* ui) {
    CPageViewBase* view = projectDocument() != nullptr ? activePageView() : nullptr;
    if (view == nullptr) {
        ui->Enable(FALSE);
        return;
    }
    const CPavOb* last = view->GetLastSelectedOb();
    if (last == nullptr) {
        showText(ui, CString());
        return;
    }
    CString kind;
    if (last->GetKindStringId() != 0) kind.LoadString(last->GetKindStringId());
    const CObDataChunk* chunk = last->GetChunk();
    showText(ui, statuspanes::ObjectText(kind, chunk != nullptr, chunk != nullptr ? chunk->GetNumber() : 0));
}

void CMainFrame::OnUpdateLanguagePane(CCmdUI* ui) {
    if (disableWithoutProject(ui)) return;
    CMLImp* languages = projectDocument()->GetTextTable();
    showText(ui, languages != nullptr ? CString(languages->GetCurrentLanguageName().c_str())
                                      : CString(CMLImp::GetDefaultLanguageName().c_str()));
}
