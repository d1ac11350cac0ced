// The data-entry commands of a page's fields.
//
// Select field: opcode 89, length 2, WORD field number (1-based among the
// page's data-entry fields) at parameter offset 0.
// Field movement: next (20 / 151), previous (87 / 152), down (107 / 154),
// up (108 / 153), without parameters; the second opcode of each pair
// scrolls the page as well.
// Data-entry pop-up: 137 off, 138 on, without parameters.
// Step data entry: 124 up, 125 down, length 8: DWORD step size and DWORD
// options (0, 1, or 3 with variable step size).
#pragma once

#include "model/macros/PrimitiveData.h"
#include "pavimomodel_export.h"

class PAVIMOMODEL_EXPORT CPrimitiveGotoField : public CPrimitiveData {
    DECLARE_DYNCREATE(CPrimitiveGotoField)

public:
    CPrimitiveGotoField();
    void CopyFrom(const CPrimitiveData& source) override;
    void SetDefaults() override { field_ = 1; }
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    std::string GetDescription() const override;
    BOOL HasParameters() const override { return TRUE; }
    BOOL IsAllowedIn(int context, int eventType) const override;
    void OnFieldDeleted(int fieldNumber) override;
    void OnFieldInserted(int fieldNumber) override;

    int GetFieldNumber() const { return field_; }
    void SetFieldNumber(int number) { field_ = static_cast<WORD>(number); }

private:
    WORD field_ = 0;
};

// A field movement: the opcode pair (without, with automatic scrolling) is
// the kind's; the choice lives only in the opcode.
class CPrimitiveFieldMovement : public CPrimitiveData {
    DECLARE_DYNAMIC(CPrimitiveFieldMovement)

public:
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    BOOL HasParameters() const override { return TRUE; }
    BOOL IsAllowedIn(int context, int eventType) const override;

protected:
    explicit CPrimitiveFieldMovement(SHORT opcode);
};

#define DECLARE_FIELD_MOVEMENT(name) \
    class name : public CPrimitiveFieldMovement { \
        DECLARE_DYNCREATE(name) \
\
    public: \
        name(); \
    };

DECLARE_FIELD_MOVEMENT(CPrimitiveNextField)
DECLARE_FIELD_MOVEMENT(CPrimitivePreviousField)
DECLARE_FIELD_MOVEMENT(CPrimitiveFieldDown)
DECLARE_FIELD_MOVEMENT(CPrimitiveFieldUp)

class CPrimitiveDataEntryPopup : public CPrimitiveData {
    DECLARE_DYNCREATE(CPrimitiveDataEntryPopup)

public:
    CPrimitiveDataEntryPopup();
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    BOOL HasParameters() const override { return TRUE; }
    BOOL IsAllowedIn(int context, int eventType) const override;
};

class PAVIMOMODEL_EXPORT CPrimitiveStepDataEntry : public CPrimitiveData {
    DECLARE_DYNCREATE(CPrimitiveStepDataEntry)

public:
    CPrimitiveStepDataEntry();
    void CopyFrom(const CPrimitiveData& source) override;
    void SetDefaults() override;
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    BOOL HasParameters() const override { return TRUE; }
    BOOL IsAllowedIn(int context, int eventType) const override;

    // Set by the macro editor before it opens the dialog.
    void SetEventType(int eventType) { eventType_ = eventType; }
    DWORD GetStepSize() const { return stepSize_; }
    DWORD GetOptions() const { return options_; }

private:
    DWORD stepSize_ = 0;
    DWORD options_ = 0;
    int eventType_ = 0;
};
