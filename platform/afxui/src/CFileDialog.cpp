/*
 * Shows the file dialog and keeps both its settings and its results in the same CFileDialog
 * members. DoModal passes the object to an installed presenter or else to the Qt dialog, which
 * copies the members into a request and writes the choice back on success. GetPathNames is meant
 * to be read after that.
 */
#include "afxui/CFileDialog.h"

#include <string>

#include "ModalOwner.h"
#include "win32ui/filedialog_qt.h"

namespace {

// A static inside the function is built on first use, so a presenter can be installed even during
// static initialisation.
FileDialogPresenter& presenter() {
    static FileDialogPresenter current;
    return current;
}

INT_PTR showQtDialog(CFileDialog& dialog) {
    win32::FileDialogRequest request;
    // Without a parent, the main window owns it, as with every class library dialog.
    request.owner = afxui::modalOwner(AfxHwndOf(dialog.m_pParentWnd));
    request.open = dialog.m_bOpenFileDialog != FALSE;
    request.title = dialog.m_strTitle.GetString();
    for (const auto& [name, pattern] : dialog.m_filters) request.filters.emplace_back(name.GetString(), pattern.GetString());
    request.filterIndex = static_cast<DWORD>(dialog.m_nFilterIndex > 0 ? dialog.m_nFilterIndex : 0);
    request.file = dialog.m_strFileName.GetString();
    request.flags = dialog.m_dwFlags;
    request.defaultExtension = dialog.m_strDefExt.GetString();
    // Multiple selection applies only when opening; a save dialog takes the single-file path
    // below, whatever the flag says.
    if (request.open && (dialog.m_dwFlags & OFN_ALLOWMULTISELECT) != 0) {
        const auto files = win32::ShowQtFileDialogFiles(request, dialog.m_strInitialDir.GetString());
        if (!files || files->empty()) return IDCANCEL;
        dialog.SetChosenPaths(*files);
        return dialog.m_selection.empty() ? IDCANCEL : IDOK;
    }
    const auto chosen = win32::ShowQtFileDialog(request, dialog.m_strInitialDir.GetString());
    if (!chosen) return IDCANCEL;
    dialog.m_strFileName = chosen->path.c_str();
    dialog.m_nFilterIndex = static_cast<int>(chosen->filterIndex);
    // Just the read-only bit follows the user's choice; the other flags stay as given.
    dialog.m_dwFlags = chosen->readOnly ? (dialog.m_dwFlags | OFN_READONLY) : (dialog.m_dwFlags & ~DWORD{OFN_READONLY});
    return IDOK;
}

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defaultExt, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent)
    : m_bOpenFileDialog(openFileDialog), m_dwFlags(flags), m_strDefExt(defaultExt ? defaultExt : ""),
      m_strFileName(fileName ? fileName : ""), m_pParentWnd(parent) {
    if (filter != nullptr) SetFilterText(filter);
}

// The text must not be null. "Text (*.txt)|*.txt||" splits into the name, the pattern and an empty
// part, which makes one filter; an odd part left at the end is ignored.
void CFileDialog::SetFilterText(LPCSTR filter) {
    m_filters.clear();
    std::vector<std::string> parts;
    std::string part;
    for (const char* at = filter; *at != '\0'; ++at) {
        if (*at == '|') {
            parts.push_back(part);
            part.clear();
        } else {
            part += *at;
        }
    }
    if (!part.empty()) parts.push_back(part);
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty()) break;
        m_filters.emplace_back(CString(parts[i].c_str()), CString(parts[i + 1].c_str()));
    }
}

// Without a stored multiple selection the result is the single file name, or an empty list if
// there is none.
std::vector<CString> CFileDialog::GetPathNames() const {
    std::vector<CString> paths;
    if ((m_dwFlags & OFN_ALLOWMULTISELECT) != 0 && !m_selection.empty()) {
        for (const std::string& path : win32::parseFileSelection(m_selection.data(), m_selection.size()))
            paths.emplace_back(path.c_str());
        return paths;
    }
    if (!m_strFileName.IsEmpty()) paths.push_back(m_strFileName);
    return paths;
}

void CFileDialog::SetChosenPaths(const std::vector<std::string>& paths) {
    m_selection = win32::formatFileSelection(paths);
    // The first chosen path doubles as the single file name.
    m_strFileName = m_selection.empty() ? CString() : CString(paths.front().c_str());
}

INT_PTR CFileDialog::DoModal() { return presenter() ? presenter()(*this) : showQtDialog(*this); }

// The previous presenter is returned so the caller can put it back; installing an empty one brings
// back the Qt dialog.
FileDialogPresenter AfxSetFileDialogPresenter(FileDialogPresenter next) {
    return std::exchange(presenter(), std::move(next));
}
