/*
 * Fills the report's table of contents in one of three ways, chosen by what SetContentsInput
 * supplied: a fixed placeholder while not ready, a preview with generic captions if a preview list
 * is present, or the real entries with page numbers. The input therefore has to be set before
 * FillFromProject runs. Each variant creates its grid through beginGrid and closes with finish.
 * The preview appends rows as it goes, while the real contents estimate the size first and grow
 * the grid if the estimate falls short.
 */
#include "reporttables/CTableReportContents.h"

#include <algorithm>

#include "reportlayout/CTableContainer.h"
#include "reportlayout/ReportTree.h"
#include "reportshell/CStoredSetting.h"
#include "reportshell/ReportText.h"
#include "reporttables/DataTable.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"

IMPLEMENT_SERIAL(CTableReportContents, CRpTable, 1)

namespace {

// The contents styles among the named text styles.
constexpr int kTitleStyle = 0, kSectionStyle = 4, kEntryStyle = 5, kSubEntryStyle = 6;
constexpr int kCentredSingleLine = 36, kRightSingleLine = 38;
// Item type codes of the table items.
constexpr int kFirstTable = 200, kLastPreviewedTable = 219, kDisplayPreview = 213, kMacroDefinitions = 217;

// widths needs at least as many values as there are columns, since it is indexed without a check.
// The title row gets its own height after the loop and is merged across the full width.
void beginGrid(CRpTable& table, int rows, int columns, const std::vector<float>& widths, float rowHeight) {
    table.CreateGrid(rows, columns);
    for (int row = 0; row < rows; ++row) table.SetRowHeight(row, rowHeight, 0);
    table.SetRowHeight(0, 20, 0);
    for (int column = 0; column < columns; ++column) table.SetColumnWidth(column, widths[static_cast<std::size_t>(column)]);
    table.MergeCells(0, 0, 0, columns - 1);
    datatable::BordersOff(table);
}

void finish(CRpTable& table) {
    datatable::FinishSettings(table, 1);
    table.SetKeepNextOnPage(0);
}

// Without stored settings the answer is false, so empty tables are listed.
bool hideEmptyTables() { return g_pStoredSetting && g_pStoredSetting->GetHideEmptyTables(); }

}  // namespace

CTableReportContents::CTableReportContents() {
    m_strTitle = GetTableTypeName(kKind);
    m_nNotFilled = 1;
    m_nTableKind = kKind;
}

// Keeps the raw pointers as given, so the list and the contents must stay alive until the table
// has been filled.
void CTableReportContents::SetContentsInput(BYTE ready, CPreviewList* list, cont_desc* contents) {
    m_bReady = ready;
    m_pPreview = list;
    m_pContents = contents;
}

// Spans the text over however many columns the grid has, which lets the two-column preview and the
// four-column contents share it.
void CTableReportContents::mergedRow(int row, const CString& text, int style) {
    MergeCells(row, 0, row, GetColumnCount() - 1);
    SetCellText(row, 0, text.GetString());
    SetTextStyle(kScopeRow, row, 0, style);
    SetTextAlignment(kScopeRow, row, 0, kCentredSingleLine);
}

void CTableReportContents::FillFromProject(CProject* project) {
    m_nNotFilled = 0;
    if (!m_bReady) {
        fillPlaceholder();
        return;
    }
    // A preview list takes precedence over the contents. If there is neither a list nor a project,
    // no grid is created.
    if (m_pPreview) {
        fillPreview(project);
        return;
    }
    if (project) fillContents(*project);
}

void CTableReportContents::fillPlaceholder() {
    beginGrid(*this, 2, 2, {80, 80}, 6);
    MergeCells(1, 0, 1, 1);
    SetCellText(1, 0, LoadReportText(IDS_CONTENTS_PLACEHOLDER).GetString());
    datatable::FinishTitleRow(*this, kTitleStyle);
    finish(*this);
    m_bEmpty = 0;
}

