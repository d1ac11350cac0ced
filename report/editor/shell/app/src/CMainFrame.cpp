/*
 * Runs the report editor's main window: it builds the tool bars, lists, status line, progress bar
 * and docked tree, and turns user choices into messages for the layout view. Menu and tool bar
 * commands come through the message map, while the program's own WM_ messages are handled in
 * WindowProc. Zoom, grid lines, page breaks and hidden tables live in globals that are updated
 * before the view is told to lay out again. A timer drives the update handlers that enable, check
 * and label the controls. The bars must exist before the lists, which are placed inside them.
 */
#include "reportapp/CMainFrame.h"

#include "afxui/CPreviewView.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <strings.h>

#include "afxui/CCmdUI.h"
#include "afxui/CPreviewView.h"
#include "afxui/CWinApp.h"
#include "afxui/MessageMap.h"
#include "afxui/ResourceChain.h"
#include "reportapp/AppIds.h"
#include "reporteditor/resource.h"
#include "reportdocument/CReportPavimoDoc.h"
#include "reportdocument/CReportPavimoView.h"
#include "reportitemdialogs/ReportWindows.h"
#include "reportitemdialogs/StartupWindows.h"
#include "reportlayout/ReportTree.h"
#include "reportshell/CDeviceInfo.h"
#include "reportshell/CStoredSetting.h"
#include "reportshell/ReportText.h"
#include "reporttables/DataTable.h"
#include "rpproject/CProject.h"
#include "win32ui/controls.h"
#include "win32ui/sysparams.h"

IMPLEMENT_DYNCREATE(CMainFrame, SECFrameWnd)

ReportViewSwitches g_viewSwitches;
bool g_bHideEmptyTables = false;

namespace {

// The constructor sets this and the destructor clears it, so GetReportMainFrame gives null before
// the frame is made and after it is gone.
CMainFrame* g_pMainFrame = nullptr;

// These percentages run parallel to the first seven entries of kZoomTexts: index 4 is 120 here and
// "120%" there. The two lists must change together, because a list selection is used directly as
// the index here.
constexpr int kZoomPercents[] = {25, 50, 75, 100, 120, 150, 200};
// The last two texts, at 7 and 8, have no percentage; ApplyZoomIndex handles them as separate
// cases before it reads kZoomPercents.
const char* const kZoomTexts[CMainFrame::kZoomEntries] = {"25%",  "50%",  "75%",      "100%",      "120%",
                                                          "150%", "200%", "Full page", "Page width"};
// The order fixes the pane numbers used elsewhere: 0 is the status line, 1 the language, 2 the
// printer and 3 the progress pane. Code that asks for pane 0 or 3 by number breaks if an entry is
// put before them.
constexpr UINT kIndicators[] = {ID_INDICATOR_STATUS_LINE, ID_INDICATOR_LANGUAGE, ID_INDICATOR_PRINTER,
                                ID_INDICATOR_PROGRESS, 59137, 59138, 59139};
// A 0 is a separator. ID_PAPER_LIST holds the place that createLists later fills with a combo box
// of the same ID, as the section, page and zoom IDs do in the navigation bar.
constexpr UINT kMainButtons[] = {404, 57601, 57603, 0, 420, 0, ID_PAPER_LIST, 0, ID_PRINT_PREVIEW_BUTTON, ID_PRINT,
                                 0, ID_HIDE_EMPTY_TABLES, 0, ID_APP_ABOUT_REPORT};
constexpr UINT kNavigationButtons[] = {ID_SECTION_LIST, 0, ID_PREVIOUS_PAGE, ID_PAGE_LIST, ID_NEXT_PAGE, 0, ID_ZOOM_LIST,
                                       ID_ZOOM_IN, ID_ZOOM_OUT, ID_FULL_PAGE, ID_PAGE_WIDTH, 0, ID_VIEW_GRIDLINES};
// For a drop-down combo box, the height given at creation includes the opened list, so this sets
// the room for entries and not the height of the closed box.
constexpr int kDropHeight = 400;
constexpr DWORD kDockingExStyle = 0xF10;
constexpr UINT kFirstDockingBarId = 100;
constexpr int kIconPart = 32;
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_HASSTRINGS |
                             CBS_AUTOHSCROLL;

// Falls back to a local object while no shared settings object is set. The pointer is tested on
// each call, so callers should not keep the reference: values written to the fallback are not
// carried over to the shared object.
CStoredSetting& settings() {
    static CStoredSetting own;
    return g_pStoredSetting != nullptr ? *g_pStoredSetting : own;
}

}  // namespace

CMainFrame* GetReportMainFrame() { return g_pMainFrame; }

