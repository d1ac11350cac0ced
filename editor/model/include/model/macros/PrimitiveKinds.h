// The command kinds of the panel, one class per command family. Each sets
// the opcode and parameter length of its first row of the command table when
// it is constructed. Their parameters are kept as the bytes of the record,
// unchanged through loading and storing, until a kind decodes its own.
#pragma once

#include "model/macros/PrimitiveData.h"

#define DECLARE_RAW_PRIMITIVE_KIND(name) \
    class name : public CPrimitiveRawData { \
        DECLARE_DYNCREATE(name) \
\
    public: \
        name(); \
    };

DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveGotoPage)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveLED)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitivePasswordProtect)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveRettoInitPage)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveShowAlarmList)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveShowEventList)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitivePrint)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitivePrintAlarms)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveScrolltoLine)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitivePrintReport)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveBeginDataEntry)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveDataEditing)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveDataEntryPopup)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveClearEventList)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveWriteToController)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveToggleRelay)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveScrollUp)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveScrollDown)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveWait)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveStep)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveRecipeControl)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveEnterPassword)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveNextPage)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitivePreviousPage)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveIncrBrightness)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveDecrBrightness)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveToggleBrightness)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveIncrContrast)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveDecrContrast)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitivePassthroughMode)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveControlVariable)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveGoToRecipeMenu)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveScrollRecipeMenu)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveConfirmRecipeMenu)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveTrendBuffer)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveTrendWindow)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveRecipeEventsBackup)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitivePortAssignment)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitivePasswordLogout)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveEnterCommandMenu)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveEnterTimeDate)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveEnterPasswordIfNeeded)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveNextField)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitivePreviousField)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveFieldDown)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveFieldUp)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveConfirm)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveCancel)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveErase)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveDisplayText)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitivePageMode)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveAckAlrm)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveGotoAlrm)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveAckAllAlrm)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveCmdMenuLeft)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveCmdMenuRight)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveCmdMenuUp)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveCmdMenuDown)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveConfirmMenuSel)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveTimeDateFieldSel)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveTimeDateIncr)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveTimeDateDcr)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveAttribute)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveSendCommand)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveDisplayObject)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveHideObject)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveScrollAlarmUp)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveScrollAlarmDown)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveEventUp)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveEventDown)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveStepDataEntry)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitivePositionOnObject)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveSystemMenuPolling)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveGenericToggleRelay)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveWriteOnlyCtrlr)

// Set toggle key: field record, then the toggle number (the key's number
// among the system page's toggle keys) and its state at parameter offsets
// 111 and 113. A macro holds at most one; it is numbered when it joins.
class CPrimitiveSetToggleKey : public CPrimitiveRawData {
    DECLARE_DYNCREATE(CPrimitiveSetToggleKey)

public:
    CPrimitiveSetToggleKey();
    int GetToggleKeyNumber() const override;
    void NumberToggleKey(int number) override;
};

// Select data-entry field: the field's 1-based position among the page's
// fields, an int16 at parameter offset 0 (0: none).
class CPrimitiveGotoField : public CPrimitiveRawData {
    DECLARE_DYNCREATE(CPrimitiveGotoField)

public:
    CPrimitiveGotoField();
    int GetFieldNumber() const;
    void SetFieldNumber(int number);
};
