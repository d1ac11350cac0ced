/*
 * Runs the dialogs in which a macro's target object is picked from a page, and hands the chosen
 * object number back to the caller. Each PageObjectChoice call seeds a dialog with the present
 * number, runs it modally and reads the number back on OK. The shared base dialog fills the list
 * through listPage, which ends in showRow; later selections reach showRow through OnItemChanged.
 * The row vector owns the object views, while the list items and the preview window hold plain
 * pointers into it, so those must go before the views do.
 */
#include "shell/document/ObjectChoiceDialogs.h"

#include <cstdio>
#include <string>

#include "model/chunks/ObDataChunkVector.h"
#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "objbase/ObPreviewWnd.h"
#include "kernel/objects/ObjectKindTable.h"
#include "pageview/commands/PageCmdHost.h"
#include "kernel/objects/PanelWindow.h"
#include "kernel/objects/PavOb.h"

namespace {

// Objects of this kind are left out of the list, so they can't be chosen.
constexpr BYTE kGroupKind = 34;
// Page numbers from here up belong to special pages; CShowHideMacroDlg doesn't list them.
constexpr int kFirstSpecialCommand = 32812;

CString loadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

// The part after the newline, or the whole text.
CString shownPart(const CString& text) {
    // For "Long\nShort" the newline is at 4, so Mid(5) gives "Short". Find returns -1 when there
    // is none.
    const int newline = text.Find('\n');
    return newline >= 0 ? text.Mid(newline + 1) : text;
}

CWnd* parentOf(HWND parent) { return parent != nullptr ? CWnd::FromHandle(parent) : nullptr; }

}  // namespace

BEGIN_MESSAGE_MAP(CObjectChoiceDlg, CDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_OBJECT_LIST, OnItemChanged)
END_MESSAGE_MAP()

CObjectChoiceDlg::CObjectChoiceDlg(UINT templateId, PageCmdHost* document, int idColumnWidth, CWnd* parent)
    : CDialog(templateId, parent), m_pDoc(document), m_nIdColumnWidth(idColumnWidth) {}

CObjectChoiceDlg::~CObjectChoiceDlg() { releaseRows(); }

void CObjectChoiceDlg::releaseRows() {
    // The preview was built on a raw pointer to a view in m_rows, so it goes before the rows are
    // cleared. The handle test covers a preview whose window has already gone with the dialog.
    if (m_pPreview && m_pPreview->m_hWnd != nullptr) m_pPreview->DestroyWindow();
    m_pPreview.reset();
    m_rows.clear();
}

BOOL CObjectChoiceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // If the list control can't be attached, m_list keeps a null handle and listPage later returns
    // at once.
    if (m_list.m_hWnd == nullptr && !m_list.SubclassDlgItem(IDC_OBJECT_LIST, this)) return TRUE;
    CListCtrl* list = &m_list;
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    const CString columns = loadText(IDS_OBJECT_LIST_COLUMNS);
    // One resource string holds both headings: "Object;No" splits at 6 into "Object" and "No".
    // Without a semicolon both built-in headings are used.
    const int split = columns.Find(';');
    list->InsertColumn(0, split >= 0 ? columns.Left(split).GetString() : "Type", LVCFMT_LEFT, 120);
    list->InsertColumn(1, split >= 0 ? columns.Mid(split + 1).GetString() : "ID", LVCFMT_CENTER, m_nIdColumnWidth);
    return TRUE;
}

