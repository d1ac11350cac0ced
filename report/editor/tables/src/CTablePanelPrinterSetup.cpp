/*
 * Fills one table in one of two layouts: a short fixed list of printer settings, or, for a loaded
 * report folder, a long list of triggers, printer settings and reports. The printer layout sizes
 * its grid in advance, while the report layout starts from the title row and appends everything
 * through the row helpers. Those return the new row's index so that callers can add rules and
 * styles to it. Headers, footers and records are read through cursors in the project, so an
 * enumeration call has to come directly before the reads that depend on it.
 */
#include "reporttables/CTablePanelPrinterSetup.h"

#include <memory>

#include "reportshell/ReportText.h"
#include "reporttables/DataTable.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"

IMPLEMENT_SERIAL(CTablePanelPrinterSetup, CRpTable, 1)

namespace {

constexpr float kIndent = 10;
constexpr float kDeepIndent = 16;

CString numbered(UINT formatId, int number) { return datatable::FormatNumber(formatId, number); }

CString decimal(int number) {
    CString text;
    text.Format("%d", number);
    return text;
}

}  // namespace

CTablePanelPrinterSetup::CTablePanelPrinterSetup() {
    m_nNotFilled = 1;
    m_strTitle = GetTableTypeName(kKind);
}

BOOL CTablePanelPrinterSetup::CheckEmpty(CProject* project) {
    m_bEmpty = 0;
    // A loaded project that is not a report folder counts as filled, since the printer layout has
    // its rows whatever the settings are. A report folder needs at least one report.
    if (!datatable::IsLoaded(project) || (project->REPIsReportFolder() && project->REPGetNumOfReports() == 0))
        m_bEmpty = 1;
    return m_bEmpty;
}

void CTablePanelPrinterSetup::FillFromProject(CProject* project) {
    begin();
    // A project that is not loaded also goes to the printer layout, because that is where the
    // notice is written.
    if (datatable::IsLoaded(project) && project->REPIsReportFolder()) fillReportLayout(project);
    else fillPrinterLayout(project);
}

void CTablePanelPrinterSetup::begin() {
    m_nNotFilled = 0;
    datatable::PostTitle(*this, GetTableTypeName(kKind));
}

// Zero is shown as the "not defined" text rather than as a digit; 3 is shown as "3".
CString CTablePanelPrinterSetup::countText(int count) {
    return count == 0 ? LoadReportText(IDS_NOT_DEFINED) : decimal(count);
}

// Appends a label and value pair and returns its row index, which callers use for borders and
// styles. An indent of zero leaves the cell margins as they are.
int CTablePanelPrinterSetup::row(const CString& label, const CString& value, float indent) {
    const int r = datatable::AppendRow(*this);
    SetCellText(r, 0, label.GetString());
    SetCellText(r, 1, value.GetString());
    if (indent > 0) SetCellMargins(kScopeCell, r, 0, indent, -1, -1, -1, 0);
    return r;
}

int CTablePanelPrinterSetup::row(UINT label, const CString& value, float indent) {
    return row(LoadReportText(label), value, indent);
}

void CTablePanelPrinterSetup::rule(int r) { SetRowBorders(r, 1, 0, 1, 0); }

// Writes a label with one row per project language. It takes ownership of names and deletes the
// array on return, so callers pass a freshly obtained array and must not use it afterwards.
void CTablePanelPrinterSetup::languageGroup(CProject& project, UINT label, CStringArray* names, float indent) {
    const std::unique_ptr<CStringArray> owned(names);
    const int first = datatable::AppendLanguageRows(*this, project, 1, [&](int k) {
        // A null array or one shorter than the language list gives an empty name, and the row
        // still gets its language suffix. With two names, k = 2 prints the suffix alone.
        const CString text = owned && k < owned->GetSize() ? owned->GetAt(k) : CString();
        return text + datatable::LanguageSuffix(project, k);
    });
    // The label goes on the first row of the group; the rows for further languages keep an empty
    // label cell.
    SetCellTextId(first, 0, label);
    if (indent > 0) SetCellMargins(kScopeCell, first, 0, indent, -1, -1, -1, 0);
}

// ---- printer layout

