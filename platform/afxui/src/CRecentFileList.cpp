/*
 * Keeps a most-recent-first list of file paths, loads and stores it through the application's
 * profile, and shows it as numbered menu items. Slots in the profile are numbered from 1, while
 * indexes in memory start at 0. ReadList replaces whatever the list holds, and changes made by Add
 * or Remove reach the profile only when WriteList runs.
 */
#include "afxui/CRecentFileList.h"

#include <algorithm>
#include <strings.h>

#include "afxui/CCmdUI.h"
#include "afxui/CWinApp.h"
#include "afxui/CWnd.h"

namespace {

CString EntryName(const CString& format, int number) {
    CString name;
    name.Format(format.GetString(), number);
    return name;
}

int LastSeparator(const CString& path) { return std::max(path.ReverseFind('\\'), path.ReverseFind('/')); }

}  // namespace

CRecentFileList::CRecentFileList(UINT start, LPCSTR section, LPCSTR entryFormat, int size, int maxDisplayLength)
    : m_nStart(start), m_strSection(section), m_strEntryFormat(entryFormat), m_nSize(std::max(size, 0)),
      m_nMaxDisplayLength(maxDisplayLength) {}

// An index outside the list gives an empty string, which WriteList relies on for slots past the
// last file.
CString CRecentFileList::operator[](int index) const {
    return index >= 0 && index < GetCount() ? m_files[static_cast<std::size_t>(index)] : CString();
}

void CRecentFileList::Add(LPCSTR path) {
    if (path == nullptr || *path == '\0' || m_nSize == 0) return;
    const CString file(path);
    // Paths are compared without regard to case, so adding a known file again moves it to the
    // front with its new spelling.
    m_files.erase(std::remove_if(m_files.begin(), m_files.end(),
                                 [&](const CString& known) { return strcasecmp(known.GetString(), path) == 0; }),
                  m_files.end());
    m_files.insert(m_files.begin(), file);
    if (GetCount() > m_nSize) m_files.resize(static_cast<std::size_t>(m_nSize));
}

void CRecentFileList::Remove(int index) {
    if (index >= 0 && index < GetCount()) m_files.erase(m_files.begin() + index);
}

void CRecentFileList::ReadList() {
    m_files.clear();
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return;
    for (int i = 1; i <= m_nSize; ++i) {
        const CString file = app->GetProfileString(m_strSection.GetString(), EntryName(m_strEntryFormat, i).GetString());
        // Empty slots are skipped, so files after a gap move up and the list stays contiguous.
        if (!file.IsEmpty()) m_files.push_back(file);
    }
}

void CRecentFileList::WriteList() {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return;
    // All m_nSize slots are visited, not just the filled ones, so entries left from a longer list
    // do not keep their old paths.
    for (int i = 1; i <= m_nSize; ++i) {
        const CString file = (*this)[i - 1];
        app->WriteProfileString(m_strSection.GetString(), EntryName(m_strEntryFormat, i).GetString(),
                                file.IsEmpty() ? nullptr : file.GetString());
    }
}

// Tries the full path, then the first part with the file name, then the name cut to the limit.
// With a limit of 20, C:\work\reports\file.txt (24 characters) becomes C:\...\file.txt (15); with
// a limit of 10 only file.txt is left.
CString CRecentFileList::GetDisplayName(int index) const {
    const CString path = (*this)[index];
    if (path.GetLength() <= m_nMaxDisplayLength) return path;
    const int last = LastSeparator(path);
    const CString name = last >= 0 ? path.Mid(last + 1) : path;
    const int firstEnd = path.FindOneOf("\\/");
    // With a single separator there is no middle part to leave out.
    if (firstEnd >= 0 && firstEnd < last) {
        const CString shortened = path.Left(firstEnd) + "\\...\\" + name;
        if (shortened.GetLength() <= m_nMaxDisplayLength) return shortened;
    }
    return name.Left(m_nMaxDisplayLength);
}

void CRecentFileList::UpdateMenu(CCmdUI* ui, UINT firstId) const {
    if (ui->m_pMenu == nullptr) {
        ui->Enable(GetCount() > 0);
        return;
    }
    const HMENU menu = ui->m_pMenu->m_hMenu;
    const UINT first = firstId + m_nStart;
    // The item with the first id stays as the anchor: it is rewritten below, or disabled when the
    // list is empty. The others go, so repeated updates do not pile up items.
    for (int i = 1; i < m_nSize; ++i) ::DeleteMenu(menu, first + static_cast<UINT>(i), MF_BYCOMMAND);
    if (GetCount() == 0) {
        ui->Enable(FALSE);
        return;
    }
    for (int i = 0; i < GetCount(); ++i) {
        CString text;
        text.Format("&%d %s", i + 1, GetDisplayName(i).GetString());
        const UINT id = first + static_cast<UINT>(i);
        const UINT at = ui->m_nIndex + static_cast<UINT>(i);
        if (i == 0) ::ModifyMenu(menu, at, MF_BYPOSITION | MF_STRING, id, text.GetString());
        else ::InsertMenu(menu, at, MF_BYPOSITION | MF_STRING, id, text.GetString());
    }
    // The items are set: the menu's update goes on after the last of them.
    ui->m_nIndex += static_cast<UINT>(GetCount() - 1);
    ui->m_bEnableChanged = TRUE;
}
