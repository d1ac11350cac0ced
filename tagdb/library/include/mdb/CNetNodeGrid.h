// The node grid of the network node page: one row per node with its
// network and controller numbers, address, controller brand and model, and
// the dictionary chosen for it in a drop-down cell.
#pragma once

#include "mdb_export.h"
#include "grid/CGXGridWnd.h"
#include "mdb/MDCNetNodeItem.h"

// The dictionary column's cell control and the id of its edit.
#define IDS_CTRL_DICTIONARY_COMBO 22026
#define IDS_CTRL_DICTIONARY_EDIT 22027

class CMyComboBox : public CGXComboBox {
public:
    CMyComboBox() : CGXComboBox(IDS_CTRL_DICTIONARY_EDIT) {}
};

class MDB_EXPORT CNetNodeGrid : public CGXGridWnd {
    DECLARE_DYNCREATE(CNetNodeGrid)
public:
    CNetNodeGrid();
    ~CNetNodeGrid() override;

    void Init(MDCNetNodeVector& nodes, int onlyRemoteAccess);
    void InitRowColInfo();
    void InitNetNodeGrid();
    void InsertNetNodes(int onlyRemoteAccess);
    void HideDictionaryColumn(int hide);
    void SelectRow(MDCNetNodeItem* node);
    int GetSelectedRow();
    // The first data row.
    ROWCOL GetTopRow() { return m_nFirstDataRow; }

    BOOL GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) override;
    void DrawInvertCell(HDC dc, ROWCOL row, ROWCOL col, const CRect& rect) override;
    BOOL OnLButtonHitRowCol(ROWCOL row, ROWCOL col, UINT flags) override;
    BOOL ScrollCellInView(ROWCOL row, ROWCOL col) override;
    void OnLButtonUp(UINT flags, POINT point) override;

    // The node of a data row (null for another row).
    MDCNetNodeItem* GetNode(ROWCOL row) const;
    ROWCOL GetDictionaryColumn() const { return m_nColumns; }
    int GetNumberColumnCount() const { return m_nNumberColumns; }

protected:
    void spreadColumnWidths();

    MDCNetNodeVector m_NodeVector;
    int m_nNumberColumns = 0;
    ROWCOL m_nColumns = 3;
    ROWCOL m_nFirstDataRow = 1;
    BOOL m_bHasAddress = FALSE;
    BOOL m_bHasPlcNodes = FALSE;
    BOOL m_bHasNetNodes = FALSE;
    BOOL m_bButtonDown = FALSE;
};
