// Print toggles (opcodes 7 page, 54 alarm list, 61 event list; 8 accepted
// from records) without parameters, and print report (109): WORD report
// number (1-based position in the report set) at parameter offset 0.
#pragma once

#include "model/macros/PrimitiveData.h"
#include "pavimomodel_export.h"

class CPrimitivePrint : public CPrimitiveData {
    DECLARE_DYNCREATE(CPrimitivePrint)

public:
    CPrimitivePrint();
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    BOOL HasParameters() const override { return TRUE; }
    BOOL IsAllowedIn(int context, int eventType) const override;
};

class PAVIMOMODEL_EXPORT CPrimitivePrintReport : public CPrimitiveData {
    DECLARE_DYNCREATE(CPrimitivePrintReport)

public:
    CPrimitivePrintReport();
    void CopyFrom(const CPrimitiveData& source) override;
    void SetDefaults() override { report_ = 1; }
    // A number beyond the reports of the project loads as invalid.
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    std::string GetDescription() const override;
    BOOL HasParameters() const override { return TRUE; }
    // Not allowed while the project defines no report.
    BOOL IsAllowedIn(int context, int eventType) const override;
    void OnReportDeleted(int reportNumber) override;

    WORD GetReportNumber() const { return report_; }
    void SetReportNumber(WORD number) { report_ = number; }

private:
    WORD report_ = 1;
};
