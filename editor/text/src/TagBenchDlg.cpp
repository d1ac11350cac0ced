/*
 * Runs the dialog for editing tags: a tree of groups beside a grid that shows the tags of the
 * selected group. Selecting a group passes its id to the grid, which sets it as the record set's
 * parameter and queries again. Addresses are changed only through a cell button, which calls the
 * editAddress_ callback and lets the driver turn the result into text. All changes run inside one
 * database transaction, begun when the dialog opens, committed by OK and rolled back by Cancel or
 * by the destructor.
 */
#include "projecttext/TagBenchDlg.h"

#include <algorithm>
#include <cstring>

#include "afxdao/afxdao.h"
#include "afxui/CWaitCursor.h"
#include "mdb/MDCDbMgr.h"
#include "mdb/MDCGroupItem.h"
#include "mdb/MDCTagMgr.h"
#include "mdb/MDCTagSets.h"
#include "mec/MECPlcDriver.h"
#include "projecttext/resource.h"
#include "win32/module.h"

namespace {

// Groups the tag database keeps for itself: never offered for editing.
constexpr const char* kReservedGroups[] = {"###CheckSumGroup###", "###PLCPARAMDATA_GROUP###",
                                           "###SYSTEM_INTERNAL_DATA###"};
// Links the style registered in Init with the column that OnInitColumn assigns it to.
constexpr const char* kRefStyle = "RefStyle";
// The tree's pictures, 16 pixels wide on a teal background.
constexpr int kTreeImageWidth = 16;
constexpr COLORREF kTreeImageMask = RGB(0, 128, 128);
constexpr int kDictionaryImage = 0;
constexpr int kGroupImage = 1;
// An address inside this library, for the module that holds its resources.
const int kModuleAnchor = 0;
constexpr int kAddressTextSize = 260;

// Compares the whole name and its case, so a group whose name merely contains a reserved one is
// still offered.
bool IsReservedGroup(const CString& name) {
    return std::any_of(std::begin(kReservedGroups), std::end(kReservedGroups),
                       [&](const char* reserved) { return std::strcmp(name.GetString(), reserved) == 0; });
}

}  // namespace

// ---- the grid -------------------------------------------------------------

CTagGridWnd::CTagGridWnd() = default;
CTagGridWnd::~CTagGridWnd() {
    if (tags_ && tags_->IsOpen()) tags_->Close();
}

// Can be called again: the old record set is closed before the new one replaces it. The grid gets
// a plain pointer, while tags_ keeps the ownership.
void CTagGridWnd::Init(CDaoDatabase* database, const tagFIELDREC& field, MECPlcDriver* driver) {
    field_ = field;
    driver_ = driver;
    if (tags_ && tags_->IsOpen()) tags_->Close();
    tags_ = std::make_unique<MDCTagsOfGroupSet>(database);
    // The parameter must be in place before the grid's first update, so that the query starts with
    // the right group.
    tags_->m_GroupIdentParam = groupId_;
    SetRecordset(tags_.get());
    CGXStyle reference;
    reference.control = GX_IDS_CTRL_PUSHBTN;
    reference.readOnly = true;  // an address changes only through its button
    RegisterBaseStyle(kRefStyle, reference);
    try {
        OnGridInitialUpdate();
    } catch (CDaoException* e) {
        // MFC exceptions are allocated and have to be released with Delete. The error goes no
        // further, and the grid just stays without records.
        e->Delete();
    }
    // The group id is still part of each record but is filled in by OnAddNewRecord, so the user
    // need not see it.
    HideCols(kGroupId, kGroupId);
}

CDaoRecordset* CTagGridWnd::OnGetRecordset() { return tags_.get(); }

void CTagGridWnd::OnInitColumn(ROWCOL col, const CString& field) {
    if (field.CompareNoCase("Logical_address") == 0) SetColBaseStyle(col, kRefStyle);
}

void CTagGridWnd::OnColumnsInitialized() {
    // The headers name the record set's columns; the visible ones share the width.
    CRect client;
    if (m_hWnd != nullptr) GetClientRect(&client);
    // Never below 1, as the width is divided by it.
    const ROWCOL visible = GetColCount() > kGroupId ? GetColCount() - kGroupId : 1;
    for (ROWCOL col = 1; col <= GetColCount(); ++col) {
        SetValueRange(0, col, GetFieldName(col));
        if (col != kGroupId) SetColWidth(col, client.Width() / static_cast<int>(visible));
    }
    CGXStyle format;
    format.readOnly = true;  // the data format follows the address
    // The style is set row by row, so ShowGroup calls this method again whenever the rows change.
    for (ROWCOL row = GetHeaderRowCount(); row <= GetRowCount(); ++row) SetStyleRange(row, kFormat, format);
}

