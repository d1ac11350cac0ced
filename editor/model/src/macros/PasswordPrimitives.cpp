#include "model/macros/PasswordPrimitives.h"

#include "model/panel/PanelDisplayData.h"
#include "model/macros/ActionParameters.h"
#include "model/macros/CommandRules.h"
#include "modelservices/MacroParamDialogs.h"

IMPLEMENT_DYNCREATE(CPrimitivePasswordProtect, CPrimitiveData)
IMPLEMENT_DYNCREATE(CPrimitiveEnterPasswordIfNeeded, CPrimitiveData)

namespace {

constexpr WORD kPasswordLength = 3;
constexpr int kEnterIfNeededFirmware = 530;
constexpr WORD kEnterPasswordOpcode = 13;
constexpr WORD kEnterPasswordNewOpcode = 174;

int FirmwareOf(const sDISPLAYREC& record) { return 100 * record.firmwareMajor + record.firmwareMinor; }

bool EditMask(int opcode, HWND parent, BYTE& mask) {
    model::MacroParamDialogs* dialogs = model::CurrentMacroParamDialogs();
    BYTE edited = mask;
    if (!dialogs || !dialogs->EditPasswords(parent, opcode, edited)) return false;
    mask = edited;
    return true;
}

}  // namespace

CPrimitivePasswordProtect::CPrimitivePasswordProtect() {
    SetOpcode(111);
    SetParamLength(kPasswordLength);
}

void CPrimitivePasswordProtect::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitivePasswordProtect*>(&source)) {
        mask_ = other->mask_;
        reserved_[0] = other->reserved_[0];
        reserved_[1] = other->reserved_[1];
    }
}

void CPrimitivePasswordProtect::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    if (!model::action::Read(record, 0, mask_)) SetValid(FALSE);
}

void CPrimitivePasswordProtect::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    model::action::ClearParameters(record);
    model::action::Write(record, 0, mask_);
}

BOOL CPrimitivePasswordProtect::EditParameters(BOOL, HWND parent) {
    return EditMask(GetOpcode(), parent, mask_) ? TRUE : FALSE;
}

BOOL CPrimitivePasswordProtect::IsAllowedIn(int context, int) const {
    return model::IsPageContext(context) || context == MACRO_CONTEXT_EVENT_PAGE;
}

CPrimitiveEnterPasswordIfNeeded::CPrimitiveEnterPasswordIfNeeded() {
    SetOpcode(173);
    SetParamLength(kPasswordLength);
}

void CPrimitiveEnterPasswordIfNeeded::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitiveEnterPasswordIfNeeded*>(&source)) mask_ = other->mask_;
}

void CPrimitiveEnterPasswordIfNeeded::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    if (!model::action::Read(record, 0, mask_) || !model::action::Read(record, 1, entryOpcode_)) SetValid(FALSE);
}

void CPrimitiveEnterPasswordIfNeeded::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    const int firmware = FirmwareOf(model::CurrentDisplayRecord());
    if (firmware > kEnterIfNeededFirmware)
        entryOpcode_ = kEnterPasswordNewOpcode;
    else if (firmware == kEnterIfNeededFirmware)
        entryOpcode_ = kEnterPasswordOpcode;
    model::action::Write(record, 0, mask_);
    model::action::Write(record, 1, entryOpcode_);
}

BOOL CPrimitiveEnterPasswordIfNeeded::EditParameters(BOOL, HWND parent) {
    return EditMask(GetOpcode(), parent, mask_) ? TRUE : FALSE;
}

BOOL CPrimitiveEnterPasswordIfNeeded::CheckPanelCapabilities(model::PavimoDocServices*, const sDISPLAYREC* display) {
    if (FirmwareOf(display ? *display : model::CurrentDisplayRecord()) < kEnterIfNeededFirmware) SetValid(FALSE);
    return TRUE;
}

BOOL CPrimitiveEnterPasswordIfNeeded::IsAllowedIn(int context, int) const {
    return model::IsPageContext(context) ? TRUE : FALSE;
}
