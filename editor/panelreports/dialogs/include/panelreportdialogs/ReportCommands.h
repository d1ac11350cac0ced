// The editor's panel printer commands: "Printer Setup", "Triggers" and
// "Reports" build a report set from the project's report image, run their
// dialog on it, and on OK replace the image by one built from the set, mark
// the project changed and set their own "configured" word (+822, +830,
// +826). A cancelled dialog leaves the image as it was.
#pragma once

#include <string>
#include <vector>

#include "pavimopanelreportdialogs_export.h"
#include "afxui/CWnd.h"
#include "sPROJECT.h"

namespace reports {

// What the commands need of the open document.
class ReportCommandHost {
public:
    virtual ~ReportCommandHost() = default;
    virtual sPROJECT* Project() = 0;
    virtual void SetDataChanged() = 0;
    virtual int Languages() const = 0;
    virtual int WorkingLanguage() const = 0;
    // The project's page names, page 1 first, and the panel's text rows.
    virtual std::vector<std::string> PageNames() const { return {}; }
    virtual int PanelRows() const { return 16; }
    // The names of the project's languages, for the language button.
    virtual std::vector<std::string> LanguageNames() const { return {}; }
    // The report numbers (from 1) the reports dialog deleted, in order.
    virtual void ReportsDeleted(const std::vector<int>& numbers) {}
};

// Installs the report image's release into the project image release and
// the "Not enough memory" message.
PAVIMOPANELREPORTDIALOGS_EXPORT void InstallPanelReports();

// Each result is TRUE when the dialog ended with OK.
PAVIMOPANELREPORTDIALOGS_EXPORT BOOL RunPrinterSetup(CWnd* parent, ReportCommandHost& host);
PAVIMOPANELREPORTDIALOGS_EXPORT BOOL RunTriggers(CWnd* parent, ReportCommandHost& host);
PAVIMOPANELREPORTDIALOGS_EXPORT BOOL RunReports(CWnd* parent, ReportCommandHost& host);

}  // namespace reports
