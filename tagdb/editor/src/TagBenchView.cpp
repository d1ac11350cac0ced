/*
 * Shows the tags of one group in a database grid and carries out the edits made to them. Grid
 * events and menu commands end in the view, which writes through the grid into the document's
 * recordset. Undoable changes are kept as command objects; running one calls the view again with
 * the undo or redo type, and the view records a counterpart for the opposite direction. Views of a
 * document share its recordset and its grid parameter object, which holds the command list. The
 * view keeps one parsed driver address as working storage, so operations that use it overwrite
 * each other's content.
 */
#include "tagbench/TagBenchView.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "afxdao/CDaoException.h"
#include "afxdao/CDaoWorkspace.h"
#include "afxui/CPrintInfo.h"
#include "grid/CGXRecordWnd.h"
#include "mdb/MDCTagSets.h"
#include "tagbench/resource.h"
#include "tagbench/DicMgr.h"
#include "tagbench/Dialogs.h"
#include "tagbench/GroupManager.h"
#include "tagbench/TagBenchFrame.h"
#include "tagbench/TagBench.h"
#include "tagbench/TagBenchApp.h"
#include "tagbench/TagBenchDoc.h"
#include "tagbench/TagStrings.h"
#include "win32/memory.h"
#include "win32ui/clipboard.h"
#include "win32ui/print.h"

IMPLEMENT_DYNCREATE(CTagBenchView, CView)
IMPLEMENT_DYNAMIC(CSetReferenceCmd, CGXCommand)
IMPLEMENT_DYNAMIC(CAddRecordCmd, CGXCommand)
IMPLEMENT_DYNAMIC(CDeleteRecordCmd, CGXCommand)
IMPLEMENT_DYNAMIC(CInsertRecordCmd, CGXCommand)

namespace {

// Ties the two halves together: OnInitColumn gives this style to the address column, and
// OnInitialUpdate defines it.
constexpr const char* kRefStyle = "RefStyle";

// Undo recording switched off for a scope, and restored after.
class UndoOff {
public:
    // Scopes may be nested: an inner one finds undo already off and leaves it off. was() gives the
    // state from before the scope, which callers need to decide afterwards whether to record a
    // command.
    explicit UndoOff(CGXGridWnd& grid) : grid_(grid), was_(grid.IsUndoEnabled()) { grid_.EnableUndo(FALSE); }
    ~UndoOff() { grid_.EnableUndo(was_); }
    BOOL was() const { return was_; }

private:
    CGXGridWnd& grid_;
    BOOL was_;
};

// A deep copy: the caller owns the new items and has to pass them to freeItems or to a command
// that frees them.
TagItemList copyItems(const TagItemList& items) {
    TagItemList copies;
    for (const MDCTagItem* item : items) copies.push_back(new MDCTagItem(*item));
    return copies;
}

void freeItems(TagItemList& items) {
    for (MDCTagItem* item : items) delete item;
    items.clear();
}

// A label is loaded once per class; a missing string gives a single space.
CString label(UINT id) {
    CString text = tagbench::loadText(id);
    return text.IsEmpty() ? CString(" ") : text;
}

// Gives null for a grid of another class; the commands then do nothing.
CTagBenchView* viewOf(CGXGridWnd* grid) {
    auto* tagGrid = dynamic_cast<CTagGrid*>(grid);
    return tagGrid != nullptr ? tagGrid->GetView() : nullptr;
}

}  // namespace

// ------------------------------------------------------------- commands

BOOL CSetReferenceCmd::Execute(CGXGridWnd* grid, GXCmdType type) {
    // Like the other commands here, this one passes its type on, and the view uses it to choose
    // the direction and to record the counterpart.
    if (CTagBenchView* view = viewOf(grid)) view->ApplyReference(m_nRow, m_strAddress, m_strDataFormat, type);
    return TRUE;
}
CString CSetReferenceCmd::GetLabel() const {
    static const CString text = label(IDS_CMD_SET_REFERENCE);
    return text;
}

BOOL CAddRecordCmd::Execute(CGXGridWnd* grid, GXCmdType type) {
    if (CTagBenchView* view = viewOf(grid)) view->ExecuteAddRecord(m_nRow, m_item, type);
    return TRUE;
}
CString CAddRecordCmd::GetLabel() const {
    static const CString text = label(IDS_CMD_ADD_RECORD);
    return text;
}

// The command owns its items, so a list given to it must not be freed elsewhere or shared with
// another command.
CDeleteRecordCmd::~CDeleteRecordCmd() { freeItems(m_items); }
BOOL CDeleteRecordCmd::Execute(CGXGridWnd* grid, GXCmdType type) {
    if (CTagBenchView* view = viewOf(grid)) view->ExecuteDeleteRecords(m_firstRows, m_lastRows, m_items, type);
    return TRUE;
}
CString CDeleteRecordCmd::GetLabel() const {
    static const CString text = label(IDS_CMD_DELETE_RECORDS);
    return text;
}

CInsertRecordCmd::~CInsertRecordCmd() { freeItems(m_items); }
BOOL CInsertRecordCmd::Execute(CGXGridWnd* grid, GXCmdType type) {
    if (CTagBenchView* view = viewOf(grid)) view->InsertItems(m_items, m_nRow, type);
    return TRUE;
}
CString CInsertRecordCmd::GetLabel() const {
    static const CString text = label(IDS_CMD_INSERT_RECORDS);
    return text;
}

// ------------------------------------------------------------- CTagGrid

CDaoRecordset* CTagGrid::OnGetRecordset() { return m_pView->m_pSet; }

void CTagGrid::OnInitColumn(ROWCOL col, const CString& field) {
    if (field.CompareNoCase("Logical_address") == 0) SetColBaseStyle(col, kRefStyle);
}

void CTagGrid::OnColumnsInitialized() {
    // Setting the widths is no user action and must not appear as an undo step.
    UndoOff off(*this);
    CRect client;
    if (m_hWnd != nullptr) GetClientRect(&client);
    for (ROWCOL col = 1; col <= GetColCount(); ++col) SetColWidth(col, client.Width() / 3);
}

