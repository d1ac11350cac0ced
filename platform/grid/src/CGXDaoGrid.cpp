#include "grid/CGXDaoGrid.h"

#include <algorithm>

#include "afxdao/CDaoException.h"

IMPLEMENT_DYNAMIC(CGXDaoGrid, CGXGridWnd)

CGXDaoGrid::CGXDaoGrid() = default;
CGXDaoGrid::~CGXDaoGrid() = default;

void CGXDaoGrid::OnGridInitialUpdate() {
    CDaoRecordset* set = OnGetRecordset();
    if (set == nullptr) return;
    if (!set->IsOpen()) set->Open();
    const int fields = set->GetFieldCount();
    SetColCount(static_cast<ROWCOL>(fields));
    for (int i = 0; i < fields; ++i) OnInitColumn(static_cast<ROWCOL>(i + 1), set->GetFieldName(i));
    OnColumnsInitialized();
    m_rowMap = CGXRecordRowMap(GetHeaderRowCount());
    RefreshRowCount();
}

CString CGXDaoGrid::GetFieldName(ROWCOL col) const {
    CDaoRecordset* set = const_cast<CGXDaoGrid*>(this)->OnGetRecordset();
    return set != nullptr && col > 0 ? set->GetFieldName(static_cast<int>(col - 1)) : CString();
}

ROWCOL CGXDaoGrid::GetFieldCol(const CString& field) const {
    for (ROWCOL col = 1; col <= m_nCols; ++col)
        if (GetFieldName(col).CompareNoCase(field.GetString()) == 0) return col;
    return 0;
}

ROWCOL CGXDaoGrid::GetLastRecordRow() const {
    CDaoRecordset* set = const_cast<CGXDaoGrid*>(this)->OnGetRecordset();
    const long records = set != nullptr && set->IsOpen() ? set->GetRecordCount() : 0;
    return m_nHeaderRows - 1 + static_cast<ROWCOL>(records);
}

BOOL CGXDaoGrid::CanAppend() const {
    CDaoRecordset* set = const_cast<CGXDaoGrid*>(this)->OnGetRecordset();
    return set != nullptr && set->IsOpen() && set->CanAppend() && !IsReadOnly() &&
           (GetParam() == nullptr || GetParam()->m_bCanAppend);
}

BOOL CGXDaoGrid::CanDelete() const {
    CDaoRecordset* set = const_cast<CGXDaoGrid*>(this)->OnGetRecordset();
    return set != nullptr && set->IsOpen() && set->CanUpdate() && !IsReadOnly() &&
           (GetParam() == nullptr || GetParam()->m_bCanDelete);
}

void CGXDaoGrid::RefreshRowCount() {
    m_nRows = CanAppend() ? GetLastRecordRow() + 1 : GetLastRecordRow();
    if (m_hWnd != nullptr) Invalidate();
}

BOOL CGXDaoGrid::MoveTo(ROWCOL row) {
    CDaoRecordset* set = OnGetRecordset();
    if (set == nullptr || !set->IsOpen() || row < m_nHeaderRows || row > GetLastRecordRow()) return FALSE;
    set->SetAbsolutePosition(GetRecordPosition(row));
    return !set->IsEOF() && !set->IsBOF();
}

CString CGXDaoGrid::recordValue(ROWCOL row, ROWCOL col) {
    if (m_edit.row == row) {
        auto pending = m_edit.values.find(col);
        if (pending != m_edit.values.end()) return pending->second;
    }
    if (row > GetLastRecordRow() || !MoveTo(row)) return CString();
    return OnGetRecordset()->GetFieldValue(GetFieldName(col).GetString()).AsText();
}

BOOL CGXDaoGrid::GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) {
    const BOOL found = CGXGridWnd::GetStyleRowCol(row, col, style);
    if (row < m_nHeaderRows || col == 0 || row > m_nRows || col > m_nCols) return found;
    style.value = recordValue(row, col);
    OnLoadCellStyle(row, col, style);
    return TRUE;
}

