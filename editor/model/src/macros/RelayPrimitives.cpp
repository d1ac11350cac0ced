#include "model/macros/RelayPrimitives.h"

#include "model/fields/FieldDefaults.h"
#include "model/macros/ActionParameters.h"
#include "model/macros/CommandRules.h"
#include "model/macros/ControllerWritePrimitives.h"
#include "model/macros/MacroHost.h"
#include "modelservices/ControllerCommandHost.h"

IMPLEMENT_DYNCREATE(CPrimitiveToggleRelay, CPrimitiveFieldCommand)
IMPLEMENT_DYNCREATE(CPrimitiveGenericToggleRelay, CPrimitiveFieldCommand)
IMPLEMENT_DYNCREATE(CPrimitiveSetToggleKey, CPrimitiveFieldCommand)

namespace {

using namespace model::fieldcmd;

constexpr SHORT kRelayOpcode = 121;
constexpr WORD kRelayLength = 115;
constexpr SHORT kGenericOpcode = 176;
constexpr WORD kGenericLength = 222;
constexpr SHORT kToggleKeyOpcode = 96;
constexpr WORD kToggleKeyLength = 123;
constexpr std::size_t kFirstWordAt = 111;
constexpr std::size_t kSecondWordAt = 113;
constexpr std::size_t kReservedAt = 115;
constexpr SHORT kTogglePressed = 2;
const DWORD kRelayClear = Kind(28);
const DWORD kRelaySet = Kind(20) | Kind(21) | Kind(26);
const DWORD kToggleKeyClear = Kind(20) | Kind(21) | Kind(28);
const DWORD kToggleKeySet = Kind(20) | Kind(21);

// The partial copy of a relay record with the reference repairs; false for
// a record too short to hold it.
bool LoadPartialRecord(const sACTION* action, std::size_t offset, tagFIELDREC& record) {
    tagFIELDREC loaded{};
    if (!ReadRecord(action, offset, loaded)) return false;
    CopyPartial(record, loaded);
    RepairReference(record);
    return true;
}

int NextToggleNumber() { return model::CurrentMacroHost().SystemMaxToggleKeyNumber() + 1; }

}  // namespace

CPrimitiveToggleRelay::CPrimitiveToggleRelay() {
    SetOpcode(kRelayOpcode);
    SetParamLength(kRelayLength);
}

void CPrimitiveToggleRelay::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitiveToggleRelay*>(&source)) {
        record_ = other->record_;
        carried_ = other->carried_;
    }
}

void CPrimitiveToggleRelay::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    if (!LoadPartialRecord(record, 0, record_) || !model::action::Read(record, kFirstWordAt, carried_[0]) ||
        !model::action::Read(record, kSecondWordAt, carried_[1]))
        SetValid(FALSE);
}

void CPrimitiveToggleRelay::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    WriteRecord(record, 0, record_);
    model::action::Write(record, kFirstWordAt, carried_[0]);
    model::action::Write(record, kSecondWordAt, carried_[1]);
}

BOOL CPrimitiveToggleRelay::EditParameters(BOOL isNew, HWND parent) {
    tagFIELDREC record = record_;
    if (!RunFieldDialog(record, isNew, kRelayClear, kRelaySet, parent)) return FALSE;
    model::SetDefaultFieldRecord(record);
    record_ = record;
    return TRUE;
}

BOOL CPrimitiveToggleRelay::IsAllowedIn(int context, int eventType) const {
    return model::IsAllowedByRule(model::CommandRule::E, context, eventType);
}

CPrimitiveGenericToggleRelay::CPrimitiveGenericToggleRelay() {
    SetOpcode(kGenericOpcode);
    SetParamLength(kGenericLength);
}

void CPrimitiveGenericToggleRelay::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitiveGenericToggleRelay*>(&source)) records_ = other->records_;
}

void CPrimitiveGenericToggleRelay::SetDefaults() {
    for (tagFIELDREC& record : records_) ApplyCommonDefaults(record);
}

void CPrimitiveGenericToggleRelay::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    if (!LoadPartialRecord(record, 0, records_[0]) || !LoadPartialRecord(record, kRecordSize, records_[1]))
        SetValid(FALSE);
}

void CPrimitiveGenericToggleRelay::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    WriteRecord(record, 0, records_[0]);
    WriteRecord(record, kRecordSize, records_[1]);
}

BOOL CPrimitiveGenericToggleRelay::EditParameters(BOOL isNew, HWND parent) {
    model::ControllerMacroDialogs* dialogs = model::CurrentControllerMacroDialogs();
    if (!dialogs) return FALSE;
    _tagDEFIELD block;
    PrepareBlock(block, isNew, kRelayClear, kRelaySet);
    tagFIELDREC source = records_[0];
    tagFIELDREC target = records_[1];
    if (!dialogs->EditGenericToggleRelay(parent, source, target, block)) return FALSE;
    records_ = {source, target};
    return TRUE;
}

BOOL CPrimitiveGenericToggleRelay::CheckPanelCapabilities(model::PavimoDocServices*, const sDISPLAYREC*) {
    if (!model::PanelHasWriteOnlyGenToggle()) SetValid(FALSE);
    return TRUE;
}

BOOL CPrimitiveGenericToggleRelay::IsAllowedIn(int context, int eventType) const {
    return model::IsAllowedByRule(model::CommandRule::A, context, eventType);
}

CPrimitiveSetToggleKey::CPrimitiveSetToggleKey() {
    SetOpcode(kToggleKeyOpcode);
    SetParamLength(kToggleKeyLength);
}

void CPrimitiveSetToggleKey::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitiveSetToggleKey*>(&source)) {
        record_ = other->record_;
        toggle_ = other->toggle_;
        state_ = other->state_;
    }
}

void CPrimitiveSetToggleKey::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    if (!ReadRecord(record, 0, record_) || !model::action::Read(record, kFirstWordAt, toggle_) ||
        !model::action::Read(record, kSecondWordAt, state_)) {
        SetValid(FALSE);
        return;
    }
    RepairReference(record_);
    if (toggle_ == 0 || state_ == 0) state_ = kTogglePressed;
    if (toggle_ == 0) toggle_ = static_cast<SHORT>(NextToggleNumber());
}

void CPrimitiveSetToggleKey::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    model::action::ClearParameters(record);
    WriteRecord(record, 0, record_);
    model::action::Write(record, kFirstWordAt, toggle_);
    model::action::Write(record, kSecondWordAt, state_);
}

BOOL CPrimitiveSetToggleKey::EditParameters(BOOL isNew, HWND parent) {
    tagFIELDREC record = record_;
    if (!RunFieldDialog(record, isNew, kToggleKeyClear, kToggleKeySet, parent)) return FALSE;
    if (isNew) NumberToggleKey(NextToggleNumber());
    model::SetDefaultFieldRecord(record);
    record_ = record;
    return TRUE;
}

void CPrimitiveSetToggleKey::NumberToggleKey(int number) {
    toggle_ = static_cast<SHORT>(number);
    state_ = kTogglePressed;
}

BOOL CPrimitiveSetToggleKey::IsAllowedIn(int context, int) const { return context == MACRO_CONTEXT_SYSTEM; }
