#include "model/macros/RecipePrimitives.h"

#include "CommandText.h"
#include "afx/CString.h"
#include "model/project/ModelStrings.h"
#include "model/macros/ActionParameters.h"
#include "model/macros/CommandRules.h"
#include "modelservices/MacroParamDialogs.h"

IMPLEMENT_DYNCREATE(CPrimitiveRecipeControl, CPrimitiveData)
IMPLEMENT_DYNCREATE(CPrimitiveGoToRecipeMenu, CPrimitiveData)
IMPLEMENT_DYNCREATE(CPrimitiveScrollRecipeMenu, CPrimitiveData)

namespace {

constexpr UINT kRecipeMenuDescription = 9332;
constexpr UINT kScrollRecipeDescription = 9333;

bool PagesOrPowerUp(int context, int eventType) {
    return model::IsAllowedByRule(model::CommandRule::B, context, eventType);
}

// Reads two words at parameter offsets 0 and 2.
bool ReadWords(const sACTION* record, WORD& first, WORD& second) {
    return model::action::Read(record, 0, first) && model::action::Read(record, 2, second);
}

void WriteWords(sACTION* record, WORD first, WORD second) {
    model::action::Write(record, 0, first);
    model::action::Write(record, 2, second);
}

}  // namespace

// ---- recipe control --------------------------------------------------------

CPrimitiveRecipeControl::CPrimitiveRecipeControl() {
    SetOpcode(105);
    SetParamLength(4);
}

void CPrimitiveRecipeControl::SetDefaults() {
    page_ = 1;
    set_ = 0;
}

void CPrimitiveRecipeControl::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitiveRecipeControl*>(&source)) {
        page_ = other->page_;
        set_ = other->set_;
    }
}

void CPrimitiveRecipeControl::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    if (!ReadWords(record, page_, set_)) SetValid(FALSE);
}

void CPrimitiveRecipeControl::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    WriteWords(record, page_, set_);
}

BOOL CPrimitiveRecipeControl::EditParameters(BOOL, HWND parent) {
    model::MacroParamDialogs* dialogs = model::CurrentMacroParamDialogs();
    SHORT opcode = GetOpcode();
    UINT page = page_, set = set_;
    if (!dialogs || !dialogs->EditRecipeControl(parent, opcode, page, set)) return FALSE;
    SetOpcode(opcode);
    page_ = static_cast<WORD>(page);
    set_ = static_cast<WORD>(set);
    return TRUE;
}

std::string CPrimitiveRecipeControl::GetDescription() const {
    return model::FormatModelString(IDS_ACTION_DESCRIPTION_BASE + static_cast<UINT>(static_cast<int>(GetOpcode())),
                                    static_cast<int>(set_), static_cast<int>(page_));
}

BOOL CPrimitiveRecipeControl::IsAllowedIn(int context, int eventType) const {
    return PagesOrPowerUp(context, eventType);
}

void CPrimitiveRecipeControl::OnPageDeleted(int pageNumber) {
    if (pageNumber == page_)
        SetValid(FALSE);
    else if (page_ > pageNumber)
        --page_;
}

void CPrimitiveRecipeControl::OnPageInserted(int pageNumber) {
    if (page_ > pageNumber) ++page_;
}

// ---- go to recipe menu -----------------------------------------------------

CPrimitiveGoToRecipeMenu::CPrimitiveGoToRecipeMenu() {
    SetOpcode(148);
    SetParamLength(4);
}

void CPrimitiveGoToRecipeMenu::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitiveGoToRecipeMenu*>(&source))
        SetPages(other->menuPage_, other->recipePage_);
}

void CPrimitiveGoToRecipeMenu::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    if (!ReadWords(record, menuPage_, recipePage_)) SetValid(FALSE);
}

void CPrimitiveGoToRecipeMenu::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    WriteWords(record, menuPage_, recipePage_);
}

BOOL CPrimitiveGoToRecipeMenu::EditParameters(BOOL, HWND parent) {
    model::MacroParamDialogs* dialogs = model::CurrentMacroParamDialogs();
    SHORT menu = static_cast<SHORT>(menuPage_), recipe = static_cast<SHORT>(recipePage_);
    if (!dialogs || !dialogs->EditRecipeMenu(parent, GetOpcode(), menu, recipe)) return FALSE;
    SetPages(static_cast<WORD>(menu), static_cast<WORD>(recipe));
    return TRUE;
}

std::string CPrimitiveGoToRecipeMenu::GetDescription() const {
    std::string text = model::LoadModelString(kRecipeMenuDescription);
    CString values;
    values.Format(" %d, %d", static_cast<int>(menuPage_), static_cast<int>(recipePage_));
    return text + values.GetString();
}

BOOL CPrimitiveGoToRecipeMenu::IsAllowedIn(int context, int eventType) const {
    return PagesOrPowerUp(context, eventType);
}

void CPrimitiveGoToRecipeMenu::OnPageDeleted(int pageNumber) {
    if (pageNumber == menuPage_ || pageNumber == recipePage_) {
        SetValid(FALSE);
        return;
    }
    if (menuPage_ > pageNumber) --menuPage_;
    if (recipePage_ > pageNumber) --recipePage_;
}

void CPrimitiveGoToRecipeMenu::OnPageInserted(int pageNumber) {
    if (menuPage_ > pageNumber) ++menuPage_;
    if (recipePage_ > pageNumber) ++recipePage_;
}

// ---- scroll recipe menu ----------------------------------------------------

CPrimitiveScrollRecipeMenu::CPrimitiveScrollRecipeMenu() {
    SetOpcode(149);
    SetParamLength(1);
}

void CPrimitiveScrollRecipeMenu::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitiveScrollRecipeMenu*>(&source)) step_ = other->step_;
}

void CPrimitiveScrollRecipeMenu::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    signed char step = 0;
    if (model::action::Read(record, 0, step))
        step_ = step;
    else
        SetValid(FALSE);
}

void CPrimitiveScrollRecipeMenu::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    model::action::Write(record, 0, static_cast<signed char>(step_));
}

BOOL CPrimitiveScrollRecipeMenu::EditParameters(BOOL, HWND parent) {
    model::MacroParamDialogs* dialogs = model::CurrentMacroParamDialogs();
    // The dialog reads the step as the low 16 bits of a signed number.
    int value = static_cast<WORD>(step_);
    if (!dialogs || !dialogs->EditNumber(parent, GetOpcode(), value)) return FALSE;
    step_ = static_cast<SHORT>(value);
    return TRUE;
}

std::string CPrimitiveScrollRecipeMenu::GetDescription() const {
    CString value;
    value.Format(" %d", static_cast<int>(step_));
    return model::LoadModelString(kScrollRecipeDescription) + value.GetString();
}

BOOL CPrimitiveScrollRecipeMenu::IsAllowedIn(int context, int eventType) const {
    return PagesOrPowerUp(context, eventType);
}