void CTagGridWnd::OnAddNewRecord(CDaoRecordset* recordset) {
    // Puts a new record into the group on display; without the id the group's query would not find
    // it again.
    if (recordset) recordset->SetFieldValue("GroupId", COleVariant(groupId_));
}

void CTagGridWnd::ShowGroup(LONG groupId) {
    groupId_ = groupId;
    // Before Init only the id is kept, and Init then uses it for its first query.
    if (!tags_) return;
    // A record still being edited is saved before the query runs again, since that would discard
    // it.
    if (IsEditing()) Update();
    tags_->m_GroupIdentParam = groupId;
    try {
        // An open set is queried again with the new parameter; one that is closed, for example
        // after a failed first query, is opened.
        if (tags_->IsOpen()) tags_->Requery();
        else tags_->Open();
    } catch (CDaoException* e) {
        e->Delete();
    }
    // The row map and the row count still describe the previous group's records, so both are
    // renewed before the columns are set up.
    GetRowMap().Reset();
    RefreshRowCount();
    OnColumnsInitialized();
}

// Looks only in the group on display and compares names with their case. An empty name finds
// nothing.
BOOL CTagGridWnd::FindTag(const CString& name) {
    if (name.IsEmpty() || !tags_ || !tags_->IsOpen()) return FALSE;
    for (ROWCOL row = GetHeaderRowCount(); row <= GetLastRecordRow(); ++row) {
        // MoveTo makes the row's record current, and only then does m_Tag hold that row's name.
        if (!MoveTo(row) || tags_->m_Tag != name) continue;
        SetCurrentCell(row, kTag);
        return TRUE;
    }
    return FALSE;
}

BOOL CTagGridWnd::OnPushButton(ROWCOL row, ROWCOL col) {
    if (col == kAddress) EditAddress(row);
    return TRUE;
}

// Returns FALSE without touching the record when there is no callback or the callback reports no
// choice. Otherwise the result is that of saving the record.
BOOL CTagGridWnd::EditAddress(ROWCOL row) {
    if (!editAddress_) return FALSE;
    // Works on a copy, so an address picked for one row does not become the starting point for the
    // next.
    tagFIELDREC field = field_;
    // For an existing record the driver parses the cell texts, so that the callback starts from
    // the present address. A row past the last record starts from the field given to Init.
    if (driver_ && row >= GetHeaderRowCount() && row <= GetLastRecordRow()) {
        const CString address = GetValueRowCol(row, kAddress);
        const CString format = GetValueRowCol(row, kFormat);
        driver_->SetTagAndDataFormat(address, format, driver_->GetPlcSetupPtr(), &field.address);
    }
    if (!editAddress_(field)) return FALSE;
    CString addressText, formatText;
    if (driver_) {
        char text[kAddressTextSize] = {};
        driver_->GetLogicalAddress(text, driver_->GetPlcSetupPtr(), &field.address);
        addressText = text;
        unsigned short format = 0;
        // The format text is derived from the chosen address, which is why the format column is
        // read-only.
        if (driver_->GetDataFormat(format, &field.address)) driver_->GetDataFormatStringFromId(format, formatText);
    }
    // The cells take no typing; the program writes them into the record.
    StoreValueRowCol(row, kAddress, addressText);
    StoreValueRowCol(row, kFormat, formatText);
    // Saves at once, but inside the dialog's transaction, so Cancel can still undo it.
    return Update();
}

// ---- the dialog -----------------------------------------------------------

BEGIN_MESSAGE_MAP(CTagBenchDlg, CDialog)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TAG_BENCH_TREE, OnTreeSelChanged)
END_MESSAGE_MAP()

CTagBenchDlg::CTagBenchDlg(const tagFIELDREC& field, MDCTagMgr& groups, MDCDbMgr& database, MECPlcDriver* driver,
                           CWnd* parent)
    : CDialog(IDD_TAG_BENCH, parent), groups_(groups), database_(database), field_(field), driver_(driver) {}

CTagBenchDlg::~CTagBenchDlg() {
    // Covers a dialog that goes away without OnOK or OnCancel; both clear the flag once they have
    // ended the transaction.
    if (inTransaction_) database_.Rollback();
    // A tree control does not destroy the image list it was given, so this class must.
    if (images_) ImageList_Destroy(images_);
}