void CTagGrid::OnLoadCellStyle(ROWCOL row, ROWCOL col, CGXStyle& style) {
    const CTagBenchView& v = *m_pView;
    // Even rows take the alternate colours, so with the option on rows 2, 4 and 6 differ from 1, 3
    // and 5.
    const bool alternate = v.m_bAltRows && row % 2 == 0;
    style.interior = alternate ? v.m_crAltBack : v.m_crBack;
    style.textColor = alternate ? v.m_crAltText : v.m_crText;
    // The data format follows from the address and is written by SetReferenceCells, so it cannot
    // be typed.
    if (col == kColFormat && row != 0) style.readOnly = true;
}

// Checks the tag column alone: a name already in the group is refused, and the warning text names
// it.
BOOL CTagGrid::OnValidateCell(ROWCOL, ROWCOL col) {
    if (col != kColTag) return TRUE;
    const CString text = GetCurrentCellText();
    CTagBenchDoc* doc = m_pView->GetTagDoc();
    if (doc == nullptr || !doc->IsTagExists(text)) return TRUE;
    CString warning;
    warning.Format(tagbench::loadText(IDS_TAG_EXISTS_IN_GROUP).GetString(), text.GetString());
    SetWarningText(warning);
    return FALSE;
}

void CTagGrid::OnAddNewRecord(CDaoRecordset* recordset) {
    // The group column is hidden from the user, so a new record gets its group here; without it
    // the tag would not belong to the group whose tags the recordset selects.
    if (CTagBenchDoc* doc = m_pView->GetTagDoc()) recordset->SetFieldValue("GroupId", COleVariant(LONG(doc->m_lGroupId)));
}

void CTagGrid::OnAddedNewRecord() {
    // Undo is off while the view adds rows itself, for example in InsertItems, which records one
    // command for the whole list.
    if (!IsUndoEnabled()) return;
    const ROWCOL row = GetLastRecordRow();
    MDCTagItem item;
    m_pView->ReadRowItem(&item, row);
    AddCommand(new CAddRecordCmd(item, row), gxDo);
}

BOOL CTagGrid::AddCommand(CGXCommand* command, GXCmdType type) {
    // While a new tag is typed, its cell changes are not steps of their
    // own: the whole tag becomes one "Add Tag" entry when it is written.
    if (IsAddNew() && (dynamic_cast<CGXSetStyleRangeCmd*>(command) != nullptr ||
                       dynamic_cast<CSetReferenceCmd*>(command) != nullptr)) {
        // The dropped command is deleted here, so a caller must not touch its pointer after FALSE.
        delete command;
        return FALSE;
    }
    return CGXDaoGrid::AddCommand(command, type);
}

BOOL CTagGrid::Undo() {
    CGXCommandList* list = GetParam() != nullptr ? &GetParam()->m_commands : nullptr;
    // A new tag with no recorded step to take back: undo drops the tag being typed.
    if (IsAddNew() && (list == nullptr || !list->CanUndo())) {
        CancelRecord();
        CancelCurrentCell();
        return TRUE;
    }
    if (!IsUndoEnabled() && IsEditing()) {
        CancelRecord();
        return TRUE;
    }
    // Inside an active cell the typed text is undone first. An unmodified cell gives FALSE, and
    // recorded commands are reached only when the cell has no edit of its own to undo.
    if (IsCurrentCellActive()) {
        if (!IsCurrentCellModified()) return FALSE;
        if (UndoCurrentCellEdit()) return TRUE;
    }
    // A half-typed new tag is dropped before a recorded command changes the rows.
    if (IsAddNew()) CancelRecord();
    return CGXDaoGrid::Undo();
}

BOOL CTagGrid::Redo() {
    if (IsAddNew()) CancelRecord();
    return CGXDaoGrid::Redo();
}

BOOL CTagGrid::PasteTextFromBuffer(const char* text, std::size_t length, const CGXRange& target) {
    return m_pView->PasteTagText(text, length, target);
}

BOOL CTagGrid::ClearCells() {
    // Clearing cells deletes tags here instead of blanking fields, under the same checks as the
    // menu command.
    m_pView->OnDeleteRecords();
    return TRUE;
}

BOOL CTagGrid::OnPushButton(ROWCOL row, ROWCOL col) {
    if (col == kColAddress) m_pView->EditReference(row);
    return TRUE;
}

BOOL CTagGrid::OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT) {
    if (col == kColAddress) m_pView->EditReference(row);
    return TRUE;
}

BOOL CTagGrid::OnLButtonHitRowCol(ROWCOL row, ROWCOL col, UINT flags) {
    if (row >= m_nHeaderRows && row <= GetRowCount() && col == 0) {
        // Column 0 selects rows. After a click on row 5, a shift click on row 2 selects 2 to 5;
        // the anchor stays at 5, so a shift click on row 8 then selects 5 to 8. Anchor 0 means
        // there is none, and the control key is passed on as the request to add to the selection.
        const bool extend = (flags & MK_SHIFT) != 0 && m_nAnchorRow != 0;
        const ROWCOL from = extend ? std::min(m_nAnchorRow, row) : row;
        const ROWCOL to = extend ? std::max(m_nAnchorRow, row) : row;
        if (!extend) m_nAnchorRow = row;
        SelectRange(CGXRange(from, 1, to, GetColCount()), (flags & MK_CONTROL) != 0);
    } else if (row >= m_nHeaderRows) {
        // A click on a data cell clears the row selection and the anchor, so a later shift click
        // in column 0 starts anew.
        ClearSelection();
        m_nAnchorRow = 0;
    }
    return CGXDaoGrid::OnLButtonHitRowCol(row, col, flags);
}

BOOL CTagGrid::OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT) {
    if (col == kColAddress) {
        m_pView->EditReference(row);
        return FALSE;
    }
    return col == kColComment && row != 0 && m_pView->EditComment(row);
}

// ---------------------------------------------------------- CTagBenchView

BEGIN_MESSAGE_MAP(CTagBenchView, CView)
    ON_COMMAND(ID_OPTIONS, OnOptions)
    ON_COMMAND(ID_DELETE_RECORDS, OnDeleteRecords)
    ON_UPDATE_COMMAND_UI(ID_DELETE_RECORDS, OnUpdateDeleteRecords)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCopyCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopyCut)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
    ON_COMMAND(ID_EDIT_FIND, OnEditFind)
    ON_COMMAND(ID_EDIT_REPLACE, OnEditReplace)
    ON_COMMAND(ID_FILE_PRINT_CMD, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW_CMD, OnFilePrintPreview)
    ON_COMMAND(ID_RECORD_FIRST, OnRecordFirst)
    ON_COMMAND(ID_RECORD_PREV, OnRecordPrev)
    ON_COMMAND(ID_RECORD_NEXT, OnRecordNext)
    ON_COMMAND(ID_RECORD_LAST, OnRecordLast)