BOOL CGXDaoGrid::StoreValueRowCol(ROWCOL row, ROWCOL col, const CString& value, GXCmdType type) {
    if (row < m_nHeaderRows || col == 0 || row > m_nRows || col > m_nCols) return CGXGridWnd::StoreValueRowCol(row, col, value, type);
    if (m_edit.row != 0 && m_edit.row != row && !Update()) return FALSE;
    const CString previous = recordValue(row, col);
    if (m_edit.row == 0) {
        m_edit.row = row;
        m_edit.adding = row == GetAppendRow();
    }
    m_edit.values[col] = value;
    if (IsUndoEnabled()) AddCommand(new CGXSetStyleRangeCmd(row, col, previous), type);
    // A change that undo or redo makes is written at once: the row it
    // belongs to may not be visited again.
    if (type == gxUndo || type == gxRedo) return Update();
    if (m_hWnd != nullptr) Invalidate();
    return TRUE;
}

BOOL CGXDaoGrid::Update() {
    if (m_edit.row == 0) return TRUE;
    CDaoRecordset* set = OnGetRecordset();
    PendingRow edit = m_edit;
    try {
        if (edit.adding) {
            set->AddNew();
        } else {
            if (!MoveTo(edit.row)) {
                m_edit = {};
                return FALSE;
            }
            set->Edit();
        }
        for (const auto& [col, value] : edit.values) set->SetFieldValue(GetFieldName(col).GetString(), COleVariant(value));
        if (edit.adding) OnAddNewRecord(set);
        set->Update();
    } catch (CDaoException* e) {
        const CString text = e->m_pErrorInfo != nullptr ? e->m_pErrorInfo->m_strDescription : CString("Database error");
        e->Delete();
        try {
            set->CancelUpdate();
        } catch (CDaoException* again) {
            again->Delete();
        }
        ::MessageBox(m_hWnd, text.GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_edit = {};
    if (edit.adding) {
        RefreshRowCount();
        OnAddedNewRecord();
    }
    if (m_hWnd != nullptr) Invalidate();
    return TRUE;
}

void CGXDaoGrid::SortRows(ROWCOL col, BOOL ascending) {
    // The values compared are the records' own: what is typed is written
    // first, and a refused write leaves the rows as they are.
    if (!StoreCurrentCell() || !Update()) return;
    const ROWCOL last = GetLastRecordRow();
    const std::vector<ROWCOL> order = sortedRows(m_nHeaderRows, last, col, ascending);
    std::vector<long> positions;
    positions.reserve(order.size());
    ROWCOL selected = m_nSelectedRow;
    ROWCOL current = m_nCurRow;
    for (ROWCOL target = m_nHeaderRows; target < m_nHeaderRows + order.size(); ++target) {
        const ROWCOL source = order[target - m_nHeaderRows];
        positions.push_back(m_rowMap.GetRecordPosition(source));
        if (source == m_nSelectedRow) selected = target;
        if (source == m_nCurRow) current = target;
    }
    m_rowMap.SetPositions(std::move(positions));
    m_nSelectedRow = selected;
    m_nCurRow = current;
    m_nSortCol = col;
    m_bSortAscending = ascending;
    if (m_hWnd != nullptr) Invalidate();
}

BOOL CGXDaoGrid::MoveRows(ROWCOL from, ROWCOL count, ROWCOL to) {
    if (!m_rowMap.MoveRows(from, count, to, GetLastRecordRow())) return FALSE;
    if (m_hWnd != nullptr) Invalidate();
    return TRUE;
}

// The column a record command lands in: the current one, or with none (or
// a hidden one) the first shown, so that typing goes to a cell one sees.
ROWCOL CGXDaoGrid::navigationCol() const {
    if (m_nCurCol >= 1 && !IsColHidden(m_nCurCol)) return m_nCurCol;
    for (ROWCOL col = 1; col <= m_nCols; ++col)
        if (!IsColHidden(col)) return col;
    return 1;
}

void CGXDaoGrid::FirstRecord() {
    if (GetLastRecordRow() >= m_nHeaderRows) SetCurrentCell(m_nHeaderRows, navigationCol());
}

void CGXDaoGrid::PrevRecord() {
    if (m_nCurRow > m_nHeaderRows) SetCurrentCell(m_nCurRow - 1, navigationCol());
}

void CGXDaoGrid::NextRecord() {
    if (m_nCurRow < m_nRows) SetCurrentCell(std::max(m_nCurRow + 1, m_nHeaderRows), navigationCol());
}

void CGXDaoGrid::LastRecord() {
    if (GetLastRecordRow() >= m_nHeaderRows) SetCurrentCell(GetLastRecordRow(), navigationCol());
    ScrollCellInView(m_nCurRow, m_nCurCol);
}
