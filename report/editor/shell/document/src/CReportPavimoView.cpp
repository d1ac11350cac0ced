/*
 * Shows one page of a report in a zoomable, scrolling window and counts the pages the report
 * prints. Message handlers set the shared globals for section, page, sub page and zoom and then
 * invalidate the window; OnDraw reads these globals, reads the page geometry, sets the guides and
 * draws the sheet, the body and the header and footer bands. Tables are paginated again when
 * section or page changes or a layout is forced, otherwise the kept container draws another sub
 * page. BuildPageList walks the sections and lays out each table set through CountSectionPages,
 * which borrows the same globals and guides and puts them back. Geometry has to be read before the
 * guides are set, and the guides before the body size is taken.
 */
#include "reportdocument/CReportPavimoView.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "afxui/CommandIds.h"
#include "afxui/Gdi.h"
#include "afxui/MessageMap.h"
#include "reportdocument/CReportPavimoDoc.h"
#include "reportitemdialogs/ReportWindows.h"
#include "reportlayout/CPageLayout.h"
#include "reportlayout/CTableContainer.h"
#include "reportlayout/ContentItems.h"
#include "reportprint/CCommonPrintDlg.h"
#include "reportshell/CDeviceInfo.h"
#include "reportshell/CStoredSetting.h"
#include "reportshell/DeviceMapping.h"
#include "reportshell/ReportText.h"
#include "reporttableitems/DisplayPreviewItem.h"
#include "reporttables/CTableCrossReference.h"
#include "reporttables/CTableReportContents.h"
#include "reporttables/PageViewTables.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"

IMPLEMENT_DYNCREATE(CReportPavimoView, SECZoomView)

int g_nSection = 1;
// Within a table set, page 0 is its cover and page 1 its body; g_nSubPage then counts from 1
// through the sheets that the body's tables fill.
int g_nPage = 1;
int g_nSubPage = 1;
// Holds either a percentage or one of the kZoom constants; ApplyZoom tells them apart.
int g_nZoom = 100;

namespace {

constexpr UINT ID_REFRESH_FIELDS = 608;
constexpr UINT ID_TEST_MODE = 609;
// The codes must stay contiguous: drawElementItems takes whatever lies from 300 to 305, and is
// neither bitmap nor line, as a text item.
constexpr int kTextCode = 300, kDateCode = 301, kTimeCode = 302, kBitmapCode = 303, kLineCode = 304,
              kPageNumberCode = 305;
constexpr int kDisplayPreviewCode = 213;
constexpr float kMmPerInch = 25.4f;
// Sections of a report: the cover first, the last page and the headers and
// footers last; pages of a table set: cover, body, headers and footers.
constexpr int kTrailingSections = 2;
constexpr int kBodyPage = 1, kHeadFootPage = 2;

// Callers get a usable object even before g_pStoredSetting is set. The pointer is tested on each
// call, so the shared store takes over as soon as it exists.
CStoredSetting& Settings() {
    static CStoredSetting own;
    return g_pStoredSetting != nullptr ? *g_pStoredSetting : own;
}

// Adding 0.5 before the cast rounds to the nearest pixel for lengths from zero up: 210 mm at 96
// dpi is 793.7 and gives 794.
int Pixels(float mm, float dpi) { return static_cast<int>(mm * dpi / kMmPerInch + 0.5f); }

float ScreenDpi() { return static_cast<float>(GetDeviceInfo().GetScreenDpiX()); }

bool IsCoverOrLastSection(const CSection& section) {
    return section.GetKind() == CSection::kCoverPage || section.GetKind() == CSection::kLastPage;
}

// A page or element that does not exist counts as height 0, which takes no room in the layout and
// makes drawBands skip the band.
float BandHeight(const CPage* page, int band) {
    const CElement* element = page != nullptr ? page->GetElement(band) : nullptr;
    return element != nullptr ? element->GetHeight() : 0.0f;
}

}  // namespace

// Placement in a band.

void AlignInBand(BandRect& rect, int vertical, int horizontal, float bandWidth, float bandHeight) {
    // The size is taken before an edge moves, because the cases below overwrite the edges it is
    // computed from. Codes 1, 2 and 3 mean near edge, centre and far edge; other codes leave that
    // direction as it was.
    const float h = rect.bottom - rect.top, w = rect.right - rect.left;
    switch (vertical) {
    case 1: rect.top = 0, rect.bottom = h; break;
    // Centring a height of 4 in a band of 10 gives top 3 and bottom 7. A height of 14 would give
    // top -2, so the top is held at 0 and the clipping below cuts the bottom to 10.
    case 2: rect.top = std::max(0.0f, (bandHeight - h) / 2), rect.bottom = rect.top + h; break;
    case 3: rect.top = std::max(0.0f, bandHeight - h), rect.bottom = bandHeight; break;
    default: break;
    }
    switch (horizontal) {
    case 1: rect.left = 0, rect.right = w; break;
    case 2: rect.left = std::max(0.0f, (bandWidth - w) / 2), rect.right = rect.left + w; break;
    case 3: rect.left = std::max(0.0f, bandWidth - w), rect.right = bandWidth; break;
    default: break;
    }
    // Only near-edge and centred items can still reach past the band here. Far-edge items already
    // end on the band's edge, and items without an alignment keep their own extent.
    if (vertical == 1 || vertical == 2) rect.bottom = std::min(rect.bottom, bandHeight);
    if (horizontal == 1 || horizontal == 2) rect.right = std::min(rect.right, bandWidth);
}

