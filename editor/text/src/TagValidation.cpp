#include "projecttext/TagValidation.h"

#include <algorithm>
#include <cstring>

#include "afxui/COleDataSource.h"
#include "afxui/ResourceChain.h"
#include "model/fields/FieldRec.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/PlcAddress.h"
#include "projecttext/resource.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"

namespace {

constexpr int kObjectTypeCount = 30;

// A text of the string table, looked up along the resource chain.
std::string Text(UINT id) {
    char text[512] = {};
    AfxLoadString(id, text, sizeof text);
    return text;
}

bool IsExtraRecordType(int type) { return type >= model::kUsageA1 && type <= model::kUsageIndex; }

bool FormatsDiffer(const model::TagChangeRecord& row) { return row.tag && row.tag->dataFormat != row.dataFormatText; }

}  // namespace

namespace tagcompare {

bool IsInvalid(const model::TagChangeRecord& row) { return row.addressText.empty(); }

std::string DbReference(const model::TagChangeRecord& row) {
    if (!row.tag) return Text(IDS_TAG_DOES_NOT_EXIST);
    if (row.addressText.empty() || FormatsDiffer(row)) return row.tag->address + "\\" + row.tag->dataFormat;
    return row.tag->address;
}

std::string ProjectReference(const model::TagChangeRecord& row) {
    if (row.tag && row.addressText.empty()) return Text(IDS_TAG_INVALID_ADDRESS);
    if (!row.tag || FormatsDiffer(row)) return row.addressText + "\\" + row.dataFormatText;
    return row.addressText;
}

std::string ObjectTypeName(int type) {
    if (type < 0 || type >= kObjectTypeCount) return Text(IDS_TAG_OBJECT_TYPE_UNKNOWN);
    return Text(IDS_TAG_OBJECT_TYPE_FIRST + type);
}

std::string ColumnTitle(int column) { return Text(IDS_TAG_COLUMN_FIRST + column); }

std::string ColumnText(const model::TagChangeRecord& row, int column) {
    switch (column) {
    case kDictionary: return row.dictionary;
    case kTag: return row.tagName;
    case kDbReference: return DbReference(row);
    case kProjectReference: return ProjectReference(row);
    case kObjectType: return ObjectTypeName(row.usage);
    case kPage: return row.pageText;
    case kRow: return row.rowText;
    case kCol: return row.columnText;
    default: return {};
    }
}

const uPLCADR* RowReference(const model::TagChangeRecord& row) {
    if (row.field) {
        const tagFIELDREC* record = row.field->GetFieldRecord();
        if (!record) return nullptr;
        if (!IsExtraRecordType(row.usage)) return &record->address;
        const auto extras = model::ExtraRecords(*record);
        if (row.extraIndex < 0 || static_cast<std::size_t>(row.extraIndex) >= extras.size()) return nullptr;
        return &extras[static_cast<std::size_t>(row.extraIndex)].address;
    }
    if (row.address) return reinterpret_cast<const uPLCADR*>(row.address->GetPart());
    return nullptr;
}

}  // namespace tagcompare

// ---- the list -------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTagCompareList, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_MESSAGE_MAP()

void CTagCompareList::SetRows(const std::vector<model::TagChangeRecord*>& rows, bool hideCompatible) {
    rows_.clear();
    for (model::TagChangeRecord* row : rows)
        if (row && !(hideCompatible && row->asciiAgrees)) rows_.push_back(row);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    while (DeleteColumn(0)) {
    }
    RECT client{};
    GetClientRect(&client);
    const int width = (client.right - client.left - ::GetSystemMetrics(SM_CXVSCROLL)) / tagcompare::kColumnCount;
    for (int column = 0; column < tagcompare::kColumnCount; ++column)
        InsertColumn(column, tagcompare::ColumnTitle(column).c_str(), LVCFMT_LEFT, width);
    fill();
}

void CTagCompareList::fill() {
    DeleteAllItems();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const model::TagChangeRecord& row = *rows_[i];
        const int item = InsertItem(static_cast<int>(i), tagcompare::ColumnText(row, 0).c_str());
        for (int column = 1; column < tagcompare::kColumnCount; ++column)
            SetItemText(item, column, tagcompare::ColumnText(row, column).c_str());
        SetItemData(item, reinterpret_cast<DWORD_PTR>(rows_[i]));
    }
    if (!rows_.empty()) SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

int CALLBACK CTagCompareList::compareItems(LPARAM first, LPARAM second, LPARAM list) {
    const auto* self = reinterpret_cast<const CTagCompareList*>(list);
    const std::string a = tagcompare::ColumnText(*reinterpret_cast<const model::TagChangeRecord*>(first), self->sortColumn_);
    const std::string b = tagcompare::ColumnText(*reinterpret_cast<const model::TagChangeRecord*>(second), self->sortColumn_);
    const int order = std::strcmp(a.c_str(), b.c_str());
    return self->ascending_ ? order : -order;
}

