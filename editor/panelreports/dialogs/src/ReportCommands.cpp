#include "panelreportdialogs/ReportCommands.h"

#include <cstring>
#include <memory>

#include "ReportDialogStrings.h"
#include "afxui/CWinApp.h"
#include "model/chunks/ProjectImageRelease.h"
#include "panelreportdialogs/PrinterDialogs.h"
#include "panelreports/ReportImage.h"
#include "panelreportdialogs/ReportTreeDlg.h"
#include "panelreportdialogs/ReportTriggersDlg.h"

namespace reports {
namespace {

constexpr std::size_t kPrinterSetUp = 822;
constexpr std::size_t kReportsConfigured = 826;
constexpr std::size_t kTriggersConfigured = 830;
constexpr UINT kNotEnoughMemory = 9579;

DWORD Flag(const sPROJECT& project, std::size_t offset) {
    DWORD value = 0;
    std::memcpy(&value, reinterpret_cast<const BYTE*>(&project) + offset, sizeof value);
    return value;
}

// "Not enough memory" under the application's caption.
void ReportOutOfMemory() {
    CWinApp* app = AfxGetApp();
    ::MessageBox(nullptr, LoadReportString(kNotEnoughMemory).c_str(), app != nullptr ? app->m_pszAppName : nullptr,
                 MB_OK);
}

void SetFlag(sPROJECT& project, std::size_t offset) {
    const DWORD one = 1;
    std::memcpy(reinterpret_cast<BYTE*>(&project) + offset, &one, sizeof one);
}

// Runs `dialog` on a set built from the image; OK stores the set's image.
template <typename RunDialog>
BOOL EditReportSet(ReportCommandHost& host, std::size_t flag, RunDialog runDialog) {
    sPROJECT* project = host.Project();
    const sREPORTIMAGE* image = project != nullptr ? GetReportImage(*project) : nullptr;
    if (image == nullptr) return FALSE;
    CPanelReports set(*image, host.Languages());
    if (!runDialog(set)) return FALSE;
    const VADDR built = set.ToImage();
    if (built == 0) {
        ReportOutOfMemory();
        return FALSE;
    }
    FreeReportImage(*project);
    SetReportImage(*project, built);
    host.SetDataChanged();
    SetFlag(*project, flag);
    return TRUE;
}

}  // namespace

void InstallPanelReports() {
    model::ImageReleaseServices services;
    services.freeReportImage = [](sPROJECT& project) { FreeReportImage(project); };
    model::SetImageReleaseServices(services);
    SetReportOutOfMemoryHandler(ReportOutOfMemory);
}

BOOL RunPrinterSetup(CWnd* parent, ReportCommandHost& host) {
    return EditReportSet(host, kPrinterSetUp, [parent](CPanelReports& set) {
        CPrinterSetupDlg dialog(parent);
        dialog.SetReportSet(&set);
        return dialog.DoModal() == IDOK;
    });
}

// The printer is set up first: triggers and reports need its paper.
BOOL RunTriggers(CWnd* parent, ReportCommandHost& host) {
    sPROJECT* project = host.Project();
    if (project == nullptr) return FALSE;
    if (Flag(*project, kPrinterSetUp) == 0) RunPrinterSetup(parent, host);
    if (Flag(*project, kPrinterSetUp) == 0) return FALSE;
    return EditReportSet(host, kTriggersConfigured, [parent, &host](CPanelReports& set) {
        CReportTriggersDlg dialog(parent);
        dialog.SetReportSet(&set);
        dialog.SetWorkingLanguage(host.WorkingLanguage());
        return dialog.DoModal() == IDOK;
    });
}

BOOL RunReports(CWnd* parent, ReportCommandHost& host) {
    sPROJECT* project = host.Project();
    if (project == nullptr) return FALSE;
    if (Flag(*project, kPrinterSetUp) == 0) RunPrinterSetup(parent, host);
    if (Flag(*project, kPrinterSetUp) == 0) return FALSE;
    std::vector<int> deleted;
    const BOOL confirmed = EditReportSet(host, kReportsConfigured, [parent, &host, &deleted](CPanelReports& set) {
        ReportSheetContext context;
        context.set = &set;
        context.pageNames = host.PageNames();
        context.panelRows = host.PanelRows();
        context.languageNames = host.LanguageNames();
        CReportTreeDlg dialog(context, parent);
        if (dialog.DoModal() != IDOK) return false;
        deleted = dialog.DeletedReports();
        return true;
    });
    if (confirmed && !deleted.empty()) host.ReportsDeleted(deleted);
    return confirmed;
}

}  // namespace reports