// Mode 0 keeps the item's own position and mode 1 aligns it; with another mode the rectangle comes
// back unchanged.
void FitBitmapRect(BandRect& rect, int mode, bool stretchHeight, bool stretchWidth, int vertical, int horizontal,
                   float bandWidth, float bandHeight) {
    if (mode == 0) {
        if (stretchHeight || stretchWidth) {
            // One stretch flag is enough in mode 0 to fill the band in both directions. The
            // members of BandRect run top, left, bottom, right, unlike the left, top, right,
            // bottom order of the items' GetPosition and SetPosition.
            rect = BandRect{0, 0, bandHeight, bandWidth};
        } else {
            rect.bottom = std::min(rect.bottom, bandHeight);
            rect.right = std::min(rect.right, bandWidth);
        }
        return;
    }
    if (mode != 1) return;
    // The stretched direction spans the band exactly, so it is passed on with alignment 0 and only
    // the other direction is aligned.
    if (stretchHeight && !stretchWidth) {
        rect.top = 0, rect.bottom = bandHeight;
        AlignInBand(rect, 0, horizontal, bandWidth, bandHeight);
    } else if (stretchWidth && !stretchHeight) {
        rect.left = 0, rect.right = bandWidth;
        AlignInBand(rect, vertical, 0, bandWidth, bandHeight);
    } else {
        // Reached with both stretch flags or with neither: the size is kept and both alignments
        // apply.
        AlignInBand(rect, vertical, horizontal, bandWidth, bandHeight);
    }
}

void FitLineRect(BandRect& rect, bool stretchHeight, bool stretchWidth, int vertical, int horizontal, float bandWidth,
                 float bandHeight) {
    // A line's end points carry its slope, so the rectangle may run upward or to the left.
    // AlignInBand needs ordered edges; the direction is remembered here and put back at the end. A
    // line from 8 up to 2, aligned to the top, becomes the box 0 to 6 and comes back as top 6,
    // bottom 0.
    const bool rising = rect.bottom < rect.top, leftward = rect.right < rect.left;
    BandRect box{std::min(rect.top, rect.bottom), std::min(rect.left, rect.right), std::max(rect.top, rect.bottom),
                 std::max(rect.left, rect.right)};
    if (stretchHeight) box.top = 0, box.bottom = bandHeight;
    if (stretchWidth) box.left = 0, box.right = bandWidth;
    AlignInBand(box, vertical, horizontal, bandWidth, bandHeight);
    rect.top = rising ? box.bottom : box.top;
    rect.bottom = rising ? box.top : box.bottom;
    rect.left = leftward ? box.right : box.left;
    rect.right = leftward ? box.left : box.right;
}

// The printed page list.

int CPrintedPageList::Fill() {
    // Turns the entries, one for each section in order, into one position for each printed sheet.
    // Rebuilding from an empty list lets it be called again after the entries change.
    m_pages.clear();
    const int last = static_cast<int>(m_entries.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        const Entry& entry = m_entries[static_cast<std::size_t>(i)];
        const bool tableSet = i > 0 && i < last;
        // The first and last entries are single pages and are listed as page 1; a table set's
        // cover is page 0, because its body uses page 1. Take a printed cover, a table set with a
        // printed cover and two body pages, and a printed last page: the list is {0,1,1}, {1,0,1},
        // {1,1,1}, {1,1,2}, {2,1,1}.
        if (entry.coverPrinted) m_pages.push_back({i, tableSet ? 0 : 1, 1});
        for (int j = 1; j <= entry.bodyPages; ++j) m_pages.push_back({i, 1, j});
    }
    m_nTotal = static_cast<int>(m_pages.size());
    return m_nTotal;
}

// The index starts at 0, while GetPageNumber answers from 1. An index outside the list gives a
// default Position.
CPrintedPageList::Position CPrintedPageList::GetPosition(int n) const {
    return n >= 0 && n < static_cast<int>(m_pages.size()) ? m_pages[static_cast<std::size_t>(n)] : Position{};
}

// Finds the sheet by section, page and sub page and returns its number from 1, or -1 for a page
// that is not printed, such as a suppressed cover.
int CPrintedPageList::GetPageNumber(int section, int page, int subPage) const {
    const auto found = std::find(m_pages.begin(), m_pages.end(), Position{section, page, subPage});
    return found == m_pages.end() ? -1 : static_cast<int>(found - m_pages.begin()) + 1;
}

// The view.

BEGIN_MESSAGE_MAP(CReportPavimoView, SECZoomView)
    ON_MESSAGE(WM_RELAYOUT_REPORT, OnRelayout)
    ON_MESSAGE(WM_SHOW_PRINTED_PAGE, OnShowPrintedPage)
    ON_MESSAGE(WM_SHOW_SECTION, OnShowSection)
    ON_MESSAGE(WM_SHOW_ZOOM_FULL_PAGE, OnZoomFullPage)
    ON_MESSAGE(WM_SHOW_ZOOM_PAGE_WIDTH, OnZoomPageWidth)
    ON_MESSAGE(WM_SHOW_ZOOM_UNCHANGED, OnZoomUnchanged)
    ON_MESSAGE(WM_TIMER, OnTimerMessage)
    ON_MESSAGE(WM_SIZE, OnSizeMessage)
    ON_COMMAND(ID_REFRESH_FIELDS, OnRefreshFields)
    ON_COMMAND(ID_TEST_MODE, OnTestMode)
    ON_COMMAND(ID_PRINT_REPORT, OnPrintReport)
    ON_COMMAND(ID_PREVIEW_REPORT, OnPreviewReport)
    ON_COMMAND(ID_PRINT_SETUP_REPORT, OnPrintSetupReport)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
    ON_MESSAGE(WM_PRINT_SELECTION_DONE, OnPrintSelectionDone)
    ON_MESSAGE(WM_PREVIEW_SELECTION_DONE, OnPreviewSelectionDone)
    ON_MESSAGE(WM_PRINT_LOAD_TEMPLATE, OnPrintLoadTemplate)
    ON_MESSAGE(WM_PRINT_PRINTER_CHANGED, OnPrintPrinterChanged)
    ON_MESSAGE(WM_PRINT_SAVE_TEMPLATE, OnPrintSaveTemplate)
END_MESSAGE_MAP()

CReportPavimoView::CReportPavimoView() = default;

