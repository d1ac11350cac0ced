/*
 * Fills a report table with the alarm blocks of a project and ends it with a legend for the six
 * alarm flags. FillFromProject runs fill under a SlowFill timer that can skip the work; fill lays
 * out the title grid, then writeBlock and its helpers append rows at the end, so the order of the
 * calls is the order on paper. Without a loaded project or without blocks, a single notice
 * replaces all of that. Serialize stores the two symbol styles behind the base table's data, and
 * SetFlagSymbol turns them into the pictures of the flag cells.
 */
#include "reporttables/CTableAlarmList.h"

#include "reportshell/ReportText.h"
#include "reporttables/DataTable.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"

IMPLEMENT_SERIAL(CTableAlarmList, CRpTable, 1)

namespace {

// Column 1 holds the alarm number, 2 the page, 3 to 8 the flags and 9 the message. The widths add
// up to 6 + 10 + 10 + 6 * 6 + 70 = 132.
constexpr float kColumnWidths[CTableAlarmList::kColumns] = {6, 10, 10, 6, 6, 6, 6, 6, 6, 70};
constexpr int kFirstFlagColumn = 3;
constexpr int kMessageColumn = 9;
// The order must match the flags array in writeAlarm, because the heading, the cells and the
// legend are tied together only by position.
constexpr UINT kLegendTexts[6] = {IDS_LEGEND_ACKNOWLEDGEMENT, IDS_LEGEND_ACK_TIME,  IDS_LEGEND_EVENT_LOG,
                                  IDS_LEGEND_PRINT_ON,        IDS_LEGEND_PRINT_OFF, IDS_LEGEND_MESSAGE_ONLY};

// The format must take exactly one int, since the number is narrowed to that before formatting.
CString numbered(const char* format, long number) {
    CString text;
    text.Format(format, static_cast<int>(number));
    return text;
}

}  // namespace

CString AlarmUpdateCycleText(DWORD code) {
    // From 128 up the low seven bits count seconds, so 130 gives 130 & 127 = 2. Smaller codes
    // count steps of ten milliseconds, so 50 gives 500.
    if (code >= 128) return datatable::FormatNumber(IDS_ALARM_CYCLE_SECONDS, static_cast<int>(code & 127));
    return datatable::FormatNumber(IDS_ALARM_CYCLE_MILLISECONDS, static_cast<int>(code * 10));
}

CTableAlarmList::CTableAlarmList() {
    // Stays set until fill clears it.
    m_nNotFilled = 1;
    m_strTitle = GetTableTypeName(kKind);
}

void CTableAlarmList::Serialize(CArchive& ar) {
    CRpTable::Serialize(ar);
    if (ar.IsStoring()) {
        // One byte per style goes to the file, in the order yes, no, and loading must read them in
        // the same order.
        ar << static_cast<BYTE>(m_nYesSymbolStyle) << static_cast<BYTE>(m_nNoSymbolStyle);
        return;
    }
    BYTE yes = 0, no = 0;
    ar >> yes >> no;
    m_nYesSymbolStyle = StoredSymbolStyle(yes, 0);
    m_nNoSymbolStyle = StoredSymbolStyle(no, 0);
}

BOOL CTableAlarmList::CheckEmpty(CProject* project) {
    if (!datatable::IsLoaded(project) || project->GetNumOfAlarmBlocks() == 0) m_bEmpty = 1;
    return m_bEmpty;
}

void CTableAlarmList::SetFlagSymbol(int row, int column, int flag) {
    SetRowHeight(row, 4, 1);
    // Any nonzero flag counts as yes, not just 1.
    const UINT bitmap = flag ? GetYesSymbolBitmap(m_nYesSymbolStyle) : GetNoSymbolBitmap(m_nNoSymbolStyle);
    SetCellBitmapId(row, column, bitmap, CSimpleTableCell::kLineHigh, 5);
}

void CTableAlarmList::FillFromProject(CProject* project) {
    datatable::SlowFill timing(*this);
    // When the fill is skipped, neither fill nor Finish runs.
    if (timing.Skip()) return;
    fill(project);
    timing.Finish();
}

void CTableAlarmList::fill(CProject* project) {
    m_nNotFilled = 0;
    const bool loaded = datatable::IsLoaded(project);
    // The project is asked for anything only after IsLoaded has accepted it; otherwise there are 0
    // blocks and no extended alarms.
    const int blocks = loaded ? project->GetNumOfAlarmBlocks() : 0;
    const bool extended = loaded && project->ExtendedAlarmUsed();
    datatable::PostTitle(*this, GetTableTypeName(kKind));
    // With blocks only the title row is created, since the rest is appended. Without them a second
    // row is needed for the notice.
    CreateGrid(blocks > 0 ? 1 : 2, kColumns);
    for (int row = 0; row < GetRowCount(); ++row) SetRowHeight(row, 6, 0);
    for (int column = 0; column < kColumns; ++column) SetColumnWidth(column, kColumnWidths[column]);
    datatable::BordersOff(*this);
    SetTextAlignment(kScopeAll, 0, 0, 36);
    MergeCells(0, 0, 0, kColumns - 1);
    SetKeepWithNext(0, 0, 0, 1);
    datatable::FinishTitleRow(*this);
    SetRowHeight(0, 40, 0);
    if (blocks == 0) {
        // No blocks can mean an unloaded project or one that defines no alarms, and the two get
        // different texts.
        datatable::WriteMergedNotice(*this, loaded ? LoadReportText(IDS_ALARMS_NOT_DEFINED).GetString() : kNotLoadedText);
    } else {
        for (int block = 0; block < blocks; ++block) writeBlock(*project, block, extended);
        writeLegend();
    }
    datatable::FinishSettings(*this, 1);
}

