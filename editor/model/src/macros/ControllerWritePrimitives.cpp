#include "model/macros/ControllerWritePrimitives.h"

#include <cstring>

#include "model/panel/PanelDisplayData.h"
#include "model/fields/FieldDefaults.h"
#include "model/macros/ActionParameters.h"
#include "model/macros/CommandRules.h"
#include "modelservices/ControllerCommandHost.h"

IMPLEMENT_DYNCREATE(CPrimitiveWriteToController, CPrimitiveFieldCommand)
IMPLEMENT_DYNCREATE(CPrimitiveWriteOnlyCtrlr, CPrimitiveFieldCommand)

namespace {

using namespace model::fieldcmd;

constexpr SHORT kWriteOpcode = 91;
constexpr WORD kWriteLength = 115;
constexpr SHORT kWriteOnlyOpcode = 177;
constexpr WORD kWriteOnlyLength = 111;
constexpr std::size_t kValueAt = 111;
constexpr std::size_t kValueTextLimit = 255;
constexpr BYTE kWriteOnlyDefaultWidth = 17;
const DWORD kWriteClear = Kind(24) | Kind(27);
const DWORD kWriteSet = Kind(20) | Kind(28);

DWORD lastWrittenValue = 0;

// Reads, cleans and repairs the field record of a write command; false for
// a record too short to hold it.
bool LoadWriteRecord(const sACTION* action, tagFIELDREC& record, bool writeOnly) {
    tagFIELDREC loaded{};
    if (!ReadRecord(action, 0, loaded)) return false;
    CleanWriteRecord(loaded, writeOnly);
    record = loaded;
    RepairReference(record);
    return true;
}

void SetUnitFormat(tagFIELDREC& record) {
    record.display.decimals = 0;
    record.display.flags &= static_cast<BYTE>(~kDispFixedPoint);
    record.display.numerator = 1;
    record.display.denominator = 1;
    record.display.offset = 0;
}

}  // namespace

namespace model {

bool PanelHasWriteOnlyGenToggle() {
    const CPanelDisplayData* panel = CurrentPanelModel();
    return panel && panel->writeOnlyGenericToggle != 0;
}

}  // namespace model

CPrimitiveWriteToController::CPrimitiveWriteToController() {
    SetOpcode(kWriteOpcode);
    SetParamLength(kWriteLength);
}

DWORD CPrimitiveWriteToController::GetLastWrittenValue() { return lastWrittenValue; }
void CPrimitiveWriteToController::SetLastWrittenValue(DWORD value) { lastWrittenValue = value; }

void CPrimitiveWriteToController::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitiveWriteToController*>(&source)) {
        record_ = other->record_;
        value_ = other->value_;
    }
}

void CPrimitiveWriteToController::SetDefaults() {
    ApplyCommonDefaults(record_);
    value_ = 1;
}

void CPrimitiveWriteToController::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    if (!LoadWriteRecord(record, record_, false) || !model::action::Read(record, kValueAt, value_)) SetValid(FALSE);
}

void CPrimitiveWriteToController::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    WriteRecord(record, 0, record_);
    model::action::Write(record, kValueAt, value_);
}

BOOL CPrimitiveWriteToController::EditParameters(BOOL isNew, HWND parent) {
    // The edit works on copies: Cancel at any step leaves the command as it was.
    tagFIELDREC record = record_;
    const bool confirmed = RunFieldDialog(record, isNew, kWriteClear, kWriteSet, parent);
    SetUnitFormat(record);
    if (!confirmed) return FALSE;
    model::ControllerMacroDialogs* dialogs = model::CurrentControllerMacroDialogs();
    if (!dialogs) return FALSE;
    auto driver = model::CurrentControllerCommandHost().LoadDriverForField(record);
    DWORD value = isNew ? lastWrittenValue : value_;
    std::string text = driver ? driver->ValueToText(record.display, value, record.address) : std::string();
    if (!dialogs->EditWriteValue(parent, GetOpcode(), text)) return FALSE;
    model::SetDefaultFieldRecord(record);
    if (text.size() > kValueTextLimit) text.resize(kValueTextLimit);
    if (driver) driver->TextToValue(record.display, value, text, record.address);
    lastWrittenValue = value;
    record_ = record;
    value_ = value;
    return TRUE;
}

BOOL CPrimitiveWriteToController::IsAllowedIn(int context, int eventType) const {
    return model::IsAllowedByRule(model::CommandRule::E, context, eventType);
}

CPrimitiveWriteOnlyCtrlr::CPrimitiveWriteOnlyCtrlr() {
    SetOpcode(kWriteOnlyOpcode);
    SetParamLength(kWriteOnlyLength);
}

BYTE CPrimitiveWriteOnlyCtrlr::WidthForMaximum(DWORD maximum) {
    if (maximum == 1) return 1;
    if (maximum <= 128) return 4;
    if (maximum <= 32768) return 6;
    if (maximum <= 2147483647u) return 11;
    return 17;
}

void CPrimitiveWriteOnlyCtrlr::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitiveWriteOnlyCtrlr*>(&source)) record_ = other->record_;
}

void CPrimitiveWriteOnlyCtrlr::SetDefaults() {
    ApplyCommonDefaults(record_);
    record_.width = kWriteOnlyDefaultWidth;
}

void CPrimitiveWriteOnlyCtrlr::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    if (!LoadWriteRecord(record, record_, true)) SetValid(FALSE);
}

void CPrimitiveWriteOnlyCtrlr::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    tagFIELDREC stored = record_;
    stored.width = WidthForMaximum(stored.display.maximum);
    WriteRecord(record, 0, stored);
}

BOOL CPrimitiveWriteOnlyCtrlr::EditParameters(BOOL isNew, HWND parent) {
    tagFIELDREC record = record_;
    if (!RunFieldDialog(record, isNew, kWriteClear, kWriteSet, parent)) return FALSE;
    if (auto driver = model::CurrentControllerCommandHost().LoadDriverForField(record)) {
        DWORD maximum = record.display.maximum;
        DWORD minimum = record.display.minimum;
        driver->FullRange(record.display, maximum, minimum, record.address);
        record.display.maximum = maximum;
        record.display.minimum = minimum;
    }
    model::SetDefaultFieldRecord(record);
    record_ = record;
    return TRUE;
}

BOOL CPrimitiveWriteOnlyCtrlr::CheckPanelCapabilities(model::PavimoDocServices*, const sDISPLAYREC*) {
    if (!model::PanelHasWriteOnlyGenToggle()) SetValid(FALSE);
    return TRUE;
}

BOOL CPrimitiveWriteOnlyCtrlr::IsAllowedIn(int context, int eventType) const {
    return model::IsAllowedByRule(model::CommandRule::A, context, eventType);
}