// The main window's placement is kept for the next start.
CReportPavimoView::~CReportPavimoView() {
    if (const HWND main = GetReportMainWindow()) {
        WINDOWPLACEMENT placement{};
        // GetWindowPlacement requires the length to be filled in beforehand. If the call fails,
        // the placement stored earlier is kept.
        placement.length = sizeof placement;
        if (::GetWindowPlacement(main, &placement)) Settings().SetPosition(placement);
    }
    // The list is built again first: the report may have changed since the last draw.
    if (GetReportDocument() != nullptr) {
        BuildPrintSelection(m_pScreenDataSets, selectionSources(), false);
        releasePagePictures(*m_pScreenDataSets);
    }
    // The registration is cleared only while it still names this window, so that another view
    // which has registered since keeps its own.
    if (GetLayoutViewWindow() == m_hWnd && m_hWnd != nullptr) SetLayoutViewWindow(nullptr);
}

CReportPavimoDoc* CReportPavimoView::GetReportDocument() const { return dynamic_cast<CReportPavimoDoc*>(GetDocument()); }

// The result holds pointers into the document, among them the address of its panel page list, so
// it must be used while the document lives. Without a document the fields keep their defaults.
PrintSelectionSources CReportPavimoView::selectionSources() const {
    PrintSelectionSources sources;
    if (CReportPavimoDoc* document = GetReportDocument()) {
        sources.templatePath = document->m_strTemplatePath;
        sources.report = document->m_pReport;
        sources.graph = document->m_pGraph;
        sources.project = document->m_pProject;
        sources.panelPages = &document->m_panelPages;
    }
    return sources;
}

// Brings the page layout and the scroll range in line with the paper of the current device.
// ApplyZoom divides by the scroll range for the page width zoom, so this has to run before it when
// the paper changes.
void CReportPavimoView::paperChanged() {
    const CDeviceInfo& device = GetDeviceInfo();
    const int width = Pixels(device.GetPageWidth(), ScreenDpi());
    const int height = Pixels(device.GetPageHeight(), ScreenDpi());
    if (m_pPageLayout) {
        m_pPageLayout->SetResolution(ScreenDpi(), ScreenDpi());
        m_pPageLayout->SetPageSize(width, height);
    }
    // The sheet starts one margin in from the top left corner, so the scroll range is the paper
    // plus that one margin in each direction.
    SetScrollSizes(MM_TEXT, CSize(width + m_nMarginX, height + m_nMarginY));
}

void CReportPavimoView::OnInitialUpdate() {
    SetLayoutViewWindow(m_hWnd);
    g_nSubPage = 1;
    m_pTableContainer.reset();
    // These values match no section or page set here, and the container is empty as well, so the
    // first draw does a full layout.
    m_nLastSection = m_nLastPage = m_nLastSubPage = 0xFFFF;
    m_bForceLayout = false;
    // The margins and the page layout must exist before paperChanged below, which adds the margins
    // to the scroll size and passes the paper size on to the layout.
    m_nMarginX = m_nMarginY = kMargin;
    m_pPageLayout = std::make_unique<CPageLayout>();
    m_pPageLayout->SetOrigin(kMargin, kMargin);
    m_pPageLayout->SetZoom(100);
    // A new template has no printer of its own: it lays out on the system's
    // default printer and its paper (a template read takes its own, a
    // printer already chosen stays).
    GetDeviceInfo().UseDefaultPrinter();
    paperChanged();
    // The printer a template is first laid out on is no change of it.
    if (CReportPavimoDoc* document = GetReportDocument(); document != nullptr && !document->IsModified())
        document->SetModifiedFlag(FALSE);
    SECZoomView::OnInitialUpdate();
    g_nSection = 1, g_nPage = 1, g_nSubPage = 1;
    SetZoomMode(SEC_ZOOMNORMAL);
    SetZoomMinMaxPercent(kLowestZoom, kHighestZoom);
    int zoom = 100;
    // Without a stored zoom, g_nZoom keeps the value it already has.
    if (Settings().GetZoom(zoom)) g_nZoom = MagnificationOfStoredZoom(zoom);
    ApplyZoom();
    Invalidate();
    m_bCycling = false;
    ::SetTimer(m_hWnd, kCycleTimer, kCycleInterval, nullptr);
    if (CReportPavimoDoc* document = GetReportDocument()) document->m_bViewReady = true;
}

// Maps the stored number to a percentage or a zoom mode: 120 stays 120, 65534 becomes the page
// width, and a number outside the list, such as 90, becomes the full page.
int MagnificationOfStoredZoom(int stored) {
    constexpr int kPercents[] = {25, 50, 75, 100, 120, 150, 200};
    constexpr int kStoredPageWidth = 65534;
    for (int percent : kPercents)
        if (percent == stored) return percent;
    return stored == kStoredPageWidth ? kZoomPageWidth : kZoomFullPage;
}

// Puts g_nZoom into effect. With kZoomUnchanged no branch is taken and the present magnification
// stays.
void CReportPavimoView::ApplyZoom() {
    if (g_nZoom == kZoomPageWidth) {
        CRect client;
        GetClientRect(&client);
        const int paper = m_totalSize.cx;  // the paper's width and the margin
        SetZoomMode(SEC_ZOOMNORMAL);
        // A client area 500 pixels wide and a scroll width of 1000 give 50 percent. The integer
        // division yields 0 for a window with no width, and then the magnification is left alone.
        const int percent = paper > 0 ? client.Width() * 100 / paper : 0;
        if (percent != 0) ZoomPercent(percent);
    } else if (g_nZoom == kZoomFullPage) {
        SetZoomMode(SEC_ZOOMFIT);
    } else if (g_nZoom != kZoomUnchanged) {
        SetZoomMode(SEC_ZOOMNORMAL);
        ZoomPercent(g_nZoom);
    }
}

// The tables are rebuilt after this, so the container that points at them
// goes too; the next draw lays the section out again.
void CReportPavimoView::ReleaseFilledTables() {
    if (m_pTableContainer) m_pTableContainer->ReleaseTables();
    m_pTableContainer.reset();
    m_bForceLayout = true;
}

