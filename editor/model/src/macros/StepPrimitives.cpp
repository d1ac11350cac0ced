/*
 * Implements two macro commands that carry a field record, a step size, option bits and a limit,
 * and moves them between an action record and a pair of dialogs. The shared base reads, stores and
 * edits the values, while the two commands differ in opcode, defaults and loading. The control
 * variable command also keeps a heap copy of the record's name text, which its copy, load and edit
 * paths must replace without losing or double-freeing it. An edit reaches the members after both
 * dialogs have succeeded.
 */
#include "model/macros/StepPrimitives.h"

#include <cstring>

#include "model/fields/FieldDefaults.h"
#include "model/macros/ActionParameters.h"
#include "model/macros/CommandRules.h"
#include "modelservices/ControllerCommandHost.h"
#include "win32/memory.h"

IMPLEMENT_DYNAMIC(CPrimitiveStepBase, CPrimitiveFieldCommand)
IMPLEMENT_DYNCREATE(CPrimitiveStep, CPrimitiveStepBase)
IMPLEMENT_DYNCREATE(CPrimitiveControlVariable, CPrimitiveStepBase)

namespace {

using namespace model::fieldcmd;

constexpr SHORT kStepUp = 122;
constexpr SHORT kControlUp = 144;
constexpr WORD kStepLength = 123;
// The three values follow each other in four-byte steps: 111 + 4 = 115, 115 + 4 = 119, and 119 + 4
// = 123, which is kStepLength. Moving one offset means moving the later ones and the length too.
constexpr std::size_t kStepSizeAt = 111;
constexpr std::size_t kOptionsAt = 115;
constexpr std::size_t kLimitAt = 119;
constexpr DWORD kStopAtLimit = 1;
constexpr DWORD kStepDefaultLimit = 255;
constexpr BYTE kControlUsage = 1;
constexpr BYTE kBaseBit3 = 0x08;
constexpr BYTE kDecimalBase = 0x10;
const DWORD kStepClear = Kind(28);
const DWORD kStepSet = Kind(24) | Kind(27);

}  // namespace

namespace model::fieldcmd {

// Returns a block that the caller must free, or 0 for missing, empty or unterminated text; a
// length equal to the block size means no terminator was found. For "abc" in an 8-byte block, four
// zeroed bytes are allocated and three copied, so the fourth ends the text.
VADDR DuplicateRecordText(VADDR text) {
    if (!text) return 0;
    const auto bytes = win32::resolve(text);
    if (bytes.empty()) return 0;
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    const std::size_t length = strnlen(begin, bytes.size());
    if (length == 0 || length == bytes.size()) return 0;
    const VADDR copy = win32::heapCalloc(length + 1);
    if (copy) std::memcpy(win32::resolve(copy).data(), begin, length);
    return copy;
}

}  // namespace model::fieldcmd

void CPrimitiveStepBase::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitiveStepBase*>(&source)) {
        record_ = other->record_;
        stepSize_ = other->stepSize_;
        options_ = other->options_;
        limit_ = other->limit_;
    }
}

// Stops at the first failed read, so a false result may leave the step size replaced and the limit
// old. Both LoadAction methods then mark the command invalid.
bool CPrimitiveStepBase::LoadValues(const sACTION* record) {
    return model::action::Read(record, kStepSizeAt, stepSize_) && model::action::Read(record, kOptionsAt, options_) &&
           model::action::Read(record, kLimitAt, limit_);
}

void CPrimitiveStepBase::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    WriteRecord(record, 0, record_);
    model::action::Write(record, kStepSizeAt, stepSize_);
    model::action::Write(record, kOptionsAt, options_);
    model::action::Write(record, kLimitAt, limit_);
}

