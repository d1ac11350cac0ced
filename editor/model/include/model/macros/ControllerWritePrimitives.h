// The commands that write to a controller location.
//
// Write to Controller: the field record, then the raw value to write.
// Record: opcode 91, length 115: field record at parameter offset 0, DWORD
// value at 111.
// Write-Only Controller Data: the field record only; its width follows from
// the maximum limit when stored. Record: opcode 177, length 111.
#pragma once

#include "model/macros/FieldCommandRecord.h"
#include "pavimomodel_export.h"

class PAVIMOMODEL_EXPORT CPrimitiveWriteToController : public CPrimitiveFieldCommand {
    DECLARE_DYNCREATE(CPrimitiveWriteToController)

public:
    CPrimitiveWriteToController();
    void CopyFrom(const CPrimitiveData& source) override;
    void SetDefaults() override;
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    BOOL IsAllowedIn(int context, int eventType) const override;

    const tagFIELDREC& GetFieldRecord() const { return record_; }
    DWORD GetValue() const { return value_; }

    // The value confirmed in the last value dialog of the program run: what
    // a new command proposes.
    static DWORD GetLastWrittenValue();
    static void SetLastWrittenValue(DWORD value);

protected:
    std::span<tagFIELDREC> FieldRecords() override { return {&record_, 1}; }
    int TagUsageCode() const override { return model::fieldcmd::kUsageWrite; }

private:
    tagFIELDREC record_{};
    DWORD value_ = 0;
};

class PAVIMOMODEL_EXPORT CPrimitiveWriteOnlyCtrlr : public CPrimitiveFieldCommand {
    DECLARE_DYNCREATE(CPrimitiveWriteOnlyCtrlr)

public:
    CPrimitiveWriteOnlyCtrlr();
    void CopyFrom(const CPrimitiveData& source) override;
    void SetDefaults() override;
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    BOOL CheckPanelCapabilities(model::PavimoDocServices* document, const sDISPLAYREC* display) override;
    BOOL IsAllowedIn(int context, int eventType) const override;

    const tagFIELDREC& GetFieldRecord() const { return record_; }

    // The field width for a maximum limit (unsigned).
    static BYTE WidthForMaximum(DWORD maximum);

protected:
    std::span<tagFIELDREC> FieldRecords() override { return {&record_, 1}; }
    int TagUsageCode() const override { return model::fieldcmd::kUsageWriteOnly; }

private:
    tagFIELDREC record_{};
};

namespace model {
// The panel model's "WriteOnlyGenToggle" capability (0 when the model or
// the key is missing).
bool PanelHasWriteOnlyGenToggle();
}  // namespace model