void CTablePanelPrinterSetup::fillPrinterLayout(CProject* project) {
    const bool loaded = datatable::IsLoaded(project);
    // Seven rows are the title plus the six entries listed below, which fill rows 1 to 6. Adding
    // an entry means raising this number too. The two-row grid holds the title and the notice.
    CreateGrid(loaded ? 7 : 2, 2);
    datatable::BordersOff(*this);
    SetRowHeight(0, 20, 0);
    SetRowHeight(1, 10, 0);
    SetColumnWidth(0, 60);
    SetColumnWidth(1, 60);
    MergeCells(0, 0, 0, 1);
    if (loaded) {
        const struct {
            UINT label;
            CString value;
        } rows[] = {
            {IDS_PRINTER_TYPE, project->GPIPrinterType()},      {IDS_COMMUNICATION_PORT, project->GPIPrinterPort()},
            {IDS_PRINTER_PROTOCOL, project->GPIPrinterProtocol()}, {IDS_PRINTED_PAGE_SIZE, project->GPIPageSize()},
            {IDS_NEW_LINE, project->GPIAutoLF()},              {IDS_PAGE_BREAK, project->GPIUseFF()},
        };
        int r = 1;
        for (const auto& entry : rows) {
            SetCellTextId(r, 0, entry.label);
            SetCellText(r, 1, entry.value.GetString());
            ++r;
        }
        SetTextStyle(kScopeColumn, 0, 0, 7);
    } else {
        datatable::WriteMergedNotice(*this, kNotLoadedText);
    }
    datatable::FinishTitleRow(*this);
    SetKeepWithNext(0, 0, 0, 1);
    datatable::FinishSettings(*this, 1);
}

// ---- report layout

void CTablePanelPrinterSetup::fillReportLayout(CProject* project) {
    // Just the title row is created here. Triggers, printer and reports then append their rows, so
    // the order of the three write calls is the order on paper.
    CreateGrid(1, 2);
    datatable::BordersOff(*this);
    SetRowHeight(0, 20, 0);
    SetColumnWidth(0, 45);
    SetColumnWidth(1, 100);
    MergeCells(0, 0, 0, 1);
    datatable::FinishTitleRow(*this);
    SetKeepWithNext(0, 0, 0, 1);
    writeTriggers(*project);
    writePrinter(*project);
    writeReports(*project);
    datatable::FinishSettings(*this, 1);
}

void CTablePanelPrinterSetup::writeTriggers(CProject& p) {
    const int triggers = p.REPGetNumOfTriggers();
    const int count = row(IDS_TRIGGER_COUNT, countText(triggers));
    rule(count);
    rowStyle7(count);
    for (int i = 0; i < triggers; ++i) {
        const int first = row(numbered(IDS_TRIGGER, i), CString());
        rule(first);
        labelStyle7(first);
        row(IDS_TRIGGER_TYPE, p.REPGetTriggerType(i), kIndent);
        row(IDS_TRIGGER_TIME, p.REPGetTriggerTime(i), kIndent);
        // Covers the trigger heading, its type and its time, the three rows just appended: if
        // first is 2, the range is 2 to 4. Inserting another row between them means widening the
        // range.
        SetKeepWithNext(0, first, first + 2, 1);
        languageGroup(p, IDS_ATTACHED_REPORT, p.REPGetAttachedReportNameExt(i), kIndent);
    }
}

void CTablePanelPrinterSetup::writePrinter(CProject& p) {
    const int first = row(IDS_REPORT_PRINTER_TYPE, p.REPGetPrinterName());
    rule(first);
    row(IDS_GRAPHICS_ENABLED, p.REPGraphicCapabilities());
    row(IDS_PAPER_DIMENSIONS, p.REPPaperDimensions());
    row(IDS_COMMUNICATION_PORT, p.REPCommunicationPort());
    row(IDS_PAGE_EJECT, p.REPLineTermination());
    row(IDS_AUTO_LF, p.REPAutoLF());
    row(IDS_GRAPHICS_TEXT_RATIO, p.REPGraphicsToTextRatio());
    row(IDS_ESCAPE_SEQUENCES, CString());
    const int sequences = p.REPGetNumOfEscapeSequences();
    for (int k = 0; k < sequences; ++k) row(p.REPEscapeSequenceName(k), p.REPEscapeSequence(k, 1), kIndent);
    // Keeps the escape sequence heading from standing alone when there is nothing to list.
    if (sequences <= 0) row(IDS_NOT_DEFINED, CString());
    // Styles everything appended since first, including the varying number of escape sequence
    // rows. This works because rows are added at the end of the grid, and it has to run after the
    // last of them.
    for (int r = first; r < GetRowCount(); ++r) labelStyle7(r);
}

void CTablePanelPrinterSetup::writeReports(CProject& p) {
    const int reports = p.REPGetNumOfReports();
    const int count = row(IDS_REPORT_COUNT, countText(reports));
    rule(count);
    rowStyle7(count);
    // The count row has already been written, so the table still shows that no reports are defined
    // even though it is marked empty.
    if (reports == 0) {
        m_bEmpty = 1;
        return;
    }
    for (int i = 0; i < reports; ++i) writeReport(p, i);
}

