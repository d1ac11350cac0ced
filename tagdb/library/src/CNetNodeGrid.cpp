/*
 * Lays out and fills a grid with one row per network node, choosing its columns by what the nodes
 * contain. Init copies the list of node pointers, then measures, builds the headers and inserts
 * the rows; the last two steps rely on the column count and first data row found by the first.
 * Each row carries its node's pointer as row data, and GetNode and SelectRow find nodes through
 * it. The nodes are not copied, so they must outlive the grid's use of them.
 */
#include "mdb/CNetNodeGrid.h"

#include <algorithm>

#include "MDBStrings.h"
#include "mdb/resource.h"

IMPLEMENT_DYNCREATE(CNetNodeGrid, CGXGridWnd)

namespace {

constexpr WORD kFirstProtocol = 0x1000;
constexpr WORD kSecondProtocol = 0x2000;
constexpr WORD kNoProtocol = 0xFFFF;

CString brandText(const MDCNetNodeItem& node) {
    CString text = node.m_strBrand;
    // Must come before the bit tests: 0xFFFF has both protocol bits set and would be labelled
    // primary. A value such as 0x1005 gets the primary label, 0x2005 the secondary.
    if (node.m_wNetIdAndProtocol == kNoProtocol) return text;
    if (node.m_wNetIdAndProtocol & kFirstProtocol)
        text += " (Primary protocol)";
    else if (node.m_wNetIdAndProtocol & kSecondProtocol)
        text += " (Secondary protocol)";
    return text;
}

}  // namespace

CNetNodeGrid::CNetNodeGrid() = default;

CNetNodeGrid::~CNetNodeGrid() = default;

void CNetNodeGrid::Init(MDCNetNodeVector& nodes, int onlyRemoteAccess) {
    m_NodeVector = nodes;
    Initialize();
    RegisterControl(IDS_CTRL_DICTIONARY_COMBO, new CMyComboBox);
    InitRowColInfo();
    InitNetNodeGrid();
    InsertNetNodes(onlyRemoteAccess);
}

// Derives the layout from the nodes. With both node kinds and an address there are 5 + 1 = 6
// columns: network, controller, address, brand, model, dictionary. The dictionary column is the
// last, so m_nColumns is also its index.
void CNetNodeGrid::InitRowColInfo() {
    m_bHasPlcNodes = std::any_of(m_NodeVector.begin(), m_NodeVector.end(), [](auto* n) { return n->IsPLCNode(); });
    m_bHasNetNodes = std::any_of(m_NodeVector.begin(), m_NodeVector.end(), [](auto* n) { return n->IsMirNETNode(); });
    m_bHasAddress =
        std::any_of(m_NodeVector.begin(), m_NodeVector.end(), [](auto* n) { return !n->m_strAddress.IsEmpty(); });
    const ROWCOL address = m_bHasAddress ? 1 : 0;
    if (m_bHasPlcNodes && m_bHasNetNodes) {
        m_nNumberColumns = 3;
        m_nColumns = 5 + address;
        m_nFirstDataRow = 2;
    } else if (m_bHasPlcNodes || m_bHasNetNodes) {
        m_nNumberColumns = 1;
        m_nColumns = 4 + address;
        m_nFirstDataRow = 1;
    } else {
        m_nNumberColumns = 0;
        m_nColumns = 3;
        m_nFirstDataRow = 1;
        // Without number columns the layout is fixed at brand, model and dictionary; clearing the
        // flag keeps the later steps from writing an address column that was not counted.
        m_bHasAddress = FALSE;
    }
}

void CNetNodeGrid::InitNetNodeGrid() {
    const ROWCOL headerRows = m_nFirstDataRow;
    // Row 0 is not part of the row count, so two header rows give a count of 1 and data starts at
    // row 2.
    SetRowCount(headerRows - 1);
    SetColCount(m_nColumns);
    SetFrozenRows(headerRows - 1, headerRows);
    ROWCOL col = 1;
    // A header stands in the first header row and spans down to the last.
    auto header = [&](UINT id) {
        SetValueRange(0, col, mdb::loadString(id));
        if (headerRows > 1) SetCoveredCellsRowCol(0, col, headerRows - 1, col);
        ++col;
    };
    if (m_bHasPlcNodes && m_bHasNetNodes) {
        SetValueRange(0, 1, mdb::loadString(IDS_MDB_NODE_ID));
        // The span covers columns 1 and 2 of row 0 only, which leaves row 1 free for the two
        // number titles.
        SetCoveredCellsRowCol(0, 1, 0, 2);
        SetValueRange(1, 1, mdb::loadString(IDS_MDB_NETWORK_NUMBER));
        SetValueRange(1, 2, mdb::loadString(IDS_MDB_PLC_NUMBER));
        col = 3;
    } else if (m_bHasPlcNodes) {
        header(IDS_MDB_PLC_NUMBER);
    } else if (m_bHasNetNodes) {
        header(IDS_MDB_NETWORK_NUMBER);
    }
    if (m_bHasAddress) header(IDS_MDB_ADDRESS);
    header(IDS_MDB_BRAND_COLUMN);
    header(IDS_MDB_MODEL_COLUMN);
    header(IDS_MDB_DICTIONARY_COLUMN);
    spreadColumnWidths();
}