END_MESSAGE_MAP()

void CTagGrid::GetCurrentRecordInfo(long& current, long& count) const {
    const ROWCOL first = m_nHeaderRows, last = GetLastRecordRow();
    // With one header row and the last record in row 12, the count is 12 and row 4 is record 4.
    // The append row 13 lies past the last record, so its current number is 0.
    count = last >= first ? static_cast<long>(last - first + 1) : 0;
    current = count > 0 && m_nCurRow >= first && m_nCurRow <= last ? static_cast<long>(m_nCurRow - first + 1) : 0;
}

void CTagGrid::OnMovedCurrentCell(ROWCOL, ROWCOL) { m_pView->UpdateRecordBeam(); }

void CTagBenchView::UpdateRecordBeam() {
    // The beam belongs to the record window around the view. FromHandlePermanent finds existing
    // window objects only, and under another parent nothing is shown.
    auto* records = m_hWnd != nullptr ? dynamic_cast<CGXRecordWnd*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))) : nullptr;
    if (records == nullptr || records->GetBeam() == nullptr) return;
    long current = 0, count = 0;
    m_grid.GetCurrentRecordInfo(current, count);
    records->GetBeam()->SetRecordInfo(current, count);
}

// A new view starts with the frame's current colours; without a main frame the members keep their
// initial values.
CTagBenchView::CTagBenchView() {
    if (CMainFrame* frame = TagBenchMainFrame()) {
        m_crBack = frame->m_crBack;
        m_crText = frame->m_crText;
        m_crAltBack = frame->m_crAltBack;
        m_crAltText = frame->m_crAltText;
        m_bAltRows = frame->m_bAltRows;
    }
}

CTagBenchView::~CTagBenchView() {
    // The document owns the shared parameter object.
    m_grid.SetParam(nullptr, FALSE);
}

CTagBenchDoc* CTagBenchView::GetTagDoc() const { return dynamic_cast<CTagBenchDoc*>(GetDocument()); }

// Null when the document has no group manager. The driver manager belongs to that group manager
// and must not be deleted here.
CPlcMgr* CTagBenchView::plcMgr() const {
    CTagBenchDoc* doc = GetTagDoc();
    return doc != nullptr && doc->m_pGroupManager != nullptr ? &doc->m_pGroupManager->GetPlcMgr() : nullptr;
}

// Connects the view to its document and builds the grid. The parameter object and the reference
// style have to be in place before OnGridInitialUpdate.
void CTagBenchView::OnInitialUpdate() {
    CTagBenchDoc* doc = GetTagDoc();
    if (doc == nullptr) return;
    // The address buffer is cleared before the driver prepares it for the model of this group.
    std::memset(&m_address, 0, sizeof m_address);
    if (CPlcMgr* plc = plcMgr()) plc->InitPLCDriver(&m_address, doc->m_pGroupManager->GetModelId());
    // The object is made once per document, so that its views share one undo list.
    if (doc->m_pGridParam == nullptr) doc->m_pGridParam = new CGXGridParam;
    if (doc->m_pTagSet == nullptr) doc->m_pTagSet = new MDCTagsOfGroupSet(nullptr);
    m_pSet = doc->m_pTagSet;

    GXInit();
    CRect client;
    GetClientRect(&client);
    if (m_grid.m_hWnd == nullptr)
        m_grid.CreateEx(0, GX_GRID_CLASS, "", WS_CHILD | WS_VISIBLE, client, this, AFX_IDW_PANE_FIRST);
    m_grid.SetParam(static_cast<CGXGridParam*>(doc->m_pGridParam), FALSE);
    CGXStyle reference;
    reference.control = GX_IDS_CTRL_PUSHBTN;
    reference.readOnly = true;
    m_grid.RegisterBaseStyle(kRefStyle, reference);
    try {
        m_grid.OnGridInitialUpdate();
    } catch (CDaoException* e) {
        // The exception object has to be freed by its own Delete. The window stays open, and the
        // captions below are still set.
        e->Delete();
    }
    UndoOff off(m_grid);
    m_grid.HideCols(kColGroupId, kColGroupId);
    // The order has to match the columns from kColTag to kColComment, since the index is the
    // distance from kColTag.
    const UINT captions[] = {IDS_CAPTION_TAG, IDS_CAPTION_ADDRESS, IDS_CAPTION_FORMAT, IDS_CAPTION_COMMENT};
    for (ROWCOL col = kColTag; col <= kColComment; ++col)
        m_grid.SetValueRange(0, col, tagbench::loadText(captions[col - kColTag]));
    UpdateRecordBeam();
}

void CTagBenchView::OnUpdate(CView*, LPARAM, CObject* hintObject) {
    // A dictionary manager as the hint asks for the data to be read again; other updates just
    // repaint.
    if (hintObject == nullptr || dynamic_cast<CDicMgr*>(hintObject) == nullptr) {
        Invalidate();
        return;
    }
    CTagBenchDoc* doc = GetTagDoc();
    // The group manager's recordset is reopened before the tags are queried again.
    if (doc != nullptr && doc->m_pGroupManager != nullptr) doc->m_pGroupManager->ReOpenRecordset();
    if (m_pSet == nullptr) return;
    try {
        if (!m_pSet->IsOpen()) m_pSet->Open();
        else m_pSet->Requery();
    } catch (CDaoException* e) {
        e->Delete();
    }
    // The row map refers to positions in the old result, so it is reset before the rows are
    // counted again.
    m_grid.GetRowMap().Reset();
    m_grid.RefreshRowCount();
}

// Activating a group window puts its controller and model into the status bar; deactivation
// changes nothing.
void CTagBenchView::OnActivateView(BOOL activate, CView*, CView*) {
    CTagBenchDoc* doc = GetTagDoc();
    CMainFrame* frame = TagBenchMainFrame();
    if (!activate || doc == nullptr || doc->m_pGroupManager == nullptr || frame == nullptr) return;
    frame->SetControllerInfo(doc->m_pGroupManager->GetController(), doc->m_pGroupManager->GetModelName());
}

