// The layout view's printing: the print and preview commands with the print
// dialog, the dialog's messages, the framework's printing steps that draw
// each printed page through OnDraw, and how an unattended run ends.
#include <algorithm>

#include "afxui/CPrintInfo.h"
#include "afxui/CommandIds.h"
#include "reportdocument/CReportPavimoDoc.h"
#include "reportdocument/CReportPavimoView.h"
#include "reportitemdialogs/ReportWindows.h"
#include "reportlayout/CPageLayout.h"
#include "reportprint/CCommonPrintDlg.h"
#include "reportprinting/CRPPreviewView.h"
#include "reportprinting/UnattendedRun.h"
#include "reportshell/CDeviceInfo.h"
#include "reportshell/CFieldContainer.h"
#include "reportshell/CStoredSetting.h"
#include "reportshell/ReportText.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"
#include "win32/file.h"

namespace {

void tell(HWND owner, UINT text) { ::MessageBox(owner, LoadReportText(text).GetString(), nullptr, MB_OK); }

int screenPixels(float mm) {
    const float dpi = static_cast<float>(GetDeviceInfo().GetScreenDpiX());
    return static_cast<int>(mm * dpi / 25.4f + 0.5f);
}

// The paper as the screen lays it out (from its origin, in screen pixels)
// onto the printer's page of width x height pixels.
void mapPaperOnto(HDC printer, CPoint origin, int width, int height) {
    const CDeviceInfo& device = GetDeviceInfo();
    ::SetMapMode(printer, MM_ANISOTROPIC);
    ::SetWindowOrgEx(printer, origin.x, origin.y, nullptr);
    ::SetWindowExtEx(printer, screenPixels(device.GetPageWidth()), screenPixels(device.GetPageHeight()), nullptr);
    ::SetViewportOrgEx(printer, 0, 0, nullptr);
    ::SetViewportExtEx(printer, width, height, nullptr);
}

}  // namespace

const CPrintSelection& CReportPavimoView::layoutSets() const {
    if (m_bPrinting && m_pPrintDataSets) return *m_pPrintDataSets;
    return *m_pScreenDataSets;
}

// The run's switches come from the program; whether it is unattended is
// the document's command line, which a failed project open clears.
bool CReportPavimoView::unattendedRun() const {
    const CReportPavimoDoc* document = GetReportDocument();
    const bool unattended = document != nullptr && document->GetCommandLine().templateAndProject;
    CurrentUnattendedRun().unattended = unattended;
    return unattended;
}

HWND CReportPavimoView::mainWindow() const {
    if (const HWND main = GetReportMainWindow()) return main;
    return m_pFrame != nullptr ? m_pFrame->m_hWnd : nullptr;
}

bool CReportPavimoView::asksNothing() const {
    const CReportPavimoDoc* document = GetReportDocument();
    return document != nullptr && document->GetCommandLine().asksNothing;
}

bool CReportPavimoView::projectLoaded() const {
    const CReportPavimoDoc* document = GetReportDocument();
    return document != nullptr && document->m_pProject != nullptr && document->m_pProject->IsProjectLoaded() == 1;
}

// Commands.

void CReportPavimoView::OnPrintReport() {
    const bool unattended = unattendedRun();
    if (!projectLoaded()) {
        tell(m_hWnd, IDS_NO_PROJECT_TO_PRINT);
        EndUnattendedRun(mainWindow(), kRunFailed);
        return;
    }
    BuildPrintSelection(m_pPrintDataSets, selectionSources(), true);
    // Unattended, the dialog opens all the same: its Cancel ends the run.
    if (m_pPrintDataSets->m_dataSets.empty() && !unattended) {
        tell(m_hWnd, IDS_NO_DATA_SETS_TO_PRINT);
        return;
    }
    runPrintDialog(WM_PRINT_SELECTION_DONE);
}

