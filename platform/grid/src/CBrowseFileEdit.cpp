#include "grid/CBrowseFileEdit.h"

#include <QFileDialog>
#include <QString>

IMPLEMENT_DYNAMIC(CBrowseFileEdit, CEdit)

namespace grid {

namespace {

// "Text (*.ext)|*.ext||" as Qt's "Text (*.ext)" filters.
QString qtFilter(const std::string& filter) {
    QStringList parts = QString::fromLocal8Bit(filter.c_str()).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].isEmpty()) filters << parts[i];
    return filters.join(";;");
}

std::optional<std::string> askWithQt(const FileDialogRequest& request) {
    const QString chosen = QFileDialog::getOpenFileName(nullptr, QString::fromLocal8Bit(request.title.c_str()),
                                                        QString::fromLocal8Bit(request.initialPath.c_str()),
                                                        qtFilter(request.filter));
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toLocal8Bit().toStdString();
}

FileDialogPresenter& presenter() {
    static FileDialogPresenter current = askWithQt;
    return current;
}

}  // namespace

FileDialogPresenter setFileDialogPresenter(FileDialogPresenter replacement) {
    FileDialogPresenter previous = presenter();
    presenter() = replacement ? std::move(replacement) : FileDialogPresenter(askWithQt);
    return previous;
}

std::optional<std::string> askForFile(const FileDialogRequest& request) { return presenter()(request); }

}  // namespace grid

BOOL CBrowseFileEdit::Initialize(UINT editId, CWnd* parent) {
    if (parent == nullptr || !SubclassDlgItem(editId, parent)) return FALSE;
    CRect client;
    GetClientRect(&client);
    const int side = client.Height();
    m_hButton = ::CreateWindowEx(0, "BUTTON", "...", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, client.right - side, 0, side,
                                 side, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kBrowseButtonId)), nullptr,
                                 nullptr);
    return m_hButton != nullptr;
}

void CBrowseFileEdit::OnBrowse() {
    CString current;
    GetWindowText(current);
    grid::FileDialogRequest request{m_strTitle.str(), m_strFilter.str(), m_strExtension.str(), current.str()};
    const std::optional<std::string> chosen = grid::askForFile(request);
    if (!chosen) return;
    std::string path = *chosen;
    // A name typed without an extension gets the default one.
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.find_last_of('.');
    if (!m_strExtension.IsEmpty() && (dot == std::string::npos || (slash != std::string::npos && dot < slash)))
        path += m_strExtension.str();
    SetWindowText(path.c_str());
}

LRESULT CBrowseFileEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == kBrowseButtonId && HIWORD(wParam) == BN_CLICKED) {
        OnBrowse();
        return 0;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}