void CObjectChoiceDlg::listPage(int page) {
    if (m_list.m_hWnd == nullptr) return;
    CListCtrl* list = &m_list;
    // Inserting and selecting rows raises LVN_ITEMCHANGED. The flag keeps OnItemChanged from
    // calling showRow while m_rows is still being filled.
    m_bFilling = true;
    // The items go first, as their data points to the views that releaseRows frees.
    list->DeleteAllItems();
    releaseRows();
    m_nPage = page;
    CPageVector* pages = m_pDoc != nullptr ? m_pDoc->GetPageVector() : nullptr;
    CPageData* data = pages != nullptr ? pages->FindPage(page) : nullptr;
    CObDataChunkVector objects;
    if (data != nullptr) data->CollectObjects(objects);
    // Row 0 is the fallback when m_nObjectId isn't on this page. With numbers 4, 9 and 12 listed
    // and 9 wanted, row 1 is chosen.
    int chosen = 0;
    for (CObDataChunk* object : objects) {
        if (object == nullptr || object->GetKindCode() == kGroupKind) continue;
        std::unique_ptr<CPavOb> view = CreateEditorObject(object);
        if (!view) continue;
        // The row is the index the view will get in m_rows, and showRow relies on that match.
        // Skipped objects use up no row.
        const int row = static_cast<int>(m_rows.size());
        list->InsertItem(row, shownPart(object->GetTypeName().c_str()).GetString());
        char number[16];
        std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(object->GetNumber()));
        list->SetItemText(row, 1, number);
        list->SetItemData(row, reinterpret_cast<DWORD_PTR>(view.get()));
        if (object->GetNumber() == m_nObjectId) chosen = row;
        m_rows.push_back(std::move(view));
    }
    if (!m_rows.empty()) list->SetItemState(chosen, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_bFilling = false;
    // The notification from the selection above was ignored because of m_bFilling, so the row is
    // shown by hand; -1 clears the details.
    showRow(m_rows.empty() ? -1 : chosen);
    // On an empty page m_nObjectId still holds the earlier number, so OK is disabled.
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(!m_rows.empty());
}

// The chosen number, the preview over the placeholder, and the cell.
void CObjectChoiceDlg::showRow(int row) {
    if (m_pPreview && m_pPreview->m_hWnd != nullptr) m_pPreview->DestroyWindow();
    m_pPreview.reset();
    CWnd* placeholder = GetDlgItem(IDC_OBJECT_PREVIEW);
    // Covers the -1 that listPage passes for an empty page. The number isn't touched here.
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        if (placeholder != nullptr) placeholder->ShowWindow(SW_SHOW);
        SetDlgItemText(IDC_OBJECT_ROW, "");
        SetDlgItemText(IDC_OBJECT_COL, "");
        return;
    }
    CPavOb* view = m_rows[static_cast<std::size_t>(row)].get();
    CObDataChunk* chunk = view->GetChunk();
    // Showing a row is what makes it the choice: GetObjectId returns this number after OK, even if
    // the user never clicked in the list.
    m_nObjectId = chunk->GetNumber();
    const model::Rect cells = chunk->GetRectInCells();
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(cells.top));
    SetDlgItemText(IDC_OBJECT_ROW, text);
    std::snprintf(text, sizeof text, "%d", static_cast<int>(cells.left));
    SetDlgItemText(IDC_OBJECT_COL, text);
    if (placeholder == nullptr) return;
    CRect area;
    placeholder->GetWindowRect(&area);
    // GetWindowRect gives screen coordinates, but a child window is placed in its parent's client
    // coordinates.
    ScreenToClient(&area);
    placeholder->ShowWindow(SW_HIDE);
    m_pPreview = std::make_unique<CObPreviewWnd>(view);
    // The ID differs from the placeholder's, so GetDlgItem(IDC_OBJECT_PREVIEW) still finds the
    // placeholder on the next call.
    m_pPreview->CreateEx(0, "AfxFrameOrView", "", WS_CHILD | WS_VISIBLE | WS_BORDER, area, this, IDC_OBJECT_PREVIEW + 1);
}

void CObjectChoiceDlg::OnItemChanged(NMHDR* header, LRESULT* result) {
    *result = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    // Moving the selection notifies for the row that loses it and the row that gains it; only the
    // latter counts. Clearing the selection therefore leaves the last object chosen.
    if (m_bFilling || (change->uNewState & LVIS_SELECTED) == 0) return;
    showRow(change->iItem);
}

// ---- CShowHideMacroDlg ----

CShowHideMacroDlg::CShowHideMacroDlg(PageCmdHost* document, int opcode, DWORD objectId, CWnd* parent)
    : CObjectChoiceDlg(IDD_SHOW_HIDE_OBJECT, document, 40, parent), m_nOpcode(opcode) {
    m_nObjectId = objectId;
}

// An ordinary page the primitive carries is listed; else (none, or the
// power-up list's special page) the page being edited.
BOOL CShowHideMacroDlg::OnInitDialog() {
    CObjectChoiceDlg::OnInitDialog();
    SetWindowText(loadText(m_nOpcode == 161 ? IDS_DISPLAY_OBJECT : IDS_HIDE_OBJECT).GetString());
    int page = m_pDoc != nullptr ? m_pDoc->GetDisplayPage() : 1;
    const int count = m_pDoc != nullptr ? m_pDoc->GetDisplayPageCount() : 0;
    // With 5 pages, owner page 3 is listed, while 0, 6 or 32812 leaves the displayed page. Without
    // a document count is 0, so page 1 stays.
    if (m_nOwnerPage >= 1 && m_nOwnerPage < kFirstSpecialCommand && m_nOwnerPage <= count) page = m_nOwnerPage;
    listPage(page);
    return TRUE;
}

