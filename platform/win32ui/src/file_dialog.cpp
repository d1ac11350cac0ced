// The open and save file dialogs over Qt's.
#include "win32ui/commdlg.h"
#include "win32ui/filedialog_qt.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QStringList>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string_view>

#include "dialog_placement.h"
#include "win32/messagebox.h"
#include "win32ui/application.h"

namespace win32 {
namespace {

// Guards both chooser slots. It is held only while a slot is copied or exchanged, not while a
// chooser or dialog runs, so a chooser may call the setters itself without a deadlock.
std::mutex chooserMutex;
FileDialogChooser& chooserSlot() {
    static FileDialogChooser chooser;
    return chooser;
}
FileDialogFilesChooser& filesChooserSlot() {
    static FileDialogFilesChooser chooser;
    return chooser;
}

QString qt(const std::string& text) { return QString::fromLocal8Bit(text.c_str()); }

// Reads lpstrFile without a null check, so chooseFile must have refused a null buffer first.
FileDialogRequest requestOf(LPOPENFILENAME choice, bool open) {
    FileDialogRequest request;
    request.owner = choice->hwndOwner;
    request.open = open;
    request.title = choice->lpstrTitle ? choice->lpstrTitle : "";
    // The filter is a run of NUL-ended name and pattern pairs closed by an empty name. For
    // "Text\0*.txt\0\0" the pointer moves 5 bytes over the name, 6 over the pattern, and then
    // stands on the closing NUL.
    for (const char* at = choice->lpstrFilter; at && *at;) {
        const std::string name = at;
        at += name.size() + 1;
        const std::string pattern = at;
        at += pattern.size() + 1;
        request.filters.emplace_back(name, pattern);
        // An empty pattern may be the list's own closing NUL, in which case the pointer is now
        // past the end and must not be read again. The pair itself is kept.
        if (pattern.empty()) break;
    }
    request.filterIndex = choice->nFilterIndex;
    // The length is bounded by nMaxFile, so a buffer without a NUL is not read past its end.
    request.file.assign(choice->lpstrFile, strnlen(choice->lpstrFile, choice->nMaxFile));
    request.flags = choice->Flags;
    request.defaultExtension = choice->lpstrDefExt ? choice->lpstrDefExt : "";
    return request;
}

// Several files: their Win32 form, which must fit the buffer whole.
BOOL chooseFiles(LPOPENFILENAME choice, const FileDialogRequest& request) {
    FileDialogFilesChooser many;
    FileDialogChooser one;
    {
        std::lock_guard lock(chooserMutex);
        many = filesChooserSlot();
        one = chooserSlot();
    }
    std::optional<std::vector<std::string>> chosen;
    // A chooser for several files goes before one for a single file, whose path becomes a list of
    // one. Qt's dialog is shown only when neither is set.
    if (many) {
        chosen = many(request);
    } else if (one) {
        if (auto path = one(request)) chosen = std::vector<std::string>{*path};
    } else {
        chosen = ShowQtFileDialogFiles(request, std::string());
    }
    if (!chosen) return FALSE;
    const std::string block = formatFileSelection(*chosen);
    // The block's size already counts its closing NULs, so an exact fit is accepted: "/a/x" takes
    // 4 + 2 = 6 bytes. An empty block means the paths have no common Win32 form. In both refusals
    // the caller's buffer is left as it was.
    if (block.empty() || block.size() > choice->nMaxFile) return FALSE;
    std::memcpy(choice->lpstrFile, block.data(), block.size());
    return TRUE;
}

// Both exported functions come through here. The caller's structure is written only after the
// result is known to fit, so a cancelled or refused choice leaves it unchanged.
BOOL chooseFile(LPOPENFILENAME choice, bool open) {
    if (choice == nullptr || choice->lpstrFile == nullptr || choice->nMaxFile == 0) return FALSE;
    const FileDialogRequest request = requestOf(choice, open);
    if (open && (choice->Flags & OFN_ALLOWMULTISELECT) != 0) return chooseFiles(choice, request);
    FileDialogChooser chooser;
    {
        std::lock_guard lock(chooserMutex);
        chooser = chooserSlot();
    }
    std::optional<FileDialogChoice> chosen;
    if (chooser) {
        // A chooser answers with a path alone, so the filter index and the read-only state are
        // taken from the request.
        if (auto path = chooser(request))
            chosen = FileDialogChoice{*path, request.filterIndex, (request.flags & OFN_READONLY) != 0};
    } else {
        chosen = ShowQtFileDialog(request, std::string());
    }
    // The path needs one more byte for its NUL: with nMaxFile at 260, 259 characters fit and 260
    // do not.
    if (!chosen || chosen->path.size() >= choice->nMaxFile) return FALSE;
    std::memcpy(choice->lpstrFile, chosen->path.c_str(), chosen->path.size() + 1);
    choice->nFilterIndex = chosen->filterIndex;
    choice->Flags = chosen->readOnly ? (choice->Flags | OFN_READONLY) : (choice->Flags & ~DWORD{OFN_READONLY});
    return TRUE;
}

}  // namespace

// Turns each pair into Qt's form, where the patterns stand in brackets with spaces between them:
// "Text" with "*.txt;*.log" becomes "Text (*.txt *.log)". The order is kept, because filter
// indexes count places in this list.
std::vector<std::string> QtNameFilters(const FileDialogRequest& request) {
    std::vector<std::string> filters;
    for (const auto& [name, pattern] : request.filters) {
        std::string patterns = pattern;
        std::replace(patterns.begin(), patterns.end(), ';', ' ');
        const std::string shown = "(" + patterns + ")";
        // A name that already ends in the same bracketed patterns is not given them twice. The
        // length test comes first because the subtraction would wrap round for a shorter name.
        const bool named = name.size() >= shown.size() && name.compare(name.size() - shown.size(), shown.size(), shown) == 0;
        filters.push_back(named ? name : name + " " + shown);
    }
    return filters;
}

namespace {

std::string local(const QString& text) { return std::string(text.toLocal8Bit().constData()); }

// A path that does not exist counts as not writable, so callers test for existence first or ask
// about the folder instead.
bool writable(const QString& path) { return ::access(QFile::encodeName(path).constData(), W_OK) == 0; }

// Qt's file dialog, answering a typed name as the Windows dialog does by the
// caller's flags before it lets the dialog close. Qt's own checks (its
// existing-file mode, its overwrite question) are left off: they would ask
// for what the flags do not.
class FlagFileDialog : public QFileDialog {
public:
    FlagFileDialog(const FileDialogRequest& request, const QString& folder)
        : QFileDialog(widgetOfWindow(request.owner), qt(request.title), folder), request_(request) {
        // Only the toolkit's own dialog lets the flags be answered before it closes.
        setOption(QFileDialog::DontUseNativeDialog, true);
        setOption(QFileDialog::DontConfirmOverwrite, true);
        setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        // Any name, existing or not, has to get as far as accept(), where takes() decides by the
        // flags.
        setFileMode(QFileDialog::AnyFile);
        if (request.open && (request.flags & OFN_HIDEREADONLY) == 0) {
            readOnly_ = new QCheckBox(QStringLiteral("Open as &read-only"), this);
            readOnly_->setObjectName(QStringLiteral("readOnlyBox"));
            readOnly_->setChecked((request.flags & OFN_READONLY) != 0);
            // The row after the last one holds the box across all columns, below Qt's own widgets.
            if (auto* grid = qobject_cast<QGridLayout*>(layout()))
                grid->addWidget(readOnly_, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }

    // Without a box the user had no say, so the caller's own flag is handed back.
    bool readOnly() const { return readOnly_ ? readOnly_->isChecked() : (request_.flags & OFN_READONLY) != 0; }

protected:
    // Qt calls this when the user confirms. Returning without calling the base method is what
    // keeps the dialog open after a refusal.
    void accept() override {
        const QStringList files = selectedFiles();
        // This is the object name Qt gives its name field. If no such child is found, only the
        // test for ".." is skipped.
        const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // A folder or ".." opens in the dialog, as Qt does it.
        if (files.isEmpty() || QFileInfo(files.front()).isDir() || (edit && edit->text() == QStringLiteral("..")))
            return QFileDialog::accept();
        if (takes(QFileInfo(files.front()))) QFileDialog::accept();
    }

private:
    int say(const QString& text, UINT type) const {
        return MessageBox(request_.owner, local(text).c_str(), local(windowTitle()).c_str(), type);
    }

    // Whether the typed name may be returned; every refusal says why and
    // leaves the dialog open for another name.
    bool takes(const QFileInfo& file) const {
        // The checks run from the outside in: first the folder, then a file that is still to be
        // made, then an existing one. A question to the user comes last in its branch, so nobody
        // is asked to confirm a name that would then be refused.
        const DWORD flags = request_.flags;
        const QString folder = file.absolutePath();
        const bool folderThere = QFileInfo(folder).isDir();
        if (!folderThere && (flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) != 0) {
            say(QStringLiteral("%1\nPath does not exist.\nCheck the path and try again.").arg(folder), MB_OK | MB_ICONWARNING);
            return false;
        }
        if (!file.exists()) {
            if (request_.open && (flags & OFN_FILEMUSTEXIST) != 0) {
                say(QStringLiteral("%1\nFile not found.\nCheck the file name and try again.").arg(file.fileName()),
                    MB_OK | MB_ICONWARNING);
                return false;
            }
            // A save dialog tries the new file where it is to be made.
            const bool testCreate = !request_.open && (flags & OFN_NOTESTFILECREATE) == 0;
            if (testCreate && !folderThere) {
                say(QStringLiteral("%1\nPath does not exist.\nCheck the path and try again.").arg(folder), MB_OK | MB_ICONWARNING);
                return false;
            }
            // Without a folder there is nothing to test, so a missing one is passed over here. An
            // open dialog gets this test only with OFN_NOREADONLYRETURN, a save dialog also
            // whenever OFN_NOTESTFILECREATE is absent.
            if (folderThere && (testCreate || (flags & OFN_NOREADONLYRETURN) != 0) && !writable(folder)) {
                say(QStringLiteral("%1\nThe file cannot be created: the folder is write-protected.\n"
                                   "Try again with a different folder.")
                        .arg(file.absoluteFilePath()),
                    MB_OK | MB_ICONWARNING);
                return false;
            }
            if ((flags & OFN_CREATEPROMPT) != 0)
                return say(QStringLiteral("%1\nThis file does not exist.\nDo you want to create it?").arg(file.fileName()),
                           MB_YESNO | MB_ICONQUESTION) == IDYES;
            return true;
        }
        // Both the file and its folder must be writable: a writable file in a protected folder is
        // refused too.
        if ((flags & OFN_NOREADONLYRETURN) != 0 && (!writable(file.absoluteFilePath()) || !writable(folder))) {
            say(QStringLiteral("%1\nThis file is set to read-only or its folder is write-protected.\n"
                               "Try again with a different file name.")
                    .arg(file.fileName()),
                MB_OK | MB_ICONWARNING);
            return false;
        }
        // The second button, No, is the default, so pressing Enter at once does not agree to
        // replace the file.
        if (!request_.open && (flags & OFN_OVERWRITEPROMPT) != 0)
            return say(QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(file.fileName()),
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
        return true;
    }

    // A copy, so the dialog does not depend on how long the caller's request lives.
    FileDialogRequest request_;
    // Owned by the dialog as its Qt parent; null when the dialog has no read-only box.
    QCheckBox* readOnly_ = nullptr;
};

// The 1-based place of the filter shown when the dialog closed.
DWORD chosenFilter(const QFileDialog& box) {
    // The second of three filters gives 2, and a filter that is not in the list gives 0. Of two
    // equal filters the first is reported.
    const int at = box.nameFilters().indexOf(box.selectedNameFilter());
    return at < 0 ? 0 : static_cast<DWORD>(at + 1);
}

}  // namespace

std::optional<FileDialogChoice> ShowQtFileDialog(const FileDialogRequest& request, const std::string& folder) {
    // Must come before the dialog is built, since Qt needs an application object before any
    // widget.
    ensureGuiApplication();
    FlagFileDialog box(request, qt(folder));
    QStringList filters;
    for (const std::string& filter : QtNameFilters(request)) filters << qt(filter);
    box.setNameFilters(filters);
    // The index counts from 1, so 2 selects filters[1]. With 0 or a number past the end, no filter
    // is selected here. The filters must be set before one can be selected.
    if (request.filterIndex >= 1 && request.filterIndex <= static_cast<DWORD>(filters.size()))
        box.selectNameFilter(filters[static_cast<int>(request.filterIndex) - 1]);
    if (!request.defaultExtension.empty()) box.setDefaultSuffix(qt(request.defaultExtension));
    if (!request.file.empty()) box.selectFile(qt(request.file));
    ui::placeOverOwner(box, request.owner);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::nullopt;
    FileDialogChoice choice;
    choice.path = local(box.selectedFiles().front());
    // With no filters in the request there is no list to count in, so the caller's index goes back
    // unchanged.
    choice.filterIndex = filters.isEmpty() ? request.filterIndex : chosenFilter(box);
    choice.readOnly = box.readOnly();
    return choice;
}

std::optional<std::vector<std::string>> ShowQtFileDialogFiles(const FileDialogRequest& request,
                                                              const std::string& folder) {
    ensureGuiApplication();
    QFileDialog box(widgetOfWindow(request.owner), qt(request.title), qt(folder));
    box.setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's own mode asks for existing files here; the flag checks of FlagFileDialog are not part
    // of this dialog.
    box.setFileMode(QFileDialog::ExistingFiles);
    QStringList filters;
    for (const std::string& filter : QtNameFilters(request)) filters << qt(filter);
    box.setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= static_cast<DWORD>(filters.size()))
        box.selectNameFilter(filters[static_cast<int>(request.filterIndex) - 1]);
    ui::placeOverOwner(box, request.owner);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::nullopt;
    std::vector<std::string> paths;
    for (const QString& file : box.selectedFiles()) paths.emplace_back(file.toLocal8Bit().constData());
    return paths;
}

// Returns the chooser that was set before, so a caller can put it back later. Setting an empty one
// makes chooseFiles fall back to the single chooser or Qt's dialog.
FileDialogFilesChooser setFileDialogFilesChooser(FileDialogFilesChooser chooser) {
    std::lock_guard lock(chooserMutex);
    return std::exchange(filesChooserSlot(), std::move(chooser));
}

// Builds the folder once, then the bare names, each ended by a NUL, with one more NUL to close:
// "/d/a.txt" and "/d/b.txt" give "/d\0a.txt\0b.txt\0\0". An empty result means the paths cannot be
// written this way.
std::string formatFileSelection(const std::vector<std::string>& paths) {
    if (paths.empty()) return {};
    // An empty path or a NUL inside one would read as the end of the list or of an entry.
    for (const std::string& path : paths)
        if (path.empty() || path.find('\0') != std::string::npos) return {};
    // A single file keeps its full path, which is how a reader tells it from a folder followed by
    // names.
    if (paths.size() == 1) return paths.front() + std::string(2, '\0');
    const auto split = [](const std::string& path) {
        const std::size_t slash = path.find_last_of("/\\");
        return slash == std::string::npos ? std::pair<std::string, std::string>{std::string(), path}
                                          : std::pair{path.substr(0, slash), path.substr(slash + 1)};
    };
    const std::string folder = split(paths.front()).first;
    if (folder.empty()) return {};
    std::string block = folder + '\0';
    for (const std::string& path : paths) {
        const auto [where, name] = split(path);
        // The form has room for one folder only, so a file from elsewhere makes the whole
        // selection fail rather than lose its place.
        if (where != folder || name.empty()) return {};
        block += name + '\0';
    }
    return block + '\0';
}

// The reverse of formatFileSelection. It reads no byte at or past size and returns nothing when an
// entry or the list is not closed within it.
std::vector<std::string> parseFileSelection(const char* buffer, std::size_t size) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (buffer && at < size && buffer[at] != '\0') {
        const std::size_t end = std::string_view(buffer + at, size - at).find('\0');
        if (end == std::string_view::npos) return {};
        parts.emplace_back(buffer + at, end);
        at += end + 1;
    }
    if (!buffer || at >= size) return {};  // the closing NUL is missing
    // One part is a full path already, and no parts mean the buffer began with a NUL.
    if (parts.size() <= 1) return parts;
    std::string folder = parts.front();
    // The separator was dropped when the block was made; a folder that still ends in one does not
    // get a second. Calling back() is valid because the loop stores no empty part.
    if (folder.back() != '/' && folder.back() != '\\') folder += '/';
    std::vector<std::string> paths;
    for (std::size_t i = 1; i < parts.size(); ++i) paths.push_back(folder + parts[i]);
    return paths;
}

FileDialogChooser setFileDialogChooser(FileDialogChooser chooser) {
    std::lock_guard lock(chooserMutex);
    return std::exchange(chooserSlot(), std::move(chooser));
}

}  // namespace win32

extern "C" BOOL GetOpenFileName(LPOPENFILENAME choice) { return win32::chooseFile(choice, true); }
extern "C" BOOL GetSaveFileName(LPOPENFILENAME choice) { return win32::chooseFile(choice, false); }
