#include "catalogues/CPavCatWnd.h"

#include <cerrno>
#include <filesystem>

#include "afx/Exceptions.h"

#include "afxui/CFileDialog.h"
#include "catalogues/CGraphLibCatMgr.h"
#include "catalogues/CatalogueString.h"
#include "catalogues/resource.h"
#include "win32/file.h"
#include "win32/path.h"
#include "win32ui/clipboard.h"
#include "win32/messagebox.h"

namespace {

// The path (or file title) cut before its last point.
CString withoutExtension(const CString& path) {
    const int point = path.ReverseFind('.');
    const int separator = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return point > separator ? path.Left(point) : path;
}

}  // namespace

int CPavCatWnd::AskNewCatalogueFile(CCatalogue* catalogue) {
    if (!catalogue) return -1;
    const CString filter = CatalogueString(IDS_CATALOG_FILTER_NAME) + "|" + CatalogueString(IDS_CATALOG_FILTER_PATTERN) + "||";
    CFileDialog dialog(FALSE, CatalogueString(IDS_CATALOG_EXTENSION).GetString(), nullptr,
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN, filter.GetString(), this);
    // The dialog opens in the folder where the catalogue will live, which may not be there yet.
    std::error_code ignored;
    std::filesystem::create_directories(win32::resolvePath(m_strFolder.GetString()), ignored);
    dialog.m_strInitialDir = m_strFolder;
    if (dialog.DoModal() != IDOK) return -1;
    const CString path = dialog.GetPathName();
    catalogue->m_strPath = path;
    ::CreateDirectory(withoutExtension(path).GetString(), nullptr);
    const CString title = path.Mid(std::max(path.ReverseFind('\\'), path.ReverseFind('/')) + 1);
    catalogue->m_strTitle = withoutExtension(title);
    return 0;
}

CGraphLibCatMgr* CPavCatWnd::GetPavManager() const { return dynamic_cast<CGraphLibCatMgr*>(m_pManager); }

BOOL CPavCatWnd::EnsureCatalogueFile() {
    CCatalogue* catalogue = m_pManager ? m_pManager->GetActiveCatalogue() : nullptr;
    if (!catalogue) return FALSE;
    if (!catalogue->m_strPath.IsEmpty()) return TRUE;
    if (AskNewCatalogueFile(catalogue) != 0) return FALSE;
    if (CGraphLibCatMgr* manager = GetPavManager()) {
        manager->FillCatalogueCombo();
        manager->Activate(manager->GetCatCount() - 1);
    }
    return TRUE;
}

BOOL CPavCatWnd::InsertAndSave(CCatalogueOb* object, int index, bool undoPoint) {
    CCatalogue* catalogue = m_pManager->GetActiveCatalogue();
    if (!catalogue) {
        delete object;
        return FALSE;
    }
    if (undoPoint) m_pManager->PrepareForUndo();
    const int at = (index < 0 || index > catalogue->GetSize()) ? catalogue->GetSize() : index;
    catalogue->InsertAt(at, object);
    errno = 0;
    if (m_pManager->Save(-1) < 0) {
        const int cause = errno;
        m_pManager->Undo();
        // The object is gone again: the user is told that it was not kept, once
        // for a command however many objects it brought.
        if (!m_bSaveRefusalTold) {
            m_bSaveRefusalTold = true;
            CFileException refused(cause != 0 ? CFileException::OsErrorToException(cause) : CFileException::generic, cause,
                                   catalogue->m_strPath.GetString());
            refused.ReportError();
        }
        return FALSE;
    }
    RecalcRows();
    SelectItem(at);
    return TRUE;
}

BOOL CPavCatWnd::ExportSelected(LPCSTR defaultExtension, LPCSTR filter) {
    CFileDialog dialog(FALSE, defaultExtension, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
    dialog.m_strInitialDir = m_strFolder;
    if (dialog.DoModal() != IDOK) return FALSE;
    const CCatalogueOb* object = m_pCatalogue ? m_pCatalogue->GetAt(m_nSelected) : nullptr;
    if (!object) return FALSE;
    const CString source = object->GetDataFileName(0);
    if (source.IsEmpty() || !::CopyFile(source.GetString(), dialog.GetPathName().GetString(), TRUE)) {
        ShowMessage(IDS_CANNOT_OVERWRITE);
        return FALSE;
    }
    return TRUE;
}

void CPavCatWnd::ShowMessage(UINT id) {
    ::MessageBox(nullptr, CatalogueString(id).GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
}

void CPavCatWnd::UpdateUI(UINT id, CCmdUI* cmdUI) {
    if (id == ID_CAT_PASTE) {
        auto* query = dynamic_cast<CCatPasteQuery*>(cmdUI);
        if (query && query->m_nIndex == CCatPasteQuery::kQueryIndex) {
            if (query->m_pData)
                query->m_nIndex = DoPasteItem(query->m_pData, m_pCatalogue ? m_pCatalogue->GetSize() : 0) ? 1 : 0;
            else
                query->m_nIndex = IsChangeable() ? 1 : 0;
            return;
        }
        COleDataObject clipboard = ClipboardData();
        cmdUI->Enable(IsChangeable() && m_pManager->CanPaste(&clipboard));
        return;
    }
    if (id == ID_CAT_RENAME) {
        cmdUI->Enable(m_pCatalogue && m_pCatalogue->GetAt(m_nSelected) != nullptr);
        return;
    }
    CCatWnd::UpdateUI(id, cmdUI);
}