void CTableReportContents::fillPreview(CProject* project) {
    beginGrid(*this, 1, 2, {80, 80}, 6);
    // Every section the list names, however many the report has.
    int lastSection = -1;
    // Finds the highest section number in use. An empty list leaves -1, and the loop below does
    // not run.
    for (const CPreviewEntry& entry : m_pPreview->entries) lastSection = std::max(lastSection, entry.section);
    for (int section = 0; section <= lastSection; ++section) {
        bool headed = false;
        for (const CPreviewEntry& entry : m_pPreview->entries) {
            if (!entry.enabled || entry.section != section) continue;
            // The caption is written at the first enabled entry of the section, before the type
            // checks below. Sections with no enabled entry get none.
            if (!headed) {
                mergedRow(datatable::AppendRow(*this), LoadReportText(IDS_CONTENTS_SECTION), kSectionStyle);
                headed = true;
            }
            // The display preview takes one line per panel page, and at least one: panelPages of 0
            // gives one line, 5 gives five.
            if (entry.type == kDisplayPreview) {
                for (int page = 0; page < std::max(1, m_pPreview->panelPages); ++page)
                    mergedRow(datatable::AppendRow(*this), LoadReportText(IDS_CONTENTS_PANEL_PAGE_VIEW), kEntryStyle);
                continue;
            }
            // Lists types 200 to 219 except the macro definitions (217). Type 213 has already been
            // dealt with above.
            if (entry.type == kMacroDefinitions || entry.type < kFirstTable || entry.type > kLastPreviewedTable) continue;
            CRpTable* table = entry.item ? entry.item->GetTable() : nullptr;
            // An entry is dropped if hiding is switched on, it has a table and that table reports
            // itself empty. An entry without a table is still listed.
            if (hideEmptyTables() && table && table->CheckEmpty(project)) continue;
            mergedRow(datatable::AppendRow(*this), LoadReportText(IDS_CONTENTS_ITEM_LEVEL_2), kEntryStyle);
        }
    }
    datatable::FinishTitleRow(*this, kTitleStyle);
    finish(*this);
    m_bEmpty = 0;
}

void CTableReportContents::fillContents(CProject& project) {
    const bool loaded = datatable::IsLoaded(&project);
    // A missing contents object counts as no entries, so any count above zero also guarantees that
    // m_pContents is not null.
    const std::size_t count = m_pContents ? m_pContents->m_entries.size() : 0;
    int rows = 1;
    if (loaded) {
        rows = static_cast<int>(count);
        // Room for every section caption: keys count from 1.
        if (count > 0) rows += std::max(0, m_pContents->m_entries.back()->m_nSectionKey) + 1;
    }
    // Five entries with a last section key of 2 give 5 + 2 + 1 = 8 rows: the title, two captions
    // and the entries. The minimum of two keeps row 1 available for a notice.
    beginGrid(*this, std::max(rows, 2), 4, {10, 10, 120, 10}, 7);
    datatable::FinishTitleRow(*this, kTitleStyle);
    if (!loaded) {
        datatable::WriteMergedNotice(*this, LoadReportText(IDS_CONTENTS_UNAVAILABLE).GetString());
    } else if (count == 0) {
        m_bEmpty = 0;
        MergeCells(1, 0, 1, 3);
        SetCellText(1, 0, LoadReportText(IDS_CONTENTS_PRESS_F9).GetString());
    } else {
        writeEntries();
    }
    finish(*this);
}

// Appends rows until the index exists. The estimate in fillContents relies on the last key, so
// keys that repeat out of order, such as 1, 2, 1, need more captions than it allows for.
int CTableReportContents::rowAt(int row) {
    while (row >= GetRowCount()) datatable::AppendRow(*this);
    return row;
}

void CTableReportContents::writeEntries() {
    int row = 1;
    int section = -1;
    for (const auto& entry : m_pContents->m_entries) {
        // A caption is written whenever the key differs from that of the entry before, so entries
        // of one section must be adjacent to share a caption.
        if (entry->m_nSectionKey != section) {
            section = entry->m_nSectionKey;
            mergedRow(rowAt(row), entry->m_strSectionCaption, kSectionStyle);
            SetRowHeight(row, 13, 0);
            ++row;
        }
        CString text = entry->m_strTitle;
        // A page of -1 marks an entry without a page: its title gets a suffix and the number
        // column stays blank.
        if (entry->m_nPage == -1) text += LoadReportText(IDS_CONTENTS_EMPTY_ENTRY);
        rowAt(row);
        // Level 1 titles start in column 1 and span into column 2. Other levels start in column 2,
        // so the width of column 1 acts as their indent.
        if (entry->m_nLevel == 1) {
            MergeCells(row, 1, row, 2);
            SetTextAlignment(kScopeCell, row, 1, kCentredSingleLine);
            SetCellText(row, 1, text.GetString());
            SetTextStyle(kScopeRow, row, 0, kEntryStyle);
        } else {
            SetTextAlignment(kScopeCell, row, 2, kCentredSingleLine);
            SetCellText(row, 2, text.GetString());
            SetTextStyle(kScopeRow, row, 0, kSubEntryStyle);
        }
        if (entry->m_nPage != -1) {
            // Stored pages count from zero. Page 4 with an offset of 2 prints as 7.
            SetCellNumber(row, 3, entry->m_nPage + m_pContents->m_nPageOffset + 1);
            SetTextAlignment(kScopeCell, row, 3, kRightSingleLine);
        }
        ++row;
    }
}
