#include "model/macros/PrintPrimitives.h"

#include "model/project/ModelStrings.h"
#include "model/macros/ActionParameters.h"
#include "model/macros/CommandRules.h"
#include "modelservices/MacroCommandHost.h"
#include "modelservices/MacroParamDialogs.h"

IMPLEMENT_DYNCREATE(CPrimitivePrint, CPrimitiveData)
IMPLEMENT_DYNCREATE(CPrimitivePrintReport, CPrimitiveData)

namespace {

constexpr UINT kPrintReportDescription = 9293;

int ReportsDefined() {
    const model::MacroCommandHost& host = model::CurrentMacroCommandHost();
    return host.HasReportDefinitions() ? host.ReportCount() : 0;
}

}  // namespace

CPrimitivePrint::CPrimitivePrint() { SetOpcode(7); }

BOOL CPrimitivePrint::EditParameters(BOOL, HWND parent) {
    model::MacroParamDialogs* dialogs = model::CurrentMacroParamDialogs();
    SHORT opcode = GetOpcode();
    if (!dialogs || !dialogs->EditPrintToggle(parent, opcode)) return FALSE;
    SetOpcode(opcode);
    return TRUE;
}

BOOL CPrimitivePrint::IsAllowedIn(int context, int eventType) const {
    return model::IsAllowedByRule(model::CommandRule::B, context, eventType);
}

CPrimitivePrintReport::CPrimitivePrintReport() {
    SetOpcode(109);
    SetParamLength(2);
}

void CPrimitivePrintReport::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitivePrintReport*>(&source)) report_ = other->report_;
}

void CPrimitivePrintReport::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    if (!model::action::Read(record, 0, report_) || report_ > ReportsDefined()) SetValid(FALSE);
}

void CPrimitivePrintReport::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    model::action::Write(record, 0, report_);
}

BOOL CPrimitivePrintReport::EditParameters(BOOL, HWND parent) {
    model::MacroParamDialogs* dialogs = model::CurrentMacroParamDialogs();
    int number = report_;
    if (!dialogs || !dialogs->EditReport(parent, GetOpcode(), number)) return FALSE;
    report_ = static_cast<WORD>(number);
    return TRUE;
}

std::string CPrimitivePrintReport::GetDescription() const {
    std::string text = model::LoadModelString(kPrintReportDescription);
    if (report_ < 1 || report_ > ReportsDefined()) return text;
    const auto slots = model::CurrentMacroCommandHost().ReportSlots();
    if (report_ <= slots.size() && slots[report_ - 1]) text += *slots[report_ - 1];
    return text;
}

BOOL CPrimitivePrintReport::IsAllowedIn(int context, int eventType) const {
    if (ReportsDefined() <= 0) return FALSE;
    return model::IsAllowedByRule(model::CommandRule::B, context, eventType);
}

void CPrimitivePrintReport::OnReportDeleted(int reportNumber) {
    if (reportNumber == report_)
        SetValid(FALSE);
    else if (reportNumber < report_)
        --report_;
}
