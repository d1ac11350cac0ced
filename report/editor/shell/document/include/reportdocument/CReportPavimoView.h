// The layout view: one printed page of the report as it will print, the
// paper with its guides, the bands of the report and section headers and
// footers with their items, and the section's tables laid out over as many
// printed pages as they need. The document, the main frame and the dialogs
// tell it what to show by window messages.
#pragma once

#include <memory>
#include <vector>

#include "reportdocument_export.h"
#include "afxui/SECZoomView.h"
#include "reportprint/PrintSelection.h"

class CBitmapItem;
class CElement;
class CPageLayout;
class CReportPavimoDoc;
class CTableContainer;
class CTextItem;
class CTableReportContents;
class CCommonPrintDlg;
struct CPrintInfo;

// What is shown: section, page in it (0 cover, 1 body), printed page of the
// body (from 1) and the zoom (a percentage, -1 full page, -2 page width, -3
// unchanged).
extern REPORTDOCUMENT_EXPORT int g_nSection;
extern REPORTDOCUMENT_EXPORT int g_nPage;
extern REPORTDOCUMENT_EXPORT int g_nSubPage;
extern REPORTDOCUMENT_EXPORT int g_nZoom;

constexpr UINT WM_SHOW_ZOOM_FULL_PAGE = 9732;
constexpr UINT WM_SHOW_ZOOM_PAGE_WIDTH = 9733;
constexpr UINT WM_SHOW_ZOOM_UNCHANGED = 9734;
// To the main frame after a page was drawn: wParam the section's printed
// pages (-1 a report cover or last page, -2 a section cover), lParam the page.
constexpr UINT WM_PAGE_SHOWN = 9297;
constexpr int kZoomFullPage = -1, kZoomPageWidth = -2, kZoomUnchanged = -3;
// The stored Zoom as a magnification: one of the list's percentages, 65534
// page width, anything else (65535 included) full page.
REPORTDOCUMENT_EXPORT int MagnificationOfStoredZoom(int stored);

// The view's print commands; the framework's own print and preview (57607
// to 57609) are handled by the view too.
constexpr UINT ID_PRINT_REPORT = 343;
constexpr UINT ID_PRINT_SETUP_REPORT = 344;
constexpr UINT ID_PREVIEW_REPORT = 345;
// The printer device's dialogs: print setup, and the print dialog that
// asks for the printer before printing.
constexpr DWORD kPrintSetupDialogFlags = 0x14000C;
constexpr DWORD kPrintDialogFlags = 6;

// An item's rectangle in a band, millimetres.
struct BandRect {
    float top = 0, left = 0, bottom = 0, right = 0;
};
// Vertical (1 top, 2 middle, 3 bottom) and horizontal (1 left, 2 centre, 3
// right) alignment of a rectangle of its own size in a band of W × H, with
// the clamps to the band after alignments 1 and 2.
void AlignInBand(BandRect& rect, int vertical, int horizontal, float bandWidth, float bandHeight);
// A bitmap's placement: free (mode 0) clamped or filling the band when
// stretched; aligned (mode 1) stretched to the height, the width, or aligned.
REPORTDOCUMENT_EXPORT void FitBitmapRect(BandRect& rect, int mode, bool stretchHeight, bool stretchWidth, int vertical,
                                         int horizontal, float bandWidth, float bandHeight);

// A line's placement: stretched to the band's height or width, then aligned
// with its absolute width and height; the line keeps its direction.
REPORTDOCUMENT_EXPORT void FitLineRect(BandRect& rect, bool stretchHeight, bool stretchWidth, int vertical,
                                       int horizontal, float bandWidth, float bandHeight);

// The printed pages of the report: per section from 0 to count - 2 whether
// its cover prints and how many body pages it has, and one (section, page,
// sub-page) per printed page.
class REPORTDOCUMENT_EXPORT CPrintedPageList {
public:
    static constexpr int kFirstEntries = 32;
    struct Entry {
        bool coverPrinted = false;
        int bodyPages = 0;
    };
    struct Position {
        int section = 0, page = 0, subPage = 0;
        bool operator==(const Position&) const = default;
    };
    std::vector<Entry> m_entries;
    std::vector<Position> m_pages;
    int m_nTotal = 0;

    // Fills the pages from the entries; the total.
    int Fill();
    // Printed page n from 0; (0, 0, 0) when there is none.
    Position GetPosition(int n) const;
    // The 1-based printed page number of the position, -1 when not printed.
    int GetPageNumber(int section, int page, int subPage) const;
};

class REPORTDOCUMENT_EXPORT CReportPavimoView : public SECZoomView {
    DECLARE_DYNCREATE(CReportPavimoView)

public:
    static constexpr int kMargin = 25;
    static constexpr int kLowestZoom = 24, kHighestZoom = 201;
    static constexpr UINT_PTR kCycleTimer = 1;
    static constexpr UINT kCycleInterval = 500;

    CReportPavimoView();
    ~CReportPavimoView() override;

    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;
    CReportPavimoDoc* GetReportDocument() const;

