#include "model/macros/PagePrimitives.h"

#include "CommandText.h"
#include "model/macros/ActionParameters.h"
#include "model/macros/CommandRules.h"
#include "modelservices/MacroCommandHost.h"
#include "modelservices/MacroParamDialogs.h"

IMPLEMENT_DYNCREATE(CPrimitiveGotoPage, CPrimitiveData)

namespace {

constexpr SHORT kGotoPageOpcode = 79;
constexpr WORD kGotoPageLength = 2;
constexpr UINT kGotoPageDescription = 9263;

}  // namespace

CPrimitiveGotoPage::CPrimitiveGotoPage() {
    SetOpcode(kGotoPageOpcode);
    SetParamLength(kGotoPageLength);
}

void CPrimitiveGotoPage::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitiveGotoPage*>(&source)) page_ = other->page_;
}

void CPrimitiveGotoPage::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    if (!model::action::Read(record, 0, page_)) SetValid(FALSE);
}

void CPrimitiveGotoPage::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    model::action::Write(record, 0, page_);
}

BOOL CPrimitiveGotoPage::EditParameters(BOOL, HWND parent) {
    model::MacroParamDialogs* dialogs = model::CurrentMacroParamDialogs();
    int value = page_;
    if (!dialogs || !dialogs->EditNumber(parent, GetOpcode(), value)) return FALSE;
    page_ = static_cast<WORD>(value);
    return TRUE;
}

std::string CPrimitiveGotoPage::GetDescription() const {
    return model::FormatModelString(kGotoPageDescription, static_cast<int>(page_));
}

BOOL CPrimitiveGotoPage::IsAllowedIn(int context, int eventType) const {
    return model::IsPageContext(context) || model::IsPowerUp(context, eventType) ||
           context == MACRO_CONTEXT_ALARM_PAGE;
}

void CPrimitiveGotoPage::OnPageDeleted(int pageNumber) {
    if (pageNumber == page_)
        SetValid(FALSE);
    else if (pageNumber < page_)
        --page_;
}

void CPrimitiveGotoPage::OnPageInserted(int pageNumber) {
    // A number beyond the pages that exist names no page and stays.
    const int pages = model::CurrentMacroCommandHost().PageCount();
    if (page_ < pages && pageNumber < page_) ++page_;
}