// Messages.

LRESULT CReportPavimoView::OnRelayout(WPARAM, LPARAM flags) {
    // The flags are separate bits: one forces the tables to be laid out again, the other takes
    // over a new paper size. The paper comes before ApplyZoom, which needs the new scroll width.
    m_bForceLayout = (flags & kRegenerateContents) != 0;
    if (flags & kRecomputeScrollSize) paperChanged();
    ApplyZoom();
    Invalidate();
    return 0;
}

void CReportPavimoView::showPage() { Invalidate(); }

LRESULT CReportPavimoView::OnShowPrintedPage(WPARAM page, LPARAM force) {
    if (force != 0) m_bForceLayout = true;
    // This is the sheet within the current section, not a number in the whole report. OnDraw does
    // not treat a change of sub page as a reason for a new layout, so paging reuses the finished
    // pagination unless a layout is forced.
    g_nSubPage = static_cast<int>(page);
    ScrollToPosition(CPoint(0, 0));
    showPage();
    return 0;
}

LRESULT CReportPavimoView::OnShowSection(WPARAM section, LPARAM force) {
    if (force != 0) m_bForceLayout = true;
    // The old sub page belongs to the pagination of the section being left, so the new one starts
    // at its first sheet. The changed section alone makes OnDraw lay out again; the force flag
    // matters when the same section is shown once more.
    g_nSubPage = 1;
    g_nSection = static_cast<int>(section);
    ScrollToPosition(CPoint(0, 0));
    showPage();
    return 0;
}

LRESULT CReportPavimoView::OnZoomFullPage(WPARAM, LPARAM force) {
    if (force != 0) m_bForceLayout = true;
    // The mode itself is kept rather than the resulting percentage, so that OnSizeMessage can work
    // out the magnification again for a new window size.
    g_nZoom = kZoomFullPage;
    ApplyZoom();
    showPage();
    return 0;
}

LRESULT CReportPavimoView::OnZoomPageWidth(WPARAM, LPARAM force) {
    if (force != 0) m_bForceLayout = true;
    g_nZoom = kZoomPageWidth;
    ApplyZoom();
    showPage();
    return 0;
}

LRESULT CReportPavimoView::OnZoomUnchanged(WPARAM, LPARAM force) {
    if (force != 0) m_bForceLayout = true;
    // The present magnification becomes a fixed one: ApplyZoom does nothing for this mode, and
    // OnSizeMessage no longer rescales the page.
    g_nZoom = kZoomUnchanged;
    ScrollToPosition(CPoint(0, 0));
    showPage();
    return 0;
}

LRESULT CReportPavimoView::OnSizeMessage(WPARAM wParam, LPARAM lParam) {
    SECZoomView::OnSizeMessage(wParam, lParam);  // the scroll bars follow the window
    // Only these two modes depend on the size of the window; a fixed percentage stays right when
    // the window is resized.
    if (g_nZoom == kZoomFullPage || g_nZoom == kZoomPageWidth) {
        ApplyZoom();
        Invalidate();
    }
    return 0;
}

// The test mode pages through the section: page n is followed by 1.
LRESULT CReportPavimoView::OnTimerMessage(WPARAM id, LPARAM) {
    // The timer is started once with the view and m_bCycling decides whether a tick counts. The
    // page count must be above zero since it is the divisor below: with 3 pages, 1 goes to 2 and 3
    // goes back to 1.
    if (id == kCycleTimer && m_bCycling && m_nSectionPages > 0) {
        g_nSubPage = g_nSubPage % m_nSectionPages + 1;
        showPage();
    }
    return 0;
}

void CReportPavimoView::OnRefreshFields() {
    // The flag holds for one refresh: the next layout builds the page list while it is set, and
    // OnDraw clears it when it has drawn to the end.
    m_bAutoRefresh = true;
    OnRelayout(0, kRegenerateContents);
}

void CReportPavimoView::OnTestMode() {
    // The command has no effect unless the test switch is set to 1.
    if (m_nTestSwitch != 1) return;
    m_bCycling = !m_bCycling;
    ::MessageBox(m_hWnd, LoadReportText(m_bCycling ? IDS_TEST_MODE_STARTED : IDS_TEST_MODE_TERMINATED).GetString(), nullptr,
                 MB_OK);
}

// Geometry.

void CReportPavimoView::readPageGeometry(int sectionIndex, int pageIndex) {
    // Starting from zeros means that a section or page that cannot be found leaves no margins and
    // no bands of the page read before.
    m_geometry = Geometry{};
    CReportPavimoDoc* document = GetReportDocument();
    CReport* report = document != nullptr ? document->m_pReport : nullptr;
    const CSection* section = report != nullptr ? report->GetSection(sectionIndex) : nullptr;
    const CPage* page = section != nullptr ? section->GetPage(pageIndex) : nullptr;
    if (page == nullptr) return;
    page->GetMargins(&m_geometry.left, &m_geometry.top, &m_geometry.right, &m_geometry.bottom);
    // The cover and the last page have margins but no header or footer bands, so their band
    // heights stay 0.
    if (IsCoverOrLastSection(*section)) return;
    int sectionHeader = 0, sectionFooter = 0, reportHeader = 0, reportFooter = 0;
    page->GetSectionHeadFoot(&sectionHeader, &sectionFooter);
    page->GetReportHeadFoot(&reportHeader, &reportFooter);
    // The section's own header and footer are elements 0 and 1 of its third page; those of the
    // whole report are elements 0 and 1 of the first page of the report's last section. The page's
    // flags decide which of them take up room.
    const CPage* headFoot = section->GetPage(kHeadFootPage);
    const CSection* last = report->GetSection(report->GetSectionCount() - 1);
    const CPage* reportHeadFoot = last != nullptr ? last->GetPage(0) : nullptr;
    m_geometry.sectionHeader = sectionHeader ? BandHeight(headFoot, 0) : 0;
    m_geometry.sectionFooter = sectionFooter ? BandHeight(headFoot, 1) : 0;
    m_geometry.reportHeader = reportHeader ? BandHeight(reportHeadFoot, 0) : 0;
    m_geometry.reportFooter = reportFooter ? BandHeight(reportHeadFoot, 1) : 0;
}