void CNetNodeGrid::spreadColumnWidths() {
    // Stands in for the client area until the window exists.
    CRect client(0, 0, 400, 200);
    if (m_hWnd != nullptr) GetClientRect(&client);
    int visible = 0;
    for (ROWCOL col = 1; col <= m_nColumns; ++col) visible += IsColHidden(col) ? 0 : 1;
    // Shares the width left beside column 0 among the visible columns, at least 20 each: 400 less
    // a column 0 of 40 gives 60 for six columns. The test for zero avoids a division by zero.
    const int width = visible > 0 ? std::max(20, (client.Width() - GetColWidth(0)) / visible) : 0;
    for (ROWCOL col = 1; col <= m_nColumns; ++col) SetColWidth(col, width);
}

void CNetNodeGrid::InsertNetNodes(int onlyRemoteAccess) {
    const bool everyNodePermits =
        std::all_of(m_NodeVector.begin(), m_NodeVector.end(), [](auto* n) { return n->IsRDAPermitted() != FALSE; });
    // With the flag set, nodes without permission are left out; if none has it, no data rows
    // remain.
    const bool skipUnpermitted = onlyRemoteAccess != 0 && !everyNodePermits;
    std::vector<MDCNetNodeItem*> shown;
    for (MDCNetNodeItem* node : m_NodeVector)
        if (!skipUnpermitted || node->IsRDAPermitted()) shown.push_back(node);

    // Two header rows and three nodes give 2 - 1 + 3 = 4, the index of the last data row.
    SetRowCount(m_nFirstDataRow - 1 + static_cast<ROWCOL>(shown.size()));
    ROWCOL row = m_nFirstDataRow;
    for (MDCNetNodeItem* node : shown) {
        SetRowData(row, node);
        // The cells must follow the same order and conditions as the headers in InitNetNodeGrid,
        // or the values land under the wrong titles.
        ROWCOL col = 1;
        if (m_bHasNetNodes) {
            CString number;
            // The low byte alone is the network number, so 0x1005 shows 5.
            number.Format("%d", node->m_wNetIdAndProtocol & 0xFF);
            SetValueRange(row, col++, number);
        }
        if (m_bHasPlcNodes) {
            CGXStyle style;
            if (node->m_bNoPlcNumber != 0 || !node->IsPLCNode())
                style.shaded = true;
            else
                style.value.Format("%u", static_cast<unsigned>(node->m_wPlcNumber));
            SetStyleRange(row, col++, style);
        }
        if (m_bHasAddress) SetValueRange(row, col++, node->m_strAddress);
        SetValueRange(row, col++, brandText(*node));
        SetValueRange(row, col++, node->m_strModel);
        CGXStyle dictionary;
        dictionary.control = IDS_CTRL_DICTIONARY_COMBO;
        // After the optional columns col has reached m_nColumns. The cell gets its control but no
        // text here.
        SetStyleRange(row, col, dictionary);
        ++row;
    }
}

void CNetNodeGrid::HideDictionaryColumn(int hide) {
    HideCols(m_nColumns, m_nColumns, hide != 0);
    // The visible column count has changed, so the widths are shared out again.
    spreadColumnWidths();
}

MDCNetNodeItem* CNetNodeGrid::GetNode(ROWCOL row) const {
    return row >= m_nFirstDataRow ? static_cast<MDCNetNodeItem*>(GetRowData(row)) : nullptr;
}

// Compares pointers, not contents; a node that the filter left out has no row, and the selection
// then stays as it was.
void CNetNodeGrid::SelectRow(MDCNetNodeItem* node) {
    for (ROWCOL row = m_nFirstDataRow; row <= GetRowCount(); ++row) {
        if (GetNode(row) == node) {
            CGXGridWnd::SelectRow(row);
            ScrollCellInView(row, 1);
            return;
        }
    }
}

int CNetNodeGrid::GetSelectedRow() { return static_cast<int>(CGXGridWnd::GetSelectedRow()); }

BOOL CNetNodeGrid::GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) {
    return CGXGridWnd::GetStyleRowCol(row, col, style);
}

void CNetNodeGrid::DrawInvertCell(HDC dc, ROWCOL row, ROWCOL col, const CRect& rect) {
    CGXGridWnd::DrawInvertCell(dc, row, col, rect);
}

BOOL CNetNodeGrid::OnLButtonHitRowCol(ROWCOL row, ROWCOL col, UINT flags) {
    m_bButtonDown = TRUE;
    // The header rows sort by the column clicked; the "Node Id" span sorts
    // by the number column below the click.
    return CGXGridWnd::OnLButtonHitRowCol(row, col, flags);
}

BOOL CNetNodeGrid::ScrollCellInView(ROWCOL row, ROWCOL col) { return CGXGridWnd::ScrollCellInView(row, col); }

void CNetNodeGrid::OnLButtonUp(UINT, POINT) { m_bButtonDown = FALSE; }