LRESULT CTagBenchView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY && m_grid.m_hWnd != nullptr) {
        // Every tag edit is written at once: a tag still being typed when
        // the group window or the program closes is written now, not lost.
        m_grid.StoreCurrentCell();
        // This has to happen before the base class handles the message: a parent gets WM_DESTROY
        // before its children, so the grid window still exists here.
        if (m_grid.IsEditing()) m_grid.Update();
    } else if (message == WM_SIZE && m_grid.m_hWnd != nullptr) {
        ::MoveWindow(m_grid.m_hWnd, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    } else if (message == WM_SETFOCUS && m_grid.m_hWnd != nullptr) {
        ::SetFocus(m_grid.m_hWnd);  // the keys are the grid's
        return 0;
    } else if (message == WM_HSCROLL && m_grid.m_hWnd != nullptr) {
        // The record window's bar beside the beam scrolls the grid.
        return ::SendMessage(m_grid.m_hWnd, message, wParam, lParam);
    } else if (message == WM_HELP) {
        // When no pop-up could be shown, the request goes on to the base class.
        if (ShowHelpPopup()) return TRUE;
    }
    return CView::WindowProc(message, wParam, lParam);
}

// ------------------------------------------------------------ references

void CTagBenchView::SetReferenceCells(ROWCOL row, const CString& address, const CString& dataFormat, GXCmdType type) {
    {
        // The two cell writes must not become undo steps of their own; ApplyReference records them
        // as one.
        UndoOff off(m_grid);
        // An edit still open when undo or redo runs is finished first, so that it does not mix
        // with the restored values.
        if (type == gxUndo || type == gxRedo) {
            m_grid.StoreCurrentCell();
            if (m_grid.IsEditing()) m_grid.Update();
        }
        // The format is not tried once the address has been refused. The block below then drops
        // the open record edit and writes both values once more.
        const BOOL written = m_grid.StoreValueRowCol(row, kColAddress, address, gxDo) &&
                             m_grid.StoreValueRowCol(row, kColFormat, dataFormat, gxDo);
        if (row == 0 || !written) {
            m_grid.CancelRecord();
            m_grid.StoreValueRowCol(row, kColAddress, address, gxDo);
            m_grid.StoreValueRowCol(row, kColFormat, dataFormat, gxDo);
        }
    }
    // A change to an existing row is written at once. A new record stays open, so that AppendItem
    // can still add the comment and write it as a whole.
    if (m_grid.IsEditing() && !m_grid.IsAddNew()) m_grid.Update();
    m_grid.Invalidate();
}

void CTagBenchView::ApplyReference(ROWCOL row, const CString& address, const CString& dataFormat, GXCmdType type) {
    // The old values are read before they are overwritten, because the recorded command has to
    // bring them back. Changing "A1" to "A2" records "A1"; undoing that records "A2" for redo. A
    // row without an address before leaves no command, and neither does a rollback.
    const CString previousAddress = m_grid.GetValueRowCol(row, kColAddress);
    const CString previousFormat = m_grid.GetValueRowCol(row, kColFormat);
    SetReferenceCells(row, address, dataFormat, type);
    m_grid.Invalidate();
    if (type != gxRollback && m_grid.IsUndoEnabled() && !previousAddress.IsEmpty())
        m_grid.AddCommand(new CSetReferenceCmd(previousAddress, previousFormat, row), type);
}

// Lets the user edit the address of a row in the driver's sheet. Returns 0 for the header row or
// without a driver manager, the parse result without a valid driver, and 1 once the sheet has been
// shown.
int CTagBenchView::EditReference(ROWCOL row) {
    if (row == 0) return 0;
    CPlcMgr* plc = plcMgr();
    if (plc == nullptr) return 0;
    int result = 0;
    // The fields are read from the recordset, so it has to stand on the row. If the move fails,
    // the sheet starts with what m_address already holds.
    if (m_grid.MoveTo(row)) {
        unsigned short format = 0;
        plc->GetDataFormatIdFromString(format, m_pSet->GetFieldValue("Data_Format").AsText());
        result = plc->SetTagAndDataFormat(m_pSet->GetFieldValue("Logical_address").AsText(), format, &m_address);
    }
    // Only a dictionary without a driver leaves the row alone; a cancelled
    // sheet still writes the driver's own text of the parsed address.
    if (!plc->HasValidDriver()) return result;
    plc->EditAddress(&m_address, this);
    CString text;
    plc->GetLogicalAddress(text, &m_address);
    // An empty text means the driver has no address to give, and the row is left alone.
    if (text.IsEmpty()) return 1;
    unsigned short format = 0;
    // The format comes from the edited address and not from the cell, so the two columns stay in
    // step.
    plc->GetDataFormat(format, &m_address);
    CString formatName;
    plc->GetDataFormatStringFromId(format, formatName);
    ApplyReference(row, text, formatName, gxDo);
    return 1;
}

BOOL CTagBenchView::EditComment(ROWCOL row) {
    CCommentDlg dialog(this);
    dialog.m_strComment = m_grid.GetValueRowCol(row, kColComment);
    if (dialog.DoModal() != IDOK) return FALSE;
    {
        // The write of the comment is kept out of the undo list.
        UndoOff off(m_grid);
        m_grid.StoreValueRowCol(row, kColComment, dialog.m_strComment, gxDo);
    }
    // A tag still being added stays open and is written later together with its other fields.
    if (!m_grid.IsAddNew()) m_grid.Update();
    m_grid.Invalidate();
    return TRUE;
}

// ------------------------------------------------------------------ help

UINT CTagBenchView::HelpTextAt(POINT gridPoint) {
    ROWCOL row = 0, col = 0;
    // Points outside the cells and the top left corner get the general grid text; row 0 and column
    // 0 have texts of their own.
    if (!m_grid.HitTest(gridPoint, row, col)) return IDS_HELP_GRID;
    if (row == 0) return col == 0 ? IDS_HELP_GRID : IDS_HELP_COLUMN_HEADER;
    if (col == 0) return IDS_HELP_ROW_HEADER;
    const CString field = m_grid.GetFieldName(col);
    if (field == "Tag") return IDS_HELP_TAG;
    if (field == "Logical_address") return IDS_HELP_ADDRESS;
    if (field == "Comment") return IDS_HELP_COMMENT;
    return IDS_HELP_GRID;
}

