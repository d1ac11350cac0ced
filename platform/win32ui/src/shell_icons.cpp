// The system image lists: one of small and one of large icons, shared by the
// whole process and never destroyed, as the shell's are. An icon enters a
// list the first time an item of its kind asks for it (a folder, an open
// folder, the drives' root, a type of file); after that its index is kept.
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "gui_thread.h"
#include "text_convert.h"
#include "win32/path.h"
#include "win32ui/application.h"
#include "win32ui/commctrl.h"
#include "win32ui/shellapi.h"

namespace win32::ui {
namespace {

struct SystemImageList {
    HIMAGELIST handle = nullptr;
    std::map<QString, int> indexes;  // by the icon's kind
};

std::mutex& systemImagesMutex() {
    static std::mutex mutex;
    return mutex;
}

SystemImageList& systemImages(bool small) {
    static SystemImageList smallIcons;
    static SystemImageList largeIcons;
    SystemImageList& list = small ? smallIcons : largeIcons;
    const int side = small ? 16 : 32;
    if (!list.handle) list.handle = ImageList_Create(side, side, ILC_COLOR32 | ILC_MASK, 0, 16);
    return list;
}

struct IconKind {
    QString key;
    QIcon icon;
};

// The kind of icon an item shows: folders and the root by their role, files
// by the type their name gives.
IconKind iconKind(const QString& path, bool folder, bool open) {
    const QFileIconProvider provider;
    if (folder && path == "/") return {"drive", provider.icon(QAbstractFileIconProvider::Drive)};
    if (folder && open) return {"folder-open", QIcon::fromTheme("folder-open", provider.icon(QAbstractFileIconProvider::Folder))};
    if (folder) return {"folder", provider.icon(QAbstractFileIconProvider::Folder)};
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QFileInfo(path), QMimeDatabase::MatchExtension);
    const QIcon file = provider.icon(QAbstractFileIconProvider::File);
    return {"type:" + type.name(), QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), file))};
}

int iconIndex(SystemImageList& list, const IconKind& kind, int side) {
    if (const auto found = list.indexes.find(kind.key); found != list.indexes.end()) return found->second;
    QImage picture = kind.icon.pixmap(QSize(side, side)).toImage();
    if (picture.isNull()) {  // no theme and no style icon: a clear square keeps the index valid
        picture = QImage(side, side, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
    }
    const int index = addImageListPicture(list.handle, picture);
    if (index >= 0) list.indexes.emplace(kind.key, index);
    return index;
}

}  // namespace
}  // namespace win32::ui

using namespace win32::ui;

extern "C" DWORD_PTR SHGetFileInfo(LPCSTR path, DWORD attributes, SHFILEINFO* info, UINT infoSize, UINT flags) {
    if (!path || !info || infoSize < sizeof(SHFILEINFO) || !(flags & SHGFI_SYSICONINDEX)) return 0;
    const std::string native = win32::toNativeSeparators(path);
    bool folder = false;
    if (flags & SHGFI_USEFILEATTRIBUTES) {
        folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    } else {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(native, error);
        if (error || !std::filesystem::exists(status)) return 0;
        folder = std::filesystem::is_directory(status);
    }
    win32::ensureGuiApplication();
    const bool small = (flags & SHGFI_SMALLICON) != 0;
    return onGuiThread([&]() -> DWORD_PTR {
        std::lock_guard lock(systemImagesMutex());
        SystemImageList& list = systemImages(small);
        const int index = iconIndex(list, iconKind(toQString(native), folder, (flags & SHGFI_OPENICON) != 0), small ? 16 : 32);
        if (index < 0) return 0;
        info->iIcon = index;
        return reinterpret_cast<DWORD_PTR>(list.handle);
    });
}
