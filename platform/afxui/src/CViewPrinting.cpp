// The view's print protocol and the start of its print preview.
#include "afxui/CDocument.h"
#include "afxui/CPreviewView.h"
#include "afxui/CWinApp.h"
#include "afxui/CommandIds.h"
#include "win32/memory.h"

BOOL CView::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }

void CView::OnPrint(CDC* dc, CPrintInfo*) { OnDraw(dc); }

BOOL CView::DoPreparePrinting(CPrintInfo* info) {
    PRINTDLG& pd = info->m_pPD->m_pd;
    // A DC that is already set is kept, so a caller that supplied one gets neither a dialog nor
    // the default printer.
    if (pd.hDC != nullptr) return TRUE;
    // Preview and direct printing ask nothing: PD_RETURNDEFAULT makes PrintDlg describe the
    // default printer without showing a dialog. It requires hDevMode and hDevNames to be null on
    // entry, which the zeroed struct provides.
    if (info->m_bPreview || info->m_bDirect) {
        PRINTDLG defaults{};
        defaults.lStructSize = sizeof defaults;
        defaults.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
        const BOOL found = ::PrintDlg(&defaults);
        // Both blocks are the caller's to free once PrintDlg has filled them; only the DC is
        // passed on.
        if (defaults.hDevMode) ::GlobalFree(defaults.hDevMode);
        if (defaults.hDevNames) ::GlobalFree(defaults.hDevNames);
        if (!found) return FALSE;
        pd.hDC = defaults.hDC;
    } else {
        if (pd.hwndOwner == nullptr && m_pFrame != nullptr) pd.hwndOwner = m_pFrame->m_hWnd;
        if (info->m_pPD->DoModal() != IDOK) return FALSE;
    }
    return pd.hDC != nullptr;
}

namespace {

// One page of the job; false when the printer refused it.
bool printPage(CView& view, CDC& printer, CPrintInfo& info) {
    if (printer.StartPage() <= 0) return false;
    info.m_rectDraw.SetRect(0, 0, printer.GetDeviceCaps(HORZRES), printer.GetDeviceCaps(VERTRES));
    view.OnPrint(&printer, &info);
    return printer.EndPage() > 0;
}

}  // namespace

void CView::OnFilePrint() {
    CPrintInfo info;
    // This exit comes before OnBeginPrinting, so a cancelled dialog does not reach OnEndPrinting
    // either.
    if (!OnPreparePrinting(&info) || info.m_pPD->m_pd.hDC == nullptr) return;
    CDC printer;
    printer.Attach(info.m_pPD->m_pd.hDC);
    printer.m_bPrinting = TRUE;
    OnBeginPrinting(&printer, &info);
    const CString title = m_pDocument != nullptr ? m_pDocument->GetTitle() : CString();
    DOCINFO document{sizeof(DOCINFO), title.GetString(), nullptr, nullptr, 0};
    bool ok = printer.StartDoc(&document) > 0;
    // The range is inclusive: 2 to 4 prints three pages. Its upper bound is read again on each
    // pass, so a hook may change it while printing. OnPrepareDC can stop the job early by clearing
    // m_bContinuePrinting; ok stays true then, and the document is ended normally.
    for (UINT page = info.GetFromPage(); ok && page <= info.GetToPage(); ++page) {
        info.m_nCurPage = page;
        OnPrepareDC(&printer, &info);
        if (!info.m_bContinuePrinting) break;
        ok = printPage(*this, printer, info);
    }
    // A job that failed leaves no half-written file behind, and the view
    // hears why it ends.
    if (ok) ok = printer.EndDoc() > 0;
    if (!ok) {
        info.m_bJobFailed = TRUE;
        // Read before AbortDoc, which may overwrite the thread's last error.
        info.m_dwJobError = ::GetLastError();
        printer.AbortDoc();
    }
    // Runs after success and failure alike, to match OnBeginPrinting.
    OnEndPrinting(&printer, &info);
    printer.Detach();
}

void CView::OnFilePrintPreview() {
    CWinApp* app = AfxGetApp();
    if (DoPrintPreview(AFX_IDW_PREVIEW_BAR, this, RUNTIME_CLASS(CPreviewView))) return;
    CString prompt;
    if (!prompt.LoadString(AFX_IDP_PREVIEW_FAILED)) prompt = "The print preview could not be started.";
    ::MessageBox(app != nullptr && app->m_pMainWnd != nullptr ? app->m_pMainWnd->m_hWnd : nullptr, prompt.GetString(),
                 nullptr, MB_OK | MB_ICONEXCLAMATION);
}

BOOL CView::DoPrintPreview(UINT toolBarId, CView* printView, CRuntimeClass* previewClass) {
    if (printView == nullptr || previewClass == nullptr) return FALSE;
    auto* preview = dynamic_cast<CPreviewView*>(previewClass->CreateObject());
    if (preview == nullptr) return FALSE;
    // The preview is deleted here only when it fails to start; after success it is left alive.
    if (!preview->StartPreview(printView, toolBarId)) {
        delete preview;
        return FALSE;
    }
    return TRUE;
}

void CView::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT, CPreviewView* preview) {
    OnEndPrinting(dc, info);
    if (preview != nullptr) preview->closePreview();
}