// Turns m_geometry into guides in millimetres from the top left corner of the paper, so
// readPageGeometry has to run first. Callers ask the page layout for the body size after this.
void CReportPavimoView::updateGuides() {
    paperChanged();
    const CDeviceInfo& device = GetDeviceInfo();
    const Geometry& g = m_geometry;
    const float width = device.GetPageWidth(), height = device.GetPageHeight();
    m_pPageLayout->SetVerticalGuide(0, g.left, FALSE);
    m_pPageLayout->SetVerticalGuide(1, width - g.right, FALSE);
    // The horizontal guides run from top to bottom: top margin, end of report header, end of
    // section header, start of section footer, start of report footer, bottom margin. On paper 297
    // high with margins of 10, headers of 15 and 5, a section footer of 5 and a report footer of
    // 10, they lie at 10, 25, 30, 272, 277 and 287.
    m_pPageLayout->SetHorizontalGuide(0, g.top, FALSE);
    m_pPageLayout->SetHorizontalGuide(1, g.top + g.reportHeader, FALSE);
    m_pPageLayout->SetHorizontalGuide(2, g.top + g.reportHeader + g.sectionHeader, FALSE);
    m_pPageLayout->SetHorizontalGuide(3, height - g.bottom - g.reportFooter - g.sectionFooter, FALSE);
    m_pPageLayout->SetHorizontalGuide(4, height - g.bottom - g.reportFooter, FALSE);
    m_pPageLayout->SetHorizontalGuide(5, height - g.bottom, FALSE);
}

// Tables.

// The data sets of the section go into the container: every table kind
// whose item holds one table, the draft page view (204) as the others; the
// display preview puts its page pictures in itself.
// The contents table shows its placeholder until the report is counted or
// printed; while pages are counted it lists the placed tables.
void CReportPavimoView::handContentsInput(CTableReportContents& contents, const CPrintSelection& sets, bool counting) {
    CReportPavimoDoc* document = GetReportDocument();
    if (document == nullptr) return;
    // The list lives in the document because the contents table is given a pointer to it, which a
    // local list would leave dangling.
    CPreviewList& preview = document->m_contentsPreview;
    preview.entries.clear();
    // Unticked data sets are listed too, along with their state; the list covers the whole
    // selection and not just the section being laid out.
    for (const auto& set : sets.m_dataSets)
        preview.entries.push_back({set->m_nSectionIndex, set->m_nKind, set->m_bChecked != 0, set->m_pTableItem});
    preview.panelPages = static_cast<int>(sets.m_panelPages.size());
    const bool ready = m_bPrinting || counting || m_bAutoRefresh;
    contents.SetContentsInput(ready ? 1 : 0, counting ? &preview : nullptr, &document->m_contents);
}

// Fills the container with the ticked tables of one section, in the order of the selection. The
// container gets pointers to tables that belong to the report's items, so one table can be in the
// shown container and in a counting one.
void CReportPavimoView::loadSectionTables(CTableContainer& container, int section, const CPrintSelection& sets,
                                          bool counting) {
    CReportPavimoDoc* document = GetReportDocument();
    for (const auto& set : sets.m_dataSets) {
        if (set->m_nSectionIndex != section || !set->m_bChecked || set->m_pTableItem == nullptr) continue;
        if (set->m_nKind == kDisplayPreviewCode) {
            auto* preview = dynamic_cast<CTableMirakPageViewItem*>(set->m_pTableItem);
            if (preview == nullptr) continue;
            int chosen[CTableMirakPageViewItem::kDataSetCount] = {};
            const int order[] = {CTableMirakPageViewItem::kPagePicture, CTableMirakPageViewItem::kKeyMacros,
                                 CTableMirakPageViewItem::kPictures, CTableMirakPageViewItem::kTouchCells,
                                 CTableMirakPageViewItem::kVariables, CTableMirakPageViewItem::kRecipes};
            // Runs in step with the order array above: a ticked subitem whose kind is kinds[k]
            // switches on chosen[order[k]]. Kind 221, for example, is at index 2 and so switches
            // on kPictures. An entry added to one array needs its partner in the other.
            const int kinds[] = {213, 220, 221, 222, 223, 224};
            for (const auto& sub : set->m_subitems)
                for (int k = 0; k < 6; ++k)
                    if (sub->m_nKind == kinds[k] && sub->m_bChecked) chosen[order[k]] = 1;
            CUIntArray pages;
            for (const UINT page : sets.m_panelPages) pages.Add(page);
            preview->AppendPrintTables(container, chosen, pages, document != nullptr ? document->m_pProject : nullptr);
            continue;
        }
        CRpTable* table = set->m_pTableItem->GetTable();
        if (table == nullptr) continue;
        // The cross reference lists the chosen panel pages.
        if (auto* references = dynamic_cast<CTableCrossReference*>(table); references != nullptr && document != nullptr) {
            // The table receives the address of this array, so the pages are copied into the
            // document's own list instead of a local one. The list is emptied first, or pages from
            // earlier layouts would pile up.
            document->m_chosenPanelPages.RemoveAll();
            for (const UINT page : sets.m_panelPages) document->m_chosenPanelPages.Add(page);
            references->SetPageSelection(&document->m_chosenPanelPages);
        }
        // The input has to be set before pagination, which takes place after this function has
        // filled the container.
        if (auto* contents = dynamic_cast<CTableReportContents*>(table)) handContentsInput(*contents, sets, counting);
        container.AddTable(table);
    }
}

