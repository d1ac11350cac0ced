#include "model/macros/ParameterlessPrimitives.h"

#include <cstring>

#include "model/panel/PanelDisplayData.h"
#include "model/panel/PanelFile.h"
#include "model/fields/RefField.h"
#include "model/macros/ActionParameters.h"
#include "model/macros/CommandRules.h"

#define IMPLEMENT_PARAMETERLESS_PRIMITIVE(name, opcode, rule) \
    IMPLEMENT_DYNCREATE(name, CPrimitiveData) \
    name::name() { SetOpcode(opcode); } \
    BOOL name::IsAllowedIn(int context, int eventType) const { \
        return model::IsAllowedByRule(model::CommandRule::rule, context, eventType) ? TRUE : FALSE; \
    }

IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveNextPage, 1, A)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitivePreviousPage, 2, A)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveScrollUp, 3, A)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveScrollDown, 4, A)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveBeginDataEntry, 6, C)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveShowAlarmList, 10, A)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveIncrContrast, 11, A)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveDecrContrast, 12, A)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveEnterPassword, 13, B)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveShowEventList, 14, A)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitivePageMode, 19, G)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveCancel, 26, F)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveConfirm, 27, F)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveCmdMenuLeft, 28, I)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveCmdMenuRight, 29, I)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveCmdMenuUp, 30, I)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveCmdMenuDown, 31, I)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveConfirmMenuSel, 32, I)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveTimeDateFieldSel, 46, K)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveTimeDateIncr, 47, K)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveTimeDateDcr, 48, K)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveAckAlrm, 49, H)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveScrollAlarmUp, 50, H)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveScrollAlarmDown, 51, H)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitivePrintAlarms, 54, H)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveEventUp, 57, J)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveEventDown, 58, J)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveRettoInitPage, 88, A)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveClearEventList, 100, D)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveGotoAlrm, 110, H)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveErase, 135, F)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveDataEditing, 136, C)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveConfirmRecipeMenu, 150, B)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveRecipeEventsBackup, 157, B)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitivePasswordLogout, 159, B)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveAckAllAlrm, 160, H)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveIncrBrightness, 163, A)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveDecrBrightness, 164, A)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveEnterCommandMenu, 167, B)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveEnterTimeDate, 168, B)
IMPLEMENT_PARAMETERLESS_PRIMITIVE(CPrimitiveToggleBrightness, 172, A)

namespace {

// The panel model's "DisplayControls": bit 0 a contrast control, bit 1 a
// brightness control.
constexpr LONG kContrastControl = 0x01;
constexpr LONG kBrightnessControl = 0x02;

bool PanelHasControl(LONG control) { return (model::CurrentApplicationLimits().displayControls & control) != 0; }

int FirmwareVersion(const sDISPLAYREC* display) {
    const sDISPLAYREC& record = display ? *display : model::CurrentDisplayRecord();
    return 100 * record.firmwareMajor + record.firmwareMinor;
}

// The dimmer needs the model key "DimmingBrightness" for the firmware in
// use; without an open panel model file the key cannot be asked and the
// command stays.
bool PanelCanDim(const sDISPLAYREC* display) {
    const CPanelDisplayData* panel = model::CurrentPanelModel();
    if (!panel || panel->GetModelFileName().empty()) return true;
    const model::CPanelFile file(panel->GetModelFileName());
    return file.GetInt("DimmingBrightness", FirmwareVersion(display)).value_or(0) != 0;
}

}  // namespace

BOOL CPrimitiveIncrContrast::CheckPanelCapabilities(model::PavimoDocServices*, const sDISPLAYREC*) {
    if (!PanelHasControl(kContrastControl)) SetValid(FALSE);
    return TRUE;
}

BOOL CPrimitiveDecrContrast::CheckPanelCapabilities(model::PavimoDocServices*, const sDISPLAYREC*) {
    if (!PanelHasControl(kContrastControl)) SetValid(FALSE);
    return TRUE;
}

BOOL CPrimitiveIncrBrightness::CheckPanelCapabilities(model::PavimoDocServices*, const sDISPLAYREC*) {
    if (!PanelHasControl(kBrightnessControl)) SetValid(FALSE);
    return TRUE;
}

BOOL CPrimitiveDecrBrightness::CheckPanelCapabilities(model::PavimoDocServices*, const sDISPLAYREC*) {
    if (!PanelHasControl(kBrightnessControl)) SetValid(FALSE);
    return TRUE;
}

BOOL CPrimitiveToggleBrightness::CheckPanelCapabilities(model::PavimoDocServices*, const sDISPLAYREC* display) {
    if (!PanelHasControl(kBrightnessControl) || !PanelCanDim(display)) SetValid(FALSE);
    return TRUE;
}

// ---- set reference mode ----------------------------------------------------

IMPLEMENT_DYNCREATE(CPrimitiveSystemMenuPolling, CPrimitiveData)

CPrimitiveSystemMenuPolling::CPrimitiveSystemMenuPolling() {
    SetOpcode(65);
    SetParamLength(kParamLength);
}

void CPrimitiveSystemMenuPolling::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitiveSystemMenuPolling*>(&source)) block_ = other->block_;
}

void CPrimitiveSystemMenuPolling::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    tagFIELDREC field{};
    if (!model::action::Read(record, 0, field)) {
        SetValid(FALSE);
        return;
    }
    // A temporary field attached to the copy repairs it in place: a node the
    // project does not list becomes its first node, incomplete index
    // settings are cleared. The field does not own the copy.
    {
        CRefField reference(&field);
        reference.FixNetworkNode();
        reference.DropExtraRecords();
    }
    std::memcpy(block_.data(), &field, kBlockSize);
}

void CPrimitiveSystemMenuPolling::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    // The image's blocks are not cleared when allocated: the reserved bytes
    // are written as zero.
    model::action::ClearParameters(record);
    model::action::Write(record, 0, block_);
}
