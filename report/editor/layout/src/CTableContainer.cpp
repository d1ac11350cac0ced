/*
 * Splits the tables of a section into pages and draws one page at a time. Paginate fills the
 * tables in turn, walks their rows and records pieces in m_placements: row range, page, table and
 * top. DrawPage replays the pieces of one page, so Paginate has to run first; it fills the tables
 * again as needed, because Paginate releases their content. CExistedPages remembers which tables
 * are still filled between drawings. The container borrows the table pointers and does not delete
 * them.
 */
#include "reportlayout/CTableContainer.h"

#include <algorithm>
#include <cmath>

#include "reportlayout/CRpTable.h"
#include "reportshell/CMultiTimer.h"
#include "reportshell/CStoredSetting.h"
#include "reporteditor/resource.h"

namespace {

// Borrowed, and may be null: the code below tests it before use.
CLayoutReporter* reporter = nullptr;

// The table kind filled again for every page it is drawn on.
constexpr int kFilledPerPage = 255;

CString loadText(UINT id) {
    char text[512] = {};
    AfxLoadString(id, text, sizeof text);
    return text;
}

}  // namespace

CLayoutReporter* GetLayoutReporter() { return reporter; }
void SetLayoutReporter(CLayoutReporter* value) { reporter = value; }

void CExistedPages::UnmarkAll() {
    for (auto& pair : m_pairs) pair->m_bUsed = 0;
}

// Returns true when the table is already filled. False means it was just added to the set, and the
// caller must fill it.
bool CExistedPages::Mark(int table) {
    for (auto& pair : m_pairs)
        if (pair->m_nTable == table) {
            pair->m_bUsed = 1;
            return true;
        }
    auto pair = std::make_unique<CPairDesc>();
    pair->m_nTable = table;
    pair->m_bUsed = 1;
    m_pairs.push_back(std::move(pair));
    return false;
}

// Ends a round of UnmarkAll and Mark: tables left unmarked give up their content and leave the
// set.
void CExistedPages::Sweep() {
    for (auto it = m_pairs.begin(); it != m_pairs.end();) {
        if ((*it)->m_bUsed) {
            ++it;
            continue;
        }
        const int index = (*it)->m_nTable;
        // An index outside the table list is dropped without a release.
        if (index >= 0 && index < static_cast<int>(m_pTables->size())) (*m_pTables)[static_cast<std::size_t>(index)]->ReleaseContent();
        it = m_pairs.erase(it);
    }
}

// The set gets the address of m_tables, so it sees tables added later.
CTableContainer::CTableContainer() : m_pFilled(std::make_unique<CExistedPages>(&m_tables)) {}

CTableContainer::~CTableContainer() = default;

int CTableContainer::AddTable(CRpTable* table) {
    // Returns 1 when the table is refused, 0 when it is taken. The position in the list is the
    // index used in placements.
    if (!table || static_cast<int>(m_tables.size()) >= kMaxTables) return 1;
    m_tables.push_back(table);
    return 0;
}

void CTableContainer::SetBodyOrigin(float left, float top) {
    m_fBodyLeft = left;
    m_fBodyTop = top;
}

void CTableContainer::PlaceTable(int index) {
    if (index < 0 || index >= static_cast<int>(m_tables.size())) return;
    if (g_pMultiTimer) g_pMultiTimer->StartTimer(0, "SetPosition");
    CRpTable& table = *m_tables[static_cast<std::size_t>(index)];
    m_fCurrentLeft = m_fBodyLeft;
    m_fCurrentTop = m_fBodyTop;
    const float width = table.GetTableWidth();
    float offset = 0.0f;
    if (table.GetFullPageWidth()) {
        table.SetAlignment(0);
        // Columns of 120 in a body of 180 are scaled by 1.5. An empty width would divide by zero.
        if (width > 0.0f) table.ScaleColumns(m_fBodyWidth / width);
    } else {
        // In a body of 180, 50 percent gives a target of 90; centred, the table moves 45 to the
        // right, right-aligned 90.
        const float target = static_cast<float>(table.GetWidthPercent()) * m_fBodyWidth / 100.0f;
        if (width > 0.0f) table.ScaleColumns(target / width);
        // An alignment outside left, centre and right places as left.
        if (table.GetAlignment() == 1) offset = (m_fBodyWidth - target) * 0.5f;
        else if (table.GetAlignment() == 2) offset = m_fBodyWidth - target;
    }
    table.SetOrigin(offset + m_fBodyLeft, m_fBodyTop);
    if (g_pMultiTimer) g_pMultiTimer->StopTimer(0, false);
}