BOOL CTagBenchView::ShowHelpPopup() {
    POINT at{};
    ::GetCursorPos(&at);
    POINT inGrid = at;
    ::ScreenToClient(m_grid.m_hWnd, &inGrid);
    ROWCOL row = 0, col = 0;
    // With the cursor off the cells, as can happen when F1 is pressed, the pop-up moves to the
    // view's top left corner. The text is still chosen from the original point.
    if (!m_grid.HitTest(inGrid, row, col)) {
        at = POINT{0, 0};
        ::ClientToScreen(m_hWnd, &at);
    }
    return tagbench::showTextPopup(m_hWnd, HelpTextAt(inGrid), at);
}

void CTagBenchView::OnOptions() {
    auto page = std::make_unique<CColorPage>(m_bAltRows);
    // The page works on copies, so a cancelled sheet changes nothing.
    page->m_crBack = m_crBack;
    page->m_crText = m_crText;
    page->m_crAltBack = m_crAltBack;
    page->m_crAltText = m_crAltText;
    CMainFrame* frame = TagBenchMainFrame();
    COptionsSheet sheet(IDS_OPTIONS, frame, page.get());
    if (sheet.DoModal() != IDOK) return;
    m_crBack = page->m_crBack;
    m_crText = page->m_crText;
    m_bAltRows = page->m_bAlternateRows;
    // With alternate rows off, the two alternate colours keep their earlier values instead of
    // taking those on the page.
    if (m_bAltRows) {
        m_crAltBack = page->m_crAltBack;
        m_crAltText = page->m_crAltText;
    }
    m_grid.Invalidate();
    // The frame's copies serve views made later and are what SaveSettings writes.
    if (frame != nullptr) {
        frame->m_crBack = m_crBack;
        frame->m_crText = m_crText;
        frame->m_crAltBack = m_crAltBack;
        frame->m_crAltText = m_crAltText;
        frame->m_bAltRows = m_bAltRows;
    }
}

// ------------------------------------------------------ record operations

void CTagBenchView::ReadRowItem(MDCTagItem* item, ROWCOL row) {
    item->m_strTag = m_grid.GetValueRowCol(row, kColTag);
    item->m_strLogicalAddress = m_grid.GetValueRowCol(row, kColAddress);
    item->m_strDataFormat = m_grid.GetValueRowCol(row, kColFormat);
    item->m_strComment = m_grid.GetValueRowCol(row, kColComment);
}

void CTagBenchView::AppendItem(const MDCTagItem& item) {
    const ROWCOL row = m_grid.GetAppendRow();
    // An append row of 0 means the grid offers none.
    if (row == 0) return;
    m_grid.StoreValueRowCol(row, kColTag, item.m_strTag, gxDo);
    SetReferenceCells(row, item.m_strLogicalAddress, item.m_strDataFormat, gxDo);
    m_grid.StoreValueRowCol(row, kColComment, item.m_strComment, gxDo);
    // The fields above belong to one open record; this call writes them together.
    m_grid.Update();
}

// Appends the items, then moves the new rows to the wanted place. Returns how many were written,
// which is fewer than given when tag names exist already; those are reported and skipped.
int CTagBenchView::AddItemsAt(const TagItemList& items, ROWCOL row) {
    if (!m_grid.CanAppend()) return 0;
    m_grid.StoreCurrentCell();
    // A pending edit has to be written before rows are added; if that fails, nothing is added.
    if (m_grid.IsEditing() && !m_grid.Update()) return 0;
    const ROWCOL firstNew = m_grid.GetAppendRow();
    CTagBenchDoc* doc = GetTagDoc();
    CPlcMgr* plc = plcMgr();
    int written = 0;
    for (const MDCTagItem* source : items) {
        if (doc != nullptr && doc->IsTagExists(source->m_strTag)) {
            CString text;
            text.Format(tagbench::loadText(IDS_TAG_EXISTS).GetString(), source->m_strTag.GetString());
            tagbench::showMessage(text, MB_OK);
            continue;
        }
        // Works on a copy, because the driver may rewrite the address while the list belongs to
        // the caller.
        MDCTagItem item(*source);
        if (plc != nullptr) {
            unsigned short format = 0;
            plc->GetDataFormatIdFromString(format, item.m_strDataFormat);
            // Format 0 means that the text named no known format. The address is then parsed
            // without one, and the driver gives the format it prefers for it.
            if (format == 0) {
                plc->SetTagAndDataFormat(item.m_strLogicalAddress, 0, &m_address);
                plc->GetPreferredDataFormat(format, &m_address);
            }
            // A tag without an address keeps none: the driver's default would
            // bind it to an address nobody gave.
            if (plc->SetTagAndDataFormat(item.m_strLogicalAddress, format, &m_address) == 0 &&
                !item.m_strLogicalAddress.IsEmpty())
                plc->GetLogicalAddress(item.m_strLogicalAddress, &m_address);
        }
        AppendItem(item);
        ++written;
    }
    if (written > 0) {
        UndoOff off(m_grid);
        m_grid.SetCurrentCell(1, 1);
        // If the first new row is 11, three were written and the target is row 4, then rows 11 to
        // 13 move to 4 to 6. No move is needed when the target is the append row itself.
        if (firstNew > row) m_grid.MoveRows(firstNew, static_cast<ROWCOL>(written), row);
        m_grid.SetCurrentCell(row, 1);
    }
    return written;
}

// The caller keeps its items; a recorded command gets copies. Do and redo insert the list at the
// row, undo removes it again.
BOOL CTagBenchView::InsertItems(const TagItemList& items, ROWCOL row, GXCmdType type) {
    TagItemList recorded;
    BOOL undoWas = FALSE;
    {
        UndoOff off(m_grid);
        undoWas = off.was();
        if (type == gxDo || type == gxRedo) {
            // Only what was written can be taken back: duplicates are skipped.
            const int written = AddItemsAt(items, row);
            // Finds out which items were written by comparing the rows in order. For A, B, C at
            // row 4 with B skipped, A matches row 4, B does not match row 5, C does, and the
            // search ends with two recorded.
            for (const MDCTagItem* item : items) {
                if (static_cast<int>(recorded.size()) == written) break;
                const ROWCOL at = row + static_cast<ROWCOL>(recorded.size());
                if (m_grid.GetValueRowCol(at, kColTag) == item->m_strTag) recorded.push_back(new MDCTagItem(*item));
            }
        } else if (type == gxUndo) {
            // The rows are one block: three items at row 4 are rows 4 to 6.
            if (!items.empty()) DeleteRecords({static_cast<DWORD>(row)}, {static_cast<DWORD>(row + items.size() - 1)});
            recorded = copyItems(items);
        }
        m_grid.Invalidate();
    }
    // The command is added after the scope has restored undo recording. If none is wanted, the
    // copies are freed here.
    if (type != gxRollback && undoWas && !recorded.empty())
        m_grid.AddCommand(new CInsertRecordCmd(static_cast<DWORD>(row), std::move(recorded)), type);
    else
        freeItems(recorded);
    return TRUE;
}