// The text is built in a stack buffer and handed over with SendMessage, which returns only after
// the frame has copied it in writeStatus. A posted message would arrive after the buffer is gone.
// With no main window the text is dropped.
void SetStatusText(int part, const char* format, ...) {
    char text[CMainFrame::kStatusTextSize] = "";
    va_list values;
    va_start(values, format);
    // A longer text is cut at 255 characters.
    std::vsnprintf(text, sizeof text, format, values);
    va_end(values);
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_STATUS_TEXT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
}

void SetStatusTextId(int part, UINT id) {
    const CString format = LoadReportText(id);
    // The loaded text goes in as an argument and not as the format, so a percent sign in it is
    // shown as it stands.
    SetStatusText(part, "%s", format.GetString());
}

// Several IDs share one handler, as the zoom button and its menu entry do, so both stay in the
// same state. The update handlers are also run by UpdateIdle for the bars and panes.
BEGIN_MESSAGE_MAP(CMainFrame, SECFrameWnd)
    ON_COMMAND(ID_NEXT_PAGE, OnNextPage)
    ON_COMMAND(ID_PREVIOUS_PAGE, OnPreviousPage)
    ON_UPDATE_COMMAND_UI(ID_NEXT_PAGE, OnUpdateNextPage)
    ON_UPDATE_COMMAND_UI(ID_PREVIOUS_PAGE, OnUpdatePreviousPage)
    ON_COMMAND(ID_ZOOM_IN, OnZoomIn)
    ON_COMMAND(ID_ZOOM_IN_MENU, OnZoomIn)
    ON_COMMAND(ID_ZOOM_OUT, OnZoomOut)
    ON_COMMAND(ID_ZOOM_OUT_MENU, OnZoomOut)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_IN, OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_IN_MENU, OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_OUT, OnUpdateZoomOut)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_OUT_MENU, OnUpdateZoomOut)
    ON_COMMAND(ID_FULL_PAGE, OnFullPage)
    ON_COMMAND(ID_PAGE_WIDTH, OnPageWidth)
    ON_UPDATE_COMMAND_UI(ID_FULL_PAGE, OnUpdateFullPage)
    ON_UPDATE_COMMAND_UI(ID_PAGE_WIDTH, OnUpdatePageWidth)
    ON_COMMAND(ID_VIEW_GRIDLINES, OnViewGridlines)
    ON_UPDATE_COMMAND_UI(ID_VIEW_GRIDLINES, OnUpdateViewGridlines)
    ON_COMMAND(ID_DISABLE_PAGE_BREAKS, OnDisablePageBreaks)
    ON_UPDATE_COMMAND_UI(ID_DISABLE_PAGE_BREAKS, OnUpdateDisablePageBreaks)
    ON_COMMAND(ID_HIDE_EMPTY_TABLES, OnHideEmptyTables)
    ON_UPDATE_COMMAND_UI(ID_HIDE_EMPTY_TABLES, OnUpdateHideEmptyTables)
    ON_COMMAND(ID_STATUS_FLAG, OnStatusFlag)
    ON_UPDATE_COMMAND_UI(ID_STATUS_FLAG, OnUpdateStatusFlag)
    ON_UPDATE_COMMAND_UI(ID_PRINT, OnUpdatePrinterCommand)
    ON_UPDATE_COMMAND_UI(ID_PRINT_SETUP, OnUpdatePrinterCommand)
    ON_UPDATE_COMMAND_UI(ID_PRINT_PREVIEW_BUTTON, OnUpdatePrinterCommand)
    ON_UPDATE_COMMAND_UI(ID_PAGE_SETUP, OnUpdatePrinterCommand)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_LIST, OnUpdateZoomList)
    ON_UPDATE_COMMAND_UI(ID_PAGE_LIST, OnUpdatePageList)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_PRINTER, OnUpdatePrinterPane)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_LANGUAGE, OnUpdateLanguagePane)
    ON_CBN_SELCHANGE(ID_SECTION_LIST, OnSectionChosen)
    ON_CBN_SELCHANGE(ID_PAGE_LIST, OnPageChosen)
    ON_CBN_SELCHANGE(ID_ZOOM_LIST, OnZoomChosen)
    ON_CBN_SELCHANGE(ID_PAPER_LIST, OnPaperChosen)
    ON_COMMAND(ID_VIEW_TREE, OnViewTree)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TREE, OnUpdateViewTree)
    ON_COMMAND(ID_FULL_SCREEN, OnFullScreen)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() {
    // These two switches are read before the window exists; the grid lines and the status flag get
    // their first values in OnCreate.
    g_viewSwitches.suppressPageBreaks = settings().GetSupressPagebreak();
    g_bHideEmptyTables = settings().GetHideEmptyTables();
    g_pMainFrame = this;
}

CMainFrame::~CMainFrame() {
    if (m_hAccelTable != nullptr) ::DestroyAcceleratorTable(m_hAccelTable);
    // Cleared only if it still points here, so that destroying an older frame leaves a newer one
    // registered.
    if (g_pMainFrame == this) g_pMainFrame = nullptr;
    // The sink installed in OnCreate is removed, so table code does not go on reporting to a frame
    // that is being destroyed.
    SetTableStatusSink(nullptr);
}

