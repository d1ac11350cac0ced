/*
 * Builds report tables about the panel, one page's pictures, the project information fields,
 * remote pass-through and the reserved data areas. A constructor marks its table as not filled and
 * sets the title. CheckEmpty answers whether there is anything to print, while FillFromProject
 * creates the grid, writes title, rows or a notice, and finishes the settings. The grid has to
 * come first, because row heights, merges and cell texts address rows and columns that must
 * already exist. Tables of unknown length append rows as they go, whereas the picture list sizes
 * its grid beforehand.
 */
#include "reporttables/ResourceTables.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "reportshell/CFieldContainer.h"
#include "reportshell/ReportText.h"
#include "reporttables/DataTable.h"
#include "reporttables/TransferTables.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"

IMPLEMENT_SERIAL(CTablePanelResources, CRpTable, 1)
IMPLEMENT_SERIAL(CTablePicturesList, CRpTable, 1)
IMPLEMENT_SERIAL(CTableRemotePassThrough, CRpTable, 1)
IMPLEMENT_SERIAL(CTableReservedDataArea, CRpTable, 1)

namespace {

// Every row 6 mm and the title row 20 mm.
void standardRows(CRpTable& table) {
    // Row 0 gets 6 here as well and is raised to 20 on the next line, so the title height has to
    // be set last.
    for (int row = 0; row < table.GetRowCount(); ++row) table.SetRowHeight(row, 6, 0);
    table.SetRowHeight(0, 20, 0);
}

// The frame every one of these tables starts with.
void beginTable(CRpTable& table, int kind) {
    // Clears the flag that the constructors set, so the table counts as filled from here on.
    table.m_nNotFilled = 0;
    datatable::PostTitle(table, GetTableTypeName(kind));
    datatable::BordersOff(table);
    // The merge spans the columns of the existing grid, so this may run only after CreateGrid:
    // with 4 columns, cells 0 to 3 of the title row become one.
    table.MergeCells(0, 0, 0, table.GetColumnCount() - 1);
}

// The pictures the reader lists for a page; the special-page bit goes along.
int picturesOfPage(CProject& project, int page) { return project.PreparePagePicturesList(page, 0xFFFF, false, true); }

// Reserved areas the table lists; the interlock mailbox (3) has its own table.
constexpr int kListedAreas[] = {RDA_KEYS, RDA_PANEL, RDA_PLC, RDA_ALARM};

}  // namespace

// ---- panel resources

CTablePanelResources::CTablePanelResources() {
    m_nNotFilled = 1;
    m_strTitle = GetTableTypeName(kKind);
}

BOOL CTablePanelResources::CheckEmpty(CProject* project) {
    m_bEmpty = datatable::IsLoaded(project) ? 0 : 1;
    return m_bEmpty;
}

void CTablePanelResources::FillFromProject(CProject* project) {
    CreateGrid(2, 2);
    standardRows(*this);
    SetColumnWidth(0, 45);
    SetColumnWidth(1, 100);
    beginTable(*this, kKind);
    if (datatable::IsLoaded(project)) {
        const struct {
            const char* label;
            CString value;
        } rows[] = {{"Panel model:", project->GPIDisplayModel()},
                    {"Panel type:", project->GPIDisplayTypeName()},
                    {"Memory size:", project->GPIMemorySize()},
                    {"Memory type:", project->GPIMemoryType()}};
        int row = 1;
        for (const auto& r : rows) {
            // The grid starts with one data row, row 1, which takes the panel model. Each later
            // label needs a row of its own, and the index AppendRow returns replaces the counter.
            if (row > 1) row = datatable::AppendRow(*this);
            SetCellText(row, 0, r.label);
            SetCellText(row, 1, r.value.GetString());
            ++row;
        }
        SetTextStyle(kScopeColumn, 0, 0, 2);
    } else {
        // The notice uses row 1 of the two-row grid, which is why the grid is not created with the
        // title row alone.
        datatable::WriteMergedNotice(*this, kNotLoadedText);
    }
    datatable::FinishTitleRow(*this);
    datatable::FinishSettings(*this, 1);
}

// ---- pictures of a page

CTablePicturesList::CTablePicturesList() {
    m_nNotFilled = 1;
    m_strTitle = GetTableTypeName(kKind);
}

BOOL CTablePicturesList::CheckEmpty(CProject* project) {
    // The order of the tests matters: the project is dereferenced only once it is known to be
    // loaded and a page has been set.
    m_bEmpty = !datatable::IsLoaded(project) || m_nPage == -1 || picturesOfPage(*project, m_nPage) == 0 ? 1 : 0;
    return m_bEmpty;
}