void CTagCompareList::SortByColumn(int column) {
    if (column < 0 || column >= tagcompare::kColumnCount) return;
    if (column == sortColumn_) ascending_ = !ascending_;
    else ascending_ = true;
    sortColumn_ = column;
    SortItems(&CTagCompareList::compareItems, reinterpret_cast<DWORD_PTR>(this));
}

void CTagCompareList::OnColumnClick(NMHDR* header, LRESULT* result) {
    *result = 0;
    SortByColumn(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
}

std::vector<model::TagChangeRecord*> CTagCompareList::SelectedRows() const {
    std::vector<model::TagChangeRecord*> rows;
    POSITION position = GetFirstSelectedItemPosition();
    while (position) rows.push_back(reinterpret_cast<model::TagChangeRecord*>(GetItemData(GetNextSelectedItem(position))));
    return rows;
}

void CTagCompareList::RemoveRows(const std::vector<model::TagChangeRecord*>& rows) {
    for (int item = GetItemCount() - 1; item >= 0; --item) {
        auto* row = reinterpret_cast<model::TagChangeRecord*>(GetItemData(item));
        if (std::find(rows.begin(), rows.end(), row) != rows.end()) DeleteItem(item);
    }
}

std::string CTagCompareList::SelectedText() const {
    std::string text;
    for (int column = 0; column < tagcompare::kColumnCount; ++column) (text += tagcompare::ColumnTitle(column)) += '\t';
    text += "\r\n\n";
    POSITION position = GetFirstSelectedItemPosition();
    while (position) {
        const int item = GetNextSelectedItem(position);
        for (int column = 0; column < tagcompare::kColumnCount; ++column) (text += GetItemText(item, column).str()) += '\t';
        text += "\r\n";
    }
    return text;
}

void CTagCompareList::CopySelected(COleDataSource& source) const {
    const std::string text = SelectedText();
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!block) return;
    if (void* bytes = ::GlobalLock(block)) {
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        ::GlobalUnlock(block);
    }
    source.CacheGlobalData(CF_TEXT, block);
}

// ---- the pages ------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTagRowsPage, CResizePropertyPage)
    ON_NOTIFY(NM_RCLICK, IDC_TAG_COMPARE_LIST, OnListRightClick)
    ON_COMMAND(ID_TAG_UPDATE_FIELD, OnUpdateField)
    ON_COMMAND(ID_TAG_UPDATE_DATABASE, OnUpdateDatabase)
    ON_COMMAND(ID_COPY_TO_CLIPBOARD, OnCopyToClipboard)
END_MESSAGE_MAP()

CTagRowsPage::CTagRowsPage(TagValidationRows& manager, std::vector<model::TagChangeRecord*> rows, bool hideCompatible,
                           UINT captionId, bool fieldPage)
    : CResizePropertyPage(IDD_FIELD_TAGS, captionId),
      manager_(manager),
      rows_(std::move(rows)),
      hideCompatible_(hideCompatible),
      fieldPage_(fieldPage) {}

BOOL CTagRowsPage::OnInitDialog() {
    CResizePropertyPage::OnInitDialog();
    SetDlgItemText(IDC_TAG_COMPARE_TEXT, (Text(IDS_TAG_PAGE_INSTRUCTION) + manager_.DatabasePath()).c_str());
    // The list is ours before the resizing engine takes it by its handle.
    list_.SubclassDlgItem(IDC_TAG_COMPARE_LIST, this);
    m_resize.SetResize(IDC_TAG_COMPARE_LIST, 0, 0, 1, 1);
    list_.SetRows(rows_, fieldPage_ && hideCompatible_);
    return TRUE;
}

BOOL CTagRowsPage::OnApply() {
    manager_.ApplyRows(rows_);
    return CResizePropertyPage::OnApply();
}

bool CTagRowsPage::CanUpdateField() const {
    const auto selected = list_.SelectedRows();
    return !selected.empty() && std::all_of(selected.begin(), selected.end(), [](const model::TagChangeRecord* row) {
        return row->tag.has_value() && row->asciiAgrees;
    });
}

bool CTagRowsPage::CanUpdateDatabase() const {
    const auto selected = list_.SelectedRows();
    if (selected.empty()) return false;
    if (!fieldPage_) return true;
    return std::all_of(selected.begin(), selected.end(),
                       [](const model::TagChangeRecord* row) { return row->databaseUpdateAllowed; });
}

void CTagRowsPage::OnUpdateField() {
    if (!CanUpdateField()) return;
    const auto selected = list_.SelectedRows();
    for (model::TagChangeRecord* row : selected) {
        row->updateField = true;
        row->updateDatabase = false;
    }
    SetModified(TRUE);
    list_.RemoveRows(selected);
}

