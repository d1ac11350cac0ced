#include "model/macros/PrimitiveFactory.h"

#include <new>

#include "model/macros/PrimitiveKinds.h"

namespace {

const CommandTableRow kCommandTable[] = {
    {79, RUNTIME_CLASS(CPrimitiveGotoPage), 19, 2, 32870},  // 0
    {92, RUNTIME_CLASS(CPrimitiveLED), 35, 1, 32878},  // 1
    {93, RUNTIME_CLASS(CPrimitiveLED), 35, 1, 32878},  // 2
    {94, RUNTIME_CLASS(CPrimitiveLED), 35, 1, 32878},  // 3
    {95, RUNTIME_CLASS(CPrimitiveLED), 35, 1, 32878},  // 4
    {111, RUNTIME_CLASS(CPrimitivePasswordProtect), 21, 3, 32887},  // 5
    {88, RUNTIME_CLASS(CPrimitiveRettoInitPage), 20, 0, 32871},  // 6
    {10, RUNTIME_CLASS(CPrimitiveShowAlarmList), 22, 0, 32872},  // 7
    {14, RUNTIME_CLASS(CPrimitiveShowEventList), 23, 0, 32873},  // 8
    {7, RUNTIME_CLASS(CPrimitivePrint), 24, 0, 32874},  // 9
    {8, RUNTIME_CLASS(CPrimitivePrint), 24, 0, 32874},  // 10
    {54, RUNTIME_CLASS(CPrimitivePrint), 24, 0, 32874},  // 11
    {61, RUNTIME_CLASS(CPrimitivePrint), 24, 0, 32874},  // 12
    {54, RUNTIME_CLASS(CPrimitivePrintAlarms), 24, 0, 32916},  // 13
    {86, RUNTIME_CLASS(CPrimitiveScrolltoLine), 26, 1, 32880},  // 14
    {109, RUNTIME_CLASS(CPrimitivePrintReport), 25, 2, 32947},  // 15
    {89, RUNTIME_CLASS(CPrimitiveGotoField), 27, 2, 32876},  // 16
    {6, RUNTIME_CLASS(CPrimitiveBeginDataEntry), 28, 0, 32879},  // 17
    {136, RUNTIME_CLASS(CPrimitiveDataEditing), 29, 0, 32888},  // 18
    {137, RUNTIME_CLASS(CPrimitiveDataEntryPopup), 30, 0, 32889},  // 19
    {138, RUNTIME_CLASS(CPrimitiveDataEntryPopup), 30, 0, 32889},  // 20
    {100, RUNTIME_CLASS(CPrimitiveClearEventList), 31, 0, 32883},  // 21
    {91, RUNTIME_CLASS(CPrimitiveWriteToController), 33, 115, 32877},  // 22
    {121, RUNTIME_CLASS(CPrimitiveToggleRelay), 34, 115, 32884},  // 23
    {3, RUNTIME_CLASS(CPrimitiveScrollUp), 37, 0, 32875},  // 24
    {4, RUNTIME_CLASS(CPrimitiveScrollDown), 38, 0, 32882},  // 25
    {99, RUNTIME_CLASS(CPrimitiveWait), 39, 1, 32881},  // 26
    {122, RUNTIME_CLASS(CPrimitiveStep), 40, 123, 32886},  // 27
    {123, RUNTIME_CLASS(CPrimitiveStep), 40, 123, 32886},  // 28
    {105, RUNTIME_CLASS(CPrimitiveRecipeControl), 42, 4, 32893},  // 29
    {106, RUNTIME_CLASS(CPrimitiveRecipeControl), 42, 4, 32893},  // 30
    {118, RUNTIME_CLASS(CPrimitiveRecipeControl), 42, 4, 32893},  // 31
    {13, RUNTIME_CLASS(CPrimitiveEnterPassword), 43, 0, 32890},  // 32
    {1, RUNTIME_CLASS(CPrimitiveNextPage), 44, 0, 32892},  // 33
    {2, RUNTIME_CLASS(CPrimitivePreviousPage), 45, 0, 32898},  // 34
    {163, RUNTIME_CLASS(CPrimitiveIncrBrightness), 77, 0, 32899},  // 35
    {164, RUNTIME_CLASS(CPrimitiveDecrBrightness), 78, 0, 32896},  // 36
    {172, RUNTIME_CLASS(CPrimitiveToggleBrightness), 79, 0, 33236},  // 37
    {11, RUNTIME_CLASS(CPrimitiveIncrContrast), 46, 0, 33120},  // 38
    {12, RUNTIME_CLASS(CPrimitiveDecrContrast), 47, 0, 33121},  // 39
    {132, RUNTIME_CLASS(CPrimitivePassthroughMode), 48, 0, 32897},  // 40
    {133, RUNTIME_CLASS(CPrimitivePassthroughMode), 48, 0, 32897},  // 41
    {144, RUNTIME_CLASS(CPrimitiveControlVariable), 49, 123, 32964},  // 42
    {143, RUNTIME_CLASS(CPrimitiveControlVariable), 49, 123, 32964},  // 43
    {148, RUNTIME_CLASS(CPrimitiveGoToRecipeMenu), 50, 4, 32944},  // 44
    {149, RUNTIME_CLASS(CPrimitiveScrollRecipeMenu), 51, 1, 32945},  // 45
    {150, RUNTIME_CLASS(CPrimitiveConfirmRecipeMenu), 52, 0, 32946},  // 46
    {155, RUNTIME_CLASS(CPrimitiveTrendBuffer), 53, 4, 33011},  // 47
    {156, RUNTIME_CLASS(CPrimitiveTrendWindow), 54, 8, 33016},  // 48
    {157, RUNTIME_CLASS(CPrimitiveRecipeEventsBackup), 55, 0, 33013},  // 49
    {158, RUNTIME_CLASS(CPrimitivePortAssignment), 56, 3, 33014},  // 50
    {159, RUNTIME_CLASS(CPrimitivePasswordLogout), 57, 0, 33015},  // 51
    {167, RUNTIME_CLASS(CPrimitiveEnterCommandMenu), 58, 0, 33180},  // 52
    {168, RUNTIME_CLASS(CPrimitiveEnterTimeDate), 59, 0, 33188},  // 53
    {173, RUNTIME_CLASS(CPrimitiveEnterPasswordIfNeeded), 62, 3, 33235},  // 54
    {20, RUNTIME_CLASS(CPrimitiveNextField), 63, 0, 32923},  // 55
    {151, RUNTIME_CLASS(CPrimitiveNextField), 63, 0, 32923},  // 56
    {87, RUNTIME_CLASS(CPrimitivePreviousField), 64, 0, 32924},  // 57
    {152, RUNTIME_CLASS(CPrimitivePreviousField), 64, 0, 32924},  // 58
    {107, RUNTIME_CLASS(CPrimitiveFieldDown), 65, 0, 32925},  // 59
    {154, RUNTIME_CLASS(CPrimitiveFieldDown), 65, 0, 32925},  // 60
    {108, RUNTIME_CLASS(CPrimitiveFieldUp), 66, 0, 32926},  // 61
    {153, RUNTIME_CLASS(CPrimitiveFieldUp), 66, 0, 32926},  // 62
    {27, RUNTIME_CLASS(CPrimitiveConfirm), 67, 0, 32928},  // 63
    {26, RUNTIME_CLASS(CPrimitiveCancel), 68, 0, 32922},  // 64
    {135, RUNTIME_CLASS(CPrimitiveErase), 31, 0, 32911},  // 65
    {81, RUNTIME_CLASS(CPrimitiveDisplayText), 36, 0, 32891},  // 66
    {19, RUNTIME_CLASS(CPrimitivePageMode), 69, 0, 32905},  // 67
    {49, RUNTIME_CLASS(CPrimitiveAckAlrm), 67, 0, 32903},  // 68
    {110, RUNTIME_CLASS(CPrimitiveGotoAlrm), 23, 0, 32917},  // 69
    {160, RUNTIME_CLASS(CPrimitiveAckAllAlrm), 70, 0, 33018},  // 70
    {28, RUNTIME_CLASS(CPrimitiveCmdMenuLeft), 63, 0, 32914},  // 71
    {29, RUNTIME_CLASS(CPrimitiveCmdMenuRight), 64, 0, 32900},  // 72
    {30, RUNTIME_CLASS(CPrimitiveCmdMenuUp), 66, 0, 32901},  // 73
    {31, RUNTIME_CLASS(CPrimitiveCmdMenuDown), 65, 0, 32902},  // 74
    {32, RUNTIME_CLASS(CPrimitiveConfirmMenuSel), 67, 0, 32910},  // 75
    {46, RUNTIME_CLASS(CPrimitiveTimeDateFieldSel), 63, 0, 32906},  // 76
    {47, RUNTIME_CLASS(CPrimitiveTimeDateIncr), 66, 0, 32912},  // 77
    {48, RUNTIME_CLASS(CPrimitiveTimeDateDcr), 65, 0, 32913},  // 78
    {90, RUNTIME_CLASS(CPrimitiveAttribute), 41, 5, 32783},  // 79
    {74, RUNTIME_CLASS(CPrimitiveSendCommand), 32, 115, 33100},  // 80
    {161, RUNTIME_CLASS(CPrimitiveDisplayObject), 60, 4, 33107},  // 81
    {162, RUNTIME_CLASS(CPrimitiveHideObject), 61, 4, 33108},  // 82
    {50, RUNTIME_CLASS(CPrimitiveScrollAlarmUp), 37, 0, 32920},  // 83
    {51, RUNTIME_CLASS(CPrimitiveScrollAlarmDown), 38, 0, 32921},  // 84
    {96, RUNTIME_CLASS(CPrimitiveSetToggleKey), 34, 123, 32915},  // 85
    {57, RUNTIME_CLASS(CPrimitiveEventUp), 37, 0, 32918},  // 86
    {58, RUNTIME_CLASS(CPrimitiveEventDown), 38, 0, 32919},  // 87
    {124, RUNTIME_CLASS(CPrimitiveStepDataEntry), 40, 8, 32927},  // 88
    {125, RUNTIME_CLASS(CPrimitiveStepDataEntry), 40, 8, 32927},  // 89
    {175, RUNTIME_CLASS(CPrimitivePositionOnObject), 80, 4, 33239},  // 90
    {65, RUNTIME_CLASS(CPrimitiveSystemMenuPolling), 81, 115, 33289},  // 91
    {176, RUNTIME_CLASS(CPrimitiveGenericToggleRelay), 82, 222, 33297},  // 92
    {177, RUNTIME_CLASS(CPrimitiveWriteOnlyCtrlr), 83, 111, 33298},  // 93
    {0, nullptr, 0, 0, 0},
};

const CommandTableRow* FindByOpcode(SHORT opcode) {
    for (const CommandTableRow* row = kCommandTable; row->commandId != 0 || row->kind; ++row)
        if (row->opcode == opcode && row->kind) return row;
    return nullptr;
}

const CommandTableRow* FindByCommandId(DWORD commandId) {
    for (const CommandTableRow* row = kCommandTable; (row->commandId & 0xFFFF) != 0; ++row)
        if (row->commandId == commandId && row->kind) return row;
    return nullptr;
}

CPrimitiveData* CreateKind(const CommandTableRow& row) {
    try {
        return dynamic_cast<CPrimitiveData*>(row.kind->CreateObject());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

std::span<const CommandTableRow> GetCommandTable() {
    return {kCommandTable, std::size(kCommandTable) - 1};
}

CPrimitiveData* CPrimitiveFactory::CreateFromRecord(const sACTION* record) {
    if (!record) return nullptr;
    const CommandTableRow* row = FindByOpcode(record->opcode);
    if (!row) return nullptr;
    CPrimitiveData* primitive = CreateKind(*row);
    if (!primitive) return nullptr;
    primitive->LoadAction(record);
    primitive->SetTreeIcon(row->treeIcon);
    return primitive;
}

CPrimitiveData* CPrimitiveFactory::CreateByCommandId(DWORD commandId) {
    if (const CommandTableRow* row = FindByCommandId(commandId)) {
        if (CPrimitiveData* primitive = CreateKind(*row)) {
            primitive->SetParamLength(static_cast<WORD>(row->defaultLength));
            primitive->SetTreeIcon(row->treeIcon);
            return primitive;
        }
    }
    return new (std::nothrow) CDummyMacro;
}
