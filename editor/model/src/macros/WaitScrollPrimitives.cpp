/*
 * Implements two macro commands with a single one-byte parameter each, a wait period and a row.
 * Both take the byte from offset 0 of the action record, write it back there, and share one number
 * entry for editing, which is chosen by the command's opcode.
 */
#include "model/macros/WaitScrollPrimitives.h"

#include "CommandText.h"
#include "model/macros/ActionParameters.h"
#include "model/macros/CommandRules.h"
#include "modelservices/MacroParamDialogs.h"

IMPLEMENT_DYNCREATE(CPrimitiveWait, CPrimitiveData)
IMPLEMENT_DYNCREATE(CPrimitiveScrolltoLine, CPrimitiveData)

namespace {

constexpr UINT kWaitDescription = 9283;
constexpr UINT kScrollDescription = 9270;

// Runs the number entry on a one-byte parameter; the entry's low 8 bits.
bool EditByte(int opcode, HWND parent, int current, BYTE& out) {
    // The entry works on an int, and the cast keeps the low byte: 300 is 256 + 44 and becomes 44.
    // On a missing dialog service or a cancelled entry, out is not written, and callers rely on
    // that to keep their old value.
    model::MacroParamDialogs* dialogs = model::CurrentMacroParamDialogs();
    int value = current;
    if (!dialogs || !dialogs->EditNumber(parent, opcode, value)) return false;
    out = static_cast<BYTE>(value);
    return true;
}

}  // namespace

CPrimitiveWait::CPrimitiveWait() {
    SetOpcode(99);
    SetParamLength(1);
}

void CPrimitiveWait::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitiveWait*>(&source)) period_ = other->period_;
}

void CPrimitiveWait::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    // Going through a BYTE takes exactly one byte from the record, whatever the width of period_,
    // and leaves period_ unchanged when the read fails.
    BYTE period = 0;
    if (model::action::Read(record, 0, period))
        period_ = period;
    else
        SetValid(FALSE);
}

void CPrimitiveWait::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    // The cast matches the parameter length of 1; a wider write would run past this command's
    // data.
    model::action::Write(record, 0, static_cast<BYTE>(period_));
}

BOOL CPrimitiveWait::EditParameters(BOOL, HWND parent) {
    BYTE period = 0;
    if (!EditByte(GetOpcode(), parent, period_, period)) return FALSE;
    period_ = period;
    return TRUE;
}

std::string CPrimitiveWait::GetDescription() const {
    return model::FormatModelString(kWaitDescription, static_cast<int>(period_));
}

BOOL CPrimitiveWait::IsAllowedIn(int context, int eventType) const {
    return model::IsAllowedByRule(model::CommandRule::E, context, eventType);
}

CPrimitiveScrolltoLine::CPrimitiveScrolltoLine() {
    SetOpcode(86);
    SetParamLength(1);
}

void CPrimitiveScrolltoLine::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitiveScrolltoLine*>(&source)) row_ = other->row_;
}

void CPrimitiveScrolltoLine::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    if (!model::action::Read(record, 0, row_)) SetValid(FALSE);
}

void CPrimitiveScrolltoLine::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    model::action::Write(record, 0, row_);
}

BOOL CPrimitiveScrolltoLine::EditParameters(BOOL, HWND parent) {
    // row_ can serve as both input and output because the current value is passed by copy and the
    // output is written on success alone.
    return EditByte(GetOpcode(), parent, row_, row_) ? TRUE : FALSE;
}

std::string CPrimitiveScrolltoLine::GetDescription() const {
    return model::FormatModelString(kScrollDescription, static_cast<int>(row_));
}

BOOL CPrimitiveScrolltoLine::IsAllowedIn(int context, int eventType) const {
    return model::IsAllowedByRule(model::CommandRule::B, context, eventType);
}