void CTableContainer::report(int page) const {
    if (!reporter) return;
    CString status;
    // Pages count from zero inside and from one on screen.
    status.Format(loadText(IDS_REPAGINATING_PAGE), page + 1);
    reporter->SetStatusText(status);
    if (reporter->IsUnattended()) {
        CString progress;
        progress.Format(loadText(IDS_SECTION_PAGE), reporter->GetDisplayedSection(), page + 1);
        reporter->ShowProgress(progress);
    }
}

// Called at both ends of Paginate, also on failure, so that the timer stops and the progress
// display closes.
void CTableContainer::finish() const {
    if (g_pMultiTimer) g_pMultiTimer->StopTimer(3, false);
    if (!reporter) return;
    const CString ready = loadText(IDS_REPORT_READY);
    reporter->SetStatusText(ready);
    if (reporter->IsUnattended()) {
        reporter->ShowProgress(ready);
        reporter->CloseProgress();
    }
}

void CTableContainer::fill(CRpTable& table, int index, HDC dc) {
    table.FillFromProject(m_pProject);
    PlaceTable(index);
    // Rows are fitted last, on the columns PlaceTable has just scaled; earlier they would be
    // fitted to the old widths.
    table.FitRowHeights(dc);
}

// Returns the number of pages, 0 when no table was placed, or -1 after the message that the
// contents cannot be placed.
int CTableContainer::Paginate(HDC dc, CProject* project, CContentsRequest* request) {
    m_hDC = dc;
    m_pProject = project;
    m_pRequest = request;
    if (reporter && reporter->IsUnattended()) reporter->OpenProgress(request != nullptr);
    if (g_pMultiTimer) g_pMultiTimer->StartTimer(3, "ProcessSection");
    int page = 0;
    report(page);
    const bool hideEmpty = g_pStoredSetting ? g_pStoredSetting->GetHideEmptyTables() : true;
    m_placements.clear();
    float used = 0.0f;
    // While fresh is set, the page has no rows yet. startRecord asks for a new piece at the next
    // row. breakPending holds a page change back until another table is really placed, so skipped
    // tables at the end add no empty page.
    bool fresh = true, startRecord = true, breakPending = false, anyPlaced = false;
    std::size_t record = 0;
    bool recordHasRows = false;
    int lastTitled = -1;
    // The contents entry of the table being placed while none of its rows
    // is placed yet: a first piece that moves to the next page takes it along.
    cont_desc::title_pair* pendingEntry = nullptr;
    CRpTable* previous = nullptr;
    // Records grow with the section: no fixed number of pieces.
    auto current = [&]() -> CPlacement& {
        // A new entry starts with table -1, which DrawPage passes over.
        if (record >= m_placements.size()) m_placements.resize(record + 1, CPlacement{0, -1, 0, 0, 0.0f});
        return m_placements[record];
    };
    const int count = static_cast<int>(m_tables.size());
    for (int i = 0; i < count; ++i) {
        CRpTable& table = *m_tables[static_cast<std::size_t>(i)];
        // Released before the next fill, so pagination holds the content of one table at a time.
        if (previous) previous->ReleaseContent();
        previous = &table;
        fill(table, i, dc);
        // A skipped table also skips the break handling at the end of the loop, so its own page
        // break has no effect.
        if (table.m_nNotFilled == 1 || (hideEmpty && table.m_bEmpty == 1)) continue;
        if (breakPending) {
            ++page;
            breakPending = false;
        }
        anyPlaced = true;
        const int rows = table.HasGrid() ? table.GetRowCount() : 0;
        // With 240 of 250 used, a first row of 20 does not fit, and the table starts on the next
        // page.
        if (rows > 0 && table.GetRowHeight(0) + used > m_fBodyHeight) {
            ++page;
            fresh = true;
            used = 0.0f;
            report(page);
        }
        int j = 0;
        while (j < rows) {
            if (startRecord) {
                startRecord = false;
                recordHasRows = false;
                // The last row starts one before the first, an empty range that DrawPage does not
                // draw, until rows are accepted.
                current() = CPlacement{j, j - 1, page, i, used};
                // A table that continues on a further page gets no second contents entry.
                if (i != lastTitled) {
                    pendingEntry = nullptr;
                    table.SetFirstPage(page);
                    if (m_pRequest && m_pRequest->collector && table.m_nTableKind != kFilledPerPage &&
                        table.m_nContentsLevel < 2) {
                        auto entry = std::make_unique<cont_desc::title_pair>();
                        entry->m_strTitle = table.m_strTitle;
                        // Page index 2 in a section starting at page 5, with a cover page, is
                        // listed as 8.
                        entry->m_nPage = page + m_pRequest->sectionFirstPage + (m_pRequest->coverPage == 1 ? 1 : 0);
                        entry->m_nSectionKey = m_pRequest->sectionKey;
                        entry->m_strSectionCaption = m_pRequest->sectionCaption;
                        entry->m_nLevel = table.m_nContentsLevel;
                        // The collector owns the entry; this pointer serves to correct its page
                        // later.
                        pendingEntry = entry.get();
                        m_pRequest->collector->m_entries.push_back(std::move(entry));
                    }
                    lastTitled = i;
                }
            }
            int k = j;
            // The test runs on whole units cut after each row, while used keeps the fractions:
            // 10.6 plus a row of 5.7 gives 15 here and 16.3 there.
            float acc = std::trunc(used);
            while (k < rows) {
                if (acc + table.GetRowHeight(k) >= m_fBodyHeight && fresh) break;
                acc = std::trunc(acc + table.GetRowHeight(k));
                // Rows tied to their successor are gathered into one block. In a body of 100 with
                // 60 used, two tied rows of 30 reach 120, so both move to the next page together.
                if (!table.GetKeepWithNext(k)) break;
                ++k;
            }
            // A last row marked to keep with the next runs k up to rows, past the end.
            k = std::min(k, rows - 1);
            if (acc <= m_fBodyHeight) {
                for (int r = j; r <= k; ++r) used += table.GetRowHeight(r);
                j = k + 1;
                fresh = false;
                current().lastRow = j - 1;
                recordHasRows = true;
                pendingEntry = nullptr;
            } else if (fresh) {
                const CString text = loadText(IDS_CANNOT_PLACE_CONTENTS);
                if (reporter) reporter->ShowMessage(text);
                else MessageBox(nullptr, text, "", MB_OK);
                finish();
                return -1;
            } else {
                // A piece without rows is not counted, and its entry is written over on the next
                // page.
                if (recordHasRows) ++record;
                if (lastTitled == i && j == 0) {
                    // Nothing of the table printed on this page: it begins on the next.
                    table.SetFirstPage(page + 1);
                    if (pendingEntry != nullptr) ++pendingEntry->m_nPage;
                }
                ++page;
                fresh = true;
                startRecord = true;
                used = 0.0f;
                report(page);
            }
        }
        // No break follows the last table, as it would only open an empty page.
        if (i != count - 1) {
            bool breakAfter = false;
            if (table.GetPageBreakAfter()) {
                const bool suppress = g_pStoredSetting ? g_pStoredSetting->GetSupressPagebreak() : true;
                if (reporter) reporter->SetSuppressPagebreakState(suppress);
                breakAfter = !suppress;
            }
            if (breakAfter || table.GetKeepNextOnPage() == 0) {
                breakPending = true;
                fresh = true;
                // The next table is measured as if on a new page, though the page number moves
                // when breakPending is settled.
                used = 0.0f;
            }
        }
        // The next table gets its own piece even when it shares the page.
        startRecord = true;
        if (rows > 0) ++record;
    }
    if (previous) previous->ReleaseContent();
    m_nPlacements = static_cast<int>(std::min(record, m_placements.size()));
    finish();
    return anyPlaced ? page + 1 : 0;
}