// Used when m_nPage is -1. It builds a small two-column table with a notice and never touches the
// project, so it also works with a null one.
void CTablePicturesList::FillNoPage() {
    CreateGrid(2, 2);
    standardRows(*this);
    SetColumnWidth(0, 80);
    SetColumnWidth(1, 80);
    beginTable(*this, kKind);
    datatable::WriteMergedNotice(*this, kNotLoadedText);
    datatable::FinishTitleRow(*this, 1);
    datatable::FinishSettings(*this, 0);
}

void CTablePicturesList::FillFromProject(CProject* project) {
    m_bEmpty = 0;
    if (m_nPage == -1) {
        FillNoPage();
        return;
    }
    const bool loaded = datatable::IsLoaded(project);
    // A negative result from the reader is treated as no pictures, which keeps the row count and
    // the loop below valid.
    const int count = loaded ? std::max(picturesOfPage(*project, m_nPage), 0) : 0;
    m_nContentsLevel = 2;
    // One title row plus one row per picture, or plus one row for the notice: 5 pictures give 6
    // rows, 0 pictures give 2.
    m_nRowCount = count > 0 ? count + 1 : 2;
    CreateGrid(m_nRowCount, 4);
    for (int row = 0; row < m_nRowCount; ++row) SetRowHeight(row, 6, 0);
    SetColumnWidth(0, 12);
    for (int column = 1; column < 4; ++column) SetColumnWidth(column, 40);
    SetTextAlignment(kScopeAll, 0, 0, 36);
    beginTable(*this, kKind);
    datatable::FinishTitleRow(*this, 1);
    SetRowHeight(0, 20, 0);
    // A list that ends early ends the rows there.
    for (int i = 0; i < count; ++i) writePicture(*project, i);
    // The notice tells two cases apart: a loaded project whose page has no pictures, and no loaded
    // project at all.
    if (count == 0)
        datatable::WriteMergedNotice(*this, loaded ? LoadReportText(IDS_PAGE_BITMAPS_NOT_DEFINED).GetString() : kNotLoadedText);
    datatable::FinishSettings(*this, 0);
}

// Writes one picture into a row that already exists. GetNextBitmapDescriptor takes no index, so
// the pictures arrive in the reader's order and the calls must run once per index, after
// picturesOfPage has prepared the list.
void CTablePicturesList::writePicture(CProject& project, int index) {
    SetStatusText(2, datatable::FormatNumber(IDS_BITMAP_STATUS, index));
    bmp_desc picture;
    // A negative result leaves the cells of this row without text.
    if (project.GetNextBitmapDescriptor(picture) < 0) return;
    const int row = index + 1;
    CString number, position, size;
    number.Format("%03d", index + 1);
    // Stored coordinates count from 0 and are printed from 1, so a picture at x 0, y 9 is shown at
    // 1, 10.
    position.Format(LoadReportText(IDS_BITMAP_POSITION), static_cast<int>(picture.x + 1), static_cast<int>(picture.y + 1));
    size.Format(LoadReportText(IDS_BITMAP_SIZE), static_cast<int>(picture.width), static_cast<int>(picture.height));
    SetCellText(row, 0, number.GetString());
    // The name may fill its array without a terminating zero, so its length is bounded by the
    // array size.
    SetCellText(row, 1, std::string(picture.name, strnlen(picture.name, sizeof picture.name)));
    SetCellText(row, 2, position.GetString());
    SetCellText(row, 3, size.GetString());
}

// ---- project information

CTableProjectInformation::CTableProjectInformation() {
    m_nNotFilled = 1;
    m_strTitle = GetTableTypeName(kKind);
}

BOOL CTableProjectInformation::CheckEmpty(CProject*) {
    // This table never counts as empty, whatever the project holds.
    m_bEmpty = 0;
    return m_bEmpty;
}

void CTableProjectInformation::FillFromProject(CProject*) {
    CreateGrid(1, 2);
    standardRows(*this);
    SetColumnWidth(0, 60);
    SetColumnWidth(1, 100);
    // The rows come from the field container and not from the project. Without a container only
    // the title row remains.
    if (CFieldContainer* fields = GetFieldContainer()) {
        for (int n = 0; n < fields->GetInsertedCount(); ++n)
            datatable::AppendLabelRow(*this, fields->GetInsertedName(n) + ":", fields->GetInsertedValue(n));
    }
    beginTable(*this, kKind);
    datatable::FinishTitleRow(*this);
    datatable::FinishSettings(*this, 1);
}

// ---- remote pass-through

CTableRemotePassThrough::CTableRemotePassThrough() {
    m_nNotFilled = 1;
    m_strTitle = GetTableTypeName(kKind);
}