void CTagRowsPage::OnUpdateDatabase() {
    if (!CanUpdateDatabase()) return;
    const auto selected = list_.SelectedRows();
    auto sameTag = [&](const model::TagChangeRecord* row) {
        return std::any_of(selected.begin(), selected.end(),
                           [&](const model::TagChangeRecord* chosen) { return chosen->tagName == row->tagName; });
    };
    // Another row of the tag that takes the database's values would now
    // have its tag overwritten: the user decides first.
    const bool overrides = std::any_of(rows_.begin(), rows_.end(),
                                       [&](const model::TagChangeRecord* row) { return row->updateField && sameTag(row); });
    if (overrides && ::MessageBox(GetSafeHwnd(), Text(IDS_TAG_UPDATE_OTHERS).c_str(), nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    std::vector<model::TagChangeRecord*> removed = selected;
    for (model::TagChangeRecord* row : rows_) {
        if (!sameTag(row)) continue;
        row->updateDatabase = true;
        row->updateField = false;
        if (std::find(selected.begin(), selected.end(), row) == selected.end()) {
            row->takenOver = true;
            removed.push_back(row);
        }
    }
    SetModified(TRUE);
    list_.RemoveRows(removed);
}

void CTagRowsPage::OnCopyToClipboard() {
    if (list_.GetSelectedCount() == 0) return;
    COleDataSource source;
    list_.CopySelected(source);
    source.SetClipboard();
}

void CTagRowsPage::OnListRightClick(NMHDR*, LRESULT* result) {
    *result = 0;
    const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(IDR_TAG_COMPARE_MENU), RT_MENU);
    HMENU menu = ::LoadMenu(module, MAKEINTRESOURCE(IDR_TAG_COMPARE_MENU));
    if (!menu) return;
    HMENU popup = ::GetSubMenu(menu, 0);
    auto enable = [&](UINT command, bool on) { ::EnableMenuItem(popup, command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
    enable(ID_TAG_UPDATE_FIELD, CanUpdateField());
    enable(ID_TAG_UPDATE_DATABASE, CanUpdateDatabase());
    enable(ID_COPY_TO_CLIPBOARD, list_.GetSelectedCount() > 0);
    POINT at{};
    ::GetCursorPos(&at);
    ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, at.x, at.y, 0, GetSafeHwnd(), nullptr);
    ::DestroyMenu(menu);
}

CFieldTagsPpg::CFieldTagsPpg(TagValidationRows& manager, bool hideCompatible)
    : CTagRowsPage(manager, manager.FieldRows(), hideCompatible, 0, true) {}

CGlobalTagsPpg::CGlobalTagsPpg(TagValidationRows& manager)
    : CTagRowsPage(manager, manager.OtherRows(), false, IDS_TAG_GLOBAL_PAGE, false) {}

// ---- the sheet ------------------------------------------------------------

CTagValidationSheet::CTagValidationSheet(TagValidationRows& manager, bool hideCompatible, CWnd* parent, UINT firstPage)
    : CResizePropertySheet(IDS_TAG_VALIDATION_CAPTION, parent, firstPage) {
    if (!manager.FieldRows().empty()) AddPage(fieldPage_ = new CFieldTagsPpg(manager, hideCompatible));
    if (!manager.OtherRows().empty()) AddPage(globalPage_ = new CGlobalTagsPpg(manager));
}

CTagValidationSheet::~CTagValidationSheet() {
    delete fieldPage_;
    delete globalPage_;
}

// ---- the options dialog ---------------------------------------------------

BEGIN_MESSAGE_MAP(CTagOptionDlg, CDialog)
    ON_BN_CLICKED(IDC_TAG_UPDATE_ALL, OnChoice)
    ON_BN_CLICKED(IDC_TAG_UPDATE_SELECTED, OnChoice)
END_MESSAGE_MAP()

CTagOptionDlg::CTagOptionDlg(TagValidationRows& manager, CWnd* parent)
    : CDialog(IDD_TAG_OPTION, parent), manager_(manager) {}

BOOL CTagOptionDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CheckRadioButton(IDC_TAG_UPDATE_SELECTED, IDC_TAG_UPDATE_ALL,
                     m_nChoice == kUpdateSelected ? IDC_TAG_UPDATE_SELECTED : IDC_TAG_UPDATE_ALL);
    OnChoice();
    return TRUE;
}

void CTagOptionDlg::OnChoice() {
    const bool selected = IsDlgButtonChecked(IDC_TAG_UPDATE_SELECTED) == BST_CHECKED;
    SetDlgItemText(IDC_TAG_OPTION_EXPLAIN,
                   Text(selected ? IDS_TAG_UPDATE_SELECTED_EXPLAIN : IDS_TAG_UPDATE_ALL_EXPLAIN).c_str());
}

void CTagOptionDlg::OnOK() {
    m_nChoice = IsDlgButtonChecked(IDC_TAG_UPDATE_SELECTED) == BST_CHECKED ? kUpdateSelected : kUpdateAll;
    CDialog::OnOK();
}

int RunTagOptionDialog(TagValidationRows& manager, CWnd* parent) {
    CTagOptionDlg dialog(manager, parent);
    return dialog.DoModal() == IDOK ? dialog.m_nChoice : -1;
}

INT_PTR RunTagValidationSheet(TagValidationRows& manager, bool hideCompatible, CWnd* parent) {
    CTagValidationSheet sheet(manager, hideCompatible, parent);
    return sheet.DoModal();
}
