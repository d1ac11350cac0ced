#include "afxui/CFileDialog.h"

#include <QFileDialog>
#include <QStringList>
#include <string>

#include "win32ui/application.h"

namespace {

FileDialogPresenter& presenter() {
    static FileDialogPresenter current;
    return current;
}

QString qt(const CString& text) { return QString::fromLocal8Bit(text.GetString()); }

INT_PTR showQtDialog(CFileDialog& dialog) {
    win32::ensureGuiApplication();
    QFileDialog box(win32::widgetOfWindow(AfxHwndOf(dialog.m_pParentWnd)), qt(dialog.m_strTitle), qt(dialog.m_strInitialDir));
    box.setAcceptMode(dialog.m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    box.setFileMode(dialog.m_bOpenFileDialog ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    box.setOption(QFileDialog::DontConfirmOverwrite, (dialog.m_dwFlags & OFN_OVERWRITEPROMPT) == 0);
    QStringList filters;
    for (const auto& [name, pattern] : dialog.m_filters) {
        QString patterns = qt(pattern);
        patterns.replace(';', ' ');
        filters << qt(name) + " (" + patterns + ")";
    }
    box.setNameFilters(filters);
    if (dialog.m_nFilterIndex >= 1 && dialog.m_nFilterIndex <= filters.size())
        box.selectNameFilter(filters[dialog.m_nFilterIndex - 1]);
    if (!dialog.m_strDefExt.IsEmpty()) box.setDefaultSuffix(qt(dialog.m_strDefExt));
    if (!dialog.m_strFileName.IsEmpty()) box.selectFile(qt(dialog.m_strFileName));
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return IDCANCEL;
    dialog.m_strFileName = box.selectedFiles().front().toLocal8Bit().constData();
    return IDOK;
}

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defaultExt, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent)
    : m_bOpenFileDialog(openFileDialog), m_dwFlags(flags), m_strDefExt(defaultExt ? defaultExt : ""),
      m_strFileName(fileName ? fileName : ""), m_pParentWnd(parent) {
    if (filter != nullptr) SetFilterText(filter);
}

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

INT_PTR CFileDialog::DoModal() { return presenter() ? presenter()(*this) : showQtDialog(*this); }

FileDialogPresenter AfxSetFileDialogPresenter(FileDialogPresenter next) {
    return std::exchange(presenter(), std::move(next));
}
