// The report editor's main window: two tool bars with the section, page,
// magnification and paper lists, the status bar with its three-level status
// line and a progress bar, and the zoom and view switches it keeps in the
// settings. It tells the layout view what to show by window messages only.
#pragma once

#include "reportapp_export.h"
#include "win32ui/accelerators.h"

#include <memory>

#include "afxui/SECFullScreen.h"
#include "afxui/SECMDIFrameWnd.h"
#include "afxui/CStatusBar.h"
#include "afxui/Controls.h"
#include "reportapp/CDockingWnd.h"
#include "reportapp/ReportToolBar.h"

// The switches the frame shares with the view and the tables.
struct ReportViewSwitches {
    bool suppressPageBreaks = false;
    bool statusFlag = false;
    bool gridlines = false;
};
extern REPORTAPP_EXPORT ReportViewSwitches g_viewSwitches;
extern bool g_bHideEmptyTables;

class REPORTAPP_EXPORT CMainFrame : public SECFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    static constexpr int kZoomEntries = 9;
    static constexpr int kFullPageIndex = 7;
    static constexpr int kPageWidthIndex = 8;
    static constexpr int kStoredFullPage = 65535;
    static constexpr int kStoredPageWidth = 65534;
    static constexpr int kStatusTextSize = 256;
    static constexpr int kTreeWidth = 220;
    // Full screen hides the tool bars and the status bar.
    static constexpr int kFullScreenMode = 3;

    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The frame's accelerators: the shortcuts its menu items name.
    BOOL PreTranslateMessage(MSG* message) override;
    // A command given while the document makes its project waits for it.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void RecalcLayout(BOOL notify = TRUE) override;
    // The title is the application's (SetFrameTitle); the frame adds nothing.
    void OnUpdateFrameTitle(BOOL) override {}

    // The show state from the stored placement, or maximised.
    int GetShowCommand() const { return m_nShowCommand; }
    bool IsTreeRebuilding() const { return m_bTreeRebuilding; }
    int GetZoomIndex() const { return m_nZoomIndex; }
    int GetCurrentPage() const { return m_nCurrentPage; }
    int GetPageCount() const { return m_nPageCount; }
    const CString& GetStatusText() const { return m_strStatus; }
    CStatic* GetStatusTextControl() { return m_bStatusControls ? &m_statusText : nullptr; }
    CWnd* GetProgressBar() { return m_bProgress ? &m_progress : nullptr; }
    CStatusBar& GetStatusBar() { return m_wndStatusBar; }
    CToolBarEx& GetMainBar() { return m_wndMainBar; }
    CToolBarEx& GetNavigationBar() { return m_wndNavigationBar; }
    CComboBox& GetSectionList() { return m_sectionList; }
    CComboBox& GetPageList() { return m_pageList; }
    CComboBox& GetZoomList() { return m_zoomList; }
    CComboBox& GetPaperList() { return m_paperList; }
    CDockingWnd& GetDockingWindow() { return m_wndDocking; }
    bool IsFullScreen() const { return m_fullScreen.IsActive(); }
    CButton& GetCloseFullScreenButton() { return m_closeFullScreen; }
    // Fills the report tree from the document (message 9234).
    void RebuildTree();
    // What the idle update does: the bars' buttons and the status panes
    // ask their commands; the first pane update builds the report tree.
    void UpdateIdle();
    static constexpr UINT kIdleTimer = 0x5254;
    static constexpr UINT kIdleInterval = 300;

    // The magnification list's entry at index: 7 full page, 8 page width,
    // else the percent; the view is told and the choice stored as Zoom.
    void ApplyZoomIndex(int index);
    // The stored Zoom as a list index and magnification (percent, -1, -2).
    static int ZoomIndexOfStored(int stored, int& magnification);

    // Commands.
    void OnNextPage();
    void OnPreviousPage();
    void OnUpdateNextPage(CCmdUI* ui);
    void OnUpdatePreviousPage(CCmdUI* ui);
    void OnZoomIn();
    void OnZoomOut();
    void OnUpdateZoomIn(CCmdUI* ui);
    void OnUpdateZoomOut(CCmdUI* ui);
    void OnFullPage();
    void OnPageWidth();
    void OnUpdateFullPage(CCmdUI* ui);
    void OnUpdatePageWidth(CCmdUI* ui);
    void OnViewGridlines();
    void OnUpdateViewGridlines(CCmdUI* ui);
    void OnDisablePageBreaks();
    void OnUpdateDisablePageBreaks(CCmdUI* ui);
    void OnHideEmptyTables();
    void OnUpdateHideEmptyTables(CCmdUI* ui);
    void OnStatusFlag();
    void OnUpdateStatusFlag(CCmdUI* ui);
    void OnUpdatePrinterCommand(CCmdUI* ui);
    void OnUpdateZoomList(CCmdUI* ui);
    void OnUpdatePageList(CCmdUI* ui);
    void OnUpdatePrinterPane(CCmdUI* ui);
    void OnUpdateLanguagePane(CCmdUI* ui);
    void OnSectionChosen();
    void OnPageChosen();
    void OnZoomChosen();
    void OnPaperChosen();
    void OnViewTree();
    void OnUpdateViewTree(CCmdUI* ui);
    void OnFullScreen();

protected:
    int OnCreate(LPCREATESTRUCT cs, CCreateContext* context) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    BOOL createBars();
    BOOL createLists();
    void readStoredZoom();
    void sendToView(UINT message, WPARAM wParam, LPARAM lParam);
    void fillPageList(int count, int current);
    void writeStatus(int part, LPCSTR text);
    void createStatusControls();
    void createProgress();
    void placeProgress();
    void refillSections();
    void stepZoom(int delta);
    void enterFullScreen();
    void leaveFullScreen();

    CStatusBar m_wndStatusBar;
    CToolBarEx m_wndMainBar;
    CToolBarEx m_wndNavigationBar;
    CComboBox m_sectionList;
    CComboBox m_pageList;
    CComboBox m_zoomList;
    CComboBox m_paperList;
    CWnd m_progress;
    CStatic m_statusText;
    CStatic m_statusIcon;
    CDockingWnd m_wndDocking;
    SECFullScreen m_fullScreen;
    CButton m_closeFullScreen;
    bool m_bBarsBeforeFullScreen[4] = {};
    HACCEL m_hAccelTable = nullptr;
    int m_nCurrentPage = 0;
    int m_nShowCommand = SW_SHOWMAXIMIZED;
    bool m_bTreeRebuilding = false;
    bool m_bTreeBuilt = false;
    CString m_strParts[3];
    CString m_strStatus;
    bool m_bStatusControls = false;
    bool m_bProgress = false;
    int m_nZoomIndex = 3;
    int m_nPageCount = 0;
    int m_nFirstPage = 0;

    DECLARE_MESSAGE_MAP()
};

// The main frame of the program, or null.
CMainFrame* GetReportMainFrame();

// Writes the status line, part 0 to 2, formatted like printf (255 characters at most).
REPORTAPP_EXPORT void SetStatusText(int part, const char* format, ...);
void SetStatusTextId(int part, UINT id);