// ---- CMacroDlgPositionOnObject ----

BEGIN_MESSAGE_MAP(CMacroDlgPositionOnObject, CObjectChoiceDlg)
    ON_CBN_SELCHANGE(IDC_PAGE_NAME_COMBO, OnPageNameChosen)
    ON_CBN_SELCHANGE(IDC_PAGE_NUMBER_COMBO, OnPageNumberChosen)
END_MESSAGE_MAP()

CMacroDlgPositionOnObject::CMacroDlgPositionOnObject(PageCmdHost* document, CWnd* parent)
    : CObjectChoiceDlg(IDD_POSITION_ON_OBJECT, document, 30, parent) {}

BOOL CMacroDlgPositionOnObject::OnInitDialog() {
    CObjectChoiceDlg::OnInitDialog();
    CPageVector* pages = m_pDoc != nullptr ? m_pDoc->GetPageVector() : nullptr;
    const int count = m_pDoc != nullptr ? m_pDoc->GetDisplayPageCount() : 0;
    // Both combo boxes are filled in page order, and the rest of the class relies on page n being
    // at index n - 1.
    for (int page = 1; page <= count; ++page) {
        const std::string name = pages != nullptr ? pages->GetPageDisplayName(page) : std::string();
        SendDlgItemMessage(IDC_PAGE_NAME_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        char number[16];
        std::snprintf(number, sizeof number, "%d ", page);
        SendDlgItemMessage(IDC_PAGE_NUMBER_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(number));
    }
    const int current = m_pDoc != nullptr ? m_pDoc->GetDisplayPage() : 1;
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the list has to be filled explicitly below.
    SendDlgItemMessage(IDC_PAGE_NAME_COMBO, CB_SETCURSEL, static_cast<WPARAM>(current - 1));
    SendDlgItemMessage(IDC_PAGE_NUMBER_COMBO, CB_SETCURSEL, static_cast<WPARAM>(current - 1));
    listPage(current);
    return TRUE;
}

void CMacroDlgPositionOnObject::choosePage(int index) {
    // CB_GETCURSEL returns -1 when nothing is selected.
    if (index < 0) return;
    // Sets both boxes, whichever one the user changed, to keep name and number in step. This can't
    // call the handlers again, since setting the selection by message doesn't notify.
    SendDlgItemMessage(IDC_PAGE_NAME_COMBO, CB_SETCURSEL, static_cast<WPARAM>(index));
    SendDlgItemMessage(IDC_PAGE_NUMBER_COMBO, CB_SETCURSEL, static_cast<WPARAM>(index));
    listPage(index + 1);
}

void CMacroDlgPositionOnObject::OnPageNameChosen() {
    choosePage(static_cast<int>(SendDlgItemMessage(IDC_PAGE_NAME_COMBO, CB_GETCURSEL)));
}

void CMacroDlgPositionOnObject::OnPageNumberChosen() {
    choosePage(static_cast<int>(SendDlgItemMessage(IDC_PAGE_NUMBER_COMBO, CB_GETCURSEL)));
}

// ---- PageObjectChoice ----

bool PageObjectChoice::SelectShowHideObject(HWND parent, int opcode, int ownerPage, DWORD& objectId) {
    CShowHideMacroDlg dialog(m_pDoc, opcode, objectId, parentOf(parent));
    // Must come before DoModal, because OnInitDialog picks the page from it.
    dialog.SetOwnerPage(ownerPage);
    // On cancel objectId keeps the caller's value.
    if (dialog.DoModal() != IDOK) return false;
    objectId = dialog.GetObjectId();
    return true;
}

bool PageObjectChoice::SelectFieldByObject(HWND parent, int, DWORD& objectId) {
    CMacroDlgPositionOnObject dialog(m_pDoc, parentOf(parent));
    // Seeds the number that listPage looks for when it preselects a row.
    dialog.SetObjectId(objectId);
    if (dialog.DoModal() != IDOK) return false;
    objectId = dialog.GetObjectId();
    return true;
}
