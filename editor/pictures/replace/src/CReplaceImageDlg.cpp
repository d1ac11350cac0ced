/*
 * Lists the project's bitmaps and collects a replacement image for those the user changes. A new
 * image comes from a file, from the bitmap editor or from the folder confirmation; it is put into
 * the list item first and then stored as a record in the caller's vector. The list items hold bare
 * image handles, while the project or the records own the images, so an item must let go of an
 * image before its record is replaced. A list index is used directly as a position in the
 * project's list, which is why an item is deleted and inserted again at the same index. OK leaves
 * the records to the caller, Cancel empties them.
 */
#include "replace/CReplaceImageDlg.h"

#include <string>

#include "afxui/CWinApp.h"
#include "controls/ChainString.h"
#include "grid/CBrowseDirEdit.h"
#include "modelservices/PanelDescription.h"
#include "replace/CReplaceImageConfirmDlg.h"
#include "replace/PanelImageAdaptation.h"
#include "replace/PictureEditing.h"
#include "replace/resource.h"
#include "win32/messagebox.h"

namespace {

constexpr UINT kIdleUpdateMessage = 0x0363;

// The panel's picture area, for the list's display information.
SIZE PanelPixels(const model::PanelDescription& panel) {
    return SIZE{panel.TextColumns() * panel.CharWidth(), panel.TextRows() * panel.CharHeight()};
}

}  // namespace

