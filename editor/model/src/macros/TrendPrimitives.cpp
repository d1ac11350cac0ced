/*
 * Implements two macro commands for trends: one refers to a trend buffer by id, the other applies
 * an action with a number and a value to a trend window. Both load from and store into fixed
 * offsets of an action record, and a short record marks the command invalid. Editing runs on local
 * copies, so a cancelled dialog changes no member. Descriptions are put together from string
 * resources and from names looked up through the macro host, while the trend host helps decide
 * where the commands are allowed.
 */
#include "model/macros/TrendPrimitives.h"

#include "afx/CString.h"
#include "model/project/ModelStrings.h"
#include "model/panel/PanelDisplayData.h"
#include "model/macros/ActionParameters.h"
#include "model/macros/CommandRules.h"
#include "model/macros/MacroHost.h"
#include "modelservices/TextTrendDialogs.h"
#include "modelservices/TrendCommandHost.h"

IMPLEMENT_DYNCREATE(CPrimitiveTrendBuffer, CPrimitiveData)
IMPLEMENT_DYNCREATE(CPrimitiveTrendWindow, CPrimitiveData)

namespace {

constexpr SHORT kTrendBufferOpcode = 155;
constexpr WORD kTrendBufferLength = 4;
constexpr SHORT kTrendWindowOpcode = 156;
constexpr WORD kTrendWindowLength = 8;
constexpr UINT kBufferDescription = 9339;
constexpr UINT kWindowDescription = 9340;
constexpr UINT kActionNameBase = 9943;

}  // namespace

namespace model::trend {

bool IsStep(int action) {
    return action == kTrendScrollForward || action == kTrendScrollBackward || action == kTrendCursorForward ||
           action == kTrendCursorBackward;
}

bool IsZoom(int action) { return action == kTrendZoomX || action == kTrendZoomY; }

bool HasValue(int action) { return IsStep(action) || IsZoom(action); }

// Splits seconds into two-digit parts: 3725 gives 3725 / 3600 = 1, 125 / 60 = 2 and 5, so
// "01:02:05". Hours do not wrap at a day: 90000 gives "25:00:00".
std::string ClockText(DWORD seconds) {
    CString text;
    text.Format("%02d:%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds % 3600 / 60),
                static_cast<int>(seconds % 60));
    return text.GetString();
}

}  // namespace model::trend

// ---- trend buffer print -----------------------------------------------------

CPrimitiveTrendBuffer::CPrimitiveTrendBuffer() {
    SetOpcode(kTrendBufferOpcode);
    SetParamLength(kTrendBufferLength);
}

void CPrimitiveTrendBuffer::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitiveTrendBuffer*>(&source)) {
        bufferId_ = other->bufferId_;
        context_ = other->context_;
    }
}

void CPrimitiveTrendBuffer::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    // Set again after the base load, so the command keeps its own fixed length whatever the base
    // took from the record.
    SetParamLength(kTrendBufferLength);
    if (!model::action::Read(record, 0, bufferId_)) SetValid(FALSE);
}

void CPrimitiveTrendBuffer::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    model::action::Write(record, 0, bufferId_);
}

BOOL CPrimitiveTrendBuffer::EditParameters(BOOL, HWND parent) {
    model::TextTrendDialogs* dialogs = model::CurrentTextTrendDialogs();
    LONG id = bufferId_;
    if (!dialogs || !dialogs->EditTrendBuffer(parent, context_, id)) return FALSE;
    bufferId_ = id;
    return TRUE;
}

BOOL CPrimitiveTrendBuffer::CheckPanelCapabilities(model::PavimoDocServices*, const sDISPLAYREC* display) {
    // Without a display record from the caller, the current one decides. The result is TRUE in
    // both cases; a panel that cannot show trends is reported through the valid flag, which this
    // method clears but does not set again.
    const sDISPLAYREC& record = display ? *display : model::CurrentDisplayRecord();
    if (!(record.capabilities & DISPLAY_CAP_TRENDS) || model::CurrentTrendCommandHost().OldControllerProtocol())
        SetValid(FALSE);
    return TRUE;
}

