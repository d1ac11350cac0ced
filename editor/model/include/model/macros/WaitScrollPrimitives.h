// Wait (opcode 99: tenths of a second, 0 to 100) and scroll to line (opcode
// 86: the new topmost row, 0 to 255). Record: length 1, one byte at
// parameter offset 0.
#pragma once

#include "model/macros/PrimitiveData.h"
#include "pavimomodel_export.h"

// Keeps the delay as a plain count of tenths of a second, which the load, store and edit overrides
// share with the inline accessors.
class PAVIMOMODEL_EXPORT CPrimitiveWait : public CPrimitiveData {
    DECLARE_DYNCREATE(CPrimitiveWait)

public:
    // DECLARE_DYNCREATE lets MFC create the object from its runtime class through this
    // constructor, so it must stay callable without arguments.
    CPrimitiveWait();
    void CopyFrom(const CPrimitiveData& source) override;
    void SetDefaults() override { period_ = 1; }
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    std::string GetDescription() const override;
    BOOL HasParameters() const override { return TRUE; }
    BOOL IsAllowedIn(int context, int eventType) const override;

    WORD GetPeriod() const { return period_; }
    // Stores the value without a range check, so callers must keep to 0 to 100.
    void SetPeriod(WORD period) { period_ = period; }

private:
    // In tenths: 25 means 2.5 seconds, and the initial 1 matches SetDefaults.
    WORD period_ = 1;
};

class CPrimitiveScrolltoLine : public CPrimitiveData {
    DECLARE_DYNCREATE(CPrimitiveScrolltoLine)

public:
    CPrimitiveScrolltoLine();
    void CopyFrom(const CPrimitiveData& source) override;
    void SetDefaults() override { row_ = 1; }
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    std::string GetDescription() const override;
    BOOL HasParameters() const override { return TRUE; }
    BOOL IsAllowedIn(int context, int eventType) const override;

    BYTE GetRow() const { return row_; }
    // Needs no range check, since a BYTE holds exactly the permitted rows 0 to 255.
    void SetRow(BYTE row) { row_ = row; }

private:
    // Starts at 1, as in SetDefaults, although 0 is also a valid row.
    BYTE row_ = 1;
};
