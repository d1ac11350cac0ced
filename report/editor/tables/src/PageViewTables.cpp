/*
 * Shows project pages as pictures in report tables: one table lays out many small pages per
 * language, the other shows a single panel page per language. Layout and drawing are separate
 * steps: the grid and captions are made first, and the bitmaps are rendered through
 * CProject::CreatePage when DrawRows runs. Cells hold plain pointers to bitmaps owned by
 * m_pictures, so those cells are emptied before the list is cleared. The draft view keeps its
 * pictures between draws, while the panel page view renders and releases them in each DrawRows
 * call.
 */
#include "reporttables/PageViewTables.h"

#include <algorithm>

#include "reportshell/ReportText.h"
#include "reporttables/DataTable.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"

IMPLEMENT_SERIAL(CTableDraftPageView, CRpTable, 1)
IMPLEMENT_SERIAL(CTableMirakPageView, CRpTable, 1)

namespace {

constexpr int kSpecialPageBit = 0x8000;
constexpr int kSpecialPages = 9;
constexpr float kRowHeight = 6;

// Gives a picture its cell: stretched within the cell with its proportions, centred.
void placePicture(CRpTable& table, int row, int column, CBitmap* picture) {
    table.SetCellBitmap(row, column, picture, 1, 0);
    table.SetKeepProportions(kScopeCell, row, column, 1);
    table.SetTextAlignment(kScopeCell, row, column, 5);
}

// Empties the cells that show one of the pictures, before the pictures go.
void releaseCells(CRpTable& table, const std::vector<std::unique_ptr<CBitmap>>& pictures) {
    // Only cells whose bitmap is in the list are cleared, matched by address; a cell showing some
    // other bitmap keeps it.
    for (int row = 0; row < table.GetRowCount(); ++row)
        for (int column = 0; column < table.GetColumnCount(); ++column) {
            CSimpleTableCell* cell = table.GetCell(row, column);
            if (!cell || !cell->m_pBitmap) continue;
            for (const auto& picture : pictures)
                if (cell->m_pBitmap == picture.get()) {
                    cell->ClearContents();
                    break;
                }
        }
}

}  // namespace

// ---- draft page view

CTableDraftPageView::CTableDraftPageView() {
    m_nNotFilled = 1;
    // The grid comes from PreparePages, not from FillFromProject: released by
    // the layout between paginating and drawing, it would never come back and
    // the table would draw nothing.
    m_bFrozen = 1;
    m_strTitle = GetTableTypeName(kKind);
}

CTableDraftPageView::~CTableDraftPageView() { ClearPictures(); }

// Reading must follow the order and types of writing. A template older than kFirstStoredVersion
// holds none of these values, so the members keep what they had.
void CTableDraftPageView::Serialize(CArchive& ar) {
    CRpTable::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_bShowNormalPages << m_bShowSpecialPages << static_cast<LONG>(m_nPicturesPerRow);
        return;
    }
    if (GetTemplateFileVersion() < kFirstStoredVersion) return;
    LONG perRow = 3;
    ar >> m_bShowNormalPages >> m_bShowSpecialPages >> perRow;
    // The view offers two to four pictures a row; a damaged count would ask
    // for a grid of that many columns.
    m_nPicturesPerRow = perRow >= 1 && perRow <= kMaxPicturesPerRow ? static_cast<int>(perRow) : 3;
}