BOOL CTagBenchDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CWaitCursor wait;
    // Begun before the grid exists, so that no edit can happen outside the transaction.
    database_.BeginTrans();
    inTransaction_ = true;
    tree_.SubclassDlgItem(IDC_TAG_BENCH_TREE, this);
    if (!images_)
        images_ = ImageList_LoadBitmap(win32::moduleOfAddress(&kModuleAnchor), MAKEINTRESOURCE(IDB_TAG_TREE),
                                       kTreeImageWidth, 0, kTreeImageMask);
    tree_.SetImageList(images_, TVSIL_NORMAL);
    // The template's control only marks the place. It is hidden and the grid takes its rectangle,
    // under the next id so that the two do not clash.
    if (CWnd* placeholder = GetDlgItem(IDC_TAG_BENCH_GRID)) {
        CRect rect;
        placeholder->GetWindowRect(&rect);
        ScreenToClient(&rect);
        placeholder->ShowWindow(SW_HIDE);
        GXInit();
        grid_.CreateEx(0, GX_GRID_CLASS, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, rect, this,
                       IDC_TAG_BENCH_GRID + 1);
    }
    // Must come before fillTree, which loads a group: without its record set the grid would only
    // note the id.
    grid_.Init(database_.GetDatabase(), field_, driver_);
    fillTree();
    grid_.SetFocus();
    // FALSE tells Windows that the focus has been set already and must not move to the first
    // control.
    return FALSE;
}

void CTagBenchDlg::fillTree() {
    const CString dictionary = groups_.GetDictionary();
    TVINSERTSTRUCT top{};
    top.hParent = TVI_ROOT;
    top.hInsertAfter = TVI_LAST;
    top.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    top.item.pszText = const_cast<char*>(dictionary.GetString());
    top.item.iImage = top.item.iSelectedImage = kDictionaryImage;
    const HTREEITEM root = tree_.InsertItem(&top);
    HTREEITEM first = nullptr, preset = nullptr;
    for (MDCGroupItem* group : groups_.GetGroupVector()) {
        if (!group || IsReservedGroup(group->m_strGroup)) continue;
        TVINSERTSTRUCT insert{};
        insert.hParent = root;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        insert.item.iImage = insert.item.iSelectedImage = kGroupImage;
        insert.item.pszText = const_cast<char*>(group->m_strGroup.GetString());
        // The item carries its group id, which ShowGroupOf reads back. The root has none, so it
        // has to be treated apart there.
        insert.item.lParam = static_cast<LPARAM>(group->m_lGroupId);
        const HTREEITEM item = tree_.InsertItem(&insert);
        if (!first) first = item;
        if (group->m_lGroupId == presetGroup_) preset = item;
    }
    tree_.Expand(root, TVE_EXPAND);
    // The preset group wins, then the first one offered. With no groups the grid stays as it is.
    const HTREEITEM chosen = preset ? preset : first;
    if (!chosen) return;
    tree_.SelectItem(chosen);
    // Selecting may have loaded the group through the tree's notification already; ShowGroupOf
    // then does nothing more. The records must be there before FindTag searches them.
    ShowGroupOf(chosen);
    grid_.FindTag(presetTag_);
}

void CTagBenchDlg::ShowGroupOf(HTREEITEM item) {
    if (!item || item == tree_.GetRootItem()) return;
    const LONG groupId = static_cast<LONG>(tree_.GetItemData(item));
    // Skips the query if the group is already on display. The open test matters at the start, when
    // the ids may agree though nothing has been loaded.
    if (groupId != grid_.GetGroupId() || !grid_.GetTagSet() || !grid_.GetTagSet()->IsOpen()) grid_.ShowGroup(groupId);
}

void CTagBenchDlg::OnTreeSelChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    ShowGroupOf(tree_.GetSelectedItem());
}

void CTagBenchDlg::OnOK() {
    // If the pending record cannot be saved, the dialog stays open with the edit intact.
    if (grid_.IsEditing() && !grid_.Update()) return;
    if (inTransaction_) {
        try {
            database_.CommitTrans();
        } catch (CDaoException* e) {
            e->Delete();
            // A failed commit also keeps the dialog open. The flag stays set, so the user can try
            // again or cancel, which rolls back.
            return;
        }
        inTransaction_ = false;
    }
    CDialog::OnOK();
}

void CTagBenchDlg::OnCancel() {
    // Drops the unsaved edit first; the rollback then undoes the records already saved, including
    // those of groups visited earlier.
    grid_.CancelRecord();
    if (inTransaction_) {
        database_.Rollback();
        inTransaction_ = false;
    }
    CDialog::OnCancel();
}