BOOL CTableRemotePassThrough::CheckEmpty(CProject* project) {
    // Pass-through in hardware is recognised by comparing the option text with the same resource
    // string that writeSettings uses, so both places must keep using one string.
    m_bEmpty = !datatable::IsLoaded(project) || project->RPTOptions() == LoadReportText(IDS_HARDWARE_PASS_THROUGH) ? 1 : 0;
    return m_bEmpty;
}

void CTableRemotePassThrough::FillFromProject(CProject* project) {
    CreateGrid(2, 2);
    SetRowHeight(0, 20, 0);
    SetRowHeight(1, 10, 0);
    SetColumnWidth(0, 65);
    SetColumnWidth(1, 100);
    beginTable(*this, kKind);
    if (datatable::IsLoaded(project)) writeSettings(*project);
    else datatable::WriteMergedNotice(*this, kNotLoadedText);
    datatable::FinishTitleRow(*this);
    SetKeepWithNext(0, 0, 0, 1);
    datatable::FinishSettings(*this, 1);
}

void CTableRemotePassThrough::writeSettings(CProject& project) {
    // Read once, because the text is both printed as a row and compared below.
    const CString options = project.RPTOptions();
    const struct {
        UINT label;
        CString value;
    } rows[] = {{IDS_COMMUNICATION_PORT, project.RPTCommunicationPort()},
                {IDS_PASS_THROUGH_OPTIONS, options},
                {IDS_START_RESPONSE_STRING, project.RPTStartResponseString()},
                {IDS_START_REQUEST_STRING, project.RPTStartRequestString()},
                {IDS_STOP_RESPONSE_STRING, project.RPTStopResponseString()},
                {IDS_STOP_REQUEST_STRING, project.RPTStopRequestString()},
                {IDS_CONFIGURATION_MODE_REQUEST, project.RPTConfigurationModeRequest()},
                {IDS_CONFIGURATION_MODE_RESPONSE, project.RPTConfigurationModeResponse()}};
    // Hardware pass-through lists its settings all the same but counts as empty.
    if (options == LoadReportText(IDS_HARDWARE_PASS_THROUGH)) m_bEmpty = 1;
    int row = 1;
    for (const auto& r : rows) {
        if (row > 1) row = datatable::AppendRow(*this);
        SetCellTextId(row, 0, r.label);
        SetCellText(row, 1, r.value.GetString());
        ++row;
    }
    SetTextStyle(kScopeColumn, 0, 0, 2);
}

// ---- reserved data areas

CTableReservedDataArea::CTableReservedDataArea() {
    m_nNotFilled = 1;
    m_strTitle = GetTableTypeName(kKind);
}

BOOL CTableReservedDataArea::CheckEmpty(CProject* project) {
    m_bEmpty = 1;
    // Starts from empty, and one enabled area among the listed ones is enough to clear the flag.
    if (datatable::IsLoaded(project))
        for (int type : kListedAreas)
            if (project->RDAGetReservedArea(type).enabled) m_bEmpty = 0;
    return m_bEmpty;
}

void CTableReservedDataArea::FillFromProject(CProject* project) {
    const bool loaded = datatable::IsLoaded(project);
    // A loaded project starts with the title row alone since addArea appends its own rows;
    // otherwise row 1 is needed for the notice.
    CreateGrid(loaded ? 1 : 2, 2);
    SetRowHeight(0, 20, 0);
    if (!loaded) SetRowHeight(1, 10, 0);
    SetColumnWidth(0, 60);
    SetColumnWidth(1, 60);
    beginTable(*this, kKind);
    // Reset for each fill, since addArea only ever sets it and a value from an earlier fill would
    // hide that no area is in use.
    m_bAreaUsed = 0;
    if (loaded) {
        for (int type : kListedAreas) addArea(*project, type);
        if (!m_bAreaUsed) m_bEmpty = 1;
    } else {
        datatable::WriteMergedNotice(*this, kNotLoadedText);
    }
    datatable::FinishTitleRow(*this);
    datatable::FinishSettings(*this, 1);
}

// Writes a name and status row for the area even when it is disabled; only an enabled area gets
// detail rows and marks the table as used.
void CTableReservedDataArea::addArea(CProject& project, int type) {
    const CProject::RDASectionData area = project.RDAGetReservedArea(type);
    m_nCurrentRow = datatable::AppendRow(*this);
    SetCellText(m_nCurrentRow, 0, area.name.GetString());
    SetCellText(m_nCurrentRow, 1, area.status.GetString());
    SetTextStyle(kScopeCell, m_nCurrentRow, 0, 1);
    if (!area.enabled) return;
    m_bAreaUsed = 1;
    AppendReservedAreaRows(*this, area, datatable::kLabelIndent);
    // The detail rows were appended by a helper, so the current row is moved to the last row of
    // the table.
    m_nCurrentRow = GetRowCount() - 1;
}