void CReportPavimoView::OnPreviewReport() {
    unattendedRun();
    if (!projectLoaded()) {
        tell(m_hWnd, IDS_NO_PROJECT_TO_PRINT);
        EndUnattendedRun(mainWindow(), kRunFailed);
        return;
    }
    BuildPrintSelection(m_pPrintDataSets, selectionSources(), true);
    if (m_pPrintDataSets->m_dataSets.empty()) {
        tell(m_hWnd, IDS_NO_DATA_SETS_TO_PRINT);
        EndUnattendedRun(mainWindow(), kRunFailed);
        return;
    }
    runPrintDialog(WM_PREVIEW_SELECTION_DONE);
}

// The dialog runs modally here, on the window thread; its OK and Cancel
// reach this view by sent messages while it is still open.
void CReportPavimoView::runPrintDialog(UINT closingMessage) {
    CReportPavimoDoc* document = GetReportDocument();
    CCommonPrintDlg dialog;
    dialog.SetPrintSelection(m_pPrintDataSets.get());
    dialog.SetClosingMessage(closingMessage);
    dialog.SetDocument(document);
    dialog.SetDevice(&GetDeviceInfo());
    dialog.SetFieldContainer(GetFieldContainer());
    dialog.SetReportGraph(document != nullptr ? document->m_pGraph : nullptr);
    if (g_pStoredSetting != nullptr) dialog.SetSettings(g_pStoredSetting);
    dialog.SetAnswerAtOnce(asksNothing());
    updateGuides();
    CPrintSelection& options = *m_pPrintDataSets;
    options.m_nLastReportPage = options.m_nFirstReportPage = options.m_nThirdLimit = 1;
    options.m_bPreview = closingMessage == WM_PREVIEW_SELECTION_DONE ? 1 : 0;
    options.m_bPrinterChanged = 0;
    m_pPrintDialog = &dialog;
    dialog.Run();
    m_pPrintDialog = nullptr;
}

void CReportPavimoView::OnPrintSetupReport() {
    GetDeviceInfo().PrintSetup(1, 1, kPrintSetupDialogFlags, 1, 1);
    SendMessage(WM_RELAYOUT_REPORT, 0, kRegenerateContents);
}

void CReportPavimoView::OnFilePrintPreview() {
    unattendedRun();
    if (DoPrintPreview(AFX_IDW_PREVIEW_BAR, this, RUNTIME_CLASS(CRPPreviewView))) return;
    CString prompt;
    if (!prompt.LoadString(AFX_IDP_PREVIEW_FAILED)) prompt = "The print preview could not be started.";
    ::MessageBox(mainWindow(), prompt.GetString(), nullptr, MB_OK);
}

// The print dialog's messages.

LRESULT CReportPavimoView::OnPrintSelectionDone(WPARAM refresh, LPARAM cancelled) {
    CReportPavimoDoc* document = GetReportDocument();
    if (refresh != 0 && document != nullptr) document->RefreshReport(true);
    if (cancelled != 0) {
        if (unattendedRun()) EndUnattendedRun(mainWindow(), kRunPrinted);
        return 0;
    }
    OnFilePrint();
    if (document != nullptr) document->SetModifiedFlag(TRUE);
    return 0;
}

LRESULT CReportPavimoView::OnPreviewSelectionDone(WPARAM refresh, LPARAM cancelled) {
    CReportPavimoDoc* document = GetReportDocument();
    if (refresh != 0 && document != nullptr) document->RefreshReport(true);
    const bool unattended = unattendedRun();
    if (cancelled != 0) {
        if (unattended) EndUnattendedRun(mainWindow(), kRunPrinted);
        return 0;
    }
    if (unattended && CurrentUnattendedRun().preview) ShowMainWindow(mainWindow(), SW_SHOWMAXIMIZED);
    if (document != nullptr) document->SetModifiedFlag(TRUE);
    OnFilePrintPreview();
    return 0;
}

