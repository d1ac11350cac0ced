#include "model/macros/PanelHardwarePrimitives.h"

#include "CommandText.h"
#include "model/macros/ActionParameters.h"
#include "model/macros/CommandRules.h"
#include "modelservices/MacroParamDialogs.h"

IMPLEMENT_DYNCREATE(CPrimitiveLED, CPrimitiveData)
IMPLEMENT_DYNCREATE(CPrimitivePassthroughMode, CPrimitiveData)
IMPLEMENT_DYNCREATE(CPrimitivePortAssignment, CPrimitiveData)

namespace {

bool PagesOrPowerUp(int context, int eventType) {
    return model::IsAllowedByRule(model::CommandRule::B, context, eventType);
}

}  // namespace

CPrimitiveLED::CPrimitiveLED() {
    SetOpcode(92);
    SetParamLength(1);
}

void CPrimitiveLED::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitiveLED*>(&source)) led_ = other->led_;
}

void CPrimitiveLED::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    if (!model::action::Read(record, 0, led_)) SetValid(FALSE);
}

void CPrimitiveLED::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    model::action::Write(record, 0, led_);
}

BOOL CPrimitiveLED::EditParameters(BOOL, HWND parent) {
    model::MacroParamDialogs* dialogs = model::CurrentMacroParamDialogs();
    SHORT opcode = GetOpcode();
    UINT led = led_;
    if (!dialogs || !dialogs->EditLed(parent, opcode, led)) return FALSE;
    SetOpcode(opcode);
    // The dialog checks no range: the number is cut to its low 8 bits.
    led_ = static_cast<BYTE>(led);
    return TRUE;
}

std::string CPrimitiveLED::GetDescription() const {
    return model::FormatModelString(IDS_ACTION_DESCRIPTION_BASE + static_cast<UINT>(static_cast<int>(GetOpcode())),
                                    static_cast<int>(led_));
}

BOOL CPrimitiveLED::IsAllowedIn(int context, int eventType) const { return PagesOrPowerUp(context, eventType); }

CPrimitivePassthroughMode::CPrimitivePassthroughMode() { SetOpcode(132); }

BOOL CPrimitivePassthroughMode::EditParameters(BOOL, HWND parent) {
    model::MacroParamDialogs* dialogs = model::CurrentMacroParamDialogs();
    SHORT opcode = GetOpcode();
    if (!dialogs || !dialogs->EditEnableDisable(parent, opcode)) return FALSE;
    SetOpcode(opcode);
    return TRUE;
}

BOOL CPrimitivePassthroughMode::IsAllowedIn(int context, int eventType) const {
    return PagesOrPowerUp(context, eventType);
}

CPrimitivePortAssignment::CPrimitivePortAssignment() {
    SetOpcode(158);
    SetParamLength(3);
}

void CPrimitivePortAssignment::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitivePortAssignment*>(&source))
        Set(other->port_, other->action_, other->module_);
}

void CPrimitivePortAssignment::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    if (!model::action::Read(record, 0, port_) || !model::action::Read(record, 1, action_) ||
        !model::action::Read(record, 2, module_))
        SetValid(FALSE);
}

void CPrimitivePortAssignment::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    model::action::Write(record, 0, port_);
    model::action::Write(record, 1, action_);
    model::action::Write(record, 2, module_);
}

BOOL CPrimitivePortAssignment::EditParameters(BOOL, HWND parent) {
    model::MacroParamDialogs* dialogs = model::CurrentMacroParamDialogs();
    int port = port_, action = action_, module = module_;
    if (!dialogs || !dialogs->EditPortAssignment(parent, GetOpcode(), port, action, module)) return FALSE;
    // A list left without a selection gives -1, stored as 255.
    Set(static_cast<BYTE>(port), static_cast<BYTE>(action), static_cast<BYTE>(module));
    return TRUE;
}

BOOL CPrimitivePortAssignment::IsAllowedIn(int context, int eventType) const {
    return PagesOrPowerUp(context, eventType);
}