// The stored placement's size and show state; its corner is kept on the
// screen by at least an icon's size.
BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    WINDOWPLACEMENT placement{};
    if (settings().GetPosition(placement)) {
        m_nShowCommand = static_cast<int>(placement.showCmd);
        const CRect& normal = placement.rcNormalPosition;
        RECT work{};
        // A stored normal position is relative to the work area, so the work area's origin is
        // added below to get screen coordinates. If the query fails, the origin counts as 0, 0.
        if (!::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0)) work = RECT{0, 0, 0, 0};
        cs.cx = normal.Width();
        cs.cy = normal.Height();
        // With a screen 1920 wide and icons 32 wide, a stored left of 2500 becomes 1888, which
        // leaves a strip of the window within reach after a move to a smaller screen.
        cs.x = std::min(normal.left + work.left, ::GetSystemMetrics(SM_CXSCREEN) - ::GetSystemMetrics(SM_CXICON));
        cs.y = std::min(normal.top + work.top, ::GetSystemMetrics(SM_CYSCREEN) - ::GetSystemMetrics(SM_CYICON));
    } else {
        m_nShowCommand = SW_SHOWMAXIMIZED;
    }
    return SECFrameWnd::PreCreateWindow(cs);
}

namespace {

// Keys typed into an edit control (a tree label, a list's text) are its own,
// Control with a letter included.
bool typingIntoEdit() {
    char name[16] = {};
    const HWND focus = ::GetFocus();
    return focus != nullptr && ::GetClassName(focus, name, sizeof name) > 0 && ::strcasecmp(name, "Edit") == 0;
}

}  // namespace

BOOL CMainFrame::PreTranslateMessage(MSG* message) {
    // WM_SYSKEYDOWN is included because keys pressed together with Alt arrive as that message and
    // would otherwise miss the accelerator table.
    const bool key = message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN;
    // While the print preview shows, its bar's letters (Alt+N, Next Page)
    // are its own and the menus' commands wait for the layout.
    const bool previewing = ::GetDlgItem(m_hWnd, CPreviewView::kPaneId) != nullptr;
    if (key && !previewing && m_hAccelTable != nullptr && !typingIntoEdit() &&
        ::TranslateAccelerator(m_hWnd, m_hAccelTable, message))
        return TRUE;
    return SECFrameWnd::PreTranslateMessage(message);
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The plug-in scan of a new project hands messages on: a command taken
    // then would work on the report that goes when the scan ends.
    CReportPavimoDoc* document = CReportPavimoDoc::Current();
    // TRUE marks the command as handled, so a deferred command is not also run now by the base
    // class.
    if (document != nullptr && document->DeferCommand(wParam, lParam)) return TRUE;
    return SECFrameWnd::OnCommand(wParam, lParam);
}

// Returning -1 makes window creation fail. The order matters: the bars come before the lists
// placed in them, the lists before the stored zoom is selected, and the status bar before the
// table sink can write to it.
int CMainFrame::OnCreate(LPCREATESTRUCT cs, CCreateContext* context) {
    if (SECFrameWnd::OnCreate(cs, context) == -1) return -1;
    if (!createBars() || !createLists()) return -1;
    m_hAccelTable = ::LoadAccelerators(AfxFindResourceHandle(MAKEINTRESOURCE(IDR_REPORT_MAINFRAME), RT_ACCELERATOR),
                                       MAKEINTRESOURCE(IDR_REPORT_MAINFRAME));
    // Docking has to be enabled on the frame before any bar can be docked to it.
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndMainBar, CBRS_ALIGN_TOP);
    DockControlBar(&m_wndNavigationBar, CBRS_ALIGN_TOP);
    if (!m_wndDocking.Create(this, "Docking Window", WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, kDockingExStyle,
                             kFirstDockingBarId))
        return -1;
    m_wndDocking.SetDockedExtent(kTreeWidth);
    DockControlBar(&m_wndDocking, CBRS_ALIGN_LEFT, nullptr, kTreeWidth);
    g_viewSwitches.gridlines = settings().GetViewPageGridlines();
    g_viewSwitches.statusFlag = true;
    // The view may not exist yet at this point; sendToView then drops the message, but g_nZoom
    // already holds the zoom for the first layout.
    readStoredZoom();
    m_zoomList.SetCurSel(m_nZoomIndex);
    CDeviceInfo& device = GetDeviceInfo();
    // The device tells a chosen paper to target 1 and every new measure of
    // its printer, with the papers it offers, to target 3.
    device.SetNotifyTarget(1, m_hWnd, WM_PAPER_SELECTED);
    device.SetNotifyTarget(2, m_hWnd, WM_PAPER_NOTICE_UNUSED2);
    device.SetNotifyTarget(3, m_hWnd, WM_PAPER_LIST_CHANGED);
    device.SetNotifyTarget(4, m_hWnd, WM_PAPER_NOTICE_UNUSED);
    // The tables write their progress into the status line.
    SetTableStatusSink([](int part, const CString& text) { SetStatusText(part, "%s", text.GetString()); });
    CSplashWnd::ShowSplashScreen(this, FALSE);
    ::SetTimer(m_hWnd, kIdleTimer, kIdleInterval, nullptr);
    int viewTree = 1;
    // Without a stored choice the tree stays as it was created, visible.
    if (settings().GetViewTree(viewTree)) ShowControlBar(&m_wndDocking, viewTree != 0 ? TRUE : FALSE, TRUE);
    RecalcLayout();
    return 0;
}

