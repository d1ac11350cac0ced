// What every data table does the same way: the title and its status text,
// borders off, the not-loaded row, the title row and table settings of the
// end of a fill, rows of one text per selected language, the yes and no
// symbols, and the slow-table stopwatch.
#pragma once

#include <functional>

#include "reporttables_export.h"
#include "afx/CString.h"
#include "reportlayout/CRpTable.h"
#include "win32/types.h"

class CProject;

// The row a table without a loaded project shows below its title.
inline constexpr char kNotLoadedText[] = "Data unavailable, project is not loaded.";

// The status line of the main frame, part 1 or 2; the shell sets the sink.
using TableStatusSink = std::function<void(int part, const CString& text)>;
REPORTTABLES_EXPORT void SetTableStatusSink(TableStatusSink sink);
REPORTTABLES_EXPORT void SetStatusText(int part, const CString& text);

// The name of a table kind: the editor's string 10010 + kind.
REPORTTABLES_EXPORT CString GetTableTypeName(int kind);

// The yes and no symbols of the data tables, by style 0 to 3.
REPORTTABLES_EXPORT UINT GetYesSymbolBitmap(int style);
REPORTTABLES_EXPORT UINT GetNoSymbolBitmap(int style);
// A style read from a template: a value without a symbol gives the table's default.
int StoredSymbolStyle(BYTE stored, int defaultStyle);

namespace datatable {

// The project is there and bound to a decoded image.
REPORTTABLES_EXPORT bool IsLoaded(CProject* project);
// Sets the title and posts ", " + title on part 1 of the status line.
void PostTitle(CRpTable& table, const CString& title);
// Every edge of every cell without a line.
void BordersOff(CRpTable& table);
// Row 1 merged across the columns holding `text`; the table counts as empty.
void WriteMergedNotice(CRpTable& table, const char* text);
// The 2 x 2 grid of a table whose data is not there: the title row and a
// row of `noticeHeight` holding kNotLoadedText, both merged, no borders,
// the title row styled. The table counts as empty.
void FillNotLoadedGrid(CRpTable& table, int noticeHeight);
// Text style, title text and alignment 36 of row 0.
void FinishTitleRow(CRpTable& table, int style = 0);
// Left alignment, full page width, and the page break after as given, for a
// table without settings of its own (CRpTable::SetKindSettings).
void FinishSettings(CRpTable& table, int pageBreakAfter);
// One more row of the last row's height; its index.
int AppendRow(CRpTable& table);
// " (name)" of the k-th selected language, or nothing (one language, the option off).
REPORTTABLES_EXPORT CString LanguageSuffix(CProject& project, int k);
// Appends one row per selected language and writes text(k) into `column`
// of row k of the group; the first row of the group.
int AppendLanguageRows(CRpTable& table, CProject& project, int column, const std::function<CString(int k)>& text);
// Appends a row with `label` in column 0, in the label style 2 and indented
// by `indent` mm when above 0, and `value` in column 1; its index.
int AppendLabelRow(CRpTable& table, const CString& label, const CString& value, float indent = 0);
int AppendLabelRow(CRpTable& table, UINT label, const CString& value, float indent = 0);
// The left cell margin of the indented labels.
inline constexpr float kLabelIndent = 10;
// A text of `format` with one number, in the C locale.
CString FormatNumber(UINT formatId, int number);

// The slow-table rule: stopwatch slot 15 times the fill; a table that took
// more than 500 ms is frozen and keeps its cells until its item clears the
// built and frozen flags.
class SlowFill {
public:
    static constexpr int kSlot = 15;
    static constexpr DWORD kLimitMs = 500;
    // Starts the stopwatch; Skip() tells whether the table keeps its cells.
    explicit SlowFill(CRpTable& table);
    bool Skip() const { return skip_; }
    // Stops the stopwatch and freezes a slow table.
    void Finish();

private:
    CRpTable& table_;
    bool skip_;
};

}  // namespace datatable