// Deletes the given row ranges, both ends included, in a transaction where the database allows
// one. The arrays must be of equal length, and the first range is taken as the topmost. A failure
// restores the view of the data and shows the database's own message.
void CTagBenchView::DeleteRecords(const RowArray& firstRows, const RowArray& lastRows) {
    if (m_pSet == nullptr || firstRows.empty() || firstRows.size() != lastRows.size()) return;
    ROWCOL curRow = 0, curCol = 0;
    const BOOL hadCurrent = m_grid.GetCurrentCell(curRow, curCol);
    m_grid.StoreCurrentCell();
    if (m_grid.IsEditing()) {
        for (size_t i = firstRows.size(); i-- > 0;)
            if (m_grid.GetEditRow() >= firstRows[i] && m_grid.GetEditRow() <= lastRows[i]) {
                m_grid.CancelRecord();
                break;
            }
        // An edit in another row is written first, and if that fails nothing is deleted.
        if (m_grid.IsEditing() && !m_grid.Update()) return;
    }
    const BOOL undoWas = m_grid.IsUndoEnabled();
    // Null when transactions are not possible; the begin, commit and rollback calls are then
    // skipped.
    CDaoWorkspace* workspace =
        m_pSet->CanTransact() && m_pSet->m_pDatabase != nullptr ? m_pSet->m_pDatabase->m_pWorkspace : nullptr;
    CGXCommand* recorded = nullptr;
    const ROWCOL lastRecord = m_grid.GetLastRecordRow();
    try {
        if (workspace != nullptr) workspace->BeginTrans();
        // Positions are collected before the first delete, since deleting changes which row shows
        // which record. The append row lies past lastRecord and is left out.
        std::vector<long> positions;
        for (size_t i = 0; i < firstRows.size(); ++i)
            for (ROWCOL row = firstRows[i]; row <= lastRows[i] && row <= lastRecord; ++row)
                positions.push_back(m_grid.GetRecordPosition(row));
        // The contents are read while the records still exist, as undo has nothing else to restore
        // them from.
        if (undoWas) {
            TagItemList items;
            for (size_t i = 0; i < firstRows.size(); ++i)
                for (ROWCOL row = firstRows[i]; row <= lastRows[i] && row <= lastRecord; ++row) {
                    auto* item = new MDCTagItem;
                    ReadRowItem(item, row);
                    items.push_back(item);
                }
            recorded = new CDeleteRecordCmd(firstRows, lastRows, std::move(items));
            // A refused command is forgotten here, so that the error path does not try to withdraw
            // it.
            if (!m_grid.AddCommand(recorded, gxDo)) recorded = nullptr;
        }
        m_grid.EnableUndo(FALSE);
        std::sort(positions.begin(), positions.end());
        // Going from the highest position down keeps the remaining ones valid: of 3, 7 and 9,
        // deleting 9 first leaves 3 and 7 where they were.
        for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
            m_pSet->SetAbsolutePosition(*it);
            m_pSet->Delete();
            m_grid.GetRowMap().RecordDeleted(*it);
        }
        if (workspace != nullptr) workspace->CommitTrans();
    } catch (CDaoException* e) {
        // The text is copied out before Delete frees the exception that holds it.
        const CString text = e->m_pErrorInfo != nullptr ? e->m_pErrorInfo->m_strDescription : CString();
        e->Delete();
        try {
            // The depth is tested because BeginTrans itself may have failed, leaving nothing to
            // roll back.
            if (workspace != nullptr && workspace->GetTransactionDepth() > 0) workspace->Rollback();
            // The rows the recordset marked deleted are back in the file.
            m_pSet->Requery();
        } catch (CDaoException* again) {
            again->Delete();
        }
        m_grid.GetRowMap().Reset();
        if (!text.IsEmpty()) tagbench::showMessage(text, MB_OK | MB_ICONEXCLAMATION);
        // The command was recorded before the deletes, so it is taken off the list again: its
        // records were not removed.
        if (recorded != nullptr && m_grid.GetParam() != nullptr) m_grid.GetParam()->m_commands.Withdraw(recorded);
        m_grid.RefreshRowCount();
        m_grid.EnableUndo(undoWas);
        m_grid.Invalidate();
        return;
    }
    m_grid.ClearSelection();
    m_grid.RefreshRowCount();
    ROWCOL newRow = curRow;
    // A current cell at or below the first deleted row moves to that row, limited to the rows that
    // are left. With row 9 current and rows 4 to 6 deleted it goes to row 4, while a current cell
    // in row 2 stays.
    if (hadCurrent && curRow >= firstRows.front()) {
        m_grid.ResetCurrentCell();
        newRow = std::max<ROWCOL>(1, std::min<ROWCOL>(firstRows.front(), m_grid.GetRowCount()));
    }
    // When the last record is gone, the set is queried again and the row map starts afresh.
    if (m_pSet->GetRecordCount() == 0) {
        m_pSet->Requery();
        m_grid.GetRowMap().Reset();
        m_grid.RefreshRowCount();
    }
    m_grid.EnableUndo(undoWas);
    if (hadCurrent) {
        newRow = std::min<ROWCOL>(newRow, m_grid.GetRowCount());
        m_grid.ScrollCellInView(newRow, curCol);
        m_grid.SetCurrentCell(newRow, curCol);
    }
    m_grid.Invalidate();
}

BOOL CTagBenchView::ExecuteAddRecord(ROWCOL row, const MDCTagItem& item, GXCmdType type) {
    BOOL undoWas = FALSE;
    {
        UndoOff off(m_grid);
        undoWas = off.was();
        // For gxDo no record is touched, because the grid has already written the tag when the
        // command is made. Redo appends it at the end again.
        if (type == gxUndo) DeleteRecords({static_cast<DWORD>(row)}, {static_cast<DWORD>(row)});
        else if (type == gxRedo) AppendItem(item);
        m_grid.Invalidate();
    }
    if (type != gxRollback && undoWas) m_grid.AddCommand(new CAddRecordCmd(item, static_cast<DWORD>(row)), type);
    return TRUE;
}

