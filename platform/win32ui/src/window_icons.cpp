// The big and small icons of a window (WM_SETICON, WM_GETICON). The window
// keeps the handles only; a top-level window's Qt window shows their pictures,
// copied when given, so an icon destroyed later leaves the title bar as it was.
#include <QIcon>
#include <QPixmap>

#include "icon_table.h"
#include "window_object.h"

namespace win32::ui {
namespace {

void addPicture(QIcon& shown, HICON icon) {
    if (const std::optional<QImage> picture = pictureOfIcon(icon); picture && !picture->isNull())
        shown.addPixmap(QPixmap::fromImage(*picture));
}

void showIcons(const Window& window) {
    if (window.isChild() || !window.widget) return;
    QIcon shown;
    addPicture(shown, window.bigIcon);
    addPicture(shown, window.smallIcon);
    outerWidget(window)->setWindowIcon(shown);
}

}  // namespace

LRESULT setWindowIcon(Window& window, WPARAM which, HICON icon) {
    HICON* slot = which == ICON_BIG ? &window.bigIcon : which == ICON_SMALL ? &window.smallIcon : nullptr;
    if (!slot) return 0;
    const HICON previous = *slot;
    *slot = icon;
    showIcons(window);
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT windowIconOf(const Window& window, WPARAM which) {
    switch (which) {
    case ICON_BIG: return reinterpret_cast<LRESULT>(window.bigIcon);
    case ICON_SMALL: return reinterpret_cast<LRESULT>(window.smallIcon);
    // Without a small icon of its own a window shows its big one small.
    case ICON_SMALL2: return reinterpret_cast<LRESULT>(window.smallIcon ? window.smallIcon : window.bigIcon);
    default: return 0;
    }
}

}  // namespace win32::ui
