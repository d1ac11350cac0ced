// The commands that step a controller value up or down.
//
// Step (opcodes 122 up, 123 down) and Control Variable Step (144 up, 143
// down): length 123: field record, then DWORD step size at parameter
// offset 111, DWORD options at 115 (0 no limit, 1 not beyond the limit, 3
// also with variable step size) and DWORD limit at 119. The step command
// also knows the event type of its macro, which is not stored.
#pragma once

#include "model/macros/FieldCommandRecord.h"
#include "pavimomodel_export.h"

namespace model {
struct StepParameters;
}

class PAVIMOMODEL_EXPORT CPrimitiveStepBase : public CPrimitiveFieldCommand {
    DECLARE_DYNAMIC(CPrimitiveStepBase)

public:
    void CopyFrom(const CPrimitiveData& source) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;

    const tagFIELDREC& GetFieldRecord() const { return record_; }
    DWORD GetStepSize() const { return stepSize_; }
    DWORD GetOptions() const { return options_; }
    DWORD GetLimit() const { return limit_; }

protected:
    std::span<tagFIELDREC> FieldRecords() override { return {&record_, 1}; }
    int TagUsageCode() const override { return model::fieldcmd::kUsageStep; }
    // Reads step size, options and limit; false when the record is short.
    bool LoadValues(const sACTION* record);
    // What the kind does to its copy before the field dialog.
    virtual void PrepareForDialog(tagFIELDREC& record) {}
    // The event type the step dialog gets.
    virtual int DialogEventType() const { return 0; }
    // A field dialog that replaced the record's text leaves the old one.
    virtual void AdoptEditedRecord(tagFIELDREC& record) { record_ = record; }
    virtual void DropEditedRecord(tagFIELDREC& record) {}

    tagFIELDREC record_{};
    DWORD stepSize_ = 0;
    DWORD options_ = 0;
    DWORD limit_ = 0;
};

class PAVIMOMODEL_EXPORT CPrimitiveStep : public CPrimitiveStepBase {
    DECLARE_DYNCREATE(CPrimitiveStep)

public:
    CPrimitiveStep();
    void CopyFrom(const CPrimitiveData& source) override;
    void SetDefaults() override;
    void LoadAction(const sACTION* record) override;
    BOOL IsAllowedIn(int context, int eventType) const override;

    // Set by the macro editor before it opens the dialog.
    void SetEventType(int eventType) { eventType_ = eventType; }
    int GetEventType() const { return eventType_; }

protected:
    int DialogEventType() const override { return eventType_; }

private:
    int eventType_ = 0;
};

// The control variable owns the text its record's pointer (offset 104)
// names: a private copy taken when loaded or copied.
class PAVIMOMODEL_EXPORT CPrimitiveControlVariable : public CPrimitiveStepBase {
    DECLARE_DYNCREATE(CPrimitiveControlVariable)

public:
    CPrimitiveControlVariable();
    ~CPrimitiveControlVariable() override;
    void CopyFrom(const CPrimitiveData& source) override;
    void SetDefaults() override;
    void LoadAction(const sACTION* record) override;
    BOOL IsAllowedIn(int context, int eventType) const override;

protected:
    void PrepareForDialog(tagFIELDREC& record) override;
    void AdoptEditedRecord(tagFIELDREC& record) override;
    void DropEditedRecord(tagFIELDREC& record) override;
};

namespace model::fieldcmd {
// A heap copy of the zero-terminated text at the address; 0 when the
// address names no live block, the text has no terminator there, or it is
// empty.
VADDR DuplicateRecordText(VADDR text);
}  // namespace model::fieldcmd
