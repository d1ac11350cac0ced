#include "dialog_placement.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "window_object.h"

namespace win32::ui {

QRect workAreaRect() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), screenSize());
}

QRect centringArea(HWND owner) {
    RECT frame{};
    if (owner && IsWindowVisible(owner) && !IsIconic(owner) && GetWindowRect(owner, &frame))
        return QRect(QPoint(frame.left, frame.top), QPoint(frame.right - 1, frame.bottom - 1));
    return workAreaRect();
}

QPoint centredIn(const QRect& area, const QSize& size) {
    const QRect work = workAreaRect();
    const int x = area.left() + (area.width() - size.width()) / 2;
    const int y = area.top() + (area.height() - size.height()) / 2;
    return {std::clamp(x, work.left(), std::max(work.left(), work.right() + 1 - size.width())),
            std::clamp(y, work.top(), std::max(work.top(), work.bottom() + 1 - size.height()))};
}

void placeOverOwner(QWidget& dialog, HWND owner) {
    dialog.ensurePolished();
    dialog.adjustSize();
    // Moved before it is shown, the toolkit keeps the place instead of
    // choosing its own.
    dialog.move(centredIn(centringArea(owner), dialog.size()));
}

void keepDialogSize(QDialog& dialog) {
    dialog.setSizeGripEnabled(false);
    if (QLayout* layout = dialog.layout()) layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace win32::ui