BOOL CMainFrame::createBars() {
    const DWORD barStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP;
    if (!m_wndMainBar.Create(this, barStyle, ID_MAIN_BARS) ||
        !m_wndMainBar.SetButtons(kMainButtons, static_cast<int>(std::size(kMainButtons))))
        return FALSE;
    m_wndMainBar.SetBarStyle(barStyle);
    m_wndMainBar.LoadBitmap(IDB_MAIN_BAR);
    if (!m_wndNavigationBar.Create(this, barStyle, ID_MAIN_BARS) ||
        !m_wndNavigationBar.SetButtons(kNavigationButtons, static_cast<int>(std::size(kNavigationButtons))))
        return FALSE;
    m_wndNavigationBar.SetBarStyle(barStyle);
    m_wndNavigationBar.LoadBitmap(IDB_NAVIGATION_BAR);
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE, ID_STATUS_FLAG) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return FALSE;
    // The indicator strings (blanks for the first four) give the panes their
    // widths; the status line and the progress pane start empty.
    for (int pane : {0, 2, 3}) m_wndStatusBar.SetPaneText(pane, "");
    return TRUE;
}

BOOL CMainFrame::createLists() {
    // The control IDs match the places reserved in kNavigationButtons and, for the paper list, in
    // kMainButtons. Any combo box that fails makes OnCreate fail too.
    if (!m_wndNavigationBar.CreateComboBox(kListStyle, m_sectionList, ID_SECTION_LIST, 160, kDropHeight)) return FALSE;
    if (!m_wndNavigationBar.CreateComboBox(kListStyle, m_pageList, ID_PAGE_LIST, 120, kDropHeight)) return FALSE;
    m_nCurrentPage = 0;
    if (!m_wndNavigationBar.CreateComboBox(kListStyle, m_zoomList, ID_ZOOM_LIST, 120, kDropHeight)) return FALSE;
    for (const char* text : kZoomTexts) m_zoomList.AddString(text);
    m_zoomList.SetCurSel(3);
    return m_wndMainBar.CreateComboBox(kListStyle, m_paperList, ID_PAPER_LIST, 160, kDropHeight);
}

// Turns a stored zoom into a list index and passes the magnification back. A result of 75 gives
// index 2. A magnification that is not in kZoomPercents gives the end position, 7, which is the
// place of "Full page" in kZoomTexts.
int CMainFrame::ZoomIndexOfStored(int stored, int& magnification) {
    magnification = MagnificationOfStoredZoom(stored);
    if (magnification == kZoomFullPage) return kFullPageIndex;
    if (magnification == kZoomPageWidth) return kPageWidthIndex;
    const auto at = std::find(std::begin(kZoomPercents), std::end(kZoomPercents), magnification);
    return static_cast<int>(at - std::begin(kZoomPercents));
}

void CMainFrame::readStoredZoom() {
    int stored = 100;
    settings().GetZoom(stored);
    int magnification = 100;
    const int index = ZoomIndexOfStored(stored, magnification);
    ApplyZoomIndex(index);
}

// The single place where the zoom changes: list, global, setting and view are updated together. An
// index outside the list is ignored, which covers the -1 that GetCurSel returns when nothing is
// selected. Selecting the entry by code raises no CBN_SELCHANGE, so this does not call itself
// again through OnZoomChosen.
void CMainFrame::ApplyZoomIndex(int index) {
    if (index < 0 || index >= kZoomEntries) return;
    m_nZoomIndex = index;
    if (m_zoomList.m_hWnd != nullptr) m_zoomList.SetCurSel(index);
    if (index == kFullPageIndex) {
        g_nZoom = kZoomFullPage;
        sendToView(WM_FULL_PAGE_VIEW, 0, 0);
        settings().SetZoom(kStoredFullPage);
    } else if (index == kPageWidthIndex) {
        g_nZoom = kZoomPageWidth;
        sendToView(WM_PAGE_WIDTH_VIEW, 0, 0);
        settings().SetZoom(kStoredPageWidth);
    } else {
        // Set before the message goes out, because sendToView waits for the view, which may lay
        // out at once. Index 5 makes this 150.
        g_nZoom = kZoomPercents[index];
        settings().SetZoom(g_nZoom);
        sendToView(WM_RELAYOUT_REPORT, 0, 0);
    }
}

