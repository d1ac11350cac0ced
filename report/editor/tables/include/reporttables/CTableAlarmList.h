// The alarm list: every alarm block with its settings, one row per alarm
// with its number, page, six flags as symbols and its message in each
// selected language, and the legend of the flags. A slow table.
#pragma once

#include "reporttables_export.h"
#include "reportlayout/CRpTable.h"

struct alarm_block_desc;

class REPORTTABLES_EXPORT CTableAlarmList : public CRpTable {
    DECLARE_SERIAL(CTableAlarmList)

public:
    static constexpr int kKind = 0;
    static constexpr int kColumns = 10;

    CTableAlarmList();
    void Serialize(CArchive& ar) override;
    void FillFromProject(CProject* project) override;
    BOOL CheckEmpty(CProject* project) override;
    void SetFlagSymbol(int row, int column, int flag);

    int m_nYesSymbolStyle = 0;
    int m_nNoSymbolStyle = 0;

private:
    void fill(CProject* project);
    void writeBlock(CProject& project, int block, bool extended);
    void writeBlockSettings(const alarm_block_desc& desc);
    void settingRow(UINT label, const CString& value, bool keep);
    void writeColumnHeading();
    // False when the project has no such alarm.
    bool writeAlarm(CProject& project, int block, int alarm, bool extended);
    void writeLegend();
};

// "%d [sec]" or "%d [msec]" of an alarm block's update cycle code.
REPORTTABLES_EXPORT CString AlarmUpdateCycleText(DWORD code);