// The draft page views of the table sets let go of their page pictures; the
// display preview's page tables free theirs after every drawing already.
void CReportPavimoView::releasePagePictures(const CPrintSelection& sets) {
    for (const auto& set : sets.m_dataSets) {
        if (set->m_pTableItem == nullptr) continue;
        // An item without a table passes through here harmlessly, since dynamic_cast of a null
        // pointer gives null.
        if (auto* draft = dynamic_cast<CTableDraftPageView*>(set->m_pTableItem->GetTable())) draft->ClearPictures();
    }
}

// Lays out the body of one section in a container of its own and returns the number of sheets, or
// a negative number if pagination fails. The section must exist in the report. firstPage is the
// number of sheets printed before the body: a body that begins on sheet 3 gets 2.
int CReportPavimoView::CountSectionPages(HDC dc, int section, int firstPage) {
    // The window draws from these globals, so they are saved here and put back before returning.
    const int shownSection = g_nSection, shownPage = g_nPage;
    g_nSection = section, g_nPage = kBodyPage;
    readPageGeometry(section, kBodyPage);
    updateGuides();
    CTableContainer container;
    container.SetBodyWidth(m_pPageLayout->GetBodyWidth(FALSE));
    container.SetBodyHeight(m_pPageLayout->GetBodyHeight(FALSE));
    container.SetBodyOrigin(m_geometry.left, m_geometry.top + m_geometry.reportHeader + m_geometry.sectionHeader);
    BuildPrintSelection(m_pScreenDataSets, selectionSources(), false);
    loadSectionTables(container, section, layoutSets(), true);
    releasePagePictures(layoutSets());
    CReportPavimoDoc* document = GetReportDocument();
    CContentsRequest request;
    if (document != nullptr) {
        request.collector = &document->m_contents;
        request.sectionKey = section;
        request.sectionFirstPage = firstPage;
        request.sectionCaption = document->m_pReport->GetSection(section)->GetName();
    }
    auto paginate = [&] {
        return container.Paginate(dc, document != nullptr ? document->m_pProject : nullptr,
                                  document != nullptr ? &request : nullptr);
    };
    const int pages = document != nullptr ? document->FillTables(paginate) : paginate();
    // There is no return before this point, so a failed count restores the shown page as well.
    // Geometry and guides are read again because OnDraw takes the body size from them right after
    // the page list is built.
    g_nSection = shownSection, g_nPage = shownPage;
    readPageGeometry(g_nSection, g_nPage);
    updateGuides();
    return pages;
}

// Counts the sheets of the whole report and builds the list that page numbers are looked up in.
// Returns the total, 0 without a report, or -1 if a section cannot be paginated; in that case the
// new list has no positions.
int CReportPavimoView::BuildPageList(HDC dc) {
    m_pPageList = std::make_unique<CPrintedPageList>();
    CReportPavimoDoc* document = GetReportDocument();
    CReport* report = document != nullptr ? document->m_pReport : nullptr;
    if (report == nullptr) return 0;
    // Emptied once before the loop, because each table set is given this same collector; clearing
    // it for each section would lose the entries of the earlier ones.
    document->m_contents.m_entries.clear();
    // Covers count as suppressed unless the stored setting says otherwise.
    int suppress = 1;
    Settings().GetSuppressCoverPages(suppress);
    // The very last section only holds the report's header and footer and is not printed by
    // itself. With 5 sections, 0 is the cover, 1 and 2 are table sets, and 3 is the last page.
    const int last = report->GetSectionCount() - kTrailingSections;
    // The contents lists each table at its page in the whole report.
    int printedBefore = 0;
    for (int i = 0; i <= last; ++i) {
        const CSection* section = report->GetSection(i);
        CPrintedPageList::Entry entry;
        const bool tableSet = i > 0 && i < last;
        // A table set is printed even when its cover is hidden, so its flag sits on the cover
        // page; for the report's cover and last page the section itself carries the flag.
        const bool hidden = tableSet ? section->GetPage(0) != nullptr && section->GetPage(0)->IsCoverHidden() != 0
                                     : section->IsHidden() != 0;
        entry.coverPrinted = !hidden && suppress == 0;
        // The cover is counted before the body, so that the body's first sheet follows it. With a
        // printed report cover and a printed section cover, CountSectionPages gets 2; after 3 body
        // sheets the next section starts from 5.
        if (entry.coverPrinted) ++printedBefore;
        if (tableSet) {
            entry.bodyPages = CountSectionPages(dc, i, printedBefore);
            if (entry.bodyPages < 0) return -1;
            printedBefore += entry.bodyPages;
        }
        m_pPageList->m_entries.push_back(entry);
    }
    return m_pPageList->Fill();
}

// Scope 0 means the whole report, otherwise the section; style 0 means the total, otherwise the
// current sheet. Until the report is printed or its numbers are known, the value is 1. A page
// outside the printed list gives -1 as its number in the report.
int CReportPavimoView::PageNumberValue(int scope, int style) const {
    if (!(m_bPrinting || m_bNumbersKnown)) return 1;
    const bool report = scope == 0, total = style == 0;
    if (report && total) return m_pPageList ? m_pPageList->m_nTotal : 1;
    if (report) return m_pPageList ? m_pPageList->GetPageNumber(g_nSection, g_nPage, g_nSubPage) : 1;
    return total ? m_nSectionPages : g_nSubPage;
}

// Drawing.

