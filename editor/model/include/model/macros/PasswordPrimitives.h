// Commands that depend on the operator's password level. Both carry a mask
// of passwords (bit n - 1: password n).
//   Password protect (111): mask at parameter offset 0, two zero bytes.
//   Enter password if needed (173): mask at 0, then at 1 the opcode of the
//   password-entry command the panel runs when none is logged in.
#pragma once

#include "model/macros/PrimitiveData.h"
#include "pavimomodel_export.h"

class PAVIMOMODEL_EXPORT CPrimitivePasswordProtect : public CPrimitiveData {
    DECLARE_DYNCREATE(CPrimitivePasswordProtect)

public:
    CPrimitivePasswordProtect();
    void CopyFrom(const CPrimitiveData& source) override;
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    BOOL HasParameters() const override { return TRUE; }
    BOOL IsAllowedIn(int context, int eventType) const override;

    BYTE GetMask() const { return mask_; }
    void SetMask(BYTE mask) { mask_ = mask; }

private:
    BYTE mask_ = 0;
    BYTE reserved_[2] = {};
};

class PAVIMOMODEL_EXPORT CPrimitiveEnterPasswordIfNeeded : public CPrimitiveData {
    DECLARE_DYNCREATE(CPrimitiveEnterPasswordIfNeeded)

public:
    CPrimitiveEnterPasswordIfNeeded();
    void CopyFrom(const CPrimitiveData& source) override;
    void SetDefaults() override { mask_ = 0; }
    void LoadAction(const sACTION* record) override;
    // The entry opcode follows the panel firmware: 174 above 5.30, 13 at
    // 5.30; below it keeps the value last loaded.
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    // Invalid below panel firmware 5.30.
    BOOL CheckPanelCapabilities(model::PavimoDocServices* document, const sDISPLAYREC* display) override;
    BOOL HasParameters() const override { return TRUE; }
    BOOL IsAllowedIn(int context, int eventType) const override;

    BYTE GetMask() const { return mask_; }
    void SetMask(BYTE mask) { mask_ = mask; }
    WORD GetEntryOpcode() const { return entryOpcode_; }

private:
    BYTE mask_ = 0;
    mutable WORD entryOpcode_ = 0;
};