// Builds titles, captions and empty picture cells, and records in m_slots which page belongs in
// which cell. m_pProject is kept because DrawRows gets no project of its own and needs this one to
// render.
void CTableDraftPageView::PreparePages(CProject* project, const CUIntArray* selection) {
    m_nNotFilled = 0;
    m_bEmpty = 0;
    m_pProject = project;
    m_slots.clear();
    // A stored count below one would leave no column to place a picture in.
    const int perRow = std::clamp(m_nPicturesPerRow, 1, kMaxPicturesPerRow);
    const bool loaded = datatable::IsLoaded(project);
    // Entries are one-based page numbers. A given selection replaces the full range and keeps its
    // order and any duplicates.
    m_pageList.clear();
    if (selection)
        for (INT_PTR i = 0; i < selection->GetSize(); ++i) m_pageList.push_back(selection->GetAt(i));
    else if (loaded)
        for (int page = 1; page <= project->GetNumOfPages(); ++page) m_pageList.push_back(static_cast<UINT>(page));

    // An unloaded project needs a second row, since WriteMergedNotice writes into row 1. Otherwise
    // the title row is enough and the others are appended.
    CreateGrid(loaded ? 1 : 2, perRow);
    for (int row = 0; row < GetRowCount(); ++row) SetRowHeight(row, kRowHeight, 0);
    for (int column = 0; column < perRow; ++column) SetColumnWidth(column, 60);
    SetRowHeight(0, 20, 0);
    MergeCells(0, 0, 0, perRow - 1);
    datatable::PostTitle(*this, GetTableTypeName(kKind));
    datatable::BordersOff(*this);
    if (!loaded) {
        datatable::WriteMergedNotice(*this, kNotLoadedText);
        datatable::FinishTitleRow(*this, 0);
        datatable::FinishSettings(*this, 1);
        return;
    }
    const int languages = project->EnumSelectedLanguages();
    for (int m = 0; m < languages; ++m) {
        // The first language uses row 0 as its title; each later one appends a title row of its
        // own.
        int title = 0;
        if (m > 0) {
            title = AppendRows(1, 30);
            MergeCells(title, 0, title, perRow - 1);
        }
        CString text;
        text.Format(LoadReportText(IDS_DRAFT_PAGES_VIEW),
                    project->GetLanguageName(project->GetSelectedLanguage(m), false).GetString());
        SetCellText(title, 0, text.GetString());
        SetTextStyle(kScopeRow, title, 0, 0);
        SetTextAlignment(kScopeRow, title, 0, 36);
        SetKeepWithNext(0, title, title, 1);

        // Restarts for each language but runs on from normal to special pages, so special pages
        // fill up the last picture row before a new one opens.
        int counter = 0;
        if (m_bShowNormalPages == 1)
            for (UINT entry : m_pageList) {
                const int page = static_cast<int>(entry) - 1;
                // An entry of 0 becomes -1 and is dropped, and so are entries with the special
                // bit, since special pages come from the loop below.
                if (page < 0 || (page & kSpecialPageBit)) continue;
                // The array becomes owned here and is freed after each page. It is indexed by the
                // position m among the selected languages, and a missing name leaves the caption
                // blank.
                std::unique_ptr<CStringArray> names(project->GetPageNameExt(page));
                const CString name = names && m < names->GetSize() ? names->GetAt(m) : CString();
                addPage(*project, page, m, name, counter);
            }
        if (m_bShowSpecialPages == 1)
            for (int number = 1; number <= kSpecialPages; ++number)
                if (project->IsSpecialPageDefined(number))
                    addPage(*project, number | kSpecialPageBit, m, CProject::GetSpecialPageName(number), counter);
    }
    datatable::FinishSettings(*this, 1);
}

// Places a page in the next free column and opens a new pair of rows, picture above caption,
// whenever counter is a multiple of the column count. With three columns, counter 3 opens a pair
// and fills column 0, then counter 4 goes to column 1 of the same pair.
void CTableDraftPageView::addPage(CProject&, int page, int language, const CString& name, int& counter) {
    const int perRow = GetColumnCount();
    // The last slot tells which row is open. The -1 for a new language is not used, because
    // counter is 0 then and a row is appended.
    int pictureRow = m_slots.empty() || m_slots.back().language != language ? -1 : m_slots.back().row;
    if (counter % perRow == 0) {
        pictureRow = AppendRows(1, 50);
        SetAutoHeight(kScopeRow, pictureRow, 0, 0);
        AppendRows(1, static_cast<int>(kRowHeight));
    }
    const int column = counter % perRow;
    SetCellText(pictureRow + 1, column, name.GetString());
    SetTextAlignment(kScopeRow, pictureRow + 1, 0, 37);
    SetTextStyle(kScopeRow, pictureRow + 1, 0, 2);
    m_slots.push_back({pictureRow, column, page, language});
    ++counter;
}

void CTableDraftPageView::CreatePictures(CProject* project, HDC dc) {
    // A non-empty list means the pictures already exist, so repeated draws do not render them
    // again.
    if (!datatable::IsLoaded(project) || !m_pictures.empty()) return;
    for (const Slot& slot : m_slots) {
        auto picture = std::make_unique<CBitmap>();
        // slot.language is a position among the selected languages and must be turned into the
        // project's language by GetSelectedLanguage.
        if (project->CreatePage(slot.page, picture.get(), dc, project->GetSelectedLanguage(slot.language), true) == 1) {
            SetCellMargins(kScopeCell, slot.row, slot.column, 2.5f, 2.5f, 2.5f, 2.5f, 0);
            placePicture(*this, slot.row, slot.column, picture.get());
        }
        // A page that failed keeps its bitmap in the list and an empty cell.
        m_pictures.push_back(std::move(picture));
    }
}

// The cells go first: once the list is cleared, their pointers would refer to destroyed bitmaps.
void CTableDraftPageView::ClearPictures() {
    releaseCells(*this, m_pictures);
    m_pictures.clear();
}

// The pictures stay after drawing, so a later call for another row range reuses them.
int CTableDraftPageView::DrawRows(HDC dc, int first, int last) {
    CreatePictures(m_pProject, dc);
    return CRpTable::DrawRows(dc, first, last);
}

// ---- picture of one panel page

CTableMirakPageView::CTableMirakPageView() {
    m_nNotFilled = 0;
    m_bFrozen = 1;
}

CTableMirakPageView::~CTableMirakPageView() { releasePictures(); }

BOOL CTableMirakPageView::CheckEmpty(CProject* project) {
    m_bEmpty = !datatable::IsLoaded(project) || m_nPage == -1 ? 1 : 0;
    return m_bEmpty;
}

void CTableMirakPageView::FillPlaceholder() {
    CreateGrid(1, 1);
    SetRowHeight(0, kRowHeight, 0);
    SetColumnWidth(0, 100);
    datatable::BordersOff(*this);
    SetCellText(0, 0, kNotLoadedText);
    m_bEmpty = 1;
    datatable::FinishSettings(*this, 0);
}

