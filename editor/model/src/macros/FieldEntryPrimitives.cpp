#include "model/macros/FieldEntryPrimitives.h"

#include "CommandText.h"
#include "model/macros/ActionParameters.h"
#include "model/macros/CommandRules.h"
#include "modelservices/ControllerCommandHost.h"
#include "modelservices/MacroParamDialogs.h"

IMPLEMENT_DYNCREATE(CPrimitiveGotoField, CPrimitiveData)
IMPLEMENT_DYNAMIC(CPrimitiveFieldMovement, CPrimitiveData)
IMPLEMENT_DYNCREATE(CPrimitiveDataEntryPopup, CPrimitiveData)
IMPLEMENT_DYNCREATE(CPrimitiveStepDataEntry, CPrimitiveData)

#define IMPLEMENT_FIELD_MOVEMENT(name, opcode) \
    IMPLEMENT_DYNCREATE(name, CPrimitiveFieldMovement) \
    name::name() : CPrimitiveFieldMovement(opcode) {}

IMPLEMENT_FIELD_MOVEMENT(CPrimitiveNextField, 20)
IMPLEMENT_FIELD_MOVEMENT(CPrimitivePreviousField, 87)
IMPLEMENT_FIELD_MOVEMENT(CPrimitiveFieldDown, 107)
IMPLEMENT_FIELD_MOVEMENT(CPrimitiveFieldUp, 108)

namespace {

constexpr SHORT kGotoFieldOpcode = 89;
constexpr WORD kGotoFieldLength = 2;
constexpr UINT kGotoFieldDescription = 9273;
constexpr SHORT kPopupOff = 137;
constexpr SHORT kStepEntryUp = 124;
constexpr WORD kStepEntryLength = 8;
constexpr std::size_t kOptionsAt = 4;

}  // namespace

CPrimitiveGotoField::CPrimitiveGotoField() {
    SetOpcode(kGotoFieldOpcode);
    SetParamLength(kGotoFieldLength);
}

void CPrimitiveGotoField::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitiveGotoField*>(&source)) field_ = other->field_;
}

void CPrimitiveGotoField::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    if (!model::action::Read(record, 0, field_)) SetValid(FALSE);
}

void CPrimitiveGotoField::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    model::action::Write(record, 0, field_);
}

BOOL CPrimitiveGotoField::EditParameters(BOOL, HWND parent) {
    model::MacroParamDialogs* dialogs = model::CurrentMacroParamDialogs();
    int value = field_;
    if (!dialogs || !dialogs->EditNumber(parent, GetOpcode(), value)) return FALSE;
    field_ = static_cast<WORD>(value);
    return TRUE;
}

std::string CPrimitiveGotoField::GetDescription() const {
    return model::FormatModelString(kGotoFieldDescription, static_cast<int>(field_));
}

BOOL CPrimitiveGotoField::IsAllowedIn(int context, int eventType) const {
    return model::IsAllowedByRule(model::CommandRule::B, context, eventType);
}

void CPrimitiveGotoField::OnFieldDeleted(int fieldNumber) {
    if (fieldNumber == field_)
        SetValid(FALSE);
    else if (fieldNumber < field_)
        --field_;
}

void CPrimitiveGotoField::OnFieldInserted(int fieldNumber) {
    if (field_ >= fieldNumber) ++field_;
}

CPrimitiveFieldMovement::CPrimitiveFieldMovement(SHORT opcode) {
    SetOpcode(opcode);
    SetParamLength(0);
}

BOOL CPrimitiveFieldMovement::EditParameters(BOOL, HWND parent) {
    model::MacroParamDialogs* dialogs = model::CurrentMacroParamDialogs();
    int opcode = GetOpcode();
    if (!dialogs || !dialogs->EditFieldSelect(parent, opcode)) return FALSE;
    SetOpcode(static_cast<SHORT>(opcode));
    return TRUE;
}

BOOL CPrimitiveFieldMovement::IsAllowedIn(int context, int eventType) const {
    return model::IsAllowedByRule(model::CommandRule::F, context, eventType);
}

CPrimitiveDataEntryPopup::CPrimitiveDataEntryPopup() {
    SetOpcode(kPopupOff);
    SetParamLength(0);
}

BOOL CPrimitiveDataEntryPopup::EditParameters(BOOL, HWND parent) {
    model::MacroParamDialogs* dialogs = model::CurrentMacroParamDialogs();
    SHORT opcode = GetOpcode();
    if (!dialogs || !dialogs->EditEnableDisable(parent, opcode)) return FALSE;
    SetOpcode(opcode);
    return TRUE;
}

BOOL CPrimitiveDataEntryPopup::IsAllowedIn(int context, int eventType) const {
    return model::IsAllowedByRule(model::CommandRule::B, context, eventType);
}

CPrimitiveStepDataEntry::CPrimitiveStepDataEntry() {
    SetOpcode(kStepEntryUp);
    SetParamLength(kStepEntryLength);
}

void CPrimitiveStepDataEntry::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitiveStepDataEntry*>(&source)) {
        stepSize_ = other->stepSize_;
        options_ = other->options_;
        eventType_ = other->eventType_;
    }
}

void CPrimitiveStepDataEntry::SetDefaults() {
    stepSize_ = 1;
    options_ = 1;
}

void CPrimitiveStepDataEntry::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    if (!model::action::Read(record, 0, stepSize_) || !model::action::Read(record, kOptionsAt, options_))
        SetValid(FALSE);
}

void CPrimitiveStepDataEntry::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    model::action::Write(record, 0, stepSize_);
    model::action::Write(record, kOptionsAt, options_);
}

BOOL CPrimitiveStepDataEntry::EditParameters(BOOL isNew, HWND parent) {
    model::ControllerMacroDialogs* dialogs = model::CurrentControllerMacroDialogs();
    if (!dialogs) return FALSE;
    model::StepParameters step;
    step.opcode = GetOpcode();
    step.options = static_cast<int>(options_);
    step.stepSize = stepSize_;
    step.eventType = eventType_;
    step.isNew = isNew == TRUE;
    if (!dialogs->EditStep(parent, step)) return FALSE;
    stepSize_ = step.stepSize;
    SetOpcode(static_cast<SHORT>(step.opcode));
    options_ = static_cast<DWORD>(step.options);
    return TRUE;
}

BOOL CPrimitiveStepDataEntry::IsAllowedIn(int context, int eventType) const {
    return model::IsAllowedByRule(model::CommandRule::F, context, eventType);
}