BOOL CTagBenchView::ExecuteDeleteRecords(const RowArray& firstRows, const RowArray& lastRows, const TagItemList& items,
                                         GXCmdType type) {
    BOOL undoWas = FALSE;
    {
        UndoOff off(m_grid);
        undoWas = off.was();
        if (type == gxUndo) {
            size_t next = 0;
            // The items are one flat list over the ranges. With ranges 2 to 3 and 6 to 6 and items
            // a, b, c, the first two return at row 2 and c at row 6. Going from the top down makes
            // the original row numbers right again for the later ranges.
            for (size_t i = 0; i < firstRows.size() && next < items.size(); ++i) {
                const size_t count = std::min<size_t>(lastRows[i] - firstRows[i] + 1, items.size() - next);
                const TagItemList range(items.begin() + static_cast<long>(next), items.begin() + static_cast<long>(next + count));
                AddItemsAt(range, firstRows[i]);
                next += count;
            }
        } else if (type == gxRedo) {
            DeleteRecords(firstRows, lastRows);
        }
        m_grid.Invalidate();
    }
    // The new command gets copies, since each delete command frees its own items.
    if (type != gxRollback && undoWas) m_grid.AddCommand(new CDeleteRecordCmd(firstRows, lastRows, copyItems(items)), type);
    return TRUE;
}

// -------------------------------------------------------- delete command

BOOL CTagBenchView::CanDeleteRecords(bool forCommand) {
    if (m_grid.GetParam() == nullptr || !m_grid.CanDelete()) return FALSE;
    // The read-only state is tested when the command runs, but not for the menu's enabled state.
    if (forCommand && m_grid.IsReadOnly()) return FALSE;
    const CGXRangeList& selection = m_grid.GetSelection();
    const ROWCOL append = m_grid.GetAppendRow();
    if (selection.IsEmpty()) {
        ROWCOL row = 0, col = 0;
        // Without a selection the current cell has to be a tag name in a record row; the append
        // row does not count.
        return m_grid.GetCurrentCell(row, col) && col == kColTag && row >= 1 && row != append;
    }
    // A selection has to include the tag column and must stay clear of the append row; an append
    // row of 0 means there is none to avoid.
    return selection.AnyCellInColumn(kColTag) && (append == 0 || !selection.AnyCellInRow(append));
}

void CTagBenchView::selectedRowRanges(RowArray& firstRows, RowArray& lastRows, bool currentWhenNone) {
    m_grid.GetSelection().GetRowRuns(firstRows, lastRows);
    ROWCOL row = 0, col = 0;
    if (firstRows.empty() && currentWhenNone && m_grid.GetCurrentCell(row, col) && row >= 1) {
        firstRows.push_back(static_cast<DWORD>(row));
        lastRows.push_back(static_cast<DWORD>(row));
    }
    const ROWCOL last = m_grid.GetLastRecordRow();
    // Limits the ranges to the records. With 10 as the last record, 8 to 12 becomes 8 to 10, and
    // 11 to 11 becomes 11 to 10 and is removed. The loop runs backwards so that an erase does not
    // shift the entries still to be visited.
    for (size_t i = firstRows.size(); i-- > 0;) {
        if (firstRows[i] < 1) firstRows[i] = 1;
        if (lastRows[i] > last) lastRows[i] = static_cast<DWORD>(last);
        if (firstRows[i] > lastRows[i]) {
            firstRows.erase(firstRows.begin() + static_cast<long>(i));
            lastRows.erase(lastRows.begin() + static_cast<long>(i));
        }
    }
}

void CTagBenchView::OnDeleteRecords() {
    if (!CanDeleteRecords(true)) return;
    RowArray firstRows, lastRows;
    selectedRowRanges(firstRows, lastRows, true);
    if (!firstRows.empty()) DeleteRecords(firstRows, lastRows);
}

void CTagBenchView::OnUpdateDeleteRecords(CCmdUI* ui) { ui->Enable(CanDeleteRecords(false)); }

// -------------------------------------------------------------- clipboard

int CTagBenchView::selectedColumnCount() const {
    // Columns, not rows: a copy of one column alone (only addresses, say)
    // would come back as tag names.
    int count = 0;
    for (ROWCOL col = 1; col <= m_grid.GetColCount(); ++col)
        if (!m_grid.IsColHidden(col) && m_grid.GetSelection().AnyCellInColumn(col)) ++count;
    return count;
}

BOOL CTagBenchView::OnEditCopy() {
    // A count of 0 passes on purpose: with nothing selected, the current cell is copied below.
    if (selectedColumnCount() == 1) return FALSE;
    CGXRangeList ranges = m_grid.GetSelection();
    ROWCOL row = 0, col = 0;
    if (ranges.IsEmpty() && m_grid.GetCurrentCell(row, col)) ranges.Add(CGXRange(row, col, row, col));
    return CopyRanges(ranges);
}

BOOL CTagBenchView::CopyRanges(const CGXRangeList& ranges) {
    CString text;
    for (const CGXRange& range : ranges.Ranges()) text += m_grid.GetCopyText(range);
    bool handed = false;
    // One byte more than the text, cleared to zero, leaves the text terminated. The block has to
    // be movable for the clipboard to accept it.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, static_cast<SIZE_T>(text.GetLength()) + 1);
    if (block != 0) {
        if (auto* bytes = static_cast<char*>(::GlobalLock(block))) {
            std::memcpy(bytes, text.GetString(), static_cast<size_t>(text.GetLength()));
            ::GlobalUnlock(block);
            auto* app = dynamic_cast<CTagBenchApp*>(AfxGetApp());
            if (app != nullptr && ::OpenClipboard(m_hWnd)) {
                ::EmptyClipboard();
                // On success the system owns the block and it must not be freed; otherwise it is
                // freed below.
                handed = ::SetClipboardData(app->m_cfTagView, block) != 0;
                ::CloseClipboard();
            }
        }
        if (!handed) ::GlobalFree(block);
    }
    if (!handed) tagbench::showMessage(tagbench::loadText(IDS_COPY_FAILED), MB_OK);
    // The grid's own text goes beside the private format.
    const CGXRangeList saved = m_grid.GetSelection();
    // The grid copies its selection, so the ranges are selected for the call and the saved
    // selection is put back afterwards.
    m_grid.ClearSelection();
    for (const CGXRange& range : ranges.Ranges()) m_grid.SelectRange(range);
    const BOOL copied = m_grid.Copy();
    m_grid.ClearSelection();
    for (const CGXRange& range : saved.Ranges()) m_grid.SelectRange(range);
    return copied;
}