// Another template chosen in the dialog: the dialog gets the new data sets,
// and the answer says whether the template opened and has any.
LRESULT CReportPavimoView::OnPrintLoadTemplate(WPARAM dialog, LPARAM path) {
    CReportPavimoDoc* document = GetReportDocument();
    const char* file = reinterpret_cast<const char*>(path);
    LPARAM answer = kTemplateNotLoaded;
    if (document != nullptr && file != nullptr && document->OnOpenDocument(file)) {
        if (const HWND main = GetReportMainWindow()) ::SendMessage(main, WM_REBUILD_REPORT_TREE, 0, 0);
        // The options the command gave stay with the new list.
        const BYTE preview = m_pPrintDataSets ? m_pPrintDataSets->m_bPreview : 0;
        const BYTE printerChosen = m_pPrintDataSets ? m_pPrintDataSets->m_bPrinterChanged : 0;
        BuildPrintSelection(m_pPrintDataSets, selectionSources(), true);
        m_pPrintDataSets->m_bPreview = preview;
        m_pPrintDataSets->m_bPrinterChanged = printerChosen;
        answer = m_pPrintDataSets->m_dataSets.empty() ? kTemplateWithoutDataSets : kTemplateLoaded;
    }
    if (m_pPrintDialog != nullptr) m_pPrintDialog->SetPrintSelection(m_pPrintDataSets.get());
    ::SendMessage(reinterpret_cast<HWND>(dialog), WM_PRINT_TEMPLATE_LOADED, 1, answer);
    return 0;
}

LRESULT CReportPavimoView::OnPrintPrinterChanged(WPARAM dialog, LPARAM) {
    ::SendMessage(reinterpret_cast<HWND>(dialog), WM_PRINT_REFRESH, 1, 0);
    return 0;
}

LRESULT CReportPavimoView::OnPrintSaveTemplate(WPARAM, LPARAM) {
    CReportPavimoDoc* document = GetReportDocument();
    if (document != nullptr && document->m_bCanSave) document->DoFileSave();
    return 0;
}

// The framework's printing steps.

BOOL CReportPavimoView::OnPreparePrinting(CPrintInfo* info) {
    const bool unattended = unattendedRun();
    if (!m_pPrintDataSets) BuildPrintSelection(m_pPrintDataSets, selectionSources(), true);
    m_bPrinting = true;
    CPrintSelection& options = *m_pPrintDataSets;
    CDeviceInfo& device = GetDeviceInfo();
    // Unanswered, the template's printer (or the system's default) prints.
    const BYTE askPrinter = asksNothing() ? 0 : 1;
    const bool printerKnown =
        info->m_bPreview || options.m_bPrinterChanged != 0 ||
        device.PrintSetup(0, askPrinter, kPrintDialogFlags, options.m_nFirstReportPage, options.m_nLastReportPage);
    if (!printerKnown) {
        m_bPrinting = false;
        SendMessage(WM_RELAYOUT_REPORT, 0, 0);
        if (unattended) {
            EndUnattendedRun(mainWindow(), kRunPrinted);
            g_bPrintFromPreview = false;
        }
        return FALSE;
    }
    const HDC printer = device.CreatePrinterDC();
    // Counted on the mapping the pages print with, so that text measures
    // the same and the pages break where they will print.
    if (printer != nullptr)
        mapPaperOnto(printer, m_pPageLayout ? m_pPageLayout->GetOrigin() : CPoint(kMargin, kMargin),
                     ::GetDeviceCaps(printer, HORZRES), ::GetDeviceCaps(printer, VERTRES));
    const int total = printer != nullptr ? BuildPageList(printer) : -1;
    if (total < 0) {
        // Nothing prints, and the screen is drawn again.
        if (printer != nullptr) ::DeleteDC(printer);
        m_bPrinting = false;
        SendMessage(WM_RELAYOUT_REPORT, 0, kRegenerateContents);
        if (unattended) EndUnattendedRun(mainWindow(), kRunFailed);
        return FALSE;
    }
    info->SetMinPage(1);
    info->SetMaxPage(static_cast<UINT>(std::max(total, 1)));
    info->m_nCurPage = 1;
    info->m_bDirect = TRUE;
    info->m_pPD->m_pd.hDC = printer;
    m_nSavedSection = g_nSection, m_nSavedPage = g_nPage, m_nSavedSubPage = g_nSubPage;
    m_bForceLayout = true;
    return DoPreparePrinting(info);
}

