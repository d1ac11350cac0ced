#include "dialog_placement.h"

#include <QDialog>
#include <QEvent>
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

namespace {

// A dialog that settles its size only once shown (the toolkit's print dialog
// builds its pages then) is centred again when it is shown and when the
// toolkit gives it its size, until it first takes input.
class CentreWhenShown : public QObject {
public:
    CentreWhenShown(QWidget& dialog, HWND owner) : QObject(&dialog), owner_(owner) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = static_cast<QWidget*>(watched);
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Resize:
                dialog->move(centredIn(centringArea(owner_), dialog->size()));
                break;
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::NonClientAreaMouseButtonPress:
                dialog->removeEventFilter(this);
                deleteLater();
                break;
            default:
                break;
        }
        return false;
    }

private:
    HWND owner_;
};

}  // namespace

void placeOverOwner(QWidget& dialog, HWND owner) {
    dialog.ensurePolished();
    dialog.adjustSize();
    // Moved before it is shown, the toolkit keeps the place instead of
    // choosing its own.
    dialog.move(centredIn(centringArea(owner), dialog.size()));
    dialog.installEventFilter(new CentreWhenShown(dialog, owner));
}

void keepDialogSize(QDialog& dialog) {
    dialog.setSizeGripEnabled(false);
    if (QLayout* layout = dialog.layout()) {
        layout->setSizeConstraint(QLayout::SetFixedSize);
        // The size is final before the dialog is placed over its owner.
        layout->activate();
        dialog.adjustSize();
    }
}

}  // namespace win32::ui
