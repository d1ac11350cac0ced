// The tag grid of one group: the group's tags over "[TagsofGroupQuery]", one
// row per tag and an append row for a new one, with the undoable record
// operations, the reference and comment dialogs, the clipboard and help.
#pragma once

#include <vector>

#include "tagbench_export.h"
#include "afxui/CDocument.h"
#include "afxui/CFrameWnd.h"
#include "afxui/CCmdUI.h"
#include "grid/CGXDaoGrid.h"
#include "mdb/MDCTagItem.h"
#include "mdb/MDCPlcMgr.h"

class CTagBenchDoc;
class CTagBenchView;
class CPlcMgr;

// Grid columns of the tag grid.
enum TagGridColumn : ROWCOL { kColGroupId = 1, kColTag = 2, kColAddress = 3, kColFormat = 4, kColComment = 5 };

using TagItemList = std::vector<MDCTagItem*>;
using RowArray = std::vector<DWORD>;

// The grid inside the view; its hooks are the view's answers.
class TAGBENCH_EXPORT CTagGrid : public CGXDaoGrid {
public:
    explicit CTagGrid(CTagBenchView* view) : m_pView(view) {}
    CDaoRecordset* OnGetRecordset() override;
    void OnInitColumn(ROWCOL col, const CString& field) override;
    void OnColumnsInitialized() override;
    void OnLoadCellStyle(ROWCOL row, ROWCOL col, CGXStyle& style) override;
    BOOL OnValidateCell(ROWCOL row, ROWCOL col) override;
    void OnAddNewRecord(CDaoRecordset* recordset) override;
    void OnAddedNewRecord() override;
    BOOL AddCommand(CGXCommand* command, GXCmdType type) override;
    BOOL Undo() override;
    BOOL Redo() override;
    BOOL PasteTextFromBuffer(const char* text, std::size_t length, const CGXRange& target) override;
    BOOL ClearCells() override;
    CTagBenchView* GetView() const { return m_pView; }
    // The current record (from 1, 0 for none) and the number of records.
    void GetCurrentRecordInfo(long& current, long& count) const;

protected:
    void OnMovedCurrentCell(ROWCOL row, ROWCOL col) override;
    BOOL OnPushButton(ROWCOL row, ROWCOL col) override;
    BOOL OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags) override;
    BOOL OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags) override;
    // A row header's click selects the row (Shift: the rows from the last
    // one clicked, Ctrl: one more), so that rows can be copied, cut and
    // deleted; a click on a cell drops the selection.
    BOOL OnLButtonHitRowCol(ROWCOL row, ROWCOL col, UINT flags) override;

private:
    CTagBenchView* m_pView;
    ROWCOL m_nAnchorRow = 0;
};

class TAGBENCH_EXPORT CTagBenchView : public CView {
    DECLARE_DYNCREATE(CTagBenchView)
public:
    CTagBenchView();
    ~CTagBenchView() override;

    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;

    CTagBenchDoc* GetTagDoc() const;
    CTagGrid& Grid() { return m_grid; }
    CDaoRecordset* GetRecordset() const { return m_pSet; }

    // The reference dialog of a row; 0 for row 0.
    int EditReference(ROWCOL row);
    void SetReferenceCells(ROWCOL row, const CString& address, const CString& dataFormat, GXCmdType type);
    void ApplyReference(ROWCOL row, const CString& address, const CString& dataFormat, GXCmdType type);
    // The comment dialog of a row; TRUE after OK.
    BOOL EditComment(ROWCOL row);
    // The help text over a point of the grid (grid client coordinates).
    UINT HelpTextAt(POINT gridPoint);
    BOOL ShowHelpPopup();
    void OnOptions();

    // Record operations, each undoable where the user starts it.
    void ReadRowItem(MDCTagItem* item, ROWCOL row);
    void AppendItem(const MDCTagItem& item);
    // The number of items written (duplicates are skipped with a message).
    int AddItemsAt(const TagItemList& items, ROWCOL row);
    BOOL InsertItems(const TagItemList& items, ROWCOL row, GXCmdType type);
    void DeleteRecords(const RowArray& firstRows, const RowArray& lastRows);
    BOOL ExecuteAddRecord(ROWCOL row, const MDCTagItem& item, GXCmdType type);
    BOOL ExecuteDeleteRecords(const RowArray& firstRows, const RowArray& lastRows, const TagItemList& items,
                              GXCmdType type);

