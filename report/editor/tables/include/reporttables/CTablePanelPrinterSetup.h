// The printer the panel drives, and when the project holds printer reports
// their triggers, the printer definition with its escape sequences, and
// every report with its options, header and footer items and records.
#pragma once

#include "reporttables_export.h"
#include "reportlayout/CRpTable.h"

class CStringArray;

class REPORTTABLES_EXPORT CTablePanelPrinterSetup : public CRpTable {
    DECLARE_SERIAL(CTablePanelPrinterSetup)

public:
    static constexpr int kKind = 6;

    CTablePanelPrinterSetup();
    void FillFromProject(CProject* project) override;
    BOOL CheckEmpty(CProject* project) override;

private:
    void begin();
    void fillPrinterLayout(CProject* project);
    void fillReportLayout(CProject* project);
    void writeTriggers(CProject& project);
    void writePrinter(CProject& project);
    void writeReports(CProject& project);
    void writeReport(CProject& project, int report);
    void writeHeaderFooter(CProject& project, int report, int kind);
    void writeRecords(CProject& project, int report);

    // A label and its value in a new row; the row.
    int row(UINT label, const CString& value, float indent = 0);
    int row(const CString& label, const CString& value, float indent = 0);
    // The row ruled along its top edge.
    void rule(int row);
    void rowStyle7(int row) { SetTextStyle(kScopeRow, row, 0, 7); }
    void labelStyle7(int row) { SetTextStyle(kScopeCell, row, 0, 7); }
    // One row per selected language, the label in the first; takes the names.
    void languageGroup(CProject& project, UINT label, CStringArray* names, float indent);
    // The count, or "Not defined" for 0.
    static CString countText(int count);
};
