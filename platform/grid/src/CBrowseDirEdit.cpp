#include "grid/CBrowseDirEdit.h"

#include <QFileDialog>
#include <QString>

IMPLEMENT_DYNAMIC(CBrowseDirEdit, CBrowseFileEdit)

namespace grid {

namespace {

std::optional<std::string> askWithQt(const std::string& initialFolder) {
    const QString chosen =
        QFileDialog::getExistingDirectory(nullptr, QString(), QString::fromLocal8Bit(initialFolder.c_str()));
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toLocal8Bit().toStdString();
}

FolderDialogPresenter& presenter() {
    static FolderDialogPresenter current = askWithQt;
    return current;
}

}  // namespace

FolderDialogPresenter setFolderDialogPresenter(FolderDialogPresenter replacement) {
    FolderDialogPresenter previous = presenter();
    presenter() = replacement ? std::move(replacement) : FolderDialogPresenter(askWithQt);
    return previous;
}

std::optional<std::string> AskForFolder(const std::string& initialFolder) { return presenter()(initialFolder); }

}  // namespace grid

void CBrowseDirEdit::OnBrowse() {
    CString current;
    GetWindowText(current);
    const std::optional<std::string> chosen = grid::AskForFolder(current.str());
    if (chosen) SetWindowText(chosen->c_str());
}