    void ApplyZoom();
    // The tables of the displayed section forget what they were filled with.
    void ReleaseFilledTables();
    // The page list of the whole report; -1 when a section cannot be laid out.
    int BuildPageList(HDC dc);
    // Printed pages of a table set's body; -1 on failure. `firstPage`: the
    // printed pages before the body, which its contents entries count from.
    int CountSectionPages(HDC dc, int section, int firstPage = 0);
    const CPrintedPageList* GetPageList() const { return m_pPageList.get(); }
    // The number a page number item shows.
    int PageNumberValue(int scope, int style) const;

    // The /test switch of the command line; 1 allows the test mode.
    void SetTestSwitch(int value) { m_nTestSwitch = value; }
    bool IsCycling() const { return m_bCycling; }
    int GetSectionPages() const { return m_nSectionPages; }
    int GetLayoutCount() const { return m_nLayouts; }
    CPageLayout* GetPageLayout() const { return m_pPageLayout.get(); }
    CTableContainer* GetTableContainer() const { return m_pTableContainer.get(); }

    // Printing and print preview: the commands, the print dialog's
    // messages and the framework's printing steps.
    void OnPrintReport();
    void OnPreviewReport();
    void OnPrintSetupReport();
    void OnFilePrintPreview();
    LRESULT OnPrintSelectionDone(WPARAM refresh, LPARAM cancelled);
    LRESULT OnPreviewSelectionDone(WPARAM refresh, LPARAM cancelled);
    LRESULT OnPrintLoadTemplate(WPARAM dialog, LPARAM path);
    LRESULT OnPrintPrinterChanged(WPARAM dialog, LPARAM);
    LRESULT OnPrintSaveTemplate(WPARAM, LPARAM);
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC*, CPrintInfo*) override {}
    void OnPrepareDC(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
    void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* preview) override;
    bool IsPrinting() const { return m_bPrinting; }
    const CPrintSelection* GetPrintSelection() const { return m_pPrintDataSets.get(); }
    // The print dialog while it is open, else null.
    CCommonPrintDlg* GetOpenPrintDialog() const { return m_pPrintDialog; }

    // Messages.
    LRESULT OnRelayout(WPARAM, LPARAM flags);
    LRESULT OnShowPrintedPage(WPARAM page, LPARAM force);
    LRESULT OnShowSection(WPARAM section, LPARAM force);
    LRESULT OnZoomFullPage(WPARAM, LPARAM force);
    LRESULT OnZoomPageWidth(WPARAM, LPARAM force);
    LRESULT OnZoomUnchanged(WPARAM, LPARAM force);
    LRESULT OnTimerMessage(WPARAM id, LPARAM);
    LRESULT OnSizeMessage(WPARAM, LPARAM);
    void OnRefreshFields();
    void OnTestMode();

protected:
    struct Geometry {
        float top = 0, bottom = 0, left = 0, right = 0;
        float sectionHeader = 0, sectionFooter = 0, reportHeader = 0, reportFooter = 0;
    };
    void readPageGeometry(int section, int page);
    void updateGuides();
    // `counting`: the pages of the whole report are being counted.
    void loadSectionTables(CTableContainer& container, int section, const CPrintSelection& sets, bool counting = false);
    void handContentsInput(CTableReportContents& contents, const CPrintSelection& sets, bool counting);
    void releasePagePictures(const CPrintSelection& sets);
    void fitItemsToBand(const CElement& band, float width, float height);
    void drawElementItems(HDC dc, const CElement& band, float width, float height, CPoint origin);
    void drawBands(HDC dc);
    void showPage();
    void paperChanged();
    PrintSelectionSources selectionSources() const;
    // The data sets that the tables of a layout come from: the print list
    // while printing, else the screen's.
    const CPrintSelection& layoutSets() const;
    // Printing: the command line's unattended run, the main window, the
    // print dialog opened by the print and preview commands.
    bool unattendedRun() const;
    HWND mainWindow() const;
    // A print from the command line that nobody answers.
    bool asksNothing() const;
    bool projectLoaded() const;
    void runPrintDialog(UINT closingMessage);
    // The screen shows again what it showed before printing.
    void endPrinting();
    bool tellRefusedJob(const CPrintInfo* info);

    std::unique_ptr<CTableContainer> m_pTableContainer;
    std::unique_ptr<CPageLayout> m_pPageLayout;
    bool m_bPrinting = false;
    Geometry m_geometry;
    std::unique_ptr<CPrintedPageList> m_pPageList;
    int m_nSectionPages = 0;
    int m_nMarginX = kMargin, m_nMarginY = kMargin;
    std::unique_ptr<CPrintSelection> m_pScreenDataSets;
    std::unique_ptr<CPrintSelection> m_pPrintDataSets;
    int m_nLastSection = 0xFFFF, m_nLastPage = 0xFFFF, m_nLastSubPage = 0xFFFF;
    bool m_bForceLayout = false;
    bool m_bRelayout = false;
    bool m_bAutoRefresh = false;
    bool m_bNumbersKnown = false;
    bool m_bCycling = false;
    int m_nTestSwitch = 0;
    // Layouts of the displayed section so far, for the tests of what forces one.
    int m_nLayouts = 0;
    CCommonPrintDlg* m_pPrintDialog = nullptr;
    // The screen's section, page and printed page while printing.
    int m_nSavedSection = 1, m_nSavedPage = 1, m_nSavedSubPage = 1;

    DECLARE_MESSAGE_MAP()
};
