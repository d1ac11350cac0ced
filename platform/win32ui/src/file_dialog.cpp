// The open and save file dialogs over Qt's.
#include "win32ui/commdlg.h"
#include "win32ui/filedialog_qt.h"

#include <QFileDialog>
#include <QStringList>
#include <cstring>
#include <mutex>

#include "win32ui/application.h"

namespace win32 {
namespace {

std::mutex chooserMutex;
FileDialogChooser& chooserSlot() {
    static FileDialogChooser chooser;
    return chooser;
}

QString qt(const std::string& text) { return QString::fromLocal8Bit(text.c_str()); }

BOOL chooseFile(LPOPENFILENAME choice, bool open) {
    if (choice == nullptr || choice->lpstrFile == nullptr || choice->nMaxFile == 0) return FALSE;
    FileDialogRequest request;
    request.owner = choice->hwndOwner;
    request.open = open;
    request.title = choice->lpstrTitle ? choice->lpstrTitle : "";
    for (const char* at = choice->lpstrFilter; at && *at;) {
        const std::string name = at;
        at += name.size() + 1;
        const std::string pattern = at;
        at += pattern.size() + 1;
        request.filters.emplace_back(name, pattern);
        if (pattern.empty()) break;
    }
    request.filterIndex = choice->nFilterIndex;
    request.file.assign(choice->lpstrFile, strnlen(choice->lpstrFile, choice->nMaxFile));
    request.flags = choice->Flags;
    request.defaultExtension = choice->lpstrDefExt ? choice->lpstrDefExt : "";
    FileDialogChooser chooser;
    {
        std::lock_guard lock(chooserMutex);
        chooser = chooserSlot();
    }
    const std::optional<std::string> chosen = chooser ? chooser(request) : ShowQtFileDialog(request, std::string());
    if (!chosen || chosen->size() >= choice->nMaxFile) return FALSE;
    std::memcpy(choice->lpstrFile, chosen->c_str(), chosen->size() + 1);
    return TRUE;
}

}  // namespace

std::optional<std::string> ShowQtFileDialog(const FileDialogRequest& request, const std::string& folder) {
    ensureGuiApplication();
    QFileDialog box(widgetOfWindow(request.owner), qt(request.title), qt(folder));
    box.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    box.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    box.setOption(QFileDialog::DontConfirmOverwrite, (request.flags & OFN_OVERWRITEPROMPT) == 0);
    QStringList filters;
    for (const auto& [name, pattern] : request.filters) {
        QString patterns = qt(pattern);
        patterns.replace(';', ' ');
        filters << qt(name) + " (" + patterns + ")";
    }
    box.setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= static_cast<DWORD>(filters.size()))
        box.selectNameFilter(filters[static_cast<int>(request.filterIndex) - 1]);
    if (!request.defaultExtension.empty()) box.setDefaultSuffix(qt(request.defaultExtension));
    if (!request.file.empty()) box.selectFile(qt(request.file));
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::nullopt;
    return std::string(box.selectedFiles().front().toLocal8Bit().constData());
}

FileDialogChooser setFileDialogChooser(FileDialogChooser chooser) {
    std::lock_guard lock(chooserMutex);
    return std::exchange(chooserSlot(), std::move(chooser));
}

}  // namespace win32

extern "C" BOOL GetOpenFileName(LPOPENFILENAME choice) { return win32::chooseFile(choice, true); }
extern "C" BOOL GetSaveFileName(LPOPENFILENAME choice) { return win32::chooseFile(choice, false); }