// A line or a picture takes the place its band gives it; that the band's
// items moved there when drawn is one fit, and no change of the template.
void CReportPavimoView::fitItemsToBand(const CElement& band, float width, float height) {
    // The moves are collected first and carried out together, so the document is involved once for
    // a band, and not at all when the items already lie where they belong.
    std::vector<std::function<void()>> moves;
    auto noteMove = [&moves](auto& item, const BandRect& rect) {
        BandRect was;
        item.GetPosition(was.left, was.top, was.right, was.bottom);
        if (was.left == rect.left && was.top == rect.top && was.right == rect.right && was.bottom == rect.bottom) return;
        // The item is captured by reference and the rectangle by value: the rectangle is a local
        // of the loop below, while the item belongs to the band and outlives these calls.
        moves.push_back([&item, rect] { item.SetPosition(rect.left, rect.top, rect.right, rect.bottom); });
    };
    for (int i = 0; i < band.GetItemCount(); ++i) {
        CBasicItem* item = band.GetItem(i);
        BandRect rect;
        // The type code alone justifies the static_cast, so an item that reports this code must be
        // a CBitmapItem; the same holds for lines and CLineItem.
        if (item->GetType() == kBitmapCode) {
            auto* bitmap = static_cast<CBitmapItem*>(item);
            bitmap->GetPosition(rect.left, rect.top, rect.right, rect.bottom);
            FitBitmapRect(rect, bitmap->IsAligned() ? 1 : 0, bitmap->GetFitTopBottom() != 0, bitmap->GetFitLeftRight() != 0,
                          bitmap->GetVerticalAlignment(), bitmap->GetHorizontalAlignment(), width, height);
            noteMove(*bitmap, rect);
        } else if (item->GetType() == kLineCode) {
            auto* line = static_cast<CLineItem*>(item);
            line->GetPosition(rect.left, rect.top, rect.right, rect.bottom);
            FitLineRect(rect, line->GetFitTopBottom() != 0, line->GetFitLeftRight() != 0, line->GetVerticalAlignment(),
                        line->GetHorizontalAlignment(), width, height);
            noteMove(*line, rect);
        }
    }
    if (moves.empty()) return;
    auto place = [&moves] {
        for (const auto& move : moves) move();
    };
    if (CReportPavimoDoc* document = GetReportDocument()) document->FitToBand(place);
    else place();
}

void CReportPavimoView::drawElementItems(HDC dc, const CElement& band, float width, float height, CPoint origin) {
    const CMappingRecord mapping{ScreenDpi(), ScreenDpi(), 100, origin.x, origin.y};
    // Pictures and lines have to be in place before the loop draws them; text is placed within the
    // loop, since its size can depend on what it shows.
    fitItemsToBand(band, width, height);
    for (int i = 0; i < band.GetItemCount(); ++i) {
        CBasicItem* item = band.GetItem(i);
        const int type = item->GetType();
        if (type == kBitmapCode) {
            auto* bitmap = static_cast<CBitmapItem*>(item);
            bitmap->ApplyMapping(mapping);
            bitmap->DrawImage(dc, CTableCell::kStretched);
        } else if (type == kLineCode) {
            auto* drawn = static_cast<CLineItem*>(item);
            drawn->ApplyMapping(mapping);
            drawn->Draw(dc);
        } else if (type >= kTextCode && type <= kPageNumberCode) {
            auto* text = static_cast<CTextItem*>(item);
            // The value or field text is set before the size is fitted, because the fit has to
            // measure the text that will be drawn.
            if (type == kPageNumberCode) {
                auto* number = static_cast<CPagenumItem*>(item);
                number->SetValue(PageNumberValue(number->GetScope(), number->GetStyle()));
            } else if (type == kTextCode && text->GetUsesField()) {
                text->RefreshFieldText();
            }
            text->ApplyMapping(mapping);
            // Fitting can change the rectangle, so the position is read after it and aligned
            // afterwards. In the opposite order, a centred text would be centred by its old width.
            if (text->GetFitToText()) text->FitToText(dc, width);
            BandRect rect;
            text->GetPosition(rect.left, rect.top, rect.right, rect.bottom);
            AlignInBand(rect, text->GetVerticalAlignment(), text->GetHorizontalAlignment(), width, height);
            text->SetPosition(rect.left, rect.top, rect.right, rect.bottom);
            text->Draw(dc);
        }
    }
}

// OnDraw calls this after checking the document, the report and the section, and after reading the
// geometry. Sections without bands do not come here.
void CReportPavimoView::drawBands(HDC dc) {
    CReportPavimoDoc* document = GetReportDocument();
    CReport* report = document->m_pReport;
    const CSection* section = report->GetSection(g_nSection);
    const CSection* last = report->GetSection(report->GetSectionCount() - 1);
    const float width = GetDeviceInfo().GetPageWidth() - m_geometry.left - m_geometry.right;
    const float dpi = ScreenDpi();
    // Items in a band have positions relative to the band, so each band gets its own origin in
    // pixels, moved by the margin around the sheet.
    auto originAt = [&](float topMm) {
        return CPoint(Pixels(m_geometry.left, dpi) + m_nMarginX, Pixels(topMm, dpi) + m_nMarginY);
    };
    const float height = GetDeviceInfo().GetPageHeight();
    const CPage* headFoot = section->GetPage(kHeadFootPage);
    const CPage* reportHeadFoot = last != nullptr ? last->GetPage(0) : nullptr;
    const struct {
        const CPage* page;
        int band;
        float bandHeight;
        float top;
    } bands[] = {
        {reportHeadFoot, 0, m_geometry.reportHeader, m_geometry.top},
        {headFoot, 0, m_geometry.sectionHeader, m_geometry.top + m_geometry.reportHeader},
        {headFoot, 1, m_geometry.sectionFooter, height - m_geometry.bottom - m_geometry.reportFooter - m_geometry.sectionFooter},
        {reportHeadFoot, 1, m_geometry.reportFooter, height - m_geometry.bottom - m_geometry.reportFooter},
    };
    // Footer tops are measured up from the bottom edge, with the section footer above the report
    // footer, matching the guides. A band switched off for the page has height 0 and is skipped,
    // though its element may exist.
    for (const auto& b : bands) {
        const CElement* element = b.page != nullptr ? b.page->GetElement(b.band) : nullptr;
        if (element != nullptr && b.bandHeight > 0) drawElementItems(dc, *element, width, b.bandHeight, originAt(b.top));
    }
}