// A double click on an item runs the same handler as the replace command.
BEGIN_MESSAGE_MAP(CReplaceImageDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_REPLACE_LIST, OnSelChange)
    ON_CONTROL(LBN_DBLCLK, IDC_REPLACE_LIST, OnReplaceImage)
    ON_COMMAND(IDC_EDIT_IMAGE, OnEditImage)
    ON_COMMAND(IDC_REPLACE_IMAGE, OnReplaceImage)
    ON_COMMAND(IDC_REPLACE_ALL_IMAGES, OnReplaceAllImages)
    ON_UPDATE_COMMAND_UI(IDC_EDIT_IMAGE, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(IDC_REPLACE_IMAGE, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(IDC_REPLACE_ALL_IMAGES, OnUpdateReplaceAllImages)
    ON_MESSAGE(kIdleUpdateMessage, OnIdleUpdate)
    ON_COMMAND(ID_HELP, OnHelp)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CReplaceImageDlg::CReplaceImageDlg(const CBitmapDB* bitmaps, CReplaceBmpDataVector& records, CWnd* parent)
    : CDialog(IDD_REPLACE_IMAGES, parent), m_pBitmaps(bitmaps), m_records(records) {}

BOOL CReplaceImageDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    m_list.SubclassImageListBox(IDC_REPLACE_LIST, this);
    const SIZE pixels = PanelPixels(panel);
    m_list.SetDisplayInfo(pixels, replace::PanelImageDepth(panel), pixels, nullptr);
    if (m_pBitmaps) {
        int index = 0;
        // The items show the project's own handles, not copies.
        for (CBitmapData* bitmap : *m_pBitmaps)
            if (bitmap) m_list.InsertItem(index++, bitmap->GetBitmapName().c_str(), bitmap->GetDibHandle());
    }
    m_toolBar.CreateOver(this, IDC_REPLACE_TOOLBAR_PLACE, IDR_REPLACE_IMAGE_TOOLBAR);
    m_list.SetCurSel(0);
    ShowBitmapInfo();
    m_list.SetFocus();
    // FALSE keeps the focus on the list; TRUE would let the dialog manager move it to the first
    // control.
    return FALSE;
}

// Every prepared image goes with its record.
void CReplaceImageDlg::OnCancel() {
    // Clearing destroys the records and with them their images, so the caller finds an empty
    // vector after Cancel.
    m_records.clear();
    CDialog::OnCancel();
}

// Null when the list has no window yet, when nothing is selected (index -1) or when the index lies
// beyond the project's list. The command handlers and the button states rely on this check.
CBitmapData* CReplaceImageDlg::SelectedBitmap() const {
    const int index = m_list.GetSafeHwnd() ? m_list.GetCurSel() : -1;
    if (!m_pBitmaps || index < 0 || index >= static_cast<int>(m_pBitmaps->size())) return nullptr;
    return (*m_pBitmaps)[static_cast<std::size_t>(index)];
}

// A later image takes the place of the earlier record in the vector, so the order of the records
// does not change. The earlier image is freed here; nothing may still show it.
void CReplaceImageDlg::AddReplacement(CBitmapData* bitmap, HGLOBAL image) {
    for (auto& record : m_records)
        if (record && record->GetFirstBitmap() == bitmap) {
            record = std::make_unique<CReplaceBmpData>(bitmap, image);  // frees the earlier image
            return;
        }
    m_records.push_back(std::make_unique<CReplaceBmpData>(bitmap, image));
}

void CReplaceImageDlg::MergeReplacement(std::unique_ptr<CReplaceBmpData> record) {
    if (!record) return;
    // The erase reads the new record's bitmap and therefore has to come before the move. Unlike
    // AddReplacement, this puts the record at the end.
    std::erase_if(m_records, [&](const auto& held) { return held && held->GetFirstBitmap() == record->GetFirstBitmap(); });
    m_records.push_back(std::move(record));
}

void CReplaceImageDlg::ShowBitmapInfo() {
    const CBitmapData* bitmap = SelectedBitmap();
    const int index = m_list.GetCurSel();
    // The image is read from the list item, not from the bitmap, so the fields describe the
    // replacement: after an 8 pixel wide bitmap is replaced by one of 12, the width shows 12 while
    // the project still holds 8.
    const HGLOBAL image = index >= 0 ? static_cast<HGLOBAL>(m_list.GetItemData(index)) : HGLOBAL{};
    replace::ShowPictureInfo(*this, bitmap ? bitmap->GetBitmapName() : std::string(), image);
    UpdateToolBar();
}

// The index must be a valid position in the project's list; the callers check SelectedBitmap
// first.
void CReplaceImageDlg::ShowReplacement(int index, HGLOBAL image) {
    CBitmapData* bitmap = (*m_pBitmaps)[static_cast<std::size_t>(index)];
    // The old item goes before AddReplacement runs, because that call can free the image the item
    // was showing.
    m_list.DeleteItem(index);
    m_list.InsertItem(index, bitmap->GetBitmapName().c_str(), image);
    m_list.SetCurSel(index);
    AddReplacement(bitmap, image);
    ShowBitmapInfo();
}

// Does nothing before the tool bar has a window.
void CReplaceImageDlg::UpdateToolBar() {
    if (m_toolBar.GetSafeHwnd()) m_toolBar.UpdateButtons(FALSE);
}

void CReplaceImageDlg::OnSelChange() { ShowBitmapInfo(); }

void CReplaceImageDlg::OnReplaceImage() {
    if (!SelectedBitmap()) return;
    const int index = m_list.GetCurSel();
    // 0 means a cancelled dialog or a file that did not load; item and records then stay as they
    // are.
    if (const HGLOBAL image = replace::PictureFromImageFile(this)) ShowReplacement(index, image);
}

void CReplaceImageDlg::OnEditImage() {
    if (!SelectedBitmap()) return;
    const int index = m_list.GetCurSel();
    // Editing starts from the image now shown, so a second edit continues from the first rather
    // than from the project's bitmap.
    const HGLOBAL shown = static_cast<HGLOBAL>(m_list.GetItemData(index));
    if (const HGLOBAL edited = replace::EditPictureInEditor(this, shown)) ShowReplacement(index, edited);
}

void CReplaceImageDlg::OnReplaceAllImages() {
    const std::optional<std::string> folder = grid::AskForFolder(m_strLastFolder.GetString());
    if (!folder) return;
    // One matching file is enough, and the search stops testing files at the first match. Without
    // a bitmap list this stays false, so the code after the check can use the list.
    bool any = false;
    if (m_pBitmaps)
        for (const CBitmapData* bitmap : *m_pBitmaps)
            any = any || (bitmap && !CReplaceImageConfirmDlg::BitmapFileIn(*folder, bitmap->GetBitmapName()).empty());
    if (!any) {
        const CWinApp* app = AfxGetApp();
        ::MessageBox(m_hWnd, controls::LoadChainString(IDS_FOLDER_WITHOUT_BITMAPS), app ? app->m_pszAppName : nullptr,
                     MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Remembered once the folder has a match, even if the confirmation is cancelled afterwards.
    m_strLastFolder = folder->c_str();
    // Holds the new images until they are confirmed; on Cancel it goes out of scope and the
    // records already collected are unaffected.
    CReplaceBmpDataVector confirmed;
    CReplaceImageConfirmDlg confirm(*folder, m_pBitmaps, confirmed, this);
    if (confirm.DoModal() != IDOK) return;
    for (auto& record : confirmed) {
        const int index = record ? m_pBitmaps->IndexOf(record->GetFirstBitmap()) : -1;
        if (index < 0) continue;
        // Same order as in ShowReplacement: the item changes to the new image before
        // MergeReplacement frees an earlier one. The record is moved last because the lines before
        // still read it.
        m_list.DeleteItem(index);
        m_list.InsertItem(index, record->GetFirstBitmap()->GetBitmapName().c_str(), record->GetDib());
        // After several replacements the last one stays selected, and ShowBitmapInfo describes
        // that one.
        m_list.SetCurSel(index);
        MergeReplacement(std::move(record));
    }
    ShowBitmapInfo();
}

void CReplaceImageDlg::OnUpdateNeedsSelection(CCmdUI* ui) { ui->Enable(SelectedBitmap() != nullptr); }

// Needs no selection; whether the folder has usable files is checked after the command is chosen.
void CReplaceImageDlg::OnUpdateReplaceAllImages(CCmdUI* ui) { ui->Enable(TRUE); }

LRESULT CReplaceImageDlg::OnIdleUpdate(WPARAM wParam, LPARAM) {
    if (m_toolBar.GetSafeHwnd()) m_toolBar.UpdateButtons(static_cast<BOOL>(wParam));
    return 0;
}

void CReplaceImageDlg::OnHelp() {
    if (CWnd* main = AfxGetMainWnd()) main->WinHelp(kHelpContext);
}

LRESULT CReplaceImageDlg::OnCommandHelp(WPARAM, LPARAM) {
    OnHelp();
    // TRUE reports the help request as handled.
    return TRUE;
}
