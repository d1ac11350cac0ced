// Commands on the panel hardware:
//   LED (92 on, 93 off, 94 blink, 95 default processing): BYTE LED number.
//   Pass-through mode (132 enable, 133 disable): no parameters.
//   Port assignment (158): BYTE port (0 controller, 1 PC/printer), BYTE
//   action (0 to 4), BYTE module address index (address - 1).
#pragma once

#include "model/macros/PrimitiveData.h"
#include "pavimomodel_export.h"

class CPrimitiveLED : public CPrimitiveData {
    DECLARE_DYNCREATE(CPrimitiveLED)

public:
    CPrimitiveLED();
    void CopyFrom(const CPrimitiveData& source) override;
    void SetDefaults() override { led_ = 1; }
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    std::string GetDescription() const override;
    BOOL HasParameters() const override { return TRUE; }
    BOOL IsAllowedIn(int context, int eventType) const override;

    BYTE GetLedNumber() const { return led_; }
    void SetLedNumber(BYTE led) { led_ = led; }

private:
    BYTE led_ = 1;
};

class CPrimitivePassthroughMode : public CPrimitiveData {
    DECLARE_DYNCREATE(CPrimitivePassthroughMode)

public:
    CPrimitivePassthroughMode();
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    BOOL HasParameters() const override { return TRUE; }
    BOOL IsAllowedIn(int context, int eventType) const override;
};

class PAVIMOMODEL_EXPORT CPrimitivePortAssignment : public CPrimitiveData {
    DECLARE_DYNCREATE(CPrimitivePortAssignment)

public:
    CPrimitivePortAssignment();
    void CopyFrom(const CPrimitiveData& source) override;
    void SetDefaults() override { port_ = action_ = module_ = 0; }
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    BOOL HasParameters() const override { return TRUE; }
    BOOL IsAllowedIn(int context, int eventType) const override;

    BYTE GetPort() const { return port_; }
    BYTE GetAction() const { return action_; }
    BYTE GetModule() const { return module_; }
    void Set(BYTE port, BYTE action, BYTE module) {
        port_ = port;
        action_ = action;
        module_ = module;
    }

private:
    BYTE port_ = 0;
    BYTE action_ = 0;
    BYTE module_ = 0;
};
