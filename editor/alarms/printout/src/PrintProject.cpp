// PrintProject: the printer, the fonts, the job with its abort dialog, and
// the sections in their order.
#include <ctime>
#include <memory>

#include "Printout.h"
#include "printout/resource.h"
#include "sPROJECT.h"
#include "win32/memory.h"
#include "win32ui/dialog.h"
#include "win32ui/gdi_dib.h"
#include "win32ui/messages.h"
#include "win32ui/print_abort.h"

namespace printout {
namespace {

// The printer chosen for the earlier printouts of this editor run.
struct ChosenPrinter {
    HGLOBAL devMode = 0;
    HGLOBAL devNames = 0;
    bool asked = false;
};
ChosenPrinter chosen;

HWND abortDialog = nullptr;
// Cancel of the abort dialog reaches the printout through its flag.
INT_PTR CALLBACK AbortDialogProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL && HIWORD(wParam) == 0) {
        if (Printout* printout = RunningPrintout()) printout->setAborted();
        return TRUE;
    }
    return FALSE;
}

// Keeps the messages flowing while the job runs.
BOOL AbortProc(HDC, int) {
    Printout* printout = RunningPrintout();
    MSG message{};
    while ((printout == nullptr || !printout->aborted()) && PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (abortDialog != nullptr && IsDialogMessage(abortDialog, &message)) continue;
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return printout == nullptr || !printout->aborted() ? TRUE : FALSE;
}

void showError(HWND owner, UINT text) {
    std::string caption = AboutText(IDS_ABOUT_PRODUCT);
    if (caption.empty()) caption = OwnText(IDS_ABOUT_PRODUCT);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    MessageBox(owner, OwnText(text).c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

// Printer pages are drawn at this resolution, so that the printer's
// fixed-pitch fonts come at whole-pixel widths of 80 and 160 columns.
constexpr short kPrintoutResolution = 300;

void askForPrintQuality(HGLOBAL devMode) {
    if (devMode == 0 || GlobalSize(devMode) < sizeof(DEVMODEA)) return;
    auto* mode = static_cast<DEVMODEA*>(GlobalLock(devMode));
    if (mode == nullptr) return;
    mode->dmFields |= DM_PRINTQUALITY;
    mode->dmPrintQuality = kPrintoutResolution;
    GlobalUnlock(devMode);
}

// The printer DC: the default printer's settings the first time, then the
// printer dialog; null when there is no printer or the dialog was cancelled.
struct PrinterChoice {
    HDC dc = nullptr;
    int firstPage = 1;
    int lastPage = 0;
};
PrinterChoice choosePrinter(HWND owner, int sections, int pageCount) {
    if (!chosen.asked) {
        PRINTDLG defaults{};
        defaults.lStructSize = sizeof defaults;
        defaults.Flags = PD_RETURNDEFAULT;
        if (PrintDlg(&defaults)) chosen.devMode = defaults.hDevMode, chosen.devNames = defaults.hDevNames;
        chosen.asked = true;
    }
    askForPrintQuality(chosen.devMode);
    PRINTDLG dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.hDevMode = chosen.devMode;
    dialog.hDevNames = chosen.devNames;
    dialog.Flags = PD_RETURNDC | PD_HIDEPRINTTOFILE | PD_NOSELECTION | PD_USEDEVMODECOPIES;
    if (!(sections & (kSectionPages | kSectionAll))) dialog.Flags |= PD_NOPAGENUMS;
    dialog.nFromPage = dialog.nMinPage = 1;
    dialog.nToPage = dialog.nMaxPage = static_cast<WORD>(std::max(1, pageCount));
    const BOOL ok = PrintDlg(&dialog);
    chosen.devMode = dialog.hDevMode;
    chosen.devNames = dialog.hDevNames;
    PrinterChoice choice{ok ? dialog.hDC : nullptr, 1, pageCount};
    if (ok && (dialog.Flags & PD_PAGENUMS)) choice.firstPage = dialog.nFromPage, choice.lastPage = dialog.nToPage;
    return choice;
}

void printSections(Printout& printout) {
    const int sections = printout.sections();
    const bool all = sections & kSectionAll;
    printout.printHeader();
    if (all || (sections & kSectionSummary)) printout.printSummary();
    if (all || (sections & kSectionAlarms)) printout.printAlarms();
    if (all || (sections & kSectionPasswords)) printout.printPasswords();
    if (all || (sections & kSectionMacros)) printout.printMacros();
    if (all || (sections & kSectionPages)) printout.printPages();
    if (!all && (sections & kSectionVariables)) printout.printVariables();
}

std::string documentName(PrintoutHost& host) {
    std::string name = OwnText(IDS_PRINT_TERMINAL) + " - ";
    const std::string file = host.ProjectFileName();
    const std::size_t slash = file.find_last_of("/\\");
    return name + (slash == std::string::npos ? file : file.substr(slash + 1));
}

// The job between its start and its end; false when it could not start.
bool runJob(HWND owner, HDC dc, Printout& printout) {
    SetAbortProc(dc, AbortProc);
    const std::string name = documentName(printout.host());
    DOCINFO document{sizeof(DOCINFO), name.c_str(), nullptr, nullptr, 0};
    if (StartDoc(dc, &document) <= 0) return false;
    if (StartPage(dc) <= 0) {
        AbortDoc(dc);
        return false;
    }
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, OPAQUE);
    abortDialog = CreateDialogParam(OwnInstance(), MAKEINTRESOURCE(IDD_PRINT_ABORT), owner, AbortDialogProc, 0);
    if (abortDialog != nullptr) {
        SetDlgItemText(abortDialog, IDC_PRINT_ABORT_FILE, name.c_str());
        ShowWindow(abortDialog, SW_SHOWNORMAL);
    }
    if (owner != nullptr) EnableWindow(owner, FALSE);
    SetRunningPrintout(&printout);
    printSections(printout);
    // A cancelled job is dropped, so that no part of it is left as printed.
    if (printout.aborted()) AbortDoc(dc);
    else {
        printout.finish();
        EndDoc(dc);
    }
    SetRunningPrintout(nullptr);
    if (owner != nullptr) EnableWindow(owner, TRUE);
    if (abortDialog != nullptr) DestroyWindow(abortDialog);
    abortDialog = nullptr;
    return true;
}

}  // namespace

HWND CurrentAbortDialog() { return abortDialog; }

void ForgetChosenPrinter() {
    if (chosen.devMode != 0) GlobalFree(chosen.devMode);
    if (chosen.devNames != 0) GlobalFree(chosen.devNames);
    chosen = ChosenPrinter{};
}

int PrintProject(HWND owner, HINSTANCE instance, int sections, PrintoutHost& host) {
    return PrintProject(owner, instance, sections, LastPrintMode(), host);
}

int PrintProject(HWND owner, HINSTANCE instance, int sections, const PrintMode& mode, PrintoutHost& host) {
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    const sPROJECT* project = host.Project();
    const PrinterChoice choice = choosePrinter(owner, sections, project != nullptr ? project->pageCount : 0);
    const HDC dc = choice.dc;
    if (dc == nullptr) {
        showError(owner, IDS_PRINT_CANNOT);
        return 0;
    }
    auto printout = std::make_unique<Printout>(dc, host, sections, mode);
    printout->setPageRange(choice.firstPage, choice.lastPage);
    if (printout->mode().graphic && !(GetDeviceCaps(dc, RASTERCAPS) & RC_BITBLT)) printout->disableGraphicMode();
    if (!printout->chooseFonts() || !printout->prepareRequest(instance)) {
        printout->releaseFonts();
        DeleteDC(dc);
        showError(owner, IDS_PRINT_NO_MEMORY);
        return 0;
    }
    const bool started = runJob(owner, dc, *printout);
    printout->releaseFonts();
    DeleteDC(dc);
    if (!started) {
        showError(owner, IDS_PRINT_NO_JOB);
        return 0;
    }
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return 1;
}

}  // namespace printout