// Sends and waits, so globals meant for the view must be set before the call. Without a layout
// view the message is simply dropped.
void CMainFrame::sendToView(UINT message, WPARAM wParam, LPARAM lParam) {
    if (const HWND view = GetLayoutViewWindow()) ::SendMessage(view, message, wParam, lParam);
}

// The docked bars and the view, then the progress bar over its pane.
void CMainFrame::RecalcLayout(BOOL notify) {
    // The base class moves the status bar first; only then is the pane's rectangle right for the
    // progress bar.
    SECFrameWnd::RecalcLayout(notify);
    placeProgress();
}

// Page list.

void CMainFrame::fillPageList(int count, int current) {
    m_pageList.ResetContent();
    m_nCurrentPage = 0;
    // A negative count is kept as it is, and this is what disables the next, previous and page
    // list controls on a cover page, since they ask for at least one page.
    m_nPageCount = count;
    if (count == -1) {
        m_pageList.AddString(LoadReportText(IDS_REPORT_COVER_PAGE).GetString());
    } else if (count < 0) {
        m_pageList.AddString(LoadReportText(IDS_SECTION_COVER_PAGE).GetString());
    } else {
        const CString format = LoadReportText(IDS_PAGE_FORMAT);
        for (int page = 1; page <= count; ++page) {
            CString text;
            text.Format(format.GetString(), page);
            m_pageList.AddString(text.GetString());
        }
        m_nCurrentPage = current - 1;
    }
    m_pageList.SetCurSel(m_nCurrentPage);
}

void CMainFrame::OnNextPage() {
    // The guard repeats the test in OnUpdateNextPage because an accelerator can arrive between two
    // timer updates. On page 3 of 5 the index goes from 2 to 3 and the view is sent page 4.
    if (m_nPageCount < 1 || m_nCurrentPage >= m_nPageCount - 1) return;
    ++m_nCurrentPage;
    sendToView(WM_SHOW_PRINTED_PAGE, static_cast<WPARAM>(m_nCurrentPage + 1), 0);
    m_pageList.SetCurSel(m_nCurrentPage);
}

void CMainFrame::OnPreviousPage() {
    if (m_nPageCount < 1 || m_nCurrentPage <= 0) return;
    --m_nCurrentPage;
    sendToView(WM_SHOW_PRINTED_PAGE, static_cast<WPARAM>(m_nCurrentPage + 1), 0);
    m_pageList.SetCurSel(m_nCurrentPage);
}

void CMainFrame::OnUpdateNextPage(CCmdUI* ui) { ui->Enable(m_nPageCount >= 1 && m_nCurrentPage < m_nPageCount - 1); }
void CMainFrame::OnUpdatePreviousPage(CCmdUI* ui) { ui->Enable(m_nPageCount >= 1 && m_nCurrentPage > 0); }

// Zoom.

void CMainFrame::stepZoom(int delta) {
    const int index = m_nZoomIndex + delta;
    // Steps stay within the percentages: from 6 (200%) a step up would give 7 and is refused. Full
    // page and page width have no neighbours, so no step leaves them.
    if (m_nZoomIndex >= kFullPageIndex || index < 0 || index > 6) return;
    ApplyZoomIndex(index);
}

void CMainFrame::OnZoomIn() { stepZoom(+1); }
void CMainFrame::OnZoomOut() { stepZoom(-1); }
void CMainFrame::OnUpdateZoomIn(CCmdUI* ui) { ui->Enable(m_nZoomIndex < 6); }
void CMainFrame::OnUpdateZoomOut(CCmdUI* ui) { ui->Enable(m_nZoomIndex > 0 && m_nZoomIndex < kFullPageIndex); }
void CMainFrame::OnFullPage() { ApplyZoomIndex(kFullPageIndex); }
void CMainFrame::OnPageWidth() { ApplyZoomIndex(kPageWidthIndex); }
void CMainFrame::OnUpdateFullPage(CCmdUI* ui) { ui->SetCheck(m_nZoomIndex == kFullPageIndex ? 1 : 0); }
void CMainFrame::OnUpdatePageWidth(CCmdUI* ui) { ui->SetCheck(m_nZoomIndex == kPageWidthIndex ? 1 : 0); }
void CMainFrame::OnUpdateZoomList(CCmdUI* ui) { ui->Enable(TRUE); }
void CMainFrame::OnUpdatePageList(CCmdUI* ui) { ui->Enable(m_nPageCount > 0); }

void CMainFrame::OnZoomChosen() { ApplyZoomIndex(m_zoomList.GetCurSel()); }