// Callers must rule out page -1 first, since it would pass the special bit test. Page 4 is
// formatted as number 5.
void CTableMirakPageView::setTitle(CProject* project, UINT normalTitle) {
    CString title;
    if (m_nPage & 0x8000)
        title = GetTableTypeName(kKind) + ", " + CProject::GetSpecialPageName(m_nPage);
    else
        title = datatable::FormatNumber(normalTitle, m_nPage + 1);
    datatable::PostTitle(*this, title);
}

void CTableMirakPageView::FillFromProject(CProject* project) {
    m_nNotFilled = 0;
    // A table that is built and frozen keeps its grid; clearing either flag makes the next call
    // build it again.
    if (m_bBuilt == 1 && m_bFrozen == 1) return;
    m_bBuilt = 1;
    m_bEmpty = 0;
    if (m_nPage == -1) {
        FillPlaceholder();
        return;
    }
    m_pProject = project;
    // At least one caption and picture pair is made, even with no project or no selected language,
    // so row 1 exists for the notice PreparePictures may write.
    const int languages = project ? std::max(project->EnumSelectedLanguages(), 1) : 1;
    CreateGrid(2 * languages, 1);
    SetColumnWidth(0, 120);
    for (int k = 0; k < languages; ++k) {
        // Language k owns row 2k for its caption and row 2k + 1 for its picture, so two languages
        // fill rows 0 to 3. Automatic height is turned off for both cells.
        SetRowHeight(2 * k, 14, 1);
        SetRowHeight(2 * k + 1, static_cast<float>(m_nPictureHeight), 1);
        SetAutoHeight(kScopeCell, 2 * k, 0, 0);
        SetAutoHeight(kScopeCell, 2 * k + 1, 0, 0);
    }
    setTitle(project, IDS_PANEL_PAGE_TITLE);
    datatable::BordersOff(*this);
    const bool special = m_nPage & 0x8000;
    std::unique_ptr<CStringArray> names(project && !special ? project->GetPageNameExt(m_nPage) : nullptr);
    for (int k = 0; k < languages; ++k) {
        const CString suffix = project ? datatable::LanguageSuffix(*project, k) : CString();
        CString caption;
        if (special) {
            caption.Format("%s %s", CProject::GetSpecialPageName(m_nPage).GetString(), suffix.GetString());
        } else {
            const CString name = names && k < names->GetSize() ? names->GetAt(k) : CString();
            caption.Format(LoadReportText(IDS_PANEL_PAGE_CAPTION), m_nPage + 1, name.GetString(), suffix.GetString());
        }
        SetCellText(2 * k, 0, caption.GetString());
        SetKeepWithNext(1, 2 * k, 2 * k, 1);
        SetTextAlignment(kScopeRow, 2 * k, 0, 36);
        SetTextStyle(kScopeRow, 2 * k, 0, 0);
    }
    SetAlignment(1).SetFullPageWidth(1).SetPageBreakAfter(0);
}

// Renders the pictures into an existing grid. The title is posted again on each call that gets
// past the first test, even when nothing is left to render.
void CTableMirakPageView::PreparePictures(CProject* project, HDC) {
    if (m_nPage == -1 || !HasGrid()) return;
    // The selection may have grown since the grid was built, so the row count limits it: with four
    // rows and three languages, only two are drawn.
    const int languages = std::min(project ? project->EnumSelectedLanguages() : 1, GetRowCount() / 2);
    if (!datatable::IsLoaded(project)) SetCellText(1, 0, kNotLoadedText);
    setTitle(project, IDS_PANEL_PAGE_REDRAW_TITLE);
    if (!m_pictures.empty() || !datatable::IsLoaded(project)) return;
    for (int k = 0; k < languages; ++k) SetRowHeight(2 * k + 1, static_cast<float>(m_nPictureHeight), 1);
    for (int k = 0; k < languages; ++k) {
        // The page is drawn compatible with the screen, as the panel shows it.
        HDC screen = GetDC(nullptr);
        auto picture = std::make_unique<CBitmap>();
        if (project->CreatePage(m_nPage, picture.get(), screen, project->GetSelectedLanguage(k), true) == 1) {
            placePicture(*this, 2 * k + 1, 0, picture.get());
            // Only a successful bitmap is kept. A failed one is destroyed at the end of the pass,
            // and its cell was never given a pointer to it.
            m_pictures.push_back(std::move(picture));
        }
        // Each GetDC needs its ReleaseDC, so this runs whether or not the page was drawn.
        if (screen) ReleaseDC(nullptr, screen);
    }
}

void CTableMirakPageView::releasePictures() {
    releaseCells(*this, m_pictures);
    m_pictures.clear();
}

// Pictures live only for this call. They must outlast the base class drawing, which is why the
// result is held until they are released.
int CTableMirakPageView::DrawRows(HDC dc, int first, int last) {
    PreparePictures(m_pProject, dc);
    const int result = CRpTable::DrawRows(dc, first, last);
    releasePictures();
    return result;
}