std::string CPrimitiveTrendBuffer::GetDescription() const {
    // An id without a known buffer gives an empty description, not the bare prefix.
    const auto name = model::CurrentMacroHost().TrendBufferName(bufferId_);
    return name ? model::LoadModelString(kBufferDescription) + *name : std::string();
}

BOOL CPrimitiveTrendBuffer::IsAllowedIn(int context, int) const {
    return model::IsPageContext(context) && !model::CurrentTrendCommandHost().TrendBuffers().empty();
}

BOOL CPrimitiveTrendBuffer::OnTrendBufferDeleted(LONG bufferId) {
    // TRUE tells the caller that this command referred to the deleted buffer and has just become
    // invalid.
    if (bufferId != bufferId_) return FALSE;
    SetValid(FALSE);
    return TRUE;
}

// ---- trend window -----------------------------------------------------------

CPrimitiveTrendWindow::CPrimitiveTrendWindow() {
    SetOpcode(kTrendWindowOpcode);
    SetParamLength(kTrendWindowLength);
}

void CPrimitiveTrendWindow::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitiveTrendWindow*>(&source)) {
        action_ = other->action_;
        number_ = other->number_;
        value_ = other->value_;
        context_ = other->context_;
    }
}

void CPrimitiveTrendWindow::SetDefaults() {
    action_ = kTrendResetTime;
    number_ = 1;
    value_ = 0;
}

void CPrimitiveTrendWindow::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    SetParamLength(kTrendWindowLength);
    // The action takes bytes 0 to 1, the number 2 to 3 and the value 4 to 7, which makes up the
    // length of 8. Reading stops at the first failure, so later members keep their former values.
    if (!model::action::Read(record, 0, action_) || !model::action::Read(record, 2, number_) ||
        !model::action::Read(record, 4, value_))
        SetValid(FALSE);
}

void CPrimitiveTrendWindow::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    model::action::Write(record, 0, action_);
    model::action::Write(record, 2, number_);
    model::action::Write(record, 4, value_);
}

BOOL CPrimitiveTrendWindow::EditParameters(BOOL, HWND parent) {
    model::TextTrendDialogs* dialogs = model::CurrentTextTrendDialogs();
    model::TrendWindowParameters edited{action_, number_, value_};
    if (!dialogs || !dialogs->EditTrendWindow(parent, context_, edited)) return FALSE;
    action_ = static_cast<WORD>(edited.action);
    number_ = static_cast<WORD>(edited.number);
    value_ = edited.value;
    return TRUE;
}

std::string CPrimitiveTrendWindow::GetDescription() const {
    std::string text = model::LoadModelString(kWindowDescription);
    // Action names sit in consecutive string ids: action 2 loads 9943 + 2 = 9945. The range check
    // keeps an unknown action from a loaded record from picking an unrelated string; such an
    // action just has no name in the text.
    if (action_ < kTrendActionCount) text += model::LoadModelString(kActionNameBase + action_);
    text += ":";
    const auto window = model::CurrentMacroHost().FindTrendWindow(number_);
    if (!window) return text;
    text += window->name;
    if (!model::trend::HasValue(action_)) return text;
    CString value;
    value.Format("%ld", static_cast<long>(value_));
    // Clock form needs both a time-based window and a scroll or cursor action. A value of 90 then
    // reads "00:01:30"; for a zoom, or in a window that is not time-based, it stays "90".
    const bool clock = window->timeBased && model::trend::IsStep(action_);
    return text + ":" + (clock ? model::trend::ClockText(value_) : std::string(value.GetString()));
}

BOOL CPrimitiveTrendWindow::IsAllowedIn(int context, int) const {
    return model::CurrentTrendCommandHost().EntryHasTrendWindow(context) ? TRUE : FALSE;
}
