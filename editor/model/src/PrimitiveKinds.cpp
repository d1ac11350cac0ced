#include "model/macros/PrimitiveKinds.h"

#include <cstring>

#define IMPLEMENT_RAW_PRIMITIVE_KIND(name, opcode, length) \
    IMPLEMENT_DYNCREATE(name, CPrimitiveRawData) \
    name::name() { \
        SetOpcode(opcode); \
        SetParamLength(length); \
    }

IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveGotoPage, 79, 2)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveLED, 92, 1)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitivePasswordProtect, 111, 3)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveRettoInitPage, 88, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveShowAlarmList, 10, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveShowEventList, 14, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitivePrint, 7, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitivePrintAlarms, 54, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveScrolltoLine, 86, 1)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitivePrintReport, 109, 2)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveGotoField, 89, 2)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveBeginDataEntry, 6, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveDataEditing, 136, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveDataEntryPopup, 137, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveClearEventList, 100, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveWriteToController, 91, 115)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveToggleRelay, 121, 115)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveScrollUp, 3, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveScrollDown, 4, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveWait, 99, 1)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveStep, 122, 123)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveRecipeControl, 105, 4)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveEnterPassword, 13, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveNextPage, 1, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitivePreviousPage, 2, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveIncrBrightness, 163, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveDecrBrightness, 164, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveToggleBrightness, 172, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveIncrContrast, 11, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveDecrContrast, 12, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitivePassthroughMode, 132, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveControlVariable, 144, 123)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveGoToRecipeMenu, 148, 4)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveScrollRecipeMenu, 149, 1)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveConfirmRecipeMenu, 150, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveTrendBuffer, 155, 4)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveTrendWindow, 156, 8)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveRecipeEventsBackup, 157, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitivePortAssignment, 158, 3)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitivePasswordLogout, 159, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveEnterCommandMenu, 167, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveEnterTimeDate, 168, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveEnterPasswordIfNeeded, 173, 3)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveNextField, 20, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitivePreviousField, 87, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveFieldDown, 107, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveFieldUp, 108, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveConfirm, 27, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveCancel, 26, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveErase, 135, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveDisplayText, 81, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitivePageMode, 19, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveAckAlrm, 49, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveGotoAlrm, 110, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveAckAllAlrm, 160, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveCmdMenuLeft, 28, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveCmdMenuRight, 29, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveCmdMenuUp, 30, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveCmdMenuDown, 31, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveConfirmMenuSel, 32, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveTimeDateFieldSel, 46, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveTimeDateIncr, 47, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveTimeDateDcr, 48, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveAttribute, 90, 5)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveSendCommand, 74, 115)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveDisplayObject, 161, 4)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveHideObject, 162, 4)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveScrollAlarmUp, 50, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveScrollAlarmDown, 51, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveSetToggleKey, 96, 123)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveEventUp, 57, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveEventDown, 58, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveStepDataEntry, 124, 8)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitivePositionOnObject, 175, 4)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveSystemMenuPolling, 65, 115)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveGenericToggleRelay, 176, 222)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveWriteOnlyCtrlr, 177, 111)

namespace {

constexpr std::size_t kToggleNumberAt = 111;
constexpr std::size_t kToggleStateAt = 113;
constexpr SHORT kToggleStatePressed = 2;

}  // namespace

int CPrimitiveSetToggleKey::GetToggleKeyNumber() const {
    SHORT number = 0;
    if (parameters_.size() >= kToggleNumberAt + sizeof number)
        std::memcpy(&number, parameters_.data() + kToggleNumberAt, sizeof number);
    return number;
}

void CPrimitiveSetToggleKey::NumberToggleKey(int number) {
    if (parameters_.size() < kToggleStateAt + sizeof(SHORT)) return;
    const SHORT toggle = static_cast<SHORT>(number);
    std::memcpy(parameters_.data() + kToggleNumberAt, &toggle, sizeof toggle);
    std::memcpy(parameters_.data() + kToggleStateAt, &kToggleStatePressed, sizeof kToggleStatePressed);
}

int CPrimitiveGotoField::GetFieldNumber() const {
    SHORT number = 0;
    if (parameters_.size() >= sizeof number) std::memcpy(&number, parameters_.data(), sizeof number);
    return number;
}

void CPrimitiveGotoField::SetFieldNumber(int number) {
    const SHORT value = static_cast<SHORT>(number);
    if (parameters_.size() >= sizeof value) std::memcpy(parameters_.data(), &value, sizeof value);
}
