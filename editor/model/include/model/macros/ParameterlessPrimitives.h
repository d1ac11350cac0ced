// The panel commands without parameters: one class per command, each with
// its opcode and the macro contexts it may stand in; the brightness and
// contrast commands also check the panel model for their control. Beside
// them the set-reference-mode command, which carries a fixed controller
// reference block but has no editor.
#pragma once

#include <array>

#include "model/macros/PrimitiveData.h"
#include "tagFIELDREC.h"
#include "pavimomodel_export.h"

#define DECLARE_PARAMETERLESS_PRIMITIVE_AS(visibility, name) \
    class visibility name : public CPrimitiveData { \
        DECLARE_DYNCREATE(name) \
\
    public: \
        name(); \
        BOOL IsAllowedIn(int context, int eventType) const override; \
    };

#define DECLARE_PARAMETERLESS_PRIMITIVE(name) DECLARE_PARAMETERLESS_PRIMITIVE_AS(, name)

#define DECLARE_DISPLAY_CONTROL_PRIMITIVE(name) \
    class name : public CPrimitiveData { \
        DECLARE_DYNCREATE(name) \
\
    public: \
        name(); \
        BOOL IsAllowedIn(int context, int eventType) const override; \
        BOOL CheckPanelCapabilities(model::PavimoDocServices* document, const sDISPLAYREC* display) override; \
    };

DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveNextPage)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitivePreviousPage)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveScrollUp)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveScrollDown)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveBeginDataEntry)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveShowAlarmList)
DECLARE_DISPLAY_CONTROL_PRIMITIVE(CPrimitiveIncrContrast)
DECLARE_DISPLAY_CONTROL_PRIMITIVE(CPrimitiveDecrContrast)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveEnterPassword)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveShowEventList)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitivePageMode)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveCancel)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveConfirm)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveCmdMenuLeft)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveCmdMenuRight)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveCmdMenuUp)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveCmdMenuDown)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveConfirmMenuSel)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveTimeDateFieldSel)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveTimeDateIncr)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveTimeDateDcr)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveAckAlrm)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveScrollAlarmUp)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveScrollAlarmDown)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitivePrintAlarms)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveEventUp)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveEventDown)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveRettoInitPage)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveClearEventList)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveGotoAlrm)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveErase)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveDataEditing)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveConfirmRecipeMenu)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveRecipeEventsBackup)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitivePasswordLogout)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveAckAllAlrm)
DECLARE_DISPLAY_CONTROL_PRIMITIVE(CPrimitiveIncrBrightness)
DECLARE_DISPLAY_CONTROL_PRIMITIVE(CPrimitiveDecrBrightness)
DECLARE_PARAMETERLESS_PRIMITIVE(CPrimitiveEnterCommandMenu)
DECLARE_PARAMETERLESS_PRIMITIVE_AS(PAVIMOMODEL_EXPORT, CPrimitiveEnterTimeDate)
DECLARE_DISPLAY_CONTROL_PRIMITIVE(CPrimitiveToggleBrightness)

// Set reference mode: the first 111 bytes of a field record at parameter
// offset 0, then 4 reserved bytes written as zero (parameter length 115).
// A new command carries a cleared block.
class CPrimitiveSystemMenuPolling : public CPrimitiveData {
    DECLARE_DYNCREATE(CPrimitiveSystemMenuPolling)

public:
    static constexpr std::size_t kBlockSize = 111;
    static constexpr WORD kParamLength = 115;

    CPrimitiveSystemMenuPolling();
    void CopyFrom(const CPrimitiveData& source) override;
    // Takes the block and repairs its network node and index settings; a
    // record too short for the block loads as invalid.
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;

    const std::array<BYTE, kBlockSize>& GetReferenceBlock() const { return block_; }

private:
    std::array<BYTE, kBlockSize> block_{};
};