// Switches.

void CMainFrame::OnViewGridlines() {
    g_viewSwitches.gridlines = !g_viewSwitches.gridlines;
    settings().SetViewPageGridlines(g_viewSwitches.gridlines);
    sendToView(WM_RELAYOUT_REPORT, 0, 0);
}

void CMainFrame::OnUpdateViewGridlines(CCmdUI* ui) { ui->SetCheck(g_viewSwitches.gridlines ? 1 : 0); }

void CMainFrame::OnDisablePageBreaks() {
    // The stored setting is what gets flipped, and the switch follows it. The view is then sent to
    // page 1, since the old page number may not fit the new division into pages.
    g_viewSwitches.suppressPageBreaks = !settings().GetSupressPagebreak();
    settings().SetSupressPagebreak(g_viewSwitches.suppressPageBreaks);
    sendToView(WM_SHOW_PRINTED_PAGE, 1, 1);
}

void CMainFrame::OnUpdateDisablePageBreaks(CCmdUI* ui) { ui->SetCheck(g_viewSwitches.suppressPageBreaks ? 1 : 0); }

void CMainFrame::OnHideEmptyTables() {
    // The setting, the global and HideEmptyTablesFlag are all changed before RefreshReport, so
    // that the rebuilt report sees the new choice. Refreshing first would build it with the old
    // one.
    const bool hide = !settings().GetHideEmptyTables();
    settings().SetHideEmptyTables(hide);
    g_bHideEmptyTables = hide;
    HideEmptyTablesFlag = hide ? 1 : 0;
    if (CReportPavimoDoc* document = CReportPavimoDoc::Current()) document->RefreshReport(true);
    sendToView(WM_SHOW_PRINTED_PAGE, 1, 1);
}

void CMainFrame::OnUpdateHideEmptyTables(CCmdUI* ui) { ui->SetCheck(settings().GetHideEmptyTables() ? 1 : 0); }

void CMainFrame::OnStatusFlag() {
    // This switch is not written to the settings; OnCreate turns it on again for each new frame.
    g_viewSwitches.statusFlag = !g_viewSwitches.statusFlag;
    sendToView(WM_RELAYOUT_REPORT, 0, 0);
}

void CMainFrame::OnUpdateStatusFlag(CCmdUI* ui) { ui->SetCheck(g_viewSwitches.statusFlag ? 1 : 0); }

void CMainFrame::OnUpdatePrinterCommand(CCmdUI* ui) { ui->Enable(GetDeviceInfo().GetPrinterCount() > 0); }

// Status panes.

void CMainFrame::OnUpdatePrinterPane(CCmdUI* ui) { ui->SetText(GetDeviceInfo().GetDescription().GetString()); }

// The first update after the document is complete builds the tree: a
// plug-in scan while the document is made lets the idle timer run early.
void CMainFrame::OnUpdateLanguagePane(CCmdUI* ui) {
    CReportPavimoDoc* document = CReportPavimoDoc::Current();
    if (!m_bTreeBuilt && document != nullptr && document->m_bViewReady) {
        // Set before the message is sent, so another update pass that runs during the rebuild does
        // not start a second one.
        m_bTreeBuilt = true;
        SendMessage(WM_REBUILD_REPORT_TREE);
    }
    CProject* project = document != nullptr ? document->m_pProject : nullptr;
    if (project == nullptr) return;
    if (!project->IsMultilanguage()) {
        ui->SetText(LoadReportText(IDS_SINGLE_LANGUAGE).GetString());
        return;
    }
    // With one language selected its own name is shown, with two or more the general text. Without
    // a project the handler has already returned and the pane keeps its text.
    if (project->EnumSelectedLanguages() < 2)
        ui->SetText(project->GetLanguageName(project->GetSelectedLanguage(0), true).GetString());
    else
        ui->SetText(LoadReportText(IDS_MULTIPLE_LANGUAGES).GetString());
}

// Lists.

void CMainFrame::OnSectionChosen() { sendToView(WM_SHOW_SECTION, static_cast<WPARAM>(m_sectionList.GetCurSel()), 1); }

void CMainFrame::OnPageChosen() {
    m_nCurrentPage = m_pageList.GetCurSel();
    sendToView(WM_SHOW_PRINTED_PAGE, static_cast<WPARAM>(m_nCurrentPage + 1), 0);
}

void CMainFrame::OnPaperChosen() {
    CDeviceInfo& device = GetDeviceInfo();
    device.SelectPaper(m_paperList.GetCurSel());
    // The page size is computed after the paper is selected and before the view lays out again, so
    // the new layout works with the new size.
    device.ComputePageSize();
    sendToView(WM_RELAYOUT_REPORT, 0, 3);
}