void CTagBenchView::OnEditCut() {
    RowArray firstRows, lastRows;
    // The last argument keeps the current cell out: without a selection nothing is removed.
    selectedRowRanges(firstRows, lastRows, false);
    if (!firstRows.empty()) DeleteRecords(firstRows, lastRows);
}

BOOL CTagBenchView::OnEditPaste() {
    ROWCOL row = 0, col = 0;
    m_grid.GetCurrentCell(row, col);
    // The top of the first selected range takes precedence over the current cell as the place to
    // insert; row 0 is raised to 1.
    if (!m_grid.GetSelection().IsEmpty()) row = m_grid.GetSelection().Ranges().front().top;
    row = std::max<ROWCOL>(row, 1);
    const CGXRange target(row, std::max<ROWCOL>(col, 1), m_grid.GetRowCount(), m_grid.GetColCount());
    auto* app = dynamic_cast<CTagBenchApp*>(AfxGetApp());
    const bool privateFormat = app != nullptr && ::IsClipboardFormatAvailable(app->m_cfTagView);
    // The private format serves as a mark that the content came from a tag view; the data itself
    // is read as text below. Other text is taken when m_bPastePlainText is set.
    if (!privateFormat && !m_bPastePlainText) return FALSE;
    if (!::OpenClipboard(m_hWnd)) return FALSE;
    HGLOBAL block = ::GetClipboardData(CF_TEXT);
    if (block == 0) block = ::GetClipboardData(CF_OEMTEXT);
    if (block == 0) {
        ::CloseClipboard();
        if (!privateFormat) tagbench::showMessage(tagbench::loadText(IDS_UNSUPPORTED_CLIPBOARD), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    // The clipboard's block is copied out, so that the dialogs the paste
    // may show find the clipboard closed.
    std::string text;
    if (const auto* bytes = static_cast<const char*>(::GlobalLock(block))) {
        // The size is that of the memory block, which includes the closing zero and may be larger
        // than the text.
        text.assign(bytes, ::GlobalSize(block));
        ::GlobalUnlock(block);
    }
    ::CloseClipboard();
    return PasteTagText(text.data(), text.size(), target);
}

// Parses the text into tags and inserts them at the top row of the target. The items belong to
// this method and are freed on both paths, because InsertItems makes its own copies.
BOOL CTagBenchView::PasteTagText(const char* text, std::size_t length, const CGXRange& target) {
    CTagBenchDoc* doc = GetTagDoc();
    if (doc == nullptr || g_pDicMgr == nullptr) return FALSE;
    TagItemList items;
    TagConversionReport report;
    if (!g_pDicMgr->ParseTagText(doc->GetDictionaryName(), items, text, length, 5, &report)) {
        freeItems(items);
        return FALSE;
    }
    m_grid.StoreCurrentCell();
    InsertItems(items, std::max<ROWCOL>(target.top, 1), gxDo);
    freeItems(items);
    // Refused addresses are reported after the rows are in place, in one message for the whole
    // paste.
    if (!report.refused.empty()) tagbench::showMessage(RefusedAddressMessage(report), MB_OK | MB_ICONEXCLAMATION);
    m_grid.Invalidate();
    return TRUE;
}

void CTagBenchView::OnUpdateEditCopyCut(CCmdUI* ui) { ui->Enable(!m_grid.GetSelection().IsEmpty()); }

void CTagBenchView::OnUpdateEditPaste(CCmdUI* ui) {
    auto* app = dynamic_cast<CTagBenchApp*>(AfxGetApp());
    ui->Enable((app != nullptr && ::IsClipboardFormatAvailable(app->m_cfTagView)) || ::IsClipboardFormatAvailable(CF_TEXT));
}

// --------------------------------------------------------------- printing

BOOL CTagBenchView::printThroughDialog() {
    PRINTDLG dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = m_hWnd;
    // Asks the dialog for a device context of the chosen printer, which is deleted below after
    // printing.
    dialog.Flags = PD_RETURNDC;
    auto* app = dynamic_cast<CTagBenchApp*>(AfxGetApp());
    if (app != nullptr) app->LendPrinter(dialog);
    const BOOL chosen = ::PrintDlg(&dialog);
    // The dialog can replace the two handles even when it is cancelled, so the application takes
    // them back in either case; without an application they are freed here.
    if (app != nullptr) {
        app->KeepPrinter(dialog);
    } else {
        if (dialog.hDevMode) ::GlobalFree(dialog.hDevMode);
        if (dialog.hDevNames) ::GlobalFree(dialog.hDevNames);
    }
    if (!chosen || dialog.hDC == nullptr) return FALSE;
    CTagBenchDoc* doc = GetTagDoc();
    // The temporary string with the group name lives until the call has returned, so its pointer
    // stays valid while printing.
    const BOOL printed = m_grid.PrintToDC(dialog.hDC, doc != nullptr ? doc->GetGroupName().GetString() : "Tags");
    ::DeleteDC(dialog.hDC);
    return printed;
}

BOOL CTagBenchView::PrintToFile(const CString& pdfFile) {
    // Replaces the print dialog with an answer that names the file, so printing takes the same
    // path as from the menu. The function refers to a parameter of this method, so the previous
    // presenter has to be put back before returning.
    win32::PrintDialogPresenter previous = win32::setPrintDialogPresenter([&](const win32::PrintDialogRequest&) {
        win32::PrintDialogAnswer answer;
        answer.ok = true;
        answer.outputFile = pdfFile.str();
        return answer;
    });
    const BOOL printed = printThroughDialog();
    win32::setPrintDialogPresenter(previous);
    return printed;
}

void CTagBenchView::OnFilePrint() { printThroughDialog(); }

// The number of pages depends on the printer's measures, so it is worked out when its device
// context is known.
void CTagBenchView::OnBeginPrinting(CDC* dc, CPrintInfo* info) { info->SetMaxPage(m_grid.PrintPageCount(dc->m_hDC)); }

void CTagBenchView::OnPrint(CDC* dc, CPrintInfo* info) { m_grid.PrintPage(dc->m_hDC, info->m_nCurPage); }