void CReportPavimoView::OnDraw(CDC* cdc) {
    CReportPavimoDoc* document = GetReportDocument();
    const HDC dc = cdc != nullptr ? cdc->m_hDC : nullptr;
    if (dc == nullptr || document == nullptr || document->m_pReport == nullptr || !m_pPageLayout) return;
    // While printing, the window shows nothing; printer pages draw.
    const bool printing = cdc->IsPrinting() != FALSE;
    if (m_bPrinting && !printing) return;
    // Paper size comes from the device information, so nothing is drawn while no printer is
    // reported.
    if (GetDeviceInfo().EnumPrinters() <= 0 || g_nSection < 0 || g_nPage < 0) return;
    CReport* report = document->m_pReport;
    const CSection* section = report->GetSection(g_nSection);
    if (section == nullptr || section->GetPageCount() == 0) return;
    // The sub page is left out on purpose of the test: turning to another sheet of the same body
    // needs no new pagination. An empty container also counts, which covers ReleaseFilledTables
    // and a draw that stopped halfway.
    m_bRelayout = !(g_nSection == m_nLastSection && g_nPage == m_nLastPage) || m_bForceLayout || !m_pTableContainer;
    int autoRefresh = 0;
    if (m_bRelayout && Settings().GetEnableAutoRefresh(autoRefresh) && autoRefresh != 0) m_bAutoRefresh = true;
    // A new layout can change the page count, so numbers from an earlier count no longer hold
    // unless this layout counts again.
    if (m_bRelayout && !m_bAutoRefresh) m_bNumbersKnown = false;
    m_bForceLayout = false;
    m_nLastSection = g_nSection;
    BuildPrintSelection(m_pScreenDataSets, selectionSources(), false);
    // Page pictures are kept while the same sheet is merely repainted and released once another
    // sheet or a new layout is due.
    if (g_nSubPage != m_nLastSubPage || m_bRelayout) releasePagePictures(layoutSets());
    const float dpi = ScreenDpi();
    GetReportDeviceMapping() = CReportDeviceMapping{dpi, dpi, m_nMarginX, m_nMarginY};
    readPageGeometry(g_nSection, g_nPage);
    updateGuides();
    if (m_bRelayout) {
        // The old container goes before the pages are counted, since counting paginates the same
        // tables in other containers. If the count fails, the draw ends here and the empty
        // container makes the next draw lay out again.
        m_pTableContainer.reset();
        if (m_bAutoRefresh && !m_bPrinting && BuildPageList(dc) < 0) return;
        m_pTableContainer = std::make_unique<CTableContainer>();
        m_pTableContainer->SetBodyWidth(m_pPageLayout->GetBodyWidth(FALSE));
        m_pTableContainer->SetBodyHeight(m_pPageLayout->GetBodyHeight(FALSE));
        m_pTableContainer->SetBodyOrigin(m_geometry.left, m_geometry.top + m_geometry.reportHeader + m_geometry.sectionHeader);
        loadSectionTables(*m_pTableContainer, g_nSection, layoutSets());
    }
    const CSize total = GetTotalSize();
    const HBRUSH workspace = ::GetSysColorBrush(COLOR_APPWORKSPACE);
    // Reaches three times the scroll size beyond the origin and nine times to the right and down,
    // so the background also covers what shows around the sheet at a low zoom.
    const RECT behind{-3 * total.cx, -3 * total.cy, 9 * total.cx, 9 * total.cy};
    // The workspace, the sheet's frame and shadow and the guides are the
    // screen's: a printed page has the report only.
    if (!printing) {
        ::FillRect(dc, &behind, workspace);
        m_pPageLayout->DrawPage(dc);
    }
    m_pPageLayout->SetShowGuides(!printing && Settings().GetViewPageGridlines() ? 1 : 0);
    // With no window to report to while printing, the main window gets no page messages for
    // printer pages.
    const HWND main = printing ? nullptr : GetReportMainWindow();
    const CPage* page = section->GetPage(g_nPage);
    const float printableWidth = GetDeviceInfo().GetPageWidth() - m_geometry.left - m_geometry.right;
    const float printableHeight = GetDeviceInfo().GetPageHeight() - m_geometry.top - m_geometry.bottom;
    const CPoint bodyOrigin(Pixels(m_geometry.left, dpi) + m_nMarginX, Pixels(m_geometry.top, dpi) + m_nMarginY);
    // Covers and the last page have no tables: their items are free in element 0 and are placed
    // against the whole area within the margins.
    if (IsCoverOrLastSection(*section) || g_nPage == 0) {
        if (page != nullptr && page->GetElement(0) != nullptr)
            drawElementItems(dc, *page->GetElement(0), printableWidth, printableHeight, bodyOrigin);
        // Here -2 reports the cover of a table set and -1 the report's cover or last page; for a
        // body, the message carries the section's page count and the current sub page.
        if (main != nullptr) ::SendMessage(main, WM_PAGE_SHOWN, static_cast<WPARAM>(g_nPage == 0 && !IsCoverOrLastSection(*section) ? -2 : -1), -1);
    } else {
        // Pagination must come before DrawPage and is done once for a container. Moving from a
        // set's cover to its body changes g_nPage and so forces a new layout, which is why the
        // container built but not paginated for a cover is not used to draw a body.
        if (m_bRelayout) {
            m_nSectionPages =
                document->FillTables([&] { return m_pTableContainer->Paginate(dc, document->m_pProject, nullptr); });
            ++m_nLayouts;
        }
        m_pTableContainer->DrawPage(dc, g_nSubPage, document->m_pProject);
        if (main != nullptr) ::SendMessage(main, WM_PAGE_SHOWN, static_cast<WPARAM>(m_nSectionPages), g_nSubPage);
    }
    if (!IsCoverOrLastSection(*section)) drawBands(dc);
    m_pPageLayout->DrawGuides(dc);
    // The sub page and page are recorded only after drawing, so the tests above compare against
    // what was really shown.
    m_nLastSubPage = g_nSubPage;
    m_nLastPage = g_nPage;
    if (m_bAutoRefresh) m_bNumbersKnown = true;
    m_bAutoRefresh = false;
}