void CTableAlarmList::writeBlock(CProject& project, int block, bool extended) {
    alarm_block_desc desc;
    // A block that cannot be read leaves no rows at all. Later blocks keep their numbers, because
    // the heading counts by index.
    if (!project.GetAlarmBlockData(block, &desc)) return;
    const int heading = datatable::AppendRow(*this);
    MergeCells(heading, 0, heading, 8);
    SetCellText(heading, 0, datatable::FormatNumber(IDS_ALARM_BLOCK, block + 1).GetString());
    SetTextStyle(kScopeCell, heading, 0, 1);
    // The heading and the first four setting rows are each kept with the next row, so a page break
    // can come only after the fifth. The column heading is likewise kept with its first alarm.
    SetKeepWithNext(0, heading, heading, 1);
    writeBlockSettings(desc);
    writeColumnHeading();
    const int alarms = project.GetNumOfAlarms(block);
    // A false answer ends this block only; fill goes on with the next.
    for (int alarm = 0; alarm < alarms; ++alarm)
        if (!writeAlarm(project, block, alarm, extended)) break;
}

void CTableAlarmList::settingRow(UINT label, const CString& value, bool keep) {
    const int row = datatable::AppendRow(*this);
    MergeCells(row, 1, row, 7);
    SetCellTextId(row, 1, label);
    SetCellText(row, kMessageColumn, value.GetString());
    if (keep) SetKeepWithNext(0, row, row, 1);
}

void CTableAlarmList::writeBlockSettings(const alarm_block_desc& desc) {
    settingRow(IDS_ALARM_REFERENCES, desc.reference, true);
    settingRow(IDS_ALARM_UPDATE_CYCLES, AlarmUpdateCycleText(desc.updateCycle), true);
    settingRow(IDS_ALARM_COUNT, CString(), true);
    // Writes into the row that settingRow has just appended, so it must come before any further
    // row is added.
    SetCellNumber(GetRowCount() - 1, kMessageColumn, static_cast<int>(desc.alarmCount));
    settingRow(IDS_ALARM_ADVANCED_OPTIONS, desc.popupOption, true);
    settingRow(IDS_ALARM_TIME_DATE_DISPLAY, LoadReportText(desc.timeAndDateDisplay == 1 ? IDS_ENABLE : IDS_DISABLE),
               false);
}

void CTableAlarmList::writeColumnHeading() {
    const int row = datatable::AppendRow(*this);
    SetCellText(row, 1, "#");
    SetCellText(row, 2, "Pg.");
    for (int flag = 0; flag < 6; ++flag) SetCellText(row, kFirstFlagColumn + flag, numbered("(%d)", flag + 1).GetString());
    SetCellTextId(row, kMessageColumn, IDS_ALARM_DESCRIPTION);
    SetTextStyle(kScopeRow, row, 0, 2);
    SetRowBorders(row, 2, 0, 1, 0);
    SetCellBorders(row, 0, 15, 5, 1, 0);
    SetRowHeight(row, 7, 0);
    SetKeepWithNext(0, row, row, 1);
}

bool CTableAlarmList::writeAlarm(CProject& project, int block, int alarm, bool extended) {
    SetStatusText(2, LoadReportText(IDS_ALARM_DESCRIPTION));
    alarm_desc desc;
    // A count past the block's records ends the block instead of printing empty rows.
    if (!project.GetAlarmData(block, alarm, &desc)) return false;
    // The row is appended only after the record has been read, so a failed read leaves no blank
    // row behind.
    const int row = datatable::AppendRow(*this);
    SetRowBorders(row, 2, 5, 1, 0);
    SetCellText(row, 1, numbered("%03d", alarm + 1).GetString());
    SetCellText(row, 2, numbered("%03d", static_cast<long>(desc.page)).GetString());
    const DWORD flags[6] = {desc.acknowledgement, desc.printAcknowledgeTime, desc.logToEventList,
                            desc.printAlarmOn,    desc.printAlarmOff,        desc.messageOnly};
    for (int flag = 0; flag < 6; ++flag) SetFlagSymbol(row, kFirstFlagColumn + flag, static_cast<int>(flags[flag]));
    // The first text shares the alarm's own row and further texts get rows below it. An alarm
    // without texts still keeps its row with the number, page and flags.
    for (int k = 0; k < desc.texts.GetSize(); ++k) {
        const int textRow = k == 0 ? row : datatable::AppendRow(*this);
        SetCellText(textRow, kMessageColumn, (CString("\t") + desc.texts.GetAt(k)).GetString());
        if (!extended) continue;
        // The project's custom alarm font goes before the font of the language chosen for text k.
        // If neither is found, for instance when the language is -1, the cell keeps its font.
        const LOGFONT* font = project.GetAlarmCustomFont();
        if (!font) {
            const int language = project.GetSelectedLanguage(k);
            font = language == -1 ? nullptr : project.GetLangFont(language);
        }
        if (font) SetCellFont(textRow, kMessageColumn, *font);
    }
    return true;
}

void CTableAlarmList::writeLegend() {
    // Seven rows: one for the heading and six for the flags, so flag 0 lands on first + 1 and is
    // numbered (1).
    const int first = AppendRows(7, -1);
    MergeCells(first, 0, first, kColumns - 1);
    SetCellTextId(first, 0, IDS_LEGEND);
    SetTextStyle(kScopeCell, first, 0, 1);
    for (int flag = 0; flag < 6; ++flag) {
        const int row = first + 1 + flag;
        MergeCells(row, 2, row, kColumns - 1);
        SetCellText(row, 1, numbered("(%d)", flag + 1).GetString());
        SetCellTextId(row, 2, kLegendTexts[flag]);
    }
}