    // Commands.
    void OnDeleteRecords();
    void OnUpdateDeleteRecords(CCmdUI* ui);
    BOOL CanDeleteRecords(bool forCommand);
    BOOL OnEditCopy();
    BOOL CopyRanges(const CGXRangeList& ranges);
    void OnEditCut();
    BOOL OnEditPaste();
    BOOL PasteTagText(const char* text, std::size_t length, const CGXRange& target);
    void OnUpdateEditCopyCut(CCmdUI* ui);
    void OnUpdateEditPaste(CCmdUI* ui);
    void OnEditUndo() { m_grid.Undo(); }
    void OnEditRedo() { m_grid.Redo(); }
    // The grid's own Find and Replace dialogs; a replace is a typed edit of the tag.
    void OnEditFind() { m_grid.ShowFindDialog(); }
    void OnEditReplace() { m_grid.ShowReplaceDialog(); }
    // The beam shows the record reached, also when the current cell stayed
    // while records came and went.
    void OnRecordFirst() { m_grid.FirstRecord(), UpdateRecordBeam(); }
    void OnRecordPrev() { m_grid.PrevRecord(), UpdateRecordBeam(); }
    void OnRecordNext() { m_grid.NextRecord(), UpdateRecordBeam(); }
    void OnRecordLast() { m_grid.LastRecord(), UpdateRecordBeam(); }
    // The record window's beam shows where the grid's current cell stands.
    void UpdateRecordBeam();
    BOOL PrintToFile(const CString& pdfFile);

    COLORREF m_crBack = 0xFFFFFF, m_crText = 0, m_crAltBack = 0xFFFFFF, m_crAltText = 0;
    BOOL m_bAltRows = FALSE;
    // Plain text from other programs may be pasted.
    BOOL m_bPastePlainText = TRUE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnFilePrint();
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    BOOL printThroughDialog();

private:
    friend class CTagGrid;
    CPlcMgr* plcMgr() const;
    int selectedColumnCount() const;
    void selectedRowRanges(RowArray& firstRows, RowArray& lastRows, bool currentWhenNone);

    CTagGrid m_grid{this};
    CDaoRecordset* m_pSet = nullptr;
    uPLCADR m_address{};
    DECLARE_MESSAGE_MAP()
};

// The undo entries of the tag grid.
class CSetReferenceCmd : public CGXCommand {
    DECLARE_DYNAMIC(CSetReferenceCmd)
public:
    CSetReferenceCmd(const CString& address, const CString& dataFormat, DWORD row)
        : m_strAddress(address), m_strDataFormat(dataFormat), m_nRow(row) {}
    BOOL Execute(CGXGridWnd* grid, GXCmdType type) override;
    CString GetLabel() const override;
    CString m_strAddress, m_strDataFormat;
    DWORD m_nRow;
};

class CAddRecordCmd : public CGXCommand {
    DECLARE_DYNAMIC(CAddRecordCmd)
public:
    CAddRecordCmd(const MDCTagItem& item, DWORD row) : m_item(item), m_nRow(row) {}
    BOOL Execute(CGXGridWnd* grid, GXCmdType type) override;
    CString GetLabel() const override;
    MDCTagItem m_item;
    DWORD m_nRow;
};

class CDeleteRecordCmd : public CGXCommand {
    DECLARE_DYNAMIC(CDeleteRecordCmd)
public:
    // Takes the records.
    CDeleteRecordCmd(const RowArray& firstRows, const RowArray& lastRows, TagItemList items)
        : m_firstRows(firstRows), m_lastRows(lastRows), m_items(std::move(items)) {}
    ~CDeleteRecordCmd() override;
    BOOL Execute(CGXGridWnd* grid, GXCmdType type) override;
    CString GetLabel() const override;
    RowArray m_firstRows, m_lastRows;
    TagItemList m_items;
};

class CInsertRecordCmd : public CGXCommand {
    DECLARE_DYNAMIC(CInsertRecordCmd)
public:
    // Takes the records.
    CInsertRecordCmd(DWORD row, TagItemList items) : m_nRow(row), m_items(std::move(items)) {}
    ~CInsertRecordCmd() override;
    BOOL Execute(CGXGridWnd* grid, GXCmdType type) override;
    CString GetLabel() const override;
    DWORD m_nRow;
    TagItemList m_items;
};