void CReportPavimoView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    if (info == nullptr) {
        SECZoomView::OnPrepareDC(dc);
        return;
    }
    if (!m_bPrinting || !m_pPageList) return;
    const CPrintedPageList::Position position = m_pPageList->GetPosition(static_cast<int>(info->m_nCurPage) - 1);
    g_nSection = position.section, g_nPage = position.page, g_nSubPage = position.subPage;
}

// The paper as the screen lays it out, mapped onto the printer's page.
void CReportPavimoView::OnPrint(CDC* dc, CPrintInfo* info) {
    const CDeviceInfo& device = GetDeviceInfo();
    const HDC printer = dc->m_hDC;
    const CPoint origin = m_pPageLayout ? m_pPageLayout->GetOrigin() : CPoint(kMargin, kMargin);
    if (m_pPageLayout) m_pPageLayout->SetZoom(100);
    const int width = info->m_rectDraw.Width() > 0 ? info->m_rectDraw.Width() : device.GetPrinterResolutionX();
    const int height = info->m_rectDraw.Height() > 0 ? info->m_rectDraw.Height() : device.GetPrinterResolutionY();
    mapPaperOnto(printer, origin, width, height);
    SECZoomView::OnPrint(dc, info);
}

void CReportPavimoView::endPrinting() {
    m_bPrinting = false;
    g_nSection = m_nSavedSection, g_nPage = m_nSavedPage, g_nSubPage = m_nSavedSubPage;
    SendMessage(WM_RELAYOUT_REPORT, 0, kRegenerateContents);
}

// A job the printer refused printed nothing: the user hears why, and an
// unattended run ends as a failure.
bool CReportPavimoView::tellRefusedJob(const CPrintInfo* info) {
    if (info == nullptr || info->m_bPreview || !info->m_bJobFailed) return false;
    CString text;
    text.Format(LoadReportText(info->m_dwJobError == ERROR_INVALID_NAME ? IDS_PRINTER_WITHOUT_FILE
                                                                         : IDS_PRINTER_REFUSED_JOB)
                    .GetString(),
                GetDeviceInfo().GetDeviceName().GetString());
    ::MessageBox(m_hWnd, text.GetString(), nullptr, MB_OK);
    return true;
}

void CReportPavimoView::OnEndPrinting(CDC*, CPrintInfo* info) {
    endPrinting();
    const bool refused = tellRefusedJob(info);
    if (!unattendedRun()) return;
    if (refused) {
        g_bPrintFromPreview = false;
        EndUnattendedRun(mainWindow(), kRunFailed);
        return;
    }
    // The preview gives way to the print its Print button asked for, which
    // ends the run in its turn.
    if (info != nullptr && info->m_bPreview && g_bPrintFromPreview) return;
    if (!CurrentUnattendedRun().quit || g_bPrintFromPreview) {
        if (g_bPrintFromPreview) ShowAfterPreviewPrint(mainWindow());
        else ShowMainWindow(mainWindow(), SW_SHOWMAXIMIZED);
        g_bPrintFromPreview = false;
        return;
    }
    EndUnattendedRun(mainWindow(), kRunPrinted);
}

void CReportPavimoView::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* preview) {
    if (unattendedRun()) ShowMainWindow(mainWindow(), SW_HIDE);
    SECZoomView::OnEndPrintPreview(dc, info, point, preview);
}
