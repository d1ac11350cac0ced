// The print dialog and printer DCs over QPrinter.
#include "win32ui/print.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <cstring>
#include <mutex>

#include "device_context.h"
#include "print_job.h"
#include "win32/memory.h"
#include "win32ui/application.h"
#include "win32ui/gdi_dib.h"

namespace win32 {
namespace {

std::mutex presenterMutex;
PrintDialogPresenter& presenterSlot() {
    static PrintDialogPresenter presenter;
    return presenter;
}

// The system's print dialog, with printing to a PDF file among its choices.
PrintDialogAnswer systemPrintDialog(const PrintDialogRequest& request) {
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintDialog dialog(&printer, widgetOfWindow(request.owner));
    PrintDialogAnswer answer;
    if (dialog.exec() != QDialog::Accepted) return answer;
    answer.ok = true;
    if (printer.outputFormat() == QPrinter::PdfFormat) answer.outputFile = printer.outputFileName().toStdString();
    else answer.printer = printer.printerName().toStdString();
    return answer;
}

}  // namespace

PrintDialogPresenter setPrintDialogPresenter(PrintDialogPresenter presenter) {
    std::lock_guard lock(presenterMutex);
    return std::exchange(presenterSlot(), std::move(presenter));
}

}  // namespace win32

namespace win32::ui {

int printerDeviceCaps(const DeviceContext& context, int index) {
    const QPrinter& printer = *context.printJob->printer;
    switch (index) {
    case HORZRES: return printer.width();
    case VERTRES: return printer.height();
    case LOGPIXELSX:
    case LOGPIXELSY: return printer.resolution();
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    // Pictures are drawn onto the page as on the screen.
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    default: return 0;
    }
}

}  // namespace win32::ui

using namespace win32::ui;

namespace {

PrintJob* jobOf(HDC dc, DeviceContext** context = nullptr) {
    DeviceContext* found = findDC(dc);
    if (context) *context = found;
    return found && found->printJob ? found->printJob.get() : nullptr;
}

}  // namespace

extern "C" BOOL PrintDlg(LPPRINTDLG dialog) {
    if (!dialog) return FALSE;
    win32::ensureGuiApplication();
    dialog->hDC = nullptr;
    DEVMODEA mode{};
    const bool modeGiven = readDevMode(dialog->hDevMode, mode);
    DeviceNames names;
    if (dialog->Flags & PD_RETURNDEFAULT) {
        names.device = defaultPrinter();
        if (names.device.empty()) return FALSE;
        names.port = isVirtualPrinter(names.device) ? "FILE:" : "";
    } else {
        win32::PrintDialogPresenter presenter;
        {
            std::lock_guard lock(win32::presenterMutex);
            presenter = win32::presenterSlot();
        }
        const win32::PrintDialogRequest request{dialog->hwndOwner, dialog->Flags};
        const win32::PrintDialogAnswer answer = presenter ? presenter(request) : win32::systemPrintDialog(request);
        if (!answer.ok) return FALSE;
        names.device = answer.printer.empty() ? std::string("PDF") : answer.printer;
        names.port = answer.printer.empty() ? answer.outputFile : std::string();
    }
    names.driver = names.device;
    // The paper and orientation given stay whatever printer is chosen, as
    // the dialog's page setup does; the default printer comes with its own.
    const bool keepMode = modeGiven && !(dialog->Flags & PD_RETURNDEFAULT);
    DEVMODEA chosen = keepMode ? mode : defaultDevMode(names.device);
    std::memset(chosen.dmDeviceName, 0, CCHDEVICENAME);
    std::strncpy(reinterpret_cast<char*>(chosen.dmDeviceName), names.device.c_str(), CCHDEVICENAME - 1);
    chosen.dmSize = sizeof(DEVMODEA);
    chosen.dmDriverExtra = 0;
    const HGLOBAL newMode = makeDevModeBlock(chosen);
    const HGLOBAL newNames = makeDevNamesBlock(names, names.device == defaultPrinter());
    if (!newMode || !newNames) {
        if (newMode) GlobalFree(newMode);
        if (newNames) GlobalFree(newNames);
        return FALSE;
    }
    if (dialog->hDevMode) GlobalFree(dialog->hDevMode);
    if (dialog->hDevNames) GlobalFree(dialog->hDevNames);
    dialog->hDevMode = newMode;
    dialog->hDevNames = newNames;
    if (dialog->Flags & PD_RETURNDC) {
        auto job = std::make_shared<PrintJob>();
        job->printer = makePrinter(names.device, names.port, keepMode ? &chosen : nullptr);
        const HDC dc = createPainterDC(nullptr, dialog->hwndOwner);
        findDC(dc)->printJob = std::move(job);
        dialog->hDC = dc;
    }
    return TRUE;
}

extern "C" int StartDoc(HDC dc, const DOCINFO* document) {
    DeviceContext* context = nullptr;
    PrintJob* job = jobOf(dc, &context);
    if (!job || job->inDocument) return SP_ERROR;
    if (document && document->lpszDocName) job->printer->setDocName(QString::fromLocal8Bit(document->lpszDocName));
    if (document && document->lpszOutput) {
        job->printer->setOutputFormat(QPrinter::PdfFormat);
        job->printer->setOutputFileName(QString::fromLocal8Bit(document->lpszOutput));
    }
    context->ownPainter = std::make_unique<QPainter>();
    if (!context->ownPainter->begin(job->printer.get())) {
        context->ownPainter.reset();
        return SP_ERROR;
    }
    context->painter = context->ownPainter.get();
    context->painter->setRenderHint(QPainter::Antialiasing, false);
    job->inDocument = true;
    job->pages = 0;
    return 1;
}

namespace {

// The application's answer whether the job goes on.
bool jobContinues(HDC dc, const PrintJob& job) { return job.abortProc == nullptr || job.abortProc(dc, 0) != FALSE; }

}  // namespace

extern "C" int SetAbortProc(HDC dc, ABORTPROC proc) {
    PrintJob* job = jobOf(dc);
    if (!job) return SP_ERROR;
    job->abortProc = proc;
    return 1;
}

extern "C" int StartPage(HDC dc) {
    PrintJob* job = jobOf(dc);
    if (!job || !job->inDocument || !jobContinues(dc, *job)) return SP_ERROR;
    // The painter's first page is open from the start; later ones are added.
    if (job->pages > 0 && !job->printer->newPage()) return SP_ERROR;
    ++job->pages;
    return 1;
}

extern "C" int EndPage(HDC dc) {
    PrintJob* job = jobOf(dc);
    if (!job || !job->inDocument || job->pages == 0) return SP_ERROR;
    return jobContinues(dc, *job) ? 1 : SP_ERROR;
}

namespace {

int finishDocument(HDC dc, bool abort) {
    DeviceContext* context = nullptr;
    PrintJob* job = jobOf(dc, &context);
    if (!job || !job->inDocument) return SP_ERROR;
    if (abort) job->printer->abort();
    if (context->ownPainter) context->ownPainter->end();
    context->ownPainter.reset();
    context->painter = nullptr;
    job->inDocument = false;
    if (abort && job->printer->outputFormat() == QPrinter::PdfFormat) QFile::remove(job->printer->outputFileName());
    return 1;
}

}  // namespace

extern "C" int EndDoc(HDC dc) { return finishDocument(dc, false); }
extern "C" int AbortDoc(HDC dc) { return finishDocument(dc, true); }
