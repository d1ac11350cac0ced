/*
 * Supplies the steps that report tables share: text and bitmap lookups, a status hook, title rows,
 * notices, appended rows and a guard for slow fills. The helpers change the CRpTable passed in, so
 * its grid must exist before rows are merged or written, and m_strTitle must be set before
 * FinishTitleRow copies it into the first cell. SlowFill links a fill to m_bBuilt and m_bFrozen,
 * so a fill that ran too long is not repeated while both stay 1.
 */
#include "reporttables/DataTable.h"

#include <utility>

#include "reportshell/CMultiTimer.h"
#include "reportshell/ReportText.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"

namespace {

// Built on first use, so a sink can be set even during static initialisation elsewhere.
TableStatusSink& statusSink() {
    static TableStatusSink sink;
    return sink;
}

constexpr UINT kYesSymbols[4] = {IDB_YES_CHECK, IDB_YES_CIRCLE, IDB_YES_PLUS, IDB_YES_SQUARE};
constexpr UINT kNoSymbols[4] = {IDB_NO_BLANK, IDB_NO_CIRCLE, IDB_NO_CROSS, IDB_NO_MINUS};

// Keeps the index inside the four-entry arrays: 3 stays 3, while 4 and -1 become 0.
int validStyle(int style) { return style >= 0 && style <= 3 ? style : 0; }

}  // namespace

void SetTableStatusSink(TableStatusSink sink) { statusSink() = std::move(sink); }

void SetStatusText(int part, const CString& text) {
    if (statusSink()) statusSink()(part, text);
}

CString GetTableTypeName(int kind) { return LoadReportText(static_cast<UINT>(10010 + kind)); }

UINT GetYesSymbolBitmap(int style) { return kYesSymbols[validStyle(style)]; }
UINT GetNoSymbolBitmap(int style) { return kNoSymbols[validStyle(style)]; }

// A BYTE cannot be negative, so one bound is enough: 2 stays 2, 255 gives defaultStyle, which is
// returned unchecked.
int StoredSymbolStyle(BYTE stored, int defaultStyle) { return stored <= 3 ? stored : defaultStyle; }

namespace datatable {

bool IsLoaded(CProject* project) { return project && project->IsProjectLoaded() == 1; }

void PostTitle(CRpTable& table, const CString& title) {
    table.m_strTitle = title;
    SetStatusText(1, CString(", ") + title);
}

void BordersOff(CRpTable& table) { table.SetTableBorders(31, 5, 1, 0); }

void FillNotLoadedGrid(CRpTable& table, int noticeHeight) {
    table.CreateGrid(2, 2);
    table.SetRowHeight(0, 20, 0);
    table.SetRowHeight(1, noticeHeight, 0);
    table.SetColumnWidth(0, 80);
    table.SetColumnWidth(1, 80);
    table.MergeCells(0, 0, 0, 1);
    table.MergeCells(1, 0, 1, 1);
    BordersOff(table);
    table.SetCellText(1, 0, kNotLoadedText);
    FinishTitleRow(table, 1);
}

void WriteMergedNotice(CRpTable& table, const char* text) {
    table.MergeCells(1, 0, 1, table.GetColumnCount() - 1);
    table.SetCellText(1, 0, text);
    table.m_bEmpty = 1;
}

void FinishTitleRow(CRpTable& table, int style) {
    table.SetTextStyle(kScopeRow, 0, 0, style);
    table.SetCellText(0, 0, table.m_strTitle.GetString());
    table.SetTextAlignment(kScopeRow, 0, 0, 36);
}

void FinishSettings(CRpTable& table, int pageBreakAfter) {
    table.SetKindSettings(0, 1, pageBreakAfter);
}

int AppendRow(CRpTable& table) { return table.AppendRows(1, -1); }

CString LanguageSuffix(CProject& project, int k) {
    return project.GetLanguageName(project.GetSelectedLanguage(k), false);
}

// Language k lands in row first + k; the returned row lets a caller fill other columns of the same
// block.
int AppendLanguageRows(CRpTable& table, CProject& project, int column, const std::function<CString(int k)>& text) {
    const int count = project.EnumSelectedLanguages();
    const int first = table.AppendRows(count, -1);
    for (int k = 0; k < count; ++k) table.SetCellText(first + k, column, text(k).GetString());
    return first;
}

int AppendLabelRow(CRpTable& table, const CString& label, const CString& value, float indent) {
    const int row = AppendRow(table);
    table.SetCellText(row, 0, label.GetString());
    table.SetTextStyle(kScopeCell, row, 0, 2);
    if (indent > 0) table.SetCellMargins(kScopeCell, row, 0, indent, -1, -1, -1, 0);
    table.SetCellText(row, 1, value.GetString());
    return row;
}

int AppendLabelRow(CRpTable& table, UINT label, const CString& value, float indent) {
    return AppendLabelRow(table, LoadReportText(label), value, indent);
}

CString FormatNumber(UINT formatId, int number) {
    CString text;
    text.Format(LoadReportText(formatId), number);
    return text;
}

// The timer starts even for a skipped fill. m_bBuilt is set here, but only Finish can freeze the
// table.
SlowFill::SlowFill(CRpTable& table) : table_(table), skip_(table.m_bBuilt == 1 && table.m_bFrozen == 1) {
    if (g_pMultiTimer) g_pMultiTimer->StartTimer(kSlot, "FillFromProject");
    if (!skip_) table_.m_bBuilt = 1;
}

// Without a timer the table is not frozen here, so the next fill runs in full.
void SlowFill::Finish() {
    if (g_pMultiTimer && g_pMultiTimer->StopTimer(kSlot, false) > kLimitMs) table_.m_bFrozen = 1;
}

}  // namespace datatable