BOOL CPrimitiveStepBase::EditParameters(BOOL isNew, HWND parent) {
    model::ControllerMacroDialogs* dialogs = model::CurrentControllerMacroDialogs();
    if (!dialogs) return FALSE;
    // This copy shares its variableName address with record_, which is why the control variable
    // command compares the two addresses before it frees either.
    tagFIELDREC record = record_;
    record.display.decimals = 0;
    PrepareForDialog(record);
    if (!RunFieldDialog(record, isNew, kStepClear, kStepSet, parent)) {
        DropEditedRecord(record);
        return FALSE;
    }
    model::SetDefaultFieldRecord(record);
    model::StepParameters step;
    step.opcode = GetOpcode();
    step.options = static_cast<int>(options_);
    step.limit = limit_;
    step.stepSize = stepSize_;
    step.eventType = DialogEventType();
    step.isNew = isNew == TRUE;
    step.field = &record;
    if (!dialogs->EditStep(parent, step)) {
        DropEditedRecord(record);
        return FALSE;
    }
    AdoptEditedRecord(record);
    stepSize_ = step.stepSize;
    SetOpcode(static_cast<SHORT>(step.opcode));
    options_ = static_cast<DWORD>(step.options);
    limit_ = step.limit;
    return TRUE;
}

CPrimitiveStep::CPrimitiveStep() {
    SetOpcode(kStepUp);
    SetParamLength(kStepLength);
}

void CPrimitiveStep::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveStepBase::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitiveStep*>(&source)) eventType_ = other->eventType_;
}

void CPrimitiveStep::SetDefaults() {
    model::GetDefaultFieldRecord(record_);
    record_.display.numerator = 1;
    record_.display.denominator = 1;
    record_.display.offset = 0;
    record_.address.record.tagListIndex = 0;
    record_.display.flags &= static_cast<BYTE>(~(kBaseBit3 | kDispScaling));
    record_.display.flags |= kDecimalBase;
    record_.display.displayType = 0;
    stepSize_ = 0;
    options_ = kStopAtLimit;
    limit_ = kStepDefaultLimit;
}

void CPrimitiveStep::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    tagFIELDREC loaded{};
    // Reading into a local first keeps record_ as it was when a read fails.
    if (!ReadRecord(record, 0, loaded) || !LoadValues(record)) {
        SetValid(FALSE);
        return;
    }
    CopyPartial(record_, loaded);
    RepairReference(record_);
}

BOOL CPrimitiveStep::IsAllowedIn(int context, int eventType) const {
    return model::IsAllowedByRule(model::CommandRule::B, context, eventType);
}

CPrimitiveControlVariable::CPrimitiveControlVariable() {
    SetOpcode(kControlUp);
    SetParamLength(kStepLength);
}

CPrimitiveControlVariable::~CPrimitiveControlVariable() { win32::heapFree(record_.variableName); }

void CPrimitiveControlVariable::CopyFrom(const CPrimitiveData& source) {
    // The base copy overwrites this address, so it is kept for freeing. The free must follow the
    // duplication: on self-copy the text being duplicated is the old block itself.
    const VADDR previous = record_.variableName;
    CPrimitiveStepBase::CopyFrom(source);
    record_.variableName = DuplicateRecordText(record_.variableName);
    win32::heapFree(previous);
}

void CPrimitiveControlVariable::SetDefaults() {
    win32::heapFree(record_.variableName);
    ApplyCommonDefaults(record_);
    stepSize_ = 0;
    options_ = kStopAtLimit;
}

void CPrimitiveControlVariable::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    tagFIELDREC loaded{};
    if (!ReadRecord(record, 0, loaded) || !LoadValues(record)) {
        SetValid(FALSE);
        return;
    }
    win32::heapFree(record_.variableName);
    record_ = loaded;
    // The destructor frees whatever name record_ holds, so it must be a private copy and not the
    // address found in the action record.
    record_.variableName = DuplicateRecordText(loaded.variableName);
    RepairReference(record_);
}

BOOL CPrimitiveControlVariable::IsAllowedIn(int context, int eventType) const {
    return context != MACRO_CONTEXT_SYSTEM || model::IsPowerUp(context, eventType);
}

void CPrimitiveControlVariable::PrepareForDialog(tagFIELDREC& record) { record.usage = kControlUsage; }

void CPrimitiveControlVariable::AdoptEditedRecord(tagFIELDREC& record) {
    // If the dialogs left the name alone, both records hold one address, and freeing it here would
    // leave record_ pointing at a released block.
    if (record_.variableName != record.variableName) win32::heapFree(record_.variableName);
    record_ = record;
}

void CPrimitiveControlVariable::DropEditedRecord(tagFIELDREC& record) {
    if (record.variableName != record_.variableName) win32::heapFree(record.variableName);
}
