// A grid over a recordset: one row per record (in display order through a
// row map, so rows move without touching the records), one column per bound
// field, and an append row below the records in which a new record is typed.
// Values show from the recordset; a changed row is written back as soon as
// another row is stored or the grid is told to update.
#pragma once

#include <map>

#include "afxdao/CDaoRecordset.h"
#include "grid/CGXGridWnd.h"

#include "platform_grid_export.h"

class PLATFORM_GRID_EXPORT CGXDaoGrid : public CGXGridWnd {
    DECLARE_DYNAMIC(CGXDaoGrid)
public:
    CGXDaoGrid();
    ~CGXDaoGrid() override;

    void SetRecordset(CDaoRecordset* recordset) { m_pRecordset = recordset; }
    // The recordset the grid shows.
    virtual CDaoRecordset* OnGetRecordset() { return m_pRecordset; }

    // Opens the recordset when needed, binds one column per field (calling
    // OnInitColumn for each and OnColumnsInitialized after) and counts rows.
    virtual void OnGridInitialUpdate();
    virtual void OnInitColumn(ROWCOL col, const CString& field) {}
    virtual void OnColumnsInitialized() {}
    CString GetFieldName(ROWCOL col) const;
    ROWCOL GetFieldCol(const CString& field) const;

    // Records plus header rows; the append row follows when appending is allowed.
    ROWCOL GetLastRecordRow() const;
    ROWCOL GetAppendRow() const { return CanAppend() ? GetLastRecordRow() + 1 : 0; }
    BOOL CanAppend() const;
    BOOL CanDelete() const;
    BOOL IsReadOnly() const { return GetParam() != nullptr && GetParam()->m_bReadOnly; }
    // Counts the rows again after the recordset changed.
    void RefreshRowCount();

    BOOL GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) override;
    // Colours and attributes of a record cell.
    virtual void OnLoadCellStyle(ROWCOL row, ROWCOL col, CGXStyle& style) {}

    BOOL StoreValueRowCol(ROWCOL row, ROWCOL col, const CString& value, GXCmdType type = gxDo) override;

    // The pending change of one row: an edited record or the append row.
    BOOL IsAddNew() const { return m_edit.row != 0 && m_edit.adding; }
    BOOL IsEditing() const { return m_edit.row != 0; }
    ROWCOL GetEditRow() const { return m_edit.row; }
    // Writes the pending row; FALSE (with the engine's message shown) when
    // the recordset refuses it.
    virtual BOOL Update();
    void CancelRecord() { m_edit = {}; }
    // Leaving a row writes its pending change, a tag typed in the append row
    // as well as an edited record.
    BOOL OnLeavingRow(ROWCOL row) override { return m_edit.row != row || Update(); }
    // Before a new record is written: fields the columns do not fill.
    virtual void OnAddNewRecord(CDaoRecordset* recordset) {}
    virtual void OnAddedNewRecord() {}

    // Moves the recordset to the row's record; FALSE when the row shows none.
    BOOL MoveTo(ROWCOL row);
    long GetRecordPosition(ROWCOL row) const { return m_rowMap.GetRecordPosition(row); }
    CGXRecordRowMap& GetRowMap() { return m_rowMap; }
    // Moves rows in display order only.
    BOOL MoveRows(ROWCOL from, ROWCOL count, ROWCOL to);
    // Sorts the records' rows in display order (the records stay where they
    // are); a pending row is written first, the append row stays last.
    void SortRows(ROWCOL col, BOOL ascending) override;

    // Record navigation of the current cell.
    void FirstRecord();
    void PrevRecord();
    void NextRecord();
    void LastRecord();

private:
    ROWCOL navigationCol() const;
    CString recordValue(ROWCOL row, ROWCOL col);

    CDaoRecordset* m_pRecordset = nullptr;
    CGXRecordRowMap m_rowMap{1};
    struct PendingRow {
        ROWCOL row = 0;
        bool adding = false;
        std::map<ROWCOL, CString> values;
    } m_edit;
};