// Writes one report as a heading, its general settings, six attribute conversions, the header, the
// footer and finally the records. Header and footer share one method, told apart by kind 1 and 2.
void CTablePanelPrinterSetup::writeReport(CProject& p, int report) {
    const int heading = row(numbered(IDS_REPORT_NUMBER, report), CString());
    rule(heading);
    rowStyle7(heading);
    languageGroup(p, IDS_REPORT_NAME_LABEL, p.REPGetReportNameExt(report), kIndent);
    row(IDS_FORM_FEED, p.REPGetFormFeed(report), kIndent);
    row(IDS_SPECIAL_FORMATS, p.REPGetSpecialFormats(report), kIndent);
    row(IDS_NON_PRINTABLE, p.REPGetNonPrintableTrans(report), kIndent);
    row(IDS_WRAPPING, p.REPGetWrapping(report), kIndent);
    row(IDS_MARGINS, p.REPGetMargins(report), kIndent);
    row(IDS_SEPARATOR, p.REPGetSeparator(report), kIndent);
    row(IDS_PACKING, p.REPGetPacking(report), kIndent);
    rowStyle7(row(IDS_ATTRIBUTES_CONVERSION, CString(), kIndent));
    // The position in this array is also the kind passed to REPGetAttrTrans, so the order matters:
    // index 2 pairs the blink label with the conversion for kind 2.
    constexpr UINT kAttributes[6] = {IDS_PANEL_UNDERLINE, IDS_PANEL_REVERSE, IDS_PANEL_BLINK,
                                     IDS_PANEL_NUMERIC,   IDS_PANEL_MESSAGE, IDS_PANEL_ASCII};
    for (int kind = 0; kind < 6; ++kind) row(kAttributes[kind], p.REPGetAttrTrans(report, kind), kDeepIndent);
    writeHeaderFooter(p, report, 1);
    writeHeaderFooter(p, report, 2);
    writeRecords(p, report);
}

// Items are read right after their enumeration, which restarts the reader's cursor.
void CTablePanelPrinterSetup::writeHeaderFooter(CProject& p, int report, int kind) {
    rowStyle7(row(kind == 1 ? IDS_HEADER_DESCRIPTION : IDS_FOOTER_DESCRIPTION, CString(), kIndent));
    // The same kind selects both the heading text above and the items enumerated here: 1 for the
    // header, any other value for the footer.
    const int items = p.REPEnumHeaderItems(report, kind);
    row(IDS_ITEM_COUNT, countText(items), kIndent);
    for (int k = 0; k < items; ++k) {
        const CRepHFItem* item = p.REPGetNextHFItem();
        // The enumerated count is an upper limit. If the reader runs out sooner, the list ends
        // there, although the count row above already shows the full number.
        if (!item) break;
        rowStyle7(row(numbered(IDS_ITEM_NUMBER, k), CString(), kIndent));
        row(IDS_ITEM_POSITION, item->position, kDeepIndent);
        row(IDS_ITEM_TYPE, item->type, kDeepIndent);
        // The argument row is left out for items without one, so an item takes two or three rows
        // below its heading.
        if (item->argumentPresent) row(IDS_ITEM_ARGUMENT, item->argument, kDeepIndent);
    }
}

void CTablePanelPrinterSetup::writeRecords(CProject& p, int report) {
    rowStyle7(row(IDS_RECORD_DESCRIPTION, CString(), kIndent));
    // Must stay ahead of the REPGetNextReportRecord calls, which step through the records
    // enumerated here.
    const int records = p.REPEnumReportRecords(report);
    row(IDS_RECORD_COUNT, countText(records), kIndent);
    for (int r = 0; r < records; ++r) {
        const CRepRecord* record = p.REPGetNextReportRecord();
        if (!record) break;
        // This is a reference, not a copy: the fields below are read straight from the record the
        // project returned.
        const CRepRecord& copy = *record;
        rowStyle7(row(numbered(IDS_RECORD_NUMBER, r), CString(), kIndent));
        // The page name array is handed over to languageGroup, which deletes it.
        languageGroup(p, IDS_RECORD_PANEL_PAGE, p.GetPageNameExt(copy.pageNumber), kDeepIndent);
        row(IDS_RECORD_PRINT_MODE, copy.printMode, kDeepIndent);
        row(IDS_RECORD_FONT, decimal(copy.fontNumber), kDeepIndent);
        row(IDS_RECORD_SPACING_BEFORE, decimal(copy.spacingBefore), kDeepIndent);
        row(IDS_RECORD_START_LINE, decimal(copy.startLine), kDeepIndent);
        row(IDS_RECORD_END_LINE, decimal(copy.endLine), kDeepIndent);
        row(IDS_RECORD_SPACING_AFTER, decimal(copy.spacingAfter), kDeepIndent);
        row(IDS_RECORD_PAGE_BREAK, copy.pageBreak, kDeepIndent);
    }
}