void CMainFrame::refillSections() {
    m_sectionList.ResetContent();
    // The last section name is left out of the list: four names give three entries. With no names
    // the count is -1 and the loop does not run.
    const int shown = GetSectionNameCount() - 1;
    for (int i = 0; i < shown; ++i) m_sectionList.AddString(GetSectionName(i).GetString());
    m_sectionList.SetCurSel(0);
}

// Report tree.

void CMainFrame::RebuildTree() {
    // The flag is up just for the time of the rebuild; an early return added between the two
    // assignments would leave it set.
    m_bTreeRebuilding = true;
    m_wndDocking.Rebuild(CReportPavimoDoc::Current());
    m_bTreeRebuilding = false;
}

// Called from the idle timer in WindowProc. It runs the ON_UPDATE_COMMAND_UI handlers for the bars
// and panes, so those should stay cheap.
void CMainFrame::UpdateIdle() {
    UpdateBarsCmdUI();
    if (m_wndStatusBar.m_hWnd != nullptr) m_wndStatusBar.UpdatePanes(this);
}

void CMainFrame::OnViewTree() {
    ShowControlBar(&m_wndDocking, IsBarVisible(&m_wndDocking) ? FALSE : TRUE, TRUE);
    // Stores the state the bar has after the change, read back from the frame.
    settings().SetViewTree(IsBarVisible(&m_wndDocking) ? 1 : 0);
}

void CMainFrame::OnUpdateViewTree(CCmdUI* ui) { ui->SetCheck(IsBarVisible(&m_wndDocking) ? 1 : 0); }

// Full screen: the bars go, the frame covers the screen and one button,
// "Close full screen", brings everything back.

void CMainFrame::OnFullScreen() {
    if (IsFullScreen()) leaveFullScreen();
    else enterFullScreen();
}