// Here page counts from one, in the placements from zero. Tables that the previous page also used
// stay filled; Sweep releases the others at the end.
void CTableContainer::DrawPage(HDC dc, int page, CProject* project) {
    SetDrawingProject(project);
    m_pProject = project;
    m_pFilled->UnmarkAll();
    for (int n = 0; n < m_nPlacements; ++n) {
        const CPlacement& placement = m_placements[static_cast<std::size_t>(n)];
        if (placement.page + 1 != page || placement.table < 0 || placement.table >= static_cast<int>(m_tables.size()))
            continue;
        CRpTable& table = *m_tables[static_cast<std::size_t>(placement.table)];
        const bool perPage = table.m_nTableKind == kFilledPerPage;
        // Tables of the per-page kind do not enter the set: they are filled here and released
        // right after drawing.
        if (perPage || !m_pFilled->Mark(placement.table)) fill(table, placement.table, dc);
        if (placement.lastRow >= placement.firstRow && table.HasGrid()) {
            table.BeginRows(placement.firstRow, placement.lastRow, placement.top);
            // The table may have been filled again since pagination, so the recorded last row is
            // held to its present row count.
            table.DrawRows(dc, placement.firstRow, std::min(placement.lastRow, table.GetRowCount() - 1));
            table.EndRows();
        }
        if (perPage) table.ReleaseContent();
    }
    m_pFilled->Sweep();
}

void CTableContainer::ReleaseTables() {
    // With no marks set, Sweep empties the set, so the next DrawPage fills the tables anew.
    m_pFilled->UnmarkAll();
    m_pFilled->Sweep();
    for (CRpTable* table : m_tables) table->ReleaseContent();
}