// Each bar's state is recorded before the bar is hidden, so that leaveFullScreen restores only
// what was visible. Slots 0 to 2 follow the order of the array, which must be the same in both
// methods; slot 3 is the status bar.
void CMainFrame::enterFullScreen() {
    CControlBar* bars[] = {&m_wndMainBar, &m_wndNavigationBar, &m_wndDocking};
    for (int i = 0; i < 3; ++i) {
        m_bBarsBeforeFullScreen[i] = IsBarVisible(bars[i]) != FALSE;
        ShowControlBar(bars[i], FALSE);
    }
    m_bBarsBeforeFullScreen[3] = (m_wndStatusBar.GetStyle() & WS_VISIBLE) != 0;
    m_wndStatusBar.ShowWindow(SW_HIDE);
    m_fullScreen.Enter(this);
    // The button is created on first use and afterwards only shown and hidden.
    if (m_closeFullScreen.m_hWnd == nullptr)
        m_closeFullScreen.Create("BUTTON", "Close full screen", WS_CHILD | BS_PUSHBUTTON, CRect(4, 4, 124, 28), this,
                                 ID_CLOSE_FULL_SCREEN);
    m_closeFullScreen.ShowWindow(SW_SHOW);
    // A null window to insert after means the top of the order, which puts the button above the
    // view that now fills the frame.
    m_closeFullScreen.SetWindowPos(nullptr, 4, 4, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    RecalcLayout();
}

void CMainFrame::leaveFullScreen() {
    m_closeFullScreen.ShowWindow(SW_HIDE);
    m_fullScreen.Leave();
    CControlBar* bars[] = {&m_wndMainBar, &m_wndNavigationBar, &m_wndDocking};
    for (int i = 0; i < 3; ++i) ShowControlBar(bars[i], m_bBarsBeforeFullScreen[i] ? TRUE : FALSE);
    if (m_bBarsBeforeFullScreen[3]) m_wndStatusBar.ShowWindow(SW_SHOW);
    RecalcLayout();
}

// Status line.

void CMainFrame::createStatusControls() {
    if (m_bStatusControls) return;
    CRect pane;
    m_wndStatusBar.GetItemRect(0, &pane);
    CRect text(pane.left, pane.top, std::max(pane.left, pane.right - kIconPart), pane.bottom);
    CRect icon(text.right, pane.top, pane.right, pane.bottom);
    m_statusText.Create("STATIC", "", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, text, &m_wndStatusBar, 0xFFFF);
    m_statusIcon.Create("STATIC", "", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_ICON, icon, &m_wndStatusBar, 0xFFFF);
    // A new static control starts with the system font, so it is given the status bar's font to
    // match the other panes.
    m_statusText.SendMessage(WM_SETFONT, m_wndStatusBar.SendMessage(WM_GETFONT), FALSE);
    m_bStatusControls = true;
}

// Part 0 starts a new line, part 1 a new detail of it, part 2 the finest.
void CMainFrame::writeStatus(int part, LPCSTR text) {
    if (part < 0 || part > 2) return;
    createStatusControls();
    // Writing a part clears the finer ones, so details of an earlier line do not linger. "Table 4"
    // in part 0 and then ", row 2" in part 1 show " Table 4, row 2"; a new part 0 removes the row.
    // Null counts as empty text.
    m_strParts[part] = text != nullptr ? text : "";
    for (int finer = part + 1; finer < 3; ++finer) m_strParts[finer].Empty();
    CString joined = m_strParts[0] + m_strParts[1] + m_strParts[2];
    // A detail posted with no line before it has nothing to be set off from.
    if (m_strParts[0].IsEmpty() && joined.Left(2) == ", ") joined = joined.Mid(2);
    m_strStatus = CString(" ") + joined;
    m_statusText.SetWindowText(m_strStatus.GetString());
}

// Progress bar.

void CMainFrame::createProgress() {
    if (m_bProgress) return;
    CRect pane;
    m_wndStatusBar.GetItemRect(3, &pane);
    // On failure the flag stays false, so the position and range messages are ignored and the next
    // WM_PROGRESS_CREATE tries again.
    if (!m_progress.Create(PROGRESS_CLASS, "", WS_CHILD | WS_VISIBLE, pane, &m_wndStatusBar, 0xFFFE)) return;
    m_progress.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    m_progress.SendMessage(PBM_SETSTEP, 1);
    m_progress.SendMessage(PBM_SETPOS, 50);
    m_bProgress = true;
}

// The bar is a child of the status bar and does not follow its pane by itself, so RecalcLayout
// calls this after each layout.
void CMainFrame::placeProgress() {
    if (!m_bProgress) return;
    CRect pane;
    m_wndStatusBar.GetItemRect(3, &pane);
    m_progress.SetWindowPos(nullptr, pane.left, pane.top, pane.Width(), pane.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// Messages answered here with 0 never reach the message map or the base class. All others fall
// through to the base call at the end, which dispatches the map.
LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SELECT_SECTION_PAGE:
        m_sectionList.SetCurSel(static_cast<int>(wParam));
        m_pageList.SetCurSel(static_cast<int>(lParam));
        return 0;
    case WM_REFILL_SECTIONS: refillSections(); return 0;
    // The count is signed, as negative values stand for cover pages in fillPageList.
    case WM_FILL_PAGE_LIST: fillPageList(static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<int>(lParam)); return 0;
    case WM_PROGRESS_POSITION:
        if (m_bProgress) m_progress.SendMessage(PBM_SETPOS, wParam);
        return 0;
    case WM_PROGRESS_CREATE: createProgress(); return 0;
    case WM_PROGRESS_RANGE:
        if (m_bProgress) {
            // wParam is the lower and lParam the upper limit. PBM_SETRANGE packs both into one
            // value, so each must fit in 16 bits. The position goes back to 0 for the new range.
            m_progress.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(LOWORD(wParam), LOWORD(lParam)));
            m_progress.SendMessage(PBM_SETSTEP, 1);
            m_progress.SendMessage(PBM_SETPOS, 0);
        }
        return 0;
    case WM_PAPER_LIST_CHANGED:
        // Filled before the selection is set, because the index refers to the new entries.
        GetDeviceInfo().FillPaperCombo(&m_paperList);
        m_paperList.SetCurSel(static_cast<int>(wParam));
        return 0;
    case WM_PAPER_SELECTED: m_paperList.SetCurSel(static_cast<int>(wParam)); return 0;
    case WM_PAPER_NOTICE_UNUSED:
    case WM_PAPER_NOTICE_UNUSED2: return 0;
    // The pointer is valid only while the sender waits; writeStatus copies the text into its own
    // string.
    case WM_STATUS_TEXT: writeStatus(static_cast<int>(wParam), reinterpret_cast<LPCSTR>(lParam)); return 0;
    case WM_SIZE: {
        const LRESULT result = SECFrameWnd::WindowProc(message, wParam, lParam);
        RecalcLayout();
        return result;
    }
    case WM_REBUILD_REPORT_TREE: RebuildTree(); return 0;
    case WM_TIMER:
        // Timers with other IDs go on to the base class.
        if (wParam == kIdleTimer) {
            UpdateIdle();
            return 0;
        }
        break;
    case WM_GETMINMAXINFO: {
        // The base class fills in its limits first, so that the full screen limits are applied
        // last and hold.
        const LRESULT result = SECFrameWnd::WindowProc(message, wParam, lParam);
        m_fullScreen.LimitMinMax(reinterpret_cast<MINMAXINFO*>(lParam));
        return result;
    }
    // Caught before the base class routes it to OnCommand, so leaving full screen is not put off
    // by DeferCommand during a plug-in scan.
    case WM_COMMAND:
        // The button that ends full screen.
        if (LOWORD(wParam) == ID_CLOSE_FULL_SCREEN && IsFullScreen()) {
            leaveFullScreen();
            return 0;
        }
        break;
    default: break;
    }
    return SECFrameWnd::WindowProc(message, wParam, lParam);
}
